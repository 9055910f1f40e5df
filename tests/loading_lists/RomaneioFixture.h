// The loading-list screens' test world: the order list of the order world searched over June
// 2024, "Gerar Romaneio" as the list runs it, closed orders to load, Marchant agent 30.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loading_lists/U_Adiciona_Pedido_Romaneio.h"
#include "loading_lists/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "framework/U_FuncoesBanco.h"
#include "support/DataControls.h"
#include "support/SearchDialogs.h"
#include "support/Pedidos.h"
#include "vcl/Forms.h"

namespace romaneiotest {

using pedidostest::Colunas;
using pedidostest::Linhas;

inline const char* const kMundo = R"SQL(
INSERT INTO KAVRO_VEN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (1, 'Repasse', 'R');
INSERT INTO KAVRO_VEN.TIPO_COMISSAO (ID_TIPO_COMISSAO, DESCRICAO, COMPOSICAO) VALUES (2, 'Padrão', 'S');
UPDATE KAVRO_FIN.REPRESENTANTE SET ID_TIPO_COMISSAO = 2;
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (30, 30, 'Açougue Trinta Ltda', 'Zebu Trinta');
INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, UF, CIDADE, ENDERECO, NUMERO, BAIRRO, CEP, SEQUENCIAL_SITUACAO_CLIENTE)
  VALUES (30, 30, 'Açougue Trinta Ltda', 'Zebu Trinta', 'SC', 'Lages', 'Rua Dois', '30', 'Centro', '88500000', 1);
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (30, 30, 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (30, 1);
UPDATE KAVRO_VEN.PARAMETROS SET FRETE_PADRAO = 4 WHERE CODIGO_EMPRESA = 1;
COMMIT;
)SQL";

// The question on closing the screen with a list on it.
inline const char* const kEnviar = "Deseja enviar o romaneio gerado para expedição ?";

// "Gerar Romaneio" as the order list runs it once its search is done: the marked orders under key
// 2, the screen (by loading order with `carregamento`) created through the application object
// with the list's filter and, with marks, its two pending-order statements restricted to them;
// shown modally and freed.
inline void AbreMontagem(ModalScripts& modals, TF_DigitacaoPedido& lista, const std::vector<int>& marcados,
                         const FormScript& script, bool carregamento = false)
{
    LimpaClausulaIn(2);
    for (int pedido : marcados) {
        InsereClausulaIn(2, Variant(pedido));
    }
    TF_MontagemRomaneio* tela = nullptr;
    if (carregamento) {
        Application->CreateForm(F_AdicionaPedidoRomaneioCarregamento);
        tela = F_AdicionaPedidoRomaneioCarregamento;
    } else {
        Application->CreateForm(F_AdicionaPedidoRomaneio);
        tela = F_AdicionaPedidoRomaneio;
    }
    tela->vFiltro_digitacao_pedido = lista.vFiltro_digitacao_pedido;
    if (!marcados.empty()) {
        const std::string condicao =
            " AND EXISTS (SELECT 1 FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";
        SubstituiNoSQL(*tela->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", condicao);
        SubstituiNoSQL(*tela->Q_PedidosEquipe, "/*FILTRO_PEDIDOS*/", condicao);
    }
    modals.On(carregamento ? "TF_AdicionaPedidoRomaneioCarregamento" : "TF_AdicionaPedidoRomaneio", script);
    tela->ShowModal();
    tela->Free();
    F_AdicionaPedidoRomaneio = nullptr;
    F_AdicionaPedidoRomaneioCarregamento = nullptr;
}

class RomaneioTest : public pedidostest::PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa(kMundo);
    }

    void TearDown() override
    {
        if (F_AdicionaPedidoRomaneio != nullptr) {
            F_AdicionaPedidoRomaneio->Free();
            F_AdicionaPedidoRomaneio = nullptr;
        }
        if (F_AdicionaPedidoRomaneioCarregamento != nullptr) {
            F_AdicionaPedidoRomaneioCarregamento->Free();
            F_AdicionaPedidoRomaneioCarregamento = nullptr;
        }
        PedidosTest::TearDown();
    }

    // A closed order of the period, to be delivered in two days, with one item of `quilos`.
    void Fechado(int sequencial, double quilos = 10, Colunas colunas = {})
    {
        colunas.emplace("FECHADO", "1");
        colunas.emplace("DATA_ENTREGA", "TRUNC(SYSDATE) + 2");
        colunas.emplace("ID_EQUIPE_VENDA", "1");
        Pedido(sequencial, colunas);
        Item(sequencial, quilos, 20);
    }
    // A closed order of the Marchant agent 30 for its own customer 30.
    void Marchant(int sequencial)
    {
        Fechado(sequencial, 10, {{"CODIGO_CLIENTE", "30"}, {"CODIGO_REPRESENTANTE", "30"}});
    }

    // The order list searched over June 2024, then "Gerar Romaneio" with `marcados` handed over.
    void GeraRomaneio(const std::vector<int>& marcados, const FormScript& script, bool carregamento = false)
    {
        TF_DigitacaoPedido& lista = Lista();
        lista.Data->SetDate(EncodeDate(2024, 6, 1));
        lista.DataFinal->SetDate(EncodeDate(2024, 6, 30));
        Pesquisa();
        AbreMontagem(modals, lista, marcados, script, carregamento);
    }

    // The pending orders the screen shows, in its order.
    static std::vector<std::string> Pendentes(TF_MontagemRomaneio& tela)
    {
        std::vector<std::string> v;
        TQuery* q = tela.Q_Pedidos;
        if (q->IsEmpty()) {
            return v;
        }
        const TBookmark b = q->GetBookmark();
        for (q->First(); !q->Eof(); q->Next()) {
            v.push_back(q->FieldByName("SEQUENCIAL_PEDIDO")->AsString());
        }
        q->GotoBookmark(b);
        return v;
    }
    static TF_AdicionaPedidoRomaneio& Tela(FormDriver& user)
    {
        return dynamic_cast<TF_AdicionaPedidoRomaneio&>(user.Form());
    }
    static TF_MontagemRomaneio& Montagem(FormDriver& user) { return dynamic_cast<TF_MontagemRomaneio&>(user.Form()); }
    // Ctrl+clicks the pending rows (1-based), the last one keeping the focus.
    static void Seleciona(FormDriver& user, const std::vector<int>& linhas)
    {
        DataControls grade(user);
        for (int linha : linhas) {
            grade.ClickCell("DBGrid1", linha, 0, {ssCtrl});
        }
    }

    Linhas Pedidos(const std::string& where = "SEQUENCIAL_ROMANEIO IS NOT NULL")
    {
        return Consulta(
            "SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, USUARIO_INCLUSAO_ROMANEIO "
            "FROM KAVRO_VEN.PEDIDO WHERE " +
            where + " ORDER BY SEQUENCIAL_PEDIDO");
    }

    // List 55 of `usuario` with `pedidos` placed 1, 2, 3... in that order.
    void Lista55(const std::vector<int>& pedidos = {1001, 1002, 1003}, const std::string& usuario = "VEND1")
    {
        Executa(
            "INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, SEQUENCIAL_REGIAO_VENDA, "
            "USUARIO_VISTO, EXPEDIDO) VALUES (55, 1, SYSDATE, 1, '" +
            usuario + "', 0);");
        int ordem = 1;
        for (int pedido : pedidos) {
            Fechado(pedido, 10,
                    {{"SEQUENCIAL_ROMANEIO", "55"},
                     {"ORDEM_CARREGAMENTO", std::to_string(ordem++)},
                     {"USUARIO_INCLUSAO_ROMANEIO", "'VEND2'"}});
        }
    }
    // The screen (by loading order with `carregamento`) with list 55 opened through "Romaneio",
    // then `script`.
    void AbreLista55(const FormScript& script, bool carregamento = false)
    {
        GeraRomaneio(
            {},
            [this, script](FormDriver& user) {
                modals.On("TF_PesquisaGlobal5", searchtest::PickRowShowing("Romaneio", "55"));
                user.Click("b_Romaneio");
                script(user);
            },
            carregamento);
    }
    // Ctrl+clicks the list's rows (1-based).
    static void SelecionaLista(FormDriver& user, const std::vector<int>& linhas)
    {
        DataControls grade(user);
        for (int linha : linhas) {
            grade.ClickCell("DBGrid2", linha, 0, {ssCtrl});
        }
    }
    Linhas Ordens()
    {
        return Consulta(
            "SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = 55 "
            "ORDER BY SEQUENCIAL_PEDIDO");
    }
    Linhas Lista55Enviada()
    {
        return Consulta("SELECT EXPEDIDO, OBSERVACOES FROM KAVRO_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 55");
    }
    // The keys waiting under KAVRO.CLAUSULA_IN key 0 on the library's session.
    static int ChavesRemocao()
    {
        auto q = NovaQuery("SELECT COUNT(*) N FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0");
        q->Open();
        return q->FieldByName("N")->AsInteger();
    }
};

}  // namespace romaneiotest

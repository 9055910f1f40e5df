// A credit-limit change request as the order form asks for it: the request list created hidden,
// the record form opened on a new request of the order's client, what it stores, the locks it
// keeps also when its close is refused, the client's and the network's figures and the person type.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "approvals/U_Solicita_Alteracao_Limite_Credito.h"
#include "approvals/U_Solicita_Alteracao_Limite_Credito_Detalhe.h"
#include "grid/GridInput.h"
#include "support/Pedidos.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"

using pedidostest::Linhas;
using pedidostest::PedidosTest;

namespace {

using TRoteiro = std::function<void(TF_Solicita_Alteracao_Limite_Credito_Detalhe&, FormDriver&)>;

class CreditRequestTest : public PedidosTest {
protected:
    void SetUp() override
    {
        PedidosTest::SetUp();
        Executa(
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, TIPO_PESSOA, "
            "SEQUENCIAL_SITUACAO_CLIENTE, LIMITE_PEDIDO, LIMITE_CREDITO) VALUES (500, '12345678000190', "
            "'Rede Sul Ltda', 'Rede Sul', 'J', 1, 3000, 10000);\n"
            "INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, CGC, CGC_MATRIZ, RAZAO_SOCIAL, NOME_FANTAZIA, "
            "TIPO_PESSOA, LIMITE_PEDIDO) VALUES (501, '98765432100', '12345678000190', 'João da Loja', 'Loja 2', "
            "'F', 800);");
        limiteCredito[500] = 10000;
        valorDebito[500] = 2500;
        pedidosPendentes[500] = 1500;
    }
    // The order form's request: the list created as an application form, the record form on a new
    // request of `cliente`, the list released afterwards.
    void Solicita(double cliente, const TRoteiro& roteiro)
    {
        modals.On("TF_Solicita_Alteracao_Limite_Credito_Detalhe",
                  [&](FormDriver& d) { roteiro(*F_Solicita_Alteracao_Limite_Credito_Detalhe, d); });
        Application->CreateForm(F_Solicita_Alteracao_Limite_Credito);
        TF_Solicita_Alteracao_Limite_Credito* lista = F_Solicita_Alteracao_Limite_Credito;
        F_Solicita_Alteracao_Limite_Credito_Detalhe->DadosCliente(cliente, "PD");
        lista->Free();
    }
    // The list shown on its own: `antes` acts on it, then a double click on its first row opens
    // the record form, which `registro` drives; the list is left by "Sair".
    void AbreDaLista(const std::function<void(TF_Solicita_Alteracao_Limite_Credito&, FormDriver&)>& antes,
                     const std::function<void(FormDriver&)>& registro)
    {
        modals.On("TF_Solicita_Alteracao_Limite_Credito", [&](FormDriver& d) {
            auto& lista = static_cast<TF_Solicita_Alteracao_Limite_Credito&>(d.Form());
            antes(lista, d);
            modals.On("TF_Solicita_Alteracao_Limite_Credito_Detalhe", registro);
            TcxGridDBBandedTableView& v = *lista.cxGrid1DBBandedTableView1;
            ASSERT_EQ(UserDblClickGridCell(v, 0, *v.GetColumnByFieldName("RAZAO_SOCIAL")), "");
            d.Click("B_Sair");
        });
        Application->CreateForm(F_Solicita_Alteracao_Limite_Credito);
        TF_Solicita_Alteracao_Limite_Credito* lista = F_Solicita_Alteracao_Limite_Credito;
        lista->ShowModal();
        lista->Free();
    }
    [[nodiscard]] Linhas Pedidos()
    {
        return Consulta(
            "SELECT CODIGO_CLIENTE, SITUACAO, ORIGEM, USUARIO, TO_CHAR(DATA, 'DD/MM/YYYY HH24:MI'), VALOR_SOLICITADO, "
            "MOTIVO FROM KAVRO_FIN.LIMITE_SOLICITACAO");
    }
};

TEST_F(CreditRequestTest, ARequestFromTheOrderFormIsStoredPendingWithItsOriginUserAndServerClock)
{
    Solicita(500, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe& f, FormDriver& d) {
        EXPECT_EQ(f.DBT_Situacao->Caption(), "Pendente");
        EXPECT_EQ(f.DBT_Situacao->Font().Color(), clRed);
        EXPECT_EQ(f.DBT_Usuario->Caption(), "VEND1");
        EXPECT_EQ(f.DBT_Origem->Caption(), "");
        EXPECT_EQ(f.DBT_RazaoSocial->Caption(), "Rede Sul Ltda");
        EXPECT_EQ(f.lblDocumento->Caption(), "CNPJ ");
        EXPECT_EQ(f.DBT_Documento->Caption(), "12.345.678/0001-90");
        // Limit 10000, debit 2500, pending orders 1500, no category: no tolerance.
        EXPECT_EQ(f.DBT_Cliente[2]->Caption(), "0,00");
        EXPECT_EQ(f.DBT_Cliente[5]->Caption(), "6.000,00");
        EXPECT_EQ(f.DBT_Cliente[3]->Font().Color(), clRed);
        EXPECT_EQ(f.DBT_Cliente[5]->Font().Color(), clNavy);
        EXPECT_FALSE(f.DBT_Rede[0]->Visible());
        for (const char* bloqueado : {"DBE_Codigo", "B_ProcuraCliente", "B_Novo"}) {
            EXPECT_FALSE(d.Find<TControl>(bloqueado).Enabled()) << bloqueado;
        }
        // Cancel to the close question: the form stays, and so do its locks.
        d.Type("DBE_LimiteSolicitado", "50000");
        dialogs.Answer(mrCancel);
        d.Click("B_Sair");
        ASSERT_TRUE(f.Visible());
        for (const char* bloqueado : {"DBE_Codigo", "B_ProcuraCliente", "B_Novo"}) {
            EXPECT_FALSE(d.Find<TControl>(bloqueado).Enabled()) << bloqueado;
        }
        d.Type("DBM_Motivo", "Ampliação");
        d.Click("B_Grava");
    });
    EXPECT_EQ(Pedidos(), (Linhas{{"500", "P", "PD", "VEND1", "12/06/2024 10:00", "50000", "Ampliação"}}));
    // The next request starts with the controls open again.
    EXPECT_TRUE(F_Solicita_Alteracao_Limite_Credito_Detalhe->DBE_LimiteSolicitado->Enabled());
}

TEST_F(CreditRequestTest, AStoreOfANetworkShowsItsHeadOfficeAndLeavingWithoutSavingStoresNothing)
{
    Solicita(501, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe& f, FormDriver& d) {
        EXPECT_EQ(f.lblDocumento->Caption(), "CPF ");
        EXPECT_EQ(f.lblNome->Caption(), "Nome ");
        EXPECT_EQ(f.DBT_Documento->Caption(), "987.654.321-00");
        EXPECT_TRUE(f.DBT_Rede[0]->Visible());
        EXPECT_EQ(f.DBT_Cliente[0]->Caption(), "800,00");
        EXPECT_EQ(f.DBT_Rede[0]->Caption(), "3.000,00");
        d.Type("DBE_LimiteSolicitado", "1000");
        dialogs.Answer(mrNo);
        d.Click("B_Sair");
    });
    EXPECT_TRUE(Pedidos().empty());
}

TEST_F(CreditRequestTest, TheListClosesItselfForAUserWithoutTheRightToAskForCredit)
{
    const char* const semParametro =
        "Atenção! Só é permitido utilizar esse programa se o Parâmetro de Vendas \"Ativar Controle de Análise de "
        "Crédito\" estiver marcado. Por favor, verifique!";
    const char* const semPermissao =
        "Atenção! Usuário concectado não possui permissão para Solicitar Crédito! Por favor, verifique em Parâmetros "
        "de Vendas, abas Crédito e Cobrança, Análise de Crédito.";
    const struct {
        const char* nome;
        const char* dados;
        const char* mensagem;  // nullptr: the list stays open
    } casos[] = {
        {"no permission row", "", semParametro},
        {"control off", "INSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO VALUES (1, 'VEND1', 1);", semParametro},
        {"control on, no right",
         "UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1;\n"
         "UPDATE KAVRO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 0;",
         semPermissao},
        {"control on, with the right", "UPDATE KAVRO_VEN.PERMISSAO_ANALISE_CREDITO SET SOLICITAR_CREDITO = 1;",
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.dados != 0) {
            Executa(c.dados);
        }
        dialogs.ClearShown();
        bool fechou = false;
        modals.On("TF_Solicita_Alteracao_Limite_Credito", [&](FormDriver& d) {
            Application->ProcessMessages();
            fechou = !d.Form().Visible() || d.Form().ModalResult() != mrNone;
            if (!fechou) {
                EXPECT_EQ(d.Text("lblNomeCliente"), "< Todos >");
                d.Click("B_Sair");
            }
        });
        if (c.mensagem != nullptr) {
            dialogs.Answer(c.mensagem, mrOk);
        }
        Application->CreateForm(F_Solicita_Alteracao_Limite_Credito);
        TF_Solicita_Alteracao_Limite_Credito* lista = F_Solicita_Alteracao_Limite_Credito;
        lista->ShowModal();
        lista->Free();
        EXPECT_EQ(fechou, c.mensagem != nullptr);
        if (c.mensagem != nullptr) {
            EXPECT_TRUE(MessagesAre(dialogs, {{mtError, c.mensagem}}));
        }
    }
}

// The list's own screen searches again from its menu (F9) and opens a request on a double click.
TEST_F(CreditRequestTest, TheListSearchesFromItsMenuAndOpensARequestOnADoubleClick)
{
    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1;\n"
        "INSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO VALUES (1, 'VEND1', 1);");
    Solicita(500, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe&, FormDriver& d) {
        d.Type("DBE_LimiteSolicitado", "5000");
        d.Click("B_Grava");
    });
    std::string aberto;
    AbreDaLista(
        [&](TF_Solicita_Alteracao_Limite_Credito& lista, FormDriver& d) {
            EXPECT_EQ(lista.MainTable->RecordCount(), 1) << "today's request";
            d.PickDate("DataInicio", Date() + 1).PickDate("DataFinal", Date() + 1);
            d.Focus("cxGrid1").Key("F9");
            EXPECT_EQ(lista.MainTable->RecordCount(), 0) << "searched again for tomorrow";
            EXPECT_EQ(lista.Localiza1->Caption(), "&Localiza");
            d.PickDate("DataInicio", Date()).PickDate("DataFinal", Date());
            d.Menu("Localiza1");
            ASSERT_EQ(lista.MainTable->RecordCount(), 1);
        },
        [&](FormDriver& r) {
            aberto = r.Text("DBE_LimiteSolicitado");
            r.Click("B_Sair");
        });
    EXPECT_EQ(aberto, "5.000,00");
}

// The value shows as zero without being written: a request left without one is stored without
// one. Opened again from a list of its own (the record form outlives the order form's list), the
// request shows its client, and a value typed over the shown one may keep its separators.
TEST_F(CreditRequestTest, AValueNeverTypedIsStoredEmptyAndOneTypedOverTheShownTextKeepsItsSeparators)
{
    Solicita(500, [&](TF_Solicita_Alteracao_Limite_Credito_Detalhe&, FormDriver& d) {
        EXPECT_EQ(d.Text("DBE_LimiteSolicitado"), "0,00");
        d.Click("B_Grava");
    });
    EXPECT_EQ(Pedidos(), (Linhas{{"500", "P", "PD", "VEND1", "12/06/2024 10:00", "NULL", "NULL"}}));

    Executa(
        "UPDATE KAVRO_VEN.PARAMETROS SET ATIVAR_CONTROLE_ANALI_CREDITO = 1;\n"
        "INSERT INTO KAVRO_VEN.PERMISSAO_ANALISE_CREDITO VALUES (1, 'VEND1', 1);");
    AbreDaLista([](TF_Solicita_Alteracao_Limite_Credito&, FormDriver&) {},
                [&](FormDriver& r) {
                    EXPECT_EQ(r.Text("DBT_RazaoSocial"), "Rede Sul Ltda");
                    EXPECT_EQ(r.Text("DBE_LimiteSolicitado"), "0,00");
                    r.Type("DBE_LimiteSolicitado", "5.000,50");
                    r.Click("B_Grava");
                });
    EXPECT_EQ(Pedidos(), (Linhas{{"500", "P", "PD", "VEND1", "12/06/2024 10:00", "5000,5", "NULL"}}));
}

}  // namespace

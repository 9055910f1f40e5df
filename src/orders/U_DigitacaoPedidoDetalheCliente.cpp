// The client, agent, section and sales-team fields of the order form: their look-ups, what a chosen
// client brings into the header (region, agent, address, defaults), and the first item once the
// header is complete.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include <set>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "orders/U_DigitacaoPedido.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Graphics.h"
#include "vcl/WinApi.h"

using namespace detalhe_pedido;

namespace {

const char* const kSemRegiao =
    " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
    "região \r na tela de seleção de pedidos.";

}  // namespace

// ---- The first item once the header is complete

void TF_DigitacaoPedidoDetalhe::IniciaDigitacaoItens(bool exigeSecao)
{
    if (MainTable->State() != dsInsert) {
        return;
    }
    for (bool ok : {Agente_OK, Cliente_OK, Categoria_OK, DataEntrega_OK, TabelaPreco_OK, CondicaoPagamento_OK,
                    EspeciePagamento_OK, NotaDevolucao_Ok, QuantidadePrevista_OK}) {
        if (!ok) {
            return;
        }
    }
    if (exigeSecao && !Secao_OK) {
        return;
    }
    abreItensNovoPedido();
}

void TF_DigitacaoPedidoDetalhe::abreItensNovoPedido()
{
    B_Adiciona->Click();
    if (F_DigitacaoPedido->origem == "BO") {
        gbAdicionaItensBO->SetVisible(true);
        IncluirProdutoBoletim1->SetVisible(true);
        IncluirProdutoComposicao1->SetVisible(true);
        HabilitaControles(gbAdicionaItensBO, MainTable->FieldByName("SITUACAO_PED")->AsString() != "Faturado");
    }
}

void TF_DigitacaoPedidoDetalhe::iniciaItensCliente()
{
    if (MainTable->State() != dsInsert || !Agente_OK) {
        return;
    }
    // A missing flag sends the user back to the field before its own, as the order form always did.
    const std::pair<bool, TWinControl*> etapas[] = {{Cliente_OK, DBEdit1},
                                                    {Secao_OK, DBEdit4},
                                                    {Categoria_OK, DBEdit9},
                                                    {TabelaPreco_OK, DBEdit3},
                                                    {CondicaoPagamento_OK, DBEdit5},
                                                    {EspeciePagamento_OK, DBEdit6},
                                                    {NotaDevolucao_Ok, DBEdit11},
                                                    {DataEntrega_OK, DBNotaDevolucao},
                                                    {QuantidadePrevista_OK, edtQuantidadePrevista}};
    for (const auto& [ok, controle] : etapas) {
        if (!ok) {
            try {
                FocaPrimeiro({controle});
            } catch (const Exception&) {
            }
            return;
        }
    }
    abreItensNovoPedido();
}

// ---- The client field

void TF_DigitacaoPedidoDetalhe::CarregaClientePedido()
{
    if (MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->IsNull() || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    const Variant entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value();
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    Q_Entidade->Open();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    MainTable->FieldByName("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    MainTable->FieldByName("NOME_CLIENTE")->SetValue(Q_Cliente->FieldByName("NOME")->Value());
    vUf_Cliente = Q_Cliente->FieldByName("UF")->AsString();

    const Variant regiao = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                      MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    if (regiao.IsNull() || regiao.IsEmpty()) {
        Recusa(kSemRegiao, mtInformation);
    }
    MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
    MainTable->FieldByName("REGIAO_VENDA")
        ->SetValue(BuscaValor("KAVRO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao));

    auto agentes = NovaQuery();
    agentes->SQL().Add(std::string("SELECT ") + kTag +
                       " E.CODIGO_ENTIDADE, ER.CODIGO_ENTIDADE ENTIDADE_REPRESENTANTE,");
    agentes->SQL().Add("       COUNT(*) OVER (PARTITION BY E.CODIGO_ENTIDADE) QTDE_AGENTE");
    agentes->SQL().Add("  FROM KAVRO_VEN.ENTIDADE E");
    agentes->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.CLIENTE_REPRESENTANTE CR ON CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE");
    agentes->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REGIAO_REPRESENTANTE RR ON RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE");
    agentes->SQL().Add("  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA");
    agentes->SQL().Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    agentes->SQL().Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    // A region that users work in, whoever they are; each of its users would count the agent again.
    agentes->SQL().Add("   AND EXISTS (SELECT 1 FROM KAVRO_FIN.REGIAO_USUARIO RU");
    agentes->SQL().Add("                WHERE RU.SEQUENCIAL_REGIAO_VENDA = RV.SEQUENCIAL_REGIAO_VENDA)");
    agentes->SQL().Add("   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
    agentes->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    agentes->ParamByName("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
    agentes->Open();
    if (agentes->IsEmpty()) {
        Recusa("Não existe Representante relacionado com este cliente!", mtWarning,
               [this] { FocaPrimeiro({DBEdit4, Panel_AgenteCliente}); });
    }
    if (!MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull() &&
        agentes->FieldByName("QTDE_AGENTE")->AsInteger() == 1) {
        MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")
            ->SetValue(agentes->FieldByName("ENTIDADE_REPRESENTANTE")->Value());
        DBEdit1Exit(DBEdit1);
        DBEdit4Exit(DBEdit4);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Enter(TObject* /*Sender*/)
{
    vcodClienteAntigo = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
}

void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen(TDataSet* DataSet)
{
    if (MainTable != nullptr && Editando(MainTable)) {
        const bool comSecao = DataSet->FieldByName("TEM_SECAO")->AsInteger() > 0;
        Panel_Secao->SetVisible(comSecao);
        if (MainTable->State() == dsInsert) {
            DBEdit5->SetEnabled(!comSecao);
            B_TabelaPreco->SetEnabled(!comSecao);
            DBEdit5->SetColor(comSecao ? clMenu : clWindow);
        }
    }
    vExigeInfPedidoCompraXML =
        DataSet->IsEmpty() ? 0 : DataSet->FieldByName("EXIGE_INF_PEDIDO_COMPRA_XML")->AsInteger();
}

void TF_DigitacaoPedidoDetalhe::B_ClienteClick(TObject* Sender)
{
    DBEdit4->SetFocus();
    std::string sql = std::string("SELECT ") + kTag +
                      " DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\","
                      " E.CPF_CNPJ \"CNPJ\" FROM KAVRO_FIN.CLIENTE C, KAVRO_FIN.CLIENTE_REPRESENTANTE CR,"
                      " KAVRO_VEN.V_ENTIDADE E WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
                      " AND C.ID_ENTIDADE = E.ID_ENTIDADE";
    TParametrosPesquisa parametros;
    auto doAgente = [&] {
        sql += " AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL"
               " AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE";
        parametros.emplace_back("CODIGO_REPRESENTANTE",
                                Variant(NumeroCodigo(MainTable->FieldByName("CODIGO_REPRESENTANTE"))));
    };
    const std::string ordem = " ORDER BY E.FANTASIA ";
    auto escolhe = [&]() {
        const Variant escolhido = F_PesquisaGlobal5->Open(sql + ordem, parametros, 1, 2, 3, pgWordSearch, "");
        if (escolhido.IsNull()) {
            return false;
        }
        MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetValue(escolhido);
        return true;
    };
    const bool porRegiao = vFiltro_digitacao_pedido == "R";
    if (!porRegiao || MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull()) {
        if (!porRegiao && !MainTable->FieldByName("CODIGO_REPRESENTANTE")->IsNull()) {
            doAgente();
        }
        if (escolhe()) {
            CarregaClientePedido();
        }
        return;
    }
    TField* regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA");
    doAgente();
    if (!regiao->IsNull() && regiao->AsFloat() != 0) {
        sql += " AND C.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA";
        parametros.emplace_back("SEQUENCIAL_REGIAO_VENDA", Variant(NumeroCodigo(regiao)));
    } else {
        preencheRegioesAgente();
        sql += " AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2)";
    }
    if (escolhe()) {
        DBEdit4Exit(Sender);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit(TObject* /*Sender*/)
{
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
    if (entidade->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("CODIGO_CLIENTE")->Clear();
            MainTable->FieldByName("NOME_CLIENTE")->Clear();
            MainTable->FieldByName("ID_ENTIDADE_CLIENTE")->SetAsFloat(0);
        }
        return;
    }
    const bool semAgente = MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull();
    if (semAgente && RegistroAlterado(MainTable)) {
        CarregaClientePedido();
    }
    vcodClienteNovo = entidade->AsFloat();
    // Nothing is checked or filled while the form is being left.
    if (!semAgente && !entidade->IsNull() && RegistroAlterado(MainTable) && !sair) {
        carregaClienteDoAgente();
    }
    // Whatever the field went through, the discounts, freight and credit follow the customer.
    Visualiza_Descontos();
    if (vcodClienteAntigo != vcodClienteNovo) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        ConfiguraModalidadeFrete();
    }
    if (!Trim(entidade->AsString()).empty()) {
        AtualizaSituacaoCreditoCliente();
    }
    if (Cliente_OK && !sair) {
        const Variant idEntidade = BuscaValor("KAVRO_FIN.CLIENTE", "ID_ENTIDADE", "CODIGO_CLIENTE", "",
                                              MainTable->FieldByName("CODIGO_CLIENTE")->Value());
        if (EntidadeAtiva(VarIsNull(idEntidade) ? 0 : idEntidade.AsFloat()) == 0) {
            Recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                   mtError);
        }
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_Cliente);
    if (Key == VK_ESCAPE) {
        FocaPrimeiro({DBEdit1, Panel_AgenteCliente});
    }
}

void TF_DigitacaoPedidoDetalhe::preencheRegioesAgente()
{
    LimpaClausulaIn(2);
    auto regioes = NovaQuery();
    regioes->SQL().Add(std::string("SELECT ") + kTag + " RR.SEQUENCIAL_REGIAO_VENDA");
    regioes->SQL().Add("  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR");
    regioes->SQL().Add(" WHERE RR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    regioes->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    regioes->Open();
    if (regioes->IsEmpty()) {
        InsereClausulaIn(2, Variant(0.0));
        return;
    }
    for (regioes->First(); !regioes->Eof(); regioes->Next()) {
        InsereClausulaIn(2, Variant(regioes->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat()));
    }
}

bool TF_DigitacaoPedidoDetalhe::clienteDoAgente(const std::string& filtroRegiao)
{
    auto cliente = NovaQuery();
    cliente->SQL().Add(std::string("SELECT ") + kTag + " 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR");
    cliente->SQL().Add("  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE");
    cliente->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE");
    cliente->SQL().Add(" WHERE CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND E.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE");
    cliente->SQL().Add("   AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL");
    if (!filtroRegiao.empty()) {
        cliente->SQL().Add("   AND " + filtroRegiao);
    }
    cliente->ParamByName("REPRESENTANTE")->SetValue(MainTable->FieldByName("CODIGO_REPRESENTANTE")->Value());
    cliente->ParamByName("ENTIDADE_CLIENTE")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    if (filtroRegiao.find(":REGIAO") != std::string::npos) {
        cliente->ParamByName("REGIAO")->SetValue(MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value());
    }
    cliente->Open();
    return !cliente->IsEmpty();
}

void TF_DigitacaoPedidoDetalhe::carregaClienteDoAgente()
{
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
    TField* regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA");
    const bool comRegiao = !regiao->IsNull() && regiao->AsFloat() != 0;
    const bool mesmoCliente = vcodClienteAntigo == vcodClienteNovo;
    // The agent test: a region refusal also empties the field.
    if (vFiltro_digitacao_pedido != "R") {
        if (!clienteDoAgente("")) {
            Recusa("Este Cliente não é deste Representante!", mtWarning, DBEdit4);
        }
    } else {
        const bool doAgente = comRegiao && mesmoCliente ? clienteDoAgente("C.SEQUENCIAL_REGIAO_VENDA = :REGIAO") : [&] {
            preencheRegioesAgente();
            return clienteDoAgente(
                "C.SEQUENCIAL_REGIAO_VENDA IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2)");
        }();
        if (!doAgente) {
            MessageDlg("Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!",
                       mtWarning, {mbOK}, 0);
            entidade->Clear();
            FocaPrimeiro({DBEdit4});
            Abort();
        }
    }
    if (!sair && RegistroAlterado(MainTable)) {
        carregaDadosCliente(comRegiao && mesmoCliente);
    }
    ConfiguraMixProdutos();
}

void TF_DigitacaoPedidoDetalhe::carregaDadosCliente(bool mantemRegiao)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    auto campo = [this](const char* nome) { return MainTable->FieldByName(nome); };
    const bool descentralizada = lista->Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
    const int buscaEspecie = lista->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger();
    const double empresaLista = lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    // The customer.
    campo("ID_ESPECIE_COBRANCA")->Clear();
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetValue(campo("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Entidade->Open();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(campo("CODIGO_ENTIDADE_CLIENTE")->Value());
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(campo("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    campo("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    campo("NOME_CLIENTE")->SetValue(Q_Cliente->FieldByName("NOME")->Value());
    campo("ID_ENTIDADE_CLIENTE")->SetValue(Q_Cliente->FieldByName("ID_ENTIDADE")->Value());
    vUf_Cliente = Q_Cliente->FieldByName("UF")->AsString();
    Tab_Exp->SetTabVisible(vUf_Cliente == "EX");
    if (!Q_Cliente->IsEmpty()) {
        ExibeCreditoRede();
        Label20->SetCaption(Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D" ? "Limite p/ Dia"
                                                                                            : "Limite p/ Pedido");
    }
    Visualiza_Descontos();
    Cliente_OK = true;
    carregaLocalEntregaPedido();

    // The sales region: one already in the header stays while the customer is the order's own.
    if (!mantemRegiao) {
        const Variant regiao = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                          campo("CODIGO_CLIENTE")->Value());
        if (VarIsNull(regiao)) {
            Recusa(kSemRegiao, mtInformation);
        }
        campo("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
        campo("REGIAO_VENDA")
            ->SetValue(BuscaValor("KAVRO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao));
    }

    // The default category.
    const std::string categorias =
        SqlCategorias(vFiltroCategoriaVenda, ":REPRESENTANTE", ":CLIENTE", "", false, false);
    if (!categorias.empty()) {
        auto categoria = NovaQuery(categorias);
        ligaAgenteCliente(*categoria, vFiltroCategoriaVenda);
        categoria->Open();
        std::set<std::string> distintas;
        for (categoria->First(); !categoria->Eof(); categoria->Next()) {
            distintas.insert(categoria->FieldByName("Código")->AsString());
        }
        categoria->First();
        if (!categoria->IsEmpty() && (distintas.size() == 1 || categoria->FieldByName("Padrão")->AsInteger() == 1) &&
            (MainTable->State() == dsInsert || campo("SEQUENCIAL_CATEGORIA_PEDIDO")->IsNull())) {
            campo("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(categoria->FieldByName("Código")->Value());
            campo("DESCRICAO_CATEGORIA")->SetValue(categoria->FieldByName("Descrição")->Value());
            DBEdit3Exit(DBEdit3);
        }
    }
    Categoria_OK = campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat() != 0;

    // The section and the price table: customers with sections leave them to the section field.
    if (Q_Cliente->FieldByName("TEM_SECAO")->AsInteger() == 0) {
        Secao_OK = true;
        const std::string daEmpresa = descentralizada ? " AND T.CODIGO_EMPRESA = :EMPRESA" : "";
        auto tomaTabela = [&](TQuery& tabela, bool fixa) {
            campo("NUMERO_TABELA")->SetValue(tabela.FieldByName("Numero_Tabela")->Value());
            campo("DESCRICAO_TABELA_PRECO")->SetValue(tabela.FieldByName("Descricao")->Value());
            campo("TIPO_QTDE_NEGOCIADA")->SetValue(tabela.FieldByName("TIPO_QTDE_NEGOCIADA")->Value());
            campo("VARIACAO_UNIDADE_VENDIDA")->SetValue(tabela.FieldByName("VARIACAO_UNIDADE_VENDIDA")->Value());
            habilitaCampo(DBEdit5, B_TabelaPreco, !fixa);
            TabelaPreco_OK = true;
            aplicaNegociacaoTabela(tabela.FieldByName("TIPO_QTDE_NEGOCIADA")->AsString(),
                                   tabela.FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat());
        };
        auto doCliente = NovaQuery();
        doCliente->SQL().Add(std::string("SELECT ") + kTag +
                             " T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA");
        doCliente->SQL().Add("  FROM KAVRO_FIN.CLIENTE_TABELA_PRECO C");
        doCliente->SQL().Add(
            "  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO");
        doCliente->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CLIENTE AND NVL(T.CANCELADO, 0) <> 1" + daEmpresa);
        doCliente->SQL().Add(" ORDER BY NVL(C.PADRAO, 0) DESC");
        doCliente->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        if (descentralizada) {
            doCliente->ParamByName("EMPRESA")->SetAsFloat(empresaLista);
        }
        doCliente->Open();
        if (!doCliente->IsEmpty()) {
            tomaTabela(*doCliente, doCliente->RecordCount() < 2);
        } else {
            habilitaCampo(DBEdit5, B_TabelaPreco, true);
        }
        if (campo("NUMERO_TABELA")->IsNull()) {
            auto doAgente = NovaQuery();
            doAgente->SQL().Add(std::string("SELECT ") + kTag +
                                " T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA,");
            doAgente->SQL().Add("       COUNT(1) OVER () qtde_tabela");
            doAgente->SQL().Add("  FROM KAVRO_VEN.TABELA_PRECO T");
            doAgente->SQL().Add(
                "  JOIN KAVRO_VEN.TABELA_PRECO_REPRESENTANTE TP ON TP.SEQUENCIAL_TABELA_PRECO = "
                "T.SEQUENCIAL_TABELA_PRECO");
            doAgente->SQL().Add(" WHERE TP.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1" +
                                daEmpresa);
            doAgente->ParamByName("REPRESENTANTE")->SetAsFloat(campo("CODIGO_REPRESENTANTE")->AsFloat());
            if (descentralizada) {
                doAgente->ParamByName("EMPRESA")->SetAsFloat(empresaLista);
            }
            doAgente->Open();
            if (doAgente->IsEmpty()) {
                habilitaCampo(DBEdit5, B_TabelaPreco, true);
            } else if (doAgente->FieldByName("qtde_tabela")->AsInteger() == 1) {
                tomaTabela(*doAgente, true);
            }
        }
    }

    // The default payment condition: the only one the table accepts, else the situation's principal.
    // Each row counts: a condition the situation lists twice is no single one.
    auto condicoes = [&](bool principal) {
        auto c = NovaQuery();
        c->SQL().Add(std::string("SELECT ") + kTag + " P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO");
        c->SQL().Add("  FROM KAVRO_VEN.CONDICAO_PAGAMENTO P, KAVRO_FIN.CLIENTE C, KAVRO_FIN.CONDICAO_SITUACAO S");
        c->SQL().Add(" WHERE C.CODIGO_CLIENTE = :CLIENTE");
        c->SQL().Add("   AND C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE");
        c->SQL().Add("   AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO");
        c->SQL().Add("   AND " + TabelaAceitaCondicao(":NUMERO_TABELA", "P.SEQUENCIAL_CONDICAO_PAGAMENTO"));
        if (principal) {
            c->SQL().Add("   AND S.PRINCIPAL = 1");
        }
        c->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        c->ParamByName("NUMERO_TABELA")->SetValue(campo("NUMERO_TABELA")->Value());
        c->Open();
        return c;
    };
    auto tomaCondicao = [&](TQuery& c) {
        const Variant codigo = c.FieldByName("CODIGO_CONDICAO_PAGAMENTO")->Value();
        campo("CODIGO_CONDICAO_PAGAMENTO")->SetValue(codigo);
        campo("DESCRICAO_CONDICAO_PAGAMENTO")->SetValue(c.FieldByName("DESCRICAO")->Value());
        campo("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetValue(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                  "CODIGO_CONDICAO_PAGAMENTO", "", codigo));
    };
    auto condicao = condicoes(false);
    if (condicao->RecordCount() == 1) {
        tomaCondicao(*condicao);
        habilitaCampo(DBEdit6, B_CondicaoPagamento, false);
        CondicaoPagamento_OK = true;
    } else {
        auto principal = condicoes(true);
        if (!principal->IsEmpty()) {
            tomaCondicao(*principal);
        }
        habilitaCampo(DBEdit6, B_CondicaoPagamento, true);
    }

    // The species the customer, or else the agent, has only one of.
    const double condicaoChave = campo("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat();
    if (Editando(MainTable)) {
        auto unica = [&](const char* tabela, const char* chave, double codigo) {
            auto e =
                NovaQuery(std::string("SELECT ID_ESPECIE_COBRANCA FROM ") + tabela + " WHERE " + chave + " = :CODIGO");
            e->ParamByName("CODIGO")->SetAsFloat(codigo);
            e->Open();
            return e;
        };
        auto travaEspecie = [&]() {
            DBEdit11->SetReadOnly(true);
            B_EspeciePagamento->SetEnabled(false);
        };
        auto doCliente =
            unica("KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE", "CODIGO_CLIENTE", campo("CODIGO_CLIENTE")->AsFloat());
        if (doCliente->RecordCount() == 1) {
            campo("ID_ESPECIE_COBRANCA")->SetValue(doCliente->FieldByName("ID_ESPECIE_COBRANCA")->Value());
            DBEdit11Exit(this);
            travaEspecie();
        } else if (doCliente->IsEmpty() && buscaEspecie != 0) {
            const double especie =
                buscaEspecieCobrancaPadrao(campo("CODIGO_EMPRESA")->AsFloat(), campo("CODIGO_CLIENTE")->AsFloat(),
                                           campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat(), condicaoChave);
            campo("ID_ESPECIE_COBRANCA")->SetAsFloat(especie);
            const auto registro = BuscaRegistro("KAVRO_FIN.ESPECIE_COBRANCA",
                                                "DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA",
                                                "ID_ESPECIE_COBRANCA", "", Variant(especie));
            if (registro != nullptr) {
                campo("DESCRICAO_ESPECIE_COBRANCA")->SetValue(registro->ParamByName("DESCRICAO")->Value());
                campo("DESCR_VALOR_MIN_PARCELA")
                    ->SetAsString(TextoMinimoParcela(registro->ParamByName("VALIDA_MINIMO_PARCELAS")->AsString(),
                                                     registro->ParamByName("VALOR_MINIMO_PARCELA")->AsString()));
            }
            travaEspecie();
        } else if (doCliente->IsEmpty()) {
            auto doAgente = unica("KAVRO_FIN.ESPECIE_COBRANCA_REPRES", "CODIGO_REPRESENTANTE",
                                  campo("CODIGO_REPRESENTANTE")->AsFloat());
            if (doAgente->RecordCount() == 1) {
                campo("ID_ESPECIE_COBRANCA")->SetValue(doAgente->FieldByName("ID_ESPECIE_COBRANCA")->Value());
                DBEdit11Exit(this);
                travaEspecie();
            }
        }
    }

    // The default species among the customer's allowed for the condition.
    especie_pagamento_cliente_padrao = 0;
    auto especies = NovaQuery();
    especies->SQL().Add(std::string("SELECT ") + kTag +
                        " E.ID_ESPECIE_COBRANCA, E.DESCRICAO, EC.PADRAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,");
    especies->SQL().Add("       E.VALOR_MINIMO_PARCELA");
    especies->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA E");
    especies->SQL().Add(
        "  JOIN KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE EC ON EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA");
    especies->SQL().Add(" WHERE KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA,");
    especies->SQL().Add("       :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1 AND EC.CODIGO_CLIENTE = :CLIENTE");
    especies->SQL().Add(" ORDER BY NVL(EC.PADRAO, 0) DESC");
    especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(condicaoChave);
    especies->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
    especies->Open();
    std::set<double> distintas;
    int padroes = 0;
    for (especies->First(); !especies->Eof(); especies->Next()) {
        distintas.insert(especies->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat());
        padroes += especies->FieldByName("PADRAO")->AsInteger();
    }
    especies->First();
    especie_pagamento_cliente = static_cast<int>(distintas.size());
    especie_pagamento_cliente_padrao = padroes;
    if (distintas.size() == 1) {
        aplicaEspecie(*especies);
        DBEdit11->SetEnabled(false);
        DBEdit11->SetColor(clMenu);
        B_EspeciePagamento->SetEnabled(false);
        EspeciePagamento_OK = true;
    } else {
        if (padroes == 1) {
            aplicaEspecie(*especies);
        }
        habilitaCampo(DBEdit11, B_EspeciePagamento, buscaEspecie == 0);
    }
    if (distintas.size() > 1 && padroes == 0) {
        auto doAgente = NovaQuery();
        doAgente->SQL().Add(std::string("SELECT ") + kTag +
                            " E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS,");
        doAgente->SQL().Add("       E.VALOR_MINIMO_PARCELA");
        doAgente->SQL().Add("  FROM KAVRO_FIN.ESPECIE_COBRANCA E");
        doAgente->SQL().Add(
            "  JOIN KAVRO_FIN.ESPECIE_COBRANCA_REPRES ECR ON ECR.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA");
        doAgente->SQL().Add(" WHERE ECR.CODIGO_REPRESENTANTE = :REPRESENTANTE");
        doAgente->ParamByName("REPRESENTANTE")->SetAsFloat(campo("CODIGO_REPRESENTANTE")->AsFloat());
        doAgente->Open();
        if (doAgente->RecordCount() == 1) {
            aplicaEspecie(*doAgente);
        }
    }

    // The address data the invoice needs, of the entity and of the customer.
    if (!campo("CODIGO_CLIENTE")->IsNull()) {
        verificaEnderecoCliente();
    }
    pnlSituacaoPagamento->SetVisible(campo("TIPO_ESPECIE_COBRANCA")->AsString() == "CT");
    AjustaPainelSituacaoCliente();
    iniciaItensCliente();
}

void TF_DigitacaoPedidoDetalhe::verificaEnderecoCliente()
{
    struct Endereco {
        const char* de;
        const char* onde;
        const char* parametro;
        const char* coluna;
        const char* semCep;
        const char* semCidade;
    };
    const Endereco enderecos[] = {
        {"KAVRO_VEN.ENTIDADE A JOIN KAVRO_FIN.CLIENTE CL ON CL.ID_ENTIDADE = A.ID_ENTIDADE", "A.CODIGO_ENTIDADE",
         "CODIGO_ENTIDADE", "CODIGO_ENTIDADE_CLIENTE",
         "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: "},
        {"KAVRO_FIN.CLIENTE A", "A.CODIGO_CLIENTE", "CODIGO_CLIENTE", "CODIGO_CLIENTE",
         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: "}};
    for (const Endereco& e : enderecos) {
        auto q = NovaQuery();
        q->SQL().Add("SELECT A.CEP, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE");
        q->SQL().Add(std::string("  FROM ") + e.de);
        q->SQL().Add("  LEFT JOIN KAVRO_FIN.CEP CE ON CE.CEP = A.CEP");
        q->SQL().Add("  LEFT JOIN KAVRO_FIN.CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE");
        q->SQL().Add(std::string(" WHERE ") + e.onde + " = :" + e.parametro);
        q->ParamByName(e.parametro)->SetValue(MainTable->FieldByName(e.coluna)->Value());
        q->Open();
        if (q->IsEmpty()) {
            continue;
        }
        q->Last();
        std::string recusa;
        if (q->FieldByName("CEP")->IsNull()) {
            recusa = e.semCep;
        } else if (q->FieldByName("ID_CIDADE")->IsNull()) {
            recusa = e.semCidade + q->FieldByName("CEP")->AsString();
        } else if (q->FieldByName("CODIGO_MUNICIPIO_IBGE")->IsNull()) {
            recusa = "Verifique o cadastro de cidade!\rCódigo do município no IBGE não informado!\rCidade: " +
                     q->FieldByName("ID_CIDADE")->AsString() + " - " + q->FieldByName("DESCRICAO")->AsString();
        }
        if (!recusa.empty()) {
            Recusa(recusa, mtWarning);
        }
    }
}

// ---- The agent field

void TF_DigitacaoPedidoDetalhe::b_representanteClick(TObject* Sender)
{
    FocaPrimeiro({DBEdit1});
    std::string sql;
    TParametrosPesquisa parametros;
    bool saiCliente = true;
    if (vFiltro_digitacao_pedido != "R") {
        sql =
            "SELECT DISTINCT /*PRG#270*/ E.CODIGO_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome Fantasia\",\n"
            "       R.RAZAO_SOCIAL \"Razão Social\"\n"
            "  FROM KAVRO_FIN.REPRESENTANTE R\n"
            "  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
            "  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
            "  JOIN KAVRO_VEN.EQUIPE_VENDA eqp ON eqp.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA\n"
            "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = eqp.ID_EQUIPE_VENDA\n"
            " WHERE EU.USERNAME = USER";
        const std::string equipe = MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString();
        if (!equipe.empty() && equipe != "0") {
            sql += "\n AND eqp.codigo_equipe_venda    = :CODIGO_EQUIPE_VENDA";
            parametros.emplace_back("CODIGO_EQUIPE_VENDA", Variant(equipe));
        }
    } else {
        sql =
            "SELECT DISTINCT /*PRG#270*/ E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Nome Fantasia\"\n"
            "  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR\n"
            "  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA\n"
            "  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE\n"
            "  JOIN KAVRO_VEN.V_ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE\n"
            " WHERE 1 = 1";
        const double regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat();
        if (regiao != 0) {
            sql += "\n   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA";
            parametros.emplace_back("SEQUENCIAL_REGIAO_VENDA", Variant(static_cast<long long>(regiao)));
        }
        if (F_DigitacaoPedido->Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() == 0) {
            sql += "\n   AND RU.USUARIO = USER";
        }
        TField* cliente = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
        saiCliente = !cliente->IsNull();
        if (saiCliente) {
            sql +=
                "\n   AND EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_REPRESENTANTE CR\n"
                "                 JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
                "                 JOIN KAVRO_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE\n"
                "                WHERE CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
                "                  AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL\n"
                "                  AND EC.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_CLIENTE)";
            parametros.emplace_back("CODIGO_ENTIDADE_CLIENTE", Variant(static_cast<long long>(cliente->AsFloat())));
        }
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetValue(escolhido);
    DBEdit1Exit(nullptr);
    if (saiCliente) {
        DBEdit4Exit(Sender);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit1KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_representante);
}

void TF_DigitacaoPedidoDetalhe::DBEdit1Exit(TObject* /*Sender*/)
{
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE");
    const double codigo = entidade->AsFloat();
    const bool verifica = codigo != 0 && !sair && RegistroAlterado(MainTable);
    if (verifica && vFiltro_digitacao_pedido == "R") {
        const bool todas = F_DigitacaoPedido->Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0;
        const double regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat();
        auto q = NovaQuery();
        q->SQL().Add("SELECT /*PRG#270*/ 1");
        q->SQL().Add("  FROM KAVRO_FIN.REGIAO_REPRESENTANTE RR");
        q->SQL().Add("  JOIN KAVRO_FIN.REGIAO_USUARIO RU ON RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA");
        q->SQL().Add("  JOIN KAVRO_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE");
        q->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
        q->SQL().Add(" WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE");
        if (regiao != 0) {
            q->SQL().Add("   AND RR.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA");
            q->ParamByName("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(regiao);
        }
        if (!todas) {
            q->SQL().Add("   AND RU.USUARIO = USER");
        }
        q->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(codigo);
        q->Open();
        if (q->IsEmpty()) {
            if (regiao == 0) {
                Recusa(
                    "Este representante não está relacionado com pelo menos uma região de venda ou \rnão há "
                    "permissões nas regiões de venda para o usuário ! ",
                    mtWarning);
            }
            Recusa(todas ? "Este representante não está relacionado com a região de venda ou \rnão há "
                           "permissões na região de venda para o usuário ! "
                         : "Este representante não está relacionado com pelo a região de venda ou \rnão há "
                           "permissões nas região de venda para o usuário ! ",
                   mtWarning, DBEdit1);
        }
    } else if (verifica && vFiltro_digitacao_pedido == "E") {
        const std::string equipe = MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString();
        auto q = NovaQuery();
        q->SQL().Add("SELECT /*PRG#270*/ DISTINCT R.CODIGO_REPRESENTANTE, R.RAZAO_SOCIAL, R.NOME_FANTASIA");
        q->SQL().Add("  FROM KAVRO_FIN.REPRESENTANTE R");
        q->SQL().Add("  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE");
        q->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE");
        q->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA eqp ON eqp.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA");
        q->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = eqp.ID_EQUIPE_VENDA");
        q->SQL().Add(" WHERE EU.USERNAME = USER AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE");
        if (!equipe.empty() && equipe != "0") {
            q->SQL().Add("   AND eqp.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA");
            q->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
        }
        q->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(codigo);
        q->Open();
        if (q->IsEmpty()) {
            Recusa("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                   mtWarning, vRepresentanteDigitando ? nullptr : DBEdit1);
        }
    }

    TField* representante = MainTable->FieldByName("CODIGO_REPRESENTANTE");
    auto limpaAgente = [this, representante] {
        representante->Clear();
        MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")->Clear();
        MainTable->FieldByName("Forma_Pedido")->Clear();
    };
    bool agente = false;
    if (codigo != 0) {
        Q_Entidade->Close();
        Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetAsFloat(codigo);
        Q_Entidade->Open();
        const Variant id = Q_Entidade->FieldByName("ID_ENTIDADE")->Value();
        const Variant codigoAgente = Q_Entidade->IsEmpty() ? Variant::Null()
                                                           : BuscaValor("KAVRO_FIN.REPRESENTANTE",
                                                                        "CODIGO_REPRESENTANTE", "ID_ENTIDADE", "", id);
        // An entity that is no agent leaves the agent empty; the header validation refuses it.
        agente = !codigoAgente.IsNull() && !VarToStr(codigoAgente).empty();
        if (agente) {
            representante->SetAsFloat(StrToFloatDef(VarToStr(codigoAgente), 0));
            MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")
                ->SetAsString(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id)));
            MainTable->FieldByName("Forma_Pedido")
                ->SetAsString(VarToStr(BuscaValor("KAVRO_FIN.REPRESENTANTE", "VENDA_PADRAO", "CODIGO_REPRESENTANTE", "",
                                                  representante->Value())));
            if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString().empty() && vFiltro_digitacao_pedido == "E") {
                std::string equipe;
                EquipeVendaPadrao(equipe, representante->AsFloat());
                if (equipe.empty()) {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->Clear();
                } else {
                    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
                }
                dbEquipeVendaExit(dbEquipeVenda);
            }
        } else {
            limpaAgente();
        }
    } else {
        limpaAgente();
    }
    Visualiza_Descontos();
    // A cleared field leaves the header without an agent, whatever the entity query last read.
    Agente_OK = agente;
    if (agente && EntidadeAtiva(Q_Entidade->FieldByName("ID_ENTIDADE")->AsFloat()) == 0) {
        Recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError);
    }
    if (agente) {
        IniciaDigitacaoItens();
    }
}

// ---- The section and the sales team

void TF_DigitacaoPedidoDetalhe::b_secaoClick(TObject* Sender)
{
    DBEdit9->SetFocus();
    const std::string sql = std::string("SELECT ") + kTag +
                            " S.descricao \"Descrição\", S.id_secao_comercial \"Código\"\n"
                            "  FROM KAVRO_VEN.secao_comercial S\n"
                            " WHERE S.id_secao_comercial IN (SELECT SC.id_secao_comercial\n"
                            "                                  FROM KAVRO_VEN.secao_comercial_cliente SC\n"
                            "                                 WHERE SC.codigo_cliente = :CODIGO_CLIENTE)";
    const Variant escolhido = F_PesquisaGlobal5->Open(
        sql, {{"CODIGO_CLIENTE", Variant(MainTable->FieldByName("CODIGO_CLIENTE")->AsInteger())}}, 2, 1, 3,
        pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("ID_SECAO_COMERCIAL")->SetValue(escolhido);
    DBEdit9Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit(TObject* /*Sender*/)
{
    if (MainTable->FieldByName("ID_SECAO_COMERCIAL")->IsNull() || !RegistroAlterado(MainTable)) {
        return;
    }
    auto secao = NovaQuery();
    secao->SQL().Add(std::string("SELECT ") + kTag + " S.DESCRICAO DESCRICAO_SECAO, T.NUMERO_TABELA,");
    secao->SQL().Add("       T.DESCRICAO DESCRICAO_TABELA");
    secao->SQL().Add("  FROM KAVRO_VEN.SECAO_COMERCIAL S");
    secao->SQL().Add("  JOIN KAVRO_VEN.SECAO_COMERCIAL_CLIENTE SC ON SC.ID_SECAO_COMERCIAL = S.ID_SECAO_COMERCIAL");
    secao->SQL().Add("  JOIN KAVRO_VEN.TABELA_PRECO T ON T.SEQUENCIAL_TABELA_PRECO = SC.SEQUENCIAL_TABELA_PRECO");
    secao->SQL().Add(" WHERE SC.CODIGO_CLIENTE = :CODIGO_CLIENTE AND S.ID_SECAO_COMERCIAL = :ID_SECAO_COMERCIAL");
    secao->ParamByName("CODIGO_CLIENTE")->SetValue(MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    secao->ParamByName("ID_SECAO_COMERCIAL")->SetValue(MainTable->FieldByName("ID_SECAO_COMERCIAL")->Value());
    secao->Open();
    if (secao->IsEmpty()) {
        return;
    }
    MainTable->FieldByName("DESCRICAO_SECAO_COMERCIAL")->SetValue(secao->FieldByName("DESCRICAO_SECAO")->Value());
    MainTable->FieldByName("NUMERO_TABELA")->SetValue(secao->FieldByName("NUMERO_TABELA")->Value());
    MainTable->FieldByName("DESCRICAO_TABELA_PRECO")->SetValue(secao->FieldByName("DESCRICAO_TABELA")->Value());
    Secao_OK = true;
    TabelaPreco_OK = true;
}

void TF_DigitacaoPedidoDetalhe::DBEdit9KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_secao);
}

void TF_DigitacaoPedidoDetalhe::b_EquipeVendaClick(TObject* Sender)
{
    dbEquipeVenda->SetFocus();
    const std::string sql =
        "SELECT DISTINCT EV.CODIGO_EQUIPE_VENDA \"Código\", EV.DESCRICAO \"Descrição\"\n"
        "  FROM KAVRO_VEN.EQUIPE_VENDA EV\n"
        "  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA\n"
        " WHERE EU.USERNAME = USER\n"
        " ORDER BY EV.DESCRICAO";
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetValue(escolhido);
    dbEquipeVendaExit(Sender);
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit(TObject* /*Sender*/)
{
    if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->IsNull() || !RegistroAlterado(MainTable)) {
        return;
    }
    auto equipe = NovaQuery();
    equipe->SQL().Add("SELECT EV.ID_EQUIPE_VENDA, EV.DESCRICAO");
    equipe->SQL().Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    equipe->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    equipe->SQL().Add(" WHERE EU.USERNAME = USER AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA");
    equipe->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    equipe->Open();
    if (equipe->IsEmpty()) {
        MainTable->FieldByName("DESCRICAO_EQUIPE_VENDA")->Clear();
        MainTable->FieldByName("ID_EQUIPE_VENDA")->Clear();
        return;
    }
    MainTable->FieldByName("DESCRICAO_EQUIPE_VENDA")->SetValue(equipe->FieldByName("DESCRICAO")->Value());
    MainTable->FieldByName("ID_EQUIPE_VENDA")->SetValue(equipe->FieldByName("ID_EQUIPE_VENDA")->Value());
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_EquipeVenda);
}

void TF_DigitacaoPedidoDetalhe::EquipeVendaPadrao(std::string& Equipe, double CodigoRepresentante)
{
    Equipe.clear();
    auto equipes = NovaQuery();
    equipes->SQL().Add("SELECT DISTINCT EV.ID_EQUIPE_VENDA, EV.CODIGO_EQUIPE_VENDA, EV.DESCRICAO");
    equipes->SQL().Add("  FROM KAVRO_VEN.EQUIPE_VENDA EV");
    equipes->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_MEMBRO M ON M.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    equipes->SQL().Add("  JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO EU ON EU.ID_EQUIPE_VENDA = EV.ID_EQUIPE_VENDA");
    equipes->SQL().Add(" WHERE (:CODIGO_REPRESENTANTE = 0 OR M.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE)");
    equipes->SQL().Add("   AND EU.USERNAME = USER");
    equipes->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(CodigoRepresentante);
    equipes->Open();
    std::set<std::string> codigos;
    for (equipes->First(); !equipes->Eof(); equipes->Next()) {
        codigos.insert(equipes->FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    }
    if (codigos.size() == 1) {
        Equipe = *codigos.begin();
    }
}

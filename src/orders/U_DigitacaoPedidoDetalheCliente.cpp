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

// Notice shown when the customer record carries no sales region. Both CarregaClientePedido and
// carregaDadosCliente raise it, and the "\r" breaks split it into lines in the dialog.
const char* const kSemRegiao =
    " Este cliente não tem uma região de venda cadastrada.\r Cadastre uma região para o cliente ou informe uma "
    "região \r na tela de seleção de pedidos.";

// Whether the header's customer is one of the header's agent's, in the regions asked.
bool ClienteDoAgente(TDataSet& cabecalho, RegiaoCliente regiao)
{
    // Each call builds a fresh query from SqlClienteDoAgente for the region mode given, then binds
    // the header's agent code and customer entity. Only the Informada mode binds REGIAO, taken
    // from the header. In carregaClienteDoAgente, the DoAgente call always comes after
    // preencheRegioesAgente.
    auto cliente = NovaQuery();
    SqlClienteDoAgente(cliente->SQL(), regiao);
    cliente->ParamByName("REPRESENTANTE")->SetValue(cabecalho.FieldByName("CODIGO_REPRESENTANTE")->Value());
    cliente->ParamByName("ENTIDADE_CLIENTE")->SetValue(cabecalho.FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value());
    if (regiao == RegiaoCliente::Informada) {
        cliente->ParamByName("REGIAO")->SetValue(cabecalho.FieldByName("SEQUENCIAL_REGIAO_VENDA")->Value());
    }
    cliente->Open();
    // Only the presence of a row counts. No column of the result is read.
    return !cliente->IsEmpty();
}

}  // namespace

// ---- The first item once the header is complete

void TF_DigitacaoPedidoDetalhe::IniciaDigitacaoItens(bool exigeSecao)
{
    // Items start by themselves only for a new order in insert state. An order being edited never
    // reaches abreItensNovoPedido from here.
    if (MainTable->State() != dsInsert) {
        return;
    }
    // The first false flag among these nine ends the call silently, with no message and no focus
    // change.
    for (bool ok : {Agente_OK, Cliente_OK, Categoria_OK, DataEntrega_OK, TabelaPreco_OK, CondicaoPagamento_OK,
                    EspeciePagamento_OK, NotaDevolucao_Ok, QuantidadePrevista_OK}) {
        if (!ok) {
            return;
        }
    }
    // The section flag is checked only when the caller asks for it. DBEdit1Exit calls this with
    // the default argument once an agent is accepted.
    if (exigeSecao && !Secao_OK) {
        return;
    }
    abreItensNovoPedido();
}

void TF_DigitacaoPedidoDetalhe::abreItensNovoPedido()
{
    // The add button is clicked in code to open the first item row. For origin "BO" the bulletin
    // group and its two menu entries are also shown.
    B_Adiciona->Click();
    if (F_DigitacaoPedido->origem == "BO") {
        gbAdicionaItensBO->SetVisible(true);
        IncluirProdutoBoletim1->SetVisible(true);
        IncluirProdutoComposicao1->SetVisible(true);
        // The bulletin group's controls stay enabled unless the order's status reads "Faturado".
        HabilitaControles(gbAdicionaItensBO, MainTable->FieldByName("SITUACAO_PED")->AsString() != "Faturado");
    }
}

void TF_DigitacaoPedidoDetalhe::iniciaItensCliente()
{
    // This is the last step of carregaDadosCliente. A missing agent ends it silently. Unlike
    // IniciaDigitacaoItens, every other missing flag moves the focus to a control before
    // returning.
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
    // The steps are checked in table order, and only the first false flag acts. Any Exception
    // thrown while focusing is swallowed, so the call still returns without opening items.
    for (const auto& [ok, controle] : etapas) {
        if (!ok) {
            try {
                FocaPrimeiro({controle});
            } catch (const Exception&) {
            }
            return;
        }
    }
    // This point is reached only with all nine flags true. Here the section flag is always
    // required, even when IniciaDigitacaoItens would be called without it.
    abreItensNovoPedido();
}

// ---- The client field

void TF_DigitacaoPedidoDetalhe::CarregaClientePedido()
{
    // Nothing is loaded with no customer, with an unaltered record, or while the form is being
    // left (sair). B_ClienteClick calls this after a search, and DBEdit4Exit calls it while the
    // header has no agent.
    if (MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->IsNull() || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    // The entity code is read once and serves the entity query, the customer query and the agents
    // query below.
    const Variant entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->Value();
    // Each query is closed before its parameters change, so the new Open runs again with the new
    // code. The customer query is also scoped to the header's company.
    Q_Entidade->Close();
    Q_Entidade->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    Q_Entidade->Open();
    Q_Cliente->Close();
    Q_Cliente->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    Q_Cliente->ParamByName("CODIGO_EMPRESA")->SetValue(MainTable->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Cliente->Open();
    MainTable->FieldByName("CODIGO_CLIENTE")->SetValue(Q_Cliente->FieldByName("CODIGO_CLIENTE")->Value());
    MainTable->FieldByName("NOME_CLIENTE")->SetValue(Q_Cliente->FieldByName("NOME")->Value());
    // vUf_Cliente keeps the customer's state for later use. Here no export tab is toggled, unlike
    // in carregaDadosCliente.
    vUf_Cliente = Q_Cliente->FieldByName("UF")->AsString();

    // The region comes from the customer table by customer code. The notice is raised when the
    // result is either null or empty.
    const Variant regiao = BuscaValor("KAVRO_FIN.CLIENTE", "SEQUENCIAL_REGIAO_VENDA", "CODIGO_CLIENTE", "",
                                      MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    if (regiao.IsNull() || regiao.IsEmpty()) {
        Recusa(kSemRegiao, mtInformation);
    }
    MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
    MainTable->FieldByName("REGIAO_VENDA")
        ->SetValue(BuscaValor("KAVRO_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", "", regiao));

    // This query finds the agents linked to this entity in the region just found. With none, the
    // warning is raised and the focus goes to the customer field or the agent panel.
    auto agentes = NovaQuery();
    SqlAgentesCliente(agentes->SQL());
    agentes->ParamByName("CODIGO_ENTIDADE")->SetValue(entidade);
    agentes->ParamByName("SEQUENCIAL_REGIAO_VENDA")->SetValue(regiao);
    agentes->Open();
    if (agentes->IsEmpty()) {
        Recusa("Não existe Representante relacionado com este cliente!", mtWarning,
               [this] { FocaPrimeiro({DBEdit4, Panel_AgenteCliente}); });
    }
    // The header's agent is replaced only when one is already set and the query reports exactly
    // one agent (QTDE_AGENTE = 1). The two exits then run again. DBEdit1Exit fills the agent code,
    // name and Agente_OK. DBEdit4Exit, now seeing an agent, takes the carregaClienteDoAgente path.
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
    // This saves the customer entity held on entering the field. DBEdit4Exit compares it with
    // vcodClienteNovo. For example, 120 on entry and 135 on exit counts as a change of customer.
    vcodClienteAntigo = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->AsFloat();
}

void TF_DigitacaoPedidoDetalhe::Q_ClienteAfterOpen(TDataSet* DataSet)
{
    // The section panel and the price-table lock follow the customer only while MainTable exists
    // and is being edited. The lock is applied only in insert state.
    if (MainTable != nullptr && Editando(MainTable)) {
        const bool comSecao = DataSet->FieldByName("TEM_SECAO")->AsInteger() > 0;
        Panel_Secao->SetVisible(comSecao);
        if (MainTable->State() == dsInsert) {
            // A customer with sections (TEM_SECAO > 0) gets its price table from the section. The
            // table edit and its button are therefore disabled and greyed with clMenu.
            DBEdit5->SetEnabled(!comSecao);
            B_TabelaPreco->SetEnabled(!comSecao);
            DBEdit5->SetColor(comSecao ? clMenu : clWindow);
        }
    }
    // This flag is set whatever the edit state. An empty customer result gives 0.
    vExigeInfPedidoCompraXML =
        DataSet->IsEmpty() ? 0 : DataSet->FieldByName("EXIGE_INF_PEDIDO_COMPRA_XML")->AsInteger();
}

void TF_DigitacaoPedidoDetalhe::B_ClienteClick(TObject* Sender)
{
    // The focus moves to the customer field before the search opens. The agente lambda adds the
    // agent filter and marks doAgente, so SqlPesquisaCliente builds the agent-filtered text.
    // escolhe returns false when the search returns null, which leaves the header untouched.
    DBEdit4->SetFocus();
    TParametrosPesquisa parametros;
    bool doAgente = false;
    auto agente = [&] {
        doAgente = true;
        parametros.emplace_back("CODIGO_REPRESENTANTE",
                                Variant(NumeroCodigo(MainTable->FieldByName("CODIGO_REPRESENTANTE"))));
    };
    auto escolhe = [&](RegiaoCliente regiao) {
        const Variant escolhido =
            F_PesquisaGlobal5->Open(SqlPesquisaCliente(doAgente, regiao), parametros, 1, 2, 3, pgWordSearch, "");
        if (escolhido.IsNull()) {
            return false;
        }
        MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetValue(escolhido);
        return true;
    };
    // Outside region mode ("R"), or with no agent entity yet, the search covers all regions. In
    // that case the agent filter is added only outside region mode when an agent code exists, and
    // the pick goes through CarregaClientePedido.
    const bool porRegiao = vFiltro_digitacao_pedido == "R";
    if (!porRegiao || MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull()) {
        if (!porRegiao && !MainTable->FieldByName("CODIGO_REPRESENTANTE")->IsNull()) {
            agente();
        }
        if (escolhe(RegiaoCliente::Todas)) {
            CarregaClientePedido();
        }
        return;
    }
    // In region mode with an agent set, the search is always filtered by agent. The region filter
    // is the header's own when it is non-null and nonzero. Otherwise the IN list is filled with
    // the agent's regions. For example, region 0 leads to preencheRegioesAgente and then DoAgente.
    // The pick goes through DBEdit4Exit.
    TField* regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA");
    agente();
    RegiaoCliente regioes = RegiaoCliente::Informada;
    if (!regiao->IsNull() && regiao->AsFloat() != 0) {
        parametros.emplace_back("SEQUENCIAL_REGIAO_VENDA", Variant(NumeroCodigo(regiao)));
    } else {
        preencheRegioesAgente();
        regioes = RegiaoCliente::DoAgente;
    }
    if (escolhe(regioes)) {
        DBEdit4Exit(Sender);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit4Exit(TObject* /*Sender*/)
{
    // A cleared customer field empties the code and name and sets the entity id to 0, but only
    // while the record is being edited. The call then returns before the discount, freight and
    // credit steps below.
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
    if (entidade->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("CODIGO_CLIENTE")->Clear();
            MainTable->FieldByName("NOME_CLIENTE")->Clear();
            MainTable->FieldByName("ID_ENTIDADE_CLIENTE")->SetAsFloat(0);
        }
        return;
    }
    // With no agent yet, the customer data is loaded by CarregaClientePedido. With an agent,
    // carregaClienteDoAgente below checks the pair and loads the data.
    const bool semAgente = MainTable->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->IsNull();
    if (semAgente && RegistroAlterado(MainTable)) {
        CarregaClientePedido();
    }
    // The exit value must be stored before carregaClienteDoAgente runs, because that method
    // compares it with vcodClienteAntigo to decide whether the header's region stays.
    vcodClienteNovo = entidade->AsFloat();
    // Nothing is checked or filled while the form is being left.
    if (!semAgente && !entidade->IsNull() && RegistroAlterado(MainTable) && !sair) {
        carregaClienteDoAgente();
    }
    // Whatever the field went through, the discounts, freight and credit follow the customer.
    Visualiza_Descontos();
    // Only a change of customer since DBEdit4Enter resets the credit-limit update flag and
    // reconfigures the freight mode.
    if (vcodClienteAntigo != vcodClienteNovo) {
        vExecutouAtualizacaoLimiteCredCliente = false;
        ConfiguraModalidadeFrete();
    }
    // A blank entity text skips the credit situation refresh.
    if (!Trim(entidade->AsString()).empty()) {
        AtualizaSituacaoCreditoCliente();
    }
    // The inactive check runs only after Cliente_OK has been set. A null entity id goes to
    // EntidadeAtiva as 0, and a result of 0 raises the error.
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
    // ClicaComF3 receives the key and the customer search button. Escape sends the focus back to
    // the agent field or the agent panel.
    ClicaComF3(Key, B_Cliente);
    if (Key == VK_ESCAPE) {
        FocaPrimeiro({DBEdit1, Panel_AgenteCliente});
    }
}

void TF_DigitacaoPedidoDetalhe::preencheRegioesAgente()
{
    // IN-list slot 2 is emptied first, so the regions of an earlier agent never remain. An agent
    // with no regions still leaves one 0.0 entry, so the list is never empty.
    LimpaClausulaIn(2);
    auto regioes = NovaQuery();
    SqlRegioesAgente(regioes->SQL());
    // The agent code is bound as a float taken from the header's CODIGO_REPRESENTANTE.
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

void TF_DigitacaoPedidoDetalhe::carregaClienteDoAgente()
{
    // This is reached from DBEdit4Exit only when the header has an agent. comRegiao needs a
    // non-null, nonzero region. mesmoCliente compares the entry and exit values of the customer
    // field.
    TField* entidade = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
    TField* regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA");
    const bool comRegiao = !regiao->IsNull() && regiao->AsFloat() != 0;
    const bool mesmoCliente = vcodClienteAntigo == vcodClienteNovo;
    // The agent test: a region refusal also empties the field.
    if (vFiltro_digitacao_pedido != "R") {
        // Outside region mode, the customer is checked against the agent in every region. A
        // refusal passes DBEdit4 along.
        if (!ClienteDoAgente(*MainTable, RegiaoCliente::Todas)) {
            Recusa("Este Cliente não é deste Representante!", mtWarning, DBEdit4);
        }
    } else {
        // In region mode, the header's region is used only when it is set and the customer is
        // unchanged. Otherwise the lambda runs immediately: it fills the agent's regions and
        // checks the customer among them. Because of the conditional, the lambda runs only in that
        // second case.
        const bool doAgente = comRegiao && mesmoCliente ? ClienteDoAgente(*MainTable, RegiaoCliente::Informada) : [&] {
            preencheRegioesAgente();
            return ClienteDoAgente(*MainTable, RegiaoCliente::DoAgente);
        }();
        if (!doAgente) {
            Recusa("Este Cliente não é deste Representante ou o Cliente não pertence a Região de Venda informada!",
                   mtWarning, [this, entidade] {
                       entidade->Clear();
                       FocaSePuder(DBEdit4);
                   });
        }
    }
    // Loading is skipped while the form is being left or when the record is unaltered. The same
    // comRegiao && mesmoCliente test tells carregaDadosCliente whether to keep the region.
    if (!sair && RegistroAlterado(MainTable)) {
        carregaDadosCliente(comRegiao && mesmoCliente);
    }
    // The product mix is configured on every call, whatever the checks above decided.
    ConfiguraMixProdutos();
}

void TF_DigitacaoPedidoDetalhe::carregaDadosCliente(bool mantemRegiao)
{
    // The list form's parameters and company are read once for the price-table and species steps.
    // tabela_preco_descentralizada = 1 adds the company to the table queries.
    // busca_especie_cobranca_venda decides whether a computed default species replaces manual
    // choice.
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
    // The export tab is shown only when the customer's state is "EX".
    Tab_Exp->SetTabVisible(vUf_Cliente == "EX");
    // The network credit and the limit label need a customer row. TIPO_LIMITE_PEDIDO "D" gives the
    // per-day caption, and any other value gives the per-order caption.
    if (!Q_Cliente->IsEmpty()) {
        ExibeCreditoRede();
        Label20->SetCaption(Q_Cliente->FieldByName("TIPO_LIMITE_PEDIDO")->AsString() == "D" ? "Limite p/ Dia"
                                                                                            : "Limite p/ Pedido");
    }
    Visualiza_Descontos();
    // Cliente_OK is set here, before the region and defaults are worked out, so later steps and
    // iniciaItensCliente see it.
    Cliente_OK = true;
    carregaLocalEntregaPedido();

    // The sales region: one already in the header stays while the customer is the order's own.
    if (!mantemRegiao) {
        // Only a null region raises the notice in this method.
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
    const std::string categorias = SqlCategoriasPadrao(vFiltroCategoriaVenda);
    // An empty SQL text skips the category default, and Categoria_OK then reflects whatever the
    // header already holds. The codes go into a set. For example, rows with codes 4 and 4 give one
    // distinct code and are taken even without Padrão. Rows with codes 4 and 7 are taken only if
    // the first row has Padrão = 1.
    if (!categorias.empty()) {
        auto categoria = NovaQuery(categorias);
        ligaAgenteCliente(*categoria, vFiltroCategoriaVenda);
        categoria->Open();
        std::set<std::string> distintas;
        for (categoria->First(); !categoria->Eof(); categoria->Next()) {
            distintas.insert(categoria->FieldByName("Código")->AsString());
        }
        // The loop leaves the cursor at Eof, so First() brings back the first row before its
        // columns are read. The default is written only on insert, or when the header has no
        // category yet. DBEdit3Exit then applies it.
        categoria->First();
        if (!categoria->IsEmpty() && (distintas.size() == 1 || categoria->FieldByName("Padrão")->AsInteger() == 1) &&
            (MainTable->State() == dsInsert || campo("SEQUENCIAL_CATEGORIA_PEDIDO")->IsNull())) {
            campo("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(categoria->FieldByName("Código")->Value());
            campo("DESCRICAO_CATEGORIA")->SetValue(categoria->FieldByName("Descrição")->Value());
            DBEdit3Exit(DBEdit3);
        }
    }
    // The flag follows the header's category whether or not it was set just now. A zero or empty
    // category leaves it false.
    Categoria_OK = campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat() != 0;

    // The section and the price table: customers with sections leave them to the section field.
    if (Q_Cliente->FieldByName("TEM_SECAO")->AsInteger() == 0) {
        Secao_OK = true;
        // tomaTabela copies the table number, description and negotiation settings, marks the
        // price table as done and applies the negotiation. With fixa true, the table edit and its
        // button are disabled.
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
        SqlTabelasPadraoCliente(doCliente->SQL(), descentralizada);
        doCliente->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        if (descentralizada) {
            doCliente->ParamByName("EMPRESA")->SetAsFloat(empresaLista);
        }
        doCliente->Open();
        // One customer default table is taken and locked. Two or more mean the first row is taken
        // but left editable. None leaves the field open for manual choice.
        if (!doCliente->IsEmpty()) {
            tomaTabela(*doCliente, doCliente->RecordCount() < 2);
        } else {
            habilitaCampo(DBEdit5, B_TabelaPreco, true);
        }
        // The agent's defaults are tried only when the customer gave no table. Here a table is
        // taken, and locked, only when qtde_tabela is exactly 1.
        if (campo("NUMERO_TABELA")->IsNull()) {
            auto doAgente = NovaQuery();
            SqlTabelasPadraoAgente(doAgente->SQL(), descentralizada);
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
        // Each call runs the customer's condition query for the current price table. principal
        // chooses the variant that returns the situation's principal condition.
        auto c = NovaQuery();
        SqlCondicoesCliente(c->SQL(), principal);
        c->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
        c->ParamByName("NUMERO_TABELA")->SetValue(campo("NUMERO_TABELA")->Value());
        c->Open();
        return c;
    };
    auto tomaCondicao = [&](TQuery& c) {
        const Variant codigo = c.FieldByName("CODIGO_CONDICAO_PAGAMENTO")->Value();
        campo("CODIGO_CONDICAO_PAGAMENTO")->SetValue(codigo);
        campo("DESCRICAO_CONDICAO_PAGAMENTO")->SetValue(c.FieldByName("DESCRICAO")->Value());
        // The sequential key of the condition is looked up by its code, because the species steps
        // below need that key.
        campo("SEQUENCIAL_CONDICAO_PAGAMENTO")
            ->SetValue(BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                  "CODIGO_CONDICAO_PAGAMENTO", "", codigo));
    };
    auto condicao = condicoes(false);
    // Exactly one row is taken, locked and marked done. Otherwise the principal condition's first
    // row is taken if one exists, the field stays editable and CondicaoPagamento_OK is not set
    // here.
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
    // These species defaults apply only while editing. A customer with exactly one own species
    // gets it and it is locked. A customer with none gets a computed default when buscaEspecie is
    // nonzero, and the species is locked even if no record is found. Otherwise, with none, a
    // single species of the agent is taken. Two or more own species change nothing here.
    if (Editando(MainTable)) {
        auto unica = [&](bool doCliente, double codigo) {
            auto e = NovaQuery(SqlEspeciesProprias(doCliente));
            e->ParamByName("CODIGO")->SetAsFloat(codigo);
            e->Open();
            return e;
        };
        auto travaEspecie = [&]() {
            DBEdit11->SetReadOnly(true);
            B_EspeciePagamento->SetEnabled(false);
        };
        auto doCliente = unica(true, campo("CODIGO_CLIENTE")->AsFloat());
        if (doCliente->RecordCount() == 1) {
            campo("ID_ESPECIE_COBRANCA")->SetValue(doCliente->FieldByName("ID_ESPECIE_COBRANCA")->Value());
            DBEdit11Exit(this);
            travaEspecie();
        } else if (doCliente->IsEmpty() && buscaEspecie != 0) {
            const double especie =
                buscaEspecieCobrancaPadrao(campo("CODIGO_EMPRESA")->AsFloat(), campo("CODIGO_CLIENTE")->AsFloat(),
                                           campo("SEQUENCIAL_CATEGORIA_PEDIDO")->AsFloat(), condicaoChave);
            campo("ID_ESPECIE_COBRANCA")->SetAsFloat(especie);
            // A found record fills the description and the minimum-installment text. With no
            // record, only the id is written.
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
            auto doAgente = unica(false, campo("CODIGO_REPRESENTANTE")->AsFloat());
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
    SqlEspeciesCliente(especies->SQL());
    especies->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(condicaoChave);
    especies->ParamByName("CLIENTE")->SetAsFloat(campo("CODIGO_CLIENTE")->AsFloat());
    especies->Open();
    std::set<double> distintas;
    int padroes = 0;
    // The distinct ids and the sum of PADRAO are counted over all rows. For example, ids 3 and 3
    // with PADRAO 0 and 1 give one distinct id, so that species is taken, locked and marked done.
    // Ids 3 and 5 with PADRAO 1 and 0 give padroes 1, so aplicaEspecie is applied.
    for (especies->First(); !especies->Eof(); especies->Next()) {
        distintas.insert(especies->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat());
        padroes += especies->FieldByName("PADRAO")->AsInteger();
    }
    // aplicaEspecie receives the query positioned on its first row, because the counting loop
    // ended at Eof.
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
        // With no single species, the field is editable only when no computed default is in use
        // (buscaEspecie 0). Zero rows also take this branch.
        habilitaCampo(DBEdit11, B_EspeciePagamento, buscaEspecie == 0);
    }
    // Two or more species with no default fall back to the agent's species, but only when the
    // agent has exactly one.
    if (distintas.size() > 1 && padroes == 0) {
        auto doAgente = NovaQuery();
        SqlEspeciesAgente(doAgente->SQL());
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
    // Item entry comes last because it reads every flag set above.
    iniciaItensCliente();
}

void TF_DigitacaoPedidoDetalhe::verificaEnderecoCliente()
{
    // Each entry pairs the query variant (entity or customer), its parameter and header column,
    // and the two messages. The city message gets the CEP appended.
    struct Endereco {
        bool daEntidade;
        const char* parametro;
        const char* coluna;
        const char* semCep;
        const char* semCidade;
    };
    const Endereco enderecos[] = {
        {true, "CODIGO_ENTIDADE", "CODIGO_ENTIDADE_CLIENTE",
         "Verifique o cadastro de entidade!\rCEP da entidade do cliente não informado!",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP da entidade do cliente!\rCEP: "},
        {false, "CODIGO_CLIENTE", "CODIGO_CLIENTE",
         "Verifique o detalhe do cliente no cadastro de entidade!\rCEP do cliente não informado!",
         "Verifique o cadastro de CEP!\rCidade não informada para o CEP do cliente!\rCEP: "}};
    // The entity's address is checked first and then the customer's. Each can raise its own
    // warning, and a pass with no row is skipped.
    for (const Endereco& e : enderecos) {
        auto q = NovaQuery();
        SqlCepCliente(q->SQL(), e.daEntidade);
        q->ParamByName(e.parametro)->SetValue(MainTable->FieldByName(e.coluna)->Value());
        q->Open();
        if (q->IsEmpty()) {
            continue;
        }
        // Only the last row is examined. The first missing item, in the order CEP, then city, then
        // IBGE code, decides the message.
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
    // Outside region mode, the search is filtered by the header's sales team unless the team is
    // empty or "0". saiCliente stays true there, so the customer is always checked again after a
    // pick.
    FocaPrimeiro({DBEdit1});
    std::string sql;
    TParametrosPesquisa parametros;
    bool saiCliente = true;
    if (vFiltro_digitacao_pedido != "R") {
        const std::string equipe = MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString();
        const bool comEquipe = !equipe.empty() && equipe != "0";
        if (comEquipe) {
            parametros.emplace_back("CODIGO_EQUIPE_VENDA", Variant(equipe));
        }
        sql = SqlPesquisaAgenteEquipe(comEquipe);
    } else {
        // In region mode, a nonzero region is passed as a whole number; for example, 12.0 is sent
        // as 12. A user without the VISUALIZAR_PEDIDOS permission gets the per-user variant. The
        // customer filter, and the later customer check, apply only when a customer is already
        // chosen.
        const double regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat();
        if (regiao != 0) {
            parametros.emplace_back("SEQUENCIAL_REGIAO_VENDA", Variant(static_cast<long long>(regiao)));
        }
        const bool doUsuario =
            F_DigitacaoPedido->Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() == 0;
        TField* cliente = MainTable->FieldByName("CODIGO_ENTIDADE_CLIENTE");
        saiCliente = !cliente->IsNull();
        if (saiCliente) {
            parametros.emplace_back("CODIGO_ENTIDADE_CLIENTE", Variant(static_cast<long long>(cliente->AsFloat())));
        }
        sql = SqlPesquisaAgenteRegiao(regiao != 0, doUsuario, saiCliente);
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    // A picked agent goes through DBEdit1Exit first, so the agent code exists before DBEdit4Exit
    // checks the customer against it.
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
    // The region or team check runs only for a nonzero code, when the form is not being left and
    // the record is altered. A cleared code still goes through the filling step below.
    const bool verifica = codigo != 0 && !sair && RegistroAlterado(MainTable);
    if (verifica && vFiltro_digitacao_pedido == "R") {
        const bool todas = F_DigitacaoPedido->Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0;
        const double regiao = MainTable->FieldByName("SEQUENCIAL_REGIAO_VENDA")->AsFloat();
        auto q = NovaQuery();
        // A region of 0 makes the query look for the agent in any region. !todas adds the user's
        // permission restriction.
        SqlAgenteDaRegiao(q->SQL(), regiao != 0, !todas);
        if (regiao != 0) {
            q->ParamByName("SEQUENCIAL_REGIAO_VENDA")->SetAsFloat(regiao);
        }
        q->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(codigo);
        q->Open();
        if (q->IsEmpty()) {
            if (regiao == 0) {
                Recusa(
                    "Este representante não está relacionado com pelo menos uma região de venda ou \rnão há "
                    "permissões nas regiões de venda para o usuário ! ",
                    mtWarning, DBEdit1);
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
        // The team filter is used only for a team code that is neither empty nor "0". Otherwise
        // only the agent's existence is checked.
        const bool comEquipe = !equipe.empty() && equipe != "0";
        SqlAgenteDaEquipe(q->SQL(), comEquipe);
        if (comEquipe) {
            q->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(equipe);
        }
        q->ParamByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsFloat(codigo);
        q->Open();
        if (q->IsEmpty()) {
            Recusa("Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !",
                   mtWarning, DBEdit1);
        }
    }

    TField* representante = MainTable->FieldByName("CODIGO_REPRESENTANTE");
    auto limpaAgente = [this, representante] {
        representante->Clear();
        MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")->Clear();
        MainTable->FieldByName("Forma_Pedido")->Clear();
    };
    // A nonzero code is looked up as an entity, and its id is mapped to an agent code. An empty
    // entity result gives null, which clears the agent fields.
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
            // StrToFloatDef turns an unparsable agent code into 0.
            representante->SetAsFloat(StrToFloatDef(VarToStr(codigoAgente), 0));
            MainTable->FieldByName("NOME_FANTASIA_REPRESENTANTE")
                ->SetAsString(VarToStr(BuscaValor("KAVRO_VEN.ENTIDADE", "FANTASIA", "ID_ENTIDADE", "", id)));
            MainTable->FieldByName("Forma_Pedido")
                ->SetAsString(VarToStr(BuscaValor("KAVRO_FIN.REPRESENTANTE", "VENDA_PADRAO", "CODIGO_REPRESENTANTE", "",
                                                  representante->Value())));
            // Only in team mode ("E"), and only with no team yet, is the agent's single team
            // filled in. An empty result clears the field. dbEquipeVendaExit then fills the
            // description and id.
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
    // The inactive check uses the id from Q_Entidade, which was reopened above for this agent.
    if (agente && EntidadeAtiva(Q_Entidade->FieldByName("ID_ENTIDADE")->AsFloat()) == 0) {
        Recusa("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError,
               DBEdit1);
    }
    // Item entry is tried only after an agent is accepted. It runs with the default section
    // argument.
    if (agente) {
        IniciaDigitacaoItens();
    }
}

// ---- The section and the sales team

void TF_DigitacaoPedidoDetalhe::b_secaoClick(TObject* Sender)
{
    // The section search lists the sections of the header's customer code. The picked id then goes
    // through DBEdit9Exit.
    DBEdit9->SetFocus();
    const Variant escolhido = F_PesquisaGlobal5->Open(
        SqlPesquisaSecao(), {{"CODIGO_CLIENTE", Variant(MainTable->FieldByName("CODIGO_CLIENTE")->AsInteger())}}, 2, 1,
        3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("ID_SECAO_COMERCIAL")->SetValue(escolhido);
    DBEdit9Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit9Exit(TObject* /*Sender*/)
{
    // An empty section, or an unaltered record, does nothing.
    if (MainTable->FieldByName("ID_SECAO_COMERCIAL")->IsNull() || !RegistroAlterado(MainTable)) {
        return;
    }
    auto secao = NovaQuery();
    SqlSecaoCliente(secao->SQL());
    secao->ParamByName("CODIGO_CLIENTE")->SetValue(MainTable->FieldByName("CODIGO_CLIENTE")->Value());
    secao->ParamByName("ID_SECAO_COMERCIAL")->SetValue(MainTable->FieldByName("ID_SECAO_COMERCIAL")->Value());
    secao->Open();
    // A section that does not belong to the customer returns quietly. The header fields and both
    // flags are then left unchanged.
    if (secao->IsEmpty()) {
        return;
    }
    MainTable->FieldByName("DESCRICAO_SECAO_COMERCIAL")->SetValue(secao->FieldByName("DESCRICAO_SECAO")->Value());
    // The section dictates the price table, so both the section flag and the price-table flag are
    // set together.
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
    const Variant escolhido = F_PesquisaGlobal5->Open(SqlPesquisaEquipeVenda(), 1, 2, 1, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->SetValue(escolhido);
    dbEquipeVendaExit(Sender);
}

void TF_DigitacaoPedidoDetalhe::dbEquipeVendaExit(TObject* /*Sender*/)
{
    // An empty team, or an unaltered record, leaves the description and id as they are.
    if (MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->IsNull() || !RegistroAlterado(MainTable)) {
        return;
    }
    auto equipe = NovaQuery();
    SqlEquipeVenda(equipe->SQL());
    equipe->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(MainTable->FieldByName("CODIGO_EQUIPE_VENDA")->AsString());
    equipe->Open();
    // An unknown team clears its description and id but keeps the typed code.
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
    // Equipe is emptied first, so the caller gets an empty string unless exactly one distinct team
    // is found. For example, codes "10" and "10" give "10", while "10" and "12" give an empty
    // string.
    Equipe.clear();
    auto equipes = NovaQuery();
    SqlEquipesAgente(equipes->SQL());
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

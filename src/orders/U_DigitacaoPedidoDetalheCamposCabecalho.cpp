// The header fields below the client: category, price table, payment condition and species, the
// discounts and freight, the delivery date and address, the port, the shipping customer, the return
// invoice and the redelivery history.
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_DigitacaoPedidoDetalheComum.h"

#include "db/TransactionGuard.h"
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

// A word-search lookup whose chosen key goes into the header column as a number; false when the
// user cancels.
bool EscolheNumero(TDataSet* cabecalho, const std::string& sql, const TParametrosPesquisa& parametros, int campo,
                   int operador, const char* coluna)
{
    // Open returns Null when the user cancels the lookup. Otherwise the chosen key arrives as a
    // Variant and is written through its text, so a key of "15" becomes 15.0, and a key that does
    // not parse as a number is stored as 0 rather than rejected.
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 1, campo, operador, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return false;
    }
    cabecalho->FieldByName(coluna)->SetAsFloat(StrToFloatDef(VarToStr(escolhido), 0));
    return true;
}

}  // namespace

// ---- The category and the tabs it shows

void TF_DigitacaoPedidoDetalhe::Q_CategoriaAfterOpen(TDataSet* DataSet)
{
    // The ternary binds looser than the &&, so the whole conjunction chooses the branch. The flag
    // takes the category's INFORMAR_QTDE_AUX_MOV_ESTOQUE value only when the category row exists
    // and the list form's billing calculation is "METODO_M"; any other case gives 0.
    vExigeInfQtdeAuxiliar = !DataSet->IsEmpty() && F_DigitacaoPedido->vCalculoFaturamento == "METODO_M"
                                ? DataSet->FieldByName("INFORMAR_QTDE_AUX_MOV_ESTOQUE")->AsInteger()
                                : 0;
    // The stock-quota check is enabled only when the category's UTILIZA_COTA_ESTOQUE is exactly 1;
    // any other value turns it off.
    vValidarCotaEstoqueComercial = DataSet->FieldByName("UTILIZA_COTA_ESTOQUE")->AsInteger() == 1;
}

void TF_DigitacaoPedidoDetalhe::ConfiguraAbasCategoria()
{
    // Clears a header column only while the header is being edited and the column holds a value.
    // Hiding a tab therefore never forces the header into edit mode or touches an already empty
    // field.
    auto limpa = [this](const char* coluna) {
        TField* f = MainTable->FieldByName(coluna);
        if (Editando(MainTable) && !f->IsNull()) {
            f->Clear();
        }
    };
    // Q_Categoria is closed and reopened so its parameter picks up the category now in the header.
    // The later checks in this method all read this fresh row.
    Q_Categoria->Close();
    Q_Categoria->ParamByName("sequencial_categoria_pedido")
        ->SetValue(MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    Q_Categoria->Open();
    // With no category row, the export tab is hidden and the port is cleared. The method then
    // returns before the shipping tab is looked at, so that tab keeps whatever visibility it had
    // before.
    if (Q_Categoria->IsEmpty()) {
        Tab_Exp->SetTabVisible(false);
        limpa("SEQUENCIAL_PORTO");
        return;
    }
    // The export tab shows when the category's sub-operation is "EXP" or the client's state is
    // "EX". Either one is enough, so a foreign client sees the tab under any category.
    if (Q_Categoria->FieldByName("SUB_OPERACAO")->AsString() != "EXP" && vUf_Cliente != "EX") {
        Tab_Exp->SetTabVisible(false);
        limpa("SEQUENCIAL_PORTO");
    } else {
        Tab_Exp->SetTabVisible(true);
    }
    // A category that does not generate a shipping invoice drops the shipping customer. It also
    // drops any shipping-invoice note on the list form's observations, which is put into edit mode
    // first when needed.
    if (Q_Categoria->FieldByName("GERAR_NOTA_REMESSA")->AsInteger() != 1) {
        tabRemessaContaOrdem->SetTabVisible(false);
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        limpa("CODIGO_CLIENTE_REMESSA");
        TQuery* observacoes = F_DigitacaoPedido->Q_Observacoes;
        // The observation is cleared only when that dataset is open and the note has text other
        // than blanks. An all-blank or empty note is left untouched, so the dataset is not put
        // into edit mode for nothing.
        if (observacoes->Active() && !Trim(observacoes->FieldByName("OBSERVACAO_NOTA_REMESSA")->AsString()).empty()) {
            if (!Editando(observacoes)) {
                observacoes->Edit();
            }
            observacoes->FieldByName("OBSERVACAO_NOTA_REMESSA")->Clear();
        }
        return;
    }
    tabRemessaContaOrdem->SetTabVisible(true);
    // For a shipping category, the SEFAZ situation panel shows only when the block query counts at
    // least one row (QTD > 0) for the current shipping customer.
    auto bloqueio = NovaQuery();
    SqlBloqueioSefazCliente(bloqueio->SQL());
    bloqueio->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE_REMESSA")->AsFloat());
    bloqueio->Open();
    tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(bloqueio->FieldByName("QTD")->AsInteger() > 0);
}

void TF_DigitacaoPedidoDetalhe::ExibeNumeroReservado()
{
    // Outside the company country matched here, the reserved-number panel keeps whatever
    // visibility it already had.
    if (VarToStr(ParametroSistema("codigo_pais_empresa")) != "5860") {
        return;
    }
    // NVL turns a missing flag into 0, so only a category whose UTILIZA_NUMERACAO_NF_RESERVADA is
    // exactly 1 shows the panel.
    const Variant reservada =
        BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "NVL(UTILIZA_NUMERACAO_NF_RESERVADA,0)", "SEQUENCIAL_CATEGORIA_PEDIDO",
                   "", MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->Value());
    pnlNumeroReservado->SetVisible(VarToStr(reservada) == "1");
}

void TF_DigitacaoPedidoDetalhe::AjustaPaineisCabecalho()
{
    // Adds up the heights of the visible panels only. For example, Panel4 at 40, a hidden
    // pnlNotaDevolucao at 30 and pnlDataEntrega at 25 give 65.
    auto soma = [](std::initializer_list<TPanel*> paineis) {
        int altura = 0;
        for (TPanel* p : paineis) {
            altura += p->Visible() ? p->Height() : 0;
        }
        return altura;
    };
    // The registry box stands under the client's situation beside the tabs, not beside these
    // panels: they keep the height of what they show, with no empty room kept for it.
    const int categoria = soma({Panel4, pnlNotaDevolucao, pnlDataEntrega});
    // The inner panel is sized first because its new height is one of the terms summed into
    // Panel_Abaixo_DbEdits on the next line. Reversing the two steps would size the outer panel
    // from the old height.
    Panel_Categoria_Tabela_Condi_Esp->SetHeight(categoria);
    Panel_Abaixo_DbEdits->SetHeight(soma({Panel7, Panel_Agente_Cliente, Panel_EquipeVenda, Panel_AgenteCliente,
                                          Panel_Secao, Panel_Categoria_Tabela_Condi_Esp}));
    // Lets the pending layout and paint messages run, so the resized panels show before the
    // handler that called this one goes on.
    Application->ProcessMessages();
}

void TF_DigitacaoPedidoDetalhe::ligaAgenteCliente(TQuery& query, int modo)
{
    // The mode follows the category filter. Mode 0 binds only REPRESENTANTE, mode 1 binds only
    // CLIENTE, and any other mode, such as 2 or 3, binds both. The query built for that mode must
    // declare exactly those parameters.
    if (modo != 1) {
        query.ParamByName("REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    }
    if (modo != 0) {
        query.ParamByName("CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    }
}

void TF_DigitacaoPedidoDetalhe::B_CategoriaClick(TObject* Sender)
{
    DBEdit3->SetFocus();
    // An empty SQL text from the filter means no lookup can be built, so the button does nothing.
    const std::string sql = SqlPesquisaCategorias(vFiltroCategoriaVenda);
    if (sql.empty()) {
        return;
    }
    TParametrosPesquisa parametros{{"EMPRESA", Variant(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat())}};
    // The same filter rule as ligaAgenteCliente applies: filter 1 leaves the representative out,
    // filter 0 leaves the client out, and the other values pass both.
    if (vFiltroCategoriaVenda != 1) {
        parametros.emplace_back("REPRESENTANTE", Variant(NumeroCodigo(MainTable->FieldByName("CODIGO_REPRESENTANTE"))));
    }
    if (vFiltroCategoriaVenda != 0) {
        parametros.emplace_back("CLIENTE", Variant(NumeroCodigo(MainTable->FieldByName("CODIGO_CLIENTE"))));
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    // The chosen category is written as it arrived, and the exit handler is then run by hand. That
    // way a lookup choice goes through exactly the same checks as a typed code.
    MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetValue(escolhido);
    DBEdit3Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit3Exit(TObject* /*Sender*/)
{
    TField* categoria = MainTable->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO");
    // An emptied category only clears its description while editing. No tab, panel or species is
    // recomputed here.
    if (categoria->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("DESCRICAO_CATEGORIA")->Clear();
        }
        return;
    }
    // The checks run only for a nonzero category on a changed record, and only while the form is
    // not closing (sair). A zero category skips straight to the reserved-number and panel steps
    // below.
    if (categoria->AsFloat() != 0 && RegistroAlterado(MainTable) && !sair) {
        // The commercial parameters allow filters 0 through 3 only. The message quotes the stored
        // parameter for the order's company, so the user sees which value is wrong.
        if (vFiltroCategoriaVenda < 0 || vFiltroCategoriaVenda > 3) {
            Recusa("Filtro de Categoria de Pedido inválido nos Parâmetros Comerciais: " +
                       Trim(VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_CATEGORIA_PEDIDO", "CODIGO_EMPRESA", "",
                                                MainTable->FieldByName("CODIGO_EMPRESA")->Value()))),
                   mtInformation, DBEdit3);
        }
        // The tabs are configured before the description lookup. The description lookup only
        // accepts an active category, so an inactive one leaves DESCRICAO_CATEGORIA Null.
        ConfiguraAbasCategoria();
        MainTable->FieldByName("DESCRICAO_CATEGORIA")
            ->SetValue(BuscaValor("KAVRO_VEN.CATEGORIA_PEDIDO", "DESCRICAO_CATEGORIA", "SEQUENCIAL_CATEGORIA_PEDIDO",
                                  "ativa = 1", categoria->Value()));
        // This query checks that the category belongs to the client and/or representative, chosen
        // by the same filter mode as the lookup. Categoria_OK then records whether it matched.
        auto teste = NovaQuery(SqlCategoriaDoPedido(vFiltroCategoriaVenda));
        ligaAgenteCliente(*teste, vFiltroCategoriaVenda);
        teste->ParamByName("PEDIDO")->SetAsFloat(categoria->AsFloat());
        teste->Open();
        Categoria_OK = !teste->IsEmpty();
        AtualizaSituacaoCreditoCliente();
        // The return-invoice panel shows only for a matched category with
        // FATURAMENTO_PRODUTO_FALTA = 1. In that case NotaDevolucao_Ok stays false until
        // DBNotaDevolucaoExit accepts a note. Otherwise any note is cleared and the flag is set
        // true.
        if (teste->IsEmpty() || teste->FieldByName("FATURAMENTO_PRODUTO_FALTA")->AsInteger() != 1) {
            MainTable->FieldByName("NOTA_DEVOLUCAO")->Clear();
            pnlNotaDevolucao->SetVisible(false);
            NotaDevolucao_Ok = true;
        } else {
            pnlNotaDevolucao->SetVisible(true);
            NotaDevolucao_Ok = false;
        }
        if (teste->IsEmpty()) {
            Recusa(
                "Categoria não localizada! Verifique se a Categoria pertence a este Cliente ou Representante, ou se "
                "está ativa!",
                mtWarning, DBEdit3);
        }
        // Q_Categoria is reopened once more for the current category. This keeps it consistent
        // even though ConfiguraAbasCategoria opened it earlier in the same call.
        Q_Categoria->Close();
        Q_Categoria->ParamByName("sequencial_categoria_pedido")->SetValue(categoria->Value());
        Q_Categoria->Open();
        // The SEFAZ consultation box follows ativaConsultaSEFAZ for the category.
        // IniciaDigitacaoItens then reevaluates with the updated _OK flags.
        gbConsultaSefaz->SetVisible(ativaConsultaSEFAZ(categoria->AsFloat()));
        IniciaDigitacaoItens();
    }
    // These two steps run on every exit with a non-null category. They run after the
    // return-invoice panel may have changed visibility, so the summed panel heights include that
    // change.
    ExibeNumeroReservado();
    AjustaPaineisCabecalho();
    // When the parameter makes the species derived, a changed category recomputes it from the
    // client, category and payment condition. The species editor and its button are then locked,
    // so the user cannot override the derived value.
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() == 1 &&
        RegistroAlterado(MainTable) && !sair) {
        const double especie = buscaEspecieCobrancaPadrao(
            MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat(), MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat(),
            categoria->AsFloat(), MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat());
        MainTable->FieldByName("ID_ESPECIE_COBRANCA")->SetAsFloat(especie);
        MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")
            ->SetValue(
                BuscaValor("KAVRO_FIN.ESPECIE_COBRANCA", "DESCRICAO", "ID_ESPECIE_COBRANCA", "", Variant(especie)));
        DBEdit11->SetReadOnly(true);
        B_EspeciePagamento->SetEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit3KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_Categoria);
}

// ---- The price table

bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco()
{
    // Only a parameter whose text parses to exactly 1 enables price tables. Text such as "abc"
    // parses to 0, and an empty value or any exception from reading the parameter also gives
    // false.
    try {
        const std::string valor = VarToStr(ParametroSistema("UTILIZA_TABELA_PRECO"));
        return !valor.empty() && StrToIntDef(valor, 0) == 1;
    } catch (const Exception&) {
        return false;
    }
}

void TF_DigitacaoPedidoDetalhe::aplicaNegociacaoTabela(const std::string& tipoQtde, double variacao)
{
    // "P" with a variation of 1 turns on the mix-level negotiated quantity, and "I" with a
    // variation of 1 turns on the per-item one. Any other pair leaves both off. The two grid
    // columns show for any positive variation, so a variation of 2 shows them while both flags
    // stay false.
    F_DigitacaoPedido->vExibirQtdeNegociadaMixProduto = tipoQtde == "P" && variacao == 1;
    F_DigitacaoPedido->vQtdeNegociadaPorItem = tipoQtde == "I" && variacao == 1;
    cxGridItensDBTVUNIDADES_VENDIDAS->SetVisible(variacao > 0);
    cxGridItensDBTVPRECO_MINIMO->SetVisible(variacao > 0);
}

void TF_DigitacaoPedidoDetalhe::habilitaCampo(TDBEdit* campo, TSpeedButton* botao, bool habilitado)
{
    // The editor and its lookup button are switched together. The menu colour marks a locked
    // editor, the same convention used for the payment condition and delivery date.
    campo->SetEnabled(habilitado);
    botao->SetEnabled(habilitado);
    campo->SetColor(habilitado ? clWindow : clMenu);
}

void TF_DigitacaoPedidoDetalhe::DBEdit5Exit(TObject* /*Sender*/)
{
    TF_DigitacaoPedido* lista = F_DigitacaoPedido;
    TField* tabela = MainTable->FieldByName("NUMERO_TABELA");
    // An emptied table number only clears its description while editing; the negotiation settings
    // already in the header stay as they are.
    if (tabela->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("DESCRICAO_TABELA_PRECO")->Clear();
        }
        return;
    }
    // A blank or zero number, an unchanged record, or a closing form all skip the checks. Only a
    // real change to a nonzero table is validated.
    if (Trim(tabela->AsString()).empty() || tabela->AsFloat() == 0 || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    const bool descentralizada = lista->Q_Parametros->FieldByName("tabela_preco_descentralizada")->AsInteger() == 1;
    const double empresaPedido = MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat();
    // Tables per company share their numbers: the order's company says which one is meant.
    auto ocorrencia = NovaQuery();
    // With decentralized tables, the occurrence query is built to filter by the order's company,
    // and only then is CODIGO_EMPRESA bound. The other form of the query takes the number alone.
    SqlOcorrenciasTabela(ocorrencia->SQL(), descentralizada);
    if (descentralizada) {
        ocorrencia->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaPedido);
    }
    ocorrencia->ParamByName("NUMERO_TABELA")->SetAsString(tabela->AsString());
    ocorrencia->Open();
    // A table whose situation is "B" is refused.
    if (!ocorrencia->IsEmpty() && ocorrencia->FieldByName("SITUACAO")->AsString() == "B") {
        Recusa("Não é possível realizar esta operação com uma Tabela Bloqueada!", mtWarning, DBEdit5);
    }
    // The ownership query always takes the order's company and a 0/1 decentralized flag, along
    // with the table number, client and representative. An empty result means the table belongs to
    // neither the client nor the representative.
    auto dono = NovaQuery();
    SqlTabelaClienteAgente(dono->SQL());
    dono->ParamByName("NUMERO_TABELA")->SetAsFloat(tabela->AsFloat());
    dono->ParamByName("REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    dono->ParamByName("CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    dono->ParamByName("DESCENTRALIZADA")->SetAsFloat(descentralizada ? 1 : 0);
    dono->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaPedido);
    dono->Open();
    if (dono->IsEmpty()) {
        Recusa("Essa Tabela de Preço não pertence ao Cliente ou ao Representante!", mtWarning, DBEdit5);
    }
    // The negotiation flags and the three header columns are taken from the ownership row, so they
    // follow the table chosen.
    aplicaNegociacaoTabela(dono->FieldByName("TIPO_QTDE_NEGOCIADA")->AsString(),
                           dono->FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat());
    MainTable->FieldByName("TIPO_PRECO")->SetValue(dono->FieldByName("TIPO_PRECO")->Value());
    MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")
        ->SetValue(dono->FieldByName("VARIACAO_UNIDADE_VENDIDA")->Value());
    MainTable->FieldByName("TIPO_QTDE_NEGOCIADA")->SetValue(dono->FieldByName("TIPO_QTDE_NEGOCIADA")->Value());

    // The description lookup uses the company selected on the list form, not the order's
    // CODIGO_EMPRESA used above. It filters by that company when either the country match or
    // decentralization applies.
    const double empresaLista = lista->Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat();
    const bool dolar = VarToStr(ParametroSistema("codigo_pais_empresa")) == "5860";
    auto nome = NovaQuery();
    SqlDescricaoTabela(nome->SQL(), dolar || descentralizada);
    if (dolar || descentralizada) {
        nome->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaLista);
    }
    nome->ParamByName("NUMERO_TABELA")->SetAsString(VarToStr(tabela->Value()));
    nome->Open();
    TField* descricao = MainTable->FieldByName("DESCRICAO_TABELA_PRECO");
    // With no description row the header description becomes Null. Otherwise it takes the first
    // column of the query.
    descricao->SetValue(nome->IsEmpty() ? Variant::Null() : nome->Fields(0)->Value());
    // Under the country match, the table's index row decides the negotiation. Its absence resets
    // vCodigoIndiceDolar to 0, hides the grid columns, clears both flags and clears both
    // negotiation columns, undoing what the ownership row set.
    if (dolar) {
        auto indice = NovaQuery();
        SqlIndiceTabela(indice->SQL());
        indice->ParamByName("NUMERO_TABELA")->SetAsFloat(tabela->AsFloat());
        indice->ParamByName("CODIGO_EMPRESA")->SetAsFloat(empresaLista);
        indice->Open();
        vCodigoIndiceDolar = indice->IsEmpty() ? 0 : indice->FieldByName("CODIGO_INDICE")->AsFloat();
        if (indice->IsEmpty()) {
            aplicaNegociacaoTabela("", 0);
            MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")->Clear();
            MainTable->FieldByName("TIPO_QTDE_NEGOCIADA")->Clear();
        } else {
            // The index description is appended after " - ". For example, a table described
            // "Tabela 10" with index "Índice X" reads "Tabela 10 - Índice X". The index's
            // negotiation values then replace those taken from the ownership row.
            descricao->SetAsString(descricao->AsString() + " - " + indice->FieldByName("DESCRICAO")->AsString());
            aplicaNegociacaoTabela(indice->FieldByName("TIPO_QTDE_NEGOCIADA")->AsString(),
                                   indice->FieldByName("VARIACAO_UNIDADE_VENDIDA")->AsFloat());
            MainTable->FieldByName("VARIACAO_UNIDADE_VENDIDA")
                ->SetValue(indice->FieldByName("VARIACAO_UNIDADE_VENDIDA")->Value());
            MainTable->FieldByName("TIPO_QTDE_NEGOCIADA")
                ->SetValue(indice->FieldByName("TIPO_QTDE_NEGOCIADA")->Value());
        }
    }
    // The table is marked valid and the product mix is reconfigured before item entry is
    // reevaluated, so the items see the new table's settings.
    TabelaPreco_OK = true;
    ConfiguraMixProdutos();
    IniciaDigitacaoItens();
}

void TF_DigitacaoPedidoDetalhe::DBEdit5KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_TabelaPreco);
}

void TF_DigitacaoPedidoDetalhe::B_TabelaPrecoClick(TObject* Sender)
{
    DBEdit5->SetFocus();
    TParametrosPesquisa parametros;
    // The lookup parameters start empty and are handed to alimentaSqlTabelaPreco with mode "L"
    // together with the SQL it returns. They then go unchanged to the lookup.
    const std::string sql = alimentaSqlTabelaPreco("L", parametros);
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("NUMERO_TABELA")->SetValue(escolhido);
    DBEdit5Exit(Sender);
}

// ---- The payment condition and species

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento()
{
    // The payment condition stays editable only while the order has no items (a count of 0 or
    // less). Once an item exists, the editor and its button lock with the menu colour.
    const bool semItens = QuantidadeItensPedido(MainTable->FieldByName("sequencial_pedido")->AsFloat()) <= 0;
    DBEdit6->SetEnabled(semItens);
    B_CondicaoPagamento->SetEnabled(semItens);
    DBEdit6->SetColor(semItens ? clWindow : clMenu);
}

void TF_DigitacaoPedidoDetalhe::DBEdit6Exit(TObject* /*Sender*/)
{
    TField* codigo = MainTable->FieldByName("CODIGO_CONDICAO_PAGAMENTO");
    // Clearing the code also clears the description and the sequential key, so a stale key cannot
    // outlive an emptied code.
    if (codigo->IsNull()) {
        if (Editando(MainTable)) {
            MainTable->FieldByName("DESCRICAO_CONDICAO_PAGAMENTO")->Clear();
            MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->Clear();
        }
        return;
    }
    // The code is translated into the condition's sequential key before the early exits, because
    // one exit needs to know whether a code "0" names a real condition.
    const Variant chave = BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                     "CODIGO_CONDICAO_PAGAMENTO", "", codigo->Value());
    const std::string texto = Trim(codigo->AsString());
    // A blank code, a code "0" with no matching condition, an unchanged record or a closing form
    // skip validation. A code "0" that does match a condition is still validated.
    if (texto.empty() || (VarIsNull(chave) && texto == "0") || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    MainTable->FieldByName("DESCRICAO_CONDICAO_PAGAMENTO")
        ->SetValue(
            BuscaValor("KAVRO_VEN.CONDICAO_PAGAMENTO", "DESCRICAO", "CODIGO_CONDICAO_PAGAMENTO", "", codigo->Value()));
    // The sequential key, not the typed code, is what the permission and table checks below are
    // bound with.
    MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetValue(chave);
    auto permitida = NovaQuery();
    SqlCondicaoPermitida(permitida->SQL());
    permitida->ParamByName("CONDICAO")->SetValue(chave);
    permitida->ParamByName("CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    permitida->ParamByName("EMPRESA")->SetAsFloat(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat());
    permitida->Open();
    if (permitida->IsEmpty()) {
        Recusa("Esta Condição de Pagamento não é autorizada para este Cliente!", mtError, DBEdit6);
    }
    // The condition must also be registered for the header's price table. The table is passed as
    // the header value, so a Null table is passed as Null.
    auto aceita = NovaQuery(SqlTabelaAceitaCondicao());
    aceita->ParamByName("NUMERO_TABELA")->SetValue(MainTable->FieldByName("NUMERO_TABELA")->Value());
    aceita->ParamByName("CONDICAO")->SetValue(chave);
    aceita->Open();
    if (aceita->IsEmpty()) {
        Recusa("Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !", mtWarning, DBEdit6);
    }
    // After both checks, item entry, the visible discounts and the credit box are all refreshed,
    // because each of them depends on the payment condition.
    CondicaoPagamento_OK = true;
    IniciaDigitacaoItens();
    Visualiza_Descontos();
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::DBEdit6KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_CondicaoPagamento);
}

void TF_DigitacaoPedidoDetalhe::B_CondicaoPagamentoClick(TObject* Sender)
{
    DBEdit6->SetFocus();
    // The table as typed, a text as Oracle takes it: empty is no table.
    const std::string tabela = Trim(MainTable->FieldByName("NUMERO_TABELA")->AsString());
    const Variant escolhido =
        F_PesquisaGlobal5->Open(SqlPesquisaCondicao(),
                                {{"CODIGO_CLIENTE", Variant(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat())},
                                 {"CODIGO_EMPRESA", Variant(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat())},
                                 {"NUMERO_TABELA", tabela.empty() ? Variant::Null() : Variant(tabela)}},
                                2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("CODIGO_CONDICAO_PAGAMENTO")->SetValue(escolhido);
    DBEdit6Exit(Sender);
}

void TF_DigitacaoPedidoDetalhe::abreEspecieCobranca()
{
    // The query is reopened for the species currently in the header.
    Q_EspecieCobranca->Close();
    Q_EspecieCobranca->ParamByName("ID_ESPECIE_COBRANCA")
        ->SetValue(MainTable->FieldByName("ID_ESPECIE_COBRANCA")->Value());
    Q_EspecieCobranca->Open();
}

void TF_DigitacaoPedidoDetalhe::aplicaEspecie(TDataSet& especie)
{
    MainTable->FieldByName("ID_ESPECIE_COBRANCA")->SetValue(especie.FieldByName("ID_ESPECIE_COBRANCA")->Value());
    MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")->SetValue(especie.FieldByName("DESCRICAO")->Value());
    MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetValue(especie.FieldByName("TIPO")->Value());
    // The minimum-installment text is built by TextoMinimoParcela from the species' validation
    // flag and minimum value, both passed as text.
    MainTable->FieldByName("DESCR_VALOR_MIN_PARCELA")
        ->SetAsString(TextoMinimoParcela(especie.FieldByName("VALIDA_MINIMO_PARCELAS")->AsString(),
                                         especie.FieldByName("VALOR_MINIMO_PARCELA")->AsString()));
}

double TF_DigitacaoPedidoDetalhe::buscaEspecieCobrancaPadrao(double codigoEmpresa, double codigoCliente,
                                                             double codigoCategoria, double sequencialCondicaoPagamento)
{
    // Three sources are tried in order: the client's default species for the condition, then the
    // species of the client's last order in this category and company, then the commercial
    // parameter. A client row whose species is 0 skips the last-order query and goes straight to
    // the parameter.
    auto cliente = NovaQuery();
    SqlEspeciePadraoCliente(cliente->SQL());
    cliente->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigoCliente);
    cliente->ParamByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsFloat(sequencialCondicaoPagamento);
    cliente->Open();
    double especie = 0;
    if (!cliente->IsEmpty()) {
        especie = cliente->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat();
    } else {
        auto ultimo = NovaQuery();
        SqlEspecieUltimoPedido(ultimo->SQL());
        ultimo->ParamByName("CODIGO_CLIENTE")->SetAsFloat(codigoCliente);
        ultimo->ParamByName("CATEGORIA")->SetAsFloat(codigoCategoria);
        ultimo->ParamByName("CODIGO_EMPRESA")->SetAsFloat(codigoEmpresa);
        ultimo->Open();
        especie = ultimo->IsEmpty() ? 0 : ultimo->FieldByName("ID_ESPECIE_COBRANCA")->AsFloat();
    }
    // A 0 from either query falls back to id_especie_cobranca_padrao. For example, a client with
    // no default and no earlier order gets that parameter's species.
    if (especie == 0) {
        especie = F_DigitacaoPedido->Q_Parametros->FieldByName("id_especie_cobranca_padrao")->AsFloat();
    }
    return especie;
}

void TF_DigitacaoPedidoDetalhe::DBEdit11Exit(TObject* /*Sender*/)
{
    TField* especie = MainTable->FieldByName("ID_ESPECIE_COBRANCA");
    if (especie->IsNull()) {
        if (Editando(MainTable)) {
            // Clearing the species also clears its description, type and minimum-installment text,
            // so the card panel logic below never reads a stale type.
            for (const char* c : {"DESCRICAO_ESPECIE_COBRANCA", "TIPO_ESPECIE_COBRANCA", "DESCR_VALOR_MIN_PARCELA"}) {
                MainTable->FieldByName(c)->Clear();
            }
        }
        return;
    }
    // A zero species, an unchanged record or a closing form skip validation.
    if (especie->AsFloat() == 0 || !RegistroAlterado(MainTable) || sair) {
        return;
    }
    const double condicao = MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat();
    // The species is checked against the payment condition only once a condition key (greater than
    // 0) exists. Without one, the description, type and minimum text are not refreshed here.
    if (condicao > 0) {
        auto registro = NovaQuery();
        SqlEspeciePermitida(registro->SQL());
        registro->ParamByName("ID_ESPECIE_COBRANCA")->SetValue(especie->Value());
        registro->ParamByName("CONDICAO")->SetAsFloat(condicao);
        registro->Open();
        if (registro->IsEmpty()) {
            // When this species check fails, the callback clears the description and
            // minimum-installment text and moves focus back to the species editor if it can.
            Recusa("Essa Espécie Cobrança não localizada ou não permitida para a Condição de Pagamento!", mtWarning,
                   [this] {
                       MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")->Clear();
                       MainTable->FieldByName("DESCR_VALOR_MIN_PARCELA")->Clear();
                       FocaSePuder(DBEdit11);
                   });
        }
        MainTable->FieldByName("DESCRICAO_ESPECIE_COBRANCA")->SetValue(registro->FieldByName("DESCRICAO")->Value());
        MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->SetValue(registro->FieldByName("TIPO")->Value());
        MainTable->FieldByName("DESCR_VALOR_MIN_PARCELA")
            ->SetAsString(TextoMinimoParcela(registro->FieldByName("VALIDA_MINIMO_PARCELAS")->AsString(),
                                             registro->FieldByName("VALOR_MINIMO_PARCELA")->AsString()));
    }
    // When species are not derived automatically, they must belong either to the client or to the
    // representative, depending on especie_pagamento_cliente. Nonzero means the client, and zero
    // means the representative.
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() == 0) {
        const bool doCliente = especie_pagamento_cliente != 0;
        auto dono = NovaQuery(SqlEspecieDoClienteOuAgente(doCliente));
        dono->ParamByName("CODIGO")->SetAsFloat(
            MainTable->FieldByName(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")->AsFloat());
        dono->ParamByName("ESPECIE")->SetAsFloat(especie->AsFloat());
        dono->Open();
        if (dono->IsEmpty()) {
            Recusa(doCliente ? "Essa Espécie Cobrança não é autorizada para este Cliente!"
                             : "Essa Espécie Cobrança não é deste Representante!",
                   mtWarning, DBEdit11);
        }
    }
    EspeciePagamento_OK = true;
    // The card-payment panel shows for type "CT". A new card payment gets the waiting-for-link
    // text only while editing and only when no situation is stored yet, so an existing situation
    // is never overwritten.
    const bool cartao = MainTable->FieldByName("TIPO_ESPECIE_COBRANCA")->AsString() == "CT";
    pnlSituacaoPagamento->SetVisible(cartao);
    TField* situacaoCartao = MainTable->FieldByName("DESCRICAO_CARTAO_SITUACAO");
    if (cartao && Editando(MainTable) && situacaoCartao->IsNull()) {
        situacaoCartao->SetAsString("Aguardando geração do link.");
    }
    AjustaPainelSituacaoCliente();
    IniciaDigitacaoItens();
    FocaPrimeiro({CheckBox1});
}

void TF_DigitacaoPedidoDetalhe::DBEdit11KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, B_EspeciePagamento);
}

void TF_DigitacaoPedidoDetalhe::B_EspeciePagamentoClick(TObject* Sender)
{
    FocaPrimeiro({DBEdit11});
    // With derived species, the lookup is not offered; only the focus moves to the editor.
    if (F_DigitacaoPedido->Q_Parametros->FieldByName("busca_especie_cobranca_venda")->AsInteger() != 0) {
        return;
    }
    const bool doCliente = especie_pagamento_cliente != 0;
    const std::string sql = SqlPesquisaEspecies(doCliente);
    const TParametrosPesquisa parametros{
        {"CODIGO", Variant(MainTable->FieldByName(doCliente ? "CODIGO_CLIENTE" : "CODIGO_REPRESENTANTE")->AsFloat())},
        {"CONDICAO", Variant(MainTable->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->AsFloat())}};
    // The same SQL and parameters are first run directly, to warn when no species at all is
    // allowed for this owner and condition. The lookup below then reuses exactly those parameters.
    auto especies = NovaQuery(sql);
    for (const auto& [nome, valor] : parametros) {
        especies->ParamByName(nome)->SetValue(valor);
    }
    especies->Open();
    if (especies->IsEmpty()) {
        Recusa(doCliente
                   ? "As Espécies de Cobrança permitidas neste Cliente não estão cadastradas na Condição, verifique!"
                   : "As Espécies de Cobrança permitidas neste Representante não estão cadastradas na Condição, "
                     "verifique!",
               mtWarning);
    }
    const Variant escolhido = F_PesquisaGlobal5->Open(sql, parametros, 2, 1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    MainTable->FieldByName("ID_ESPECIE_COBRANCA")->SetValue(escolhido);
    DBEdit11Exit(Sender);
}

// ---- The discounts and the freight

void TF_DigitacaoPedidoDetalhe::escreveDesconto(const char* coluna, double valor)
{
    TField* campo = MainTable->FieldByName(coluna);
    // Nothing is written when the order's situation is "F" or the field already holds the value. A
    // Null field with a value of 0 also counts as equal, so a refresh does not put the header into
    // edit mode needlessly. For example, Null and 0 does nothing, while Null and 3 enters edit
    // mode and writes 3.
    if (MainTable->FieldByName("SITUACAO")->AsString() == "F" || (!campo->IsNull() && campo->AsFloat() == valor) ||
        (campo->IsNull() && valor == 0)) {
        return;
    }
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    campo->SetAsFloat(valor);
}

void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos()
{
    auto d = NovaQuery();
    SqlDescontos(d->SQL());
    // The discount rules are looked up by six header keys, each bound as a number.
    for (auto [parametro, coluna] : {std::pair{"EMPRESA", "CODIGO_EMPRESA"},
                                     {"REPRESENTANTE", "CODIGO_REPRESENTANTE"},
                                     {"CLIENTE", "CODIGO_CLIENTE"},
                                     {"ESPECIE", "ID_ESPECIE_COBRANCA"},
                                     {"CONDICAO", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
                                     {"CATEGORIA", "SEQUENCIAL_CATEGORIA_PEDIDO"}}) {
        d->ParamByName(parametro)->SetAsFloat(MainTable->FieldByName(coluna)->AsFloat());
    }
    d->Open();
    // An empty result makes every value 0, which turns off every discount kind tested below.
    auto valor = [&d](const char* coluna) { return d->IsEmpty() ? 0.0 : d->FieldByName(coluna)->AsFloat(); };
    // The upper limits of the three discount kinds are kept in members for later use by other
    // methods.
    promocional_ate = valor("DESCONTO_PROMOCIONAL_ATE");
    especial_ate = valor("DESCONTO_ESPECIAL_ATE");
    financeiro_ate = valor("DESCONTO_FINANCEIRO_ATE");
    const bool promocional = valor("DESCONTO_PROMOCIONAL") == 1;
    const bool concedido = valor("DESCONTO_CONCEDIDO") == 1;
    // The special discount requires both the rule flag and the client's permission flag.
    const bool especial = valor("DESCONTO_ESPECIAL") == 1 && valor("CLIENTE_PERMITE_ESPECIAL") == 1;
    // Valid while the order is not emitted after the registration's validity.
    const bool suframa = !d->IsEmpty() && !Trim(d->FieldByName("SUFRAMA")->AsString()).empty() &&
                         !d->FieldByName("DATA_VALIDADE_SUFRAMA")->IsNull() &&
                         DateOf(MainTable->FieldByName("DATA_EMISSAO")->AsDateTime()) <=
                             DateOf(d->FieldByName("DATA_VALIDADE_SUFRAMA")->AsDateTime());
    // When no discount kind applies, the tab is hidden and the method returns before any discount
    // field is written.
    if (!promocional && valor("VALOR_DESCONTO_PROMOCIONAL") <= 0 && !concedido && valor("DESCONTO_FINANCEIRO") <= 0 &&
        !suframa && !especial) {
        TabSheet1->SetTabVisible(false);
        return;
    }
    TabSheet1->SetTabVisible(true);
    auto mostra = [](std::initializer_list<TControl*> controles, bool visivel) {
        for (TControl* c : controles) {
            c->SetVisible(visivel);
        }
    };
    const std::initializer_list<TControl*> promocao{DBEdit2, lblDescontoPromocional, lblPercentualPromocional};
    // The promotional field has three sources in order. A valid registration writes its rate and
    // locks the field; otherwise a promotion not granted hides the field and zeroes it; otherwise
    // the field shows and is editable.
    Label34->SetVisible(suframa);
    if (suframa) {
        mostra(promocao, true);
        DBEdit2->SetEnabled(false);
        escreveDesconto("DESCONTO_PROMOCIONAL", valor("ALIQUOTA_SUFRAMA"));
    } else if (!promocional) {
        mostra(promocao, false);
        escreveDesconto("DESCONTO_PROMOCIONAL", 0);
    } else {
        mostra(promocao, true);
        DBEdit2->SetEnabled(true);
    }
    // A fixed promotional value is written after the branch above and overrides it. For example, a
    // registration rate of 7 and a fixed value of 3 leave the field at 3, shown and locked.
    if (valor("VALOR_DESCONTO_PROMOCIONAL") > 0) {
        escreveDesconto("DESCONTO_PROMOCIONAL", valor("VALOR_DESCONTO_PROMOCIONAL"));
        mostra(promocao, true);
        DBEdit2->SetEnabled(false);
    }
    const std::initializer_list<TControl*> financeiro{DBEdit8, lblDescontoFinanceiro, lblPercentualFinanceiro};
    // The financial discount shows only when it is granted, and it is zeroed otherwise. A fixed
    // financial value then overrides that, and it also shows and locks the field when the grant
    // flag is off.
    mostra(financeiro, concedido);
    if (!concedido) {
        escreveDesconto("DESCONTO_DUPLICATA", 0);
    }
    if (valor("DESCONTO_FINANCEIRO") > 0) {
        escreveDesconto("DESCONTO_DUPLICATA", valor("DESCONTO_FINANCEIRO"));
        mostra(financeiro, true);
        DBEdit8->SetEnabled(false);
    }
    const std::initializer_list<TControl*> especiais{DBEdit7, lblDescontoEspecial, lblPercentualEspecial};
    // The special discount follows the same pattern: it shows and is kept only when both special
    // flags hold, unless a fixed special value overrides it and locks the field.
    mostra(especiais, especial);
    if (!especial) {
        escreveDesconto("DESCONTO_ESPECIAL", 0);
    }
    if (valor("VALOR_DESCONTO_ESPECIAL") > 0) {
        escreveDesconto("DESCONTO_ESPECIAL", valor("VALOR_DESCONTO_ESPECIAL"));
        mostra(especiais, true);
        DBEdit7->SetEnabled(false);
    }
}

void TF_DigitacaoPedidoDetalhe::escreveCabecalho(const char* coluna, const Variant& valor)
{
    TField* campo = MainTable->FieldByName(coluna);
    // Writes only while the header is being edited and only when the value differs, so it never
    // opens an edit by itself.
    if (!Editando(MainTable) || campo->Value() == valor) {
        return;
    }
    campo->SetValue(valor);
}

void TF_DigitacaoPedidoDetalhe::Q_CondicaoDescontoBeforeOpen(TDataSet* DataSet)
{
    auto* q = static_cast<TQuery*>(DataSet);
    // The company comes from the list form's company combo rather than the header. The other five
    // parameters take the header values as they are, Null included.
    q->ParamByName("p_codigo_empresa")->SetValue(F_DigitacaoPedido->ComboEmpresa->KeyValue());
    for (auto [parametro, coluna] : {std::pair{"p_codigo_cliente", "CODIGO_CLIENTE"},
                                     {"p_codigo_representante", "CODIGO_REPRESENTANTE"},
                                     {"p_seq_especie_cobranca", "ID_ESPECIE_COBRANCA"},
                                     {"p_seq_condicao_pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
                                     {"p_id_secao_comercial", "ID_SECAO_COMERCIAL"}}) {
        q->ParamByName(parametro)->SetValue(MainTable->FieldByName(coluna)->Value());
    }
}

void TF_DigitacaoPedidoDetalhe::ConfiguraModalidadeFrete()
{
    // The default-modality query is refreshed on every call, but its values are applied only to a
    // new order (dsInsert) that has a default. An order being edited keeps its own modality.
    Q_ModalidadePadrao->Close();
    Q_ModalidadePadrao->ParamByName("CODIGO_EMPRESA")->SetAsFloat(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat());
    Q_ModalidadePadrao->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    Q_ModalidadePadrao->Open();
    if (MainTable->State() != dsInsert || Q_ModalidadePadrao->IsEmpty()) {
        return;
    }
    Q_ModalidadePadrao->First();
    const Variant modalidade = Q_ModalidadePadrao->FieldByName("CODIGO_MODALIDADE_FRETE")->Value();
    dblkModalidadeFrete->SetKeyValue(modalidade);
    MainTable->FieldByName("CODIGO_MODALIDADE_FRETE")->SetValue(modalidade);
    const bool cobrar = Q_ModalidadePadrao->FieldByName("COBRAR_FRETE_VENDA")->AsInteger() == 1;
    // The close-up handler runs after the modality is written. For a modality other than 0 or 3,
    // it zeroes the freight charge and disables the checkbox.
    dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
    // The default charge flag is skipped only when the checkbox is both disabled and read-only.
    // Otherwise the header and the checkbox take the default.
    if (!chkCobrarFrete->Enabled() && chkCobrarFrete->Properties().ReadOnly()) {
        return;
    }
    escreveCabecalho("COBRAR_FRETE_VENDA", Variant(cobrar ? 1 : 0));
    chkCobrarFrete->SetChecked(cobrar);
}

void TF_DigitacaoPedidoDetalhe::dblkModalidadeFreteCloseUp(TObject* Sender)
{
    const int modalidade = MainTable->FieldByName("CODIGO_MODALIDADE_FRETE")->AsInteger();
    // Only modalities 0 and 3 may charge freight. Any other modality, for example 1, forces the
    // charge off, unticks the checkbox and disables it.
    if (modalidade != 0 && modalidade != 3) {
        escreveCabecalho("COBRAR_FRETE_VENDA", Variant(0));
        chkCobrarFrete->SetChecked(false);
        chkCobrarFrete->SetEnabled(false);
        cxDBCheckBox1PropertiesChange(Sender);
        return;
    }
    // For modality 0 or 3, the checkbox is re-enabled only on an order whose FECHADO is 0; a
    // closed order keeps it as it was. In both paths, the freight editor is then synced to the
    // charge flag.
    if (MainTable->FieldByName("FECHADO")->AsInteger() == 0) {
        chkCobrarFrete->SetEnabled(true);
    }
    cxDBCheckBox1PropertiesChange(Sender);
}

void TF_DigitacaoPedidoDetalhe::cxDBCheckBox1PropertiesChange(TObject* /*Sender*/)
{
    // The handler returns when there is no open header dataset, since the freight fields cannot be
    // read without one.
    if (MainTable == nullptr || !MainTable->Active()) {
        return;
    }
    if (MainTable->FieldByName("COBRAR_FRETE_VENDA")->AsInteger() != 1) {
        edtValorFrete->SetReadOnly(true);
        edtValorFrete->SetColor(clBtnFace);
        // A new order is being edited too: a freight the client is not charged is none.
        if (Editando(MainTable) && MainTable->FieldByName("VALOR_FRETE")->AsFloat() > 0) {
            MainTable->FieldByName("VALOR_FRETE")->SetAsFloat(0);
        }
    } else if (MainTable->FieldByName("FECHADO")->AsInteger() == 0) {
        edtValorFrete->SetReadOnly(false);
        edtValorFrete->SetColor(clWhite);
    }
}

// ---- The delivery date and address, the customer's order and the redelivery history

void TF_DigitacaoPedidoDetalhe::HabilitaDataEntrega()
{
    // The date editor is enabled only while the delivery-date box is ticked. Unticking it clears
    // the stored date, putting the header into edit mode first when needed.
    AdrockDBDateTimeEdit1->SetEnabled(CheckBox1->Checked());
    if (CheckBox1->Checked()) {
        AdrockDBDateTimeEdit1->SetColor(clWindow);
        return;
    }
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    MainTable->FieldByName("DATA_ENTREGA")->Clear();
    AdrockDBDateTimeEdit1->SetColor(clMenu);
}

void TF_DigitacaoPedidoDetalhe::CheckBox1Click(TObject* /*Sender*/)
{
    HabilitaDataEntrega();
    // The credit box is refreshed because its due dates depend on the delivery date that may just
    // have been cleared.
    AtualizaSituacaoCreditoCliente();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Enter(TObject* /*Sender*/)
{
    // Entering the editor while the box is unticked disables it and clears any date, so a date
    // cannot be typed without the box.
    if (CheckBox1->Checked()) {
        return;
    }
    AdrockDBDateTimeEdit1->SetEnabled(false);
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    MainTable->FieldByName("DATA_ENTREGA")->Clear();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1Exit(TObject* /*Sender*/)
{
    // The due dates of the credit box follow the delivery date.
    AtualizaSituacaoCreditoCliente();
    // DataEntrega_OK is set only from whether a date is stored. The date's value is not checked
    // here.
    DataEntrega_OK = !MainTable->FieldByName("DATA_ENTREGA")->IsNull();
    IniciaDigitacaoItens();
}

void TF_DigitacaoPedidoDetalhe::AdrockDBDateTimeEdit1PropertiesChange(TObject* /*Sender*/)
{
    // Dates are saved as they are typed only on an order with an origin order
    // (SEQUENCIAL_PEDIDO_ORIGEM set), while the close button is disabled and the header is in edit
    // mode.
    if (MainTable == nullptr || !MainTable->Active() || MainTable->FieldByName("SEQUENCIAL_PEDIDO_ORIGEM")->IsNull() ||
        B_FecharPedido->Enabled() || !Editando(MainTable)) {
        return;
    }
    // A date editor hands a complete date over as soon as it is typed.
    const std::string texto = AdrockDBDateTimeEdit1->Text();
    TDateTime data = 0;
    TField* entrega = MainTable->FieldByName("DATA_ENTREGA");
    // Only a ten-character text that parses as a date and differs from the stored one is written,
    // so a half-typed date changes nothing.
    if (texto.size() == 10 && TryStrToDate(texto, data) && (entrega->IsNull() || entrega->AsDateTime() != data)) {
        entrega->SetAsDateTime(data);
    }
    // A changed record is saved and then reopened for editing at once, so each accepted date is
    // stored without leaving the form.
    if (RegistroAlterado(MainTable)) {
        Grava();
        Altera();
    }
}

void TF_DigitacaoPedidoDetalhe::carregaLocalEntregaPedido()
{
    // The LOCAL_ENTREGA parameter is 0 when the order has no delivery place and 1 when it has one.
    // The query is then opened with place 0, and the labels show only if it returns a row.
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")
        ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->IsNull() ? 0 : 1);
    abreLocalEntrega(0);
    mostraLocalEntrega(!Q_LocalEntrega->IsEmpty());
}

void TF_DigitacaoPedidoDetalhe::mostraLocalEntrega(bool mostra)
{
    // When not shown, every label is set to an empty caption, which clears the previous address.
    auto texto = [this, mostra](const char* coluna) {
        return mostra ? Q_LocalEntrega->FieldByName(coluna)->AsString() : std::string();
    };
    lb_bairro_local_entrega->SetCaption(texto("BAIRRO_LOCAL_ENTREGA"));
    lb_cidade_local_entrega->SetCaption(texto("CIDADE_LOCAL_ENTREGA"));
    lb_cep_local_entrega->SetCaption(texto("CEP_LOCAL_ENTREGA"));
    lb_uf_local_entrega->SetCaption(texto("UF_LOCAL_ENTREGA"));
}

void TF_DigitacaoPedidoDetalhe::abreLocalEntrega(double Local)
{
    // The query is reopened for the header's client and the given place.
    Q_LocalEntrega->Close();
    Q_LocalEntrega->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    Q_LocalEntrega->ParamByName("SEQUENCIAL_LOCAL_ENTREGA")->SetAsFloat(Local);
    Q_LocalEntrega->Open();
}

// Ticking or unticking one box changes the other one, whose handler then finds the pair settled.
void TF_DigitacaoPedidoDetalhe::check_enderecoprincipalClick(TObject* /*Sender*/)
{
    // Principal ticked disables and unticks the other-address box, disables the place lookup
    // button, and clears the chosen place from the combo.
    const bool principal = check_enderecoprincipal->Checked();
    check_outro->SetEnabled(!principal);
    check_outro->SetChecked(!principal);
    B_Local_Entrega->SetEnabled(!principal);
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")->SetAsFloat(principal ? 0 : 1);
    if (principal) {
        DBLookupComboBox2->SetKeyValue(Variant::Null());
    }
    abreLocalEntrega(0);
    // The address labels show only for another address that has both a row and a chosen place; the
    // principal address always blanks them.
    mostraLocalEntrega(!principal && !Q_LocalEntrega->IsEmpty() && !DBLookupComboBox2->KeyValue().IsNull());
}

void TF_DigitacaoPedidoDetalhe::check_outroClick(TObject* /*Sender*/)
{
    // The mirror of the principal handler: ticking another address enables the combo and disables
    // and unticks the principal box, while unticking clears the chosen place.
    const bool outro = check_outro->Checked();
    DBLookupComboBox2->SetEnabled(outro);
    check_enderecoprincipal->SetEnabled(!outro);
    check_enderecoprincipal->SetChecked(!outro);
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")->SetAsFloat(outro ? 1 : 0);
    if (!outro) {
        DBLookupComboBox2->SetKeyValue(Variant::Null());
    }
    abreLocalEntrega(0);
    mostraLocalEntrega(outro && !Q_LocalEntrega->IsEmpty() && !DBLookupComboBox2->KeyValue().IsNull());
}

void TF_DigitacaoPedidoDetalhe::B_Local_EntregaClick(TObject* /*Sender*/)
{
    // A client is required before a place can be searched. The code is passed to the lookup as an
    // integer.
    const double cliente = MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat();
    if (MainTable->FieldByName("CODIGO_CLIENTE")->IsNull()) {
        Recusa("É necessário informar o Cliente!", mtWarning, [this] { FocaPrimeiro({DBEdit4, Panel_AgenteCliente}); });
    }
    FocaPrimeiro({DBLookupComboBox2});
    const Variant escolhido = F_PesquisaGlobal5->Open(SqlPesquisaLocalEntrega(),
                                                      {{"CODIGO_CLIENTE", Variant(static_cast<long long>(cliente))}}, 1,
                                                      1, 3, pgWordSearch, "");
    if (escolhido.IsNull()) {
        return;
    }
    // The chosen place is written into the header, in edit mode if needed. The query is reopened
    // for that place with LOCAL_ENTREGA set to 1, the combo takes the same key, and the exit
    // handler refreshes the labels.
    if (!Editando(MainTable)) {
        MainTable->Edit();
    }
    MainTable->FieldByName("SEQUENCIAL_LOCAL_ENTREGA")->SetValue(escolhido);
    Q_LocalEntrega->ParamByName("LOCAL_ENTREGA")->SetAsFloat(1);
    abreLocalEntrega(StrToFloatDef(VarToStr(escolhido), 0));
    DBLookupComboBox2->SetKeyValue(escolhido);
    DBLookupComboBox2Exit(DBLookupComboBox2);
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2CloseUp(TObject* /*Sender*/)
{
    // The address shows only when a place is chosen in the combo and the open query has a row for
    // it.
    mostraLocalEntrega(!DBLookupComboBox2->KeyValue().IsNull() && Q_LocalEntrega->Active() &&
                       !Q_LocalEntrega->IsEmpty());
}

void TF_DigitacaoPedidoDetalhe::DBLookupComboBox2Exit(TObject* Sender)
{
    DBLookupComboBox2CloseUp(Sender);
}

void TF_DigitacaoPedidoDetalhe::DBEdit12Exit(TObject* /*Sender*/)
{
    TField* pedidoCliente = MainTable->FieldByName("PEDIDO_CLIENTE");
    // The customer's order number is written directly only when NotaOrigemNaoAutorizada() holds
    // and the field has a value; otherwise it waits for the header's normal save.
    if (!NotaOrigemNaoAutorizada() || pedidoCliente->IsNull()) {
        return;
    }
    // Written at once and kept, whatever becomes of the order.
    TTransactionGuard transacao(MainTable->GetConnection());
    auto update = NovaQuery(SqlGravaPedidoCliente());
    update->ParamByName("PEDIDO_CLIENTE")->SetAsString(pedidoCliente->AsString());
    update->ParamByName("sequencial_pedido")->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
    update->ExecSQL();
    // The commit is reached only after ExecSQL returns, so the update goes through its own
    // transaction, separate from the header's editing.
    transacao.Commit();
}

void TF_DigitacaoPedidoDetalhe::Q_HistoricoReentregaBeforeOpen(TDataSet* /*DataSet*/)
{
    // The redelivery history is always opened for the order currently in the header.
    Q_HistoricoReentrega->ParamByName("sequencial_pedido")
        ->SetAsFloat(MainTable->FieldByName("SEQUENCIAL_PEDIDO")->AsFloat());
}

// ---- The port, the shipping customer and the return invoice

void TF_DigitacaoPedidoDetalhe::b_portoClick(TObject* /*Sender*/)
{
    FocaPrimeiro({DBEdit14});
    // The lookup stores the chosen port number, and the exit handler then fills in its
    // description.
    if (EscolheNumero(MainTable, SqlPesquisaPorto(), {}, 2, 1, "SEQUENCIAL_PORTO")) {
        DBEdit14Exit(DBEdit14);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit14Exit(TObject* /*Sender*/)
{
    // An empty editor leaves the stored description as it is.
    if (DBEdit14->Text().empty()) {
        return;
    }
    const Variant descricao = BuscaValor("KAVRO_VEN.PORTO", "DESCRICAO", "SEQUENCIAL_PORTO", "",
                                         MainTable->FieldByName("SEQUENCIAL_PORTO")->Value());
    MainTable->FieldByName("DESCRICAO_PORTO")->SetAsString(VarToStr(descricao));
}

void TF_DigitacaoPedidoDetalhe::DBEdit14KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_porto);
}

void TF_DigitacaoPedidoDetalhe::SpeedButton4Click(TObject* /*Sender*/)
{
    FocaPrimeiro({DBEdit15});
    // The customer's own code, which the field holds and its exit looks up.
    TField* agente = MainTable->FieldByName("CODIGO_REPRESENTANTE");
    TParametrosPesquisa parametros;
    if (!agente->IsNull()) {
        parametros.emplace_back("CODIGO_REPRESENTANTE",
                                Variant(static_cast<long long>(StrToFloatDef(agente->AsString(), 0))));
    }
    if (EscolheNumero(MainTable, SqlPesquisaClienteRemessa(!agente->IsNull()), parametros, 2, 3,
                      "CODIGO_CLIENTE_REMESSA")) {
        DBEdit15Exit(DBEdit15);
    }
}

void TF_DigitacaoPedidoDetalhe::DBEdit15Exit(TObject* /*Sender*/)
{
    TField* remessa = MainTable->FieldByName("CODIGO_CLIENTE_REMESSA");
    // With no shipping customer, the SEFAZ panel is hidden and nothing is looked up.
    if (remessa->IsNull()) {
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        return;
    }
    auto q = NovaQuery();
    SqlClienteRemessa(q->SQL());
    q->ParamByName("CODIGO_CLIENTE_REMESSA")->SetAsFloat(remessa->AsFloat());
    q->ParamByName("CODIGO_REPRESENTANTE")->SetAsFloat(MainTable->FieldByName("CODIGO_REPRESENTANTE")->AsFloat());
    q->Open();
    // A customer not found for this representative is reported. Both the name and the code are
    // then cleared, so no unknown shipping customer stays in the header.
    if (q->IsEmpty()) {
        MessageDlg("Cliente não Encontrado", mtError, {mbOK}, 0);
        MainTable->FieldByName("RAZAO_CLIENTE_REMESSA")->Clear();
        remessa->Clear();
        tabRemessaContaOrdemPanelSituacaoSEFAZ->SetVisible(false);
        return;
    }
    MainTable->FieldByName("RAZAO_CLIENTE_REMESSA")->SetAsString(q->FieldByName("NOME")->AsString());
    // A found customer gets its name, and the list form then rechecks that customer's SEFAZ
    // situation.
    F_DigitacaoPedido->ConsultaClienteNotaRemessaSituacaoSEFAZ();
}

void TF_DigitacaoPedidoDetalhe::DBEdit15KeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    PesquisaComF3(Key, [this] { SpeedButton4->Click(); });
}

void TF_DigitacaoPedidoDetalhe::b_nota_devClick(TObject* /*Sender*/)
{
    FocaPrimeiro({DBNotaDevolucao});
    // The return-invoice search is filtered by the order's company, passed as an integer.
    const TParametrosPesquisa parametros{
        {"CODIGO_EMPRESA", Variant(static_cast<long long>(MainTable->FieldByName("CODIGO_EMPRESA")->AsFloat()))}};
    if (EscolheNumero(MainTable, SqlPesquisaNotaDevolucao(), parametros, 4, 3, "NOTA_DEVOLUCAO")) {
        DBNotaDevolucaoExit(DBNotaDevolucao);
    }
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoExit(TObject* /*Sender*/)
{
    const double nota = MainTable->FieldByName("NOTA_DEVOLUCAO")->AsFloat();
    // A zero note, or a header not in edit mode, leaves the note unchecked, and NotaDevolucao_Ok
    // is not changed.
    if (nota == 0 || !Editando(MainTable)) {
        return;
    }
    auto q = NovaQuery();
    SqlNotaDevolucao(q->SQL());
    q->ParamByName("NOTA_DEVOLUCAO")->SetAsFloat(nota);
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(MainTable->FieldByName("CODIGO_CLIENTE")->AsFloat());
    q->Open();
    // The note must be open and belong to the order's client. NotaDevolucao_Ok is set false before
    // the refusal so item entry stays blocked.
    if (q->IsEmpty()) {
        NotaDevolucao_Ok = false;
        Recusa(
            "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! Por favor "
            "Verifique!",
            mtError);
    }
    const std::string numero = q->FieldByName("NOTA_ENTRADA")->AsString();
    // The description combines the entry note's number and series, for example "Nota: 123 Série:
    // 1". The entry note number is also stored in nro_nota_Dev.
    MainTable->FieldByName("desc_entrada_dev")
        ->SetAsString("Nota: " + numero + " Série: " + q->FieldByName("SERIE")->AsString());
    MainTable->FieldByName("nro_nota_Dev")->SetValue(q->FieldByName("NOTA_ENTRADA")->Value());
    // An accepted note sets the flag true, so item entry can be reevaluated with the return
    // invoice in place.
    NotaDevolucao_Ok = true;
    IniciaDigitacaoItens();
}

void TF_DigitacaoPedidoDetalhe::DBNotaDevolucaoKeyDown(TObject* /*Sender*/, Word& Key, TShiftState /*Shift*/)
{
    ClicaComF3(Key, b_nota_dev);
}

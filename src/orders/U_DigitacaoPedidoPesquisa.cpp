// The search of the order list: the header statement rewritten at its markers (each on a line of its
// own, as the search replaces line by line) for the chosen field, period, situations and production
// states, every value bound; the search box's look-ups and the filter boxes that follow each other.
#include "orders/U_DigitacaoPedido.h"
#include "orders/U_DigitacaoPedidoComum.h"

#include <span>
#include <string>
#include <utility>

#include "framework/C_PesquisaGlobal5.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_FuncoesTela.h"
#include "framework/U_FuncoesTexto.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/EventGuard.h"
#include "vcl/Forms.h"

using namespace digitacao_pedido;

// Hands the text to ApenasNumeros; B_LocalizaClick passes a sales-team search value through it
// before binding VALOR_PESQUISA.
std::string SomenteDigitos(const std::string& Texto)
{
    return ApenasNumeros(Texto);
}

namespace {

using CaixaFiltro = std::pair<TCheckBox*, const char*>;

// The texts of the checked boxes, a comma apart, and how many boxes were checked.
std::pair<std::string, int> Marcadas(std::span<const CaixaFiltro> caixas)
{
    // Walks the boxes in the order given and joins the texts of the checked ones. The count lets
    // callers tell none, some and all apart. Example: with only Pendente and Faturado checked, the
    // result is the two texts joined by one comma, with count 2.
    std::string lista;
    int marcadas = 0;
    for (const auto& [caixa, texto] : caixas) {
        if (caixa->Checked()) {
            // The count goes up after the test, so a comma comes before every checked text except
            // the first.
            if (marcadas++ > 0) {
                lista += ',';
            }
            lista += texto;
        }
    }
    return {lista, marcadas};
}

// Positions of ComboCampo. The same order indexes kCampos, so an entry added to one must be added
// to the other at the same place.
enum CampoPesquisa { cpNumeroPedido, cpCategoria, cpRomaneio, cpCliente, cpCnpjCliente, cpEquipe, cpRegiao };

// One searchable field: the column the filter compares, the marker in the statement that
// FiltroCampo's text replaces, and whether a value under a non-LIKE operator binds as a string
// rather than a number.
struct Campo {
    const char* coluna;
    const char* marca;
    bool texto;
};

const Campo kCampos[] = {
    {"PEDIDO.NUMERO_PEDIDO", "/*FILTRO_PEDIDO*/", true},
    {"SEQUENCIAL_CATEGORIA_PEDIDO", "/*FILTRO*/", false},
    {"ROMANEIO.SEQUENCIAL_ROMANEIO", "/*FILTRO_ROMANEIO*/", false},
    {"CODIGO_CLIENTE", "/*FILTRO*/", false},
    {"CGC_CLIENTE", "/*FILTRO*/", true},
    {"CODIGO_EQUIPE_VENDA", "/*FILTRO*/", false},
    {"SEQUENCIAL_REGIAO_VENDA", "/*FILTRO*/", false},
};

// Positions of ComboOperador: the three LIKE forms first.
const char* const kOperadores[] = {"LIKE", "LIKE", "LIKE", "=", "<", "<=", ">", ">=", "<>"};

// Named in the filter text FiltroCampo builds and bound under that same name further down, so the
// two must stay alike.
const char* const kParametroPesquisa = "VALOR_PESQUISA";

// The period of ComboPeriodo's position for the server's day `hoje`; weeks start on Monday.
std::pair<TDateTime, TDateTime> Periodo(int posicao, TDateTime hoje, TDateTime inicio, TDateTime fim)
{
    // Monday of the current week. If DayOfWeek counts Sunday as 1, a Wednesday (4) steps back (4 +
    // 5) % 7 = 2 days, and a Sunday (1) steps back 6 days, to the Monday before it.
    const TDateTime segunda = hoje - (DayOfWeek(hoje) + 5) % 7;
    const TDateTime primeiro = PrimeiroDiaMes(hoje);
    // Positions 0 to 5 are today, yesterday, this week so far, the whole previous week from Monday
    // to Sunday, this month so far and the whole previous month. Any other position uses the two
    // date pickers with their times dropped.
    switch (posicao) {
        case 0:
            return {hoje, hoje};
        case 1:
            return {hoje - 1, hoje - 1};
        case 2:
            return {segunda, hoje};
        case 3:
            return {segunda - 7, segunda - 1};
        case 4:
            return {primeiro, hoje};
        case 5:
            // primeiro - 1 is the last day of the previous month, and the first day of that month
            // is taken from it. For a today in March this gives the first and last days of
            // February.
            return {PrimeiroDiaMes(primeiro - 1), primeiro - 1};
        default:
            return {DateOf(inicio), DateOf(fim)};
    }
}

}  // namespace

void TF_DigitacaoPedido::B_LocalizaClick(TObject* Sender)
{
    // The base form's search runs first; the rest rebuilds and reopens MainTable.
    TF_EntryGrid5::B_LocalizaClick(Sender);
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    // Puts the cursor back on every way out of the method, an exception included.
    const TScopeExit ampulheta([cursor] { Screen->SetCursor(cursor); });

    MainTable->Close();
    // Goes back to the statement with all its markers in place. Each replacement below consumes a
    // marker, so a second search would otherwise find none.
    MainTable->SQL().SetText(MainTableOriginal);
    const std::string valor = Trim(Word_Search->Text());
    const int campo = ComboCampo->ItemIndex();
    // A search by order or romaneio number with a value ignores period and situations. This is the
    // same condition under which Word_SearchChange disables those filters.
    const bool porNumero = (campo == cpNumeroPedido || campo == cpRomaneio) && !valor.empty();
    // "< Todas >" of the region lookup stands for every region.
    const bool todasRegioes = campo == cpRegiao && valor == "0";
    // No operator chosen counts as position 3, the "=" operator. Positions 0 to 2 are the LIKE
    // forms.
    const int operador = ComboOperador->ItemIndex() < 0 ? 3 : ComboOperador->ItemIndex();
    const bool like = operador <= 2;
    // No value, no chosen field, or the all-regions value leaves the field marker as it is and
    // VALOR_PESQUISA unbound.
    const bool comValor = !valor.empty() && campo >= 0 && !todasRegioes;
    if (comValor) {
        SubstituiNoSQL(*MainTable, kCampos[campo].marca,
                       FiltroCampo(kCampos[campo].coluna, kOperadores[operador], kParametroPesquisa));
    }
    if (!porNumero) {
        SubstituiNoSQL(*MainTable, "/*FILTRO_DATA*/", kFiltroPeriodo);
        const CaixaFiltro situacoes[] = {
            {cbIncompletos, " 'Incompleto' "},   {cbPendentes, " 'Pendente' "},   {cbExpedidos, " 'Expedido' "},
            {cbEmExpedicao, " 'Em Expedição' "}, {cbAprovados, " 'Aprovado' "},   {cbCancelados, " 'Cancelado' "},
            {cbFaturados, " 'Faturado' "},       {cbReprovados, " 'Reprovado' "},
        };
        const auto [lista, marcadas] = Marcadas(situacoes);
        // Only 1 to 7 of the 8 boxes add a condition. With none or all of them checked, the marker
        // stays and no situation is excluded.
        if (marcadas >= 1 && marcadas <= 7) {
            SubstituiNoSQL(*MainTable, "/*FILTRO_SITUACAO*/", FiltroSituacoes(lista));
        }
    }
    // Production states filter only while that group is checked and its panel is shown. As with
    // situations, checking all 4 boxes adds nothing.
    if (ckbProducaoSobEncomenda->Checked() && pnlProducaoEncomenda->Visible()) {
        const CaixaFiltro producao[] = {
            {ckbProducaoSobEncomendaPlanejamento, " 'Planejamento' "},
            {ckbProducaoSobEncomendaProduzindo, " 'Produzindo' "},
            {ckbProducaoSobEncomendaFinalizado, " 'Finalizado' "},
            {ckbProducaoSobEncomendaEstoque, " 'Estoque' "},
        };
        const auto [lista, marcadas] = Marcadas(producao);
        if (marcadas >= 1 && marcadas <= 3) {
            SubstituiNoSQL(*MainTable, "/*FILTRO_PRODUCAO_ENCOMENDA*/", FiltroProducaoEncomenda(lista));
        }
    }

    // Every value travels bound, once the statement's text is final.
    for (const char* p :
         {"CODIGO_EMPRESA", "SOMENTE_AGUARDANDO_LIBERACAO", "CONSULTA", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA"}) {
        // These parameters exist in every version of the statement. They are typed here, once the
        // markers are final, and given values below.
        MainTable->ParamByName(p)->SetDataType(ftFloat);
    }
    if (comValor) {
        TParam* pesquisa = MainTable->ParamByName(kParametroPesquisa);
        // A team value is replaced by ApenasNumeros' result; the other fields bind the trimmed
        // text as typed.
        const std::string texto = campo == cpEquipe ? SomenteDigitos(valor) : valor;
        if (like) {
            // Positions 0, 1 and 2 of ComboOperador select a pattern: "%%s%" yields %value%, "%s%"
            // yields value% and "%%s" yields %value. Example: 123 with position 1 binds the string
            // 123%.
            const char* const formas[] = {"%%s%", "%s%", "%%s"};
            std::string padrao = formas[operador];
            // The first "%s" in each pattern is where the value goes. In "%%s%" it begins at the
            // second character, so the leading % stays.
            padrao.replace(padrao.find("%s"), 2, texto);
            pesquisa->SetDataType(ftString);
            pesquisa->SetAsString(padrao);
        } else if (kCampos[campo].texto) {
            pesquisa->SetDataType(ftString);
            pesquisa->SetAsString(texto);
        } else {
            pesquisa->SetDataType(ftFloat);
            pesquisa->SetAsFloat(StrToFloat(texto));
        }
    }
    // Both dates are typed on every search, but they receive values only when the period applies.
    MainTable->ParamByName("DATA")->SetDataType(ftDate);
    MainTable->ParamByName("DATA_FINAL")->SetDataType(ftDate);
    if (!porNumero) {
        MainTable->ParamByName("TIPO_DATA")->SetDataType(ftInteger);
        MainTable->ParamByName("TIPO_DATA")->SetAsInteger(ComboTipoData->ItemIndex());
        const auto [inicio, fim] =
            Periodo(ComboPeriodo->ItemIndex(), DateOf(DataHoraServidor()), Data->Date(), DataFinal->Date());
        MainTable->ParamByName("DATA")->SetAsDate(inicio);
        MainTable->ParamByName("DATA_FINAL")->SetAsDate(fim);
    }
    // Binds 1 only when the box is both enabled and checked, otherwise 0.
    MainTable->ParamByName("SOMENTE_AGUARDANDO_LIBERACAO")
        ->SetAsFloat(cb_somente_aguardando_liberacao->Enabled() && cb_somente_aguardando_liberacao->Checked() ? 1 : 0);
    // Called before the list opens. ajustaBotaoCancela reads CANCELAR_PEDIDO from
    // Q_VerificaPermissao afterwards.
    BuscaPermissaoUsuario();
    // CONSULTA is 1 when origem is "CO". REGIAO_VENDA and CODIGO_EQUIPE_VENDA are always bound as
    // 0 here.
    MainTable->ParamByName("CONSULTA")->SetAsFloat(origem == "CO" ? 1 : 0);
    MainTable->ParamByName("REGIAO_VENDA")->SetAsFloat(0);
    MainTable->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsFloat(0);
    MainTable->ParamByName("CODIGO_EMPRESA")->SetValue(ComboEmpresa->KeyValue());
    MainTable->Open();
    MainTable->First();
    // Runs after First, so the cancel button matches the order the list now points at.
    ajustaBotaoCancela();
}

void TF_DigitacaoPedido::ajustaBotaoCancela()
{
    // A closed or empty list disables the button, and so does a current order that Cancelado
    // reports as canceled. Otherwise the user's CANCELAR_PEDIDO permission must be exactly 1.
    if (!MainTable->Active() || MainTable->IsEmpty()) {
        B_Cancela->SetEnabled(false);
        return;
    }
    if (Cancelado(MainTable)) {
        B_Cancela->SetEnabled(false);
        return;
    }
    B_Cancela->SetEnabled(Q_VerificaPermissao->FieldByName("CANCELAR_PEDIDO")->AsInteger() == 1);
}

void TF_DigitacaoPedido::ComboEmpresaCloseUp(TObject* Sender)
{
    // Searches the list again for the chosen company before reopening Q_Parametros with the code
    // of Q_Empresa's current row.
    B_LocalizaClick(Sender);
    Q_Parametros->Close();
    Q_Parametros->ParamByName("codigo_empresa")->SetValue(Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value());
    Q_Parametros->Open();
}

void TF_DigitacaoPedido::ComboPeriodoCloseUp(TObject* /*Sender*/)
{
    // Position 6 is the custom period: its date panel appears and takes the focus. Any other
    // position hides the panel and keeps the focus on the combo.
    const bool personalizado = ComboPeriodo->ItemIndex() == 6;
    pnData->SetVisible(personalizado);
    FocaSePuder(personalizado ? static_cast<TWinControl*>(Data) : ComboPeriodo);
}

void TF_DigitacaoPedido::ComboCampoCloseUp(TObject* /*Sender*/)
{
    // A new field makes the old value and its looked-up captions meaningless, so both are cleared.
    Word_Search->SetText("");
    for (TLabel* rotulo : {lbCliente, lbEquipeVendas, lbRegiaoVenda}) {
        rotulo->SetCaption("");
    }
    const int campo = ComboCampo->ItemIndex();
    // Only the look-up panel of the chosen field shows: client, team or region. The operator goes
    // back to position 3, the "=" operator.
    pnPesqCliente->SetVisible(campo == cpCliente);
    pnPesqEquipeVendas->SetVisible(campo == cpEquipe);
    pnPesqRegiaoVenda->SetVisible(campo == cpRegiao);
    // With the value cleared no number search is pending, so the period filters are enabled again.
    HabilitaFiltrosPeriodo(true);
    ComboOperador->SetItemIndex(3);
    FocaSePuder(Word_Search);
}

void TF_DigitacaoPedido::Word_SearchChange(TObject* /*Sender*/)
{
    // Reacts only while the box reports Modified. The enabling mirrors porNumero in
    // B_LocalizaClick, so the filters are off exactly when the search will ignore them.
    if (!Word_Search->Modified()) {
        return;
    }
    const int campo = ComboCampo->ItemIndex();
    HabilitaFiltrosPeriodo(!((campo == cpNumeroPedido || campo == cpRomaneio) && !Trim(Word_Search->Text()).empty()));
}

void TF_DigitacaoPedido::Word_SearchEnter(TObject* /*Sender*/)
{
    // Team and region look-ups depend on the user's permissions, so those permissions are fetched
    // again when the box gets the focus for either field.
    if (ComboCampo->ItemIndex() == cpEquipe || ComboCampo->ItemIndex() == cpRegiao) {
        BuscaPermissaoUsuario();
    }
}

void TF_DigitacaoPedido::Word_SearchExit(TObject* /*Sender*/)
{
    const std::string valor = Trim(Word_Search->Text());
    switch (ComboCampo->ItemIndex()) {
        case cpCliente: {
            double codigo = 0;
            // A code that is no number names no client.
            if (valor.empty() || !TryStrToFloat(valor, codigo)) {
                lbCliente->SetCaption("");
                break;
            }
            // TIPO_NOME_CLIENTE "R" shows the company name from RAZAO_SOCIAL; any other value
            // shows the NOME_FANTAZIA column.
            const bool razao = Q_Empresa->FieldByName("TIPO_NOME_CLIENTE")->AsString() == "R";
            lbCliente->SetCaption(VarToStr(BuscaValor("KAVRO_FIN.CLIENTE", razao ? "RAZAO_SOCIAL" : "NOME_FANTAZIA",
                                                      "CODIGO_CLIENTE", "", Variant(codigo))));
            break;
        }
        case cpEquipe: {
            auto equipe = NovaQuery();
            // The team statement comes from SqlEquipeVendaUsuario, with the code bound as text. No
            // row clears the caption.
            SqlEquipeVendaUsuario(equipe->SQL());
            equipe->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsString(valor);
            equipe->Open();
            lbEquipeVendas->SetCaption(equipe->IsEmpty() ? "" : equipe->FieldByName("DESCRICAO")->AsString());
            break;
        }
        case cpRegiao: {
            if (valor.empty()) {
                lbRegiaoVenda->SetCaption("");
                break;
            }
            // A user with VISUALIZAR_PEDIDOS may look up any region, and the value only has to
            // parse as a number. For other users SqlRegiaoVenda limits the look-up to their own
            // regions.
            const bool todas = Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() != 0;
            double codigo = 0;
            if (!todas) {
                // Among the user's own regions the value must be a whole number, as the search needs.
                codigo = StrToInt(valor);
            } else if (!TryStrToFloat(valor, codigo)) {
                lbRegiaoVenda->SetCaption("");
                break;
            }
            auto regiao = NovaQuery();
            SqlRegiaoVenda(regiao->SQL(), !todas);
            regiao->ParamByName("REGIAO")->SetAsFloat(codigo);
            regiao->Open();
            lbRegiaoVenda->SetCaption(regiao->IsEmpty() ? "" : regiao->FieldByName("NOME")->AsString());
            break;
        }
        default:
            break;
    }
}

void TF_DigitacaoPedido::Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState /*Shift*/)
{
    // Enter or Tab on an empty box does nothing; other keys are ignored.
    if ((Key != VK_RETURN && Key != VK_TAB) || Trim(Word_Search->Text()).empty()) {
        return;
    }
    B_LocalizaClick(Sender);
    // An exact order-number search (operator position 3) that finds exactly 1 order opens it for
    // change at once, except when the form was called from a detail screen.
    if (!ChamadaTelaDetalhe && ComboCampo->ItemIndex() == cpNumeroPedido && ComboOperador->ItemIndex() == 3 &&
        MainTable->RecordCount() == 1) {
        B_Altera->Click();
    }
}

namespace {

// The lookups' common opening: result column 1, preset search column 2, first operator, word search.
Variant AbrePesquisa(const std::string& sql)
{
    return F_PesquisaGlobal5->Open(sql, 1, 2, 1, pgWordSearch, "");
}

}  // namespace

void TF_DigitacaoPedido::btnPesquisaClienteClick(TObject* Sender)
{
    const bool razao = Q_Empresa->FieldByName("TIPO_NOME_CLIENTE")->AsString() == "R";
    // A null result leaves the box untouched. A chosen code goes into the box, and Word_SearchExit
    // fills the client's caption as if the user had typed it.
    const Variant codigo = AbrePesquisa(SqlPesquisaCliente(razao));
    if (!codigo.IsNull()) {
        Word_Search->SetText(VarToStr(codigo));
        Word_SearchExit(Sender);
    }
}

void TF_DigitacaoPedido::btnPesqEquipeVendasClick(TObject* Sender)
{
    const Variant codigo = AbrePesquisa(SqlPesquisaEquipeVenda());
    if (!codigo.IsNull()) {
        Word_Search->SetText(VarToStr(codigo));
        Word_SearchExit(Sender);
    }
}

void TF_DigitacaoPedido::btnPesqRegiaoVendaClick(TObject* Sender)
{
    const Variant codigo =
        AbrePesquisa(SqlPesquisaRegiaoVenda(Q_VerificaPermissao->FieldByName("VISUALIZAR_PEDIDOS")->AsInteger() == 0));
    if (!codigo.IsNull()) {
        Word_Search->SetText(VarToStr(codigo));
        Word_SearchExit(Sender);
    }
}

void TF_DigitacaoPedido::HabilitaFiltrosPeriodo(bool Habilita)
{
    // All period and situation controls switch together, the 8 situation boxes included.
    for (TControl* c : std::initializer_list<TControl*>{lbPeriodo, ComboTipoData, ComboPeriodo, Data, DataFinal, lbA,
                                                        cb_somente_aguardando_liberacao, gbSituacoes, cbSituacoes}) {
        c->SetEnabled(Habilita);
    }
    for (TCheckBox* caixa : caixasSituacao()) {
        caixa->SetEnabled(Habilita);
    }
}

// The 8 situation boxes, walked by the master box and by the enabling of the period filters.
std::vector<TCheckBox*> TF_DigitacaoPedido::caixasSituacao() const
{
    return {cbIncompletos, cbPendentes,  cbAprovados,  cbEmExpedicao,
            cbFaturados,   cbCancelados, cbReprovados, cbExpedidos};
}

std::vector<TCheckBox*> TF_DigitacaoPedido::caixasProducao() const
{
    return {ckbProducaoSobEncomendaPlanejamento, ckbProducaoSobEncomendaProduzindo, ckbProducaoSobEncomendaFinalizado,
            ckbProducaoSobEncomendaEstoque};
}

void TF_DigitacaoPedido::cbSituacoesClick(TObject* /*Sender*/)
{
    for (TCheckBox* caixa : caixasSituacao()) {
        // The master box sets all 8 boxes to its own state.
        caixa->SetChecked(cbSituacoes->Checked());
    }
}

void TF_DigitacaoPedido::situacaoClicada(TCheckBox* caixa)
{
    // Unchecking one situation unchecks the master. Its OnClick is detached for the change, so
    // cbSituacoesClick does not uncheck the other 7.
    if (!caixa->Checked()) {
        const THandlerDetach solto(cbSituacoes->OnClick);
        cbSituacoes->SetChecked(false);
    }
    verificaTodasSituacoes();
}

void TF_DigitacaoPedido::verificaTodasSituacoes()
{
    // The master is checked again only when all 8 are checked. Its handler is again detached, so
    // the boxes are not set a second time.
    for (TCheckBox* caixa : caixasSituacao()) {
        if (!caixa->Checked()) {
            return;
        }
    }
    const THandlerDetach solto(cbSituacoes->OnClick);
    cbSituacoes->SetChecked(true);
}

void TF_DigitacaoPedido::cbIncompletosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbIncompletos);
}

void TF_DigitacaoPedido::cbPendentesClick(TObject* /*Sender*/)
{
    situacaoClicada(cbPendentes);
}

void TF_DigitacaoPedido::cbAprovadosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbAprovados);
}

void TF_DigitacaoPedido::cbEmExpedicaoClick(TObject* /*Sender*/)
{
    situacaoClicada(cbEmExpedicao);
}

void TF_DigitacaoPedido::cbFaturadosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbFaturados);
}

void TF_DigitacaoPedido::cbCanceladosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbCancelados);
}

void TF_DigitacaoPedido::cbReprovadosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbReprovados);
}

void TF_DigitacaoPedido::cbExpedidosClick(TObject* /*Sender*/)
{
    situacaoClicada(cbExpedidos);
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaClick(TObject* /*Sender*/)
{
    // The master box of production states checks or unchecks all 4.
    for (TCheckBox* caixa : caixasProducao()) {
        caixa->SetChecked(ckbProducaoSobEncomenda->Checked());
    }
}

void TF_DigitacaoPedido::verificaTodasProducaoEncomenda()
{
    // Keeps at least one production state checked, returning as soon as any box is found checked.
    const std::vector<TCheckBox*> caixas = caixasProducao();
    for (TCheckBox* caixa : caixas) {
        if (caixa->Checked()) {
            return;
        }
    }
    // The box after the focused one takes the check; with the focus elsewhere none does.
    for (size_t i = 0; i < caixas.size(); ++i) {
        if (ActiveControl() == caixas[i]) {
            // Wraps around. Example: unchecking Estoque (3) while it has the focus checks (3 + 1)
            // % 4 = 0, which is Planejamento.
            caixas[(i + 1) % caixas.size()]->SetChecked(true);
            return;
        }
    }
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaPlanejamentoClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaProduzindoClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaFinalizadoClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::ckbProducaoSobEncomendaEstoqueClick(TObject* /*Sender*/)
{
    verificaTodasProducaoEncomenda();
}

void TF_DigitacaoPedido::cb_somente_aguardando_liberacaoClick(TObject* /*Sender*/)
{
    // Changing this box runs the search again through the Localiza button's click.
    B_Localiza->Click();
}

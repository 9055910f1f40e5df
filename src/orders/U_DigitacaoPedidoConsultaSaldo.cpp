// The stock balance query and its two reports, one per kind; both kinds read the same columns, so
// the grid and each report differ only in the grouping column.
#include "orders/U_DigitacaoPedidoConsultaSaldo.h"

#include "framework/U_Componentes.h"
#include "framework/U_ComponentesRelatorio.h"
#include "framework/U_FuncoesBanco.h"
#include "framework/U_Preview.h"
#include "orders/U_DigitacaoPedido.h"
#include "reports/ppDBCtrls.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

namespace {

// (219,219,219) and (190,222,222) as 0x00BBGGRR.
constexpr TColor kCinza = 0xDBDBDB;
// The background of the grid's fourth column, "Saldo p/ Venda".
constexpr TColor kSaldo = 0xDEDEBE;
// Groups thousands and shows three decimals: 1234.5 shows as 1,234.500 where the locale groups
// with commas.
const char* const kFormatoQuantidade = "#,##0.000";
// The report's texts: eight points, the titles bold, the quantities to the right.
const TEstiloTexto kTexto{8};
const TEstiloTexto kNegrito{8, true};
const TEstiloTexto kTituloQuantidade{8, true, TppTextAlignment::taRightJustify};
const TEstiloTexto kQuantidade{8, false, TppTextAlignment::taRightJustify};

// The rows of one kind: `grupo` is the grouping column with its name, `juncao` the joins of the
// kind's allocations and `filtro` the condition of the searched region or team.
void SqlConsultaEstoque(TStringList& sql, const std::string& grupo, const std::string& juncao,
                        const std::string& filtro)
{
    // USER is the connected database user, which the report's footer prints as the rows' user.
    sql.Add("SELECT /*PRG# 0263*/ USER USUARIO, DV.DATA,");
    sql.Add("       " + grupo + ",");
    sql.Add("       SUBSTR(TO_CHAR(P.CODIGO_PRODUTO, '000000') || '-' || SUBSTR(P.DESCRICAO, 1, 200), 1, 210)");
    sql.Add("         DESCRICAO_PRODUTO,");
    sql.Add("       NVL(D.QUANTIDADE_INICIAL, 0) + NVL(D.QUANTIDADE_REALOCADA, 0) ESTOQUE,");
    sql.Add("       NVL(D.QUANTIDADE_VENDIDA, 0) VENDIDOS,");
    // Sold is taken from allocated, and missing quantities count as 0. Initial 100, reallocated 20
    // and sold 45 give ESTOQUE 120, VENDIDOS 45 and DISPONIVEL 75.
    sql.Add("       NVL(D.QUANTIDADE_INICIAL, 0) + NVL(D.QUANTIDADE_REALOCADA, 0) - NVL(D.QUANTIDADE_VENDIDA, 0)");
    sql.Add("         DISPONIVEL");
    sql.Add("  FROM KAVRO_VEN.DISPONIBILIDADE_VENDA DV");
    sql.Add("  JOIN KAVRO_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA");
    sql.Add("  JOIN KAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO");
    // The kind's joins must name its allocation table D, because the quantity columns and the last
    // condition use that alias. The joins and the filter each go in as whole lines.
    sql.Add(juncao);
    sql.Add(" WHERE DV.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    sql.Add("   AND DV.DATA = :DATA");
    // The filter starts with AND, so it extends the day's condition above.
    sql.Add(filtro);
    // A product whose initial quantity is null or zero is left out, even when something was
    // reallocated to it.
    sql.Add("   AND D.QUANTIDADE_INICIAL > 0");
    sql.Add(" ORDER BY P.DESCRICAO");
}

// The form's members that hold one report's named parts.
struct TRelatorioSaldo {
    // The members are references to the form's own pointers, so what CriaRelatorio creates is
    // stored straight into the form's fields.
    TppReport*& Relatorio;
    TppDetailBand*& Detalhe;
    TppShape*& Faixa;
    TppImage*& Logotipo;
};

// One report: the title, logo, group and day with the column titles on every page, a row per
// product on its shape, and the footer with the print time, the page and the rows' user.
void CriaRelatorio(TComponent* form, TppDBPipeline* pipeline, const std::string& sufixo, int banda,
                   const std::string& tituloGrupo, const std::string& campoGrupo, const TRelatorioSaldo& r)
{
    // The band number goes into every part's name, so the two reports' parts, all owned by the
    // same form, get distinct names.
    const std::string n = std::to_string(banda);
    r.Relatorio = CriaRelatorioA4(form, "RB_Relatorio" + sufixo, pipeline, "Saldo Estoque");
    // Full-width items span the printable width of the page that CriaRelatorioA4 set up.
    const double largura = r.Relatorio->PrinterSetup().PrintableWidth();

    auto* cabecalho = CriaBandaRelatorio<TppHeaderBand>(r.Relatorio, "ppHeaderBand" + n, 34);
    r.Logotipo = CriaImagemRelatorio(cabecalho, "image" + sufixo, {0, 0, 40, 18});
    CriaRotuloRelatorio(cabecalho, "ppLabelTitulo" + n, "Saldo Estoque", {0, 2, largura, 5},
                        {14, true, TppTextAlignment::taCenter});
    CriaRotuloRelatorio(cabecalho, "ppLabelGrupo" + n, tituloGrupo, {45, 14, 28, 5}, kNegrito);
    CriaCampoRelatorio(cabecalho, "ppDBTextGrupo" + n, pipeline, campoGrupo, {74, 14, 110, 5}, kTexto);
    CriaRotuloRelatorio(cabecalho, "ppLabelData" + n, "Data:", {45, 20, 28, 5}, kNegrito);
    CriaCampoRelatorio(cabecalho, "ppDBTextData" + n, pipeline, "DATA", {74, 20, 40, 5}, kTexto);
    // The quantities' columns, each title over its figures and clear of the next one's.
    const double alocado = 106;
    const double vendido = 134;
    const double saldo = 162;
    // Titles and figures share these left edges and are 24 wide. Alocado runs 106 to 130, Vendido
    // 134 to 158, and the balance from 162 to one short of the printable width. The product takes
    // 1 up to 105.
    CriaRotuloRelatorio(cabecalho, "ppLabelProduto" + n, "Produto", {1, 28, 100, 5}, kNegrito);
    CriaRotuloRelatorio(cabecalho, "ppLabelAlocado" + n, "Alocado", {alocado, 28, 24, 5}, kTituloQuantidade);
    CriaRotuloRelatorio(cabecalho, "ppLabelVendido" + n, "Vendido", {vendido, 28, 24, 5}, kTituloQuantidade);
    CriaRotuloRelatorio(cabecalho, "ppLabelSaldo" + n, "Saldo para Venda", {saldo, 28, largura - saldo - 1, 5},
                        kTituloQuantidade);
    // The rule sits at 33, right under the titles (28 plus their height of 5), and inside the
    // band's 34.
    CriaReguaRelatorio(cabecalho, "ppLineCabecalho" + n, {0, 33, largura, 1});

    // The row is 5 high, the height of its shape and fields, so the shading fills the whole row.
    r.Detalhe = CriaBandaRelatorio<TppDetailBand>(r.Relatorio, "ppDetailBand" + n, 5);
    r.Faixa = CriaFaixaRelatorio(r.Detalhe, "ppShape" + n, {0, 0, largura, 5}, clWhite);
    CriaCampoRelatorio(r.Detalhe, "ppDBTextProduto" + n, pipeline, "DESCRICAO_PRODUTO", {1, 0, alocado - 2, 5}, kTexto);
    CriaCampoRelatorio(r.Detalhe, "ppDBTextEstoque" + n, pipeline, "ESTOQUE", {alocado, 0, 24, 5}, kQuantidade,
                       kFormatoQuantidade);
    CriaCampoRelatorio(r.Detalhe, "ppDBTextVendidos" + n, pipeline, "VENDIDOS", {vendido, 0, 24, 5}, kQuantidade,
                       kFormatoQuantidade);
    CriaCampoRelatorio(r.Detalhe, "ppDBTextDisponivel" + n, pipeline, "DISPONIVEL", {saldo, 0, largura - saldo - 1, 5},
                       kQuantidade, kFormatoQuantidade);

    // The footer's texts stand 2 below its rule, 5 high, inside its 8. The user is read from the
    // rows' USUARIO, from 148 to the right edge.
    auto* rodape = CriaBandaRelatorio<TppFooterBand>(r.Relatorio, "ppFooterBand" + n, 8);
    CriaReguaRelatorio(rodape, "ppLineRodape" + n, {0, 0, largura, 1});
    CriaRotuloRelatorio(rodape, "ppLabelSistema" + n, "Kavro - Sistemas Corporativos - RB", {0, 2, 60, 5}, kTexto);
    CriaRotuloRelatorio(rodape, "ppLabelEmissao" + n, "Emissão:", {62, 2, 14, 5}, kNegrito);
    CriaVariavelRelatorio(rodape, "ppSystemVariableEmissao" + n, TppVarType::vtPrintDateTime, {77, 2, 32, 5}, kTexto);
    CriaRotuloRelatorio(rodape, "ppLabelPagina" + n, "Pag.:", {111, 2, 9, 5}, kNegrito);
    CriaVariavelRelatorio(rodape, "ppSystemVariablePagina" + n, TppVarType::vtPageNo, {121, 2, 10, 5}, kTexto);
    CriaRotuloRelatorio(rodape, "ppLabelUsuario" + n, "Usuário:", {133, 2, 14, 5}, kNegrito);
    CriaCampoRelatorio(rodape, "ppDBTextUsuario" + n, pipeline, "USUARIO", {148, 2, largura - 148, 5}, kTexto);
}

// Every print starts its shading again from white, so its first row is grey also when the
// preview prints again.
void IniciaFaixa(TppShape* faixa)
{
    faixa->SetBrushColor(clWhite);
}

void AlternaFaixa(TppShape* faixa)
{
    // Grey turns white and any other colour turns grey. Since each print starts white and each row
    // flips before printing, the rows go grey, white, grey.
    faixa->SetBrushColor(faixa->BrushColor() == kCinza ? clWhite : kCinza);
}

void ColunaGrade(TDBGrid* grade, const std::string& campo, const std::string& titulo, int largura)
{
    // A width of 0 keeps the grid's own width for the column.
    TColumn* coluna = CriaColunaDBGrid(grade, campo, titulo);
    coluna->Title().Font().SetStyle({fsBold});
    coluna->Title().SetAlignment(taCenter);
    if (largura > 0) {
        coluna->SetWidth(largura);
    }
}

// The form's members that hold one kind's query, data source and report pipeline.
struct TConsultaTipo {
    TQuery*& Consulta;
    TDataSource*& Fonte;
    TppDBPipeline*& Pipeline;
};

void CriaConsulta(TComponent* form, const std::string& sufixo, const std::string& grupo, const std::string& juncao,
                  const std::string& filtro, const TConsultaTipo& c)
{
    // The query, its data source and the pipeline are chained: the pipeline reads the source,
    // which reads the query. So the grid and the report show the same rows.
    c.Consulta = CriaQuery(form, "Q_ConsultaEstoque" + sufixo);
    SqlConsultaEstoque(c.Consulta->SQL(), grupo, juncao, filtro);
    // The grid shows the quantities as the report prints them.
    c.Consulta->AfterOpen = [](TDataSet* consulta) {
        for (const char* campo : {"ESTOQUE", "VENDIDOS", "DISPONIVEL"}) {
            consulta->FieldByName(campo)->SetDisplayFormat(kFormatoQuantidade);
        }
    };
    c.Fonte = Cria<TDataSource>(form, "DS_ConsultaEstoque" + sufixo);
    c.Fonte->SetDataSet(c.Consulta);
    c.Pipeline = Cria<TppDBPipeline>(form, "BDEPipeline" + sufixo);
    c.Pipeline->SetDataSource(c.Fonte);
}

}  // namespace

TF_DigitacaoPedidoConsultaSaldo::TF_DigitacaoPedidoConsultaSaldo(TComponent* owner) : TF_Single_Form5(owner)
{
    SetName("F_DigitacaoPedidoConsultaSaldo");
    SetCaption("Consulta Saldo Estoque");
    SetClientWidth(855);
    SetClientHeight(466);

    ToolButton1 = Cria<TToolButton>(this, ToolBar1, "ToolButton1");
    ToolButton1->SetStyle(tbsSeparator);
    // The print button previews the report of the kind that FormShow read.
    SpeedButton1 = CriaBotao<TSpeedButton>(this, ToolBar1, "SpeedButton1", "&Imprime", "Imprimir o saldo");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    DBGrid1 = Cria<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetAlign(alClient);
    DBGrid1->SetReadOnly(true);
    ColunaGrade(DBGrid1, "DESCRICAO_PRODUTO", "Descrição Produto", 500);
    ColunaGrade(DBGrid1, "ESTOQUE", "Alocado ", 0);
    ColunaGrade(DBGrid1, "VENDIDOS", "Vendidos", 58);
    ColunaGrade(DBGrid1, "DISPONIVEL", "Saldo p/ Venda", 94);
    // The fourth column, the balance, gets its own background.
    DBGrid1->Columns()[3]->SetColor(kSaldo);

    // The region kind is grouped by the region's three-digit code and name, uses the allocations
    // per region, and is filtered by :REGIAO_VENDA.
    CriaConsulta(
        this, "R", "TO_CHAR(RV.SEQUENCIAL_REGIAO_VENDA, '000') || ' - ' || RV.NOME REGIAO_VENDA",
        "  JOIN KAVRO_VEN.DISPONIBILIDADE_REGIAO D ON D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO\n"
        "  JOIN KAVRO_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = D.SEQUENCIAL_REGIAO_VENDA",
        "   AND D.SEQUENCIAL_REGIAO_VENDA = :REGIAO_VENDA", {Q_ConsultaEstoqueR, DS_ConsultaEstoqueR, BDEPipelineR});

    // The team kind is grouped by team code and description, uses the allocations per team, and is
    // filtered by :CODIGO_EQUIPE_VENDA.
    CriaConsulta(this, "E", "EV.CODIGO_EQUIPE_VENDA || ' - ' || EV.DESCRICAO EQUIPE_VENDA",
                 "  JOIN KAVRO_VEN.DISPONIBILIDADE_EQUIPE_VENDA D ON D.ID_DISPONIBILIDADE_PRODUTO = "
                 "DP.ID_DISPONIBILIDADE_PRODUTO\n"
                 "  JOIN KAVRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = D.ID_EQUIPE_VENDA",
                 "   AND EV.CODIGO_EQUIPE_VENDA = :CODIGO_EQUIPE_VENDA",
                 {Q_ConsultaEstoqueE, DS_ConsultaEstoqueE, BDEPipelineE});

    // Band numbers 1 and 2 match the form's ppDetailBand1 and ppDetailBand2; each report fills the
    // form's members for its kind.
    CriaRelatorio(this, BDEPipelineR, "R", 1, "Região de Venda:", "REGIAO_VENDA",
                  {RB_RelatorioR, ppDetailBand1, ppShape1, imageR});
    // Each print restarts the report's shading and loads its logo; each row flips its shade.
    RB_RelatorioR->BeforePrint = [this](TObject* s) { RB_RelatorioRBeforePrint(s); };
    ppDetailBand1->BeforePrint = [this](TObject* s) { ppDetailBand1BeforePrint(s); };

    CriaRelatorio(this, BDEPipelineE, "E", 2, "Equipe de Venda:", "EQUIPE_VENDA",
                  {RB_RelatorioE, ppDetailBand2, ppShape2, imageE});
    RB_RelatorioE->BeforePrint = [this](TObject* s) { RB_RelatorioEBeforePrint(s); };
    ppDetailBand2->BeforePrint = [this](TObject* s) { ppDetailBand2BeforePrint(s); };

    // The show handler already set keeps running, before FormShow.
    auto baseShow = OnShow;
    OnShow = [this, baseShow](TObject* s) {
        baseShow(s);
        FormShow(s);
    };
}

TF_DigitacaoPedidoConsultaSaldo::~TF_DigitacaoPedidoConsultaSaldo() = default;

void TF_DigitacaoPedidoConsultaSaldo::FormShow(TObject* /*Sender*/)
{
    // The company is read from the list's company query on each show.
    const Variant empresa = F_DigitacaoPedido->Q_Empresa->FieldByName("CODIGO_EMPRESA")->Value();
    // The kind is read again on each show and kept. The print button goes by this stored value, so
    // it shows nothing until the form has been shown.
    vFiltro_digitacao_pedido =
        VarToStr(BuscaValor("KAVRO_VEN.PARAMETROS", "FILTRO_DIGITACAO_PEDIDO", "CODIGO_EMPRESA", "", empresa));
    // Only the first day of the list's period counts.
    const TDateTime dia = DateOf(F_DigitacaoPedido->Data->Date());
    // Points the grid at the kind's rows and closes the query so the new parameters apply when it
    // reopens. Then it binds the company and the day, and hands back the parameters for the kind's
    // own filter.
    auto abre = [&](TQuery* consulta, TDataSource* fonte) -> TParams& {
        DBGrid1->SetDataSource(fonte);
        consulta->Close();
        consulta->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
        consulta->ParamByName("DATA")->SetAsDate(dia);
        return consulta->Params();
    };
    // The list's region goes through StrToInt, which raises on text that is not a whole number;
    // the team code is trimmed. With any other kind no query opens and the grid keeps its earlier
    // source.
    if (vFiltro_digitacao_pedido == "R") {
        abre(Q_ConsultaEstoqueR, DS_ConsultaEstoqueR)
            .ParamByName("REGIAO_VENDA")
            ->SetAsInteger(StrToInt(F_DigitacaoPedido->RegVenda()));
        Q_ConsultaEstoqueR->Open();
    } else if (vFiltro_digitacao_pedido == "E") {
        abre(Q_ConsultaEstoqueE, DS_ConsultaEstoqueE)
            .ParamByName("CODIGO_EQUIPE_VENDA")
            ->SetAsString(Trim(F_DigitacaoPedido->EqpVenda()));
        Q_ConsultaEstoqueE->Open();
    }
}

void TF_DigitacaoPedidoConsultaSaldo::SpeedButton1Click(TObject* /*Sender*/)
{
    // The report follows the same stored kind; with another kind the button does nothing.
    TppReport* relatorio = nullptr;
    if (vFiltro_digitacao_pedido == "R") {
        relatorio = RB_RelatorioR;
    } else if (vFiltro_digitacao_pedido == "E") {
        relatorio = RB_RelatorioE;
    }
    if (relatorio == nullptr) {
        return;
    }
    // The report goes to the screen, inside the preview form.
    relatorio->SetDeviceType(dtScreen);
    F_Preview = NewForm<TF_Preview>(this);
    // The guard frees the preview when Execute returns or raises.
    const TScopeExit libera([] {
        if (F_Preview != nullptr) {
            F_Preview->Free();
        }
    });
    F_Preview->Execute(relatorio);
}

void TF_DigitacaoPedidoConsultaSaldo::RB_RelatorioRBeforePrint(TObject* /*Sender*/)
{
    // Every print, reprints from the preview included, starts the shading from white and loads the
    // logo into this report's image.
    IniciaFaixa(ppShape1);
    CarregaLogotipo(imageR);
}

void TF_DigitacaoPedidoConsultaSaldo::RB_RelatorioEBeforePrint(TObject* /*Sender*/)
{
    IniciaFaixa(ppShape2);
    CarregaLogotipo(imageE);
}

void TF_DigitacaoPedidoConsultaSaldo::ppDetailBand1BeforePrint(TObject* /*Sender*/)
{
    // Each row flips its shade before it prints.
    AlternaFaixa(ppShape1);
}

void TF_DigitacaoPedidoConsultaSaldo::ppDetailBand2BeforePrint(TObject* /*Sender*/)
{
    AlternaFaixa(ppShape2);
}

// Inconsistency list and report: the header carries the session company and the server's day as
// the period; the report prints every recorded row with its whole description.
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "framework/U_Componentes.h"
#include "framework/U_ComponentesRelatorio.h"
#include "framework/U_FuncoesBanco.h"
#include "grid/Column.h"
#include "grid/Summary.h"
#include "rtl/SysUtils.h"

// Lists the recorded accounting inconsistencies in a grid and prints them as a report, both fed by
// one query through DS_Inconsistencia. FormCreate works out the company name and the period text
// once. RelatorioBeforePrint puts them into the header labels before each print, and B_Imprime
// sends the report straight to the printer.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(TComponent* owner)
    : TF_Single_Form5(owner)
{
    SetName("F_ProcessarContabilizacaoInconsistencia");
    SetCaption("Inconsistências Contábeis");

    B_Imprime = Cria<TToolButton>(this, ToolBar1, "B_Imprime");
    B_Imprime->SetCaption("&Imprime");
    B_Imprime->SetHint("Imprimir o relatório");
    B_Imprime->OnClick = [this](TObject* Sender) { B_ImprimeClick(Sender); };

    Q_Inconsistencia = CriaQuery(this, "Q_Inconsistencia");
    // Besides every column, descricao holds the first 250 characters of descricao_erro for the
    // grid; rows come ordered by date, then by especie.
    Q_Inconsistencia->SQL().SetText(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from kavro_fis.inconsistencia_contabilizacao i order "
        "by i.data, i.especie");
    DS_Inconsistencia = Cria<TDataSource>(this, "DS_Inconsistencia");
    DS_Inconsistencia->SetDataSet(Q_Inconsistencia);

    // Both bind to DS_Inconsistencia, so they run after it is created.
    montaGrade();
    montaRelatorio();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::montaGrade()
{
    cxGrid1 = Cria<TcxGrid>(this, this, "cxGrid1");
    cxGrid1->SetAlign(alClient);
    cxGrid1DBTableView1 = cxGrid1->CreateView<TcxGridDBTableView>();
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController().SetDataSource(DS_Inconsistencia);
    cxGrid1DBTableView1->OptionsView().SetFooter(true);
    cxGrid1Level1 = CriaNivelGrade(cxGrid1, "cxGrid1Level1", cxGrid1DBTableView1);

    struct Coluna {
        const char* field;
        const char* caption;
    };
    // The grid shows its columns in this order; the report lays the same fields out in another
    // order.
    const Coluna colunas[] = {{"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
                              {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"}};
    for (const Coluna& c : colunas) {
        TcxGridDBColumn* coluna = CriaColunaGrade(cxGrid1DBTableView1, c.field, c.caption);
        coluna->SetHeaderAlignmentHorz(taCenter);
        if (std::string(c.field) == "CODIGO_EMPRESA") {
            // The only footer summary: a row count under the company column.
            cxGrid1DBTableView1->DataController().Summary().FooterSummaryItems().Add(coluna, skCount, "Total:,0");
        }
    }
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    ppDB_Inconsistencia = Cria<TppDBPipeline>(this, "ppDB_Inconsistencia");
    ppDB_Inconsistencia->SetDataSource(DS_Inconsistencia);
    Relatorio = Cria<TppReport>(this, "Relatorio");
    Relatorio->SetDataPipeline(ppDB_Inconsistencia);
    Relatorio->SetShowPrintDialog(false);
    Relatorio->BeforePrint = [this](TObject* Sender) { RelatorioBeforePrint(Sender); };

    // The report's own font throughout; the description stretches the row to all its lines.
    auto* header = CriaBandaRelatorio<TppHeaderBand>(Relatorio, "", 30);
    // Header captions sit at the same left edges as the detail fields below, so each caption heads
    // its own field.
    CriaRotuloRelatorio(header, "", "Relação Inconsistências Contabilização", {60, 2, 90, 5});
    CriaRotuloRelatorio(header, "", "Empresa:", {2, 10, 20, 5});
    // Empty here; RelatorioBeforePrint fills this label and pplbPeriodo.
    pplbEmpresa = CriaRotuloRelatorio(header, "pplbEmpresa", "", {24, 10, 120, 5});
    CriaRotuloRelatorio(header, "", "Período:", {2, 16, 20, 5});
    pplbPeriodo = CriaRotuloRelatorio(header, "pplbPeriodo", "", {24, 16, 80, 5});
    CriaRotuloRelatorio(header, "", "Empresa", {2, 24, 16, 5});
    CriaRotuloRelatorio(header, "", "Espécie", {20, 24, 16, 5});
    CriaRotuloRelatorio(header, "", "Documento", {38, 24, 24, 5});
    CriaRotuloRelatorio(header, "", "Descrição", {64, 24, 80, 5});
    CriaRotuloRelatorio(header, "", "Data", {146, 24, 20, 5});
    CriaRotuloRelatorio(header, "", "Chave", {168, 24, 28, 5});

    auto* detail = CriaBandaRelatorio<TppDetailBand>(Relatorio, "", 6);
    TppDBPipeline* p = ppDB_Inconsistencia;
    CriaCampoRelatorio(detail, "", p, "CODIGO_EMPRESA", {2, 0.5, 16, 5});
    CriaCampoRelatorio(detail, "", p, "ESPECIE", {20, 0.5, 16, 5});
    CriaCampoRelatorio(detail, "", p, "DOCUMENTO", {38, 0.5, 24, 5});
    CriaCampoRelatorio(detail, "", p, "DATA", {146, 0.5, 20, 5});
    CriaCampoRelatorio(detail, "", p, "CHAVE", {168, 0.5, 28, 5});
    // A memo on the full DESCRICAO_ERRO, not on the 250-character DESCRICAO the grid shows.
    CriaMemoRelatorio(detail, "", p, "DESCRICAO_ERRO", {64, 0.5, 80, 5});

    auto* footer = CriaBandaRelatorio<TppFooterBand>(Relatorio, "", 8);
    CriaRotuloRelatorio(footer, "", "Kavro Vendas", {2, 1, 40, 5});
    CriaRotuloRelatorio(footer, "", "Emissão:", {90, 1, 16, 5});
    // The footer shows the print date and the page number from report variables.
    CriaVariavelRelatorio(footer, "", TppVarType::vtDate, {107, 1, 24, 5});
    CriaRotuloRelatorio(footer, "", "Pag.:", {170, 1, 10, 5});
    CriaVariavelRelatorio(footer, "", TppVarType::vtPageNo, {181, 1, 12, 5});
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // The name of the session company, looked up once at creation.
    sEmpresaContabil = RazaoSocialEmpresa(EmpresaAtual().AsFloat());
    sPeriodoContabil = DateToStr(DataHoraServidor());
    // Both ends of the period are the server's date at creation, so the text shows the same day on
    // both sides of " a ". A form kept open past midnight keeps the earlier day.
    sPeriodoContabil += " a " + DateToStr(DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(TObject* /*Sender*/)
{
    // The device is set to the printer on every print. Because the print dialog was turned off at
    // creation, the report goes straight out.
    Relatorio->SetDeviceType("Printer");
    Relatorio->Print();
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(TObject* /*Sender*/)
{
    // Copies the texts computed in FormCreate, so every print carries the same company and period.
    pplbEmpresa->SetCaption(sEmpresaContabil);
    pplbPeriodo->SetCaption(sPeriodoContabil);
}

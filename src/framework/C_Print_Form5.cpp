// The print form base. There is no spreadsheet application to automate here: both spreadsheet
// exports write the file through the workbook layer, and opening it starts the office suite's
// program through a launcher, never through a shell.
#include "framework/C_Print_Form5.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "db/DataSet.h"
#include "framework/C_Form5.h"
#include "framework/U_Componentes.h"
#include "framework/U_Preview.h"
#include "framework/U_RelatorioExportar.h"
#include "lang/siComp.h"
#include "reports/ppReport.h"
#include "rtl/Files.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/WinApi.h"
#include "workbook/XLSReadWrite.h"

// environ hands this process's environment to the child through posix_spawnp.
extern char** environ;

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

// Starts the program found on the path with its own argument vector; the child is not waited for
// (the spreadsheet stays open after the export), only reaped when it has already ended.
void lancaPrograma(const std::string& programa, const std::vector<std::string>& argumentos)
{
    std::vector<std::string> textos{programa};
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (std::string& t : textos) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int erro = posix_spawnp(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ);
    if (erro != 0) {
        throw Exception("Não foi possível iniciar " + programa + ": " + std::strerror(erro));
    }
    int status = 0;
    waitpid(pid, &status, WNOHANG);
}

// The current launcher, a function-local static set to lancaPrograma on first use;
// SetLancadorPrograma swaps it and AbrePlanilhaOpenOffice reads it.
TLancadorPrograma& lancador()
{
    static TLancadorPrograma atual = lancaPrograma;
    return atual;
}

// Flat buttons of the bar, placed on it afterwards in the bar's own order.
TSpeedButton* botao(TF_Print_Form5* form, const std::string& name, const std::string& caption, const std::string& hint)
{
    // No parent yet: the constructor places the buttons on ToolBar1 in the bar's order.
    TSpeedButton* b = CriaBotaoBarra(form, nullptr, name, caption, hint);
    b->SetFlat(true);
    return b;
}

// True when the file is absent or the user answers Yes; No returns false and the export ends with
// no message.
bool sobrescreve(const std::string& caminho)
{
    return !FileExists(caminho) ||
           MessageDlg("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?", mtWarning,
                      {mbYes, mbNo}, 0) == mrYes;
}

TWorkbookFormat formatoDoCaminho(const std::string& caminho)
{
    return TWorkbook::FormatOfPath(caminho);
}

// Widths are counted from the spreadsheet's default column width.
constexpr double kLarguraPadrao = 8.43;

// A width of zero or less counts as the default 8.43, so a column not sized yet compares against
// that.
double largura(const TWorksheet& planilha, int coluna)
{
    const double w = planilha.ColumnWidth(coluna);
    return w > 0 ? w : kLarguraPadrao;
}

}  // namespace

// Returns the previous launcher; an empty one restores lancaPrograma, so a caller can put back
// what it received.
TLancadorPrograma SetLancadorPrograma(TLancadorPrograma novo)
{
    return std::exchange(lancador(), novo ? std::move(novo) : TLancadorPrograma(lancaPrograma));
}

TF_Print_Form5::TF_Print_Form5(TComponent* owner) : TForm(owner)
{
    SetName("F_Print_Form5");
    SetCaption("Relatorio");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu});
    SetPosition(poScreenCenter);
    SetClientWidth(481);
    SetClientHeight(199);
    SetKeyPreview(true);

    PrintDialog1 = Cria<TPrintDialog>(this, "PrintDialog1");
    PrintDialog1->SetOptions({poPageNums});
    const TBarraFerramentas barra = CriaBarraFerramentas(this, this, 70, 26);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_ToolBar->SetHeight(37);
    Panel_TopToolBar = barra.Panel_TopToolBar;
    Panel_TopToolBar->SetHeight(5);
    ToolBar1 = barra.ToolBar1;
    B_Sair = botao(this, "B_Sair", "&Sair", "Fechar a janela");
    B_Imprime = botao(this, "B_Imprime", "&Imprime", "Imprimir o relatório");
    B_Visualiza = botao(this, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
    Bevel_Panel = barra.Bevel_Panel;
    B_Envia = botao(this, "B_Envia", "&Envia", "Enviar E-mail");
    // Envia and Exportar are hidden and get no handler here.
    B_Envia->SetVisible(false);
    siLang_F_Print_Form5 = Cria<TsiLang>(this, "siLang_F_Print_Form5");
    siLang_F_Print_Form5->SetLangDispatcherName("DataModule_Library.siLangDispatcher_Main");
    B_Exportar = botao(this, "B_Exportar", "E&xportar", "Exportar");
    B_Exportar->SetVisible(false);
    ToolButton1 = Cria<TToolButton>(this, nullptr, "ToolButton1");
    ToolButton1->SetStyle(tbsDivider);
    XLS = Cria<TXLSReadWrite>(this, "XLS");
    XLS->SetVersion(xvExcel2007);
    // The bar shows them in this order.
    for (TControl* c :
         std::initializer_list<TControl*>{B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair, ToolButton1}) {
        c->SetParent(ToolBar1);
    }

    // Each list holds Portuguese, Spanish and English texts, in that order.
    siLang_F_Print_Form5->AddFormCaption({"Relatorio", "Reporte", "Report"});
    siLang_F_Print_Form5->AddCaption("B_Visualiza", {"&Visualiza", "&Ver", "&View"});
    siLang_F_Print_Form5->AddCaption("B_Imprime", {"&Imprime", "&Imprime", "&Print"});
    siLang_F_Print_Form5->AddCaption("B_Envia", {"&Envia", "&Envia", "&Send"});
    siLang_F_Print_Form5->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    siLang_F_Print_Form5->AddHint(
        "B_Visualiza", {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"});
    siLang_F_Print_Form5->AddHint("B_Imprime", {"Imprimir o relatório", "Imprimir el informe", "Print the report"});
    siLang_F_Print_Form5->AddHint("B_Envia", {"Enviar E-mail", "Enviar correo", "Send E-mail"});
    siLang_F_Print_Form5->AddHint("B_Sair", {"Fechar a janela", "Cierre la ventana", "Close the window"});

    // FormCreate later takes over the handlers of B_Visualiza and B_Imprime and runs them through
    // Protegido.
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    B_Imprime->OnClick = [this](TObject* s) { B_ImprimeClick(s); };
    B_Visualiza->OnClick = [this](TObject* s) { B_VisualizaClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyPress = [this](TObject* s, Char& k) { FormKeyPress(s, k); };
}

// Clears the global only when it points here, so destroying another instance leaves it.
TF_Print_Form5::~TF_Print_Form5()
{
    if (F_Print_Form5 == this) {
        F_Print_Form5 = nullptr;
    }
}

// Whatever handlers the two buttons hold when OnCreate runs are kept as EventoVisualizaFilho and
// EventoImprimeFilho and replaced by the guarded ones, so a form that sets them must do so before
// that point.
void TF_Print_Form5::FormCreate(TObject* /*Sender*/)
{
    Application->ProcessMessages();
    EventoVisualizaFilho = std::move(B_Visualiza->OnClick);
    EventoImprimeFilho = std::move(B_Imprime->OnClick);
    B_Visualiza->OnClick = [this](TObject* s) { VisualizaProtegido(s); };
    B_Imprime->OnClick = [this](TObject* s) { ImprimeProtegido(s); };
    BotaoClicado = false;
}

// One report at a time: a second click while the first still runs ends silently with Abort; the
// guard clears BotaoClicado on every exit, an exception included, and an empty stored handler does
// nothing.
void TF_Print_Form5::Protegido(const TNotifyEvent& evento, TObject* Sender)
{
    // The field being edited is left first, so its exit checks run before the report starts.
    SetActiveControl(nullptr);
    if (BotaoClicado) {
        Abort();
    }
    BotaoClicado = true;
    const TScopeExit libera([this] { BotaoClicado = false; });
    if (evento) {
        evento(Sender);
    }
}

void TF_Print_Form5::VisualizaProtegido(TObject* Sender)
{
    Protegido(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ImprimeProtegido(TObject* Sender)
{
    Protegido(EventoImprimeFilho, Sender);
}

void TF_Print_Form5::FormShow(TObject* /*Sender*/) {}

void TF_Print_Form5::B_VisualizaClick(TObject* /*Sender*/) {}

void TF_Print_Form5::B_ImprimeClick(TObject* /*Sender*/) {}

void TF_Print_Form5::B_SairClick(TObject* /*Sender*/)
{
    Close();
}

void TF_Print_Form5::ToolButton6Click(TObject* /*Sender*/)
{
    Close();
}

// Only shows the print dialog; its answer is ignored.
void TF_Print_Form5::B_ConfiguraClick(TObject* /*Sender*/)
{
    (void)PrintDialog1->Execute();
}

void TF_Print_Form5::FormKeyPress(TObject* /*Sender*/, Char& Key)
{
    RegraEnter(*this, Key);
}

// The unique_ptr frees the form CreateForm put in F_Preview on every exit, so an exception from
// Execute doesn't leave it behind.
void TF_Print_Form5::Preview(TObject* /*Sender*/, TppReport* Relatorio)
{
    Application->CreateForm(F_Preview);
    const std::unique_ptr<TF_Preview, void (*)(TF_Preview*)> preview(F_Preview, [](TF_Preview* f) { f->Free(); });
    preview->Execute(Relatorio);
}

// Row 0 holds the display names and each record goes on the next row; NumeroTotalColunas 0 means
// every field. A cell's type comes from its text: a number if it parses as one, else a date and
// time, else text. Widths only grow: a 4-letter name stays under 8.43, a 12-character value sets
// 17 (length plus 5).
void TF_Print_Form5::exportar_excel(TDataSet* Q_Registro, const std::string& Caminho, int NumeroTotalColunas)
{
    if (!sobrescreve(Caminho)) {
        return;
    }
    TWorkbook livro;
    TWorksheet& planilha = livro.AddSheet("Plan1");
    const int colunas = NumeroTotalColunas == 0 ? Q_Registro->FieldCount() : NumeroTotalColunas;
    Q_Registro->First();
    const TCursor cursor = Cursor();
    SetCursor(crSQLWait);
    // The previous cursor comes back on every exit.
    const TScopeExit restaura([this, cursor] { SetCursor(cursor); });
    for (int r = 1; !Q_Registro->Eof(); ++r, Q_Registro->Next()) {
        for (int c = 1; c <= colunas; ++c) {
            TField* campo = Q_Registro->Fields(c - 1);
            const int col = c - 1;
            if (r == 1) {
                const std::string nome = campo->DisplayName();
                if (largura(planilha, col) < Length(nome)) {
                    planilha.SetColumnWidth(col, Length(nome) + 3);
                }
                planilha.SetText(0, col, nome);
            }
            const std::string texto = campo->AsString();
            if (!campo->IsNull() && largura(planilha, col) < Length(texto)) {
                planilha.SetColumnWidth(col, Length(texto) + 5);
            }
            double numero = 0;
            TDateTime data = 0;
            if (TryStrToFloat(texto, numero)) {
                planilha.SetNumber(r, col, numero);
            } else if (TryStrToDateTime(texto, data)) {
                planilha.SetDateTime(r, col, data);
            } else {
                planilha.SetText(r, col, texto);
            }
        }
    }
    livro.SaveToFile(Caminho, formatoDoCaminho(Caminho));
    MessageDlg("Relatório exportado com sucesso", mtInformation, {mbOK}, 0);
}

// Types come from each field's data type rather than its text, and the XLS component's first sheet
// is cleared and reused.
void TF_Print_Form5::exportar_excel2(TDataSet* Q_Registro, const std::string& Caminho)
{
    try {
        XLS->ClearSheet(0);
        XLS->SetFileName(Caminho);
        XLS->Add();
        XLS->Sheets(0).SetName("Relatório");
        TWorksheet& planilha = XLS->Sheets(0);
        for (int c = 0; c < Q_Registro->FieldCount(); ++c) {
            XLS->AddColumn(0, c);
            planilha.SetText(0, c, Q_Registro->Fields(c)->DisplayName());
        }
        Q_Registro->First();
        for (int n = 1; !Q_Registro->Eof(); ++n, Q_Registro->Next()) {
            for (int c = 0; c < Q_Registro->FieldCount(); ++c) {
                TField* campo = Q_Registro->Fields(c);
                if (campo->IsNull()) {
                    planilha.SetText(n, c, "");  // a cell of its own, with nothing in it
                    continue;
                }
                switch (campo->DataType()) {
                    case ftFloat:
                        planilha.SetNumber(n, c, campo->AsFloat());
                        break;
                    case ftInteger:
                        planilha.SetInteger(n, c, campo->AsInteger());
                        break;
                    case ftDate:
                    case ftDateTime:
                        planilha.SetDateTime(n, c, campo->AsDateTime());
                        break;
                    default:
                        // Small integers, currency, BCD, large integers, texts and the rest: as shown.
                        planilha.SetText(n, c, campo->DisplayText());
                        break;
                }
            }
        }
        // The component writes XLSX; a path that asks for ".xls" gets the format it names.
        XLS->SetVersion(formatoDoCaminho(Caminho) == TWorkbookFormat::wfXLS ? xvExcel97 : xvExcel2007);
        XLS->Write();
        if (Application->MessageBox("Exportação concluída! \r\nDeseja visualizar a planilha?",
                                    ".:: Processo Concluído ::.", MB_YESNO | MB_ICONQUESTION) == IDYES) {
            AbrePlanilha(Caminho);
        }
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        MessageDlg("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
                   mtInformation, {mbOK}, 0);
    }
}

// After the overwrite check the report prints to the PDF file at Caminho without the print dialog.
void TF_Print_Form5::exportar_pdf(TppReport* Relatorio, const std::string& Caminho)
{
    if (!sobrescreve(Caminho)) {
        return;
    }
    Relatorio->SetDeviceType(dtPDFFile);
    Relatorio->SetTextFileName(Caminho);
    Relatorio->SetShowPrintDialog(false);
    Relatorio->Print();
    MessageDlg("Relatório exportado com sucesso", mtInformation, {mbOK}, 0);
}

// The dialog gets the dataset, the report and the column count, and is freed on every exit.
void TF_Print_Form5::exportar_relatorio(TDataSet* Q_Registro, TppReport* Relatorio, int NumeroTotalColunas)
{
    Application->CreateForm(F_RelatorioExportar);
    const std::unique_ptr<TF_RelatorioExportar, void (*)(TF_RelatorioExportar*)> dialogo(
        F_RelatorioExportar, [](TF_RelatorioExportar* f) { f->Free(); });
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = Relatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->ShowModal();
}

// Tries Excel, then the office suite, swallowing each Exception; only when both raise does the
// warning show. AbrePlanilhaExcel always raises here, so the office suite is the one that opens.
void TF_Print_Form5::AbrePlanilha(const std::string& Caminho)
{
    try {
        AbrePlanilhaExcel(Caminho);
        return;
    } catch (const Exception&) {
    }
    try {
        AbrePlanilhaOpenOffice(Caminho);
        return;
    } catch (const Exception&) {
    }
    Application->MessageBox(
        "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum destes "
        "softwares estão instalado!",
        ".:: Advertência ::.", MB_ICONWARNING);
}

void TF_Print_Form5::AbrePlanilhaExcel(const std::string& /*Caminho*/)
{
    // ExcelApp is cleared and the call raises, so AbrePlanilha moves on to the office suite.
    ExcelApp = Variant::Null();
    throw Exception("Excel.Application: não há automação do Excel neste sistema");
}

void TF_Print_Form5::AbrePlanilhaOpenOffice(const std::string& Caminho)
{
    // The launcher is copied first, so a swap during the call doesn't affect it. It runs soffice
    // --calc with the path; a failed start raises before DocOpenOffice is set, and AbrePlanilha
    // then shows its warning.
    const TLancadorPrograma lanca = lancador();
    lanca("soffice", {"--calc", Caminho});
    DocOpenOffice = Variant(Caminho);
}

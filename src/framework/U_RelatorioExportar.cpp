// The export dialog. It stays open after an export, so the user can export again.
#include "framework/U_RelatorioExportar.h"

#include "framework/C_Print_Form5.h"
#include "framework/U_Componentes.h"
#include "grid/Editors.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"

// Points at the open export dialog. The destructor clears it only while it still points at the
// instance being destroyed, so freeing some other instance leaves it alone.
TF_RelatorioExportar* F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(TComponent* owner) : TF_Consult_Form5(owner)
{
    SetName("F_RelatorioExportar");
    SetCaption("Exportar");
    SetClientWidth(489);
    SetClientHeight(168);
    B_Localiza->SetCaption("&Salvar");
    B_Localiza->SetHint("Salvar");
    b_detalhe->SetVisible(false);
    b_imprime->SetVisible(false);

    Label1 = CriaRotulo(this, this, "Label1", "Formato");
    cxComboFormaExportar = Cria<TcxComboBox>(this, this, "cxComboFormaExportar");
    cxComboFormaExportar->Items().Add("Excel");
    cxComboFormaExportar->Items().Add("PDF");
    Label2 = CriaRotulo(this, this, "Label2", "Caminho");
    caminho = Cria<TEdit>(this, this, "caminho");
    b_arquivo = Cria<TSpeedButton>(this, this, "b_arquivo");
    b_arquivo->SetCaption("...");
    SaveDialog1 = Cria<TSaveDialog>(this, "SaveDialog1");
    // The default extension is the spreadsheet one whatever the format box shows. For PDF, the
    // save button appends ".pdf" itself when the path lacks it.
    SaveDialog1->SetDefaultExt("xlsx");

    b_arquivo->OnClick = [this](TObject* s) { b_arquivoClick(s); };
    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    if (F_RelatorioExportar == this) {
        F_RelatorioExportar = nullptr;
    }
}

void TF_RelatorioExportar::FormCreate(TObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // The print form is created with this dialog and freed in FormDestroy, so both exports in
    // B_LocalizaClick find it for as long as the dialog lives.
    Application->CreateForm(F_Print_Form5);
}

void TF_RelatorioExportar::FormShow(TObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Each showing selects the spreadsheet item again, so a format chosen during an earlier
    // showing is not kept.
    cxComboFormaExportar->SetItemIndex(cxComboFormaExportar->Items().IndexOf("Excel"));
}

void TF_RelatorioExportar::FormDestroy(TObject* Sender)
{
    TF_Single_Form5::FormDestroy(Sender);
    if (F_Print_Form5 != nullptr) {
        F_Print_Form5->Free();
    }
}

void TF_RelatorioExportar::b_arquivoClick(TObject* /*Sender*/)
{
    if (SaveDialog1->Execute()) {
        caminho->SetText(SaveDialog1->FileName());
    }
}

void TF_RelatorioExportar::B_LocalizaClick(TObject* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const std::string arquivo = caminho->Text();
    // An empty path shows the message, moves the focus to the path box and exports nothing. The
    // base handler above has already run by then.
    if (arquivo.empty()) {
        MessageDlg("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!", mtInformation, {mbOK},
                   0);
        caminho->SetFocus();
        return;
    }
    if (cxComboFormaExportar->Text() == "PDF") {
        // A path that already ends with the extension keeps it once.
        const bool temExtensao = SameText(ExtractFileExt(arquivo), ".pdf");
        // Example: a path ending in "relatorio" is saved as "relatorio.pdf", and one ending in
        // ".PDF" stays as typed because the comparison ignores case. A path ending in
        // "relatorio.xlsx" becomes "relatorio.xlsx.pdf".
        F_Print_Form5->exportar_pdf(ppRelatorio, temExtensao ? arquivo : arquivo + ".pdf");
    } else if (cxComboFormaExportar->Text() == "Excel") {
        // The spreadsheet export takes the path exactly as typed, with no extension added, and
        // writes the dataset the caller placed in Q_Registro. Format text that matches neither
        // item exports nothing.
        F_Print_Form5->exportar_excel2(Q_Registro, arquivo);
    }
}

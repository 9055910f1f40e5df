// TF_Print_Form5: the base of the report parameter forms, a white tool bar of report buttons over
// a free area for the descendant's parameters. It guards the descendant's preview and print
// handlers against a second click while one runs, moves the focus with Enter, translates its own
// captions, and offers the preview of a banded report and the exports of a query or a report to a
// spreadsheet or PDF file. The host builds its certificate forms on this class too, so its layout
// (components, then fields, in this order) is shared and it keeps the default visibility.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/KavroShared.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TDataSet;
class TQuery;
class TppReport;
class TsiLang;
class TXLSReadWrite;

class KAVRO_SHARED TF_Print_Form5 : public TForm {
public:
    explicit TF_Print_Form5(TComponent* owner);

    TPrintDialog* PrintDialog1;
    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TSpeedButton* B_Sair;
    TSpeedButton* B_Imprime;
    TSpeedButton* B_Visualiza;
    TBevel* Bevel_Panel;
    TSpeedButton* B_Envia;
    TsiLang* siLang_F_Print_Form5;
    TSpeedButton* B_Exportar;
    TToolButton* ToolButton1;
    TXLSReadWrite* XLS;

private:
    bool BotaoClicado = false;
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;
    Variant ExcelApp;
    Variant OpenOffice;
    Variant OpenDesktop;
    Variant DocOpenOffice;

public:
    TQuery* MainTable = nullptr;
    TppReport* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    std::string caminho;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void B_VisualizaClick(TObject* Sender);
    void B_ImprimeClick(TObject* Sender);
    void B_SairClick(TObject* Sender);
    void ToolButton6Click(TObject* Sender);
    void B_ConfiguraClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, Char& Key);
    // Shows the report in the preview, modally; the preview is freed also when it fails.
    void Preview(TObject* Sender, TppReport* Relatorio);

    // The query's rows into a new workbook at the path, by the path's extension (".xls" is XLS,
    // otherwise XLSX): names in row 1, then each value as a number, else a date-time, else text.
    // NumeroTotalColunas 0 means every field.
    void exportar_excel(TDataSet* Q_Registro, const std::string& Caminho, int NumeroTotalColunas);
    // The query into the sheet "Relatório" through XLS, then the offer to open the file. Floats and
    // integers go as numbers, dates as date-times, every other type as its display text, a null as
    // an empty text cell. XLSX, or BIFF8 when the path ends in ".xls".
    void exportar_excel2(TDataSet* Q_Registro, const std::string& Caminho);
    void exportar_pdf(TppReport* Relatorio, const std::string& Caminho);
    // Opens the export dialog for the query and the report.
    void exportar_relatorio(TDataSet* Q_Registro, TppReport* Relatorio, int NumeroTotalColunas);

    void AbrePlanilha(const std::string& Caminho);
    void AbrePlanilhaExcel(const std::string& Caminho);
    void AbrePlanilhaOpenOffice(const std::string& Caminho);

    [[nodiscard]] bool Clicado() const { return BotaoClicado; }

protected:
    ~TF_Print_Form5() override;

private:
    void VisualizaProtegido(TObject* Sender);
    void ImprimeProtegido(TObject* Sender);
    void Protegido(const TNotifyEvent& evento, TObject* Sender);
};

// Starts a program with its arguments, never through a shell; fails when it cannot be started.
using TLancadorPrograma = std::function<void(const std::string& programa, const std::vector<std::string>& argumentos)>;
// The launcher the office suite is started through; gives back the previous one (tests record).
KAVRO_SHARED TLancadorPrograma SetLancadorPrograma(TLancadorPrograma lancador);

extern KAVRO_SHARED TF_Print_Form5* F_Print_Form5;

// The print form base as its descendants and users meet it: the second-click guard, the Enter rule
// in a data grid, the spreadsheet exports read back by independent readers with the offer to open
// the file, and the export dialog writing a PDF.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "db/ClientDataSet.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_RelatorioExportar.h"
#include "grid/Editors.h"
#include "reports/ppReport.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "support/Bases.h"
#include "support/ReportExpect.h"
#include "support/WorkbookRead.h"
#include "vcl/DBGrids.h"
#include "workbook/XLSReadWrite.h"

using basestest::BasesTest;

namespace {

namespace fs = std::filesystem;

// A report parameter form as descendants build one: its own print handler, bound before the base's
// creation step moves it behind the guard.
class TF_ImprimeTeste : public TF_Print_Form5 {
public:
    explicit TF_ImprimeTeste(TComponent* owner) : TF_Print_Form5(owner)
    {
        SetName("F_ImprimeTeste");
        B_Imprime->OnClick = [this](TObject*) {
            ++impressoes;
            if (falha) {
                throw Exception("impressora desligada");
            }
            B_Imprime->Click();  // a second click while the first runs
            ++depoisDoSegundo;
        };
        Dados = new TClientDataSet(this);
        Dados->FieldDefs().Add("A", ftInteger);
        Dados->FieldDefs().Add("B", ftString, 10);
        Dados->CreateDataSet();
        Dados->Append();
        Dados->FieldByName("A")->SetAsInteger(1);
        Dados->Post();
        auto* fonte = new TDataSource(this);
        fonte->SetDataSet(Dados);
        Grade = new TDBGrid(this);
        Grade->SetName("Grade");
        Grade->SetParent(this);
        Grade->SetDataSource(fonte);
    }

    TClientDataSet* Dados;
    TDBGrid* Grade;
    int impressoes = 0;
    int depoisDoSegundo = 0;
    bool falha = false;

protected:
    ~TF_ImprimeTeste() override = default;
};

class PrintFormTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        pasta =
            fs::path(::testing::TempDir()) / ("print_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        fs::remove_all(pasta);
        fs::create_directories(pasta);
        anterior = SetLancadorPrograma([this](const std::string& programa, const std::vector<std::string>& args) {
            lancados.push_back(programa);
            lancados.insert(lancados.end(), args.begin(), args.end());
            if (lancadorFalha) {
                throw Exception("soffice: not found");
            }
        });
    }
    void TearDown() override
    {
        SetLancadorPrograma(anterior);
        BasesTest::TearDown();
        fs::remove_all(pasta);
    }
    // Float, integer, date-time, currency shown with two decimals and text: one row, then one of nulls.
    TClientDataSet* Consulta(TComponent* owner)
    {
        auto* q = new TClientDataSet(owner);
        q->FieldDefs().Add("PESO", ftFloat);
        q->FieldDefs().Add("CAIXAS", ftInteger);
        q->FieldDefs().Add("EMISSAO", ftDateTime);
        q->FieldDefs().Add("PRECO", ftCurrency);
        q->FieldDefs().Add("NOME", ftString, 10);
        q->CreateDataSet();
        q->FieldByName("PRECO")->SetDisplayFormat(",0.00");
        q->Append();
        q->FieldByName("PESO")->SetAsFloat(1.5);
        q->FieldByName("CAIXAS")->SetAsInteger(3);
        q->FieldByName("EMISSAO")->SetAsDateTime(EncodeDateTime(2026, 4, 5, 6, 7, 8, 0));
        q->FieldByName("PRECO")->SetAsCurrency(1234.5);
        q->FieldByName("NOME")->SetAsString("a");
        q->Post();
        q->Append();
        q->Post();
        return q;
    }

    fs::path pasta;
    TLancadorPrograma anterior;
    std::vector<std::string> lancados;
    bool lancadorFalha = false;
};

TEST_F(PrintFormTest, ASecondClickWhileThePrintRunsDoesNothingAndAFailureLeavesTheGuardCleared)
{
    auto* f = NewForm<TF_ImprimeTeste>(Application);
    f->Show();
    FormDriver(*f).Click("B_Imprime");
    EXPECT_EQ(f->impressoes, 1);
    EXPECT_EQ(f->depoisDoSegundo, 0);  // the inner click ends the handler silently
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_FALSE(f->Clicado());

    f->falha = true;
    std::string erro;
    modals.On("Mensagem", [&](FormDriver& d) {
        erro = d.Find<TMemo>("Memo1").Text();
        d.Click("SpeedButton1");
    });
    FormDriver(*f).Click("B_Imprime");
    EXPECT_NE(erro.find("impressora desligada"), std::string::npos) << erro;
    EXPECT_FALSE(f->Clicado());
    f->falha = false;
    FormDriver(*f).Click("B_Imprime");
    EXPECT_EQ(f->impressoes, 3);

    // Enter in the grid's last column selects its first one.
    FormDriver(*f).Focus("Grade");
    f->Grade->SetSelectedIndex(f->Grade->Columns().Count() - 1);
    FormDriver(*f).Key("Enter");
    EXPECT_EQ(f->Grade->SelectedIndex(), 0);
    EXPECT_EQ(f->ActiveControl(), f->Grade);
}

TEST_F(PrintFormTest, TheWorkbookExportTypesTheCellsByFieldAndOffersToOpenTheFile)
{
    auto* f = NewForm<TF_Print_Form5>(Application);
    TClientDataSet* q = Consulta(f);
    for (const char* nome : {"rel.xlsx", "rel.xls"}) {
        SCOPED_TRACE(nome);
        const std::string caminho = (pasta / nome).string();
        lancados.clear();
        dialogs.AnswerWith([](TDialogRequest& r) {
            EXPECT_EQ(r.Text, "Exportação concluída! \r\nDeseja visualizar a planilha?");
            EXPECT_EQ(r.Caption, ".:: Processo Concluído ::.");
            return mrYes;
        });
        f->exportar_excel2(q, caminho);
        const std::vector<TReadSheet> read = ReadSpreadsheet(caminho);
        ASSERT_GE(read.size(), 1u);
        EXPECT_EQ(read[0].name, "Relatório");
        EXPECT_EQ(read[0].At(0, 0), TextCell("PESO"));
        EXPECT_EQ(read[0].At(0, 4), TextCell("NOME"));
        EXPECT_EQ(read[0].At(1, 0), NumberCell(1.5));
        EXPECT_EQ(read[0].At(1, 1), NumberCell(3));
        EXPECT_EQ(read[0].At(1, 2), DateTimeCell("2026-04-05 06:07:08"));
        // A currency goes as the grid shows it, not as its bare value.
        EXPECT_EQ(read[0].At(1, 3), TextCell("1.234,50"));
        EXPECT_EQ(read[0].At(1, 4), TextCell("a"));
        // Each null is a text cell of its own with nothing in it.
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(c);
            const TWorkbookCell& vazia = f->XLS->Sheets(0).Cell(2, c);
            EXPECT_EQ(vazia.Kind, TCellKind::ckText);
            EXPECT_EQ(vazia.Text, "");
        }
        // The office suite is started with the path as one argument.
        EXPECT_EQ(lancados, (std::vector<std::string>{"soffice", "--calc", caminho}));
    }

    // Neither spreadsheet program: the warning box.
    lancadorFalha = true;
    dialogs.Answer(mrYes);
    dialogs.AnswerWith([](TDialogRequest& r) {
        EXPECT_EQ(r.Caption, ".:: Advertência ::.");
        EXPECT_EQ(r.Text,
                  "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                  "Verifique se algum destes softwares estão instalado!");
        return mrOk;
    });
    f->exportar_excel2(q, (pasta / "outro.xlsx").string());

    // A file that cannot be written: the one message, and no file.
    dialogs.Answer("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.",
                   mrOk);
    f->exportar_excel2(q, (pasta / "nao" / "existe.xlsx").string());
    EXPECT_FALSE(fs::exists(pasta / "nao"));
    f->Free();
}

TEST_F(PrintFormTest, TheSpreadsheetExportReadsEachValueAsANumberElseADateElseText)
{
    auto* f = NewForm<TF_Print_Form5>(Application);
    auto* q = new TClientDataSet(f);
    q->FieldDefs().Add("TEXTO", ftString, 20);
    q->CreateDataSet();
    for (const char* v : {"12,5", "02/03/2026", "abc"}) {
        q->Append();
        q->FieldByName("TEXTO")->SetAsString(v);
        q->Post();
    }
    const std::string caminho = (pasta / "auto.xls").string();
    dialogs.Answer("Relatório exportado com sucesso", mrOk);
    f->exportar_excel(q, caminho, 0);
    const TReadSheet s = ReadSpreadsheet(caminho).at(0);
    EXPECT_EQ(s.At(0, 0), TextCell("TEXTO"));
    EXPECT_EQ(s.At(1, 0), NumberCell(12.5));
    EXPECT_EQ(s.At(2, 0), DateTimeCell("2026-03-02 00:00:00"));
    EXPECT_EQ(s.At(3, 0), TextCell("abc"));
    // An existing file is kept when the user says No.
    dialogs.Answer("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?", mrNo);
    f->exportar_excel(q, caminho, 0);
    f->Free();
}

TEST_F(PrintFormTest, TheExportDialogAsksForAPathAndWritesThePdfOnce)
{
    // The caller is a descendant with a name of its own; the dialog makes its own print form.
    auto* f = NewForm<TF_ImprimeTeste>(Application);
    auto* relatorio = new TppReport(f);
    relatorio->SetName("Relatorio");
    auto* detalhe = new TppDetailBand(relatorio);
    auto* rotulo = new TppLabel(detalhe);
    rotulo->SetCaption("Conteúdo");
    const std::string sem = (pasta / "rel").string();
    const std::string com = (pasta / "outro.PDF").string();
    modals.On("TF_RelatorioExportar", [&](FormDriver& d) {
        auto& dialogo = static_cast<TF_RelatorioExportar&>(d.Form());
        EXPECT_EQ(dialogo.cxComboFormaExportar->Text(), "Excel");
        dialogs.Answer("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!", mrOk);
        d.Click("B_Localiza");
        EXPECT_EQ(d.FocusedName(), "caminho");

        dialogo.cxComboFormaExportar->SetItemIndex(1);
        d.Type("caminho", sem);
        dialogs.Answer("Relatório exportado com sucesso", mrOk);
        d.Click("B_Localiza");
        d.Type("caminho", com);
        dialogs.Answer("Relatório exportado com sucesso", mrOk);
        d.Click("B_Localiza");
        d.Click("B_Sair");
    });
    f->exportar_relatorio(nullptr, relatorio, 0);
    EXPECT_EQ(PdfPageCount(ReadFileBytes(sem + ".pdf")), 1);
    EXPECT_TRUE(fs::exists(com));
    EXPECT_FALSE(fs::exists(com + ".pdf"));
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
    f->Free();
}

}  // namespace

// The screen tools on a small screen: locking and unlocking nested controls, exporting a grid to
// the file the user chooses, and a user's check boxes stored and restored through the database and
// the private temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "db/ClientDataSet.h"
#include "framework/U_FuncoesTela.h"
#include "grid/Editors.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "rtl/Files.h"
#include "support/Bases.h"
#include "support/WorkbookRead.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WinApi.h"

using basestest::BasesTest;

namespace {

namespace fs = std::filesystem;

// Creates a T owned by owner, which frees it, and placed inside parent, so ownership and nesting
// can differ. The name matters because stored preferences use it as the section key, as in
// [CB_Direta].
template <class T>
T* Cria(TComponent* owner, TWinControl* parent, const std::string& name)
{
    auto* c = new T(owner);
    c->SetName(name);
    c->SetParent(parent);
    return c;
}

// Gives each test its own scratch folder, with a private subfolder registered as the private
// temporary folder, and a fresh form named F_Tela. Preferencias reads back what was stored.
class FuncoesTelaTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Joining the test name and the process id keeps two tests, or two concurrent runs, from
        // sharing files.
        pasta = fs::path(::testing::TempDir()) / ("tela_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        // Anything left by an earlier run with the same name goes first, so checks such as
        // fs::is_empty start from nothing.
        fs::remove_all(pasta);
        fs::create_directories(pasta / "privada");
        // owner_all lets only the owner read, write and enter the folder.
        fs::permissions(pasta / "privada", fs::perms::owner_all);
        // The preference functions keep their .INI copies here; the check box test finds
        // F_Pedidos.INI in it.
        SetPrivateTempFolder((pasta / "privada").string());
        form = NewForm<TForm>(Application);
        form->SetName("F_Tela");
    }
    void TearDown() override
    {
        // The private folder setting is reset before the folder it names is deleted.
        BasesTest::TearDown();
        SetPrivateTempFolder("");
        fs::remove_all(pasta);
    }
    std::vector<std::vector<std::string>> Preferencias()
    {
        // Each row is username, form and preference text. Ordering by FORM keeps index 0 stable
        // when one screen is stored.
        return Linhas("select USERNAME, FORM, PREFERENCIA from KAVRO.PREFERENCIA_USUARIO order by FORM");
    }

    fs::path pasta;
    TForm* form = nullptr;
};

// Locking a panel turns edits read-only but keeps them enabled, and disables memo, buttons, check
// box, grid, date edit and radio group. It leaves the panels, the combo box and the label enabled.
// Unlocking reverses both.
TEST_F(FuncoesTelaTest, HabilitaControlesLocksEditsAndDisablesButtonsAndGridsButNotTheContainers)
{
    auto* painel = Cria<TPanel>(form, form, "Painel");
    auto* edit = Cria<TEdit>(form, painel, "Edit1");
    auto* dbEdit = Cria<TDBEdit>(form, painel, "DBEdit1");
    auto* memo = Cria<TMemo>(form, painel, "Memo1");
    auto* botao = Cria<TButton>(form, painel, "Button1");
    auto* rapido = Cria<TSpeedButton>(form, painel, "SpeedButton1");
    auto* interno = Cria<TPanel>(form, painel, "Interno");
    auto* edit2 = Cria<TEdit>(form, interno, "Edit2");
    auto* caixa = Cria<TCheckBox>(form, interno, "CheckBox1");
    auto* grade = Cria<TcxGrid>(form, interno, "cxGrid1");
    auto* data = Cria<TcxDateEdit>(form, interno, "cxDateEdit1");
    auto* radio = Cria<TRadioGroup>(form, interno, "RadioGroup1");
    auto* combo = Cria<TcxComboBox>(form, interno, "cxComboBox1");
    auto* rotulo = Cria<TLabel>(form, interno, "Label1");
    radio->Items().Add("um");

    HabilitaControles(painel, false);
    // TEdit, TDBEdit and the nested Edit2 all derive from TCustomEdit. Edit2 sits in the inner
    // panel, so it shows that the walk reaches a second level.
    for (TCustomEdit* e : std::vector<TCustomEdit*>{edit, dbEdit, edit2}) {
        EXPECT_TRUE(e->ReadOnly()) << e->Name();
        EXPECT_TRUE(e->Enabled()) << e->Name();
    }
    for (TControl* c : std::vector<TControl*>{memo, botao, rapido, caixa, grade, data, radio}) {
        EXPECT_FALSE(c->Enabled()) << c->Name();
    }
    // The containers stay enabled, so the walk recurses into them without disabling them; the
    // combo box and label are expected untouched.
    for (TControl* c : std::vector<TControl*>{painel, interno, combo, rotulo}) {
        EXPECT_TRUE(c->Enabled()) << c->Name();
    }

    // For the edits only ReadOnly is checked on unlock, since locking never changed their Enabled.
    HabilitaControles(painel, true);
    for (TCustomEdit* e : std::vector<TCustomEdit*>{edit, dbEdit, edit2}) {
        EXPECT_FALSE(e->ReadOnly()) << e->Name();
    }
    for (TControl* c : std::vector<TControl*>{memo, botao, rapido, caixa, grade, data, radio}) {
        EXPECT_TRUE(c->Enabled()) << c->Name();
    }
}

// Check boxes nested at any depth under a group box are kept as one row per screen and user, then
// restored.
TEST_F(FuncoesTelaTest, CheckBoxesAtAnyDepthAreStoredAndRestoredPerScreen)
{
    auto* caixa = Cria<TGroupBox>(form, form, "Caixa");
    auto* direta = Cria<TCheckBox>(form, caixa, "CB_Direta");
    auto* painel = Cria<TPanel>(form, caixa, "Painel");
    auto* grupo = Cria<TGroupBox>(form, painel, "Grupo");
    auto* funda = Cria<TCheckBox>(form, grupo, "CB_Funda");
    direta->SetChecked(true);
    funda->SetChecked(false);

    // CB_Direta is a direct child, and CB_Funda is three levels down through Painel and Grupo;
    // both are written.
    GravaPreferenciasForm("F_Pedidos", caixa);
    ASSERT_EQ(Preferencias().size(), 1u);
    EXPECT_EQ(Preferencias()[0][0], "KAVRO");
    // The text is INI style. There is one section per check box named after the control, with a
    // Checked key of True or False, CRLF line ends and a blank line after each section.
    EXPECT_EQ(Preferencias()[0][2], "[CB_Direta]\r\nChecked=True\r\n\r\n[CB_Funda]\r\nChecked=False\r\n\r\n");

    // A second store updates the same row.
    funda->SetChecked(true);
    // The row count stays one after a second store, so storing again updates the row rather than
    // adding one.
    GravaPreferenciasForm("F_Pedidos", caixa);
    ASSERT_EQ(Preferencias().size(), 1u);
    direta->SetChecked(false);
    funda->SetChecked(false);
    // Both boxes were reset to false and come back true from the stored row.
    LePreferenciasForm("F_Pedidos", caixa);
    EXPECT_TRUE(direta->Checked());
    EXPECT_TRUE(funda->Checked());
    // Loading leaves an .INI copy named after the screen in the private temporary folder.
    EXPECT_TRUE(fs::is_regular_file(pasta / "privada" / "F_Pedidos.INI"));

    // A screen without a row leaves every box as it was.
    direta->SetChecked(false);
    // F_Outra has no row, so direta stays false and funda stays true.
    LePreferenciasForm("F_Outra", caixa);
    EXPECT_FALSE(direta->Checked());
    EXPECT_TRUE(funda->Checked());

    // A stored value that is not a Boolean text leaves that box; a number reads as a Boolean.
    oracle::Binds binds{{"P", Variant::FromBlob("[CB_Direta]\r\nChecked=talvez\r\n[CB_Funda]\r\nChecked=0\r\n")}};
    // The blob is written straight into the row. "talvez" is not Boolean text, so CB_Direta keeps
    // its false. "0" reads as False, so CB_Funda goes from true to false. The sections here have
    // no blank line between them, and the reader still takes them.
    Host().Execute("UPDATE KAVRO.PREFERENCIA_USUARIO SET PREFERENCIA = :P WHERE FORM = 'F_Pedidos'", binds);
    LePreferenciasForm("F_Pedidos", caixa);
    EXPECT_FALSE(direta->Checked());
    EXPECT_FALSE(funda->Checked());
}

// A control on a form that is not shown passes CanFocus (only its own chain up to the form is
// looked at) and fails in SetFocus: the tolerant focus goes on to the next control.
TEST_F(FuncoesTelaTest, TheTolerantFocusPassesOverAControlWhoseFormCannotTakeTheFocus)
{
    // This second form is never shown, so its edit can pass CanFocus while SetFocus on it fails.
    auto* oculto = NewForm<TForm>(Application);
    oculto->SetName("F_Oculto");
    auto* longe = Cria<TEdit>(oculto, oculto, "E_Longe");
    auto* perto = Cria<TEdit>(form, form, "E_Perto");
    auto* desligado = Cria<TEdit>(form, form, "E_Desligado");
    desligado->SetEnabled(false);
    form->Show();
    // This precondition shows that CanFocus alone does not reject the hidden form's control.
    ASSERT_TRUE(longe->CanFocus());

    // FocaPrimeiro lets the first SetFocus failure out as EInvalidOperation and does not go on to
    // perto.
    EXPECT_THROW(FocaPrimeiro({longe, perto}), EInvalidOperation);
    // The null entry, the hidden form's edit and the disabled edit are passed over. perto is
    // returned as the first control that took the focus.
    EXPECT_EQ(FocaPrimeiroQueAceite({nullptr, longe, desligado, perto}), perto);
    EXPECT_EQ(form->ActiveControl(), perto);
    // When no control accepts, nullptr comes back and the form's active control stays perto.
    EXPECT_EQ(FocaPrimeiroQueAceite({longe, desligado}), nullptr);
    EXPECT_EQ(form->ActiveControl(), perto);
    // Freeing the owner form also frees longe, which it owns.
    oculto->Free();
}

// What a refusal puts right runs once its message is closed and before the silent abort, for
// both kinds of message.
TEST_F(FuncoesTelaTest, ARefusalRunsItsFollowUpBetweenTheMessageAndTheAbort)
{
    // This records how many dialogs had been shown when each follow-up ran.
    std::vector<size_t> vistas;
    dialogs.Answer("Sem equipe", mrOk);
    // The follow-up sees one shown message, so it runs after the message closes; EAbort is raised
    // after that.
    EXPECT_THROW(Recusa("Sem equipe", mtWarning, [&] { vistas.push_back(dialogs.Shown().size()); }), EAbort);
    dialogs.Answer("Sem crédito", mrOk);
    // This is the overload taking a caption and MessageBox flags; its follow-up sees two messages.
    EXPECT_THROW(Recusa("Sem crédito", "Aviso", MB_ICONWARNING, [&] { vistas.push_back(dialogs.Shown().size()); }),
                 EAbort);
    dialogs.Answer("Sem limite", mrOk);
    // Without a follow-up only the message and the abort happen, so vistas keeps two entries.
    EXPECT_THROW(Recusa("Sem limite", "Aviso", MB_ICONWARNING), EAbort);
    EXPECT_EQ(vistas, (std::vector<size_t>{1, 2}));
    ExpectMessages(dialogs, {"Sem equipe", "Sem crédito", "Sem limite"});
}

// Unsafe screen names are refused before the database or disk is touched. A symbolic link at the
// .INI path is replaced, not written through.
TEST_F(FuncoesTelaTest, AnUnsafeScreenNameIsRefusedAndALinkAtTheFileIsReplacedNotFollowed)
{
    auto* caixa = Cria<TGroupBox>(form, form, "Caixa");
    auto* marca = Cria<TCheckBox>(form, caixa, "CB_Marca");
    // Each of these names holds a path step, a separator or a semicolon, or has no usable text;
    // both storing and loading must throw for each.
    for (const char* nome : {"../fora", "a/b", "", "..", "tela;drop"}) {
        SCOPED_TRACE(nome);
        EXPECT_THROW(GravaPreferenciasForm(nome, caixa), Exception);
        EXPECT_THROW(LePreferenciasForm(nome, caixa), Exception);
    }
    // No refused call left a row in the table or a file in the private folder.
    EXPECT_TRUE(Preferencias().empty());
    EXPECT_TRUE(fs::is_empty(pasta / "privada"));

    const fs::path alvo = pasta / "alvo.txt";
    std::ofstream(alvo) << "intocado";
    // The link carries the screen's .INI name but points at a file outside the private folder.
    fs::create_symlink(alvo, pasta / "privada" / "F_Link.INI");
    marca->SetChecked(true);
    // The store still succeeds, and the load restores true from it.
    GravaPreferenciasForm("F_Link", caixa);
    marca->SetChecked(false);
    LePreferenciasForm("F_Link", caixa);
    EXPECT_TRUE(marca->Checked());
    // The target keeps its text and the link is gone, so a regular file was written in its place.
    EXPECT_EQ(ReadFileBytes(alvo.string()), "intocado");
    EXPECT_FALSE(fs::is_symlink(pasta / "privada" / "F_Link.INI"));
}

// The fixture binds a two-row dataset to a cxGrid table view with "Col " captions, and adds a
// B_Exportar button that runs ExportaGridExcel on the grid. The form is shown so the button can be
// clicked.
class ExportaGridTest : public FuncoesTelaTest {
protected:
    void SetUp() override
    {
        FuncoesTelaTest::SetUp();
        dados = new TClientDataSet(form);
        dados->FieldDefs().Add("CODIGO", ftInteger);
        dados->FieldDefs().Add("NOME", ftString, 30);
        dados->FieldDefs().Add("VALOR", ftFloat);
        dados->FieldDefs().Add("EMISSAO", ftDateTime);
        dados->CreateDataSet();
        for (int i = 1; i <= 2; ++i) {
            dados->Append();
            dados->FieldByName("CODIGO")->SetAsInteger(i);
            dados->FieldByName("NOME")->SetAsString(i == 1 ? "ANA" : "JOÃO");
            // VALOR is i * 1.25, which gives 1.25 and 2.5; the second is checked in the export.
            dados->FieldByName("VALOR")->SetAsFloat(i * 1.25);
            dados->FieldByName("EMISSAO")->SetAsDateTime(EncodeDateTime(2026, 1, i, 8, 0, 0, 0));
            dados->Post();
        }
        auto* fonte = new TDataSource(form);
        fonte->SetDataSet(dados);
        grade = Cria<TcxGrid>(form, form, "cxGrid1");
        auto* nivel = grade->Levels().Add();
        auto* visao = grade->CreateView<TcxGridDBTableView>();
        nivel->SetGridView(visao);
        visao->DataController().SetDataSource(fonte);
        for (const char* campo : {"CODIGO", "NOME", "VALOR", "EMISSAO"}) {
            TcxGridDBColumn* c = visao->CreateColumn();
            c->DataBinding().SetFieldName(campo);
            c->SetCaption(std::string("Col ") + campo);
        }
        auto* botao = Cria<TButton>(form, form, "B_Exportar");
        // Capturing this means grade is read when the button is clicked.
        botao->OnClick = [this](TObject*) { ExportaGridExcel(grade); };
        form->Show();
    }

    TClientDataSet* dados = nullptr;
    TcxGrid* grade = nullptr;
};

TEST_F(ExportaGridTest, TheChosenFileHoldsTheCaptionsAndTheTypedRowsInBothFormats)
{
    struct Case {
        const char* name;
        const char* typed;
        int filter;
        const char* written;
    };
    // The first case types a full name, which is written as is. The second types no extension and
    // picks filter 2, and the exporter appends ".XLS" in upper case.
    const Case cases[] = {
        {"xlsx typed whole", "saida.xlsx", 1, "saida.xlsx"},
        {"xls by the chosen type", "planilha", 2, "planilha.XLS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string typed = (pasta / c.typed).string();
        // This answers the save dialog after checking its caption, then supplies the file name and
        // filter index.
        dialogs.AnswerWith([&](TDialogRequest& r) {
            EXPECT_EQ(r.Caption, "Exportar dados do grid");
            r.FileName = typed;
            r.FilterIndex = c.filter;
            return mrOk;
        });
        dialogs.Answer("Exportação do grid concluída.", mrOk);
        FormDriver(*form).Click("B_Exportar");
        // There is one sheet with the captions in row 0 and the data in rows 1 and 2. Each cell
        // keeps its type: the integer and 2.5 as numbers, the name as text, the emission as a
        // date-time.
        const std::vector<TReadSheet> read = ReadSpreadsheet((pasta / c.written).string());
        ASSERT_EQ(read.size(), 1u);
        const TReadSheet& s = read[0];
        EXPECT_EQ(s.At(0, 0), TextCell("Col CODIGO"));
        EXPECT_EQ(s.At(0, 3), TextCell("Col EMISSAO"));
        EXPECT_EQ(s.At(1, 0), NumberCell(1));
        EXPECT_EQ(s.At(2, 1), TextCell("JOÃO"));
        EXPECT_EQ(s.At(2, 2), NumberCell(2.5));
        EXPECT_EQ(s.At(2, 3), DateTimeCell("2026-01-02 08:00:00"));
        EXPECT_EQ(s.rows, 3);
    }

    // An existing file is replaced only when the user says so.
    dialogs.ChooseFile((pasta / "saida.xlsx").string());
    // saida.xlsx exists from the first case, so the exporter asks. Answering No ends the click
    // with no further message scripted.
    dialogs.Answer("Arquivo já existe. Deseja substituí-lo?", mrNo);
    FormDriver(*form).Click("B_Exportar");
}

TEST_F(ExportaGridTest, AnotherExtensionReachesTheErrorFormAndWritesNothing)
{
    std::string mostrado;
    // The error appears in a modal "Mensagem" form; its Memo1 text is captured and SpeedButton1
    // closes it.
    modals.On("Mensagem", [&](FormDriver& d) {
        mostrado = d.Find<TMemo>("Memo1").Text();
        d.Click("SpeedButton1");
    });
    dialogs.ChooseFile((pasta / "saida.txt").string());
    FormDriver(*form).Click("B_Exportar");
    EXPECT_NE(mostrado.find("Extensão de arquivo não suportada!"), std::string::npos) << mostrado;
    // Neither the chosen name nor that name with ".xls" appended was created.
    EXPECT_FALSE(fs::exists(pasta / "saida.txt"));
    EXPECT_FALSE(fs::exists(pasta / "saida.txt.xls"));
}

}  // namespace

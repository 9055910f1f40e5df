// The shell as the host drives it: DBSync on the host's session rows, the language it selects, the
// data module's own login with its after-connect steps, the clock check of the order list, LibExit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "db/Query.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/U_Erro.h"
#include "grid/Localizer.h"
#include "grid/Pack.h"
#include "lang/siComp.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "shell/KavroVendas.h"
#include "shell/U_Datamodule_Library.h"
#include "support/ShellFixture.h"

using shelltest::ShellTest;

namespace {

// Drives the shell library the way the host does and checks what it leaves behind. Sync copies the
// host's session rows into the data module's database parameters, picks the language and attaches
// the host's session. An own login on the data module runs the after-connect steps. The order-list
// export compares the server clock with the local one, and LibExit frees the library's instances.
// Both helpers here read through the global DataModule_Library, so they are only valid while the
// library is started and not after LibExit.
TDatabase& Database1()
{
    return *DataModule_Library->Database1;
}
int Language()
{
    return DataModule_Library->siLangDispatcher_Main->ActiveLanguage();
}

}  // namespace

TEST_F(ShellTest, DBSyncTakesOverTheSessionRowsInOrderAndDeletesThem)
{
    // The rows are written in this order, with SERVER NAME twice and an empty value for VAZIO, so
    // the expected text shows that order, duplicates and empties are all carried over.
    WriteSessionRows({{"LANGUAGE", Variant("2")},
                      {"SERVER NAME", Variant("ORCL")},
                      {"USER NAME", Variant("KAVRO")},
                      {"DEFAULT COMPANY", Variant("3")},
                      {"SERVER NAME", Variant("SEGUNDO")},
                      {"VAZIO", Variant()}});
    // A raw row named with two *BDE* markers and n_value 7 shows that every marker is stripped,
    // which turns it into MAX ROWS, and that rows are read in n_value order.
    WriteRawSessionRow("*BDE*MAX*BDE* ROWS", Variant("10"), 7);
    // Without the *BDE* prefix this row matches neither the read nor the delete, so it must still
    // be in the table afterwards.
    WriteRawSessionRow("OUTRA", Variant("fica"), 8);
    Sync();

    EXPECT_EQ(Database1().Params().Text(),
              "LANGUAGE=2\r\nSERVER NAME=ORCL\r\nUSER NAME=KAVRO\r\nDEFAULT COMPANY=3\r\nSERVER NAME=SEGUNDO\r\n"
              "VAZIO=\r\nMAX ROWS=10\r\n");
    // Values returns the first of the two SERVER NAME entries.
    EXPECT_EQ(Database1().Params().Values("SERVER NAME"), "ORCL");
    EXPECT_EQ(Language(), 2);
    // The database adopts the host's connection handle instead of opening its own.
    EXPECT_EQ(Database1().Handle(), &Host());
    // After the delete, only the row without the prefix is left.
    oracle::Result left = HostRun("select name from kavro.kavro_session");
    ASSERT_EQ(left.rows.size(), 1u);
    EXPECT_EQ(left.rows[0][0].AsString(), "OUTRA");
    // Attaching adopts the host's login: the after-connect steps do not run.
    EXPECT_TRUE(Db().Code().Calls("KAVRO.PKG_KAVRO.SET_EMPRESA").empty());
}

// The hand-over and the steps after an own login send their statements as they stand.
TEST_F(ShellTest, TheHandOverAndTheLoginStepsSendTheirStatementsAsWritten)
{
    WriteSessionRows({{"LANGUAGE", Variant("1")}, {"DEFAULT COMPANY", Variant("3")}});
    Trace().Clear();
    Sync();
    std::vector<std::string> enviados;
    for (const auto& s : Trace().Containing("kavro_session")) {
        enviados.push_back(s.sql);
    }
    EXPECT_EQ(enviados,
              (std::vector<std::string>{"select * from kavro.kavro_session where name like '*BDE*%' order by n_value",
                                        "delete kavro.kavro_session where name like '*BDE*%'"}));

    // The role password is read from the environment; the trace records it masked as ***.
    Db().CreateRole("KAVRO_USER", "segredo do papel");
    Db().GrantRole("KAVRO_USER", "KAVRO");
    setenv("KAVRO_ROLE_PASSWORD", "segredo do papel", 1);
    Trace().Clear();
    // Calls the after-connect handler directly, with no sender, so its steps are traced without a
    // real login.
    DataModule_Library->Database1AfterConnect(nullptr);
    unsetenv("KAVRO_ROLE_PASSWORD");
    enviados.clear();
    for (const auto& s : Trace().Statements()) {
        enviados.push_back(s.sql);
    }
    EXPECT_EQ(enviados,
              (std::vector<std::string>{"SET ROLE KAVRO_USER IDENTIFIED BY ***", "BEGIN KAVRO.SET_NLS_PARAMETERS; END;",
                                        "BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(:empresa); END;"}));
    // DEFAULT COMPANY=3 from the session rows is bound to :empresa as a number.
    EXPECT_EQ(Trace().Statements().back().Value("empresa").AsFloat(), 3);
}

TEST_F(ShellTest, LanguageFollowsTheLanguageParameter)
{
    struct Case {
        const char* name;
        std::optional<std::string> value;
        int language;
    };
    const Case cases[] = {{"Portuguese", "1", 1},
                          {"Spanish", "2", 2},
                          {"English", "3", 3},
                          {"missing", std::nullopt, 1},
                          {"not a number", "abc", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is set to 3 before each case, so a result of 1 can only have come from
        // Sync.
        DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(3);
        if (c.value) {
            WriteSessionRows({{"LANGUAGE", Variant(*c.value)}});
        }
        Sync();
        EXPECT_EQ(Language(), c.language);
    }
}

// The first Sync deletes the rows it reads, so the second finds none and clears the parameters and
// the language.
TEST_F(ShellTest, NoSessionRowsEmptyTheParametersAgainOnASecondDBSync)
{
    WriteSessionRows({{"LANGUAGE", Variant("3")}, {"USER NAME", Variant("KAVRO")}});
    Sync();
    ASSERT_EQ(Language(), 3);
    Sync();
    EXPECT_EQ(Database1().Params().Count(), 0);
    EXPECT_EQ(Language(), 1);
    // The library keeps working on the host's session.
    TQuery q(nullptr);
    q.SetDatabaseName("DATA_BASE");
    q.SQL().SetText("select user from dual");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), "KAVRO");
}

TEST_F(ShellTest, AFailingSessionReadLeavesTheParametersAsTheyWere)
{
    const std::string before = Database1().Params().Text();
    // Dropping the table makes the session read fail.
    HostRun("drop table kavro.kavro_session");
    EXPECT_THROW(Sync(), EDBEngineError);
    // A failed read leaves both the parameters and the host handle unchanged.
    EXPECT_EQ(Database1().Params().Text(), before);
    EXPECT_EQ(Database1().Handle(), &Host());
}

TEST_F(ShellTest, OwnLoginRunsTheAfterConnectStepsWithTheDefaultCompany)
{
    Db().CreateRole("KAVRO_USER", "segredo do papel");
    Db().CreateUser("VENDEDOR", "senha do vendedor");
    Db().GrantRole("KAVRO_USER", "VENDEDOR");
    setenv("KAVRO_ROLE_PASSWORD", "segredo do papel", 1);
    struct Case {
        const char* name;
        const char* company;
        double expected;
    };
    // DEFAULT COMPANY becomes the company only when it is numeric. When it is missing or not a
    // number, the company falls back to 1.
    const Case cases[] = {{"a number", "3", 3}, {"missing", nullptr, 1}, {"not a number", "abc", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Code().ClearCalls();
        // Closing the database makes the next Open log in again, which runs the after-connect
        // steps.
        Database1().Close();
        // The host's own database component keeps the file, so the data module's login shares its
        // stored code.
        TDatabase hostDatabase(nullptr);
        hostDatabase.SetDatabaseName("Host_Base");
        hostDatabase.SetHandle(&Host());
        TStringList& params = Database1().Params();
        params.Clear();
        // The server name is the fixture's temporary path, so this login reaches the same stored
        // database as the host.
        params.Add("SERVER NAME=" + temp->Path());
        params.Add("USER NAME=VENDEDOR");
        params.Add("PASSWORD=senha do vendedor");
        if (c.company != nullptr) {
            params.Add(std::string("DEFAULT COMPANY=") + c.company);
        }
        TQuery q(nullptr);
        q.SetDatabaseName("Data_Base");
        // get_empresa reports the company that SET_EMPRESA set during the after-connect steps.
        q.SQL().SetText("select kavro.pkg_kavro.get_empresa empresa, user from dual");
        q.Open();
        EXPECT_EQ(q.FieldByName("EMPRESA")->AsFloat(), c.expected);
        EXPECT_EQ(q.FieldByName("USER")->AsString(), "VENDEDOR");
        // The calls were cleared at the start of the case, so exactly one NLS call means one
        // after-connect run per login.
        EXPECT_EQ(Db().Code().Calls("KAVRO.SET_NLS_PARAMETERS").size(), 1u);
        q.Close();
    }
    Database1().Close();
    // A wrong role password makes SET ROLE fail during the login.
    setenv("KAVRO_ROLE_PASSWORD", "outra", 1);
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL().SetText("select 1 from dual");
    try {
        q.Open();
        ADD_FAILURE() << "a wrong role password was accepted";
    } catch (const EDBEngineError& e) {
        EXPECT_NE(e.Message().find("ORA-01979"), std::string::npos) << e.Message();
        // The error message must carry the Oracle code but not the password text.
        EXPECT_EQ(e.Message().find("outra"), std::string::npos) << "the password shows in " << e.Message();
    }
    unsetenv("KAVRO_ROLE_PASSWORD");
}

// Installs a factory that builds a plain captioned form and registers the watcher for its freeing.
// It fixes the local clock, and each test sets the server clock through ServerAt. TearDown puts
// back the factory and both clocks.
class OrderListTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Sync();
        SetCriaDigitacaoPedido([this] {
            TForm* form = nullptr;
            Application->CreateForm(form);
            form->SetCaption("Lista de pedidos de teste");
            form->FreeNotification(&watcher);
            created.push_back(form);
            return form;
        });
        local = EncodeDateTime(2026, 12, 15, 12, 0, 0, 0);
        SetLocalClock([this] { return local; });
    }
    void TearDown() override
    {
        SetCriaDigitacaoPedido(nullptr);
        ResetLocalClock();
        Db().SetClock(nullptr);
        ShellTest::TearDown();
    }
    void ServerAt(TDateTime t)
    {
        Db().SetClock([t] { return t; });
    }
    // Records each component whose removal it is notified of. Because every created form is
    // registered through FreeNotification, the freed count equals the number of forms destroyed.
    struct Watcher : TComponent {
        Watcher() : TComponent(nullptr) {}
        void Notification(TComponent* c, TOperation op) override
        {
            if (op == TOperation::opRemove) {
                freed.push_back(c);
            }
        }
        std::vector<TComponent*> freed;
    } watcher;
    std::vector<TForm*> created;
    TDateTime local = 0;
};

// Mode 1 is the modal list. A difference of exactly three hours in either direction is accepted,
// and one second more is refused with the warning dialog.
TEST_F(OrderListTest, ModalListIsShownWithinThreeHoursAndRefusedBeyond)
{
    struct Case {
        const char* name;
        std::int64_t seconds;
        bool shown;
    };
    const Case cases[] = {{"server 3 hours ahead", 3 * 3600, true},
                          {"server 3 hours behind", -3 * 3600, true},
                          {"server 3 hours and a second ahead", 3 * 3600 + 1, false},
                          {"server 3 hours and a second behind", -3 * 3600 - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerAt(IncSecond(local, c.seconds));
        const size_t freedBefore = watcher.freed.size();
        if (c.shown) {
            // Closes the modal list with mrOk as soon as it opens.
            modals.On("Lista de pedidos de teste", [](FormDriver& d) { d.Form().SetModalResult(mrOk); });
        } else {
            dialogs.Answer("Data/hora do servidor é muito diferente do computador local.", mrOk);
        }
        Ex_F_DigitacaoPedido(nullptr, 1);
        // The form is freed once per call, whether it was shown or refused.
        EXPECT_EQ(watcher.freed.size(), freedBefore + 1) << "the modal list is freed in every case";
    }
    // Two cases are shown and two are refused.
    EXPECT_EQ(modals.Opened().size(), 2u);
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

// Mode 0 is non-modal. With the server ten hours off, no dialog appears because no clock check
// runs.
TEST_F(OrderListTest, NonModalListStaysOpenWithoutClockCheckAndSurvivesLibExit)
{
    ServerAt(IncHour(local, 10));
    Ex_F_DigitacaoPedido(nullptr, 0);
    Ex_F_DigitacaoPedido(nullptr, 0);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_TRUE(created[0]->Visible());
    EXPECT_TRUE(created[1]->Visible());
    EXPECT_TRUE(dialogs.Shown().empty());
    LibExit();
    // LibExit frees neither list, while it does clear F_Erro and DataModule_Library.
    EXPECT_TRUE(watcher.freed.empty());
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    // The host's session outlives the library's data module.
    EXPECT_EQ(HostRun("select 1 from dual").rows.size(), 1u);
}

TEST_F(OrderListTest, AnUnreadableServerClockFailsBeforeTheListIsShown)
{
    // Reading the server clock throws an ORA-03113 error.
    Db().SetClock([]() -> TDateTime { throw EDBEngineError(3113, "ORA-03113: end-of-file on communication channel"); });
    // The error reaches the caller, the modal is never opened, and the form that was already built
    // is still freed once.
    EXPECT_THROW(Ex_F_DigitacaoPedido(nullptr, 1), EDBEngineError);
    EXPECT_TRUE(modals.Opened().empty());
    EXPECT_EQ(watcher.freed.size(), 1u);
}

TEST_F(ShellTest, ExportsThatCannotRunSayWhy)
{
    Sync();
    try {
        ex_impressao_guia_transito_harbelia(nullptr);
        ADD_FAILURE() << "the print export returned";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The host handed over no form to print on");
    }
    // In this plain fixture, the order-list export throws an Exception as well.
    EXPECT_THROW(Ex_F_DigitacaoPedido(nullptr, 1), Exception);
}

// Checks the state left by start-up alone, before any Sync.
TEST_F(ShellTest, StartUpCreatesTheInstancesAndTheDateFormat)
{
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal->Owner(), Application);
    EXPECT_EQ(DataModule_Library->Owner(), Application);
    EXPECT_EQ(FormatSettings.ShortDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(Database1().Params().Values("NET PROTOCOL"), "TNS");
    EXPECT_EQ(Database1().Params().Values("DEFAULT COMPANY"), "1");
    EXPECT_EQ(Language(), 1);
}

TEST_F(ShellTest, GridTranslationsComeFromTheFileBesideTheHost)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kavro-shell-ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    SetHostExeFolder(folder.string());
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        bool active;
        int index;
        const char* text;
    };
    const Case cases[] = {
        {"no file", nullptr, false, 0, "<No data to display>"},
        {"one language", "[1046]\nsGridNoDataInfoText=<Sem dados>\n", true, 0, "<Sem dados>"},
        {"three languages",
         "[1033]\nsGridNoDataInfoText=<No data>\n[1046]\nsGridNoDataInfoText=<Sem dados>\n"
         "[3082]\nsGridNoDataInfoText=<Sin datos>\n",
         true, 1, "<Sem dados>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The library is shut down and its strings are reset before each case, so the ini file is
        // read afresh when InicializaBiblioteca starts it again.
        LibExit();
        cxResetResourceStrings();
        std::filesystem::remove(folder / "traducaodevexpress.ini");
        if (c.file != nullptr) {
            std::ofstream(folder / "traducaodevexpress.ini") << c.file;
        }
        InicializaBiblioteca();
        // Without the file, the localizer stays inactive and the grid keeps its built-in text.
        // With three sections, the one used in the one-language case is second, so its index is 1.
        EXPECT_EQ(DataModule_Library->cxLocalizer->Active(), c.active);
        if (c.active) {
            EXPECT_EQ(DataModule_Library->cxLocalizer->LanguageIndex(), c.index);
        }
        EXPECT_EQ(cxGetResourceString(sGridNoDataInfoText), c.text);
    }
    // Clears the host folder and the strings so later tests see the defaults.
    SetHostExeFolder("");
    cxResetResourceStrings();
    std::filesystem::remove_all(folder);
}

TEST_F(ShellTest, LibExitFinalisesTheGridPackAfterFreeingTheInstances)
{
    ASSERT_TRUE(dxInitialized());
    LibExit();
    // LibExit leaves the grid pack finalised, after the instances are freed and set to null.
    EXPECT_FALSE(dxInitialized());
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    // The inconsistency list's grid is freed with its form; none stays alive past shut-down.
    EXPECT_TRUE(dxGridsAliveAtFinalize().empty());
}

// The error form as a failing screen reaches it: the user text of the error package, the technical
// copy on the clipboard, and the accounting branch that lists and clears the inconsistencies.
#include <gtest/gtest.h>

#include "framework/U_Erro.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "grid/Summary.h"
#include "rtl/SysUtils.h"
#include "support/ShellFixture.h"
#include "vcl/Clipbrd.h"

namespace {

class ErroTest : public shelltest::ShellTest {
protected:
    // Runs the base setup before calling Sync, for every test.
    void SetUp() override
    {
        ShellTest::SetUp();
        Sync();
    }
    // A failure escaping a handler of one of the library's screens.
    void FailInAScreen(const std::string& text)
    {
        // The code is always 20001; only the text differs between the ordinary and the accounting
        // cases.
        Application->Deliver([&] { throw EDBEngineError(20001, text); });
    }
    int InconsistencyRows()
    {
        // Counts the inconsistency rows by querying the table directly.
        return static_cast<int>(HostRun("select * from kavro_fis.inconsistencia_contabilizacao").rows.size());
    }
};

TEST_F(ErroTest, OrdinaryFailureShowsTheUserTextAndCopiesTheTechnicalOne)
{
    const std::string raw = "ORA-20001: ctb_online cliente bloqueado";
    std::string shown;
    // The handler runs when the "Mensagem" form opens. It types into the memo to show the text
    // can't be edited, captures that text, copies the technical details through the menu, and
    // closes the form.
    modals.On("Mensagem", [&](FormDriver& d) {
        auto& memo = d.Find<TMemo>("Memo1");
        // The text stands on the form without a frame, and typing into it changes nothing.
        EXPECT_EQ(memo.BorderStyle(), bsNone);
        EXPECT_EQ(d.FocusedName(), "Memo1");
        d.TypeKeys("xyz");
        shown = memo.Text();
        d.Menu("Copiarinformaestcnicas1");
        d.Click("SpeedButton1");
    });
    FailInAScreen(raw);
    EXPECT_EQ(shown, "Falha tratada: " + raw);
    TStringList lines;
    // The copy has five lines: a header, the shown text, a blank line, a second header and the raw
    // engine text.
    lines.SetText(Clipboard()->AsText());
    ASSERT_EQ(lines.Count(), 5) << Clipboard()->AsText();
    EXPECT_EQ(lines[0], "****** Mensagem Exibida ******");
    EXPECT_EQ(lines[1], "Falha tratada: " + raw);
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "****** Mensagem Técnica ******");
    EXPECT_EQ(lines[4], raw);
    // An ordinary failure records no inconsistency.
    EXPECT_TRUE(Db().Code().Calls("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA").empty());
}

TEST_F(ErroTest, EnterClosesTheErrorForm)
{
    modals.On("Mensagem", [](FormDriver& d) { d.Key("Enter"); });
    FailInAScreen("ORA-00001: unique constraint violated");
    // Exactly one modal form opened, and Enter alone closed it.
    EXPECT_EQ(modals.Opened().size(), 1u);
}

TEST_F(ErroTest, SilentAbortNeverOpensTheErrorForm)
{
    // Abort is silent: no form opens and the message procedure is never called.
    Application->Deliver([] { Abort(); });
    EXPECT_TRUE(modals.Opened().empty());
    EXPECT_TRUE(Db().Code().Calls("KAVRO.PKG_ERRO.MENSAGEM_ERRO").empty());
}

TEST_F(ErroTest, AccountingFailureListsTheRecordedInconsistenciesAndClearsThem)
{
    // Seeds one inconsistency so that the list form has a row to show.
    HostRun(
        "insert into kavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, "
        "descricao_erro) "
        "values (1, sysdate, 'NF-10', 'NFS', '10', 'Conta contábil não encontrada')");
    int rowsShown = -1;
    std::string footer;
    // Reads the record count and the grid footer while the form is open, then leaves with Esc.
    modals.On("Inconsistências Contábeis", [&](FormDriver& d) {
        rowsShown = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->RecordCount();
        footer = F_ProcessarContabilizacaoInconsistencia->cxGrid1DBTableView1->DataController()
                     .Summary()
                     .FooterSummaryItems()
                     .Items(0)
                     ->Text();
        d.Key("Esc");
    });
    FailInAScreen("ORA-20100: CTB_ONLINE lançamento recusado pela contabilidade");
    EXPECT_EQ(rowsShown, 1);
    EXPECT_EQ(footer, "Total:1");
    // After closing, the table is empty, the form is freed and its global reset, and each
    // procedure ran once.
    EXPECT_EQ(InconsistencyRows(), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(Db().Code().Calls("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA").size(), 1u);
    EXPECT_EQ(Db().Code().Calls("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA").size(), 1u);
    EXPECT_TRUE(Db().Code().Calls("KAVRO.PKG_ERRO.MENSAGEM_ERRO").empty());
}

TEST_F(ErroTest, AccountingFailureWithNothingRecordedShowsNothingAndStillClears)
{
    // With nothing recorded, no form opens, but the clearing procedure still runs once.
    FailInAScreen("ORA-20100: CTB_ONLINE");
    EXPECT_TRUE(modals.Opened().empty());
    EXPECT_EQ(Db().Code().Calls("KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA").size(), 1u);
}

TEST_F(ErroTest, InconsistencyReportCarriesCompanyAndPeriod)
{
    HostRun("insert into kavro_fis.empresa (codigo_empresa, razao_social) values (1, 'Frigorífico Teste')");
    HostRun("begin kavro.pkg_kavro.set_empresa(1); end;");
    Db().SetClock([] { return EncodeDateTime(2026, 12, 15, 9, 30, 0, 0); });
    Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
    // The company name is upper-cased except for the accented í, which stays lower-case. Both ends
    // of the period are the date from the fixed clock.
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia->sEmpresaContabil, "FRIGORíFICO TESTE");
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia->sPeriodoContabil, "15/12/2026 a 15/12/2026");
    // Frees the form and resets both the global and the clock, so that later tests start from the
    // real clock with no form.
    F_ProcessarContabilizacaoInconsistencia->Free();
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    Db().SetClock(nullptr);
}

}  // namespace

// The clients' test world.
#include "ServicosFixture.h"

#include <cstdlib>

#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace servicostest {

void ServicosTest::SetUp()
{
    // The installation settings are cleared before the base setup so no value from the running
    // environment or an earlier test reaches the clients; TearDown clears them again after the
    // base teardown.
    for (const char* name : {"KAVRO_CA_FILE", "KAVRO_CEP_URL", "KAVRO_CEP_HASH"}) {
        unsetenv(name);
    }
    // The cap goes back to 0 both here and in TearDown, so a cap one test sets (the CEP test sets
    // 300) never carries into the next test.
    net::SetTimeoutCap(0);
    ShellTest::SetUp();
    RegistraRotinas();
    Agora(EncodeDateTime(2026, 12, 10, 9, 30, 0, 0));
    WriteSessionRows(
        {{"SERVER NAME", Variant(temp->Path())}, {"USER NAME", Variant("KAVRO")}, {"LANGUAGE", Variant("1")}});
    Sync();
    // Makes company 1 the session company for every test.
    HostRun("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
    // Every network trace entry is appended to trace; TearDown removes the sink first, because the
    // lambda captures this.
    net::SetTraceSink([this](const net::TraceEntry& e) { trace.push_back(e); });
}

void ServicosTest::TearDown()
{
    net::SetTraceSink({});
    net::SetTimeoutCap(0);
    ShellTest::TearDown();
    ResetLocalClock();
    for (const char* name : {"KAVRO_CA_FILE", "KAVRO_CEP_URL", "KAVRO_CEP_HASH"}) {
        unsetenv(name);
    }
}

void ServicosTest::RegistraRotinas()
{
    oracle::Routine soNumero;
    soNumero.name = "KAVRO.SO_NUMERO";
    soNumero.isFunction = true;
    soNumero.returns = oracle::DataType::Varchar2;
    soNumero.arguments = {{"P_TEXTO", oracle::ParamMode::In, oracle::DataType::Varchar2}};
    // Keeps only the ASCII digits, so '01001-000' gives '01001000'; a null or empty argument, or a
    // text with no digits such as 'abc', gives SQL NULL rather than an empty string.
    soNumero.body = [](oracle::Call& call) {
        const Variant& v = call.args.at(0);
        std::string digits;
        if (!v.IsNull() && !v.IsEmpty()) {
            for (char c : v.AsString()) {
                if (c >= '0' && c <= '9') {
                    digits += c;
                }
            }
        }
        return digits.empty() ? Variant::Null() : Variant(digits);
    };
    Db().Code().Register(soNumero);
}

void ServicosTest::Agora(TDateTime momento)
{
    agora_ = momento;
    // Both clocks read agora_ through these lambdas, so a later call to Agora moves the library's
    // and the database's clocks together.
    SetLocalClock([this] { return agora_; });
    Db().SetClock([this] { return agora_; });
}

void ServicosTest::Dados(const std::string& script)
{
    Db().RunScript(script, "KAVRO");
}

void ServicosTest::Sql(const std::string& sql, oracle::Binds binds)
{
    Host().Execute(sql, binds);
    Host().Commit();
}

std::vector<std::vector<std::string>> ServicosTest::Linhas(const std::string& sql)
{
    // A separate KAVRO session, so rows the host session has not committed are not seen.
    auto reader = Db().ConnectAs("KAVRO");
    return oracle::test::RowsAsText(reader->Execute(sql));
}

std::string ServicosTest::TraceText() const
{
    std::string out;
    for (const auto& e : trace) {
        // One line per entry: method, URL, status and failure text separated by spaces.
        out += e.method + " " + e.url + " " + std::to_string(e.status) + " " + e.failure + "\n";
    }
    return out;
}

void ServicosTest::GravaProgresso(const TControl* label)
{
    // Replaces the application's repaint handler; a caption is recorded only when it differs from
    // the last one recorded, so repeated repaints of the same text give a single entry.
    Application->OnRepaint = [this, label](TObject*) {
        if (progresso.empty() || progresso.back() != label->Caption()) {
            progresso.push_back(label->Caption());
        }
    };
}

}  // namespace servicostest

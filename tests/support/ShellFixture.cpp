// The shell's test world.
#include "support/ShellFixture.h"

#include "framework/U_Erro.h"
#include "shell/KavroVendas.h"
#include "shell/U_Datamodule_Library.h"

namespace shelltest {

// The temporary database comes first because the host session is opened on it, and the session is
// wrapped in a TracedConnection so every statement it receives is recorded.
void ShellTest::SetUp()
{
    temp = std::make_unique<oracle::test::TempDatabase>();
    host = std::make_unique<oracle::test::TracedConnection>(Db().ConnectAs("KAVRO"));
    oracle::StoredCode& code = Db().Code();
    // MENSAGEM_ERRO returns its one argument with "Falha tratada: " in front, so a test can see
    // that a message passed through it.
    code.Register(
        oracle::Function("KAVRO.PKG_ERRO.MENSAGEM_ERRO", {oracle::In("P_MENSAGEM", oracle::DataType::Varchar2)},
                         oracle::DataType::Varchar2,
                         [](oracle::Call& call) { return Variant("Falha tratada: " + call.args.at(0).AsString()); }));
    for (const char* name : {"KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                             "KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", "KAVRO.SET_NLS_PARAMETERS"}) {
        // These three take no arguments and do nothing; registering them only lets calls to them
        // succeed.
        code.Register(oracle::Procedure(name));
    }
    // SET_EMPRESA and GET_EMPRESA share one state slot on the calling connection, so a company set
    // on a session is read back on that same session.
    code.Register(oracle::Procedure(
        "KAVRO.PKG_KAVRO.SET_EMPRESA", {oracle::In("P_CODIGO_EMPRESA")},
        [](oracle::Call& call) { call.connection.SetState("KAVRO.PKG_KAVRO.EMPRESA", call.args.at(0)); }));
    code.Register(oracle::Function("KAVRO.PKG_KAVRO.GET_EMPRESA", {}, oracle::DataType::Number, [](oracle::Call& call) {
        return call.connection.GetState("KAVRO.PKG_KAVRO.EMPRESA");
    }));
    // Starting the library is the last step, once the database, the host session and the stored
    // code all exist.
    InicializaBiblioteca();
}

void ShellTest::TearDown()
{
    // LibExit runs only while DataModule_Library is still set, so a test that already shut the
    // library down is not shut down twice.
    if (DataModule_Library != nullptr) {
        LibExit();
    }
    VclFixture::TearDown();
    // The host session is released before the temporary database it was opened on.
    host.reset();
    temp.reset();
}

void ShellTest::WriteSessionRows(const SessionRows& rows)
{
    int position = 0;
    for (const auto& [name, value] : rows) {
        // The pre-increment numbers rows from 1. For example, {{"A", x}, {"B", y}} writes "*BDE*A"
        // with n_value 1 and "*BDE*B" with n_value 2.
        WriteRawSessionRow("*BDE*" + name, value, ++position);
    }
}

void ShellTest::WriteRawSessionRow(const std::string& name, const Variant& value, int position)
{
    // The value goes to c_value and the position, as a 64-bit integer, to n_value.
    oracle::Binds binds{
        {"name", Variant(name)}, {"value", value}, {"position", Variant(static_cast<std::int64_t>(position))}};
    host->Execute("insert into kavro.kavro_session (name, c_value, n_value) values (:name, :value, :position)", binds);
}

void ShellTest::Sync()
{
    DBSync(nullptr, host.get(), nullptr);
}

oracle::Result ShellTest::HostRun(const std::string& sql)
{
    // Execute takes its binds by non-const reference, so an empty named set is needed.
    oracle::Binds none;
    return host->Execute(sql, none);
}

}  // namespace shelltest

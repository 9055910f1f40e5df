// The world of the outside-service clients: the library started and handed the host's session as
// company 1, both clocks (the library's and the database's) set to the same moment, a recorder of
// the network trace and of the progress texts the screens paint, and the settings of the
// installation cleared. Fakes of the services are made by each test.
#pragma once

#include <string>
#include <vector>

#include "net/Http.h"
#include "support/FakeService.h"
#include "support/ShellFixture.h"

namespace servicostest {

class ServicosTest : public shelltest::ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Both clocks at this moment.
    void Agora(TDateTime momento);
    [[nodiscard]] TDateTime Momento() const { return agora_; }
    // Runs a script as KAVRO, committed.
    void Dados(const std::string& script);
    // A query's rows on a session of its own (committed data only), each value as text.
    [[nodiscard]] std::vector<std::vector<std::string>> Linhas(const std::string& sql);
    // One statement on the host's session, committed.
    void Sql(const std::string& sql, oracle::Binds binds = {});
    [[nodiscard]] std::string TraceText() const;
    // The progress texts in the order they were painted, taken from the label at every repaint.
    void GravaProgresso(const TControl* label);
    // The state stand-ins every client needs: digits only of a text, the session company.
    void RegistraRotinas();

    std::vector<net::TraceEntry> trace;
    std::vector<std::string> progresso;

private:
    TDateTime agora_ = 0;
};

}  // namespace servicostest

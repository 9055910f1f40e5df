// A test world for the library's shell: a fresh stand-in database from schema/, the host's own
// session on it, the library started (InicializaBiblioteca) and, with Sync(), handed that session
// through DBSync. TearDown shuts the library down with LibExit when the test did not.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/OracleFixture.h"
#include "support/VclFixture.h"

namespace shelltest {

using SessionRows = std::vector<std::pair<std::string, Variant>>;

class ShellTest : public VclFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] oracle::Database& Db() { return temp->Db(); }
    [[nodiscard]] oracle::Connection& Host() { return *host; }
    // The host's "*BDE*" rows: each name gets the prefix, n_value counts from 1.
    void WriteSessionRows(const SessionRows& rows);
    // A row written exactly so (name as given).
    void WriteRawSessionRow(const std::string& name, const Variant& value, int position);
    void Sync();
    // Runs a statement on the host's session.
    oracle::Result HostRun(const std::string& sql);
    // A query's rows on a session of its own (committed data only), each value as text ("NULL" for
    // a null).
    [[nodiscard]] std::vector<std::vector<std::string>> Linhas(const std::string& sql);

    std::unique_ptr<oracle::test::TempDatabase> temp;
    std::unique_ptr<oracle::Connection> host;
};

}  // namespace shelltest

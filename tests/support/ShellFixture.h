// A test world for the library's shell: a fresh stand-in database from schema/, the host's own
// session on it (traced: Trace() holds every statement it received, the library's included once
// Sync() has handed it over through DBSync) and the library started (InicializaBiblioteca).
// TearDown shuts the library down with LibExit when the test did not.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/OracleFixture.h"
#include "support/StatementTrace.h"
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
    // What the host's session received, in order.
    [[nodiscard]] oracle::test::TracedConnection& Trace() { return *host; }

    std::unique_ptr<oracle::test::TempDatabase> temp;
    std::unique_ptr<oracle::test::TracedConnection> host;
};

}  // namespace shelltest

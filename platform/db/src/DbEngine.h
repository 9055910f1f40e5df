// The layer's side of the stand-in: the session behind a connection, the statements and calls the
// queries and stored procedures run on it, the login of a connection of its own, and the rows a
// statement hands an opening dataset. Only the layer's sources include this; its public headers
// know the session as an opaque handle and nothing of the stand-in's binds, results or rows.
#pragma once

#include <memory>
#include <string>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "oracle/Oracle.h"

struct DbEngine {
    // The session in use, opening the connection first when needed.
    [[nodiscard]] static oracle::Connection& Session(TCustomConnection& connection);
    // One statement or PL/SQL block, under the connection's autocommit and transaction rules; a
    // query's rows go to `sink` as they are read when one is given.
    static oracle::Result Execute(TCustomConnection& connection, const std::string& sql, oracle::Binds& binds,
                                  oracle::RowSink* sink = nullptr);
    // A stored procedure or function by name, under the same rules.
    static void CallProcedure(TCustomConnection& connection, const std::string& name, oracle::Binds& binds);
    // A session of the connection's own on a stand-in database file (shared with the connections of
    // this process that have it open), which stays open as long as the session.
    [[nodiscard]] static std::unique_ptr<oracle::Connection> Login(TCustomConnection& connection,
                                                                   const std::string& path, const std::string& user,
                                                                   const std::string& password);
    // A new record with the values of a row, one per field definition.
    static void AddRecord(TDataSet::RecordLoader& loader, const oracle::Value* values);
};

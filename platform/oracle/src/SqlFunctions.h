// The SQLite functions behind the translated SQL (ora_concat, ora_num, ora_to_date, ora_call ...),
// registered on each session's handle with the session as their context.
#pragma once

#include <string>

struct sqlite3;

namespace oracle {

class ConnectionImpl;

void RegisterFunctions(sqlite3* db, ConnectionImpl* session);

// The virtual-table module behind TABLE(pkg.fn(...)) for one registered table function.
void RegisterTableFunction(sqlite3* db, ConnectionImpl* session, const std::string& routine);

}  // namespace oracle

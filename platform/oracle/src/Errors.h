// Oracle-style failures of the stand-in. Every error leaves as EDBEngineError(code, "ORA-nnnnn: text");
// no text carries the statement or a bound value.
#pragma once

#include <string>

#include "rtl/Exceptions.h"

struct sqlite3;

namespace oracle {

[[noreturn]] void ThrowOra(int code, const std::string& text);

// A construct outside the supported subset, named.
[[noreturn]] void ThrowUnsupported(const std::string& construct);

// "ORA-nnnnn: ..." text of a code.
[[nodiscard]] std::string OraText(int code, const std::string& text);

class Catalog;

// The one place where a native SQLite failure becomes an Oracle error: `code` is the extended
// result code, `message` SQLite's text (never shown: only the ORA text it maps to). `isUpdate`
// picks ORA-01407 over ORA-01400 for a NOT NULL violation; the catalog turns SQLite's table
// names back into Oracle's.
[[noreturn]] void ThrowFromSqlite(int code, const std::string& message, bool isUpdate, const Catalog* catalog);

// The text of the C++ exception a callback caught, as an ORA text.
[[nodiscard]] std::string OraTextOf(const std::exception& e);

}  // namespace oracle

// The entry of the block interpreter: what Connection::Execute hands an anonymous block to.
#pragma once

#include <string>

#include "oracle/Oracle.h"

namespace oracle::plsql {

// Compiles the block (ORA-06550 when it does not), then runs it as one statement.
Result RunBlock(Connection& connection, const std::string& block, Binds& binds);

// Installs RunBlock with SetBlockRunner; loading the library does it already.
void InstallBlockRunner();

}  // namespace oracle::plsql

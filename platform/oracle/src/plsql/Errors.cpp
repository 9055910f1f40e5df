// The errors the block interpreter raises, as Oracle words them.
#include "Errors.h"

#include <cstdio>

namespace oracle::plsql {

std::string OraText(int code, const std::string& text)
{
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code < 0 ? -code : code);
    return prefix + text;
}

void RaiseOra(int code, const std::string& text)
{
    throw EDBEngineError(code < 0 ? -code : code, OraText(code, text));
}

void RaiseCompile(int line, int column, const std::string& pls)
{
    RaiseOra(6550, "line " + std::to_string(line) + ", column " + std::to_string(column) + ":\n" + pls);
}

}  // namespace oracle::plsql

// The entry of the block interpreter. It installs itself when the library loads, so that every
// connection runs blocks without further set-up.
#include "Runner.h"

#include "BlockTransaction.h"
#include "Interpreter.h"
#include "Tokens.h"
#include "Parser.h"

namespace oracle::plsql {

Result RunBlock(Connection& connection, const std::string& block, Binds& binds)
{
    const std::vector<Token> tokens = TokenizeBlock(block);
    const Block tree = Parse(tokens);
    Interpreter interpreter(connection, block, tokens, binds);
    interpreter.Check(tree);
    BlockTransaction transaction(connection);
    try {
        interpreter.Run(tree, transaction);
    } catch (...) {
        transaction.Undo();
        throw;
    }
    Result result;
    result.rowsAffected = interpreter.RowCount();
    return result;
}

void InstallBlockRunner()
{
    SetBlockRunner(&RunBlock);
}

namespace {
[[maybe_unused]] const bool installed = (InstallBlockRunner(), true);
}  // namespace

}  // namespace oracle::plsql

// Work that a block starts outside a transaction is undone by rolling that transaction back; work
// inside a transaction that was already open is undone to a savepoint taken at the block's start.
// A COMMIT or ROLLBACK inside the block ends the whole transaction, savepoint included.
#include "BlockTransaction.h"

namespace oracle::plsql {

namespace {
// Blocks run from a stored routine inside another block nest; each depth has its own savepoint.
thread_local int depth = 0;
}  // namespace

BlockTransaction::BlockTransaction(Connection& connection) : connection_(connection)
{
    ++depth;
    if (connection_.InTransaction()) {
        std::string name = "PLSQL_BLOCK_" + std::to_string(depth);
        Binds none;
        connection_.Execute("SAVEPOINT " + name, none);
        savepoint_ = std::move(name);
    }
}

BlockTransaction::~BlockTransaction()
{
    --depth;
}

void BlockTransaction::Commit()
{
    connection_.Commit();
    savepoint_.clear();
}

void BlockTransaction::Rollback()
{
    connection_.Rollback();
    savepoint_.clear();
}

void BlockTransaction::Undo() noexcept
{
    try {
        if (!connection_.InTransaction()) {
            return;
        }
        if (savepoint_.empty()) {
            connection_.Rollback();
        } else {
            Binds none;
            connection_.Execute("ROLLBACK TO SAVEPOINT " + savepoint_, none);
        }
    } catch (...) {
        // The block's own error is the one the caller must see.
    }
}

}  // namespace oracle::plsql

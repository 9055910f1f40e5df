// The nesting-aware transaction guard.
#include "db/TransactionGuard.h"

// The guard owns the transaction only if it started it; inside one already open, Commit, Rollback
// and the destructor leave the connection alone.
TTransactionGuard::TTransactionGuard(TCustomConnection& connection) : connection_(connection)
{
    if (!connection_.InTransaction()) {
        connection_.StartTransaction();
        owner_ = true;
    }
}

TTransactionGuard::~TTransactionGuard()
{
    // A guard never committed or rolled back rolls back when destroyed; any exception from that is
    // swallowed so the destructor does not throw.
    if (owner_ && !done_) {
        try {
            if (connection_.InTransaction()) {
                connection_.Rollback();
            }
        } catch (...) {
        }
    }
}

void TTransactionGuard::Commit()
{
    if (owner_ && !done_) {
        // done_ is set first, so a commit that throws is not rolled back again by the destructor.
        done_ = true;
        connection_.Commit();
    }
}

void TTransactionGuard::Rollback()
{
    if (owner_ && !done_) {
        done_ = true;
        if (connection_.InTransaction()) {
            connection_.Rollback();
        }
    }
}

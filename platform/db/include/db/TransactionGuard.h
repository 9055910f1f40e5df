// A transaction guard for the record saves: it starts a transaction only when none is open, commits
// only when it started it (the outermost level), and rolls back in its destructor unless
// committed. The destructor never throws.
#pragma once

#include "db/Connection.h"

class DB_API TTransactionGuard {
public:
    explicit TTransactionGuard(TCustomConnection& connection);
    ~TTransactionGuard();
    TTransactionGuard(const TTransactionGuard&) = delete;
    TTransactionGuard& operator=(const TTransactionGuard&) = delete;

    void Commit();    // commits when this guard started the transaction
    void Rollback();  // rolls back when this guard started it and it is still open
    [[nodiscard]] bool Owner() const { return owner_; }

private:
    TCustomConnection& connection_;
    bool owner_ = false;
    bool done_ = false;
};

// Makes one block (or one procedure call) a single statement of its connection: on failure its
// own changes since its last COMMIT are undone and an open transaction is otherwise left as it was.
#pragma once

#include "oracle/Oracle.h"

namespace oracle::plsql {

class BlockTransaction {
public:
    explicit BlockTransaction(Connection& connection);
    ~BlockTransaction();
    BlockTransaction(const BlockTransaction&) = delete;
    BlockTransaction& operator=(const BlockTransaction&) = delete;

    void Commit();
    void Rollback();
    // Undoes the block's work; never throws, so the original error is the one that leaves.
    void Undo() noexcept;

private:
    Connection& connection_;
    std::string savepoint_;  // set while a savepoint guards work that the block did not start
};

}  // namespace oracle::plsql

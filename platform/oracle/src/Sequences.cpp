// Blocks of sequence values taken from the file. The store's own handle writes them in short
// transactions of their own; when a session of this process holds the write lock, that write
// could never get it, so the block is taken in the session's transaction instead, which writes it
// again whenever it rolls back.
#include "Sequences.h"

#include <sqlite3.h>

#include <vector>

#include "ConnectionImpl.h"
#include "Errors.h"

namespace oracle {

namespace {

// Function-local static, so the mutex exists before any store is asked for; it guards the map
// below.
std::mutex& StoresMutex()
{
    static std::mutex m;
    return m;
}

// Weak pointers keyed by canonical path: the map never keeps a store alive, and once the last
// owner drops it, ForFile builds a new one.
std::map<std::string, std::weak_ptr<SequenceStore>>& Stores()
{
    static std::map<std::string, std::weak_ptr<SequenceStore>> s;
    return s;
}

void Exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db);
        ThrowFromSqlite(sqlite3_extended_errcode(db), msg, false, nullptr);
    }
}

// One statement with its binds, stepped to its end or its first row.
class Step {
public:
    Step(sqlite3* db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
            Fail();
        }
    }
    ~Step() { sqlite3_finalize(st_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

    Step& Text(int i, const std::string& s)
    {
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Step& Int(int i, long long v)
    {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    // True on a row, false once the statement is done; any other result code throws.
    bool Row()
    {
        int rc = sqlite3_step(st_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            Fail();
        }
        return rc == SQLITE_ROW;
    }
    [[nodiscard]] long long Column(int i) { return sqlite3_column_int64(st_, i); }

private:
    [[noreturn]] void Fail()
    {
        std::string msg = sqlite3_errmsg(db_);
        ThrowFromSqlite(sqlite3_extended_errcode(db_), msg, false, nullptr);
    }

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace

// Example: the file holds 10 with step 5 and count is 20, so first is 10, the file gets 110, and
// the block covers 10 through 105. A missing row raises ORA-02289.
long long TakeValues(sqlite3* db, const std::string& key, long long count, long long& first, long long& increment)
{
    Step q(db, "SELECT NEXT_VALUE, INCREMENT_BY FROM \"ORA$SEQUENCES\" WHERE \"KEY\" = ?1");
    if (!q.Text(1, key).Row()) {
        ThrowOra(2289, "sequence does not exist");
    }
    first = q.Column(0);
    increment = q.Column(1);
    long long next = first + count * increment;
    Step(db, "UPDATE \"ORA$SEQUENCES\" SET NEXT_VALUE = ?1 WHERE \"KEY\" = ?2").Int(1, next).Text(2, key).Row();
    return next;
}

std::shared_ptr<SequenceStore> SequenceStore::ForFile(const std::string& path, const std::string& canonical, bool fresh)
{
    std::lock_guard<std::mutex> lock(StoresMutex());
    auto& slot = Stores()[canonical];
    // With `fresh`, a live store is not reused: the slot gets a new store with no blocks.
    std::shared_ptr<SequenceStore> store = fresh ? nullptr : slot.lock();
    if (!store) {
        store = std::make_shared<SequenceStore>(path);
        slot = store;
    }
    return store;
}

SequenceStore::~SequenceStore()
{
    // Closing must not wait: the unused values go back only if the file's lock is free now, and
    // only where no one has taken values after them.
    std::vector<std::pair<std::string, Block>> unused;
    for (const auto& [key, block] : blocks_) {
        if (block.left > 0) {
            unused.emplace_back(key, block);
        }
    }
    try {
        if (!unused.empty()) {
            sqlite3* db = Handle();
            // No wait at all: if another connection holds the lock, BEGIN IMMEDIATE throws and the
            // outer catch drops the give-back.
            sqlite3_busy_timeout(db, 0);
            Exec(db, "BEGIN IMMEDIATE");
            try {
                for (const auto& [key, block] : unused) {
                    // The NEXT_VALUE condition gives a block back only if the file still holds its
                    // end. Example: next 30, left 3, step 5 needs the file at 45 and sets it to
                    // 30.
                    Step(db, "UPDATE \"ORA$SEQUENCES\" SET NEXT_VALUE = ?1 WHERE \"KEY\" = ?2 AND NEXT_VALUE = ?3")
                        .Int(1, block.next)
                        .Text(2, key)
                        .Int(3, block.next + block.left * block.increment)
                        .Row();
                }
                Exec(db, "COMMIT");
            } catch (...) {
                // Undoes any give-backs already written; its own failure is ignored.
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
    } catch (...) {
        // A block not given back is a gap in the sequence, as in Oracle.
    }
    sqlite3_close_v2(handle_);
}

sqlite3* SequenceStore::Handle()
{
    if (handle_ == nullptr) {
        sqlite3* db = nullptr;
        // NOMUTEX leaves locking to this class; the 2000 ms busy timeout lets Take wait for other
        // writers.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            ThrowOra(1034, "ORACLE not available (cannot open the database file)");
        }
        sqlite3_busy_timeout(db, 2000);
        handle_ = db;
    }
    return handle_;
}

void SequenceStore::Take(const std::string& key, long long cache, Block& block)
{
    long long first = 0;
    long long increment = 1;
    // On the holder's thread the values are taken in the session's open transaction, and the
    // session is told the file's new next value.
    if (holder_ != nullptr && holderThread_ == std::this_thread::get_id()) {
        holder_->NoteTakenValues(key, TakeValues(holder_->Handle(), key, cache, first, increment));
    } else {
        sqlite3* db = Handle();
        // IMMEDIATE takes the write lock before the read, so no other writer can read the same
        // next value between the SELECT and the UPDATE.
        Exec(db, "BEGIN IMMEDIATE");
        try {
            TakeValues(db, key, cache, first, increment);
            Exec(db, "COMMIT");
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // Set only after the write succeeded; on a throw the block stays empty, so the next call takes
    // again.
    block = Block{first, cache, increment};
}

long long SequenceStore::Next(const std::string& key, long long cache)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A key seen first gets a zeroed block with left 0, which forces a take.
    Block& block = blocks_[key];
    if (block.left <= 0) {
        Take(key, cache, block);
    }
    long long value = block.next;
    block.next += block.increment;
    --block.left;
    return value;
}

void SequenceStore::Prepare(const std::string& key, long long cache)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Block& block = blocks_[key];
    // The holder's thread needs no early take: its takes already go through its own transaction.
    if (block.left > 0 || (holder_ != nullptr && holderThread_ == std::this_thread::get_id())) {
        return;
    }
    Take(key, cache, block);
}

void SequenceStore::Forget(const std::string& key)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The next call for this key takes a new block from the file.
    blocks_.erase(key);
}

void SequenceStore::Hold(ConnectionImpl* session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    holder_ = session;
    // Only calls on this thread use the session's handle; other threads keep using the store's
    // own.
    holderThread_ = std::this_thread::get_id();
}

void SequenceStore::Release(ConnectionImpl* session)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A release by a session that is no longer the holder leaves the current holder in place.
    if (holder_ == session) {
        holder_ = nullptr;
    }
}

}  // namespace oracle

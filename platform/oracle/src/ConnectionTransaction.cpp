// A session's transaction on SQLite. It opens at the first change, as Oracle's does, with a
// savepoint at its start: a rollback goes back to it and writes again the sequence values the
// transaction took, so that they stay taken. Temporary rows alone take no lock on the shared file;
// the first write to the file takes it, and a transaction whose snapshot another session's commit
// made stale starts again with the lock, its temporary rows put back, instead of failing at once.
#include <sqlite3.h>

#include <vector>

#include "ConnectionImpl.h"
#include "DatabaseImpl.h"
#include "Errors.h"
#include "Sequences.h"

namespace oracle {

namespace {

constexpr const char* kStart = "\"ORA$TX\"";

// The rows of one temporary table, each value kept as SQLite gave it.
struct SavedRows {
    std::string table;
    int columns = 0;
    std::vector<sqlite3_value*> values;  // row after row

    SavedRows() = default;
    SavedRows(const SavedRows&) = delete;
    SavedRows& operator=(const SavedRows&) = delete;
    SavedRows(SavedRows&& o) noexcept : table(std::move(o.table)), columns(o.columns), values(std::move(o.values)) {}
    ~SavedRows()
    {
        for (sqlite3_value* v : values) {
            sqlite3_value_free(v);
        }
    }
};

[[noreturn]] void Fail(sqlite3* db)
{
    std::string msg = sqlite3_errmsg(db);
    ThrowFromSqlite(sqlite3_extended_errcode(db), msg, false, nullptr);
}

SavedRows Save(sqlite3* db, const std::string& table)
{
    SavedRows saved;
    saved.table = table;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).c_str(), -1, &st, nullptr) != SQLITE_OK) {
        Fail(db);
    }
    saved.columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < saved.columns; ++i) {
            saved.values.push_back(sqlite3_value_dup(sqlite3_column_value(st, i)));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        Fail(db);
    }
    return saved;
}

void Restore(sqlite3* db, const SavedRows& saved)
{
    if (sqlite3_exec(db, ("DELETE FROM " + saved.table).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(db);
    }
    if (saved.values.empty()) {
        return;
    }
    std::string sql = "INSERT INTO " + saved.table + " VALUES (";
    for (int i = 0; i < saved.columns; ++i) {
        sql += i ? ", ?" : "?";
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, (sql + ")").c_str(), -1, &st, nullptr) != SQLITE_OK) {
        Fail(db);
    }
    for (std::size_t at = 0; at < saved.values.size(); at += static_cast<std::size_t>(saved.columns)) {
        for (int i = 0; i < saved.columns; ++i) {
            sqlite3_bind_value(st, i + 1, saved.values[at + static_cast<std::size_t>(i)]);
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            Fail(db);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

}  // namespace

void ConnectionImpl::StartTransaction(bool lock)
{
    Run(lock ? Control::BeginImmediate : Control::Begin);
    if (TryRun(Control::StartPoint) != SQLITE_OK) {
        TryRun(Control::Rollback);
        Fail(handle_);
    }
    inTransaction_ = true;
    if (lock) {
        TakeLock();
    }
}

void ConnectionImpl::TakeLock()
{
    locked_ = true;
    db_.Sequences().Hold(this);
}

void ConnectionImpl::BeginIfNeeded(bool mainFile)
{
    if (!inTransaction_) {
        StartTransaction(mainFile);
    } else if (mainFile && !locked_) {
        Upgrade();
    }
}

// SQLite upgrades a reading transaction to a writing one only when its snapshot is the newest and
// no one writes, and then without waiting: otherwise the transaction starts again with the lock.
void ConnectionImpl::Upgrade()
{
    if (sqlite3_exec(handle_, "UPDATE \"ORA$SEQUENCES\" SET NEXT_VALUE = NEXT_VALUE WHERE 0", nullptr, nullptr,
                     nullptr) == SQLITE_OK) {
        TakeLock();
        return;
    }
    if ((sqlite3_extended_errcode(handle_) & 0xFF) != SQLITE_BUSY) {
        Fail(handle_);
    }
    std::vector<SavedRows> rows;
    {
        std::lock_guard<std::recursive_mutex> lock(db_.CatalogMutex());
        for (const CatTable* t : db_.Cat().TemporaryTables()) {
            rows.push_back(Save(handle_, t->SqliteRef()));
        }
    }
    Run(Control::Rollback);
    inTransaction_ = false;
    try {
        StartTransaction(true);
    } catch (const EDBEngineError&) {
        // No lock within the busy time-out: the transaction goes on as it was, without it.
        StartTransaction(false);
        for (const SavedRows& r : rows) {
            Restore(handle_, r);
        }
        throw;
    }
    for (const SavedRows& r : rows) {
        Restore(handle_, r);
    }
}

void ConnectionImpl::WriteTakenValues()
{
    for (const auto& [key, next] : taken_) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle_, "UPDATE \"ORA$SEQUENCES\" SET NEXT_VALUE = ?1 WHERE \"KEY\" = ?2", -1, &st,
                               nullptr) != SQLITE_OK) {
            Fail(handle_);
        }
        sqlite3_bind_int64(st, 1, next);
        sqlite3_bind_text(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            Fail(handle_);
        }
    }
}

void ConnectionImpl::Commit()
{
    if (!inTransaction_) {
        return;
    }
    std::string message;
    const int code = TryRun(Control::Commit, &message);
    if (code != SQLITE_OK) {
        if (sqlite3_get_autocommit(handle_) != 0) {
            LostTransaction();
        }
        ThrowFromSqlite(code, message, false, &db_.Cat());
    }
    inTransaction_ = false;
    locked_ = false;
    taken_.clear();
    db_.Sequences().Release(this);
    std::vector<std::string> clear;
    {
        std::lock_guard<std::recursive_mutex> lock(db_.CatalogMutex());
        for (const CatTable* t : db_.Cat().TemporaryTables()) {
            if (t->deleteOnCommit) {
                clear.push_back(t->SqliteRef());
            }
        }
    }
    for (const std::string& t : clear) {
        Exec("DELETE FROM " + t);
    }
}

void ConnectionImpl::Rollback()
{
    if (!inTransaction_) {
        return;
    }
    if (sqlite3_get_autocommit(handle_) != 0) {
        LostTransaction();
        return;
    }
    inTransaction_ = false;
    locked_ = false;
    std::map<std::string, long long> taken;
    taken.swap(taken_);
    db_.Sequences().Release(this);
    if (taken.empty()) {
        Run(Control::Rollback);
        return;
    }
    // Back to the start, keeping the lock, and the sequence values taken written again.
    try {
        Exec("ROLLBACK TO " + std::string(kStart));
        taken_ = std::move(taken);
        WriteTakenValues();
        taken_.clear();
        Run(Control::Commit);
    } catch (...) {
        taken_.clear();
        TryRun(Control::Rollback);
        throw;
    }
}

// SQLite rolls a transaction back itself when a write or the commit fails for a full disk or an
// I/O error: the session goes on without it, as after a rollback. The blocks of sequence values it
// took went back to the file with it, so they are taken afresh rather than handed out twice.
void ConnectionImpl::LostTransaction()
{
    inTransaction_ = false;
    locked_ = false;
    for (const auto& [key, next] : taken_) {
        db_.Sequences().Forget(key);
    }
    taken_.clear();
    db_.Sequences().Release(this);
}

// A failed statement undid its own work, and with it any sequence values it took; a statement
// that opened the transaction ends it.
void ConnectionImpl::AfterFailedStatement(bool beganHere)
{
    try {
        if (beganHere || (inTransaction_ && sqlite3_get_autocommit(handle_) != 0)) {
            Rollback();
        } else if (inTransaction_ && !taken_.empty()) {
            WriteTakenValues();
        }
    } catch (...) {
        // The statement's own error is the one to report.
    }
}

}  // namespace oracle

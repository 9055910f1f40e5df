// One session of the stand-in: its SQLite handle, user, NLS settings, package state, rows of the
// global temporary tables, transaction and savepoints, and its cache of translated statements.
// A transaction that writes only temporary rows takes no lock on the shared file; its first write
// to the file takes it, waiting for it as any writer does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Translator.h"
#include "oracle/Oracle.h"

struct sqlite3;
struct sqlite3_stmt;

namespace oracle {

class DatabaseImpl;

class ConnectionImpl : public Connection {
public:
    ConnectionImpl(DatabaseImpl& db, std::string user, int uid);
    ~ConnectionImpl() override;

    Result Execute(const std::string& sql, Binds& binds) override;
    Result Execute(const std::string& sql, Binds& binds, RowSink& sink) override;
    using Connection::Execute;
    void Commit() override;
    void Rollback() override;
    [[nodiscard]] bool InTransaction() const override { return inTransaction_; }
    [[nodiscard]] const std::string& User() const override { return user_; }
    [[nodiscard]] int Uid() const override { return uid_; }
    [[nodiscard]] Nls& NlsSettings() override { return nls_; }
    [[nodiscard]] Variant GetState(const std::string& key) const override;
    void SetState(const std::string& key, Variant value) override;
    [[nodiscard]] Database& Owner() override;
    [[nodiscard]] std::vector<std::pair<std::string, Column>> WrittenColumns(const std::string& sql) override;

    // ---- for the SQL functions and the sequences ----
    [[nodiscard]] DatabaseImpl& Db() { return db_; }
    [[nodiscard]] sqlite3* Handle() { return handle_; }
    // Values of sequence `key` were taken in this session's transaction, the file then holding
    // `next`: they stay taken whatever the transaction does.
    void NoteTakenValues(const std::string& key, long long next) { taken_[key] = next; }
    // SYSDATE of the statement under way: the clock is read at its first use, once per statement.
    [[nodiscard]] double StatementSysdate();
    [[nodiscard]] long long CurrVal(const std::string& key) const;
    void NoteNextVal(const std::string& key, long long v) { currval_[key] = v; }

private:
    struct Cached {
        std::shared_ptr<Translation> translation;
        sqlite3_stmt* stmt = nullptr;
    };

    Result ExecuteInto(const std::string& sql, Binds& binds, RowSink* sink);
    // The statement's entry for these bind types, parsed and translated when it has none yet.
    Cached& Find(const std::string& sql, const Binds& binds, long long codeVersion);
    // Binds the values, steps the prepared statement to its end and reads its rows.
    Result Run(const Translation& translation, sqlite3_stmt* st, bool temporary, Binds& binds, RowSink* sink);
    Result RunSession(const Statement& st, const std::string& sql);
    // ---- the transaction (ConnectionTransaction.cpp) ----
    void BeginIfNeeded(bool mainFile = true);
    void StartTransaction(bool lock);
    void TakeLock();
    void Upgrade();
    void WriteTakenValues();
    void AfterFailedStatement(bool beganHere);
    void LostTransaction();
    void Exec(const std::string& sql);
    // The statements that open and end every transaction, prepared once for the session: an
    // autocommitted change runs three of them.
    enum class Control { Begin, BeginImmediate, StartPoint, Commit, Rollback, Count };
    void Run(Control statement);
    // Runs it and gives SQLite's extended result code and, on a failure, its text.
    int TryRun(Control statement, std::string* message = nullptr);
    void SyncCatalog();
    void ClearCache();
    void EnsureModule(const std::string& routine);

    DatabaseImpl& db_;
    std::shared_ptr<Database> keepAlive_;  // a session keeps its database open
    sqlite3* handle_ = nullptr;
    std::string user_;
    int uid_ = 0;
    Nls nls_;
    std::map<std::string, Variant> state_;
    std::map<std::string, long long> currval_;
    bool inTransaction_ = false;
    bool locked_ = false;                     // the transaction holds the file's write lock
    std::map<std::string, long long> taken_;  // sequence values taken in the transaction
    double sysdate_ = 0;
    bool sysdateRead_ = false;
    // The buffers a sink's rows are read into, kept for the next statement; a nested statement
    // takes its own.
    struct ReadBuffers {
        std::vector<Value> values;
        std::vector<std::string> scratch;
    };
    std::vector<std::unique_ptr<ReadBuffers>> readBuffers_;
    long long syncedVersion_ = -1;
    long long cacheCodeVersion_ = -1;
    int depth_ = 0;  // Execute calls under way: nested ones come from stored-code stand-ins
    std::unordered_map<std::string, Cached> cache_;
    // The entry of the statement run last and what its key was made of, so that a statement run
    // again and again (a detail read per master record) finds it without building its key.
    struct LastRun {
        Cached* entry = nullptr;
        std::string sql;
        long long codeVersion = -1;
        long long catalogVersion = -1;
        std::vector<std::pair<std::string, char>> binds;  // names as given, type codes
    };
    LastRun last_;
    sqlite3_stmt* control_[static_cast<int>(Control::Count)] = {};
    std::vector<std::string> modules_;
    std::vector<std::string> roles_;
};

}  // namespace oracle

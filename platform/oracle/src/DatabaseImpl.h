// The stand-in database: one SQLite file in WAL mode, the catalog rebuilt from the DDL it keeps,
// the users' dictionary (salted PBKDF2 hashes), the sequences (outside every transaction, see
// Sequences.h) and the registry of stored code.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Catalog.h"
#include "StoredCodeImpl.h"
#include "oracle/Oracle.h"

struct sqlite3;

namespace oracle {

class FileUse;
class SequenceStore;

class DatabaseImpl : public Database {
public:
    DatabaseImpl(std::string path, bool create);
    ~DatabaseImpl() override;

    std::unique_ptr<Connection> Connect(const std::string& user, const std::string& password) override;
    std::unique_ptr<Connection> ConnectAs(const std::string& user) override;
    void RunScript(const std::string& text, const std::string& user = "SYSTEM") override;
    void RunScriptFile(const std::string& path, const std::string& user = "SYSTEM") override;
    void CreateUser(const std::string& user, const std::string& password) override;
    void CreateRole(const std::string& role, const std::string& password) override;
    void GrantRole(const std::string& role, const std::string& user) override;
    void SetPassword(const std::string& user, const std::string& password) override;
    void SetClock(std::function<TDateTime()> clock) override;
    [[nodiscard]] TDateTime SysDate() const override;
    void SetSysContext(const std::string& name, const std::string& value) override;
    [[nodiscard]] StoredCode& Code() override { return code_; }
    [[nodiscard]] const std::string& Path() const override { return path_; }

    // ---- for the sessions ----
    [[nodiscard]] Catalog& Cat() { return catalog_; }
    [[nodiscard]] StoredCodeImpl& CodeImpl() { return code_; }
    [[nodiscard]] std::recursive_mutex& CatalogMutex() { return catalogMutex_; }
    [[nodiscard]] long long NextVal(const std::string& key);
    // Takes a block of the sequence before a session takes the file's write lock.
    void PrepareSequence(const std::string& key);
    [[nodiscard]] SequenceStore& Sequences() { return *sequences_; }
    void CreateSequenceState(const std::string& key, long long start, long long increment, sqlite3* db);
    void DropSequenceState(const std::string& key, sqlite3* db);
    [[nodiscard]] std::string SysContext(const std::string& name) const;

    // Users and roles through the given handle (a session's, inside its DDL transaction).
    void AddUser(sqlite3* db, const std::string& user, const std::string& password, bool hasPassword);
    void SetUserPassword(sqlite3* db, const std::string& user, const std::string& password);
    void AddRole(sqlite3* db, const std::string& role, const std::string& password, bool hasPassword);
    void AddGrant(sqlite3* db, const std::string& role, const std::string& user);
    void DropUserOrRole(sqlite3* db, const std::string& kind, const std::string& name);
    // 0 when the role may be set; else the ORA code (1919, 1924, 1979).
    [[nodiscard]] int CheckRole(const std::string& role, const std::string& user, const std::string* password);
    [[nodiscard]] int UserId(const std::string& user);  // -1 when unknown

    // Applies CREATE/DROP/TRUNCATE to the catalog; with a handle also to the SQLite file, inside
    // the caller's transaction, keeping the text for the next open.
    void ApplyDdl(const Statement& st, const std::string& sql, const std::string& defaultSchema, sqlite3* handle);

    // The SQLite connection, with WAL, the time-out and the stand-in's functions set up.
    [[nodiscard]] sqlite3* OpenHandle();

private:
    void Load(bool create, const std::string& canonical);
    [[nodiscard]] long long CacheOf(const std::string& key);
    void InitFile();
    void LoadCatalog();
    std::unique_ptr<Connection> OpenSession(const std::string& user, int uid);

    std::shared_ptr<FileUse> use_;  // first made, last gone: after every handle on the file is closed
    std::string path_;
    sqlite3* admin_ = nullptr;
    Catalog catalog_;
    std::recursive_mutex catalogMutex_;
    StoredCodeImpl code_;
    std::shared_ptr<SequenceStore> sequences_;
    mutable std::mutex clockMutex_;
    std::function<TDateTime()> clock_;
    std::map<std::string, std::string> sysContext_;
};

}  // namespace oracle

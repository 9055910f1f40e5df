// TSession: a set of database components found by name without regard to case ("Data_Base",
// "data_base" and "DATA_BASE" are one). The default session "Default" always exists; a handle
// opened by a database of one session is refused by the databases of another.
#pragma once

#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/Classes.h"

class TDatabase;

class DB_API TSession : public TComponent {
public:
    explicit TSession(TComponent* owner, const std::string& sessionName = "");
    ~TSession() override;

    [[nodiscard]] const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(const std::string& name);
    [[nodiscard]] TDatabase* FindDatabase(const std::string& databaseName) const;
    // The database of that name, connected; EDatabaseError when there is none.
    TDatabase* OpenDatabase(const std::string& databaseName);
    [[nodiscard]] int DatabaseCount() const { return static_cast<int>(databases_.size()); }
    [[nodiscard]] TDatabase* Databases(int i) const { return databases_.at(static_cast<size_t>(i)); }
    void GetDatabaseNames(TStringList& list) const;
    void Close();  // closes every database of the session

private:
    friend class TDatabase;
    void add(TDatabase* db);
    void remove(TDatabase* db);
    std::string sessionName_;
    std::vector<TDatabase*> databases_;
};

// The default session.
[[nodiscard]] DB_API TSession& Session();
// The session of that name (any case), the default for "" and "Default"; nullptr when none.
[[nodiscard]] DB_API TSession* FindSession(const std::string& sessionName);

// TDatabase: the connection component the queries address by DatabaseName. It either adopts a
// session the host opened (Handle: no login, no AfterConnect, never closed here; closing or freeing
// only detaches) or logs in by itself from Params ("SERVER NAME" = the stand-in database file,
// "USER NAME", "PASSWORD"), after which AfterConnect runs.
#pragma once

#include <string>

#include "db/Connection.h"
#include "rtl/Classes.h"

class TSession;
class TDatabase;

using TDatabaseLoginEvent = std::function<void(TDatabase* Database, TStringList& LoginParams)>;

class DB_API TDatabase : public TCustomConnection {
public:
    explicit TDatabase(TComponent* owner);
    ~TDatabase() override;

    [[nodiscard]] const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    [[nodiscard]] const std::string& AliasName() const { return aliasName_; }
    void SetAliasName(const std::string& name) { aliasName_ = name; }
    [[nodiscard]] const std::string& DriverName() const { return driverName_; }
    void SetDriverName(const std::string& name) { driverName_ = name; }
    [[nodiscard]] const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(const std::string& name);  // while closed
    [[nodiscard]] TSession& Session() const;
    [[nodiscard]] TStringList& Params() { return params_; }
    [[nodiscard]] const TStringList& Params() const { return params_; }
    [[nodiscard]] bool HandleShared() const { return handleShared_; }
    void SetHandleShared(bool v) { handleShared_ = v; }
    [[nodiscard]] bool KeepConnection() const { return keepConnection_; }
    void SetKeepConnection(bool v) { keepConnection_ = v; }

    // The session in use (attached or own); nullptr when not connected.
    [[nodiscard]] HDBIDB Handle() const { return HandlePtr(); }
    // Attaches to the host's session, or detaches with nullptr. EDatabaseError "Database handle
    // owned by a different session" for a session that a database of another TSession opened.
    void SetHandle(HDBIDB handle);
    [[nodiscard]] bool IsAttached() const { return Attached(); }

    // Lets a login fill in the user and password (with LoginPrompt set).
    TDatabaseLoginEvent OnLogin;

protected:
    std::unique_ptr<oracle::Connection> DoConnect() override;
    void HandleClosing(HDBIDB handle) override;

private:
    friend class TSession;
    std::string databaseName_;
    std::string aliasName_;
    std::string driverName_;
    std::string sessionName_ = "Default";
    TSession* session_ = nullptr;
    TStringList params_;
    bool handleShared_ = false;
    bool keepConnection_ = true;
};

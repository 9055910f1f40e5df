// The second connection kind: TFDConnection logs in from its own Params ("Database" = the
// stand-in database file, "User_Name", "Password"), filled by its BeforeConnect handler when the
// caller wants another connection's values, or shares a session another connection holds
// (SharedCliHandle: no login, never closed by it). TFDQuery is a query on it; its cached changes are
// written with statements made from the query's table (UpdateTableName, else the first table after
// FROM) and key (KeyFields, else every original value), unless an update object is set.
#pragma once

#include <memory>
#include <string>

#include "db/Query.h"

class DB_API TFDConnection : public TCustomConnection {
public:
    explicit TFDConnection(TComponent* owner) : TCustomConnection(owner) {}
    ~TFDConnection() override;

    [[nodiscard]] TStringList& Params() { return params_; }
    [[nodiscard]] const std::string& DriverName() const { return driverName_; }
    void SetDriverName(const std::string& name) { driverName_ = name; }
    [[nodiscard]] const std::string& ConnectionName() const { return connectionName_; }
    void SetConnectionName(const std::string& name) { connectionName_ = name; }
    // Works on that session (another connection's Handle) as it stands: no login, no AfterConnect,
    // no commit of a transaction the session has open, and closing only lets it go. nullptr lets
    // it go, closing the datasets.
    [[nodiscard]] HDBIDB SharedCliHandle() const { return Attached() ? HandlePtr() : nullptr; }
    void SetSharedCliHandle(HDBIDB handle)
    {
        Attach(handle);
        SetSharedSession(handle != nullptr);
    }

protected:
    std::unique_ptr<oracle::Connection> DoConnect() override;

private:
    TStringList params_;
    std::string driverName_;
    std::string connectionName_;
};

class DB_API TFDQuery : public TCustomQuery {
public:
    explicit TFDQuery(TComponent* owner);
    ~TFDQuery() override;

    [[nodiscard]] TFDConnection* Connection() const { return connection_; }
    void SetConnection(TFDConnection* connection);
    [[nodiscard]] const std::string& UpdateTableName() const { return updateTableName_; }
    void SetUpdateTableName(const std::string& name) { updateTableName_ = name; }
    [[nodiscard]] const std::string& KeyFields() const { return keyFields_; }
    void SetKeyFields(const std::string& fields) { keyFields_ = fields; }

    [[nodiscard]] TCustomConnection& GetConnection() override;
    // The table the generated statements write.
    [[nodiscard]] std::string TableName() const;

protected:
    [[nodiscard]] TDataSetUpdateObject* DefaultUpdateObject() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    class GeneratedUpdate;
    TFDConnection* connection_ = nullptr;
    std::string updateTableName_;
    std::string keyFields_;
    std::unique_ptr<GeneratedUpdate> generated_;
};

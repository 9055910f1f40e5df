// TCustomConnection: what the database components (TDatabase, TFDConnection) share. Every
// statement of the layer runs through its connection: outside an explicit transaction it is
// committed at once, as the BDE's shared autocommit did; inside one, a COMMIT that a PL/SQL block
// runs ends the transaction too. Datasets opened on a connection are closed and let go when it is
// freed. Statements come from the queries and stored procedures; the session itself is a handle
// (HDBIDB) that only the layer's own code looks into.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"

namespace oracle {
class Database;
}

class DB_API TCustomConnection : public TComponent {
public:
    explicit TCustomConnection(TComponent* owner);
    ~TCustomConnection() override;

    [[nodiscard]] bool Connected() const { return handle_ != nullptr; }
    void SetConnected(bool connected);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }  // closes its datasets first
    [[nodiscard]] bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool v) { loginPrompt_ = v; }

    void StartTransaction();  // EDatabaseError when one is active already
    void Commit();
    void Rollback();  // the cached updates written in it are to be written again
    [[nodiscard]] bool InTransaction() const;
    // A number for the open explicit transaction, new for each one; 0 when none is open.
    [[nodiscard]] std::uint64_t TransactionId() const { return InTransaction() ? transactionId_ : 0; }

    // One statement or PL/SQL block without parameters; opens the connection first when needed.
    void ExecSQL(const std::string& sql);

    [[nodiscard]] int DataSetCount() const { return static_cast<int>(dataSets_.size()); }
    [[nodiscard]] TDataSet* DataSets(int i) const { return dataSets_.at(static_cast<size_t>(i)); }
    void CloseDataSets();
    // A dataset that opened on this connection; it is closed and told when the connection goes.
    void RegisterClient(TDataSet* dataSet);
    void UnRegisterClient(TDataSet* dataSet);

    TNotifyEvent BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

protected:
    // Opens a session of its own (the after-connect handler runs afterwards) and returns it.
    virtual std::unique_ptr<oracle::Connection> DoConnect() = 0;
    // Adopts a session opened by someone else: no login and no after-connect; never closed here.
    void Attach(HDBIDB handle);
    // Set for a session that another connection holds: a transaction open on it when a statement
    // starts is that connection's, so the statement leaves it open instead of committing it.
    void SetSharedSession(bool shared) { sharedSession_ = shared; }
    [[nodiscard]] bool Attached() const { return handle_ != nullptr && owned_ == nullptr; }
    [[nodiscard]] HDBIDB HandlePtr() const { return handle_; }
    // Closes the datasets and the session; for the destructors of subclasses.
    void Shutdown();
    void Notification(TComponent* component, TOperation operation) override;
    // The own session is about to close.
    virtual void HandleClosing(HDBIDB /*handle*/) {}

private:
    // The layer's own code reaches the session and runs its statements there (src/DbEngine.h).
    friend struct DbEngine;
    void disconnect();
    void afterStatement(const std::string& sql, bool sessionInTransaction);

    HDBIDB handle_ = nullptr;
    std::unique_ptr<oracle::Connection> owned_;
    std::shared_ptr<oracle::Database> database_;  // keeps the own session's database file open
    bool loginPrompt_ = true;
    bool sharedSession_ = false;
    bool explicit_ = false;   // StartTransaction was called and not yet ended
    bool sawChange_ = false;  // the open transaction has changes
    std::uint64_t transactionId_ = 0;
    std::vector<TDataSet*> dataSets_;
};

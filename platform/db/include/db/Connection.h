// TCustomConnection: what the database components (TDatabase, TFDConnection) share. Every
// statement of the layer runs through Execute: outside an explicit transaction it is committed at
// once, as the BDE's shared autocommit did; inside one, a COMMIT that a PL/SQL block runs ends the
// transaction too. Datasets opened on a connection are closed and let go when it is freed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "oracle/Oracle.h"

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

    // One statement or PL/SQL block; opens the connection first when needed.
    oracle::Result Execute(const std::string& sql, oracle::Binds& binds);
    // The same, a query's rows going to `sink` as they are read.
    oracle::Result Execute(const std::string& sql, oracle::Binds& binds, oracle::RowSink& sink);
    void ExecSQL(const std::string& sql);
    void CallProcedure(const std::string& name, oracle::Binds& binds);
    // The session in use, opening it first when needed.
    [[nodiscard]] oracle::Connection& Connection();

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
    void Attach(oracle::Connection* handle);
    // Set for a session that another connection holds: a transaction open on it when a statement
    // starts is that connection's, so the statement leaves it open instead of committing it.
    void SetSharedSession(bool shared) { sharedSession_ = shared; }
    [[nodiscard]] bool Attached() const { return handle_ != nullptr && owned_ == nullptr; }
    [[nodiscard]] oracle::Connection* HandlePtr() const { return handle_; }
    // Closes the datasets and the session; for the destructors of subclasses.
    void Shutdown();
    void Notification(TComponent* component, TOperation operation) override;
    // Keeps the database file of the own session open as long as the session.
    void KeepDatabaseFile(std::shared_ptr<oracle::Database> database) { database_ = std::move(database); }
    // The own session is about to close.
    virtual void HandleClosing(oracle::Connection* /*handle*/) {}
    // Opens (or finds, when this process has it open) a stand-in database file.
    [[nodiscard]] static std::shared_ptr<oracle::Database> OpenDatabaseFile(const std::string& path);

private:
    void disconnect();
    void afterStatement(const std::string& sql, bool sessionInTransaction);
    oracle::Result execute(const std::string& sql, oracle::Binds& binds, oracle::RowSink* sink);

    oracle::Connection* handle_ = nullptr;
    std::unique_ptr<oracle::Connection> owned_;
    std::shared_ptr<oracle::Database> database_;
    bool loginPrompt_ = true;
    bool sharedSession_ = false;
    bool explicit_ = false;   // StartTransaction was called and not yet ended
    bool sawChange_ = false;  // the open transaction has changes
    std::uint64_t transactionId_ = 0;
    std::vector<TDataSet*> dataSets_;
};

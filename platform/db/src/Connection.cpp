// Statements, autocommit and transactions on one database session, and the datasets that use it.
#include "db/Connection.h"

#include <algorithm>
#include <cctype>

#include "DbEngine.h"
#include "SqlText.h"
#include "db/DataSet.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

namespace {

// Every constructed connection is registered here, which lets Login find a session already open on
// the same file.
std::vector<TCustomConnection*>& liveConnections()
{
    // Never freed: connections may outlive the static objects of this library.
    static auto* list = new std::vector<TCustomConnection*>();
    return *list;
}

// Runs one statement; if it fails outside an explicit transaction, its partial work is rolled back
// before the failure goes on (a failing rollback does not hide the statement's own error).
template <class Run>
auto runRollingBack(oracle::Connection& c, bool inExplicitTransaction, Run run)
{
    // This runs only when run() throws. Inside an explicit transaction the rollback is left to
    // whoever owns that transaction.
    const TScopeFail rollback([&] {
        if (!inExplicitTransaction) {
            c.Rollback();
        }
    });
    return run();
}

// Whether the text runs a COMMIT of its own (outside quotes and comments).
bool runsCommit(const std::string& sql)
{
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        // A nonzero advance means a quote or comment starts at i, so the whole of it is skipped.
        // Dots count as part of a word, so "X.COMMIT" is not taken for COMMIT, while "commit" in
        // any case is.
        if (size_t e = SkipQuotedOrComment(sql, i); e != i) {
            i = e;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t e = i;
            while (e < n && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_' || sql[e] == '.')) {
                ++e;
            }
            if (SameText(sql.substr(i, e - i), "COMMIT")) {
                return true;
            }
            i = e;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

TCustomConnection::TCustomConnection(TComponent* owner) : TComponent(owner)
{
    liveConnections().push_back(this);
}

TCustomConnection::~TCustomConnection()
{
    // Shutdown comes before leaving the registry, so the session is released while it can still be
    // found.
    Shutdown();
    auto& list = liveConnections();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TCustomConnection::Shutdown()
{
    // A dataset that outlives its connection is closed and forgets it.
    for (TDataSet* ds : std::vector<TDataSet*>(dataSets_)) {
        try {
            ds->Close();
        } catch (...) {
        }
        UnRegisterClient(ds);
    }
    dataSets_.clear();
    disconnect();
}

void TCustomConnection::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove) {
        // A dataset being destroyed is dropped here; RegisterClient asked for this notification.
        dataSets_.erase(std::remove_if(dataSets_.begin(), dataSets_.end(),
                                       [component](TDataSet* ds) { return static_cast<TComponent*>(ds) == component; }),
                        dataSets_.end());
    }
}

std::unique_ptr<oracle::Connection> DbEngine::Login(TCustomConnection& connection, const std::string& path,
                                                    const std::string& user, const std::string& password)
{
    // The same file opened here already: share its stored code and clock.
    std::shared_ptr<oracle::Database> database;
    // A match means an exact path string on a connection that has a handle. Sharing relies on the
    // database object being owned by a shared_ptr.
    for (TCustomConnection* c : liveConnections()) {
        if (c->handle_ != nullptr && c->handle_->Owner().Path() == path) {
            database = c->handle_->Owner().shared_from_this();
            break;
        }
    }
    if (!database) {
        database = oracle::Database::Open(path);
    }
    std::unique_ptr<oracle::Connection> session = database->Connect(user, password);
    // The connection keeps the database alive through database_ until disconnect releases it.
    connection.database_ = std::move(database);
    return session;
}

void TCustomConnection::SetConnected(bool connected)
{
    // No change does nothing, so the events fire only on a real transition.
    if (connected == Connected()) {
        return;
    }
    if (connected) {
        if (BeforeConnect) {
            BeforeConnect(this);
        }
        // handle_ points into the owned session, and the transaction flags start clear for it.
        owned_ = DoConnect();
        handle_ = owned_.get();
        explicit_ = sawChange_ = false;
        if (AfterConnect) {
            AfterConnect(this);
        }
        return;
    }
    if (BeforeDisconnect) {
        BeforeDisconnect(this);
    }
    // Datasets are closed before their session goes away.
    CloseDataSets();
    disconnect();
    if (AfterDisconnect) {
        AfterDisconnect(this);
    }
}

void TCustomConnection::disconnect()
{
    // Only an owned session is rolled back; an attached handle is just forgotten.
    if (owned_) {
        HandleClosing(owned_.get());
        try {
            owned_->Rollback();
        } catch (...) {
        }
    }
    owned_.reset();
    database_.reset();
    handle_ = nullptr;
    explicit_ = sawChange_ = false;
}

void TCustomConnection::Attach(HDBIDB handle)
{
    // Attaching the same handle again does nothing. Otherwise the connection's own session and its
    // datasets are closed, and the new handle is used without being owned.
    if (handle == handle_) {
        return;
    }
    if (Connected()) {
        CloseDataSets();
        disconnect();
    }
    handle_ = handle;
    explicit_ = sawChange_ = false;
}

oracle::Connection& DbEngine::Session(TCustomConnection& connection)
{
    // A statement on a closed connection opens it first.
    if (!connection.Connected()) {
        connection.Open();
    }
    return *connection.handle_;
}

void TCustomConnection::CloseDataSets()
{
    for (TDataSet* ds : std::vector<TDataSet*>(dataSets_)) {
        ds->Close();
    }
}

void TCustomConnection::RegisterClient(TDataSet* dataSet)
{
    // Registering a dataset twice is ignored.
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end()) {
        dataSets_.push_back(dataSet);
        dataSet->FreeNotification(this);
    }
}

void TCustomConnection::UnRegisterClient(TDataSet* dataSet)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

void TCustomConnection::StartTransaction()
{
    oracle::Connection& c = DbEngine::Session(*this);
    // The check comes after the session is ensured, so a second StartTransaction without Commit or
    // Rollback raises.
    if (InTransaction()) {
        DatabaseError("A transaction is already active", this);
    }
    // Whatever an attached host left open is its own; a new transaction starts clean here.
    explicit_ = true;
    // transactionId_ numbers this transaction for Rollback's notice to the datasets. sawChange_
    // starts true when the session already had one open, so a later statement that leaves the
    // session outside a transaction ends this one.
    sawChange_ = c.InTransaction();
    ++transactionId_;
}

void TCustomConnection::Commit()
{
    if (handle_ == nullptr) {
        return;
    }
    handle_->Commit();
    explicit_ = sawChange_ = false;
}

void TCustomConnection::Rollback()
{
    if (handle_ == nullptr) {
        return;
    }
    // The id is taken before the rollback clears the flags, so each dataset learns which
    // transaction was undone.
    std::uint64_t transaction = TransactionId();
    handle_->Rollback();
    explicit_ = sawChange_ = false;
    for (TDataSet* ds : std::vector<TDataSet*>(dataSets_)) {
        ds->UpdatesRolledBack(transaction);
    }
}

bool TCustomConnection::InTransaction() const
{
    // Only an explicit transaction counts; uncommitted autocommit work does not.
    return handle_ != nullptr && explicit_;
}

void TCustomConnection::afterStatement(const std::string& sql, bool sessionInTransaction)
{
    // Outside an explicit transaction every statement is committed at once, except on a shared
    // session whose transaction was already open before the statement.
    if (!explicit_) {
        // A shared session's open transaction belongs to the connection that holds the session.
        if (!(sharedSession_ && sessionInTransaction)) {
            handle_->Commit();
        }
        return;
    }
    // Given StartTransaction, then an UPDATE (the session is in a transaction, so sawChange_
    // becomes true), then a block that commits, the session is left out of a transaction:
    // explicit_ is cleared and InTransaction turns false.
    if (handle_->InTransaction()) {
        sawChange_ = true;
    } else if (sawChange_ || runsCommit(sql)) {
        // A block committed the session's transaction: the explicit one ended with it.
        explicit_ = sawChange_ = false;
    }
}

oracle::Result DbEngine::Execute(TCustomConnection& connection, const std::string& sql, oracle::Binds& binds,
                                 oracle::RowSink* sink)
{
    oracle::Connection& c = Session(connection);
    // The state before the statement feeds afterStatement's shared-session rule.
    const bool sessionInTransaction = c.InTransaction();
    oracle::Result result = runRollingBack(c, connection.explicit_, [&] {
        return sink != nullptr ? c.Execute(sql, binds, *sink) : c.Execute(sql, binds);
    });
    // This is reached only on success; a failure propagates past it.
    connection.afterStatement(sql, sessionInTransaction);
    return result;
}

void TCustomConnection::ExecSQL(const std::string& sql)
{
    oracle::Binds binds;
    (void)DbEngine::Execute(*this, sql, binds);
}

void DbEngine::CallProcedure(TCustomConnection& connection, const std::string& name, oracle::Binds& binds)
{
    oracle::Connection& c = Session(connection);
    const bool sessionInTransaction = c.InTransaction();
    runRollingBack(c, connection.explicit_, [&] { oracle::CallProcedure(c, name, binds); });
    // The text is empty, so a commit inside the procedure is noticed only when sawChange_ was
    // already set.
    connection.afterStatement("", sessionInTransaction);
}

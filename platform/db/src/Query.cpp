// Query execution: the SQL lines become the database's text once per change, parameters become
// binds, the result's columns become field definitions and its rows the records.
#include "db/Query.h"

#include <algorithm>

#include "DbEngine.h"
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Session.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

// Reopens the detail when the master moves to another record.
class TCustomQuery::MasterLink : public TDataLink {
public:
    explicit MasterLink(TCustomQuery& query) : query_(query) {}

protected:
    // Changes to the master's state, data or position reopen this query against the master's
    // current record.
    void ActiveChanged() override { query_.refreshFromMaster(); }
    void RecordChanged(TField* field) override
    {
        // Only a whole-record change (a null field) reopens the query. An edit of a single field
        // does not.
        if (field == nullptr) {
            query_.refreshFromMaster();
        }
    }
    void DataSetChanged() override { query_.refreshFromMaster(); }
    void DataSetScrolled(int) override { query_.refreshFromMaster(); }

private:
    TCustomQuery& query_;
};

TCustomQuery::TCustomQuery(TComponent* owner) : TDataSet(owner)
{
    // Every change to the SQL lines goes through sqlChanged, which closes the query and defers
    // parsing.
    sql_.OnChange = [this](TStringList&) { sqlChanged(); };
}

TCustomQuery::~TCustomQuery()
{
    // The master link is released first, so no master event can reopen the query during teardown.
    // The connection is then told to forget this client.
    master_.reset();
    if (openedOn_ != nullptr) {
        openedOn_->UnRegisterClient(this);
    }
    CloseNow();
}

void TCustomQuery::Notification(TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    // When the connection the query was opened on is freed, the pointer is cleared before
    // ConnectionGone runs.
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(openedOn_)) {
        openedOn_ = nullptr;
        ConnectionGone();
    }
}

void TCustomQuery::sqlChanged()
{
    // Parsing is only marked as pending. parsed() performs it on first use, so a run of line edits
    // is parsed once.
    Close();
    prepared_ = false;
    sqlPending_ = true;
    // Emptied SQL forgets its parameters' values, as parsing at once would.
    if (sql_.Count() == 0) {
        parsed();
    }
}

// Although const, this method updates sqlPending_, sentText_ and params_.
TParams& TCustomQuery::parsed() const
{
    if (sqlPending_) {
        sqlPending_ = false;
        // Lines are joined with a line feed; a line may hold line breaks of its own.
        std::string text;
        for (int i = 0; i < sql_.Count(); ++i) {
            if (i > 0) {
                text += '\n';
            }
            text += sql_[i];
        }
        TParams fresh;
        // With paramCheck_ off, only the text is rebuilt. The parameter list stays as the caller
        // built it.
        sentText_ = fresh.ParseSQL(text, paramCheck_);
        if (paramCheck_) {
            // Values carry over by name. Changing ':a, :b' to ':b, :c' keeps b's value, adds c
            // unbound with an unknown type, and drops a.
            fresh.AssignValues(params_);
            params_.Assign(fresh);
        }
    }
    return params_;
}

void TCustomQuery::Prepare()
{
    // Preparing only checks that some text exists and sets the flag. Nothing is sent to the
    // database.
    if (Trim(Text()).empty()) {
        DatabaseError("No SQL statement available", this);
    }
    prepared_ = true;
}

void TCustomQuery::SetPrepared(bool v)
{
    if (v) {
        Prepare();
    } else {
        UnPrepare();
    }
}

TDataSource* TCustomQuery::DataSource() const
{
    return master_ ? master_->DataSource() : nullptr;
}

void TCustomQuery::SetDataSource(TDataSource* dataSource)
{
    // Only a source pointing straight back at this query is refused.
    if (dataSource != nullptr && dataSource->DataSet() == this) {
        DatabaseError("Circular datalinks are not allowed", this);
    }
    // The link is created on first use and then kept. A null source leaves the link in place, and
    // DataSource then reports null.
    if (!master_) {
        master_ = std::make_unique<MasterLink>(*this);
    }
    master_->SetDataSource(dataSource);
}

void TCustomQuery::refreshFromMaster()
{
    TDataSet* m = master_ ? master_->DataSet() : nullptr;
    // Nothing happens unless both this query and its master are open.
    if (!Active() || m == nullptr || !m->Active()) {
        return;
    }
    DisableControls();
    // Controls are enabled again even when Open throws.
    const TScopeExit enableControls([&] { EnableControls(); });
    Close();
    Open();
}

namespace {

oracle::Binds makeBinds(const TParams& params, TDataSet* master)
{
    oracle::Binds binds;
    binds.Reserve(static_cast<std::size_t>(params.Count()));
    for (const auto& p : params) {
        oracle::ParamMode mode = oracle::ParamMode::In;
        // Output and result parameters bind as Out, and input-output parameters as InOut. All
        // others bind as In.
        if (p->ParamType() == ptOutput || p->ParamType() == ptResult) {
            mode = oracle::ParamMode::Out;
        } else if (p->ParamType() == ptInputOutput) {
            mode = oracle::ParamMode::InOut;
        }
        Variant value = p->BindValue();
        // A parameter that was never given a value takes the master field of the same name, when
        // one exists. A Null set explicitly counts as given.
        if (!p->Bound() && master != nullptr && master->Active()) {
            if (TField* f = master->FindField(p->Name()); f != nullptr) {
                value = f->Value();
            }
        }
        binds.Set(p->Name(), value, mode);
    }
    return binds;
}

void readBack(const oracle::Binds& binds, TParams& params)
{
    for (const auto& p : params) {
        // Only parameters that can receive a value are read back, and they are matched by name.
        if (p->ParamType() == ptOutput || p->ParamType() == ptInputOutput || p->ParamType() == ptResult) {
            if (const oracle::Bind* b = binds.Find(p->Name()); b != nullptr) {
                // A declared type is kept. An unknown one is inferred by SetValue from the
                // returned value.
                TFieldType type = p->DataType();
                p->SetValue(b->value);
                if (type != ftUnknown) {
                    p->SetDataType(type);
                }
            }
        }
    }
}

// The statement with the parameters' values; Out parameters get theirs back.
oracle::Result run(TCustomConnection& connection, const std::string& sql, TParams& params, TDataSet* master,
                   oracle::RowSink* sink = nullptr)
{
    oracle::Binds binds = makeBinds(params, master);
    oracle::Result result = DbEngine::Execute(connection, sql, binds, sink);
    // Out values are read only after Execute returns. If it throws, the parameters keep their
    // previous values.
    readBack(binds, params);
    return result;
}

}  // namespace

const std::string& TCustomQuery::statement()
{
    // Any pending SQL is parsed first, so sentText_ is current. The returned reference stays valid
    // until the next parse.
    parsed();
    // Blank as Trim sees it, without a copy of the text at every open.
    const bool blank = std::all_of(sentText_.begin(), sentText_.end(),
                                   [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    // Every character at or below a space counts as blank, as with Trim.
    if (blank) {
        DatabaseError("No SQL statement available", this);
    }
    return sentText_;
}

TDataSet* TCustomQuery::master() const
{
    return master_ ? master_->DataSet() : nullptr;
}

namespace {

// The definition of the column, in place of what `def` held (its name's storage is kept).
void describeColumn(TFieldDef& def, const oracle::Column& c)
{
    // The fresh definition takes over the old name's storage, so assigning the new name can reuse
    // it. Every other setting returns to its default.
    def = TFieldDef{std::move(def.Name)};
    def.Name = c.name;
    switch (c.type) {
        case oracle::DataType::Number:
            // A NUMBER with scale 0 and precision 1 to 9 fits an int. NUMBER(9,0) becomes
            // ftInteger, while NUMBER(10,0) and a NUMBER reported with precision 0 become ftFloat.
            def.DataType = c.scale == 0 && c.precision > 0 && c.precision <= 9 ? ftInteger : ftFloat;
            def.Precision = c.precision;
            def.Scale = c.scale;
            break;
        case oracle::DataType::Varchar2:
        case oracle::DataType::Char:
        case oracle::DataType::RowId:
            def.DataType = ftString;
            // A ROWID reported with size 0 is given 18 characters. Other strings keep the reported
            // size.
            def.Size = c.type == oracle::DataType::RowId && c.size == 0 ? 18 : c.size;
            break;
        case oracle::DataType::Date:
            def.DataType = ftDateTime;
            break;
        case oracle::DataType::Blob:
            def.DataType = ftOraBlob;
            break;
        case oracle::DataType::Clob:
            def.DataType = ftOraClob;
            break;
    }
}

}  // namespace

void TCustomQuery::InternalOpenInto(TFieldDefs& defs, RecordLoader& loader)
{
    // The columns become the field definitions before the first row comes.
    class Sink : public oracle::RowSink {
    public:
        Sink(TFieldDefs& defs, RecordLoader& loader) : defs_(defs), loader_(loader) {}
        void Begin(const std::vector<oracle::Column>& columns) override
        {
            // A query opened again and again gets the same definitions: they are written over.
            std::vector<TFieldDef>& defs = defs_.List();
            // Existing entries are kept and each one is rewritten by describeColumn, so the
            // definitions match exactly the columns of this result.
            defs.resize(columns.size());
            for (std::size_t i = 0; i < columns.size(); ++i) {
                describeColumn(defs[i], columns[i]);
            }
            // The loader starts after the definitions are set and before the first Row call.
            loader_.Begin();
        }
        void Row(const oracle::Value* values) override { DbEngine::AddRecord(loader_, values); }

    private:
        TFieldDefs& defs_;
        RecordLoader& loader_;
    } sink(defs, loader);
    TCustomConnection& connection = GetConnection();
    oracle::Result result = run(connection, statement(), params_, master(), &sink);
    // A statement that produces no result set cannot open the query.
    if (!result.isQuery) {
        DatabaseError("Error creating cursor handle", this);
    }
    // When the connection changes, the old one drops this client. The client is registered with
    // the current connection on every open.
    if (openedOn_ != &connection) {
        if (openedOn_ != nullptr) {
            openedOn_->UnRegisterClient(this);
        }
        openedOn_ = &connection;
    }
    connection.RegisterClient(this);
}

bool TCustomQuery::InternalRefresh(std::vector<Row>& rows)
{
    TCustomConnection& connection = GetConnection();
    oracle::Result result = run(connection, statement(), params_, master());
    // The rows are replaced while the field definitions are left as they are.
    rows = std::move(result.rows);
    return true;
}

void TCustomQuery::ExecSQL()
{
    TCustomConnection& connection = GetConnection();
    oracle::Result result = run(connection, statement(), params_, master());
    // Only the count of affected rows is kept.
    rowsAffected_ = result.rowsAffected;
}

bool TCustomQuery::CanModify() const
{
    return Active() && CachedUpdates();
}

void TCustomQuery::ExecUpdateSQL(const std::string& sql, TParams& params)
{
    // No master is passed and nothing is read back, so update statements bind only the values they
    // are given.
    oracle::Binds binds = makeBinds(params, nullptr);
    (void)DbEngine::Execute(GetConnection(), sql, binds);
}

std::vector<TDataSet::TWrittenColumn> TCustomQuery::WrittenColumns(const std::string& sql)
{
    std::vector<TWrittenColumn> out;
    TParams params;
    // The parsed text is sent to the session. The parameters created by the parse serve only this
    // call, and each result pairs a parameter with its column's precision and scale.
    for (const auto& [param, column] : DbEngine::Session(GetConnection()).WrittenColumns(params.ParseSQL(sql, true))) {
        out.push_back({param, column.precision, column.scale});
    }
    return out;
}

std::uint64_t TCustomQuery::CurrentTransaction() const
{
    // Returns 0 when the query has not been opened on a connection or that connection has been
    // freed.
    return openedOn_ != nullptr ? openedOn_->TransactionId() : 0;
}

// --- TQuery ---

TQuery::~TQuery() = default;

void TQuery::SetDatabaseName(const std::string& name)
{
    // The database name may change only while the query is closed.
    CheckInactive();
    databaseName_ = name;
}

TDatabase* TQuery::Database() const
{
    // A missing session or database yields null, which GetConnection turns into an error naming
    // the database.
    TSession* s = FindSession(sessionName_);
    return s == nullptr ? nullptr : s->FindDatabase(databaseName_);
}

TCustomConnection& TQuery::GetConnection()
{
    TDatabase* db = Database();
    if (db == nullptr) {
        DatabaseError("Unknown database: " + databaseName_, this);
    }
    return *db;
}

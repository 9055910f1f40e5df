// Queries: SQL as lines with parameters, on a connection. TCustomQuery is the engine shared by
// TQuery (on a TDatabase found by DatabaseName) and TFDQuery (on a TFDConnection). Changing the
// SQL closes the query and keeps the values of parameters of the same name. Unset parameters go
// as NULL; with a DataSource, parameters not set take the master's fields of the same name.
// Columns become fields: VARCHAR2/CHAR text of their size; NUMBER(p,0) with p up to 9 an integer,
// any other NUMBER a float; DATE a date-time; BLOB a blob; CLOB a memo.
#pragma once

#include <memory>
#include <string>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Params.h"
#include "rtl/Classes.h"

class TDataSource;

class DB_API TCustomQuery : public TDataSet {
public:
    explicit TCustomQuery(TComponent* owner);
    ~TCustomQuery() override;

    [[nodiscard]] TStringList& SQL() { return sql_; }
    [[nodiscard]] const TStringList& SQL() const { return sql_; }
    [[nodiscard]] std::string Text() const { return parsed(), sentText_; }  // as the database gets it
    [[nodiscard]] TParams& Params() { return parsed(); }
    [[nodiscard]] const TParams& Params() const { return parsed(); }
    [[nodiscard]] int ParamCount() const { return parsed().Count(); }
    [[nodiscard]] TParam* ParamByName(const std::string& name) const { return parsed().ParamByName(name); }
    [[nodiscard]] TParam* FindParam(const std::string& name) const { return parsed().FindParam(name); }
    [[nodiscard]] bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool v)
    {
        parsed();  // what was written so far was written under the old setting
        paramCheck_ = v;
    }

    void Prepare();
    void UnPrepare() { prepared_ = false; }
    [[nodiscard]] bool Prepared() const { return prepared_; }
    void SetPrepared(bool v);
    void ExecSQL();  // a statement or block without rows; Out parameters get their values
    [[nodiscard]] long long RowsAffected() const { return rowsAffected_; }

    [[nodiscard]] TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);

    [[nodiscard]] bool CanModify() const override;
    void ExecUpdateSQL(const std::string& sql, TParams& params) override;
    [[nodiscard]] std::vector<TWrittenColumn> WrittenColumns(const std::string& sql) override;
    [[nodiscard]] std::uint64_t CurrentTransaction() const override;

    // The connection the query runs on; EDatabaseError when there is none.
    [[nodiscard]] virtual TCustomConnection& GetConnection() = 0;

protected:
    // The query's rows go straight from the statement into the records.
    void InternalOpenInto(TFieldDefs& defs, RecordLoader& loader) override;
    bool InternalRefresh(std::vector<Row>& rows) override;
    // The connection is going away: forget it.
    virtual void ConnectionGone() {}
    void Notification(TComponent* component, TOperation operation) override;
    [[nodiscard]] TCustomConnection* OpenedOn() const { return openedOn_; }

private:
    class MasterLink;
    void sqlChanged();
    // The parameters and the text sent of the current SQL, parsed at first need after a change:
    // statements are built line by line, and parsing at every line made that quadratic.
    TParams& parsed() const;
    // The text the database gets; EDatabaseError when there is none.
    const std::string& statement();
    // The dataset whose fields give the parameters not set; nullptr when none.
    [[nodiscard]] TDataSet* master() const;
    void refreshFromMaster();

    TStringList sql_;
    mutable TParams params_;
    mutable std::string sentText_;
    mutable bool sqlPending_ = false;  // the SQL changed since it was last parsed
    bool paramCheck_ = true;
    bool prepared_ = false;
    long long rowsAffected_ = 0;
    std::unique_ptr<MasterLink> master_;
    TCustomConnection* openedOn_ = nullptr;
};

class TDatabase;

class DB_API TQuery : public TCustomQuery {
public:
    explicit TQuery(TComponent* owner) : TCustomQuery(owner) {}
    ~TQuery() override;

    [[nodiscard]] const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& name);
    [[nodiscard]] const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(const std::string& name) { sessionName_ = name; }
    // The database of DatabaseName in the query's session; nullptr when there is none.
    [[nodiscard]] TDatabase* Database() const;
    [[nodiscard]] bool RequestLive() const { return false; }
    [[nodiscard]] TCustomConnection& GetConnection() override;

private:
    std::string databaseName_;
    std::string sessionName_ = "Default";
};

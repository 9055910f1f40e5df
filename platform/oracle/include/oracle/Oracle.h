// The Oracle stand-in: a database file that speaks the system's Oracle SQL and PL/SQL and answers
// as Oracle would, on embedded SQLite. Every error is an EDBEngineError carrying the Oracle code and
// the text "ORA-nnnnn: ...", never the statement or a bound value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Variant.h"

namespace oracle {

class Connection;
class Database;
class StoredCode;

// The Oracle type of a column or an expression, as result metadata reports it.
enum class DataType { Number, Varchar2, Char, Date, Blob, Clob, RowId };

struct Column {
    std::string name;  // as Oracle names it: unquoted names and expressions upper case
    DataType type = DataType::Varchar2;
    int size = 0;       // characters, for Varchar2 and Char
    int precision = 0;  // Number: 0 when not declared
    int scale = -1;     // Number: -1 when not declared (a floating number)
    bool nullable = true;
};

// Values cross as Variants: Null; numbers as varInt64 (scale 0) or varDouble; text as varString;
// dates as varDate; BLOB and CLOB bytes as varBlob and varString.
using Row = std::vector<Variant>;

struct Result {
    bool isQuery = false;
    std::vector<Column> columns;
    std::vector<Row> rows;
    long long rowsAffected = 0;  // DML; SQL%ROWCOUNT of the last statement for a block
};

// One value of a row as the stand-in read it, converted once: text and blob bytes are a view into
// the statement's own memory, valid only until the row has been handed over. Values from a
// connection that gives whole Variants arrive as Other.
struct Value {
    enum class Kind : std::uint8_t { Null, Int64, Float, Date, Text, Blob, Other };
    Kind kind = Kind::Null;
    std::int64_t i = 0;      // Int64
    double d = 0;            // Float, Date
    std::string_view bytes;  // Text, Blob
    const Variant* other = nullptr;
    [[nodiscard]] Variant AsVariant() const;  // the value as a Variant would hold it
};

// Receives a query's rows as they are read, for a consumer that keeps them in buffers of its own:
// Begin once with the result's columns, before any row, then Row for each row with its values,
// one per column.
class RowSink {
public:
    virtual ~RowSink();
    virtual void Begin(const std::vector<Column>& columns) = 0;
    virtual void Row(const Value* values) = 0;
};

enum class ParamMode { In, Out, InOut };

// A bind variable. Names are given without the colon and compare without case ("1" for ":1").
// Out and InOut binds are written back by PL/SQL blocks.
struct Bind {
    std::string name;
    Variant value;
    ParamMode mode = ParamMode::In;
};

class Binds {
public:
    Binds() = default;
    Binds(std::initializer_list<Bind> binds);

    void Set(const std::string& name, Variant value, ParamMode mode = ParamMode::In);
    void Reserve(std::size_t count) { items_.reserve(count); }
    [[nodiscard]] const Bind* Find(const std::string& name) const;
    [[nodiscard]] Bind* Find(const std::string& name);
    [[nodiscard]] Variant Get(const std::string& name) const;  // Null when absent
    [[nodiscard]] const std::vector<Bind>& Items() const { return items_; }

private:
    std::vector<Bind> items_;
    // upper-case name -> first item of that name, once there are more binds than a walk finds quickly
    std::unordered_map<std::string, std::size_t> index_;
};

// NLS settings of a session; KAVRO.SET_NLS_PARAMETERS sets exactly these.
struct Nls {
    std::string dateFormat = "DD/MM/YYYY";
    char decimalSeparator = ',';
    char groupSeparator = '.';
    std::string currency = "R$";  // the L of number format models
};

// One database session. Not thread-safe; each has its own transaction and its own rows of the
// global temporary tables.
class Connection {
public:
    virtual ~Connection();

    // One SQL statement or one anonymous PL/SQL block (BEGIN/DECLARE ... END;), without a
    // trailing ";" for SQL. Starts a transaction on the first change, as Oracle does.
    virtual Result Execute(const std::string& sql, Binds& binds) = 0;
    Result Execute(const std::string& sql);
    // The same, a query's rows going to `sink` as they are read instead of into Result::rows; the
    // columns go to the sink's Begin, not into Result::columns.
    virtual Result Execute(const std::string& sql, Binds& binds, RowSink& sink);

    virtual void Commit() = 0;    // a no-op without an open transaction
    virtual void Rollback() = 0;  // likewise
    [[nodiscard]] virtual bool InTransaction() const = 0;

    [[nodiscard]] virtual const std::string& User() const = 0;  // upper case
    [[nodiscard]] virtual int Uid() const = 0;
    [[nodiscard]] virtual Nls& NlsSettings() = 0;

    // Package state of this session ("KAVRO.PKG_KAVRO.EMPRESA" -> 3), read and written by the
    // stored-code stand-ins.
    [[nodiscard]] virtual Variant GetState(const std::string& key) const = 0;
    virtual void SetState(const std::string& key, Variant value) = 0;

    [[nodiscard]] virtual Database& Owner() = 0;

    // The columns an INSERT ... VALUES or UPDATE writes binds into as they stand ("C = :B",
    // "(C) VALUES (:B)"), as the upper-case bind name and the column; nothing for any other
    // statement, or one that does not parse or names no table.
    [[nodiscard]] virtual std::vector<std::pair<std::string, Column>> WrittenColumns(const std::string& sql);
};

// A stored function, procedure or table function of the host, stood in for from C++.
struct Argument {
    std::string name;
    ParamMode mode = ParamMode::In;
    DataType type = DataType::Number;
    bool optional = false;  // has a default in the package
};

struct Call {
    Connection& connection;
    std::vector<Variant>& args;  // in declaration order; Out and InOut are written back from here
};

struct Routine {
    std::string name;  // dotted, any case: "KAVRO.PKG_KAVRO.GET_EMPRESA"
    std::vector<Argument> arguments;
    bool isFunction = false;
    DataType returns = DataType::Number;  // functions
    std::function<Variant(Call&)> body;   // throw EDBEngineError to raise an ORA error
    // Table functions: the columns and the rows given for the arguments.
    std::vector<Column> tableColumns;
    std::function<std::vector<Row>(Call&)> tableBody;
};

// Stand-ins in one line each: an IN argument, a procedure (without a body it does nothing), a
// function and a table function.
[[nodiscard]] Argument In(std::string name, DataType type = DataType::Number);
[[nodiscard]] Routine Procedure(std::string name, std::vector<Argument> arguments = {},
                                std::function<void(Call&)> body = {});
[[nodiscard]] Routine Function(std::string name, std::vector<Argument> arguments, DataType returns,
                               std::function<Variant(Call&)> body);
[[nodiscard]] Routine TableFunction(std::string name, std::vector<Argument> arguments, std::vector<Column> columns,
                                    std::function<std::vector<Row>(Call&)> body);

struct RecordedCall {
    std::string name;  // upper case
    std::vector<Variant> args;
    std::string user;
};

// The registry of the host's stored code: the translator resolves calls in SQL through it, blocks
// call procedures through it, and tests read what was called.
class StoredCode {
public:
    virtual ~StoredCode();
    virtual void Register(Routine routine) = 0;  // replaces one of the same name
    [[nodiscard]] virtual const Routine* Find(const std::string& name) const = 0;
    // Calls are recorded only once a fixture asks for it: a host never reads them, and a session's
    // queries make thousands of calls, which would pile up for as long as the database is open.
    virtual void RecordCalls(bool on) = 0;
    [[nodiscard]] virtual std::vector<RecordedCall> Calls(const std::string& name = "") const = 0;
    virtual void ClearCalls() = 0;
    // Runs a routine as a call from SQL or PL/SQL would, recording it.
    virtual Variant Invoke(const std::string& name, Connection& connection, std::vector<Variant>& args) = 0;
};

// A stand-in database: one SQLite file (WAL) holding every schema, its catalog, its users and the
// state of its sequences. New files are private to their owner; passwords are kept as salted
// PBKDF2-SHA256 hashes with their count of rounds (600,000 for new ones; the setting
// KAVRO_PBKDF2_ITERATIONS may lower it, as the tests do).
class Database : public std::enable_shared_from_this<Database> {
public:
    virtual ~Database();

    // Replaces any file there, unless a session has it open (ReplacementHold).
    static std::shared_ptr<Database> Create(const std::string& path);
    // ORA-01034 for a name that is no regular file (a FIFO or a device is never read) and for a
    // file that is no stand-in database.
    static std::shared_ptr<Database> Open(const std::string& path);

    // Logs in as Oracle would: ORA-01017 for an unknown user or a wrong password.
    virtual std::unique_ptr<Connection> Connect(const std::string& user, const std::string& password) = 0;
    // A session opened by the host process itself (operating-system authentication in Oracle's
    // terms): no password, the user is added to the dictionary when missing. For the host, the
    // tools and the tests, never for a user-typed login.
    virtual std::unique_ptr<Connection> ConnectAs(const std::string& user);

    // Runs a script of Oracle statements as the given owner, each ended by ";" at the end of a
    // line, or a PL/SQL block ended by a line holding only "/". Used for schema/ and fixtures.
    virtual void RunScript(const std::string& text, const std::string& user = "SYSTEM") = 0;
    // The script of a regular file (EInOutError for anything else, which could block the read).
    virtual void RunScriptFile(const std::string& path, const std::string& user = "SYSTEM") = 0;

    // Users and roles of the stand-in's dictionary (passwords kept as salted hashes).
    virtual void CreateUser(const std::string& user, const std::string& password) = 0;
    virtual void CreateRole(const std::string& role, const std::string& password) = 0;
    virtual void GrantRole(const std::string& role, const std::string& user) = 0;
    // A new login password of an existing user; ORA-01918 for an unknown one.
    virtual void SetPassword(const std::string& user, const std::string& password);

    // The clock behind SYSDATE for every session; empty goes back to the local clock.
    virtual void SetClock(std::function<TDateTime()> clock) = 0;
    [[nodiscard]] virtual TDateTime SysDate() const = 0;

    // Values SYS_CONTEXT('USERENV', name) gives every session (SERVER_HOST, HOST, DB_NAME, OS_USER,
    // ...); SESSION_USER and CURRENT_SCHEMA always follow the session's user.
    virtual void SetSysContext(const std::string& name, const std::string& value);

    [[nodiscard]] virtual StoredCode& Code() = 0;
    [[nodiscard]] virtual const std::string& Path() const = 0;
};

// Anonymous PL/SQL blocks run in the block interpreter, which installs itself here; without it a
// block raises ORA-06550. Savepoints ("SAVEPOINT x", "ROLLBACK TO SAVEPOINT x") are plain SQL.
using BlockRunner = std::function<Result(Connection&, const std::string& block, Binds& binds)>;
void SetBlockRunner(BlockRunner runner);

// Calls a stored procedure or function by name with parameters of each mode (the dataset layer's
// stored-procedure component); Out and InOut values and a function's "Result" are written back.
void CallProcedure(Connection& connection, const std::string& name, Binds& params);

// The schema files of `schemaFolder` in the order they run: every *.sql file there, in name order,
// each run as its owner (the file name without ".sql", upper case). The folder must hold one for
// each schema of the system (kSchemas) and every *.sql entry must be a regular file: EInOutError,
// naming the folder or the file, otherwise and for a folder that is missing or cannot be read.
[[nodiscard]] std::vector<std::string> SchemaFiles(const std::string& schemaFolder);

// The schemas of the system, one file each in a schema folder ("kavro_ven.sql").
inline constexpr const char* kSchemas[] = {"KAVRO",     "KAVRO_FIN", "KAVRO_FIS", "KAVRO_MAT", "KAVRO_NFE",
                                           "KAVRO_PCP", "KAVRO_PEC", "KAVRO_RH",  "KAVRO_VEN"};

// A new database at `path` holding the schema files of `schemaFolder` (SchemaFiles: they are
// checked before anything is made); a script that fails leaves no file at `path`.
std::shared_ptr<Database> CreateFromSchema(const std::string& path, const std::string& schemaFolder);

// Holds the database file at `path` while it is replaced: EInOutError naming it while a session of
// any process has it open, or when it is no regular file; until the hold ends, a session that
// opens it waits a moment and then gets ORA-01034. Where no file is, nothing is held. Every
// database object keeps its file open for sessions until it is destroyed.
class ReplacementHold {
public:
    explicit ReplacementHold(const std::string& path);
    ~ReplacementHold();
    ReplacementHold(const ReplacementHold&) = delete;
    ReplacementHold& operator=(const ReplacementHold&) = delete;

private:
    int fd_ = -1;
};

}  // namespace oracle

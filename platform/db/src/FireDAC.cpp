// The second connection and its query, with statements made for cached changes.
#include "db/FireDAC.h"

#include <cctype>

#include "DbEngine.h"
#include "db/Params.h"
#include "rtl/SysUtils.h"

TFDConnection::~TFDConnection()
{
    Shutdown();
}

// The session is set unshared before the login, and a connection with no Database parameter is
// refused with an error before any login is tried.
std::unique_ptr<oracle::Connection> TFDConnection::DoConnect()
{
    SetSharedSession(false);
    std::string path = params_.Values("Database");
    if (path.empty()) {
        DatabaseError("Database name missing", this);
    }
    return DbEngine::Login(*this, path, params_.Values("User_Name"), params_.Values("Password"));
}

// Writes one change with statements made from the table and key of the query.
class TFDQuery::GeneratedUpdate : public TDataSetUpdateObject {
public:
    // The base is given a null owner. The query holds this object in generated_, so the reference
    // to the query lasts as long as the object does.
    explicit GeneratedUpdate(TFDQuery& query) : TDataSetUpdateObject(nullptr), query_(query) {}

    void Apply(TUpdateKind kind, TDataSet& ds) override
    {
        // The target is UpdateTableName when it is set, and otherwise the first name after FROM in
        // the SQL. With neither, the change is refused.
        std::string table = query_.TableName();
        if (table.empty()) {
            DatabaseError("Table name missing for the update", &query_);
        }
        TParams params;
        std::string sql;
        // Only fkData fields take part. Fields of any other kind are left out of every statement.
        auto data = [&ds]() {
            std::vector<TField*> list;
            for (int i = 0; i < ds.FieldCount(); ++i) {
                if (ds.Fields(i)->FieldKind() == fkData) {
                    list.push_back(ds.Fields(i));
                }
            }
            return list;
        };
        auto bind = [&params](const std::string& name, TField* f, const Variant& v) {
            // A CLOB field is bound as a memo parameter, so BindValue sends its content as a
            // string.
            TParam* p = params.CreateParam(f->DataType() == ftOraClob ? ftMemo : f->DataType(), name, ptInput);
            p->SetValue(v);
        };
        if (kind == ukInsert) {
            std::string cols;
            std::string vals;
            int n = 0;
            for (TField* f : data()) {
                // Null fields are left out of the column list. A record whose fields are all null
                // writes nothing.
                if (f->IsNull()) {
                    continue;
                }
                // Parameters are numbered in field order. With A null and B and C set, the text is
                // INSERT INTO T (B, C) VALUES (:P1, :P2).
                std::string pname = std::string("P").append(IntToStr(++n));
                cols += (cols.empty() ? "" : ", ") + f->FieldName();
                vals += (vals.empty() ? ":" : ", :") + pname;
                bind(pname, f, f->Value());
            }
            if (cols.empty()) {
                return;
            }
            sql = "INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")";
        } else {
            std::string set;
            int n = 0;
            if (kind == ukModify) {
                for (TField* f : data()) {
                    // A field is written only when its value or its nullness differs from the old
                    // value. When no field differs, no UPDATE is sent.
                    if (f->Value() == f->OldValue() && f->IsNull() == f->OldValue().IsNull()) {
                        continue;
                    }
                    std::string pname = std::string("P").append(IntToStr(++n));
                    set += (set.empty() ? "" : ", ") + f->FieldName() + " = :" + pname;
                    bind(pname, f, f->Value());
                }
                if (set.empty()) {
                    return;
                }
            }
            // Key names in KeyFields are separated by ';' and trimmed. Without them, every
            // non-BLOB data field becomes a key, so the row is matched by all of its old values.
            std::vector<TField*> keys;
            if (!query_.KeyFields().empty()) {
                TStringList names;
                names.Delimiter = ';';
                names.StrictDelimiter = true;
                names.SetDelimitedText(query_.KeyFields());
                for (const auto& k : names) {
                    keys.push_back(ds.FieldByName(Trim(k)));
                }
            } else {
                for (TField* f : data()) {
                    if (!f->IsBlob()) {
                        keys.push_back(f);
                    }
                }
            }
            std::string where;
            for (TField* k : keys) {
                // The row is found by the key's old value, because the current value may already
                // be edited.
                Variant old = k->OldValue();
                where += where.empty() ? "" : " AND ";
                // A null old value needs IS NULL, since '= NULL' matches no row. No parameter is
                // made for it.
                if (old.IsNull()) {
                    where += k->FieldName() + " IS NULL";
                } else {
                    // Key parameters continue the count after the SET parameters, so two changed
                    // fields and one key give P1, P2 and K3. For a delete n is still 0, so the
                    // keys start at K1.
                    std::string pname = std::string("K").append(IntToStr(++n));
                    where += k->FieldName() + " = :" + pname;
                    bind(pname, k, old);
                }
            }
            sql = kind == ukModify ? "UPDATE " + table + " SET " + set : "DELETE FROM " + table;
            if (!where.empty()) {
                sql += " WHERE " + where;
            }
        }
        ds.ExecUpdateSQL(sql, params);
    }

private:
    TFDQuery& query_;
};

// generated_ is built here around the query itself, so DefaultUpdateObject has an object from
// construction on.
TFDQuery::TFDQuery(TComponent* owner) : TCustomQuery(owner), generated_(std::make_unique<GeneratedUpdate>(*this)) {}

TFDQuery::~TFDQuery() = default;

void TFDQuery::SetConnection(TFDConnection* connection)
{
    // The connection may change only while the query is closed. The old connection stops, and the
    // new one starts, notifying this query when it is freed.
    CheckInactive();
    if (connection_ != nullptr) {
        connection_->RemoveFreeNotification(this);
    }
    connection_ = connection;
    if (connection_ != nullptr) {
        connection_->FreeNotification(this);
    }
}

void TFDQuery::Notification(TComponent* component, TOperation operation)
{
    TCustomQuery::Notification(component, operation);
    // When the connection is freed the pointer is dropped, so a later GetConnection raises
    // 'Connection not set' instead of reaching a freed object.
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(connection_)) {
        connection_ = nullptr;
    }
}

TCustomConnection& TFDQuery::GetConnection()
{
    if (connection_ == nullptr) {
        DatabaseError("Connection not set", this);
    }
    return *connection_;
}

TDataSetUpdateObject* TFDQuery::DefaultUpdateObject()
{
    return generated_.get();
}

std::string TFDQuery::TableName() const
{
    // An UpdateTableName set on the query takes precedence over the SQL text.
    if (!updateTableName_.empty()) {
        return updateTableName_;
    }
    const std::string sql = Text();
    size_t i = 0;
    const size_t n = sql.size();
    // Letters, digits, '_', '$', '#' and '.' form a name, so a schema-qualified name such as
    // HR.EMP comes back whole.
    auto word = [&](size_t at) {
        size_t e = at;
        while (e < n && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_' || sql[e] == '$' ||
                         sql[e] == '#' || sql[e] == '.')) {
            ++e;
        }
        return sql.substr(at, e - at);
    };
    while (i < n) {
        char c = sql[i];
        if (c == '\'') {
            size_t e = sql.find('\'', i + 1);
            i = e == std::string::npos ? n : e + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            size_t e = sql.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string w = word(i);
            i += w.size();
            // The first FROM outside quotes and comments decides. For 'SELECT a FROM hr.emp e
            // WHERE x = 1' the result is 'hr.emp'. A FROM followed by '(' yields an empty name.
            if (SameText(w, "FROM")) {
                while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) {
                    ++i;
                }
                return word(i);
            }
        } else {
            ++i;
        }
    }
    // Without a FROM the result is empty, and Apply then refuses the change.
    return "";
}

// The update object: one statement per kind of change, its parameters filled from the record.
#include "db/UpdateSQL.h"

#include <cctype>

#include "db/Params.h"
#include "rtl/SysUtils.h"

namespace {

// True when the text holds nothing but whitespace, semicolons and comments, empty text included; a
// block comment left unclosed runs to the end.
bool onlyComments(const std::string& sql)
{
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        if (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == ';') {
            ++i;
        } else if (sql.compare(i, 2, "/*") == 0) {
            size_t e = sql.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (sql.compare(i, 2, "--") == 0) {
            size_t e = sql.find('\n', i);
            i = e == std::string::npos ? n : e;
        } else {
            return false;
        }
    }
    return true;
}

// Lines are joined with newlines and none after the last, so a "--" comment stops at the end of
// its own line.
std::string joined(const TStringList& lines)
{
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

}  // namespace

TUpdateSQL::~TUpdateSQL() = default;

TStringList& TUpdateSQL::SQL(TUpdateKind kind)
{
    // Every kind other than insert and delete gets the modify statement.
    switch (kind) {
        case ukInsert:
            return insertSQL_;
        case ukDelete:
            return deleteSQL_;
        case ukModify:
            break;
    }
    return modifySQL_;
}

std::vector<std::string> TUpdateSQL::WritingStatements() const
{
    std::vector<std::string> out;
    // Only the insert and modify statements count as writing; the delete statement is never
    // listed.
    for (const TStringList* lines : {&insertSQL_, &modifySQL_}) {
        std::string text = joined(*lines);
        if (!onlyComments(text)) {
            out.push_back(std::move(text));
        }
    }
    return out;
}

void TUpdateSQL::Apply(TUpdateKind kind, TDataSet& dataSet)
{
    const std::string text = joined(SQL(kind));
    // A statement of only comments makes Apply do nothing and send nothing.
    if (onlyComments(text)) {
        return;
    }
    TParams params;
    std::string sent = params.ParseSQL(text, true);
    for (const auto& p : params) {
        std::string name = p->Name();
        // A name needs more than the four prefix characters to read as old: for OLD_PRICE the old
        // value of field PRICE is bound, or, with no field PRICE, the current value of a field
        // named OLD_PRICE; "OLD_" alone is looked up as it stands.
        bool old = name.size() > 4 && SameText(name.substr(0, 4), "OLD_");
        TField* field = dataSet.FindField(old ? name.substr(4) : name);
        if (field == nullptr && old) {
            field = dataSet.FindField(name);
            old = false;
        }
        if (field == nullptr) {
            // A parameter that matches no field is sent with whatever value and type it already
            // has.
            continue;
        }
        // Oracle CLOB fields are bound as memo; every other field type passes through unchanged.
        p->SetDataType(field->DataType() == ftOraClob ? ftMemo : field->DataType());
        p->SetValue(old ? field->OldValue() : field->Value());
    }
    dataSet.ExecUpdateSQL(sent, params);
}

void TUpdateSQL::ExecSQL(TUpdateKind kind)
{
    if (DataSet() == nullptr) {
        DatabaseError("No dataset for the update object", this);
    }
    Apply(kind, *DataSet());
}

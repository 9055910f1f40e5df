// Parameters and the parameter scan of SQL texts. The scan skips quoted text and comments, so a
// colon there is the database's own.
#include "db/Params.h"

#include <cctype>
#include <cmath>

#include "SqlText.h"
#include "db/Field.h"
#include "rtl/SysUtils.h"

TParam::TParam(std::string name, TParamType type, TFieldType dataType)
    : name_(std::move(name)), paramType_(type), dataType_(dataType)
{}

TParam::~TParam() = default;

void TParam::SetValue(const Variant& v)
{
    // The type is inferred from the value only while it is still ftUnknown. The typed setters set
    // it first, so their type stands.
    if (dataType_ == ftUnknown) {
        switch (v.Type()) {
            case varString:
            case varUString:
                dataType_ = ftString;
                break;
            case varSmallint:
            case varInteger:
            case varShortInt:
            case varByte:
            case varWord:
            case varLongWord:
                dataType_ = ftInteger;
                break;
            case varInt64:
                dataType_ = ftLargeint;
                break;
            case varDouble:
            case varSingle:
                dataType_ = ftFloat;
                break;
            case varCurrency:
                dataType_ = ftCurrency;
                break;
            case varDate:
                dataType_ = ftDateTime;
                break;
            case varBoolean:
                dataType_ = ftBoolean;
                break;
            case varBlob:
                dataType_ = ftBlob;
                break;
            // Any other variant kind leaves the type unknown, and BindValue then sends the value
            // as stored.
            default:
                break;
        }
    }
    // An empty variant is stored as Null. bound_ marks the parameter as given a value, which stops
    // makeBinds from filling it from a master dataset.
    value_ = v.IsEmpty() ? Variant::Null() : v;
    bound_ = true;
}

void TParam::Clear()
{
    // Only the value is reset. The data type stays, and so does bound_.
    value_ = Variant::Null();
}

void TParam::SetAsString(const std::string& v)
{
    dataType_ = ftString;
    SetValue(Variant(v));
}

int TParam::AsInteger() const
{
    // A null value reads as 0, 0.0 or false in these getters instead of raising.
    return IsNull() ? 0 : value_.AsInteger();
}

void TParam::SetAsInteger(int v)
{
    dataType_ = ftInteger;
    SetValue(Variant(v));
}

double TParam::AsFloat() const
{
    return IsNull() ? 0.0 : value_.AsFloat();
}

void TParam::SetAsFloat(double v)
{
    dataType_ = ftFloat;
    SetValue(Variant(v));
}

void TParam::SetAsCurrency(double v)
{
    dataType_ = ftCurrency;
    SetValue(Variant::FromCurrency(v));
}

TDateTime TParam::AsDateTime() const
{
    return IsNull() ? 0.0 : value_.AsDateTime();
}

void TParam::SetAsDateTime(TDateTime v)
{
    dataType_ = ftDateTime;
    SetValue(Variant::FromDateTime(v));
}

void TParam::SetAsDate(TDateTime v)
{
    dataType_ = ftDate;
    // The time of day is cut off, so 45000.75 is stored as 45000.0.
    SetValue(Variant::FromDateTime(std::floor(v)));
}

bool TParam::AsBoolean() const
{
    return IsNull() ? false : value_.AsBoolean();
}

void TParam::SetAsBoolean(bool v)
{
    dataType_ = ftBoolean;
    SetValue(Variant(v));
}

void TParam::SetAsBlob(const std::string& bytes)
{
    // A parameter already typed ftOraBlob keeps that type. Any other type becomes ftBlob.
    if (dataType_ != ftOraBlob && dataType_ != ftBlob) {
        dataType_ = ftBlob;
    }
    SetValue(Variant::FromBlob(bytes));
}

void TParam::LoadFromStream(TStream& stream, TFieldType blobType)
{
    // The stream is read from its start whatever its current position. Memo and CLOB types hold
    // the bytes as text, all others as a blob.
    stream.SetPosition(0);
    dataType_ = blobType;
    std::string bytes = stream.ReadAll();
    SetValue(blobType == ftMemo || blobType == ftOraClob ? Variant(bytes) : Variant::FromBlob(bytes));
}

void TParam::LoadFromFile(const std::string& path, TFieldType blobType)
{
    TMemoryStream stream;
    stream.LoadFromFile(path);
    LoadFromStream(stream, blobType);
}

void TParam::Assign(const TParam& other)
{
    // The name is copied too. AssignValues restores the receiver's own name afterwards.
    name_ = other.name_;
    paramType_ = other.paramType_;
    dataType_ = other.dataType_;
    value_ = other.value_;
    bound_ = other.bound_;
}

void TParam::AssignField(const TField& field)
{
    // The field's type is set before SetValue, so no type is inferred from the value.
    dataType_ = field.DataType();
    SetValue(field.Value());
}

Variant TParam::BindValue() const
{
    // Null and empty text both bind as Null, so '' reaches the database as a null value.
    if (IsNull()) {
        return Variant::Null();
    }
    if (value_.IsText() && value_.AsString().empty()) {
        return Variant::Null();
    }
    switch (dataType_) {
        case ftString:
        case ftMemo:
        case ftOraClob:
            // A blob value bound to a text type is sent as its bytes in a string.
            return value_.Type() == varBlob ? Variant(value_.BlobBytes()) : Variant(value_.AsString());
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
            // Text is trimmed and parsed as a 64-bit integer, so ' 42 ' gives 42. Double and
            // currency values are rounded half away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (value_.IsText()) {
                return Variant(static_cast<long long>(StrToInt64(Trim(value_.AsString()))));
            }
            if (value_.Type() == varDouble || value_.Type() == varCurrency) {
                return Variant(static_cast<long long>(std::llround(value_.AsFloat())));
            }
            return Variant(static_cast<long long>(value_.AsInt64()));
        case ftFloat:
        case ftCurrency:
        case ftBCD:
            return value_.IsText() ? Variant(StrToFloat(Trim(value_.AsString()))) : Variant(value_.AsFloat());
        case ftDate:
        case ftTime:
        case ftDateTime:
            return value_.IsText() ? Variant::FromDateTime(StrToDateTime(Trim(value_.AsString())))
                                   : Variant::FromDateTime(value_.AsDateTime());
        case ftBoolean:
            // Booleans are sent as the integers 1 and 0.
            return Variant(value_.AsBoolean() ? 1 : 0);
        case ftBlob:
        case ftOraBlob:
            // Text bound to a BLOB type is sent as its bytes.
            return value_.Type() == varBlob ? value_ : Variant::FromBlob(value_.AsString());
        case ftUnknown:
            break;
    }
    // ftUnknown and any type not listed above send the value exactly as stored.
    return value_;
}

// --- TParams ---

TParams::~TParams() = default;

TParam* TParams::Items(int i) const
{
    // Valid indexes are 0 to Count() - 1. Any other index raises a database error.
    if (i < 0 || i >= Count()) {
        DatabaseError("List index out of bounds (" + IntToStr(i) + ")");
    }
    return items_[static_cast<size_t>(i)].get();
}

TParam* TParams::CreateParam(TFieldType dataType, const std::string& name, TParamType type)
{
    // The list owns each parameter. The returned pointer lasts until the parameter is removed or
    // the list is reassigned.
    items_.push_back(std::make_unique<TParam>(name, type, dataType));
    return items_.back().get();
}

TParam* TParams::FindParam(const std::string& name) const
{
    // Names match regardless of case. If two parameters share a name, the first one is returned.
    for (const auto& p : items_) {
        if (SameText(p->Name(), name)) {
            return p.get();
        }
    }
    return nullptr;
}

TParam* TParams::ParamByName(const std::string& name) const
{
    TParam* p = FindParam(name);
    if (p == nullptr) {
        DatabaseError("Parameter '" + name + "' not found");
    }
    return p;
}

void TParams::RemoveParam(TParam* param)
{
    // Erasing destroys the parameter. A pointer that is not in the list is ignored.
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->get() == param) {
            items_.erase(it);
            return;
        }
    }
}

void TParams::Assign(const TParams& other)
{
    // Assigning a list to itself returns at once, because clearing first would destroy the source.
    if (&other == this) {
        return;
    }
    items_.clear();
    for (const auto& p : other.items_) {
        auto copy = std::make_unique<TParam>();
        copy->Assign(*p);
        items_.push_back(std::move(copy));
    }
}

void TParams::AssignValues(const TParams& other)
{
    for (const auto& p : items_) {
        // Values pass by case-insensitive name. Unmatched parameters keep their own values, and
        // each matched one keeps its own spelling of the name.
        if (TParam* o = other.FindParam(p->Name()); o != nullptr) {
            std::string name = p->Name();
            p->Assign(*o);
            p->SetName(name);
        }
    }
}

bool TParams::IsEqual(const TParams& other) const
{
    // Order matters, so the same parameters in another order compare unequal. Names compare
    // without regard to case, while types and values must match exactly.
    if (Count() != other.Count()) {
        return false;
    }
    for (int i = 0; i < Count(); ++i) {
        const TParam* a = Items(i);
        const TParam* b = other.Items(i);
        if (!SameText(a->Name(), b->Name()) || a->DataType() != b->DataType() || !(a->Value() == b->Value())) {
            return false;
        }
    }
    return true;
}

namespace {

bool isNameChar(unsigned char c)
{
    // Bytes from 0x80 upward count as name characters, so a UTF-8 name is read whole.
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

}  // namespace

std::string TParams::ParseSQL(const std::string& sql, bool createParams)
{
    std::vector<std::string> names;
    std::string out;
    out.reserve(sql.size());
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        // SkipQuotedOrComment returns where a quoted text or comment starting at i ends, or i when
        // none starts there. The span is copied unchanged.
        if (size_t e = SkipQuotedOrComment(sql, i); e != i) {
            out.append(sql, i, e - i);
            i = e;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            out += ':';
            i += 2;
        } else if (c == ':' && i + 1 < n && (isNameChar(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '"')) {
            std::string name;
            size_t e = i + 1;
            // A quoted name runs to the next '"', so ':"my name"' names the parameter my name.
            // Without a closing quote it runs to the end of the text.
            if (sql[e] == '"') {
                size_t q = sql.find('"', e + 1);
                q = q == std::string::npos ? n : q;
                name = sql.substr(e + 1, q - e - 1);
                e = q < n ? q + 1 : n;
            } else {
                while (e < n && isNameChar(static_cast<unsigned char>(sql[e]))) {
                    ++e;
                }
                name = sql.substr(i + 1, e - i - 1);
            }
            // The parameter's colon and name are copied into the output as they stand. Only the
            // names list records them.
            out.append(sql, i, e - i);
            bool seen = false;
            // A repeated name in any case adds no second parameter. ':A and :a' make one
            // parameter, named A.
            for (const auto& s : names) {
                if (SameText(s, name)) {
                    seen = true;
                    break;
                }
            }
            if (!seen) {
                names.push_back(name);
            }
            i = e;
        } else {
            out += c;
            ++i;
        }
    }
    // The list is replaced by fresh input parameters of unknown type, one for each name in order
    // of first use. Old values are not carried over here.
    if (createParams) {
        std::vector<std::unique_ptr<TParam>> fresh;
        for (const auto& name : names) {
            fresh.push_back(std::make_unique<TParam>(name, ptInput, ftUnknown));
        }
        items_ = std::move(fresh);
    }
    return out;
}

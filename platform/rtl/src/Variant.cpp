// Variant kinds and their conversions. Text meets numbers and dates only through the library's
// format settings; a failed conversion names both kinds as the original does.
#include "rtl/Variant.h"

#include <cmath>
#include <limits>

#include "rtl/SysUtils.h"

const Variant Null = Variant::Null();
const Variant Unassigned;

namespace {

// Boolean is not counted here, so each conversion handles it on its own branch.
bool isIntegerKind(TVarType t)
{
    return t == varSmallint || t == varInteger || t == varShortInt || t == varByte || t == varWord ||
           t == varLongWord || t == varInt64;
}

// Currency and Date keep their value in float_ like Single and Double, so every reader of float_
// goes through this test.
bool isFloatKind(TVarType t)
{
    return t == varSingle || t == varDouble || t == varCurrency || t == varDate;
}

std::string typeName(TVarType t)
{
    switch (t) {
        case varEmpty:
            return "Empty";
        case varNull:
            return "Null";
        case varSmallint:
            return "Smallint";
        case varInteger:
            return "Integer";
        case varSingle:
            return "Single";
        case varDouble:
            return "Double";
        case varCurrency:
            return "Currency";
        case varDate:
            return "Date";
        case varBoolean:
            return "Boolean";
        case varShortInt:
            return "ShortInt";
        case varByte:
            return "Byte";
        case varWord:
            return "Word";
        case varLongWord:
            return "LongWord";
        case varInt64:
            return "Int64";
        case varString:
            return "String";
        case varUString:
            return "UnicodeString";
        case varBlob:
            return "Array Byte";
        default:
            return "Unknown";
    }
}

// For example, Double to Boolean gives "Could not convert variant of type (Double) into type
// (Boolean)".
std::string castMessage(TVarType from, TVarType to)
{
    return "Could not convert variant of type (" + typeName(from) + ") into type (" + typeName(to) + ")";
}

// The message is the same either way; only a Null or Empty source raises EVariantError, any other
// kind raises EConvertError.
[[noreturn]] void castError(TVarType from, TVarType to)
{
    if (from == varNull || from == varEmpty) {
        throw EVariantError(castMessage(from, to));
    }
    throw EConvertError(castMessage(from, to));
}

// The bounds are plus and minus 2^63, so any value that cannot fit in std::int64_t throws before
// the cast, as does NaN or infinity.
std::int64_t roundToInt64(double v, TVarType from)
{
    if (!std::isfinite(v) || v >= 9.2233720368547758e18 || v < -9.2233720368547758e18) {
        throw EConvertError(castMessage(from, varInt64));
    }
    // Float to integer rounds halves to even, as the original's variant conversions do.
    return static_cast<std::int64_t>(std::nearbyint(v));
}

// This is the only path from text to a number, shared by AsInt64, AsFloat, AsDateTime and both
// comparisons.
bool numberFromText(const std::string& text, double& v)
{
    return TryStrToFloat(text, v);
}

}  // namespace

// int gives Integer and unsigned gives LongWord, while long and every unsigned type wider than
// unsigned give Int64; bool is kept in int_ as 1 or 0.
Variant::Variant(int v) : type_(varInteger), int_(v) {}
Variant::Variant(long v) : type_(varInt64), int_(v) {}
Variant::Variant(long long v) : type_(varInt64), int_(v) {}
Variant::Variant(unsigned v) : type_(varLongWord), int_(v) {}
Variant::Variant(unsigned long v) : type_(varInt64), int_(static_cast<std::int64_t>(v)) {}
Variant::Variant(unsigned long long v) : type_(varInt64), int_(static_cast<std::int64_t>(v)) {}
Variant::Variant(double v) : type_(varDouble), float_(v) {}
Variant::Variant(bool v) : type_(varBoolean), int_(v ? 1 : 0) {}
// A null pointer becomes an empty String instead of being read.
Variant::Variant(const char* v) : type_(varString), text_(v == nullptr ? "" : v) {}
Variant::Variant(std::string v) : type_(varString), text_(std::move(v)) {}

Variant Variant::Null()
{
    Variant v;
    v.type_ = varNull;
    return v;
}

Variant Variant::FromDateTime(TDateTime v)
{
    Variant r;
    r.type_ = varDate;
    r.float_ = v;
    return r;
}

// The value is rounded to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
Variant Variant::FromCurrency(double v)
{
    Variant r;
    r.type_ = varCurrency;
    r.float_ = std::round(v * 10000.0) / 10000.0;
    return r;
}

Variant Variant::FromCurrency(Currency v)
{
    Variant r;
    r.type_ = varCurrency;
    r.float_ = v.ToDouble();
    return r;
}

Variant Variant::FromBlob(std::string bytes)
{
    Variant r;
    r.type_ = varBlob;
    r.text_ = std::move(bytes);
    return r;
}

// int_ and float_ are reset so that no numeric value from the earlier kind is left behind.
void Variant::SetText(std::string_view text)
{
    type_ = varString;
    int_ = 0;
    float_ = 0.0;
    text_.assign(text.data(), text.size());
}

// Boolean is stored as 0 or 1, so OfType(varBoolean, 5) keeps 1; integer kinds keep v as given.
Variant Variant::OfType(TVarType type, std::int64_t v)
{
    if (!isIntegerKind(type) && type != varBoolean) {
        throw EVariantError("Invalid variant type");
    }
    Variant r;
    r.type_ = type;
    r.int_ = type == varBoolean ? (v != 0 ? 1 : 0) : v;
    return r;
}

// Date is left out although AsFloat accepts it, and so is Boolean.
bool Variant::IsNumeric() const noexcept
{
    return isIntegerKind(type_) || type_ == varSingle || type_ == varDouble || type_ == varCurrency;
}

// Text is tried as an integer first, so "12" is exact, then as a float rounded to even, so "2.5"
// gives 2. A failed rounding names the text kind as its source.
std::int64_t Variant::AsInt64() const
{
    if (isIntegerKind(type_)) {
        return int_;
    }
    if (type_ == varBoolean) {
        // True converts to -1, not 1.
        return int_ != 0 ? -1 : 0;
    }
    if (isFloatKind(type_)) {
        return roundToInt64(float_, type_);
    }
    if (IsText()) {
        std::int64_t i = 0;
        if (TryStrToInt64(text_, i)) {
            return i;
        }
        double d = 0;
        if (numberFromText(text_, d)) {
            return roundToInt64(d, type_);
        }
    }
    castError(type_, varInt64);
}

// The range check comes after AsInt64, so 3000000000 passes AsInt64 and then throws EConvertError
// naming Integer.
int Variant::AsInteger() const
{
    const std::int64_t v = AsInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        throw EConvertError(castMessage(type_, varInteger));
    }
    return static_cast<int>(v);
}

// Null and Empty reach castError here and raise EVariantError.
double Variant::AsFloat() const
{
    if (isIntegerKind(type_)) {
        return static_cast<double>(int_);
    }
    if (type_ == varBoolean) {
        return int_ != 0 ? -1.0 : 0.0;
    }
    if (isFloatKind(type_)) {
        return float_;
    }
    if (IsText()) {
        double d = 0;
        if (numberFromText(text_, d)) {
            return d;
        }
    }
    castError(type_, varDouble);
}

// It inherits every error of AsFloat.
Currency Variant::AsCurrency() const
{
    return Currency::FromDouble(AsFloat());
}

// Any nonzero number is true, and so is a nonzero float such as 0.5.
bool Variant::AsBoolean() const
{
    if (isIntegerKind(type_) || type_ == varBoolean) {
        return int_ != 0;
    }
    if (isFloatKind(type_)) {
        return float_ != 0.0;
    }
    if (IsText()) {
        bool b = false;
        if (TryStrToBool(text_, b)) {
            return b;
        }
    }
    castError(type_, varBoolean);
}

// Boolean is neither an integer nor a float kind, so it throws. Text is read first as a date and
// time, then as a plain number.
TDateTime Variant::AsDateTime() const
{
    if (isIntegerKind(type_)) {
        return static_cast<double>(int_);
    }
    if (isFloatKind(type_)) {
        return float_;
    }
    if (IsText()) {
        TDateTime dt = 0;
        if (TryStrToDateTime(text_, dt)) {
            return dt;
        }
        double d = 0;
        if (numberFromText(text_, d)) {
            return d;
        }
    }
    castError(type_, varDate);
}

// Null and Empty give an empty string instead of throwing; Blob returns its raw bytes.
std::string Variant::AsString() const
{
    switch (type_) {
        case varEmpty:
        case varNull:
            return {};
        case varBoolean:
            return BoolToStr(int_ != 0, true);
        case varSingle:
        case varDouble:
            return FloatToStr(float_);
        case varCurrency:
            return CurrToStr(float_);
        case varDate:
            return DateTimeToStr(float_);
        case varString:
        case varUString:
        case varBlob:
            return text_;
        default:
            break;
    }
    if (isIntegerKind(type_)) {
        return IntToStr(int_);
    }
    castError(type_, varString);
}

// Text kinds are accepted as well. The reference points into this Variant and lasts only while it
// is unchanged.
const std::string& Variant::BlobBytes() const
{
    if (type_ != varBlob && !IsText()) {
        castError(type_, varBlob);
    }
    return text_;
}

// Null equals only Null, so Null == Empty is false. Text compares byte for byte with text, so "1"
// differs from "1.0", while "1.0" equals the Integer 1 through parsing.
bool Variant::operator==(const Variant& o) const
{
    if (type_ == varNull || o.type_ == varNull) {
        return type_ == o.type_;
    }
    if (type_ == varEmpty || o.type_ == varEmpty) {
        // Empty meets another kind as 0 or "".
        const Variant& other = type_ == varEmpty ? o : *this;
        if (other.type_ == varEmpty) {
            return true;
        }
        if (other.IsText() || other.type_ == varBlob) {
            return other.text_.empty();
        }
        // other is numeric, Boolean or Date here, so AsFloat cannot throw, and Empty equals
        // Boolean false.
        return other.AsFloat() == 0.0;
    }
    // A Blob equals only a Blob with the same bytes, never text with those bytes.
    if (type_ == varBlob || o.type_ == varBlob) {
        return type_ == o.type_ && text_ == o.text_;
    }
    if (IsText() && o.IsText()) {
        return text_ == o.text_;
    }
    if (IsText() || o.IsText()) {
        const Variant& text = IsText() ? *this : o;
        const Variant& other = IsText() ? o : *this;
        double d = 0;
        if (other.type_ == varDate) {
            TDateTime dt = 0;
            return TryStrToDateTime(text.text_, dt) && dt == other.float_;
        }
        return numberFromText(text.text_, d) && d == other.AsFloat();
    }
    // Two integer kinds compare as int64 values so that large values keep their precision.
    if (isIntegerKind(type_) && isIntegerKind(o.type_)) {
        return int_ == o.int_;
    }
    return AsFloat() == o.AsFloat();
}

// When both sides are text or Blob they compare by bytes. A mixed pair compares by number when
// both parse; otherwise it compares by AsString, so "abc" < 9 is false because 'a' sorts after
// '9'.
bool Variant::operator<(const Variant& o) const
{
    const bool clearA = type_ == varNull || type_ == varEmpty;
    const bool clearB = o.type_ == varNull || o.type_ == varEmpty;
    if (clearA || clearB) {
        // Null before Empty before any value.
        if (clearA && clearB) {
            return type_ == varNull && o.type_ == varEmpty;
        }
        return clearA;
    }
    if ((IsText() || type_ == varBlob) && (o.IsText() || o.type_ == varBlob)) {
        return text_ < o.text_;
    }
    if (IsText() || o.IsText() || type_ == varBlob || o.type_ == varBlob) {
        double a = 0;
        double b = 0;
        // The comma operator stores AsFloat in a and yields true; a Blob side never counts as a
        // number.
        const bool na = IsText() ? numberFromText(text_, a) : (type_ != varBlob && (a = AsFloat(), true));
        const bool nb = o.IsText() ? numberFromText(o.text_, b) : (o.type_ != varBlob && (b = o.AsFloat(), true));
        if (na && nb) {
            return a < b;
        }
        return AsString() < o.AsString();
    }
    if (isIntegerKind(type_) && isIntegerKind(o.type_)) {
        return int_ < o.int_;
    }
    return AsFloat() < o.AsFloat();
}

TVarType VarType(const Variant& v)
{
    return v.Type();
}

bool VarIsNull(const Variant& v)
{
    return v.IsNull();
}

bool VarIsEmpty(const Variant& v)
{
    return v.IsEmpty();
}

// Only Empty is clear; Null is not.
bool VarIsClear(const Variant& v)
{
    return v.IsEmpty();
}

std::string VarToStr(const Variant& v)
{
    return v.AsString();
}

std::string VarToStrDef(const Variant& v, const std::string& def)
{
    // Null and Empty get def, since AsString would give them an empty string.
    return v.IsNull() || v.IsEmpty() ? def : v.AsString();
}

// Field classes: the value conversions and text forms of each kind. Values are read and written
// through the dataset, which owns the record buffers and fires the events.
#include "db/Field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "db/DataSet.h"
#include "MaskText.h"
#include "RecordStore.h"
#include "rtl/SysUtils.h"

namespace {

// Null, Empty and blank text all mean "no value"; other text goes to parse (trimmed), any other value to convert.
template <class Parse, class Convert>
Variant coerceScalar(const Variant& v, Parse parse, Convert convert)
{
    if (v.IsNull() || v.IsEmpty()) {
        return Variant::Null();
    }
    if (v.IsText()) {
        // Trimming makes " 12 " parse as "12" and turns text of only spaces into Null, so parse
        // never receives blank text.
        std::string t = Trim(v.AsString());
        if (t.empty()) {
            return Variant::Null();
        }
        return parse(t);
    }
    return convert(v);
}

// The raw bytes of a blob or memo value, whether it arrived as a blob or as text.
std::string bytesOf(const Variant& v)
{
    return v.Type() == varBlob ? v.BlobBytes() : v.AsString();
}

// A stored number, float or date as AsFloat and AsDateTime give it (Null as 0); false for the
// kinds they read through a Variant.
bool storedReal(const TRecordCell* c, double& out)
{
    if (c == nullptr) {
        return false;
    }
    // A Null cell counts as handled and yields 0, so AsFloat and AsDateTime on a Null field never
    // reach the Variant.
    if (c->IsNull()) {
        out = 0.0;
    } else if (c->IsReal()) {
        out = c->d;
    } else if (c->IsInt64()) {
        // Integers convert to the nearest double; above 2^53 not every value has an exact double.
        out = static_cast<double>(c->i);
    } else {
        // Text and the other cell kinds return false, and the caller then reads the value through
        // ref().
        return false;
    }
    return true;
}

// The memory of freed fields, by size, for the fields the next open makes; a thread keeps its own.
class FieldMemory {
public:
    // Runs when the thread ends. It frees every kept block and sets gone_, so a later Take or Give
    // goes straight to the heap instead of reaching the destroyed lists through Local().
    ~FieldMemory()
    {
        for (auto& [bytes, blocks] : free_) {
            for (void* b : blocks) {
                ::operator delete(b);
            }
        }
        gone_ = true;
    }
    // Lists are searched in order for an exact byte count, and the block freed last is handed out
    // first. When no list matches, or the thread's lists are gone, a new block comes from the
    // heap.
    static void* Take(std::size_t bytes)
    {
        if (!gone_) {
            for (auto& [size, blocks] : Local().free_) {
                if (size == bytes && !blocks.empty()) {
                    void* b = blocks.back();
                    blocks.pop_back();
                    return b;
                }
            }
        }
        return ::operator new(bytes);
    }
    // Each size keeps at most kKept blocks, and a block beyond that is freed at once. A block
    // freed on one thread joins that thread's lists, whichever thread allocated it, since all
    // blocks come from the global operator new.
    static void Give(void* p, std::size_t bytes) noexcept
    {
        if (kKept > 0 && !gone_) {
            try {
                for (auto& [size, blocks] : Local().free_) {
                    if (size == bytes) {
                        if (blocks.size() < kKept) {
                            blocks.push_back(p);
                            return;
                        }
                        ::operator delete(p);
                        return;
                    }
                }
                // The first block of a new size starts its own list. The push can throw, and the
                // catch below then sends the block to the heap, which keeps Give noexcept.
                Local().free_.emplace_back(bytes, std::vector<void*>{p});
                return;
            } catch (...) {
                // no room for the list: the block goes back to the heap
            }
        }
        ::operator delete(p);
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer every field goes back to the heap, so a stale one is caught.
    static constexpr std::size_t kKept = 0;
#else
    static constexpr std::size_t kKept = 1024;
#endif
    static FieldMemory& Local()
    {
        // A function-local thread_local is built the first time its thread calls Local() and
        // destroyed when that thread exits, which is what the destructor's gone_ flag marks.
        thread_local FieldMemory memory;
        return memory;
    }
    // Set when the thread's lists are gone (at its exit): fields freed later go to the heap.
    static thread_local bool gone_;
    std::vector<std::pair<std::size_t, std::vector<void*>>> free_;
};

thread_local bool FieldMemory::gone_ = false;

}  // namespace

// Fields created with new, including those from CreateField, take their memory from the current
// thread's lists.
void* TField::operator new(std::size_t bytes)
{
    return FieldMemory::Take(bytes);
}

void TField::operator delete(void* p, std::size_t bytes) noexcept
{
    // The sized form gets the byte count of the object being deleted, so the block goes back to
    // the list for exactly that size.
    FieldMemory::Give(p, bytes);
}

// Always throws. With a named component the message gets a prefix, e.g. "Field1: Field type not
// supported".
void DatabaseError(const std::string& message, const TComponent* component)
{
    if (component != nullptr && !component->Name().empty()) {
        throw EDatabaseError(component->Name() + ": " + message);
    }
    throw EDatabaseError(message);
}

TField::TField(TComponent* owner) : TComponent(owner) {}

TField::~TField()
{
    // Takes the field out of its dataset's list, so the dataset does not keep a pointer to a
    // destroyed field.
    if (dataSet_ != nullptr) {
        dataSet_->removeField(this);
    }
}

void TField::SetFieldName(const std::string& name)
{
    // Returning early keeps fieldsChanged from firing when a field is renamed to the name it
    // already has.
    if (name == fieldName_) {
        return;  // a kept field named as before
    }
    fieldName_ = name;
    // The hash is recomputed with the dataset's own NameHash, so lookups that compare hashes find
    // the field under its new name.
    nameHash_ = TDataSet::NameHash(name);
    if (dataSet_ != nullptr) {
        dataSet_->fieldsChanged();  // a name looked up may now find another field
    }
}

void TField::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_) {
        return;
    }
    // Both the old and the new dataset are checked inactive before the field leaves one or joins
    // the other.
    if (dataSet_ != nullptr) {
        dataSet_->CheckInactive();
        dataSet_->removeField(this);
    }
    if (dataSet != nullptr) {
        dataSet->CheckInactive();
        // Attaching a field here marks it persistent. resetSettings clears the mark again.
        persistent_ = true;
        dataSet->addField(this);
    }
}

void TField::SetDisplayFormat(const std::string& f)
{
    if (f == displayFormat_) {
        return;
    }
    displayFormat_ = f;
    // The deFieldChange event goes out only while the dataset is open, so controls redraw with the
    // new format. A closed dataset, or an unchanged format, fires nothing.
    if (dataSet_ != nullptr && dataSet_->Active()) {
        dataSet_->dataEvent(TDataEvent::deFieldChange, this);
    }
}

void TField::resetSettings()
{
    // The name stays: the open that takes the field names it again.
    displayLabel_.clear();
    fieldKind_ = fkData;
    fieldNo_ = 0;
    slot_ = -1;
    size_ = 0;
    displayWidth_ = 0;
    visible_ = true;
    readOnly_ = false;
    required_ = false;
    persistent_ = false;
    // By default a field takes part both in updates and in the where clause.
    providerFlags_ = TProviderFlags{pfInUpdate, pfInWhere};
    displayFormat_.clear();
    editFormat_.clear();
    editMask_.clear();
    // The event handlers are cleared as well, so a field that is retired and later reused cannot
    // call a handler left from its former owner.
    OnChange = nullptr;
    OnValidate = nullptr;
    OnGetText = nullptr;
    OnSetText = nullptr;
}

void TField::retire()
{
    // Its settings go first, as a freed field's members do.
    resetSettings();
    // resetSettings runs before Retire, so the field holds default settings by the time it is
    // retired.
    Retire();
}

void TField::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
}

int TField::Index() const
{
    if (dataSet_ == nullptr) {
        return -1;
    }
    // A linear scan by pointer. The result is -1 when the field is detached or not in its
    // dataset's list.
    for (int i = 0; i < dataSet_->FieldCount(); ++i) {
        if (dataSet_->Fields(i) == this) {
            return i;
        }
    }
    return -1;
}

int TField::DisplayWidth() const
{
    // An explicit width wins. A string field otherwise shows the larger of its Size and its label
    // length, e.g. Size 20 and a label of 13 characters give 20. Every other kind gives 10.
    if (displayWidth_ > 0) {
        return displayWidth_;
    }
    if (dataType_ == ftString) {
        return std::max(size_, Length(DisplayLabel()));
    }
    return 10;
}

bool TField::CanModify() const
{
    // A calculated field stays writable even when the dataset itself cannot be modified. A
    // read-only or detached field never is.
    return !readOnly_ && dataSet_ != nullptr && (fieldKind_ == fkCalculated || dataSet_->CanModify());
}

const Variant& TField::ref() const
{
    if (dataSet_ == nullptr) {
        DatabaseError("Field '" + DisplayName() + "' has no dataset");
    }
    // The reference points into storage the dataset owns.
    return dataSet_->fieldValue(*this);
}

void TField::SetValue(const Variant& v)
{
    if (dataSet_ == nullptr) {
        DatabaseError("Field '" + DisplayName() + "' has no dataset");
    }
    dataSet_->setFieldValue(*this, v);
}

const TRecordCell* TField::stored() const
{
    // nullptr when the field is detached. Every reader then falls back to ref(), which throws for
    // a detached field.
    return dataSet_ != nullptr ? dataSet_->storedCell(*this) : nullptr;
}

// The readers below take the kinds the stand-in stores straight from the record's cell, and any
// other value through its Variant.

bool TField::IsNull() const
{
    if (const TRecordCell* c = stored()) {
        // An Empty cell counts as null, the same as the Variant path below treats it.
        return c->kind == TRecordCell::Kind::Null || c->kind == TRecordCell::Kind::Empty;
    }
    const Variant& v = ref();
    return v.IsNull() || v.IsEmpty();
}

std::string TField::AsString() const
{
    // The shortcut applies only when TextAsIs() holds: text cells are returned verbatim and Null
    // cells as "". Every other case is formatted as edit text, and OnGetText is never consulted.
    if (const TRecordCell* c = stored(); c != nullptr && TextAsIs()) {
        if (c->IsText()) {
            return std::string(c->Text());
        }
        if (c->IsNull()) {
            return {};
        }
    }
    return FormatValue(ref(), false);
}

void TField::SetAsString(const std::string& s)
{
    SetValue(ParseText(s));
}

int TField::AsInteger() const
{
    if (const TRecordCell* c = stored()) {
        if (c->IsNull()) {
            return 0;
        }
        // Only int64 cells within int's range are returned directly. Larger ones fall through to
        // the Variant path.
        if (c->IsInt64() && c->i >= std::numeric_limits<int>::min() && c->i <= std::numeric_limits<int>::max()) {
            return static_cast<int>(c->i);
        }
    }
    const Variant& v = ref();
    if (v.IsNull()) {
        return 0;
    }
    if (v.Type() == varDouble || v.Type() == varCurrency || v.Type() == varDate) {
        // std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
        return static_cast<int>(std::lround(v.AsFloat()));
    }
    return v.AsInteger();
}

std::int64_t TField::AsLargeInt() const
{
    if (const TRecordCell* c = stored()) {
        if (c->IsNull()) {
            return 0;
        }
        if (c->IsInt64()) {
            return c->i;
        }
    }
    const Variant& v = ref();
    if (v.IsNull()) {
        return 0;
    }
    if (v.Type() == varDouble || v.Type() == varCurrency || v.Type() == varDate) {
        // Rounds the same way as AsInteger, but into the full 64-bit range.
        return std::llround(v.AsFloat());
    }
    return v.AsInt64();
}

double TField::AsFloat() const
{
    // storedReal covers Null, real and integer cells. Text and other cells go through the Variant.
    if (double d = 0; storedReal(stored(), d)) {
        return d;
    }
    const Variant& v = ref();
    return v.IsNull() ? 0.0 : v.AsFloat();
}

TDateTime TField::AsDateTime() const
{
    if (double d = 0; storedReal(stored(), d)) {
        return d;
    }
    const Variant& v = ref();
    return v.IsNull() ? 0.0 : v.AsDateTime();
}

bool TField::AsBoolean() const
{
    // Booleans always go through the Variant, and a Null reads as false.
    const Variant& v = ref();
    return v.IsNull() ? false : v.AsBoolean();
}

Variant TField::OldValue() const
{
    if (dataSet_ == nullptr) {
        return Variant::Null();
    }
    // A detached field has no old value and gives Null. Otherwise the dataset's old value passes
    // through this field kind's Normalize.
    return Normalize(dataSet_->fieldOldValue(*this));
}

std::string TField::DisplayText() const
{
    if (OnGetText) {
        std::string text;
        // A handler replaces the formatting completely. The last argument says whether display
        // text (true) or edit text (false) is wanted, and the const_cast is there because the
        // handler takes a non-const field.
        OnGetText(const_cast<TField*>(this), text, true);
        return text;
    }
    return FormatValue(ref(), true);
}

std::string TField::Text() const
{
    if (OnGetText) {
        std::string text;
        OnGetText(const_cast<TField*>(this), text, false);
        return text;
    }
    return FormatValue(ref(), false);
}

void TField::SetText(const std::string& text)
{
    if (OnSetText) {
        // With a handler, neither ParseText nor SetValue runs: the handler has to store the value
        // itself.
        OnSetText(this, text);
        return;
    }
    SetAsString(text);
}

std::string TField::TextOf(const Variant& v, bool displayText) const
{
    // Formats any given value, not the field's current one, and never consults OnGetText.
    return FormatValue(v, displayText);
}

void TField::CheckValue(const Variant&) const {}

Variant TField::Coerce(const Variant& v) const
{
    // The base kind changes only Empty into Null and passes every other value through unchanged.
    if (v.IsEmpty()) {
        return Variant::Null();
    }
    return v;
}

std::string TField::FormatValue(const Variant& v, bool) const
{
    return VarToStr(v);
}

Variant TField::ParseText(const std::string& text) const
{
    // Unlike the numeric kinds, the text is not trimmed, so "  " is stored as it is.
    return text.empty() ? Variant::Null() : Variant(text);
}

// --- text ---

TStringField::~TStringField() = default;

void TStringField::resetSettings()
{
    TField::resetSettings();
    // Size is set again after the base reset has cleared size_ to 0, so every string field starts
    // at 20.
    SetSize(20);
}

Variant TStringField::Coerce(const Variant& v) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return Variant::Null();
    }
    std::string s = v.AsString();
    if (s.empty()) {
        return Variant::Null();
    }
    // As the BDE did: the record buffer holds Size characters.
    if (Size() > 0 && Length(s) > Size()) {
        s = Copy(s, 1, Size());
    }
    return Variant(std::move(s));
}

std::string TStringField::FormatValue(const Variant& v, bool displayText) const
{
    std::string s = VarToStr(v);
    // The edit mask shapes only display text. Edit text stays raw.
    if (displayText && !EditMask().empty()) {
        return FormatMaskText(EditMask(), s);
    }
    return s;
}

// --- numbers ---

TNumericField::~TNumericField() = default;

void TNumericField::resetSettings()
{
    TField::resetSettings();
    // With both bounds at 0, checkRange checks nothing. A false programRange_ lets the next open
    // apply a column range.
    minValue_ = 0;
    maxValue_ = 0;
    programRange_ = false;
}

Variant TNumericField::ParseText(const std::string& text) const
{
    std::string t = Trim(text);
    if (t.empty()) {
        return Variant::Null();
    }
    const double v = StrToFloat(t);
    // The range is checked on the parsed double before Coerce rounds it, so "0.6" fails a range of
    // 1 to 10 even on an integer field, which would store 1.
    checkRange(v);
    return Coerce(Variant(v));
}

void TNumericField::SetMinValue(double v)
{
    minValue_ = v;
    // Once either bound is set in code, setColumnRange and tightenColumnRange leave both bounds
    // alone.
    programRange_ = true;
}

void TNumericField::SetMaxValue(double v)
{
    maxValue_ = v;
    programRange_ = true;
}

void TNumericField::CheckValue(const Variant& v) const
{
    double d = 0;
    // Text is trimmed and checked only if it parses as a number. Text that does not parse, and
    // values that are not numeric, pass this check.
    if (v.IsText() ? TryStrToFloat(Trim(v.AsString()), d) : v.IsNumeric()) {
        checkRange(v.IsText() ? d : v.AsFloat());
    }
}

void TNumericField::checkRange(double v) const
{
    // Bounds of 0 and 0 mean no range. The negated form also rejects NaN, since NaN fails both
    // comparisons.
    if ((minValue_ != 0 || maxValue_ != 0) && !(v >= minValue_ && v <= maxValue_)) {
        DatabaseError(FloatToStr(v) + " is not a valid value for field '" + DisplayName() + "'. The allowed range is " +
                      FloatToStr(minValue_) + " to " + FloatToStr(maxValue_));
    }
}

namespace {

// NUMBER(p,s) holds p digits, s of them decimals: NUMBER(15,3) up to 999999999999,999; 0 for none.
double columnMaximum(int precision, int scale)
{
    // A negative scale counts as 0 decimals. NUMBER(5,2) gives 10^3 - 10^-2 = 999.99, and
    // NUMBER(2,3) gives 10^-1 - 10^-3 = 0.099.
    const int decimals = std::max(scale, 0);
    if (precision <= 0) {
        return 0;
    }
    // Every open gives its number fields their range: the usual ones are worked out once.
    constexpr int kKnown = 40;
    if (precision < kKnown && decimals < kKnown) {
        // Entry p*40+d holds the maximum for precision p and d decimals. Row 0 stays zero but is
        // never read, because precision 0 returned above. The static is built once, on first use,
        // with thread-safe initialization.
        static const std::array<double, kKnown * kKnown> known = [] {
            std::array<double, kKnown * kKnown> maxima{};
            for (int p = 1; p < kKnown; ++p) {
                for (int d = 0; d < kKnown; ++d) {
                    maxima[static_cast<std::size_t>(p * kKnown + d)] = std::pow(10.0, p - d) - std::pow(10.0, -d);
                }
            }
            return maxima;
        }();
        return known[static_cast<std::size_t>(precision * kKnown + decimals)];
    }
    // Values of 40 or more are computed with the same formula the table uses.
    return std::pow(10.0, precision - decimals) - std::pow(10.0, -decimals);
}

}  // namespace

void TNumericField::setColumnRange(int precision, int scale)
{
    if (!programRange_) {
        // The range is symmetric around zero. A precision of 0 or less gives bounds of 0 and 0,
        // which means no range.
        maxValue_ = columnMaximum(precision, scale);
        minValue_ = -maxValue_;
    }
}

void TNumericField::tightenColumnRange(int precision, int scale)
{
    const double maximum = columnMaximum(precision, scale);
    // Only ever narrows the range: it applies when there is no range yet or the new maximum is
    // smaller. An existing 999.99 stays in place against NUMBER(7,2), whose maximum is 99999.99. A
    // precision of 0 is ignored.
    if (!programRange_ && maximum > 0 && (maxValue_ == 0 || maximum < maxValue_)) {
        maxValue_ = maximum;
        minValue_ = -maximum;
    }
}

TIntegerField::~TIntegerField() = default;
TSmallintField::~TSmallintField() = default;
TWordField::~TWordField() = default;
TLargeintField::~TLargeintField() = default;

Variant TIntegerField::Coerce(const Variant& v) const
{
    return coerceScalar(
        v,
        [](const std::string& t) {
            std::int64_t i = 0;
            // Integer text is kept exact. Anything else goes through StrToFloat and is rounded, so
            // "2.5" is stored as 3.
            if (TryStrToInt64(t, i)) {
                return Variant(static_cast<long long>(i));
            }
            return Variant(static_cast<long long>(std::llround(StrToFloat(t))));
        },
        [](const Variant& x) {
            // Floating types are rounded half away from zero. Every other type is read with
            // AsInt64.
            if (x.Type() == varDouble || x.Type() == varCurrency || x.Type() == varDate || x.Type() == varSingle) {
                return Variant(static_cast<long long>(std::llround(x.AsFloat())));
            }
            return Variant(static_cast<long long>(x.AsInt64()));
        });
}

void TIntegerField::NormalizeInPlace(Variant& v) const
{
    // Only double, currency and single values are rounded here. Other types, dates included, are
    // left as they are.
    if (v.Type() == varDouble || v.Type() == varCurrency || v.Type() == varSingle) {
        v = Variant(static_cast<long long>(std::llround(v.AsFloat())));
    }
}

std::string TIntegerField::FormatValue(const Variant& v, bool displayText) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return "";
    }
    std::int64_t i = Normalize(v).AsInt64();
    const std::string& format = displayText ? DisplayFormat() : EditFormat();
    if (!format.empty()) {
        // A format is applied through FormatFloat, so the integer is converted to double first.
        // Display text uses DisplayFormat and edit text uses EditFormat.
        return FormatFloat(format, static_cast<double>(i));
    }
    return IntToStr(i);
}

TFloatField::~TFloatField() = default;
TCurrencyField::~TCurrencyField() = default;

void TFloatField::resetSettings()
{
    TNumericField::resetSettings();
    currency_ = false;
    // A precision of 15 significant digits, used by the general and currency forms below.
    precision_ = 15;
}

void TCurrencyField::resetSettings()
{
    TFloatField::resetSettings();
    // Currency is switched on after the base reset has switched it off.
    SetCurrency(true);
}
TBCDField::~TBCDField() = default;

Variant TFloatField::Coerce(const Variant& v) const
{
    return coerceScalar(
        v, [](const std::string& t) { return Variant(StrToFloat(t)); },
        [](const Variant& x) { return x.Type() == varDouble ? x : Variant(x.AsFloat()); });
}

void TFloatField::NormalizeInPlace(Variant& v) const
{
    // Integer values become floats here. Null, Empty, double, currency and non-numeric values stay
    // as they are.
    if (v.IsNull() || v.IsEmpty() || v.Type() == varDouble || v.Type() == varCurrency || !v.IsNumeric()) {
        return;
    }
    v.SetFloat(v.AsFloat());
}

std::string TFloatField::FormatValue(const Variant& v, bool displayText) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return "";
    }
    double d = v.AsFloat();
    // Checked in this order: DisplayFormat for display text, then EditFormat for edit text, then
    // the currency form with 2 decimals (currency symbol for display, fixed for edit), and finally
    // the general form with precision_ digits.
    if (displayText && !DisplayFormat().empty()) {
        return FormatFloat(DisplayFormat(), d);
    }
    if (!displayText && !EditFormat().empty()) {
        return FormatFloat(EditFormat(), d);
    }
    if (currency_) {
        return FloatToStrF(d, displayText ? ffCurrency : ffFixed, precision_, 2);
    }
    return FloatToStrF(d, ffGeneral, precision_, 0);
}

// --- dates ---

TDateTimeField::~TDateTimeField() = default;
TDateField::~TDateField() = default;

Variant TDateTimeField::Coerce(const Variant& v) const
{
    return coerceScalar(
        v, [](const std::string& t) { return Variant::FromDateTime(StrToDateTime(t)); },
        [](const Variant& x) { return x.Type() == varDate ? x : Variant::FromDateTime(x.AsDateTime()); });
}

std::string TDateTimeField::FormatValue(const Variant& v, bool displayText) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return "";
    }
    TDateTime d = v.AsDateTime();
    if (displayText && !DisplayFormat().empty()) {
        return FormatDateTime(DisplayFormat(), d);
    }
    // Without a display format, an ftDate field shows only the date, while ftTime and ftDateTime
    // fields both use the full date-time text. Edit text never uses an EditFormat here.
    if (DataType() == ftDate) {
        return DateToStr(d);
    }
    return DateTimeToStr(d);
}

Variant TDateTimeField::ParseText(const std::string& text) const
{
    // Going through Coerce means blank text gives Null and the text is trimmed before
    // StrToDateTime.
    return Coerce(Variant(text));
}

Variant TDateField::Coerce(const Variant& v) const
{
    Variant d = TDateTimeField::Coerce(v);
    if (d.IsNull()) {
        return d;
    }
    // std::floor drops the time of day. For values below zero it moves to the lower whole number,
    // e.g. -1.25 becomes -2.
    return Variant::FromDateTime(std::floor(d.AsDateTime()));
}

// --- booleans ---

TBooleanField::~TBooleanField() = default;

Variant TBooleanField::Coerce(const Variant& v) const
{
    return coerceScalar(
        v, [](const std::string& t) { return Variant(StrToBool(t)); },
        [](const Variant& x) { return Variant(x.AsBoolean()); });
}

std::string TBooleanField::FormatValue(const Variant& v, bool) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return "";
    }
    // Display text and edit text are the same here: "True", "False", or "" for null.
    return v.AsBoolean() ? "True" : "False";
}

Variant TBooleanField::ParseText(const std::string& text) const
{
    return Coerce(Variant(text));
}

// --- blobs ---

TBlobField::~TBlobField() = default;
TMemoField::~TMemoField() = default;

Variant TBlobField::Coerce(const Variant& v) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return Variant::Null();
    }
    if (v.Type() == varBlob) {
        // A zero-length blob or string becomes Null, so an empty blob is stored the same as no
        // value. Text is kept as blob bytes.
        return v.BlobBytes().empty() ? Variant::Null() : v;
    }
    std::string bytes = v.AsString();
    return bytes.empty() ? Variant::Null() : Variant::FromBlob(std::move(bytes));
}

std::string TBlobField::FormatValue(const Variant& v, bool displayText) const
{
    if (v.IsNull() || v.IsEmpty()) {
        // Display text shows only a placeholder, lowercase when null. Edit text gives the raw
        // bytes.
        return displayText ? "(blob)" : "";
    }
    if (displayText) {
        return "(BLOB)";
    }
    return bytesOf(v);
}

bool TBlobField::Modified() const
{
    // A detached field reports false. Otherwise the answer comes from the dataset.
    return DataSet() != nullptr && DataSet()->blobModified(*this);
}

void TBlobField::LoadFromStream(TStream& stream)
{
    // The stream is rewound, so the whole stream is loaded whatever its current position.
    stream.SetPosition(0);
    SetValue(Variant::FromBlob(stream.ReadAll()));
}

void TBlobField::SaveToStream(TStream& stream) const
{
    Variant v = Value();
    // A null value writes no bytes. Bytes are written at the stream's current position.
    std::string bytes = v.IsNull() ? std::string() : bytesOf(v);
    stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TBlobField::LoadFromFile(const std::string& path)
{
    TMemoryStream stream;
    // The whole file is read into memory before the value is set.
    stream.LoadFromFile(path);
    LoadFromStream(stream);
}

void TBlobField::SaveToFile(const std::string& path) const
{
    TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(path);
}

Variant TMemoField::Coerce(const Variant& v) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return Variant::Null();
    }
    // Blob bytes become text, and zero-length content becomes Null.
    std::string s = bytesOf(v);
    return s.empty() ? Variant::Null() : Variant(std::move(s));
}

std::string TMemoField::FormatValue(const Variant& v, bool displayText) const
{
    if (v.IsNull() || v.IsEmpty()) {
        return displayText ? "(memo)" : "";
    }
    // Display text shows a placeholder; edit text is the stored string.
    return displayText ? "(MEMO)" : v.AsString();
}

// --- creation and definitions ---

bool IsNumericType(TFieldType type)
{
    // Boolean, date, time, string and blob types count as non-numeric.
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftLargeint:
            return true;
        default:
            return false;
    }
}

// Memo and blob fields keep their exact type through SetBlobType. ftTime shares TDateTimeField
// with ftDateTime. ftUnknown and any value not listed reach DatabaseError, which always throws, so
// the function never returns null.
TField* CreateField(TComponent* owner, TFieldType type)
{
    switch (type) {
        case ftString:
            return new TStringField(owner);
        case ftSmallint:
            return new TSmallintField(owner);
        case ftInteger:
            return new TIntegerField(owner);
        case ftWord:
            return new TWordField(owner);
        case ftLargeint:
            return new TLargeintField(owner);
        case ftBoolean:
            return new TBooleanField(owner);
        case ftFloat:
            return new TFloatField(owner);
        case ftCurrency:
            return new TCurrencyField(owner);
        case ftBCD:
            return new TBCDField(owner);
        case ftDate:
            return new TDateField(owner);
        case ftTime:
        case ftDateTime:
            return new TDateTimeField(owner);
        case ftMemo:
        case ftOraClob: {
            auto* f = new TMemoField(owner);
            f->SetBlobType(type);
            return f;
        }
        case ftBlob:
        case ftOraBlob: {
            auto* f = new TBlobField(owner);
            f->SetBlobType(type);
            return f;
        }
        case ftUnknown:
            break;
    }
    DatabaseError("Field type not supported");
}

void TFieldDefs::Add(const std::string& name, TFieldType type, int size, bool required)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    def.Required = required;
    // Duplicate names are not checked, and IndexOf finds the first of them.
    items_.push_back(def);
}

int TFieldDefs::IndexOf(const std::string& name) const
{
    for (size_t i = 0; i < items_.size(); ++i) {
        // SameText compares names without regard to case, so "ID" finds a definition named "Id".
        if (SameText(items_[i].Name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Variant: the value that crosses between fields, parameters, lookups and helpers.
// Empty and Null are distinct; conversions follow the library's format settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/Export.h"

using TVarType = std::uint16_t;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varUString = 0x0102;
inline constexpr TVarType varBlob = 0x2011;  // an array of bytes

class RTL_API Variant {
public:
    Variant() = default;  // Empty
    Variant(int v);
    Variant(long v);
    Variant(long long v);
    Variant(unsigned v);
    Variant(unsigned long v);       // Int64 (std::size_t)
    Variant(unsigned long long v);  // Int64
    Variant(double v);
    Variant(bool v);
    Variant(const char* v);
    Variant(std::string v);

    static Variant Null();
    static Variant FromDateTime(TDateTime v);
    static Variant FromCurrency(double v);  // kept to 4 decimals
    static Variant FromCurrency(Currency v);
    static Variant FromBlob(std::string bytes);
    static Variant OfType(TVarType type, std::int64_t v);  // the small integer kinds

    [[nodiscard]] TVarType Type() const noexcept { return type_; }
    [[nodiscard]] bool IsNull() const noexcept { return type_ == varNull; }
    [[nodiscard]] bool IsEmpty() const noexcept { return type_ == varEmpty; }
    [[nodiscard]] bool IsNumeric() const noexcept;  // the integer kinds, float, currency
    [[nodiscard]] bool IsText() const noexcept { return type_ == varString || type_ == varUString; }

    // Conversions raise EVariantError for Null or Empty where a value is needed (except AsString,
    // which gives ""), and EConvertError for text that is not a number or a date.
    [[nodiscard]] std::int64_t AsInt64() const;
    [[nodiscard]] int AsInteger() const;
    [[nodiscard]] double AsFloat() const;
    [[nodiscard]] Currency AsCurrency() const;
    [[nodiscard]] bool AsBoolean() const;
    [[nodiscard]] TDateTime AsDateTime() const;
    [[nodiscard]] std::string AsString() const;
    [[nodiscard]] const std::string& BlobBytes() const;
    // The text or blob bytes as held, uncopied; empty for the other kinds.
    [[nodiscard]] std::string_view Bytes() const noexcept { return text_; }
    // Become the value in place, keeping the storage of text held before: buffers read row after
    // row then allocate once, not once per row.
    void SetText(std::string_view text);
    void SetNull() noexcept { set(varNull, 0, 0.0); }
    void SetInt64(std::int64_t v) noexcept { set(varInt64, v, 0.0); }
    void SetFloat(double v) noexcept { set(varDouble, 0, v); }
    void SetDateTime(TDateTime v) noexcept { set(varDate, 0, v); }

    // Equality as the original's loose rule: Null equals Null, Null equals nothing else; numbers
    // compare by value across kinds; text with a number converts the text.
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }
    bool operator<(const Variant& o) const;  // Null and Empty first

private:
    void set(TVarType type, std::int64_t i, double f) noexcept
    {
        type_ = type;
        int_ = i;
        float_ = f;
        text_.clear();
    }

    TVarType type_ = varEmpty;
    std::int64_t int_ = 0;
    double float_ = 0.0;  // float, currency and date
    std::string text_;    // text and blob bytes
};

RTL_API TVarType VarType(const Variant& v);
RTL_API bool VarIsNull(const Variant& v);
RTL_API bool VarIsEmpty(const Variant& v);
RTL_API bool VarIsClear(const Variant& v);
RTL_API std::string VarToStr(const Variant& v);  // "" for Null and Empty
RTL_API std::string VarToStrDef(const Variant& v, const std::string& def);
extern RTL_API const Variant Null;
extern RTL_API const Variant Unassigned;

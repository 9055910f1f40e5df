// Parameters of queries, update statements and stored procedures, also usable on their own as a
// typed name/value list. A SQL text has one parameter per distinct name (without regard to case);
// "::" stands for a literal colon. Empty text goes to the database as NULL.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/Classes.h"

enum class TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };
inline constexpr TParamType ptUnknown = TParamType::ptUnknown;
inline constexpr TParamType ptInput = TParamType::ptInput;
inline constexpr TParamType ptOutput = TParamType::ptOutput;
inline constexpr TParamType ptInputOutput = TParamType::ptInputOutput;
inline constexpr TParamType ptResult = TParamType::ptResult;

class DB_API TParam : public TObject {
public:
    explicit TParam(std::string name = "", TParamType type = ptUnknown, TFieldType dataType = ftUnknown);
    ~TParam() override;

    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    [[nodiscard]] TFieldType DataType() const { return dataType_; }
    void SetDataType(TFieldType type) { dataType_ = type; }
    [[nodiscard]] TParamType ParamType() const { return paramType_; }
    void SetParamType(TParamType type) { paramType_ = type; }
    [[nodiscard]] bool Bound() const { return bound_; }
    void SetBound(bool v) { bound_ = v; }

    [[nodiscard]] const Variant& Value() const { return value_; }
    void SetValue(const Variant& v);  // a type not yet set follows the value
    [[nodiscard]] bool IsNull() const { return value_.IsNull() || value_.IsEmpty(); }
    void Clear();  // Null, type kept

    [[nodiscard]] std::string AsString() const { return VarToStr(value_); }
    void SetAsString(const std::string& v);
    [[nodiscard]] int AsInteger() const;
    void SetAsInteger(int v);
    [[nodiscard]] double AsFloat() const;
    void SetAsFloat(double v);
    [[nodiscard]] double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double v);
    [[nodiscard]] TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime v);
    void SetAsDate(TDateTime v);
    [[nodiscard]] bool AsBoolean() const;
    void SetAsBoolean(bool v);
    void SetAsBlob(const std::string& bytes);
    void LoadFromStream(TStream& stream, TFieldType blobType);
    void LoadFromFile(const std::string& path, TFieldType blobType);

    void Assign(const TParam& other);       // name, types and value
    void AssignField(const TField& field);  // type and value of a field

    // The value as it goes to the database: converted to the parameter's type, "" as Null.
    [[nodiscard]] Variant BindValue() const;

private:
    std::string name_;
    TParamType paramType_;
    TFieldType dataType_;
    Variant value_ = Variant::Null();
    bool bound_ = false;
};

class DB_API TParams : public TObject {
public:
    TParams() = default;
    ~TParams() override;

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TParam* Items(int i) const;
    TParam* operator[](int i) const { return Items(i); }
    TParam* CreateParam(TFieldType dataType, const std::string& name, TParamType type);
    TParam* AddParam(const std::string& name) { return CreateParam(ftUnknown, name, ptUnknown); }
    [[nodiscard]] TParam* FindParam(const std::string& name) const;
    [[nodiscard]] TParam* ParamByName(const std::string& name) const;  // EDatabaseError when absent
    [[nodiscard]] Variant ParamValues(const std::string& name) const { return ParamByName(name)->Value(); }
    void RemoveParam(TParam* param);
    void Clear() { items_.clear(); }
    void Assign(const TParams& other);        // copies of every parameter
    void AssignValues(const TParams& other);  // values of the parameters of the same name
    [[nodiscard]] bool IsEqual(const TParams& other) const;

    // Finds the parameters of a SQL text and gives the text the database is sent ("::" -> ":").
    // With createParams the list becomes one parameter per distinct name, in order of appearance.
    std::string ParseSQL(const std::string& sql, bool createParams);

    [[nodiscard]] auto begin() const { return items_.begin(); }
    [[nodiscard]] auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<TParam>> items_;
};

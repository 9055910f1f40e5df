// Fields: typed views on one column of a dataset's current record (or its edit buffer). A field
// keeps no value of its own; every read and write goes through its dataset, which checks the
// state and fires the change events. Field definitions describe the columns a dataset offers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/Classes.h"

class TNumericField;
struct TRecordCell;

class DB_API TField : public TComponent {
public:
    explicit TField(TComponent* owner);
    ~TField() override;
    // A dataset makes its fields anew at every open: their memory is kept for the next ones.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p, std::size_t bytes) noexcept;

    [[nodiscard]] TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);  // joins its field list (persistent field)

    [[nodiscard]] const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    [[nodiscard]] std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(const std::string& label) { displayLabel_ = label; }
    [[nodiscard]] std::string DisplayName() const { return DisplayLabel(); }
    [[nodiscard]] TFieldType DataType() const { return dataType_; }
    [[nodiscard]] TFieldKind FieldKind() const { return fieldKind_; }
    void SetFieldKind(TFieldKind kind) { fieldKind_ = kind; }
    [[nodiscard]] bool Calculated() const { return fieldKind_ == fkCalculated; }
    [[nodiscard]] int FieldNo() const { return fieldNo_; }  // 1-based column, 0 for calculated
    [[nodiscard]] int Index() const;                        // position in the dataset's list
    [[nodiscard]] int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    [[nodiscard]] int DisplayWidth() const;
    void SetDisplayWidth(int width) { displayWidth_ = width; }

    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    [[nodiscard]] bool Required() const { return required_; }
    void SetRequired(bool v) { required_ = v; }
    // With cached updates, a post that changes only fields without pfInUpdate leaves no pending
    // update: the record keeps the new values as if they had been fetched.
    [[nodiscard]] TProviderFlags ProviderFlags() const { return providerFlags_; }
    void SetProviderFlags(TProviderFlags flags) { providerFlags_ = flags; }
    // A new display format reaches the controls and grid cells that show the field at once.
    [[nodiscard]] const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f);
    [[nodiscard]] const std::string& EditFormat() const { return editFormat_; }
    void SetEditFormat(const std::string& f) { editFormat_ = f; }
    [[nodiscard]] const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& m) { editMask_ = m; }
    [[nodiscard]] virtual bool IsBlob() const { return false; }
    [[nodiscard]] bool CanModify() const;

    // The value of the current record (the edit buffer while editing); Null when there is none.
    [[nodiscard]] Variant Value() const { return Normalize(ref()); }
    void SetValue(const Variant& v);
    [[nodiscard]] Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant& v) { SetValue(v); }
    [[nodiscard]] bool IsNull() const;
    void Clear() { SetValue(Variant::Null()); }

    // Conversions of the value; EConvertError when it has no such form.
    [[nodiscard]] std::string AsString() const;
    void SetAsString(const std::string& s);
    [[nodiscard]] int AsInteger() const;
    void SetAsInteger(int v) { SetValue(Variant(v)); }
    [[nodiscard]] std::int64_t AsLargeInt() const;
    void SetAsLargeInt(std::int64_t v) { SetValue(Variant(static_cast<long long>(v))); }
    [[nodiscard]] double AsFloat() const;
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    [[nodiscard]] double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double v) { SetValue(Variant::FromCurrency(v)); }
    [[nodiscard]] TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime v) { SetValue(Variant::FromDateTime(v)); }
    [[nodiscard]] bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }

    // The original value while updates are cached and not yet committed, else the value before the
    // current edit; Null for an inserted record. NewValue is the current value.
    [[nodiscard]] Variant OldValue() const;
    [[nodiscard]] Variant NewValue() const { return Value(); }

    // DisplayText formats with DisplayFormat (and the edit mask); Text is the editing form. Both go
    // through OnGetText when set. SetText goes through OnSetText when set.
    [[nodiscard]] std::string DisplayText() const;
    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);
    // The text of any value of this field's kind, without OnGetText (grids format other rows).
    [[nodiscard]] std::string TextOf(const Variant& v, bool displayText) const;

    // Checks and converts a value into this field's own kind (EConvertError when it cannot).
    [[nodiscard]] virtual Variant Coerce(const Variant& v) const;
    // Refuses a value the field cannot hold before it is stored (EDatabaseError); numbers out of
    // the field's range.
    virtual void CheckValue(const Variant& v) const;
    // A stored value in this field's own kind: numbers are stored as the database sent them.
    [[nodiscard]] Variant Normalize(Variant v) const
    {
        NormalizeInPlace(v);
        return v;
    }
    virtual void NormalizeInPlace(Variant&) const {}

    void FocusControl() {}

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    explicit TField(TComponent* owner, TFieldType type) : TField(owner) { dataType_ = type; }
    void SetDataType(TFieldType type) { dataType_ = type; }
    [[nodiscard]] virtual std::string FormatValue(const Variant& v, bool displayText) const;
    [[nodiscard]] virtual Variant ParseText(const std::string& text) const;
    // AsString gives a text value as it is (FormatValue leaves text and Null alone when not
    // displaying): it may then read a stored text without a Variant between.
    [[nodiscard]] virtual bool TextAsIs() const { return false; }
    void Notification(TComponent* component, TOperation operation) override;

    // Back to the settings a new field of its class has, before a dataset uses it again; every
    // setting a class adds goes back here too.
    virtual void resetSettings();

private:
    friend class TDataSet;
    // The field as a number field, without a dynamic cast at every open; null for other kinds.
    [[nodiscard]] virtual TNumericField* numeric() { return nullptr; }
    // Does what freeing it does to the others and takes back a new field's settings (see the
    // dataset's spare fields).
    void retire();
    // Nobody watches it and it owns nothing: its dataset may have it leave quietly.
    [[nodiscard]] bool unwatched() const { return Unwatched(); }
    // The value, valid until the field is read again or the record changes.
    [[nodiscard]] const Variant& ref() const;
    // The cell of the stored record the field reads now; null when it reads a buffer or nothing.
    [[nodiscard]] const TRecordCell* stored() const;
    TDataSet* dataSet_ = nullptr;
    std::string fieldName_;
    std::size_t nameHash_ = 0;  // of the name, letters of either case alike (the dataset's look-ups)
    std::string displayLabel_;
    TFieldType dataType_ = ftUnknown;
    TFieldKind fieldKind_ = fkData;
    int fieldNo_ = 0;
    int slot_ = -1;  // index of the value in the record buffer
    int size_ = 0;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    bool persistent_ = false;
    TProviderFlags providerFlags_{pfInUpdate, pfInWhere};
    std::string displayFormat_;
    std::string editFormat_;
    std::string editMask_;
};

class DB_API TStringField : public TField {
public:
    explicit TStringField(TComponent* owner) : TField(owner, ftString) { SetSize(20); }
    ~TStringField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;  // "" is Null; cut to Size
protected:
    void resetSettings() override;
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
    [[nodiscard]] bool TextAsIs() const override { return true; }
};

class DB_API TNumericField : public TField {
public:
    using TField::TField;
    ~TNumericField() override;

    // The values the field takes, bounds included; both 0 is any value. A dataset gives the field
    // of a NUMBER(p,s) column the column's range, unless the program set one.
    [[nodiscard]] double MinValue() const { return minValue_; }
    void SetMinValue(double v);
    [[nodiscard]] double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v);
    void CheckValue(const Variant& v) const override;

protected:
    [[nodiscard]] Variant ParseText(const std::string& text) const override;
    void resetSettings() override;

private:
    friend class TDataSet;
    [[nodiscard]] TNumericField* numeric() override { return this; }
    void checkRange(double v) const;
    // The range of a column of that precision and scale (none when the precision is 0), and the
    // narrower of the field's and that one.
    void setColumnRange(int precision, int scale);
    void tightenColumnRange(int precision, int scale);

    double minValue_ = 0;
    double maxValue_ = 0;
    bool programRange_ = false;
};

class DB_API TIntegerField : public TNumericField {
public:
    explicit TIntegerField(TComponent* owner) : TNumericField(owner, ftInteger) {}
    ~TIntegerField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;  // floats are rounded
    void NormalizeInPlace(Variant& v) const override;

protected:
    TIntegerField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
};

class DB_API TSmallintField : public TIntegerField {
public:
    explicit TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint) {}
    ~TSmallintField() override;
};

class DB_API TWordField : public TIntegerField {
public:
    explicit TWordField(TComponent* owner) : TIntegerField(owner, ftWord) {}
    ~TWordField() override;
};

class DB_API TLargeintField : public TIntegerField {
public:
    explicit TLargeintField(TComponent* owner) : TIntegerField(owner, ftLargeint) {}
    ~TLargeintField() override;
};

class DB_API TFloatField : public TNumericField {
public:
    explicit TFloatField(TComponent* owner) : TNumericField(owner, ftFloat) {}
    ~TFloatField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;
    void NormalizeInPlace(Variant& v) const override;
    [[nodiscard]] bool Currency() const { return currency_; }
    void SetCurrency(bool v) { currency_ = v; }
    [[nodiscard]] int Precision() const { return precision_; }
    void SetPrecision(int v) { precision_ = v; }

protected:
    TFloatField(TComponent* owner, TFieldType type) : TNumericField(owner, type) {}
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
    void resetSettings() override;

private:
    bool currency_ = false;
    int precision_ = 15;
};

class DB_API TCurrencyField : public TFloatField {
public:
    explicit TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) { SetCurrency(true); }
    ~TCurrencyField() override;

protected:
    void resetSettings() override;
};

class DB_API TBCDField : public TFloatField {
public:
    explicit TBCDField(TComponent* owner) : TFloatField(owner, ftBCD) {}
    ~TBCDField() override;
};

class DB_API TDateTimeField : public TField {
public:
    explicit TDateTimeField(TComponent* owner) : TField(owner, ftDateTime) {}
    ~TDateTimeField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;

protected:
    TDateTimeField(TComponent* owner, TFieldType type) : TField(owner, type) {}
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
    [[nodiscard]] Variant ParseText(const std::string& text) const override;
};

class DB_API TDateField : public TDateTimeField {
public:
    explicit TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}
    ~TDateField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;  // the time of day is dropped
};

class DB_API TBooleanField : public TField {
public:
    explicit TBooleanField(TComponent* owner) : TField(owner, ftBoolean) {}
    ~TBooleanField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;

protected:
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
    [[nodiscard]] Variant ParseText(const std::string& text) const override;
};

// Binary content; the bytes travel as a blob Variant. Modified tells whether it was written since
// the record became current.
class DB_API TBlobField : public TField {
public:
    explicit TBlobField(TComponent* owner) : TField(owner, ftBlob) {}
    ~TBlobField() override;
    [[nodiscard]] bool IsBlob() const override { return true; }
    [[nodiscard]] Variant Coerce(const Variant& v) const override;
    [[nodiscard]] TFieldType BlobType() const { return DataType(); }
    void SetBlobType(TFieldType type) { SetDataType(type); }
    [[nodiscard]] bool Modified() const;
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

protected:
    TBlobField(TComponent* owner, TFieldType type) : TField(owner, type) {}
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
};

// Long text; its value is text, not bytes.
class DB_API TMemoField : public TBlobField {
public:
    explicit TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}
    ~TMemoField() override;
    [[nodiscard]] Variant Coerce(const Variant& v) const override;

protected:
    [[nodiscard]] std::string FormatValue(const Variant& v, bool displayText) const override;
};

// Creates the field class that belongs to a type (TStringField for ftString ...).
[[nodiscard]] DB_API TField* CreateField(TComponent* owner, TFieldType type);

// One column a dataset offers.
struct DB_API TFieldDef {
    std::string Name;
    TFieldType DataType = ftString;
    int Size = 0;
    int Precision = 0;  // numbers: the column's digits, 0 when not declared
    int Scale = -1;     // numbers: the column's decimals, -1 when not declared
    bool Required = false;
};

class DB_API TFieldDefs {
public:
    void Add(const std::string& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { items_.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] const TFieldDef& Items(int i) const { return items_.at(static_cast<size_t>(i)); }
    [[nodiscard]] int IndexOf(const std::string& name) const;
    std::vector<TFieldDef>& List() { return items_; }
    [[nodiscard]] const std::vector<TFieldDef>& List() const { return items_; }

private:
    std::vector<TFieldDef> items_;
};

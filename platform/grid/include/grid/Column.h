// Columns of the table views. A column belongs to one view (created by the view's CreateColumn,
// owned by the view's owner so the form finds it by name) and shows one field of the view's dataset
// through its data binding. Freeing a column takes it out of its view and of the footer items.
#pragma once

#include <cstdint>
#include <string>

#include "grid/Export.h"
#include "grid/GridTypes.h"
#include "rtl/Component.h"
#include "vcl/Controls.h"

class TDataSet;
class TField;
class TcxCustomGridTableView;
class TcxStyle;

class GRID_API TcxGridItemDBDataBinding {
public:
    explicit TcxGridItemDBDataBinding(TcxCustomGridTableItem& item) : item_(item) {}
    [[nodiscard]] const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The field of the view's open dataset, nullptr when closed or absent.
    [[nodiscard]] TField* Field() const;

private:
    TcxCustomGridTableItem& item_;
    std::string fieldName_;
    // The field last found, for the dataset and the fields' stamp it was found in.
    mutable const TDataSet* foundIn_ = nullptr;
    mutable std::uint64_t foundStamp_ = 0;
    mutable TField* found_ = nullptr;
};

class GRID_API TcxGridColumnOptions {
public:
    [[nodiscard]] bool Editing() const { return editing_; }
    void SetEditing(bool v) { editing_ = v; }
    [[nodiscard]] bool Focusing() const { return focusing_; }
    void SetFocusing(bool v) { focusing_ = v; }
    [[nodiscard]] bool Sorting() const { return sorting_; }
    void SetSorting(bool v) { sorting_ = v; }
    [[nodiscard]] bool Filtering() const { return filtering_; }
    void SetFiltering(bool v) { filtering_ = v; }
    [[nodiscard]] bool Moving() const { return moving_; }
    void SetMoving(bool v) { moving_ = v; }

private:
    bool editing_ = true;
    bool focusing_ = true;
    bool sorting_ = true;
    bool filtering_ = true;
    bool moving_ = true;
};

// How the cell turns its value into text (an empty DisplayFormat leaves it to the field), and the
// cell's editor: a check box writes ValueChecked or ValueUnchecked when the user toggles it, runs
// OnEditValueChanged and, with ImmediatePost, posts the record at once. A text editor takes what
// the user types; OnValidate sees the typed value before it reaches the field (it may change it,
// or set Error with ErrorText to keep the editor open). A currency editor takes a number in the
// locale's format and stores it rounded to its DecimalPlaces. With ImmediatePost an accepted
// value also posts the record at once. A button edit also runs OnButtonClick when its button is
// clicked.
using TcxEditValidateEvent =
    std::function<void(TObject* Sender, Variant& DisplayValue, std::string& ErrorText, bool& Error)>;
using TcxEditButtonClickEvent = std::function<void(TObject* Sender, int AButtonIndex)>;

class GRID_API TcxGridColumnProperties {
public:
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    [[nodiscard]] bool IsButtonEdit() const { return buttonEdit_; }
    void SetButtonEdit(bool v) { buttonEdit_ = v; }
    TcxEditValidateEvent OnValidate;
    TcxEditButtonClickEvent OnButtonClick;

    [[nodiscard]] const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }
    [[nodiscard]] TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a) { alignment_ = a; }

    [[nodiscard]] bool IsCheckBox() const { return checkBox_; }
    void SetCheckBox(const Variant& valueChecked, const Variant& valueUnchecked)
    {
        checkBox_ = true;
        valueChecked_ = valueChecked;
        valueUnchecked_ = valueUnchecked;
    }
    [[nodiscard]] const Variant& ValueChecked() const { return valueChecked_; }
    [[nodiscard]] const Variant& ValueUnchecked() const { return valueUnchecked_; }
    [[nodiscard]] bool ImmediatePost() const { return immediatePost_; }
    void SetImmediatePost(bool v) { immediatePost_ = v; }

    // Typed characters other than digits, the decimal separator and the minus sign are refused.
    [[nodiscard]] bool IsCurrencyEdit() const { return currencyEdit_; }
    void SetCurrencyEdit(int decimalPlaces)
    {
        currencyEdit_ = true;
        decimalPlaces_ = decimalPlaces;
    }
    [[nodiscard]] int DecimalPlaces() const { return decimalPlaces_; }

    // A memo cell shows its whole text over several lines: its line breaks and, wrapped at the
    // cell's width, its long lines.
    [[nodiscard]] bool IsMemo() const { return memo_; }
    void SetMemo(bool v) { memo_ = v; }

    // A date editor: a value held as text that reads as a date and time (in the short date format)
    // shows in the display format, as a date value does.
    [[nodiscard]] bool IsDateEdit() const { return dateEdit_; }
    void SetDateEdit(bool v) { dateEdit_ = v; }

    // The editor's value changed, the field already holding the new value (a check box's toggle):
    // the handler may write another value and end with an abort, which cancels the change.
    TNotifyEvent OnChange;
    TNotifyEvent OnEditValueChanged;

private:
    std::string displayFormat_;
    TAlignment alignment_ = taLeftJustify;
    bool checkBox_ = false;
    Variant valueChecked_;
    Variant valueUnchecked_;
    bool immediatePost_ = false;
    bool currencyEdit_ = false;
    int decimalPlaces_ = 2;
    bool readOnly_ = false;
    bool buttonEdit_ = false;
    bool memo_ = false;
    bool dateEdit_ = false;
};

// The column's own content style, applied to its cells after the view's content styles and before
// the selection. A freed style is cleared.
class GRID_API TcxGridColumnStyles {
public:
    explicit TcxGridColumnStyles(TcxCustomGridTableItem& item) : item_(item) {}
    [[nodiscard]] TcxStyle* Content() const { return content_; }
    void SetContent(TcxStyle* style);

private:
    friend class TcxCustomGridTableView;
    TcxCustomGridTableItem& item_;
    TcxStyle* content_ = nullptr;
};

class GRID_API TcxCustomGridTableItem : public TComponent {
public:
    ~TcxCustomGridTableItem() override;

    [[nodiscard]] TcxCustomGridTableView* GridView() const { return view_; }
    // Position among the view's items: the item index of the data controller's Values.
    [[nodiscard]] int Index() const;
    // Position among the columns the view shows, -1 when hidden.
    [[nodiscard]] int VisibleIndex() const;

    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }
    [[nodiscard]] int Width() const { return width_; }
    void SetWidth(int w);
    // Whether a width was given; a view on screen sizes the others to their caption and texts.
    [[nodiscard]] bool WidthAssigned() const { return widthAssigned_; }
    [[nodiscard]] int MinWidth() const { return minWidth_; }
    void SetMinWidth(int w);
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v);
    [[nodiscard]] TAlignment HeaderAlignmentHorz() const { return headerAlignment_; }
    void SetHeaderAlignmentHorz(TAlignment a) { headerAlignment_ = a; }

    // Setting an order other than soNone adds the column after the columns sorted already;
    // soNone takes it out of the sort.
    [[nodiscard]] TcxDataSortOrder SortOrder() const { return sortOrder_; }
    void SetSortOrder(TcxDataSortOrder order);
    [[nodiscard]] int SortIndex() const { return sortIndex_; }  // -1 when not sorted
    void SetSortIndex(int index);

    TcxGridItemDBDataBinding& DataBinding() { return binding_; }
    [[nodiscard]] const TcxGridItemDBDataBinding& DataBinding() const { return binding_; }
    TcxGridColumnOptions& Options() { return options_; }
    [[nodiscard]] const TcxGridColumnOptions& Options() const { return options_; }
    TcxGridColumnProperties& Properties() { return properties_; }
    [[nodiscard]] const TcxGridColumnProperties& Properties() const { return properties_; }
    TcxGridColumnStyles& Styles() { return styles_; }
    [[nodiscard]] const TcxGridColumnStyles& Styles() const { return styles_; }

    // The text of a value of this column (display format, else the field's own text), before
    // OnGetDisplayText.
    [[nodiscard]] std::string TextOfValue(const Variant& value) const;
    // The same with the field its binding finds now (null for none), found once for many values.
    [[nodiscard]] std::string TextOfValue(const Variant& value, const TField* field) const;

    TcxGridGetDisplayTextEvent OnGetDisplayText;

protected:
    TcxCustomGridTableItem(TComponent* owner, TcxCustomGridTableView* view);

private:
    friend class TcxCustomGridTableView;
    TcxCustomGridTableView* view_;
    std::string caption_;
    int width_ = 64;
    int minWidth_ = 20;
    bool widthAssigned_ = false;
    bool visible_ = true;
    TAlignment headerAlignment_ = taLeftJustify;
    TcxDataSortOrder sortOrder_ = soNone;
    int sortIndex_ = -1;
    TcxGridItemDBDataBinding binding_{*this};
    TcxGridColumnOptions options_;
    TcxGridColumnProperties properties_;
    TcxGridColumnStyles styles_{*this};
};

class GRID_API TcxGridColumn : public TcxCustomGridTableItem {
public:
    ~TcxGridColumn() override;

protected:
    using TcxCustomGridTableItem::TcxCustomGridTableItem;
    friend class TcxGridTableView;
};

class GRID_API TcxGridDBColumn : public TcxGridColumn {
public:
    ~TcxGridDBColumn() override;

protected:
    using TcxGridColumn::TcxGridColumn;
    friend class TcxGridDBTableView;
};

// The focused cell of a table view and its editor: typing, validating into the field, moving
// between cells, the new-item row and the buttons of button-edit cells.
#include <algorithm>

#include "db/DataSet.h"
#include "db/Field.h"
#include "grid/Pack.h"
#include "grid/TableView.h"
#include "rtl/FormatSettings.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/WinApi.h"

// A text set on the options takes precedence. An empty one falls back to the resource string, so
// clearing it restores the default text.
std::string TcxGridTableOptionsView::NewItemRowInfoText() const
{
    if (!newItemRowInfoText_.empty()) {
        return newItemRowInfoText_;
    }
    return cxGetResourceString(sGridNewItemRowInfoText);
}

namespace {

// Returns true only while the dataset is in edit or insert state. A null dataset counts as not
// editing.
bool Editing(const TDataSet* ds)
{
    return ds != nullptr && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// What the column's cells take from the keyboard: a currency edit a number, any other editor what
// its field takes.
TNumberKeys cellNumberKeys(const TcxGridColumn& column)
{
    if (column.Properties().IsCurrencyEdit()) {
        // A currency edit with DecimalPlaces above 0 takes a decimal point. With 0 places it takes
        // whole numbers only.
        return column.Properties().DecimalPlaces() > 0 ? nkDecimal : nkWhole;
    }
    return NumberKeysOf(column.DataBinding().Field());
}

// The column as its header names it, on one line.
std::string cellName(const TcxGridColumn& column)
{
    std::string name = column.Caption();
    std::replace(name.begin(), name.end(), '\r', ' ');
    std::replace(name.begin(), name.end(), '\n', ' ');
    name = Trim(name);
    // A caption that is empty after line breaks become spaces and the ends are trimmed falls back
    // to the field's display name. With no field, the empty name is returned.
    if (name.empty() && column.DataBinding().Field() != nullptr) {
        return column.DataBinding().Field()->DisplayName();
    }
    return name;
}

}  // namespace

// Lists the visible columns in visible order, keeping those whose options allow focusing.
// FocusNextCell, FocusEdgeCell and recordInserted all walk this order.
std::vector<TcxGridColumn*> TcxCustomGridTableView::focusableColumns() const
{
    std::vector<TcxGridColumn*> list;
    for (TcxGridColumn* c : VisibleColumnList()) {
        if (c->Options().Focusing()) {
            list.push_back(c);
        }
    }
    return list;
}

// Choosing the column already focused does nothing. PostEditValue runs before focusedItem_
// changes, so it still sees the column being left. The handler then gets both the old and the new
// column.
void TcxCustomGridTableView::SetFocusedItem(TcxGridColumn* column)
{
    if (column == focusedItem_) {
        return;
    }
    PostEditValue();
    TcxGridColumn* previous = focusedItem_;
    focusedItem_ = column;
    if (OnFocusedItemChanged) {
        OnFocusedItemChanged(this, previous, column);
    }
}

// A cell is editable only when all of these hold: the view allows editing, the column allows
// editing, the column is not read-only and is not a check box, and it is bound to an existing
// field that is not read-only.
bool TcxCustomGridTableView::CanEditCell(const TcxGridColumn* column) const
{
    if (column == nullptr || !optionsData_.Editing() || !column->Options().Editing() ||
        column->Properties().ReadOnly() || column->Properties().IsCheckBox()) {
        return false;
    }
    TField* field = column->DataBinding().Field();
    return field != nullptr && !field->ReadOnly();
}

void TcxCustomGridTableView::TypeIntoCell(const std::string& text)
{
    // With no focused cell, typing first focuses the first focusable column. If no column can take
    // focus, the keys are dropped.
    if (focusedItem_ == nullptr) {
        std::vector<TcxGridColumn*> columns = focusableColumns();
        if (columns.empty()) {
            return;
        }
        SetFocusedItem(columns.front());
    }
    TDataSet* ds = dataController_.DataSet();
    if (!CanEditCell(focusedItem_) || ds == nullptr || !ds->Active()) {
        return;
    }
    // The first key replaces the cell's text; the next ones go after what was typed.
    std::string typed = text;
    // For number columns each character is checked against the text as it will stand, at its end
    // position. A refused key beeps and is dropped. If no key survives, the editor is not opened.
    if (const TNumberKeys keys = cellNumberKeys(*focusedItem_); keys != nkAny) {
        // A closed editor checks against empty text, because the first key replaces the cell's
        // text.
        std::string before = editorOpen_ ? editorText_ : std::string();
        typed.clear();
        for (Char ch : ToUtf32(text)) {
            const std::string one = FromUtf32(std::u32string(1, ch));
            // before grows only by accepted characters, so each later key is judged against what
            // will actually be in the editor.
            if (NumberTakesKey(keys, ch, before, static_cast<int>(ToUtf32(before).size()), 0)) {
                before += one;
                typed += one;
            } else {
                MessageBeep(0);
            }
        }
        if (typed.empty()) {
            return;
        }
    }
    if (!editorOpen_) {
        // Opening the editor puts a browsing dataset into edit through the controller. An empty
        // dataset has no record to edit, so nothing is typed.
        if (!Editing(ds)) {
            if (ds->IsEmpty()) {
                return;
            }
            dataController_.Edit();
        }
        editorOpen_ = true;
        editorText_.clear();
    }
    editorText_ += typed;
}

// Removes the last code point rather than the last byte, so a multibyte character goes as a whole.
// Empty text stays empty and the editor stays open.
void TcxCustomGridTableView::BackspaceInCell()
{
    if (!editorOpen_) {
        return;
    }
    std::u32string chars = ToUtf32(editorText_);
    if (!chars.empty()) {
        chars.pop_back();
    }
    editorText_ = FromUtf32(chars);
}

// Moves the editor's text into the focused column's field. mayPost decides whether ImmediatePost
// may post the record. The data link passes false from UpdateData, because the record is already
// being stored then.
void TcxCustomGridTableView::postEditor(bool mayPost)
{
    if (!editorOpen_ || focusedItem_ == nullptr) {
        return;
    }
    TcxGridColumn* column = focusedItem_;
    TDataSet* ds = dataController_.DataSet();
    // Closed while the handlers run, so a post they start does not post the editor again.
    editorOpen_ = false;
    // Empty text becomes Null, which later clears the field.
    Variant value = editorText_.empty() ? Variant::Null() : Variant(editorText_);
    TcxGridColumnProperties& p = column->Properties();
    TField* field = column->DataBinding().Field();
    // A text the editor cannot read never reaches the screen's validation nor the field.
    auto refuseUnreadable = [&](const std::string& text) {
        double number = 0;
        // A currency edit's text must parse as a float. For other columns the field must read it.
        // A column with no field refuses nothing. Before refusing, the editor is reopened while
        // the record is still being edited, so the text stays for correction.
        if (text.empty() ||
            (p.IsCurrencyEdit() ? TryStrToFloat(text, number) : field == nullptr || FieldReadsText(*field, text))) {
            return;
        }
        editorOpen_ = Editing(ds);
        RefuseUnreadableText(p.IsCurrencyEdit() ? nullptr : field, cellName(*column), text);
    };
    refuseUnreadable(editorText_);
    // OnValidate gets the value by reference and may replace it or set error. Either an exception
    // or a set error reopens the editor while the dataset still edits, then propagates. An error
    // without text reports "Invalid value".
    if (p.OnValidate) {
        std::string errorText;
        bool error = false;
        try {
            p.OnValidate(column, value, errorText, error);
        } catch (...) {
            editorOpen_ = Editing(ds);
            throw;
        }
        if (error) {
            editorOpen_ = Editing(ds);
            throw EcxGridError(errorText.empty() ? std::string("Invalid value") : errorText);
        }
    }
    // The validation may have changed what is to be stored.
    const bool cleared = value.IsNull() || value.IsEmpty() || VarToStr(value).empty();
    double number = 0;
    // A replaced currency value is checked again, then rounded to DecimalPlaces. For example, 12.3
    // with 0 places is stored as 12.
    if (p.IsCurrencyEdit() && !cleared) {
        refuseUnreadable(VarToStr(value));
        number = RoundTo(StrToFloat(VarToStr(value)), -p.DecimalPlaces());
    }
    // The validation may have stored or dropped the record itself.
    if (!Editing(ds) || field == nullptr) {
        return;
    }
    {
        // A value the field refuses (past its column's range) stays in the open editor.
        const TScopeFail keepEditor([&] { editorOpen_ = Editing(ds); });
        // Cleared comes first, so an empty currency cell clears the field instead of being parsed.
        // Currency goes in as a float, text as a string, and any other variant as it is.
        if (cleared) {
            field->Clear();
        } else if (p.IsCurrencyEdit()) {
            field->SetAsFloat(number);
        } else if (value.IsText()) {
            field->SetAsString(value.AsString());
        } else {
            field->SetValue(value);
        }
    }
    // OnEditValueChanged runs only after the field has taken the value.
    if (p.OnEditValueChanged) {
        p.OnEditValueChanged(column);
    }
    // The record is posted only when the caller allows it and the column asks for immediate
    // posting.
    if (mayPost && p.ImmediatePost()) {
        dataController_.Post();
    }
}

// Drops the editor's text without touching the dataset. The record stays in whatever state it was
// in.
void TcxCustomGridTableView::CancelEdit()
{
    editorOpen_ = false;
    editorText_.clear();
}

// Focus stops at either end. For example, with columns A, B, C and C focused, moving forward keeps
// C. A focused column that is hidden or unfocusable, or no focus at all, sends focus to the first
// column.
void TcxCustomGridTableView::FocusNextCell(bool goForward)
{
    PostEditValue();
    std::vector<TcxGridColumn*> columns = focusableColumns();
    if (columns.empty()) {
        return;
    }
    auto at = std::find(columns.begin(), columns.end(), focusedItem_);
    if (at == columns.end()) {
        SetFocusedItem(columns.front());
        return;
    }
    if (goForward && at + 1 != columns.end()) {
        SetFocusedItem(*(at + 1));
    } else if (!goForward && at != columns.begin()) {
        SetFocusedItem(*(at - 1));
    }
}

void TcxCustomGridTableView::FocusEdgeCell(bool last)
{
    // PostEditValue runs while the old column is still focused, as in FocusNextCell.
    PostEditValue();
    std::vector<TcxGridColumn*> columns = focusableColumns();
    if (!columns.empty()) {
        SetFocusedItem(last ? columns.back() : columns.front());
    }
}

void TcxCustomGridTableView::InsertRecordKey()
{
    TDataSet* ds = dataController_.DataSet();
    // Requires the Inserting option and an open dataset. PostEditValue runs before Insert, while
    // the record being left is still current.
    if (!optionsData_.Inserting() || ds == nullptr || !ds->Active()) {
        return;
    }
    PostEditValue();
    ds->Insert();
}

void TcxCustomGridTableView::DeleteRecordKey()
{
    TDataSet* ds = dataController_.DataSet();
    // An empty dataset has nothing to delete. Cancelling the confirmation leaves everything as it
    // was.
    if (!optionsData_.Deleting() || ds == nullptr || !ds->Active() || ds->IsEmpty()) {
        return;
    }
    if (MessageDlg(cxGetResourceString(sGridDeletingFocusedConfirmationText), mtConfirmation, {mbOK, mbCancel}) !=
        mrOk) {
        return;
    }
    // The editor's text is discarded rather than posted into the record about to be deleted.
    CancelEdit();
    ds->Delete();
}

void TcxCustomGridTableView::NewItemRowClick(TcxGridColumn* column)
{
    TDataSet* ds = dataController_.DataSet();
    // The row must be shown, and the options must allow appending or inserting.
    if (!optionsView_.NewItemRow() || ds == nullptr || !ds->Active() ||
        (!optionsData_.Appending() && !optionsData_.Inserting())) {
        return;
    }
    // The record being inserted is the new-item row's own: the click only focuses its cell.
    if (ds->State() == dsInsert) {
        if (column != nullptr) {
            SetFocusedItem(column);
        }
        return;
    }
    PostEditValue();
    // Append makes the dataset enter insert. If FocusFirstCellOnNewRecord is set, recordInserted
    // focuses the first column instead, and the clicked column is ignored.
    ds->Append();
    if (!optionsBehavior_.FocusFirstCellOnNewRecord() && column != nullptr) {
        SetFocusedItem(column);
    }
}

void TcxCustomGridTableView::CellButtonClick(int rowIndex, TcxGridColumn* column)
{
    // Clicking a cell of a column without buttons throws EcxGridError.
    if (!column->Properties().IsButtonEdit()) {
        throw EcxGridError("The column " + column->Caption() + " has no button");
    }
    // The row and the column are focused before the handler runs, so the handler sees the clicked
    // cell as focused. It is always given button index 0.
    viewData_.Rows(rowIndex)->Focus();
    SetFocusedItem(column);
    if (column->Properties().OnButtonClick) {
        column->Properties().OnButtonClick(column, 0);
    }
}

// Called by the data controller when the dataset enters insert state.
void TcxCustomGridTableView::recordInserted()
{
    if (optionsBehavior_.FocusFirstCellOnNewRecord()) {
        std::vector<TcxGridColumn*> columns = focusableColumns();
        if (!columns.empty()) {
            SetFocusedItem(columns.front());
        }
    }
}

// Called by the data controller when the dataset leaves edit or insert state. The record the
// editor belonged to is then stored or dropped, so its text is discarded.
void TcxCustomGridTableView::editingEnded()
{
    CancelEdit();
}

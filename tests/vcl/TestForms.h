// Small forms for the form layer's tests, built as the screens build theirs.
#pragma once

#include <string>
#include <vector>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const std::string& name)
{
    T* c = new T(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) {
        c->SetParent(parent);
    }
    return c;
}

inline TMenuItem* AddItem(TComponent* owner, TMenu* menu, const std::string& name, const std::string& shortCut)
{
    auto* item = Make<TMenuItem>(owner, nullptr, name);
    item->SetShortCut(TextToShortCut(shortCut));
    menu->Items()->Add(item);
    return item;
}

// An entry form: two edits in a panel, a disabled edit, a hidden edit, a non-tab-stop edit,
// a memo and an OK button; Enter moves on like Tab except in the memo.
class TEntryForm : public TForm {
public:
    explicit TEntryForm(TComponent* owner) : TForm(owner)
    {
        SetCaption("Entry");
        SetKeyPreview(true);
        Panel1 = Make<TPanel>(this, this, "Panel1");
        Edit1 = Make<TEdit>(this, Panel1, "Edit1");
        Edit2 = Make<TEdit>(this, Panel1, "Edit2");
        GroupBox1 = Make<TGroupBox>(this, this, "GroupBox1");
        EditDisabled = Make<TEdit>(this, GroupBox1, "EditDisabled");
        EditDisabled->SetEnabled(false);
        EditHidden = Make<TEdit>(this, GroupBox1, "EditHidden");
        EditHidden->SetVisible(false);
        EditNoTab = Make<TEdit>(this, GroupBox1, "EditNoTab");
        EditNoTab->SetTabStop(false);
        Edit3 = Make<TEdit>(this, GroupBox1, "Edit3");
        Memo1 = Make<TMemo>(this, this, "Memo1");
        B_OK = Make<TButton>(this, this, "B_OK");
        B_OK->SetCaption("&OK");
        OnKeyPress = [this](TObject*, Char& key) { FormKeyPress(key); };
    }

    void FormKeyPress(Char& key)
    {
        if (key == U'\r' && dynamic_cast<TCustomMemo*>(ActiveControl()) == nullptr) {
            key = 0;
            SelectNext(ActiveControl(), true, true);
        }
    }

    TPanel* Panel1;
    TEdit* Edit1;
    TEdit* Edit2;
    TGroupBox* GroupBox1;
    TEdit* EditDisabled;
    TEdit* EditHidden;
    TEdit* EditNoTab;
    TEdit* Edit3;
    TMemo* Memo1;
    TButton* B_OK;
};

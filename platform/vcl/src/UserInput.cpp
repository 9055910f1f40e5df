// User actions for the drivers: each checks that a user could do it, then runs it as the
// message loop would.
#include "vcl/UserInput.h"

#include "rtl/SysUtils.h"

std::string DescribeComponent(const TComponent& c)
{
    // Gives "Name (Class)", or only the class name for an unnamed component.
    return c.Name().empty() ? c.ClassName() : c.Name() + " (" + c.ClassName() + ")";
}

namespace {

// The form must be on screen and able to take the activation (not under a modal form).
TUserRefusal formReachable(TCustomForm& form)
{
    if (!form.Visible()) {
        return "the form " + DescribeComponent(form) + " is not on screen";
    }
    // An inactive form is brought to the front once; if it is still inactive afterwards, the
    // activation is held elsewhere.
    if (!form.Active()) {
        form.BringToFront();
        if (!form.Active()) {
            return "the form " + DescribeComponent(form) + " is not the active window";
        }
    }
    // An empty refusal means the action may go ahead.
    return {};
}

// The button goes down (a control that takes the focus takes it) and up; false when the focus
// should have come and the control that had it kept it.
bool pressAndRelease(TControl& control)
{
    control.MouseDown(mbLeft, {}, 1, 1);
    // Only controls that a click would focus are tested: no forms, only tab stops or buttons, and
    // only those that can take the focus. If such a control is still unfocused, the mouse-up is
    // never sent.
    if (auto* w = dynamic_cast<TWinControl*>(&control); w != nullptr && dynamic_cast<TCustomForm*>(w) == nullptr &&
                                                        (w->TabStop() || dynamic_cast<TButtonControl*>(w) != nullptr) &&
                                                        w->CanFocus() && !w->Focused()) {
        return false;
    }
    control.MouseUp(mbLeft, {}, 1, 1);
    return true;
}

}  // namespace

TUserRefusal ControlReachable(TControl& control)
{
    // Checks run in order: on a form, showing, enabled with all its parents, then the form itself;
    // the first failure is returned.
    TCustomForm* form = GetParentForm(&control);
    if (form == nullptr) {
        return DescribeComponent(control) + " is on no form";
    }
    if (!control.Showing()) {
        return DescribeComponent(control) + " is not on screen";
    }
    if (!control.EnabledThroughParents()) {
        return DescribeComponent(control) + " is disabled";
    }
    return formReachable(*form);
}

TUserRefusal UserClick(TControl& control)
{
    if (TUserRefusal r = ControlReachable(control); !r.empty()) {
        return r;
    }
    // The returned refusal covers only the checks made before delivery; a press that fails inside
    // the delivered action ends it without a report.
    Application->Deliver([&control] {
        if (!pressAndRelease(control)) {
            return;
        }
        // Check boxes toggle and radio buttons check themselves, as a real click would; other
        // controls only get Click.
        if (auto* check = dynamic_cast<TCheckBox*>(&control)) {
            check->Toggle();
        } else if (auto* radio = dynamic_cast<TRadioButton*>(&control)) {
            radio->SetChecked(true);
        } else {
            control.Click();
        }
    });
    return {};
}

TUserRefusal UserDblClick(TControl& control)
{
    if (TUserRefusal r = ControlReachable(control); !r.empty()) {
        return r;
    }
    Application->Deliver([&control] {
        if (!pressAndRelease(control)) {
            return;
        }
        // The first click of the pair comes before the double click.
        control.Click();
        control.DblClick();
    });
    return {};
}

TUserRefusal UserDblClickSecond(TControl& control)
{
    if (TUserRefusal r = ControlReachable(control); !r.empty()) {
        return r;
    }
    // Only the double click is fired, with no press, release or single click.
    Application->Deliver([&control] { control.DblClick(); });
    return {};
}

TUserRefusal UserFocus(TWinControl& control)
{
    if (TUserRefusal r = ControlReachable(control); !r.empty()) {
        return r;
    }
    // CanFocus is checked before delivery so that a refusal can still be returned.
    if (!control.CanFocus()) {
        return DescribeComponent(control) + " cannot take the focus";
    }
    Application->Deliver([&control] { control.SetFocus(); });
    return {};
}

TUserRefusal UserKey(TCustomForm& form, Word key, TShiftState shift)
{
    if (TUserRefusal r = formReachable(form); !r.empty()) {
        return r;
    }
    Application->Deliver([&] { form.ProcessKey(key, shift); });
    return {};
}

TUserRefusal UserType(TWinControl& control, const std::string& text)
{
    if (TUserRefusal r = UserFocus(control); !r.empty()) {
        return r;
    }
    // The focus is checked again, since the delivered SetFocus may have left it elsewhere.
    if (!control.Focused()) {
        return "the focus did not reach " + DescribeComponent(control);
    }
    // Selecting everything first makes the typed text replace an edit's contents.
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control)) {
        edit->SelectAll();
    }
    // The parent form exists, since ControlReachable has already passed.
    return UserTypeKeys(*GetParentForm(&control), text);
}

TUserRefusal UserTypeKeys(TCustomForm& form, const std::string& text)
{
    if (TUserRefusal r = formReachable(form); !r.empty()) {
        return r;
    }
    // Each character is a delivery of its own, so handlers see the characters one at a time, as if
    // typed.
    for (Char ch : ToUtf32(text)) {
        Application->Deliver([&form, ch] { form.ProcessChar(ch); });
    }
    return {};
}

namespace {

TMenuItem* menuRoot(TMenuItem& item)
{
    TMenuItem* root = &item;
    while (root->Parent() != nullptr) {
        root = root->Parent();
    }
    return root;
}

// Why the item cannot be picked from its opened menu: it or a parent item is hidden or disabled.
TUserRefusal itemRefusal(TMenuItem& item)
{
    TMenuItem* root = menuRoot(item);
    // The root is skipped because it stands for the menu itself and is never picked.
    for (TMenuItem* p = &item; p != nullptr && p != root; p = p->Parent()) {
        if (!p->Visible()) {
            return "the menu item " + DescribeComponent(*p) + " is not visible";
        }
        if (!p->Enabled()) {
            return "the menu item " + DescribeComponent(*p) + " is disabled";
        }
    }
    return {};
}

}  // namespace

TUserRefusal UserMenu(TMenuItem& item)
{
    // Only items whose root is owned by a popup menu open that menu first.
    auto* popup = dynamic_cast<TPopupMenu*>(menuRoot(item)->Owner());
    TUserRefusal refusal;
    // Inside one delivery the popup runs first, so OnPopup can still show, hide, enable or disable
    // items before they are checked; the refusal returned is the one filled in here.
    Application->Deliver([&] {
        if (popup != nullptr) {
            popup->Popup(0, 0);
        }
        refusal = itemRefusal(item);
        if (refusal.empty()) {
            item.Click();
        }
    });
    return refusal;
}

TPopupMenu* PopupMenuOver(TControl& control)
{
    for (TControl* c = &control; c != nullptr; c = c->Parent()) {
        if (TPopupMenu* menu = c->PopupMenu()) {
            // The nearest control with a popup menu decides. If that menu does not pop up
            // automatically, the search ends with nothing, and the menus of ancestors are not
            // tried.
            return menu->AutoPopup() ? menu : nullptr;
        }
    }
    return nullptr;
}

TUserRefusal UserOpenPopup(TControl& control, int x, int y)
{
    if (TUserRefusal r = ControlReachable(control); !r.empty()) {
        return r;
    }
    TPopupMenu* menu = PopupMenuOver(control);
    if (menu == nullptr) {
        return DescribeComponent(control) + " has no popup menu";
    }
    Application->Deliver([&control, menu, x, y] {
        // The popup component is set before Popup, so OnPopup can see which control the menu
        // opened over.
        menu->SetPopupComponent(&control);
        menu->Popup(x, y);
    });
    return {};
}

TUserRefusal UserPickOpened(TMenuItem& item)
{
    TUserRefusal refusal;
    Application->Deliver([&] {
        // There is no Popup here, as the menu is already open; only the item and its parent items
        // are checked.
        refusal = itemRefusal(item);
        if (refusal.empty()) {
            item.Click();
        }
    });
    return refusal;
}

TUserRefusal UserPickItem(TComboBox& combo, int index)
{
    if (TUserRefusal r = ControlReachable(combo); !r.empty()) {
        return r;
    }
    // The index is checked before delivery so that the refusal can name it.
    if (index < 0 || index >= combo.Items().Count()) {
        return DescribeComponent(combo) + " has no item " + std::to_string(index);
    }
    Application->Deliver([&combo, index] {
        if (pressAndRelease(combo)) {
            combo.PickItem(index);
        }
    });
    return {};
}

TUserRefusal UserPickItem(TListBox& list, int index)
{
    if (TUserRefusal r = ControlReachable(list); !r.empty()) {
        return r;
    }
    if (index < 0 || index >= list.Items().Count()) {
        return DescribeComponent(list) + " has no item " + std::to_string(index);
    }
    Application->Deliver([&list, index] {
        if (pressAndRelease(list)) {
            list.PickItem(index);
        }
    });
    return {};
}

TUserRefusal UserPickItem(TCustomRadioGroup& group, int index)
{
    // Reachability and the press are left to UserClick on the chosen button.
    if (index < 0 || index >= group.ButtonCount()) {
        return DescribeComponent(group) + " has no item " + std::to_string(index);
    }
    return UserClick(*group.Buttons(index));
}

TUserRefusal UserSelectPage(TPageControl& pages, TTabSheet& sheet)
{
    if (TUserRefusal r = ControlReachable(pages); !r.empty()) {
        return r;
    }
    // The sheet must belong to these pages and show its tab.
    if (sheet.PageControl() != &pages || !sheet.TabVisible()) {
        return DescribeComponent(pages) + " shows no tab " + DescribeComponent(sheet);
    }
    Application->Deliver([&pages, &sheet] { pages.SelectPage(&sheet); });
    return {};
}

TUserRefusal UserPickDateTime(TDateTimePicker& picker, TDateTime value)
{
    if (TUserRefusal r = ControlReachable(picker); !r.empty()) {
        return r;
    }
    Application->Deliver([&picker, value] {
        if (pressAndRelease(picker)) {
            picker.PickDateTime(value);
        }
    });
    return {};
}

TUserRefusal UserClose(TCustomForm& form)
{
    if (TUserRefusal r = formReachable(form); !r.empty()) {
        return r;
    }
    Application->Deliver([&form] { form.Close(); });
    return {};
}

void UserMouseMove(TControl& control, int x, int y)
{
    // Mouse moves and leaves are delivered without any reachability check and are never refused.
    Application->Deliver([&control, x, y] { control.MouseMove({}, x, y); });
}

void UserMouseLeave(TControl& control)
{
    Application->Deliver([&control] { control.MouseLeave(); });
}

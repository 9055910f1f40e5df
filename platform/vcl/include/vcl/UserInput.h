// What a user does to a form, for the drivers (tests, console): each action runs through
// Application->Deliver, so handler failures are handled as the message loop handles them.
// An action the user could not do (a hidden or disabled control, a form not shown) is refused
// with a text saying why, and nothing happens.
#pragma once

#include <string>

#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/Export.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

// Empty when the action was done; otherwise why it could not be.
using TUserRefusal = std::string;

// "Name (TClass)", or the class alone for a component without a name, for refusal texts.
VCL_API std::string DescribeComponent(const TComponent& component);
// Why a user could not reach the control now (on no form, not on screen, disabled, its form not the
// active window and unable to become it); empty when they could.
[[nodiscard]] VCL_API TUserRefusal ControlReachable(TControl& control);

// A mouse click: a control that takes the focus gets it first (a click on a control whose focus
// move was refused by the control leaving does nothing more), then it is clicked. A check box
// toggles, a radio button checks.
[[nodiscard]] VCL_API TUserRefusal UserClick(TControl& control);
[[nodiscard]] VCL_API TUserRefusal UserDblClick(TControl& control);
// The second press of a double click whose first press was delivered as a click (UserClick): only
// OnDblClick, as the window system sends it.
[[nodiscard]] VCL_API TUserRefusal UserDblClickSecond(TControl& control);
// The user moves the focus into the control (a click into an edit).
[[nodiscard]] VCL_API TUserRefusal UserFocus(TWinControl& control);
// A keystroke to the form's focused control.
[[nodiscard]] VCL_API TUserRefusal UserKey(TCustomForm& form, Word key, TShiftState shift = {});
// Focuses the control, selects its whole text and types `text` character by character.
[[nodiscard]] VCL_API TUserRefusal UserType(TWinControl& control, const std::string& text);
// Types at the caret of the focused control, without selecting first.
[[nodiscard]] VCL_API TUserRefusal UserTypeKeys(TCustomForm& form, const std::string& text);
// Picks a menu item as from its opened menu (a popup menu runs OnPopup first).
[[nodiscard]] VCL_API TUserRefusal UserMenu(TMenuItem& item);
// The popup menu a right click over the control opens: its own, else its nearest parent's (nullptr
// when none, or the menu does not pop up by itself).
[[nodiscard]] VCL_API TPopupMenu* PopupMenuOver(TControl& control);
// A right click over the control opens that menu: it learns the control (PopupComponent) and runs
// OnPopup. Then the user picks an item of it with UserPickOpened (OnPopup does not run again).
[[nodiscard]] VCL_API TUserRefusal UserOpenPopup(TControl& control, int x = 0, int y = 0);
[[nodiscard]] VCL_API TUserRefusal UserPickOpened(TMenuItem& item);
[[nodiscard]] VCL_API TUserRefusal UserPickItem(TComboBox& combo, int index);
[[nodiscard]] VCL_API TUserRefusal UserPickItem(TListBox& list, int index);
[[nodiscard]] VCL_API TUserRefusal UserPickItem(TCustomRadioGroup& group, int index);
[[nodiscard]] VCL_API TUserRefusal UserSelectPage(TPageControl& pages, TTabSheet& sheet);
[[nodiscard]] VCL_API TUserRefusal UserPickDateTime(TDateTimePicker& picker, TDateTime value);
// The close box of the window.
[[nodiscard]] VCL_API TUserRefusal UserClose(TCustomForm& form);
VCL_API void UserMouseMove(TControl& control, int x, int y);
VCL_API void UserMouseLeave(TControl& control);

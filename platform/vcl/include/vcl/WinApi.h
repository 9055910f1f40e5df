// The few values of the windowing system that the screens use by number: virtual key codes,
// message-box flags and answers, the window handle type, and a counted beep.
#pragma once

#include <cstdint>

#include "rtl/DateTime.h"
#include "vcl/Export.h"

using HWND = std::uintptr_t;

// Key handlers compare the Word key of a key-down event against these codes; VK_MENU is the Alt
// key.
inline constexpr Word VK_BACK = 8;
inline constexpr Word VK_TAB = 9;
inline constexpr Word VK_RETURN = 13;
inline constexpr Word VK_SHIFT = 16;
inline constexpr Word VK_CONTROL = 17;
inline constexpr Word VK_MENU = 18;
inline constexpr Word VK_ESCAPE = 27;
inline constexpr Word VK_SPACE = 32;
inline constexpr Word VK_PRIOR = 33;
inline constexpr Word VK_NEXT = 34;
inline constexpr Word VK_END = 35;
inline constexpr Word VK_HOME = 36;
inline constexpr Word VK_LEFT = 37;
inline constexpr Word VK_UP = 38;
inline constexpr Word VK_RIGHT = 39;
inline constexpr Word VK_DOWN = 40;
inline constexpr Word VK_INSERT = 45;
inline constexpr Word VK_DELETE = 46;
// The function keys run on from 112 without gaps, so VK_F1 + n - 1 is Fn: VK_F1 + 4 = 116 = VK_F5.
inline constexpr Word VK_F1 = 112;
inline constexpr Word VK_F2 = 113;
inline constexpr Word VK_F3 = 114;
inline constexpr Word VK_F4 = 115;
inline constexpr Word VK_F5 = 116;
inline constexpr Word VK_F6 = 117;
inline constexpr Word VK_F7 = 118;
inline constexpr Word VK_F8 = 119;
inline constexpr Word VK_F9 = 120;
inline constexpr Word VK_F10 = 121;
inline constexpr Word VK_F11 = 122;
inline constexpr Word VK_F12 = 123;

// Message-box buttons (low four bits), icons and default button.
inline constexpr unsigned MB_OK = 0x0;
// The button sets are numbers in the low four bits, not flags. Combining two of them with | gives
// a different set: MB_OKCANCEL | MB_YESNO is 5, which is MB_RETRYCANCEL.
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
// The icons use the bits above the buttons. The HAND, ERROR and STOP names share one value, as do
// the EXCLAMATION and WARNING names and the ASTERISK and INFORMATION names, so a box cannot tell
// these aliases apart.
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
// The default button sits in bits 8 and 9. MB_DEFBUTTON1 is 0, so a box given no default button
// makes its first button the default.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
// MB_APPLMODAL is 0, so it is what a box gets when none of these is given.
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Sounds nothing; counts, so tests can see that a refused key beeped.
VCL_API void MessageBeep(unsigned type = 0);
// Counts the MessageBeep calls since the last ResetMessageBeepCount. A test resets the count,
// sends the key and checks whether the count went up.
[[nodiscard]] VCL_API int MessageBeepCount();
VCL_API void ResetMessageBeepCount();

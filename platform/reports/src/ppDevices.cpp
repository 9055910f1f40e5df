// Process-wide hooks of the screen device and the print dialog; empty until the host, the form
// layer or a test sets them. Function-local statics, so they exist before any caller needs them.
#include "reports/ppDevices.h"

#include <utility>

TppDevice::~TppDevice() = default;

namespace {

TppScreenDevice& ScreenHook()
{
    static TppScreenDevice hook;
    return hook;
}

TppPrintDialog& DialogHook()
{
    static TppPrintDialog hook;
    return hook;
}

}  // namespace

TppScreenDevice SetScreenDevice(TppScreenDevice device)
{
    return std::exchange(ScreenHook(), std::move(device));
}

const TppScreenDevice& ScreenDevice()
{
    return ScreenHook();
}

TppPrintDialog SetPrintDialog(TppPrintDialog dialog)
{
    return std::exchange(DialogHook(), std::move(dialog));
}

const TppPrintDialog& PrintDialog()
{
    return DialogHook();
}

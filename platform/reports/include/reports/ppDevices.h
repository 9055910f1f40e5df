// The two interactive seams of printing, which the form layer's preview and print dialog fill:
// the screen device (what "Screen" shows a report on) and the print dialog. Both are replaceable
// process-wide hooks; each setter gives back the previous hook so a test or the host can restore it.
#pragma once

#include <functional>

#include "reports/Export.h"

class TppReport;

// A device attached to one report (a viewer): PrintToDevices hands it the pages just generated.
class REPORTS_API TppDevice {
public:
    virtual ~TppDevice();
    virtual void ReceivePages(TppReport& report) = 0;
};

// Shows the report; it generates the pages itself through TppReport::PrintToDevices when it
// draws. Without one, a "Screen" print generates the pages and keeps them in the captured printer
// as a job of the device "Screen".
using TppScreenDevice = std::function<void(TppReport& report)>;
REPORTS_API TppScreenDevice SetScreenDevice(TppScreenDevice device);
[[nodiscard]] REPORTS_API const TppScreenDevice& ScreenDevice();

// Asked before printing when the report's ShowPrintDialog is on; false cancels the print
// silently. Without one, printing goes ahead.
using TppPrintDialog = std::function<bool(TppReport& report)>;
REPORTS_API TppPrintDialog SetPrintDialog(TppPrintDialog dialog);
[[nodiscard]] REPORTS_API const TppPrintDialog& PrintDialog();

// The host's drives of the order list.
#include "OrderListDrive.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "qtview/Picture.h"
#include "reports/ppPrinter.h"
#include "reports/ppRender.h"
#include "qtview/View.h"
#include "rtl/ScopeGuard.h"
#include "vcl/ConsoleDriver.h"
#include "vcl/Forms.h"

namespace host {

namespace {

// Both drivers for as long as the drive runs.
class TDrivers {
public:
    // Installs both drivers on Application and keeps the ones they replace; the dialog driver is
    // set first, since members initialize in declaration order.
    TDrivers(TDialogDriver& dialogs, TModalDriver& modal)
        : dialogs_(Application->SetDialogDriver(&dialogs)), modal_(Application->SetModalDriver(&modal))
    {}
    ~TDrivers()
    {
        // Runs when the drive leaves its scope, including through an exception from the library,
        // so the shared application never keeps a pointer to a local driver that is gone.
        Application->SetDialogDriver(dialogs_);
        Application->SetModalDriver(modal_);
    }
    // A copy would restore the same previous drivers a second time when it is destroyed, so
    // copying is deleted.
    TDrivers(const TDrivers&) = delete;
    TDrivers& operator=(const TDrivers&) = delete;

private:
    // These hold the drivers that were in place before, not the ones installed.
    TDialogDriver* dialogs_;
    TModalDriver* modal_;
};

}  // namespace

// The script is opened before any hook or driver changes, so a script that cannot be read ends
// with exit code 2 and alters nothing.
int DriveOrderList(const TOrderListOptions& options, TExFDigitacaoPedido openOrderList)
{
    std::ifstream file;
    if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::cerr << "kavro-host: cannot read the script " << options.script << "\n";
            return 2;
        }
    }
    std::istream& commands = options.script.empty() ? std::cin : file;
    // The printer of this build keeps what it is sent; here the host writes each job out.
    auto onPrint = ReportPrinter().OnPrint;
    // Moves the previous OnPrint back on every return, so the handler that captures options by
    // reference never outlives this call.
    const TScopeExit restore([&onPrint] { ReportPrinter().OnPrint = std::move(onPrint); });
    if (!options.reports.empty()) {
        ReportPrinter().OnPrint = [&options](const TppPrintJob& job) {
            RenderReportPdf(job.Pages, options.reports, job.DocumentName);
            std::cout << "printed: " << options.reports << " (" << job.Pages.size() << " pages)\n";
        };
    }
    switch (options.drive) {
        case TOrderListDrive::None:
            return 0;
        case TOrderListDrive::Console: {
            TConsoleDialogs dialogs(commands, std::cout);
            TConsoleModalDriver modal(commands, std::cout);
            const TDrivers drivers(dialogs, modal);
            // Sender is null and Modal is 1; the library's exceptions are not caught here.
            openOrderList(nullptr, 1);
            // A line too long to read ended the commands there, as the end of the input would.
            const std::string refused = ConsoleLineRefusal(
                commands, options.script.empty() ? "the standard input" : "'" + options.script + "'");
            // Truncated commands give exit code 2 even though the order list ran.
            if (!refused.empty()) {
                std::cerr << "kavro-host: " << refused << "; the commands ended before it\n";
                return 2;
            }
            return 0;
        }
        case TOrderListDrive::Windows: {
            // Exit code 4 is returned before any Qt application is created.
            if (!TQtApplication::HasDisplay()) {
                std::cerr << "kavro-host: there is no display to show the windows on (DISPLAY is not set); "
                             "--screenshot FILE.png pictures the order list without one, --console drives it "
                             "from the console\n";
                return 4;
            }
            const TQtApplication application(false);
            TQtView view;
            const TQtSession session(view);
            openOrderList(nullptr, 1);
            return 0;
        }
        case TOrderListDrive::Screenshot: {
            const TQtApplication application(true);
            TQtView view;
            std::istringstream none;
            // Without a script the driver reads an empty stream, so only the form or dialog on top
            // at the end is pictured.
            std::istream& script = options.script.empty() ? static_cast<std::istream&>(none) : file;
            TScreenshotDriver screenshot(view, options.screenshot, script, std::cout);
            const TDrivers drivers(screenshot.Dialogs(), screenshot);
            openOrderList(nullptr, 1);
            // With no picture written, the message depends on whether any failure was counted; a
            // picture written despite failures still gives 1.
            if (!screenshot.Written()) {
                std::cerr << (screenshot.Failures() > 0
                                  ? "kavro-host: the picture could not be written\n"
                                  : "kavro-host: the script left no form or dialog open to be pictured\n");
                return 1;
            }
            std::cout << "screenshot: " << options.screenshot << "\n";
            return screenshot.Failures() == 0 ? 0 : 1;
        }
    }
    // Reached only when drive holds a value outside the four enumerators.
    return 0;
}

}  // namespace host

// The captured printer: where the "Printer" device sends a report in this build. It keeps every
// job (and so every page) until Clear, and hands each job to the host's OnPrint when one is set,
// so the host decides where printed reports go (a file, a real printer); by default they are kept.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reports/ppPage.h"

struct REPORTS_API TppPrintJob {
    std::string DocumentName;  // the printer setup's document name, or the report's name
    std::string DeviceType;
    std::vector<TppPage> Pages;
};

class REPORTS_API TppPrinter {
public:
    void Receive(const TppPrintJob& job);  // keeps it, then runs OnPrint

    [[nodiscard]] const std::vector<TppPrintJob>& Jobs() const { return jobs_; }
    // Every page received since Clear, in order; PageText(i) is Pages()[i].Text().
    [[nodiscard]] const std::vector<TppPage>& Pages() const { return pages_; }
    [[nodiscard]] std::string PageText(int index) const;  // EListError past the pages
    void Clear();

    std::function<void(const TppPrintJob& job)> OnPrint;

private:
    std::vector<TppPrintJob> jobs_;
    std::vector<TppPage> pages_;
};

// The process's printer, shared by the plug-in and the host.
[[nodiscard]] REPORTS_API TppPrinter& ReportPrinter();

// The captured printer keeps a job before the host's handler sees it, so a handler that fails
// still leaves the pages readable; the handler gets the job as sent, even if it clears the printer.
#include "reports/ppPrinter.h"

#include "rtl/SysUtils.h"

void TppPrinter::Receive(const TppPrintJob& job)
{
    jobs_.push_back(job);
    pages_.insert(pages_.end(), job.Pages.begin(), job.Pages.end());
    if (const auto handler = OnPrint) {
        handler(job);
    }
}

std::string TppPrinter::PageText(int index) const
{
    if (index < 0 || index >= static_cast<int>(pages_.size())) {
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    }
    return pages_[static_cast<size_t>(index)].Text();
}

void TppPrinter::Clear()
{
    jobs_.clear();
    pages_.clear();
}

TppPrinter& ReportPrinter()
{
    static TppPrinter printer;
    return printer;
}

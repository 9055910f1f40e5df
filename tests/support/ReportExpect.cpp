// Page assertions for report tests; the dump goes into the failure so the page can be read.
#include "support/ReportExpect.h"

namespace {

bool HasLine(const TppPage& page, const std::string& text)
{
    const std::string dump = page.Text();
    size_t start = 0;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        if (dump.substr(start, end - start).find(text) != std::string::npos) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

::testing::AssertionResult PageHasLine(const TppPage& page, const std::string& text)
{
    if (HasLine(page, text)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "page " << page.PageNo() << " has no line with \"" << text
                                         << "\"; it reads:\n"
                                         << page.Text();
}

::testing::AssertionResult PageLacksLine(const TppPage& page, const std::string& text)
{
    if (!HasLine(page, text)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "page " << page.PageNo() << " has a line with \"" << text
                                         << "\"; it reads:\n"
                                         << page.Text();
}

int PdfPageCount(const std::string& pdf)
{
    int count = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        if (pdf.compare(at, 12, "/Type /Pages") != 0) {
            ++count;
        }
    }
    return count;
}

// Page assertions for report tests; the dump goes into the failure so the page can be read.
#include "support/ReportExpect.h"

#include <algorithm>

namespace {

bool HasLine(const TppPage& page, const std::string& text)
{
    const std::string dump = page.Text();
    size_t start = 0;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        // Each dump line is searched on its own, so "Total 10" matches a line "Total 10.00", but a
        // text split across two lines is not found.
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
    // Returning an AssertionResult lets EXPECT_TRUE print the message below, with the whole dump.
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
    // Each search resumes one byte past the previous hit, so every occurrence of "/Type /Page" is
    // visited once, including those that begin "/Type /Pages".
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
        // The 12-character compare leaves out the page-tree nodes ("/Type /Pages"), so two pages
        // and one tree count 2. The exact spacing matters: "/Type/Page" is not counted.
        if (pdf.compare(at, 12, "/Type /Pages") != 0) {
            ++count;
        }
    }
    return count;
}

std::vector<std::string> OverlappingTexts(const TppPage& page)
{
    constexpr double kGap = 0.5;  // millimetres between two texts side by side
    std::vector<const TppPageText*> texts;
    for (const TppPageText& t : page.Texts()) {
        // Blank texts and texts of zero width are left out of the comparison.
        if (t.Text.find_first_not_of(' ') != std::string::npos && t.Width > 0) {
            texts.push_back(&t);
        }
    }
    std::vector<std::string> pairs;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const TppPageText& a = *texts[i];
            const TppPageText& b = *texts[j];
            // Lines one under the other may touch; over each other they share a good part of their height.
            const double shared = std::min(a.Y + a.Height, b.Y + b.Height) - std::max(a.Y, b.Y);
            // The shared height must exceed a quarter of the smaller height. Texts 4 mm high at Y
            // 10 and Y 13 share 1 mm, exactly a quarter, so they count as lines one under the
            // other.
            const bool across = shared > 0.25 * std::min(a.Height, b.Height);
            // Each box is widened by kGap. If a starts at X 10 and is 20 wide, b starting at X
            // 30.4 touches it, while b at 30.5 does not (30.5 < 30.5 is false).
            const bool side = b.X < a.X + a.Width + kGap && a.X < b.X + b.Width + kGap;
            if (across && side) {
                // Each pair is reported once, the earlier text in the page's order first.
                pairs.push_back("\"" + a.Text + "\" and \"" + b.Text + "\"");
            }
        }
    }
    return pairs;
}

::testing::AssertionResult TextsStandApart(const TppPage& page)
{
    const std::vector<std::string> pairs = OverlappingTexts(page);
    if (pairs.empty()) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    failure << "page " << page.PageNo() << " has texts that run into each other:";
    for (const std::string& pair : pairs) {
        failure << "\n  " << pair;
    }
    // All pairs are listed before the dump.
    return failure << "\nit reads:\n" << page.Text();
}

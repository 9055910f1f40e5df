// PDF and PNG output of report pages through cairo: each page at its paper size, shapes under the
// texts, fonts mapped onto the DejaVu families (Courier and other fixed fonts onto DejaVu Sans
// Mono, Times onto DejaVu Serif, every other name onto DejaVu Sans).
#pragma once

#include <string>
#include <vector>

#include "reports/ppPage.h"

// One PDF page per page. EInOutError when there is no page or the file cannot be made.
REPORTS_API void RenderReportPdf(const std::vector<TppPage>& pages, const std::string& path,
                                 const std::string& title = "");
// One PNG per page at 150 dots per inch: the path itself, then "<name>-2.png", ...; gives the
// files written.
REPORTS_API std::vector<std::string> RenderReportPng(const std::vector<TppPage>& pages, const std::string& path);
// One page as PNG bytes at `pixelsPerInch` (the screen's picture of it, for the viewer's window).
[[nodiscard]] REPORTS_API std::string RenderReportPagePng(const TppPage& page, double pixelsPerInch);

// Text measuring for the layout, with the same cairo fonts and the same unhinted metrics as the
// PDF and PNG output, so a memo wraps where it will be drawn. Results are in millimetres.
#pragma once

#include <cairo.h>
#include <string>
#include <vector>

#include "reports/ppTypes.h"

// The DejaVu family that stands in for a report font name.
[[nodiscard]] std::string CairoFamily(const std::string& fontName);
// Face, size (points) and unhinted metrics of `font` on a context that draws in points.
void SelectReportFont(cairo_t* cr, const TppFont& font);

class TTextMetrics {
public:
    TTextMetrics();
    ~TTextMetrics();
    TTextMetrics(const TTextMetrics&) = delete;
    TTextMetrics& operator=(const TTextMetrics&) = delete;

    [[nodiscard]] double Width(const TppFont& font, const std::string& text);
    [[nodiscard]] double LineHeight(const TppFont& font);
    [[nodiscard]] double Ascent(const TppFont& font);
    // The lines of `text` within `width`: its own line breaks kept, words moved whole to the next
    // line, a word wider than the line cut between characters; no trailing empty lines.
    [[nodiscard]] std::vector<std::string> Wrap(const TppFont& font, const std::string& text, double width);

private:
    void select(const TppFont& font);
    void breakLongWord(const TppFont& font, std::string& word, double width, std::vector<std::string>& lines);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// Measures on a one-pixel image in points and converts to millimetres. Words are split on blanks;
// lengths and cuts count characters through the runtime's text functions.
#include "TextMetrics.h"

#include "rtl/SysUtils.h"
#include "textprint/CairoRender.h"

namespace {

// Tolerance so text measuring exactly the available width is not pushed to the next line by
// rounding.
constexpr double kSlack = 1e-6;

std::vector<std::string> Paragraphs(const std::string& text)
{
    // CR, LF and CRLF each end a paragraph: "a\r\nb" gives "a" and "b". Empty text gives one empty
    // paragraph, and a trailing break a trailing empty one, which Wrap later drops.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

std::vector<std::string> Words(const std::string& paragraph)
{
    std::vector<std::string> words;
    std::string word;
    // Runs of blanks collapse: "a \t b" gives "a" and "b", and Wrap rejoins words with one space.
    for (const char c : paragraph) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

}  // namespace

std::string CairoFamily(const std::string& fontName)
{
    const std::string name = AnsiLowerCase(fontName);
    // Pos is 1-based and 0 when absent, so these are case-insensitive substring tests: "Courier
    // New" maps to the mono face, while "Sans Serif" contains "sans" and stays on the sans face.
    if (Pos("courier", name) > 0 || Pos("mono", name) > 0 || Pos("console", name) > 0) {
        return "DejaVu Sans Mono";
    }
    if (Pos("times", name) > 0 || (Pos("serif", name) > 0 && Pos("sans", name) == 0)) {
        return "DejaVu Serif";
    }
    return "DejaVu Sans";
}

void SelectReportFont(cairo_t* cr, const TppFont& font)
{
    cairo_select_font_face(cr, CairoFamily(font.Name()).c_str(),
                           font.Italic() ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                           font.Bold() ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.Size());
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics scale linearly with size, so widths measured here match the drawn output.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TTextMetrics::TTextMetrics()
{
    ReleaseFontCachesAtExit();
    // A 1×1 alpha surface: the context exists only to measure, never to draw.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cr_ = cairo_create(surface_);
}

TTextMetrics::~TTextMetrics()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void TTextMetrics::select(const TppFont& font)
{
    SelectReportFont(cr_, font);
}

double TTextMetrics::Width(const TppFont& font, const std::string& text)
{
    // Empty text returns 0 without selecting a font.
    if (text.empty()) {
        return 0;
    }
    select(font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, text.c_str(), &extents);
    // Advance in points divided by points per millimetre: 72 points becomes 25.4 mm.
    return extents.x_advance / kPointsPerMillimetre;
}

double TTextMetrics::LineHeight(const TppFont& font)
{
    select(font);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    // Cairo's height is the recommended distance between baselines, not just ascent plus descent.
    return extents.height / kPointsPerMillimetre;
}

double TTextMetrics::Ascent(const TppFont& font)
{
    select(font);
    cairo_font_extents_t extents;
    cairo_font_extents(cr_, &extents);
    return extents.ascent / kPointsPerMillimetre;
}

void TTextMetrics::breakLongWord(const TppFont& font, std::string& word, double width, std::vector<std::string>& lines)
{
    // Cuts the longest prefix that fits, at least one character, and repeats; the rest stays in
    // word. If three characters fit, "abcdefgh" gives lines "abc" and "def" and leaves "gh".
    while (Length(word) > 1 && Width(font, word) > width + kSlack) {
        int fits = 1;
        while (fits + 1 < Length(word) && Width(font, Copy(word, 1, fits + 1)) <= width + kSlack) {
            ++fits;
        }
        lines.push_back(Copy(word, 1, fits));
        word = Copy(word, fits + 1, Length(word));
    }
}

// Greedy: words join the current line while it fits. When one does not, the line is flushed, an
// over-wide word is cut, and its remainder starts the next line. An empty paragraph yields an
// empty line, kept unless it trails.
std::vector<std::string> TTextMetrics::Wrap(const TppFont& font, const std::string& text, double width)
{
    std::vector<std::string> lines;
    for (const std::string& paragraph : Paragraphs(text)) {
        std::string line;
        for (std::string word : Words(paragraph)) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (Width(font, candidate) <= width + kSlack) {
                line = candidate;
                continue;
            }
            if (!line.empty()) {
                lines.push_back(line);
            }
            breakLongWord(font, word, width, lines);
            line = word;
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

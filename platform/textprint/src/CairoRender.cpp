// Draws printed pages with cairo in points (1/72 inch). The canvas covers the form and everything
// placed outside it, so a text past the page is seen where it went.
#include "textprint/CairoRender.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <mutex>

#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "textprint/Acentos.h"
#include "textprint/CairoDocument.h"

namespace {

constexpr double kPointsPerInch = 72.0;
// kMargin is the margin in points added on every side of the box. kPngDpi gives a PNG scale of
// 150/72, about 2.083 pixels per point.
constexpr double kMargin = 18.0;
constexpr double kPngDpi = 150.0;
constexpr double kMaxPngPixels = 30000.0;  // cairo refuses images past 32767 pixels a side
constexpr double kMonoAdvance = 0.6021;    // advance of DejaVu Sans Mono, in ems
// kCapHeight and kDescent are fractions of the font height. They are used to centre capitals and
// descenders in a row.
constexpr double kCapHeight = 0.729;
constexpr double kDescent = 0.236;
constexpr const char* kFontFamily = "DejaVu Sans Mono";

// The extent is in points, measured from the form's top-left corner. Width and Height add the
// margin on both sides. For example, 80 columns at 10 cpi is 576 points wide, so the box is 612.
struct TBox {
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
    [[nodiscard]] double Width() const { return MaxX - MinX + 2 * kMargin; }
    [[nodiscard]] double Height() const { return MaxY - MinY + 2 * kMargin; }
};

double LineHeight(const TPrintedPage& page)
{
    // At 6 lines per inch a row is 12 points high; at 8 it is 9 points.
    return kPointsPerInch / LinhasPorPolegada(page.Lpp);
}

double CellX(const TPlacement& p, int col)
{
    // Column 1 sits at x 0, and the grid uses the placement's own DefaultPitch. At 10 cpi, column
    // 11 is at 72 points.
    return (col - 1) * kPointsPerInch / CaracteresPorPolegada(p.DefaultPitch);
}

double Advance(const TPlacement& p)
{
    // The advance is the width of one character in the font's own pitch. Expanded halves the cpi,
    // so it doubles the advance. With comp17 the advance is 72/17, about 4.24 points.
    return kPointsPerInch / PassoDaFonte(p.Fonts, p.DefaultPitch);
}

// A character owns one cell of the grid, as in the text output: a font wider than the grid's pitch
// is condensed into it, a narrower one keeps its size.
double CellWidth(const TPlacement& p)
{
    return kPointsPerInch / CaracteresPorPolegada(p.DefaultPitch);
}

TBox PageBox(const TPrintedPage& page)
{
    const double lineH = LineHeight(page);
    // The box starts as the form itself, so it never gets smaller than the page. Placements above
    // or left of the form make MinX or MinY negative.
    TBox box{0, 0, page.Columns * kPointsPerInch / CaracteresPorPolegada(page.DefaultPitch), page.Lines * lineH};
    for (const TPlacement& p : page.Placements) {
        // Zero-width placements cover no cells, so they do not widen the box.
        if (p.Width == 0) {
            continue;
        }
        const double x = CellX(p, p.Col);
        const double y = (p.Row - 1) * lineH;
        box.MinX = std::min(box.MinX, x);
        box.MaxX = std::max(box.MaxX, x + p.Width * CellWidth(p));
        box.MinY = std::min(box.MinY, y);
        box.MaxY = std::max(box.MaxY, y + lineH);
    }
    return box;
}

std::string Utf8Of(char32_t ch)
{
    // cairo_show_text takes UTF-8, one character at a time here.
    return FromUtf32(std::u32string(1, ch));
}

void DrawPage(cairo_t* cr, const TPrintedPage& page, const TBox& box, TAcentuacao accents)
{
    // The surface is painted white before the translate, so the margins are white too.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The translate puts the box's MinX and MinY at the margin. Form coordinates can then be used
    // directly, even when they are negative.
    cairo_translate(cr, kMargin - box.MinX, kMargin - box.MinY);

    const double lineH = LineHeight(page);
    const double pageW = page.Columns * kPointsPerInch / CaracteresPorPolegada(page.DefaultPitch);
    const double pageH = page.Lines * lineH;
    // The grey frame marks the form's edges, so text outside the form is seen to be outside.
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(cr, 0.5);
    cairo_rectangle(cr, 0, 0, pageW, pageH);
    cairo_stroke(cr);

    // The overlay is computed once per page. Overlay gives every placement's row an entry, so the
    // at() below finds each row.
    const std::map<int, TRowCells> overlay = page.Overlay();
    for (size_t index = 0; index < page.Placements.size(); ++index) {
        const TPlacement& p = page.Placements[index];
        if (p.Width == 0) {
            continue;
        }
        const TRowCells& cells = overlay.at(p.Row);
        const double adv = Advance(p);
        const double cellW = CellWidth(p);
        // A font wider than the cell is condensed to the cell's width. A narrower font keeps its
        // advance and is centred in the cell.
        const double glyphW = std::min(adv, cellW);
        const double x0 = CellX(p, p.Col);
        const double top = (p.Row - 1) * lineH;
        const double width = p.Width * cellW;
        const bool rowOutside = p.Row < 1 || p.Row > page.Lines;

        // A horizontal line is drawn as a rule through the middle of the row, not as its '-'
        // characters.
        if (p.Call == TChamadaImpressao::LinhaH) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, 0.8);
            cairo_move_to(cr, x0, top + lineH / 2);
            cairo_line_to(cr, x0 + width, top + lineH / 2);
            cairo_stroke(cr);
            continue;
        }

        // The em comes from the advance: at 10 cpi it is 7.2/0.6021, about 11.96 points. Expanded
        // widens the advance but not the height, so plainEm halves it back. The height stays
        // between 0.75 and 0.92 of a row. At 6 lines per inch that is min(11.04, max(11.96, 9)) =
        // 11.04.
        const double em = adv / kMonoAdvance;
        const double plainEm = p.Fonts.Contains(expandido) ? em / 2 : em;
        const double height = std::min(lineH * 0.92, std::max(plainEm, lineH * 0.75));
        // Capitals and descenders centred in the cell, so no row runs into the next.
        const double baseline = top + (lineH - height * (kCapHeight + kDescent)) / 2 + height * kCapHeight;
        cairo_select_font_face(cr, kFontFamily,
                               p.Fonts.Contains(italico) ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                               p.Fonts.Contains(negrito) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_matrix_t matrix;
        // Scaling x by glyphW/kMonoAdvance makes one advance exactly glyphW wide; y takes the
        // height. For example, a comp17 font on a 10 cpi grid has glyphW 4.24 inside a 7.2-point
        // cell.
        cairo_matrix_init_scale(&matrix, glyphW / kMonoAdvance, height);
        cairo_set_font_matrix(cr, &matrix);

        const std::u32string text = ToUtf32(p.Text);
        for (size_t k = 0; k < text.size(); ++k) {
            const int col = p.Col + static_cast<int>(k);
            // Only cells the overlay gives to this placement are drawn, as in the text output, so
            // overwritten characters never show through.
            if (cells.At(col).Placement != static_cast<int>(index)) {
                continue;  // blank, or covered by a later text
            }
            const bool outside = rowOutside || col < 1 || col > page.Columns;
            // Characters outside the form are drawn in the frame's grey; those inside are black.
            cairo_set_source_rgb(cr, outside ? 0.75 : 0, 0, 0);
            const char32_t ch = accents == TAcentuacao::Transliterar ? SemAcento(text[k]) : text[k];
            cairo_move_to(cr, x0 + static_cast<double>(k) * cellW + (cellW - glyphW) / 2, baseline);
            cairo_show_text(cr, Utf8Of(ch).c_str());
        }
        // The underline spans the placement's whole width, blanks included.
        if (p.Fonts.Contains(sublinhado)) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, std::max(0.4, height * 0.06));
            cairo_move_to(cr, x0, baseline + height * 0.12);
            cairo_line_to(cr, x0 + width, baseline + height * 0.12);
            cairo_stroke(cr);
        }
    }
}

void ReleaseFontCaches()
{
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

// cairo and fontconfig keep their font caches to the end of the process; handing them back at
// exit keeps leak checks meaningful for every program that renders.
void ReleaseFontCachesAtExit()
{
    // call_once makes sure the atexit handler is registered a single time, however many renders or
    // threads call this.
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(ReleaseFontCaches); });
}

namespace {

TCairoPageSize PdfPageSize(const TPrintedPage& page)
{
    const TBox box = PageBox(page);
    return TCairoPageSize{box.Width(), box.Height()};
}

TCairoRaster PngRaster(const TPrintedPage& page)
{
    const TBox box = PageBox(page);
    // The scale is 150/72 unless the longer side would then pass 30000 pixels. A 612 x 828 box
    // gives 1275 x 1725 pixels; without the slack, a product of 1275.0000001 would round up to
    // 1276.
    const double scale = std::min(kPngDpi / kPointsPerInch, kMaxPngPixels / std::max(box.Width(), box.Height()));
    // The slack keeps a size that is a whole number of pixels from rounding up by one.
    return TCairoRaster{static_cast<int>(std::ceil(box.Width() * scale - 1e-6)),
                        static_cast<int>(std::ceil(box.Height() * scale - 1e-6)), scale};
}

}  // namespace

void RenderPdf(const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents,
               const std::string& title)
{
    // The whole PDF is built in memory first, so a failed render writes nothing.
    AtomicWriteFile(path, PdfBytes(pages, path, accents, title));
}

std::string PdfBytes(const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents,
                     const std::string& title)
{
    // The lambdas capture pages by reference and are used only during this call. The draw step
    // computes the same PageBox that the size step used.
    return RenderCairoPdf(
        pages.size(), [&pages](std::size_t i) { return PdfPageSize(pages[i]); },
        [&pages, accents](cairo_t* cr, std::size_t i) { DrawPage(cr, pages[i], PageBox(pages[i]), accents); }, path,
        title);
}

std::vector<std::string> RenderPng(const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents)
{
    return WriteCairoPng(
        pages.size(), [&pages](std::size_t i) { return PngRaster(pages[i]); },
        [&pages, accents](cairo_t* cr, std::size_t i) { DrawPage(cr, pages[i], PageBox(pages[i]), accents); }, path);
}

std::vector<std::string> PngBytes(const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents)
{
    return RenderCairoPngPages(
        pages.size(), [&pages](std::size_t i) { return PngRaster(pages[i]); },
        [&pages, accents](cairo_t* cr, std::size_t i) { DrawPage(cr, pages[i], PageBox(pages[i]), accents); }, path);
}

// Page 1 (or anything lower) keeps the path itself. With ChangeFileExt replacing the extension,
// page 2 of "out.png" becomes "out-2.png".
std::string PngPagePath(const std::string& path, int page)
{
    if (page <= 1) {
        return path;
    }
    std::string suffix(1, '-');
    suffix += IntToStr(page);
    suffix += ExtractFileExt(path);
    return ChangeFileExt(path, suffix);
}

// Draws report pages with cairo in points: shapes first, then pictures, then the texts on their baselines, in
// the fonts and unhinted metrics the layout measured with.
#include "reports/ppRender.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>

#include "TextMetrics.h"
#include "rtl/Files.h"
#include "textprint/CairoDocument.h"
#include "textprint/CairoRender.h"

namespace {

// Resolution for RenderReportPng; cairo works in points (72 per inch), so the scale 150 / 72 turns
// each point into pixels at 150 per inch.
constexpr double kPngDpi = 150.0;

// TppColor keeps red in the low byte, green in the next and blue in the third, so 0x0000FF is pure
// red; bits above the third byte are ignored.
void SetColor(cairo_t* cr, TppColor c)
{
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Page geometry is kept in millimetres; every cairo coordinate goes through this conversion to
// points.
double Pt(double mm)
{
    return mm * kPointsPerMillimetre;
}

// A line runs from (X, Y) to (X + Width, Y + Height), so Width and Height are the offsets of its
// far end; the pen width goes to cairo as it is, in points, not through Pt.
void DrawShape(cairo_t* cr, const TppPageShape& s)
{
    if (s.Kind == TppShapeKind::skLine) {
        SetColor(cr, s.PenColor);
        cairo_set_line_width(cr, s.PenWidth);
        cairo_move_to(cr, Pt(s.X), Pt(s.Y));
        cairo_line_to(cr, Pt(s.X + s.Width), Pt(s.Y + s.Height));
        cairo_stroke(cr);
        return;
    }
    cairo_rectangle(cr, Pt(s.X), Pt(s.Y), Pt(s.Width), Pt(s.Height));
    if (!s.Clear) {
        SetColor(cr, s.BrushColor);
        // fill_preserve keeps the rectangle path so the stroke below outlines the same rectangle;
        // a Clear shape skips the fill and keeps only the outline.
        cairo_fill_preserve(cr);
    }
    if (s.PenWidth > 0) {
        SetColor(cr, s.PenColor);
        cairo_set_line_width(cr, s.PenWidth);
        cairo_stroke(cr);
    }
    // With no pen and a Clear brush nothing consumed the rectangle, so the path is dropped here
    // rather than carried into the next shape.
    cairo_new_path(cr);
}

void DrawText(cairo_t* cr, const TppPageText& t)
{
    SelectReportFont(cr, t.Font);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double baseline = Pt(t.Y) + fe.ascent;
    SetColor(cr, t.Font.Color());
    cairo_move_to(cr, Pt(t.X), baseline);
    cairo_show_text(cr, t.Text.c_str());
    // show_text leaves a current point at the end of the text; clearing the path keeps it out of
    // the underline's path.
    cairo_new_path(cr);
    if (t.Font.Underline()) {
        cairo_set_line_width(cr, std::max(0.4, t.Font.Size() * 0.06));
        cairo_move_to(cr, Pt(t.X), baseline + t.Font.Size() * 0.12);
        cairo_line_to(cr, Pt(t.X + t.Width), baseline + t.Font.Size() * 0.12);
        cairo_stroke(cr);
    }
}

// Holds a reference to the picture's bytes, so it must not outlive the image; `at` is the offset
// of the next byte to hand to cairo.
struct TPngReader {
    const std::string& bytes;
    std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<TPngReader*>(closure);
    // A request for more bytes than remain fails the read, and cairo then returns an error surface
    // instead of reading past the end.
    if (reader->bytes.size() - reader->at < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// A picture that is no PNG, or a broken one, is left out: the page is drawn without it.
void DrawImage(cairo_t* cr, const TppPageImage& image)
{
    // Checks the 8-byte PNG signature; empty or shorter byte strings compare unequal and are
    // skipped.
    if (image.Bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        return;
    }
    TPngReader reader{image.Bytes};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    // A failed decode still yields a surface object, which is why it is destroyed below whatever
    // its status.
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(png);
        const int h = cairo_image_surface_get_height(png);
        cairo_save(cr);
        cairo_rectangle(cr, Pt(image.X), Pt(image.Y), Pt(image.Width), Pt(image.Height));
        cairo_clip(cr);
        cairo_translate(cr, Pt(image.X), Pt(image.Y));
        // Stretch scales the bitmap to fill the box exactly; otherwise it keeps its size at 96
        // pixels per inch, so 96 pixels span 72 points, clipped to the box. A zero-sized bitmap
        // falls back to the unstretched case.
        if (image.Stretch && w > 0 && h > 0) {
            cairo_scale(cr, Pt(image.Width) / w, Pt(image.Height) / h);
        } else {
            cairo_scale(cr, 72.0 / 96.0, 72.0 / 96.0);  // pixels at 96 per inch
        }
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(png);
}

void DrawPage(cairo_t* cr, const TppPage& page)
{
    // The white background goes first; texts are drawn last so they stay above shapes and
    // pictures.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const TppPageShape& s : page.Shapes()) {
        DrawShape(cr, s);
    }
    for (const TppPageImage& image : page.Images()) {
        DrawImage(cr, image);
    }
    for (const TppPageText& t : page.Texts()) {
        DrawText(cr, t);
    }
}

}  // namespace

// Each page gets its own size in points; the lambdas hold `pages` by reference, so they are only
// valid during this call.
void RenderReportPdf(const std::vector<TppPage>& pages, const std::string& path, const std::string& title)
{
    WriteCairoPdf(
        pages.size(),
        [&pages](std::size_t i) {
            return TCairoPageSize{Pt(pages[i].Width()), Pt(pages[i].Height())};
        },
        [&pages](cairo_t* cr, std::size_t i) { DrawPage(cr, pages[i]); }, path, title);
}

std::vector<std::string> RenderReportPng(const std::vector<TppPage>& pages, const std::string& path)
{
    const double scale = kPngDpi / 72.0;
    return WriteCairoPng(
        pages.size(),
        [&pages, scale](std::size_t i) {
            return TCairoRaster{static_cast<int>(std::lround(Pt(pages[i].Width()) * scale)),
                                static_cast<int>(std::lround(Pt(pages[i].Height()) * scale)), scale};
        },
        [&pages](cairo_t* cr, std::size_t i) { DrawPage(cr, pages[i]); }, path);
}

std::string RenderReportPagePng(const TppPage& page, double pixelsPerInch)
{
    const double scale = pixelsPerInch / 72.0;
    // Each side is rounded to whole pixels and kept at least one pixel, so a zero-sized page still
    // gives a raster.
    const TCairoRaster raster{std::max(1, static_cast<int>(std::lround(Pt(page.Width()) * scale))),
                              std::max(1, static_cast<int>(std::lround(Pt(page.Height()) * scale))), scale};
    return RenderCairoPng(
        raster, [&page](cairo_t* cr) { DrawPage(cr, page); }, "a página " + std::to_string(page.PageNo()));
}

// Draws report pages with cairo in points: shapes first, then the texts on their baselines, in
// the fonts and unhinted metrics the layout measured with.
#include "reports/ppRender.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <memory>

#include "TextMetrics.h"
#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "textprint/CairoRender.h"

namespace {

constexpr double kPngDpi = 150.0;

struct TSurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct TContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using TSurface = std::unique_ptr<cairo_surface_t, TSurfaceFree>;
using TContext = std::unique_ptr<cairo_t, TContextFree>;

void SetColor(cairo_t* cr, TppColor c)
{
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

double Pt(double mm)
{
    return mm * kPointsPerMillimetre;
}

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
        cairo_fill_preserve(cr);
    }
    if (s.PenWidth > 0) {
        SetColor(cr, s.PenColor);
        cairo_set_line_width(cr, s.PenWidth);
        cairo_stroke(cr);
    }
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
    cairo_new_path(cr);
    if (t.Font.Underline()) {
        cairo_set_line_width(cr, std::max(0.4, t.Font.Size() * 0.06));
        cairo_move_to(cr, Pt(t.X), baseline + t.Font.Size() * 0.12);
        cairo_line_to(cr, Pt(t.X + t.Width), baseline + t.Font.Size() * 0.12);
        cairo_stroke(cr);
    }
}

void DrawPage(cairo_t* cr, const TppPage& page)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const TppPageShape& s : page.Shapes()) {
        DrawShape(cr, s);
    }
    for (const TppPageText& t : page.Texts()) {
        DrawText(cr, t);
    }
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status, const std::string& path)
{
    if (status != CAIRO_STATUS_SUCCESS) {
        throw EInOutError("Não foi possível gerar \"" + path + "\": " + cairo_status_to_string(status));
    }
}

void RequirePages(const std::vector<TppPage>& pages, const std::string& path)
{
    ReleaseFontCachesAtExit();
    if (pages.empty()) {
        throw EInOutError("Não há páginas para gerar \"" + path + "\"");
    }
}

}  // namespace

void RenderReportPdf(const std::vector<TppPage>& pages, const std::string& path, const std::string& title)
{
    RequirePages(pages, path);
    std::string bytes;
    TSurface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, Pt(pages.front().Width()),
                                                         Pt(pages.front().Height())));
    Check(cairo_surface_status(surface.get()), path);
    if (!title.empty()) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
    for (const TppPage& page : pages) {
        cairo_pdf_surface_set_size(surface.get(), Pt(page.Width()), Pt(page.Height()));
        TContext cr(cairo_create(surface.get()));
        DrawPage(cr.get(), page);
        cairo_show_page(cr.get());
        Check(cairo_status(cr.get()), path);
    }
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), path);
    AtomicWriteFile(path, bytes);
}

std::vector<std::string> RenderReportPng(const std::vector<TppPage>& pages, const std::string& path)
{
    RequirePages(pages, path);
    std::vector<std::string> written;
    const double scale = kPngDpi / 72.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const int w = static_cast<int>(std::lround(Pt(pages[i].Width()) * scale));
        const int h = static_cast<int>(std::lround(Pt(pages[i].Height()) * scale));
        TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
        Check(cairo_surface_status(surface.get()), path);
        {
            TContext cr(cairo_create(surface.get()));
            cairo_scale(cr.get(), scale, scale);
            DrawPage(cr.get(), pages[i]);
            Check(cairo_status(cr.get()), path);
        }
        std::string bytes;
        Check(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes), path);
        const std::string file = PngPagePath(path, static_cast<int>(i) + 1);
        AtomicWriteFile(file, bytes);
        written.push_back(file);
    }
    return written;
}

// PDF and PNG files from cairo drawings. cairo's errors stay in its objects until asked, so every
// surface and context is checked before its bytes are trusted.
#include "textprint/CairoDocument.h"

#include <cairo-pdf.h>
#include <memory>

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "textprint/CairoRender.h"

namespace {

// Each deleter hands its object back to cairo. Because of this, a Check that throws in the middle
// of a page still frees the surface and the context.
struct TSurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct TContextFree {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using TSurface = std::unique_ptr<cairo_surface_t, TSurfaceFree>;
using TContext = std::unique_ptr<cairo_t, TContextFree>;

// This is cairo's write callback. The closure is the std::string the caller owns, and it must
// outlive the surface. The chunks are appended in the order cairo sends them, and success is
// always reported, so this callback never stops the stream.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Any status other than success becomes an EInOutError naming the output and cairo's own text for
// the status.
void Check(cairo_status_t status, const std::string& path)
{
    if (status != CAIRO_STATUS_SUCCESS) {
        throw EInOutError("Não foi possível gerar \"" + path + "\": " + cairo_status_to_string(status));
    }
}

void RequirePages(std::size_t pageCount, const std::string& path)
{
    // The cache release is registered before the empty check, so a refused job still arranges it.
    ReleaseFontCachesAtExit();
    // With zero pages, size(0) would be asked of an empty set, so the job is refused here first.
    if (pageCount == 0) {
        throw EInOutError("Não há páginas para gerar \"" + path + "\"");
    }
}

}  // namespace

void WriteCairoPdf(std::size_t pageCount, const std::function<TCairoPageSize(std::size_t page)>& size,
                   const TCairoPageDraw& draw, const std::string& path, const std::string& title)
{
    AtomicWriteFile(path, RenderCairoPdf(pageCount, size, draw, path, title));
}

std::string RenderCairoPdf(std::size_t pageCount, const std::function<TCairoPageSize(std::size_t page)>& size,
                           const TCairoPageDraw& draw, const std::string& path, const std::string& title)
{
    RequirePages(pageCount, path);
    std::string bytes;
    // The surface is created with page 0's size. Each page then sets its own size before it is
    // drawn, so pages of different sizes share one document.
    const TCairoPageSize first = size(0);
    TSurface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, first.Width, first.Height));
    Check(cairo_surface_status(surface.get()), path);
    if (!title.empty()) {
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
    for (std::size_t i = 0; i < pageCount; ++i) {
        const TCairoPageSize page = size(i);
        cairo_pdf_surface_set_size(surface.get(), page.Width, page.Height);
        // A fresh context for each page means a transform or source left by one page's draw never
        // reaches the next. The context is destroyed at the end of the iteration.
        TContext cr(cairo_create(surface.get()));
        draw(cr.get(), i);
        cairo_show_page(cr.get());
        // The status is checked after show_page, so a failure from draw or from show_page stops
        // the job before the next page is drawn.
        Check(cairo_status(cr.get()), path);
    }
    // Finishing flushes the rest of the PDF through AppendBytes. bytes is complete only after this
    // call, so its status is checked before the bytes are returned.
    cairo_surface_finish(surface.get());
    Check(cairo_surface_status(surface.get()), path);
    return bytes;
}

std::string RenderCairoPng(const TCairoRaster& raster, const std::function<void(cairo_t* cr)>& draw,
                           const std::string& what)
{
    ReleaseFontCachesAtExit();
    // The image has no alpha. A size cairo cannot make shows up in the surface status, which the
    // next line checks.
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, raster.Width, raster.Height));
    Check(cairo_surface_status(surface.get()), what);
    {
        // The inner block destroys the context before the PNG is encoded, so all drawing is over
        // by then.
        TContext cr(cairo_create(surface.get()));
        // The scale turns the drawing's points into pixels; raster.Scale pixels per point.
        cairo_scale(cr.get(), raster.Scale, raster.Scale);
        draw(cr.get());
        Check(cairo_status(cr.get()), what);
    }
    std::string bytes;
    Check(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes), what);
    return bytes;
}

std::vector<std::string> RenderCairoPngPages(std::size_t pageCount,
                                             const std::function<TCairoRaster(std::size_t page)>& raster,
                                             const TCairoPageDraw& draw, const std::string& path)
{
    RequirePages(pageCount, path);
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < pageCount; ++i) {
        // Each page is rendered on its own surface, with the lambda binding that page's index. A
        // failure on any page throws before the caller gets anything.
        pages.push_back(RenderCairoPng(
            raster(i), [&draw, i](cairo_t* cr) { draw(cr, i); }, path));
    }
    return pages;
}

std::vector<std::string> WriteCairoPng(std::size_t pageCount,
                                       const std::function<TCairoRaster(std::size_t page)>& raster,
                                       const TCairoPageDraw& draw, const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> written;
    // Page 1 keeps path and later pages get "-N" from PngPagePath. For example, "out.png" with 3
    // pages gives out.png, out-2.png and out-3.png, which are then written in one
    // WriteFilesTogether call.
    for (std::string& bytes : RenderCairoPngPages(pageCount, raster, draw, path)) {
        written.push_back(PngPagePath(path, static_cast<int>(written.size()) + 1));
        files.emplace_back(written.back(), std::move(bytes));
    }
    WriteFilesTogether(files);
    return written;
}

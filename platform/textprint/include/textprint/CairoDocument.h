// PDF and PNG files of pages drawn with cairo, for every layer that draws pages (printed forms,
// banded reports). Each file is built in memory and written whole, a document's PNG pages all or
// none; EInOutError names the file that could not be made, or says there were no pages to make it
// from.
#pragma once

#include <cairo.h>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "textprint/Export.h"

// A page's size in points.
struct TCairoPageSize {
    double Width = 0;
    double Height = 0;
};

// A page's image: its size in pixels and the scale from points to pixels.
struct TCairoRaster {
    int Width = 0;
    int Height = 0;
    double Scale = 1;
};

// Pages are counted from 0; `draw` draws page `page` in points.
using TCairoPageDraw = std::function<void(cairo_t* cr, std::size_t page)>;

// One PDF page per page, each of its own size.
TEXTPRINT_API void WriteCairoPdf(std::size_t pageCount, const std::function<TCairoPageSize(std::size_t page)>& size,
                                 const TCairoPageDraw& draw, const std::string& path, const std::string& title);
// The same PDF as bytes in memory; `path` names it in the errors.
[[nodiscard]] TEXTPRINT_API std::string RenderCairoPdf(std::size_t pageCount,
                                                       const std::function<TCairoPageSize(std::size_t page)>& size,
                                                       const TCairoPageDraw& draw, const std::string& path,
                                                       const std::string& title);
// One page as PNG bytes in memory; EInOutError naming `what` when cairo fails.
[[nodiscard]] TEXTPRINT_API std::string RenderCairoPng(const TCairoRaster& raster,
                                                       const std::function<void(cairo_t* cr)>& draw,
                                                       const std::string& what);
// One PNG per page as bytes in memory; `path` names them in the errors.
[[nodiscard]] TEXTPRINT_API std::vector<std::string> RenderCairoPngPages(
    std::size_t pageCount, const std::function<TCairoRaster(std::size_t page)>& raster, const TCairoPageDraw& draw,
    const std::string& path);
// One PNG per page (PngPagePath names them), all or none of them; gives the files written.
TEXTPRINT_API std::vector<std::string> WriteCairoPng(std::size_t pageCount,
                                                     const std::function<TCairoRaster(std::size_t page)>& raster,
                                                     const TCairoPageDraw& draw, const std::string& path);

// PDF and PNG rendering of printed pages through cairo, for people to look at a filled-in form:
// each character sits in its own cell of the page's grid (column by the default pitch at its call,
// row by the line spacing), as in the text output; a font wider than the grid's pitch (a larger
// pitch, expanded) is condensed into the cell. Bold, italic and underline are drawn. The form's
// edge is outlined and characters outside it are drawn in red. Overlaps follow the page model.
#pragma once

#include <string>
#include <vector>

#include "textprint/Export.h"
#include "textprint/Fontes.h"
#include "textprint/PrintedPage.h"

// One PDF page per printed page. EInOutError when the file cannot be made.
TEXTPRINT_API void RenderPdf(const std::vector<TPrintedPage>& pages, const std::string& path,
                             TAcentuacao accents = TAcentuacao::Manter, const std::string& title = "");
// One PNG per printed page (PngPagePath names them), all or none; gives the files written.
TEXTPRINT_API std::vector<std::string> RenderPng(const std::vector<TPrintedPage>& pages, const std::string& path,
                                                 TAcentuacao accents = TAcentuacao::Manter);
// The same PDF and PNG pages as bytes in memory; `path` names them in the errors.
[[nodiscard]] TEXTPRINT_API std::string PdfBytes(const std::vector<TPrintedPage>& pages, const std::string& path,
                                                 TAcentuacao accents = TAcentuacao::Manter,
                                                 const std::string& title = "");
[[nodiscard]] TEXTPRINT_API std::vector<std::string> PngBytes(const std::vector<TPrintedPage>& pages,
                                                              const std::string& path,
                                                              TAcentuacao accents = TAcentuacao::Manter);
// Hands cairo's and fontconfig's font caches back at exit, once per process, for every layer that
// draws with cairo (the banded reports too); call it before the first drawing of a run.
TEXTPRINT_API void ReleaseFontCachesAtExit();
// Page 1 is the path itself, page n is "<name>-n.png" beside it.
[[nodiscard]] TEXTPRINT_API std::string PngPagePath(const std::string& path, int page);

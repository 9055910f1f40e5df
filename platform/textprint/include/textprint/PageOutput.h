// Writes printed pages to a file in the format its extension names: .txt, .pdf or .png (case
// ignored), a PNG per page all or none. EInOutError for any other extension or when a file cannot
// be written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "textprint/Export.h"
#include "textprint/Fontes.h"
#include "textprint/PrintedPage.h"

TEXTPRINT_API void RenderPagesToFile(const std::vector<TPrintedPage>& pages, const std::string& path,
                                     TAcentuacao accents, const std::string& title);
// The files (path, bytes) the pages make at `path`, in memory: one, or a PNG per page. The same
// errors, nothing written.
[[nodiscard]] TEXTPRINT_API std::vector<std::pair<std::string, std::string>> RenderPagesFiles(
    const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents, const std::string& title);

// Writes printed pages to a file in the format its extension names: .txt, .pdf or .png (case
// ignored). EInOutError for any other extension or when the file cannot be written.
#pragma once

#include <string>
#include <vector>

#include "textprint/Export.h"
#include "textprint/Fontes.h"
#include "textprint/PrintedPage.h"

TEXTPRINT_API void RenderPagesToFile(const std::vector<TPrintedPage>& pages, const std::string& path,
                                     TAcentuacao accents, const std::string& title);

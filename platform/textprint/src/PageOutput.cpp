// Chooses the renderer of a job's output file by its extension; the files are made in memory and
// written together.
#include "textprint/PageOutput.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "textprint/CairoRender.h"
#include "textprint/TextRender.h"

std::vector<std::pair<std::string, std::string>> RenderPagesFiles(const std::vector<TPrintedPage>& pages,
                                                                  const std::string& path, TAcentuacao accents,
                                                                  const std::string& title)
{
    // The extension is compared lower-cased, so "OUT.PDF" is accepted as a PDF.
    const std::string ext = LowerCase(ExtractFileExt(path));
    std::vector<std::pair<std::string, std::string>> files;
    if (ext == ".txt") {
        files.emplace_back(path, RenderPagesText(pages, accents));
    } else if (ext == ".pdf") {
        files.emplace_back(path, PdfBytes(pages, path, accents, title));
    } else if (ext == ".png") {
        // Only PNG entries go into files on this branch, so files.size()+1 is the page number that
        // PngPagePath needs.
        for (std::string& bytes : PngBytes(pages, path, accents)) {
            files.emplace_back(PngPagePath(path, static_cast<int>(files.size()) + 1), std::move(bytes));
        }
    } else {
        throw EInOutError("Formato de impressão desconhecido para \"" + path + "\" (use .txt, .pdf ou .png)");
    }
    return files;
}

void RenderPagesToFile(const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents,
                       const std::string& title)
{
    // Every file is rendered before any is written. An unknown extension or a failed render
    // therefore leaves the disk untouched.
    WriteFilesTogether(RenderPagesFiles(pages, path, accents, title));
}

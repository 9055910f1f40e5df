// Chooses the renderer of a job's output file by its extension.
#include "textprint/PageOutput.h"

#include "rtl/Exceptions.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "textprint/CairoRender.h"
#include "textprint/TextRender.h"

void RenderPagesToFile(const std::vector<TPrintedPage>& pages, const std::string& path, TAcentuacao accents,
                       const std::string& title)
{
    const std::string ext = LowerCase(ExtractFileExt(path));
    if (ext == ".txt") {
        AtomicWriteFile(path, RenderPagesText(pages, accents));
    } else if (ext == ".pdf") {
        RenderPdf(pages, path, accents, title);
    } else if (ext == ".png") {
        (void)RenderPng(pages, path, accents);
    } else {
        throw EInOutError("Formato de impressão desconhecido para \"" + path + "\" (use .txt, .pdf ou .png)");
    }
}

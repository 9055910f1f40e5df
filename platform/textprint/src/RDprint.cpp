// The text printer's job: pages of placements, metrics that follow every write, and the output
// written when a job without preview closes.
#include "textprint/RDprint.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "textprint/PageOutput.h"
#include "textprint/TextRender.h"

TRDprint::TRDprint(TComponent* owner) : TComponent(owner) {}

TRDprint::~TRDprint() = default;

void TRDprint::SetTamanhoQteLinhas(int lines)
{
    // The new value reaches the page being filled; earlier pages keep their own.
    if (lines < 1) {
        throw Exception("Quantidade de linhas inválida: " + IntToStr(lines));
    }
    lines_ = lines;
    UpdateCurrentPage();
}

void TRDprint::SetTamanhoQteColunas(int columns)
{
    if (columns < 1) {
        throw Exception("Quantidade de colunas inválida: " + IntToStr(columns));
    }
    columns_ = columns;
    UpdateCurrentPage();
}

void TRDprint::SetTamanhoQteLPP(TTamanhoQteLPP lpp)
{
    lpp_ = lpp;
    UpdateCurrentPage();
}

void TRDprint::SetFonteTamanhoPadrao(TFonteTamanhoPadrao pitch)
{
    defaultPitch_ = pitch;
    UpdateCurrentPage();
}

void TRDprint::Abrir()
{
    // Opening again while open is refused. Otherwise the pages of the last job are dropped and
    // page 1 starts.
    if (open_) {
        throw Exception("O trabalho de impressão já está aberto");
    }
    pages_.clear();
    open_ = true;
    StartPage();
}

void TRDprint::Fechar()
{
    // Closing a closed job does nothing. open_ is cleared before rendering, so a failed render
    // still leaves the job closed.
    if (!open_) {
        return;
    }
    open_ = false;
    // Output is written only without preview and with a path set.
    if (!preview_ && !output_.empty()) {
        RenderPagesToFile(pages_, output_, accents_, title_);
    }
}

void TRDprint::Novapagina()
{
    RequireOpen();
    // The page exists before OnNewPage runs, so anything the handler prints lands on the new page.
    StartPage();
    if (OnNewPage) {
        OnNewPage(this);
    }
}

void TRDprint::Imp(int row, int col, const std::string& text)
{
    Place(row, col, text, TFonte{}, SemCor, TChamadaImpressao::Imp);
}

void TRDprint::ImpF(int row, int col, const std::string& text, TFonte fonts, std::int32_t colour)
{
    Place(row, col, text, fonts, colour, TChamadaImpressao::ImpF);
}

void TRDprint::ImpD(int row, int col, const std::string& text, TFonte fonts, std::int32_t colour)
{
    // The last character lands on col. For example, "abc" at column 20 starts at column 18.
    Place(row, col - Length(text) + 1, text, fonts, colour, TChamadaImpressao::ImpD);
}

void TRDprint::LinhaH(int row, int col1, int col2, std::int32_t colour)
{
    // The columns may come in either order. The '-' text gives the text output its line, while
    // cairo draws a rule instead.
    const int first = std::min(col1, col2);
    const int last = std::max(col1, col2);
    Place(row, first, std::string(static_cast<size_t>(last - first + 1), '-'), TFonte{}, colour,
          TChamadaImpressao::LinhaH);
}

const TPrintedPage& TRDprint::Page(int page) const
{
    // Pages count from 1.
    if (page < 1 || page > PageCount()) {
        throw EListError("Página " + IntToStr(page) + " inexistente (" + IntToStr(PageCount()) +
                         " página(s) impressa(s))");
    }
    return pages_[static_cast<size_t>(page - 1)];
}

std::string TRDprint::At(int page, int row, int col) const
{
    return Page(page).At(row, col);
}

std::string TRDprint::RowText(int page, int row) const
{
    return Page(page).RowText(row);
}

std::vector<TTextHit> TRDprint::Find(const std::string& text) const
{
    std::vector<TTextHit> hits;
    const std::u32string needle = ToUtf32(text);
    // An empty needle finds nothing.
    if (needle.empty()) {
        return hits;
    }
    for (int page = 1; page <= PageCount(); ++page) {
        for (const auto& [row, cells] : Page(page).Overlay()) {
            std::u32string line;
            for (int col = 1; col <= cells.LastCol(); ++col) {
                const char32_t ch = cells.At(col).Ch;
                line.push_back(ch == 0 ? U' ' : ch);
            }
            // The search resumes one character after each hit, so overlapping matches count: "aa"
            // in "aaa" is found at columns 1 and 2. Blank cells match spaces, and columns count
            // from 1.
            for (size_t at = line.find(needle); at != std::u32string::npos; at = line.find(needle, at + 1)) {
                hits.push_back({page, row, static_cast<int>(at) + 1});
            }
        }
    }
    return hits;
}

std::string TRDprint::PagesText() const
{
    return RenderPagesText(pages_);
}

void TRDprint::Place(int row, int col, const std::string& text, TFonte fonts, std::int32_t colour,
                     TChamadaImpressao call)
{
    RequireOpen();
    TPlacement p;
    p.Row = row;
    p.Col = col;
    p.Text = text;
    p.Width = Length(text);
    p.Fonts = fonts;
    p.Colour = colour;
    // The pitch is taken when the text is placed, so a later change of default pitch does not move
    // text already placed.
    p.DefaultPitch = defaultPitch_;
    p.Call = call;
    // Text always goes on the last page.
    pages_.back().Placements.push_back(std::move(p));
}

void TRDprint::RequireOpen() const
{
    if (!open_) {
        throw Exception("O trabalho de impressão não foi aberto");
    }
}

void TRDprint::StartPage()
{
    pages_.emplace_back();
    UpdateCurrentPage();
}

void TRDprint::UpdateCurrentPage()
{
    // Before Abrir there is no page; the setters only store their values, and StartPage copies
    // them into each new page.
    if (!open_ || pages_.empty()) {
        return;
    }
    TPrintedPage& page = pages_.back();
    page.Lines = lines_;
    page.Columns = columns_;
    page.Lpp = lpp_;
    page.DefaultPitch = defaultPitch_;
}

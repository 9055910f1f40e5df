// A printed page as the printer keeps it: every placement in call order, never clipped, with the
// page metrics in effect when it ended. What shows in a cell follows one rule: the last placement
// with a non-blank character there wins, so blanks of a later text never erase an earlier one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "textprint/Export.h"
#include "textprint/Fontes.h"

enum class TChamadaImpressao { Imp, ImpF, ImpD, LinhaH };

// A character that a printer or a terminal reads as a command, never as a letter: the controls
// below a blank, DEL and the C1 controls (U+0080 to U+009F, CSI among them). Every output prints a
// blank in its place, so that no text from the data drives the device.
TEXTPRINT_API bool IsPrinterControl(char32_t ch);
// `text` with each printer control a blank and, as the text printer reads it, each byte that is not
// UTF-8 a U+FFFD.
TEXTPRINT_API std::string BlankPrinterControls(const std::string& text);

struct TEXTPRINT_API TPlacement {
    int Row = 1;
    int Col = 1;  // first cell, also for ImpD; may lie outside the page
    std::string Text;
    int Width = 0;  // in characters
    TFonte Fonts;
    std::int32_t Colour = 0;
    TFonteTamanhoPadrao DefaultPitch = S10cpp;  // the job's default pitch at the call
    TChamadaImpressao Call = TChamadaImpressao::Imp;
};

// The visible character of a cell and the placement (index on its page) that put it there.
struct TVisibleCell {
    char32_t Ch = 0;  // 0: nothing visible
    int Placement = -1;
};

// One row's visible cells from FirstCol on.
struct TEXTPRINT_API TRowCells {
    int FirstCol = 1;
    std::vector<TVisibleCell> Cells;

    [[nodiscard]] int LastCol() const { return FirstCol + static_cast<int>(Cells.size()) - 1; }
    [[nodiscard]] TVisibleCell At(int col) const;
};

class TEXTPRINT_API TPrintedPage {
public:
    int Lines = 66;
    int Columns = 80;
    TTamanhoQteLPP Lpp = Seis;
    TFonteTamanhoPadrao DefaultPitch = S10cpp;
    std::vector<TPlacement> Placements;

    // Visible cells of every row that any placement touches, rows ascending.
    [[nodiscard]] std::map<int, TRowCells> Overlay() const;
    [[nodiscard]] TRowCells RowCells(int row) const;

    [[nodiscard]] std::string At(int row, int col) const;                 // one character; a blank when none shows
    [[nodiscard]] const TPlacement* PlacementAt(int row, int col) const;  // null when none shows
    // Columns 1 up to the last visible character (past the page's last column too), blanks between.
    [[nodiscard]] std::string RowText(int row) const;
};

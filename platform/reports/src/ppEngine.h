// The layout of one print: bands into pages. Components emit atoms (one text line or one shape,
// placed relative to their band) into a band's content; the engine puts contents on pages, moves
// a band that does not fit to a new page and splits only a band taller than a whole page.
#pragma once

#include <memory>
#include <vector>

#include "TextMetrics.h"
#include "reports/ppReport.h"

struct TppAtom {
    bool IsText = true;
    bool IsImage = false;  // a picture (IsText false)
    TppPageText Text;      // X from the left margin, Y from the top of the band
    TppPageShape Shape;
    TppPageImage Image;
    // Texts are aligned again when placed, once a system variable knows its text.
    const TppSystemVariable* Variable = nullptr;
    TppTextAlignment Alignment = TppTextAlignment::taLeftJustify;
    double BoxLeft = 0;
    double BoxWidth = 0;
    bool FillsHeight = false;  // a shape that covers the band's printed height

    [[nodiscard]] double Top() const { return IsText ? Text.Y : IsImage ? Image.Y : Shape.Y; }
    [[nodiscard]] double Bottom() const
    {
        return IsText ? Text.Y + Text.Height : IsImage ? Image.Y + Image.Height : Shape.Y + Shape.Height;
    }
};

struct TppBandContent {
    std::vector<TppAtom> Atoms;
    double Height = 0;  // as designed, then as printed
    double Grow = 0;    // how much a stretching memo needs beyond the designed height
};

class TppEngine {
public:
    explicit TppEngine(TppReport& report);
    ~TppEngine();

    [[nodiscard]] std::vector<TppPage> Run();

    // For the components' Emit.
    [[nodiscard]] TTextMetrics& Metrics() { return metrics_; }
    [[nodiscard]] double BandWidth() const { return setup_.PrintableWidth(); }
    // An empty text prints nothing.
    void AddText(TppBandContent& content, const TppCustomText& item, const std::string& text, double top);
    void AddVariable(TppBandContent& content, const TppSystemVariable& item);
    void AddShape(TppBandContent& content, TppPageShape shape, bool fillsHeight);
    void AddImage(TppBandContent& content, TppPageImage image);

private:
    struct TFixUp {
        size_t Page;
        size_t Text;
        TppAtom Atom;
    };

    [[nodiscard]] TppAtom textAtom(const TppCustomText& item, const std::string& text, double top);
    [[nodiscard]] TppBandContent layout(TppBand& band);
    void printBody(TppBand* band);
    void placeBody(TppBandContent content);
    void put(const TppBandContent& content, double top);
    void startPage();
    void finishPage();
    // Sets the measured width and X within the atom's box, `left` millimetres from the paper's edge.
    void align(TppPageText& text, const TppAtom& atom, double left);

    TppReport& report_;
    const TppPrinterSetup& setup_;
    TTextMetrics metrics_;
    TDateTime moment_ = 0;
    std::vector<TppPage> pages_;
    std::vector<TFixUp> fixUps_;
    double y_ = 0;
    double bodyTop_ = 0;
    double footerTop_ = 0;
};

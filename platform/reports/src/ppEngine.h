// The layout of one print: bands into pages. Components emit atoms (one text line or one shape,
// placed relative to their band) into a band's content; the engine puts contents on pages, moves
// a band that does not fit to a new page and splits only a band taller than a whole page.
#pragma once

#include <memory>
#include <vector>

#include "TextMetrics.h"
#include "db/DataSet.h"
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

// The rows of a pipeline, walked with the dataset's controls disabled; the cursor goes back.
class TRowWalk {
public:
    explicit TRowWalk(TppDBPipeline* pipeline);
    ~TRowWalk();
    TRowWalk(const TRowWalk&) = delete;
    TRowWalk& operator=(const TRowWalk&) = delete;

    [[nodiscard]] TDataSet* DataSet() const { return ds_; }
    [[nodiscard]] bool Eof() const { return ds_ == nullptr || ds_->Eof(); }
    void Next() { ds_->Next(); }

private:
    TDataSet* ds_ = nullptr;
    TBookmark bookmark_;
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
    // A child report's title, one detail per row of its pipeline and its summary, stacked from 0.
    [[nodiscard]] TppBandContent LayoutChild(TppReport& child);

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
    void startGroup(TppGroup& group);
    void endGroup(TppGroup& group);
    void flushKept();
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
    // The bands of a group kept together, laid out but not yet placed.
    struct TKept {
        TppBand* Band;
        TppBandContent Content;
    };
    std::vector<TKept> kept_;
    TppGroup* keeping_ = nullptr;
    double y_ = 0;
    double bodyTop_ = 0;
    double footerTop_ = 0;
};

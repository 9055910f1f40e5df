// The QuickReport-like family: a report (TQuickRep) of bands (page header, column header, detail,
// page footer) holding printable items (labels, field texts, system data, images, shapes), all
// placed in screen pixels at 96 per inch from the band's top left. Prepare lays them out into the
// same pages as the banded reports (ppPage.h), so the text dump, the PDF and the PNG serve both.
// Items and bands can be created and freed at run time; report and bands have BeforePrint.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reports/ppPage.h"
#include "rtl/Component.h"
#include "vcl/Graphics.h"

class TDataSet;
class TQuickRep;
class TQRBand;

enum TQRBandType { rbPageHeader, rbColumnHeader, rbDetail, rbPageFooter };

using TQRReportBeforePrintEvent = std::function<void(TQuickRep* Sender, bool& PrintReport)>;
using TQRBandBeforePrintEvent = std::function<void(TQRBand* Sender, bool& PrintBand)>;

// The page: A4, margins in millimetres. Pixel sizes are those of the screen at 96 per inch.
class REPORTS_API TQRPage {
public:
    [[nodiscard]] TppOrientation Orientation() const { return orientation_; }
    void SetOrientation(TppOrientation o) { orientation_ = o; }
    [[nodiscard]] const std::string& PaperSize() const { return paperSize_; }
    void SetPaperSize(const std::string& name);  // "A4"; EConvertError for another
    [[nodiscard]] int Columns() const { return columns_; }
    void SetColumns(int n) { columns_ = n; }
    [[nodiscard]] bool Continuous() const { return continuous_; }
    void SetContinuous(bool v) { continuous_ = v; }
    [[nodiscard]] double LeftMargin() const { return left_; }
    void SetLeftMargin(double mm) { left_ = mm; }
    [[nodiscard]] double RightMargin() const { return right_; }
    void SetRightMargin(double mm) { right_ = mm; }
    [[nodiscard]] double TopMargin() const { return top_; }
    void SetTopMargin(double mm) { top_ = mm; }
    [[nodiscard]] double BottomMargin() const { return bottom_; }
    void SetBottomMargin(double mm) { bottom_ = mm; }
    [[nodiscard]] double Width() const;   // millimetres, as oriented
    [[nodiscard]] double Height() const;  // millimetres, as oriented

private:
    TppOrientation orientation_ = TppOrientation::poPortrait;
    std::string paperSize_ = "A4";
    int columns_ = 1;
    bool continuous_ = false;
    double left_ = 10;
    double right_ = 10;
    double top_ = 10;
    double bottom_ = 10;
};

struct TQROptions {
    bool FirstPageHeader = true;
    bool LastPageFooter = true;
};

// Shows a prepared report; it returns when the user closes the preview.
using TQRPreviewHook = std::function<void(TQuickRep& report)>;
// Process-wide; gives back the previous hook so a test or the host can restore it.
REPORTS_API TQRPreviewHook SetQRPreview(TQRPreviewHook hook);
[[nodiscard]] REPORTS_API const TQRPreviewHook& QRPreview();

class REPORTS_API TQuickRep : public TComponent {
public:
    explicit TQuickRep(TComponent* owner);
    ~TQuickRep() override;

    [[nodiscard]] TppFont& Font() { return font_; }
    TQRPage& Page() { return page_; }
    [[nodiscard]] const TQRPage& Page() const { return page_; }
    TQROptions& Options() { return options_; }
    [[nodiscard]] bool PrintIfEmpty() const { return printIfEmpty_; }
    void SetPrintIfEmpty(bool v) { printIfEmpty_ = v; }
    [[nodiscard]] bool PreviewZoomToFit() const { return zoomToFit_; }
    void SetPreviewZoomToFit(bool v) { zoomToFit_ = v; }
    [[nodiscard]] const std::string& ReportTitle() const { return reportTitle_; }
    void SetReportTitle(const std::string& t) { reportTitle_ = t; }

    // The rows the detail band prints, one printing per row; nullptr prints it once.
    [[nodiscard]] TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);

    // The printable width in whole pixels (718 on A4 portrait with 10 mm margins, 1046 landscape)
    // and the left margin in pixels.
    [[nodiscard]] int BandWidth() const;
    [[nodiscard]] int LeftMarginPixels() const;

    [[nodiscard]] int BandCount() const { return static_cast<int>(bands_.size()); }
    [[nodiscard]] TQRBand* Bands(int i) const { return bands_.at(static_cast<size_t>(i)); }
    // The first enabled band of that type, nullptr when there is none.
    [[nodiscard]] TQRBand* BandOfType(TQRBandType type) const;

    // Lays the bands out into Pages() (BeforePrint of the report first; false leaves no page).
    void Prepare();
    [[nodiscard]] const std::vector<TppPage>& Pages() const { return pages_; }
    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }
    // Prepares, then shows the pages through the preview hook; without one they become a job of
    // the captured printer (device "Preview").
    void Preview();
    // Prepares and sends the pages to the captured printer (device "Printer").
    void Print();

    TQRReportBeforePrintEvent BeforePrint;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TQRBand;
    void addBand(TQRBand* band);
    void removeBand(TQRBand* band);

    TppFont font_;
    TQRPage page_;
    TQROptions options_;
    bool printIfEmpty_ = true;
    bool zoomToFit_ = false;
    std::string reportTitle_;
    TDataSet* dataSet_ = nullptr;
    std::vector<TQRBand*> bands_;
    std::vector<TppPage> pages_;
};

class TQRPrintable;

class REPORTS_API TQRBand : public TComponent {
public:
    // A band created with a report as its owner belongs to it; SetParent moves it.
    explicit TQRBand(TComponent* owner, TQRBandType type = rbDetail);
    ~TQRBand() override;

    [[nodiscard]] TQuickRep* Parent() const { return report_; }
    void SetParent(TQuickRep* report);
    [[nodiscard]] TQRBandType BandType() const { return type_; }
    void SetBandType(TQRBandType t) { type_ = t; }
    [[nodiscard]] int Height() const { return height_; }
    void SetHeight(int h) { height_ = h; }
    // As wide as the report's printable width.
    [[nodiscard]] int Width() const;
    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

    [[nodiscard]] int ItemCount() const { return static_cast<int>(items_.size()); }
    [[nodiscard]] TQRPrintable* Items(int i) const { return items_.at(static_cast<size_t>(i)); }

    TQRBandBeforePrintEvent BeforePrint;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TQRPrintable;
    friend class TQuickRep;
    TQuickRep* report_ = nullptr;
    TQRBandType type_;
    int height_ = 40;
    TColor color_ = clWhite;
    bool enabled_ = true;
    std::vector<TQRPrintable*> items_;
};

// Something a band prints, placed in pixels from the band's top left. A disabled item prints
// nothing. An item created with a band as its owner is placed on it; SetParent moves it.
class REPORTS_API TQRPrintable : public TComponent {
public:
    explicit TQRPrintable(TComponent* owner);
    ~TQRPrintable() override;

    [[nodiscard]] TQRBand* Parent() const { return band_; }
    void SetParent(TQRBand* band);
    [[nodiscard]] int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    [[nodiscard]] int Top() const { return top_; }
    void SetTop(int v) { top_ = v; }
    [[nodiscard]] int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    [[nodiscard]] int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    void SetBounds(int left, int top, int width, int height);
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }
    [[nodiscard]] int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TQRBand;
    TQRBand* band_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    int width_ = 65;
    int height_ = 17;
    bool enabled_ = true;
    int tag_ = 0;
};

// Text in a font, aligned within [Left, Left + Width], or within the band with AlignToBand.
class REPORTS_API TQRCustomLabel : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    ~TQRCustomLabel() override;

    [[nodiscard]] TppFont& Font() { return font_; }
    [[nodiscard]] const TppFont& Font() const { return font_; }
    [[nodiscard]] TppTextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TppTextAlignment a) { alignment_ = a; }
    [[nodiscard]] bool AlignToBand() const { return alignToBand_; }
    void SetAlignToBand(bool v) { alignToBand_ = v; }
    [[nodiscard]] bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    [[nodiscard]] bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; }

private:
    TppFont font_;
    TppTextAlignment alignment_ = TppTextAlignment::taLeftJustify;
    bool alignToBand_ = false;
    bool autoSize_ = true;
    bool transparent_ = false;
};

class REPORTS_API TQRLabel : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    ~TQRLabel() override;
    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& c) { caption_ = c; }

private:
    std::string caption_;
};

// A field of a dataset's current row, as the field displays it.
class REPORTS_API TQRDBText : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    ~TQRDBText() override;
    [[nodiscard]] TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    [[nodiscard]] const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& f) { dataField_ = f; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* dataSet_ = nullptr;
    std::string dataField_;
};

enum TQRSysDataType { qrsDate, qrsTime, qrsDateTime, qrsPageNumber };

// The moment the report was prepared, or the page number.
class REPORTS_API TQRSysData : public TQRCustomLabel {
public:
    using TQRCustomLabel::TQRCustomLabel;
    ~TQRSysData() override;
    [[nodiscard]] TQRSysDataType Data() const { return data_; }
    void SetData(TQRSysDataType d) { data_ = d; }

private:
    TQRSysDataType data_ = qrsDateTime;
};

class REPORTS_API TQRImage : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    ~TQRImage() override;
    TPicture& Picture() { return picture_; }
    [[nodiscard]] const TPicture& Picture() const { return picture_; }
    [[nodiscard]] bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }

private:
    TPicture picture_;
    bool stretch_ = false;
};

enum TQRShapeType { qrsRectangle, qrsHorLine, qrsVertLine };

class REPORTS_API TQRShape : public TQRPrintable {
public:
    using TQRPrintable::TQRPrintable;
    ~TQRShape() override;
    [[nodiscard]] TQRShapeType Shape() const { return shape_; }
    void SetShape(TQRShapeType s) { shape_ = s; }
    [[nodiscard]] TColor PenColor() const { return penColor_; }
    void SetPenColor(TColor c) { penColor_ = c; }
    [[nodiscard]] int PenWidth() const { return penWidth_; }
    void SetPenWidth(int w) { penWidth_ = w; }
    [[nodiscard]] TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor c) { brushColor_ = c; }

private:
    TQRShapeType shape_ = qrsRectangle;
    TColor penColor_ = clBlack;
    int penWidth_ = 1;
    TColor brushColor_ = clWhite;
};

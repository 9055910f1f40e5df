// Components and their band: each side hears when the other is freed, so neither keeps a
// dangling pointer whatever the owners free first.
#include "reports/ppCtrls.h"

#include <algorithm>

#include "TextMetrics.h"
#include "ppEngine.h"
#include "reports/ppBands.h"
#include "rtl/SysUtils.h"

// A component owned by a band places itself on it at construction, appended after the band's
// earlier components.
TppComponent::TppComponent(TComponent* owner) : TComponent(owner)
{
    if (auto* band = dynamic_cast<TppBand*>(owner)) {
        SetBand(band);
    }
}

TppComponent::~TppComponent()
{
    // Leaving the band removes the component from the band's list; if the band was freed first,
    // band_ is already null and nothing is called.
    SetBand(nullptr);
}

void TppComponent::SetBand(TppBand* band)
{
    if (band == band_) {
        return;
    }
    // A move between bands removes the component from the old list before appending it to the new
    // one, so it is never on two bands at once.
    if (band_ != nullptr) {
        band_->removeObject(this);
    }
    band_ = band;
    if (band_ != nullptr) {
        band_->addObject(this);
        band_->FreeNotification(this);
        FreeNotification(band_);
    }
}

void TppComponent::SetBounds(double left, double top, double width, double height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TppComponent::SetShiftRelativeTo(TppComponent* component)
{
    if (component == shiftRelativeTo_) {
        return;
    }
    // The engine's layout moves this component down by however far the target moved, but only when
    // the target comes earlier on the same band.
    shiftRelativeTo_ = component;
    if (component != nullptr) {
        // Only the new target is asked to notify when freed; Notification then clears
        // shiftRelativeTo_.
        component->FreeNotification(this);
    }
}

void TppComponent::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == band_) {
        band_ = nullptr;
    }
    if (operation == TOperation::opRemove && component == shiftRelativeTo_) {
        shiftRelativeTo_ = nullptr;
    }
}

TppCustomText::~TppCustomText() = default;

double TppCustomText::TextWidth(const std::string& text) const
{
    TTextMetrics metrics;
    return metrics.Width(font_, text);
}

TppLabel::~TppLabel() = default;

void TppLabel::Emit(TppEngine& engine, TppBandContent& content) const
{
    engine.AddText(content, *this, caption_, Top());
}

TppSystemVariable::~TppSystemVariable() = default;

// The engine passes pageCount as 0 while placing and the real count later, when it fixes up the
// texts. With an empty displayFormat_, vtPageNo on page 3 gives "3", and vtDateTime joins the
// short date format and the long time format with one space.
std::string TppSystemVariable::TextFor(TDateTime printed, int pageNo, int pageCount) const
{
    const bool formatted = !displayFormat_.empty();
    switch (varType_) {
        case TppVarType::vtDate:
            return formatted ? FormatDateTime(displayFormat_, printed) : DateToStr(printed);
        case TppVarType::vtTime:
            return formatted ? FormatDateTime(displayFormat_, printed) : TimeToStr(printed);
        case TppVarType::vtDateTime:
        case TppVarType::vtPrintDateTime:
            return FormatDateTime(
                formatted ? displayFormat_ : FormatSettings.ShortDateFormat + " " + FormatSettings.LongTimeFormat,
                printed);
        case TppVarType::vtPageNo:
            return formatted ? FormatFloat(displayFormat_, pageNo) : IntToStr(pageNo);
        case TppVarType::vtPageCount:
            return formatted ? FormatFloat(displayFormat_, pageCount) : IntToStr(pageCount);
    }
    // A varType_ outside the listed kinds yields an empty text.
    return "";
}

void TppSystemVariable::Emit(TppEngine& engine, TppBandContent& content) const
{
    engine.AddVariable(content, *this);
}

TppShape::~TppShape() = default;

void TppShape::Emit(TppEngine& engine, TppBandContent& content) const
{
    TppPageShape shape;
    shape.Kind = TppShapeKind::skRectangle;
    // With parentWidth_ the rectangle spans the band's printable width from X 0, ignoring its own
    // Left and Width; parentHeight_ asks the engine to stretch it down to the band's printed
    // height.
    shape.X = parentWidth_ ? 0 : Left();
    shape.Y = Top();
    shape.Width = parentWidth_ ? engine.BandWidth() : Width();
    shape.Height = Height();
    shape.PenColor = penColor_;
    shape.PenWidth = penWidth_;
    shape.BrushColor = brushColor_;
    shape.Clear = brushClear_;
    shape.Name = Name();
    engine.AddShape(content, std::move(shape), parentHeight_);
}

TppLine::~TppLine() = default;

void TppLine::Emit(TppEngine& engine, TppBandContent& content) const
{
    TppPageShape shape;
    shape.Kind = TppShapeKind::skLine;
    const double left = parentWidth_ ? 0 : Left();
    const double width = parentWidth_ ? engine.BandWidth() : Width();
    shape.X = left;
    shape.Y = Top();
    // A line is drawn as one edge of the component's box. Top and bottom lines set only a width,
    // and left and right lines only a height. For example, lpRight with Left 10 and Width 40 draws
    // at X 50.
    switch (position_) {
        case TppLinePosition::lpTop:
            shape.Width = width;
            break;
        case TppLinePosition::lpBottom:
            shape.Y = Top() + Height();
            shape.Width = width;
            break;
        case TppLinePosition::lpLeft:
            shape.Height = Height();
            break;
        case TppLinePosition::lpRight:
            shape.X = left + width;
            shape.Height = Height();
            break;
    }
    shape.PenColor = penColor_;
    shape.PenWidth = weight_;
    // Every line is marked Clear and passes fillsHeight false, so it never follows the band's
    // grown height.
    shape.Clear = true;
    shape.Name = Name();
    engine.AddShape(content, std::move(shape), false);
}

TppImage::~TppImage() = default;

void TppImage::Emit(TppEngine& engine, TppBandContent& content) const
{
    // An image with no picture bytes adds nothing to the band.
    if (picture_.empty()) {
        return;
    }
    TppPageImage image;
    image.X = Left();
    image.Y = Top();
    image.Width = Width();
    image.Height = Height();
    image.Bytes = picture_;
    image.Stretch = stretch_;
    image.Name = Name();
    engine.AddImage(content, std::move(image));
}

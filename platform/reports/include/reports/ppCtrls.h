// The printable components of a band: the base (position, size, visibility, its band), texts with a
// font and an alignment (labels, system variables), shapes and lines. A component created with a
// band as its owner is placed on that band; SetBand moves it. Positions are relative to the band.
#pragma once

#include <string>
#include <vector>

#include "reports/ppTypes.h"
#include "rtl/Component.h"
#include "rtl/DateTime.h"

class TppBand;
class TppEngine;
struct TppBandContent;

class REPORTS_API TppComponent : public TComponent {
public:
    explicit TppComponent(TComponent* owner);
    ~TppComponent() override;

    [[nodiscard]] TppBand* Band() const { return band_; }
    void SetBand(TppBand* band);

    [[nodiscard]] double Left() const { return left_; }
    void SetLeft(double v) { left_ = v; }
    [[nodiscard]] double Top() const { return top_; }
    void SetTop(double v) { top_ = v; }
    [[nodiscard]] double Width() const { return width_; }
    void SetWidth(double v) { width_ = v; }
    [[nodiscard]] double Height() const { return height_; }
    void SetHeight(double v) { height_ = v; }
    void SetBounds(double left, double top, double width, double height);
    [[nodiscard]] bool Visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    // An earlier component of the same band whose stretching moves this one down by as much (the
    // line under a memo stays under it); its freeing clears the reference.
    [[nodiscard]] TppComponent* ShiftRelativeTo() const { return shiftRelativeTo_; }
    void SetShiftRelativeTo(TppComponent* component);

protected:
    friend class TppEngine;
    friend class TppBand;
    // Adds what the component prints for the current row and page to the band's content.
    virtual void Emit(TppEngine& engine, TppBandContent& content) const = 0;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TppBand* band_ = nullptr;
    double left_ = 0;
    double top_ = 0;
    double width_ = 25;
    double height_ = 5;
    bool visible_ = true;
    TppComponent* shiftRelativeTo_ = nullptr;
};

// A component that prints text in one font, aligned within [Left, Left + Width].
class REPORTS_API TppCustomText : public TppComponent {
public:
    using TppComponent::TppComponent;
    ~TppCustomText() override;

    [[nodiscard]] TppFont& Font() { return font_; }
    [[nodiscard]] const TppFont& Font() const { return font_; }
    void SetFont(const TppFont& font) { font_ = font; }
    [[nodiscard]] TppTextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TppTextAlignment a) { alignment_ = a; }
    // How wide `text` prints in this component's font, in millimetres (what a layout leaves it).
    [[nodiscard]] double TextWidth(const std::string& text) const;

private:
    TppFont font_;
    TppTextAlignment alignment_ = TppTextAlignment::taLeftJustify;
};

class REPORTS_API TppLabel : public TppCustomText {
public:
    using TppCustomText::TppCustomText;
    ~TppLabel() override;

    [[nodiscard]] const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    std::string caption_;
};

// The print date or time, the page number or the page count. DisplayFormat, when set, is a
// FormatDateTime mask for dates and times and a FormatFloat mask for page numbers.
class REPORTS_API TppSystemVariable : public TppCustomText {
public:
    using TppCustomText::TppCustomText;
    ~TppSystemVariable() override;

    [[nodiscard]] TppVarType VarType() const { return varType_; }
    void SetVarType(TppVarType t) { varType_ = t; }
    [[nodiscard]] const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& f) { displayFormat_ = f; }

    // The text for a page of a print started at `printed`.
    [[nodiscard]] std::string TextFor(TDateTime printed, int pageNo, int pageCount) const;

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    TppVarType varType_ = TppVarType::vtPrintDateTime;
    std::string displayFormat_;
};

// A rectangle; ParentWidth and ParentHeight make it cover the band's printable width or its
// height as printed (after a memo stretched it).
class REPORTS_API TppShape : public TppComponent {
public:
    using TppComponent::TppComponent;
    ~TppShape() override;

    [[nodiscard]] TppColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TppColor c) { brushColor_ = c; }
    [[nodiscard]] bool BrushClear() const { return brushClear_; }
    void SetBrushClear(bool v) { brushClear_ = v; }
    [[nodiscard]] TppColor PenColor() const { return penColor_; }
    void SetPenColor(TppColor c) { penColor_ = c; }
    [[nodiscard]] double PenWidth() const { return penWidth_; }  // points; 0: no outline
    void SetPenWidth(double v) { penWidth_ = v; }
    [[nodiscard]] bool ParentWidth() const { return parentWidth_; }
    void SetParentWidth(bool v) { parentWidth_ = v; }
    [[nodiscard]] bool ParentHeight() const { return parentHeight_; }
    void SetParentHeight(bool v) { parentHeight_ = v; }

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    TppColor brushColor_ = 0xFFFFFF;
    bool brushClear_ = false;
    TppColor penColor_ = 0;
    double penWidth_ = 0.25;
    bool parentWidth_ = false;
    bool parentHeight_ = false;
};

enum class TppLinePosition { lpTop, lpBottom, lpLeft, lpRight };

// A line along one edge of the component's box.
class REPORTS_API TppLine : public TppComponent {
public:
    using TppComponent::TppComponent;
    ~TppLine() override;

    [[nodiscard]] TppLinePosition Position() const { return position_; }
    void SetPosition(TppLinePosition p) { position_ = p; }
    [[nodiscard]] double Weight() const { return weight_; }  // points
    void SetWeight(double v) { weight_ = v; }
    [[nodiscard]] TppColor PenColor() const { return penColor_; }
    void SetPenColor(TppColor c) { penColor_ = c; }
    [[nodiscard]] bool ParentWidth() const { return parentWidth_; }
    void SetParentWidth(bool v) { parentWidth_ = v; }

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    TppLinePosition position_ = TppLinePosition::lpTop;
    double weight_ = 0.75;
    TppColor penColor_ = 0;
    bool parentWidth_ = false;
};

// A picture (PNG bytes) in the component's box; Stretch fills the box, otherwise it keeps its own
// size in pixels at 96 per inch. An empty picture prints nothing.
class REPORTS_API TppImage : public TppComponent {
public:
    using TppComponent::TppComponent;
    ~TppImage() override;

    [[nodiscard]] const std::string& Picture() const { return picture_; }
    void SetPicture(std::string bytes) { picture_ = std::move(bytes); }
    [[nodiscard]] bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; }

protected:
    void Emit(TppEngine& engine, TppBandContent& content) const override;

private:
    std::string picture_;
    bool stretch_ = false;
};

// Cell styles and the canvas a custom-draw handler paints on. A TcxStyle sets only what was assigned
// (colour, text colour, font style); TcxCanvas records the font and brush the cell ends up with.
#pragma once

#include "grid/Export.h"
#include "rtl/Component.h"
#include "vcl/Graphics.h"

class GRID_API TcxStyle : public TComponent {
public:
    explicit TcxStyle(TComponent* owner) : TComponent(owner) {}
    ~TcxStyle() override;

    // clDefault means "not assigned": the cell keeps what it had.
    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    [[nodiscard]] TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor c) { textColor_ = c; }
    TFont& Font() { return font_; }
    [[nodiscard]] const TFont& Font() const { return font_; }
    [[nodiscard]] bool FontAssigned() const { return fontAssigned_; }
    void SetFontAssigned(bool v) { fontAssigned_ = v; }

private:
    TColor color_ = clDefault;
    TColor textColor_ = clDefault;
    TFont font_;
    bool fontAssigned_ = false;
};

class GRID_API TcxStyleRepository : public TComponent {
public:
    explicit TcxStyleRepository(TComponent* owner) : TComponent(owner) {}
    ~TcxStyleRepository() override;
    TcxStyle* CreateStyle();  // owned by the repository
};

class GRID_API TcxBrush {
public:
    explicit TcxBrush(TCanvas& canvas) : canvas_(canvas) {}
    [[nodiscard]] TColor Color() const { return canvas_.BrushColor(); }
    void SetColor(TColor c) { canvas_.SetBrushColor(c); }

private:
    TCanvas& canvas_;
};

// The grid's wrapper of a canvas, as the custom-draw handlers receive it.
class GRID_API TcxCanvas : public TObject {
public:
    explicit TcxCanvas(TCanvas& canvas) : canvas_(canvas), brush_(canvas) {}
    ~TcxCanvas() override;

    TCanvas& Canvas() { return canvas_; }
    TFont& Font() { return canvas_.Font(); }
    TcxBrush& Brush() { return brush_; }
    void FillRect(const TRect& r) { canvas_.FillRect(r); }
    void TextOut(int x, int y, const std::string& text) { canvas_.TextOut(x, y, text); }

private:
    TCanvas& canvas_;
    TcxBrush brush_;
};

// What one data cell looked like once drawn: tests read it back per row and column.
struct GRID_API TcxGridCellStyle {
    std::string Text;
    TColor FontColor = clWindowText;
    TFontStyles FontStyle;
    TColor BrushColor = clWindow;
    bool Selected = false;
    bool DrawnByHandler = false;  // the handler set ADone
};

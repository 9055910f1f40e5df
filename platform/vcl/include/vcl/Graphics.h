// Colours, fonts, pictures and a recording canvas. Colours are the original's numbers (BGR order,
// system colours with the high byte set); painting is recorded as operations that tests can read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "rtl/Object.h"
#include "rtl/Set.h"
#include "vcl/Export.h"

using TColor = std::int32_t;

// A colour from its red, green and blue parts (0 to 255 each).
[[nodiscard]] constexpr TColor RGB(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBackground = static_cast<TColor>(0xFF000001u);
inline constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000002u);
inline constexpr TColor clMenu = static_cast<TColor>(0xFF000004u);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000006u);
inline constexpr TColor clMenuText = static_cast<TColor>(0xFF000007u);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000Eu);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010u);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011u);
inline constexpr TColor clBtnText = static_cast<TColor>(0xFF000012u);
inline constexpr TColor clInfoText = static_cast<TColor>(0xFF000017u);
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018u);
inline constexpr TColor clGradientActiveCaption = static_cast<TColor>(0xFF00001Bu);
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;

class VCL_API TFont : public TObject {
public:
    TFont() = default;
    ~TFont() override;

    [[nodiscard]] TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    [[nodiscard]] int Size() const { return size_; }
    void SetSize(int s) { size_ = s; }
    [[nodiscard]] TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles s) { style_ = s; }
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(const std::string& n) { name_ = n; }
    void Assign(const TFont& other);

private:
    TColor color_ = clWindowText;
    int size_ = 8;
    TFontStyles style_;
    std::string name_ = "MS Sans Serif";
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    [[nodiscard]] int Width() const { return Right - Left; }
    [[nodiscard]] int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

[[nodiscard]] inline TRect Rect(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

[[nodiscard]] inline TPoint Point(int x, int y)
{
    return {x, y};
}

// One recorded painting step.
struct TCanvasOp {
    enum Kind { FillRect, FrameRect, TextOut, TextRect } kind = FillRect;
    TRect rect;
    int x = 0;
    int y = 0;
    std::string text;
    TColor fontColor = clWindowText;
    TFontStyles fontStyle;
    TColor brushColor = clWhite;
};

// Text metrics are fixed per font size (no real fonts): every character is as wide as the others.
class VCL_API TCanvas : public TObject {
public:
    TCanvas() = default;
    ~TCanvas() override;

    TFont& Font() { return font_; }
    [[nodiscard]] TColor BrushColor() const { return brushColor_; }
    void SetBrushColor(TColor c) { brushColor_ = c; }

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void TextOut(int x, int y, const std::string& text);
    void TextRect(const TRect& clip, int x, int y, const std::string& text);  // fills `clip` first
    [[nodiscard]] int TextWidth(const std::string& text) const;
    [[nodiscard]] int TextHeight(const std::string& text) const;

    [[nodiscard]] const std::vector<TCanvasOp>& Ops() const { return ops_; }
    // The texts drawn, in order: what a test reads as "what the control shows".
    [[nodiscard]] std::vector<std::string> Texts() const;
    void Clear() { ops_.clear(); }

private:
    void record(TCanvasOp::Kind kind, const TRect& r, int x, int y, const std::string& text);

    TFont font_;
    TColor brushColor_ = clWhite;
    std::vector<TCanvasOp> ops_;
};

// A picture as its bytes; the size is read from a PNG or BMP header, other formats give 0 x 0.
class VCL_API TPicture : public TObject {
public:
    TPicture() = default;
    ~TPicture() override;

    void LoadFromFile(const std::string& path);
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    void SetBytes(std::string bytes);
    void Assign(const TPicture& other)
    {
        SetBytes(other.bytes_);
        stock_ = other.stock_;
    }
    void Clear()
    {
        SetBytes({});
        stock_.clear();
    }
    [[nodiscard]] const std::string& Bytes() const { return bytes_; }
    // A small glyph of the window system's own stock ("search", "first", "prior", "next", "last",
    // "add", "remove", "change", "expand", "collapse", "select-all", "select-none", "invert",
    // "spreadsheet", "up", "down", "stores", "refresh", "error"), which it draws in its desktop's colours, instead of
    // the bytes of a bitmap.
    [[nodiscard]] const std::string& Stock() const { return stock_; }
    void SetStock(const std::string& name)
    {
        SetBytes({});
        stock_ = name;
    }
    [[nodiscard]] bool Empty() const { return bytes_.empty() && stock_.empty(); }
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }

private:
    std::string stock_;
    std::string bytes_;
    int width_ = 0;
    int height_ = 0;
};

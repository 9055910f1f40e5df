// Fonts, the recording canvas and pictures. Text metrics are fixed per font size, so painting
// positions are the same on every machine.
#include "vcl/Graphics.h"

#include <fstream>
#include <iterator>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

// TFont copies its colour, size, style and name as one unit. TCanvas draws nothing: each call is
// stored as an op holding the font colour, font style and brush colour of that moment, so later
// font changes leave earlier ops as they were. Text sizes come only from the font size, and Texts
// lists the text ops in call order. TPicture keeps the raw file bytes and reads the width and
// height from a PNG or BMP header whenever the bytes are replaced.
TFont::~TFont() = default;

void TFont::Assign(const TFont& other)
{
    color_ = other.color_;
    size_ = other.size_;
    style_ = other.style_;
    name_ = other.name_;
}

TCanvas::~TCanvas() = default;

// Font and brush are read when the op is recorded, so setting the font after a call does not
// recolour ops already stored.
void TCanvas::record(TCanvasOp::Kind kind, const TRect& r, int x, int y, const std::string& text)
{
    TCanvasOp op;
    op.kind = kind;
    op.rect = r;
    op.x = x;
    op.y = y;
    op.text = text;
    op.fontColor = font_.Color();
    op.fontStyle = font_.Style();
    op.brushColor = brushColor_;
    ops_.push_back(op);
}

void TCanvas::FillRect(const TRect& r)
{
    record(TCanvasOp::FillRect, r, 0, 0, {});
}

void TCanvas::FrameRect(const TRect& r)
{
    record(TCanvasOp::FrameRect, r, 0, 0, {});
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    // The rect covers the measured text. With size 8, "abc" at (10,5) has width 3*7=21 and height
    // 11, giving Rect(10,5,31,16).
    record(TCanvasOp::TextOut, Rect(x, y, x + TextWidth(text), y + TextHeight(text)), x, y, text);
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const std::string& text)
{
    record(TCanvasOp::TextRect, clip, x, y, text);
}

int TCanvas::TextWidth(const std::string& text) const
{
    // Width is 7/8 of the size, rounded: size 8 gives (56+4)/8=7 and size 12 gives (84+4)/8=11. A
    // size of zero or less uses 7.
    const int charWidth = font_.Size() > 0 ? (font_.Size() * 7 + 4) / 8 : 7;
    return Length(text) * charWidth;
}

int TCanvas::TextHeight(const std::string&) const
{
    const int size = font_.Size() > 0 ? font_.Size() : 8;
    // Height is 4/3 of the size, rounded: 8 gives 34/3=11 and 12 gives 50/3=16. The text is
    // ignored, so every string has the same height.
    return (size * 4 + 2) / 3;
}

std::vector<std::string> TCanvas::Texts() const
{
    std::vector<std::string> texts;
    for (const TCanvasOp& op : ops_) {
        // Only TextOut and TextRect ops carry text; fill and frame ops are skipped.
        if (op.kind == TCanvasOp::TextOut || op.kind == TCanvasOp::TextRect) {
            texts.push_back(op.text);
        }
    }
    return texts;
}

TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A file that cannot be opened raises EInOutError, and the current bytes and size are
        // kept.
        throw EInOutError("Cannot open file \"" + path + "\"");
    }
    // The whole file is read unchanged in binary mode, then SetBytes parses the header.
    SetBytes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void TPicture::LoadFromStream(TStream& stream)
{
    SetBytes(stream.ReadAll());
}

void TPicture::SaveToStream(TStream& stream) const
{
    // Only the stored bytes are written, with no length or format header in front.
    stream.Write(bytes_.data(), static_cast<std::int64_t>(bytes_.size()));
}

void TPicture::SetBytes(std::string bytes)
{
    bytes_ = std::move(bytes);
    // Both sizes are reset first, so bytes in an unknown format, or bytes too short, report 0x0.
    width_ = 0;
    height_ = 0;
    auto byteAt = [this](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes_[i])); };
    // PNG needs its 8-byte signature and at least 24 bytes. Width and height are big-endian 32-bit
    // values at offsets 16 and 20.
    if (bytes_.size() >= 24 && bytes_.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        width_ = static_cast<int>(byteAt(16) << 24 | byteAt(17) << 16 | byteAt(18) << 8 | byteAt(19));
        height_ = static_cast<int>(byteAt(20) << 24 | byteAt(21) << 16 | byteAt(22) << 8 | byteAt(23));
    } else if (bytes_.size() >= 26 && bytes_.compare(0, 2, "BM") == 0) {
        // BMP width and height are little-endian 32-bit values at offsets 18 and 22. A negative
        // height is stored as its absolute value.
        width_ = static_cast<int>(byteAt(18) | byteAt(19) << 8 | byteAt(20) << 16 | byteAt(21) << 24);
        const auto h = static_cast<std::int32_t>(byteAt(22) | byteAt(23) << 8 | byteAt(24) << 16 | byteAt(25) << 24);
        height_ = h < 0 ? -h : h;
    }
}

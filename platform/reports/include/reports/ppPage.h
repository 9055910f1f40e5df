// A generated report page: every text, shape and picture where it was placed, in millimetres on the paper.
// Tests and the devices read pages; Text() dumps one line per row of texts for people and asserts.
#pragma once

#include <string>
#include <vector>

#include "reports/ppTypes.h"

// One printed text: X, Y are the top left of its line box on the paper; Width is the measured text.
struct REPORTS_API TppPageText {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    std::string Text;
    TppFont Font;
    std::string Name;  // the report component that printed it
};

enum class TppShapeKind { skRectangle, skLine };

// A rectangle (filled with BrushColor unless Clear) or a line from (X, Y) to (X + Width, Y + Height).
struct REPORTS_API TppPageShape {
    TppShapeKind Kind = TppShapeKind::skRectangle;
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    TppColor PenColor = 0;
    double PenWidth = 0.25;  // points; 0 draws no outline
    TppColor BrushColor = 0xFFFFFF;
    bool Clear = false;  // no fill
    std::string Name;
};

// A picture placed in a box (PNG bytes; other formats are kept but not drawn).
struct REPORTS_API TppPageImage {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    std::string Bytes;
    bool Stretch = false;  // fill the box; otherwise drawn at its own size from the top left
    std::string Name;
};

class REPORTS_API TppPage {
public:
    TppPage() = default;
    TppPage(int pageNo, double width, double height) : pageNo_(pageNo), width_(width), height_(height) {}

    [[nodiscard]] int PageNo() const { return pageNo_; }  // 1-based within its print
    [[nodiscard]] double Width() const { return width_; }
    [[nodiscard]] double Height() const { return height_; }
    [[nodiscard]] const std::vector<TppPageText>& Texts() const { return texts_; }
    [[nodiscard]] const std::vector<TppPageShape>& Shapes() const { return shapes_; }
    [[nodiscard]] std::vector<TppPageText>& Texts() { return texts_; }
    [[nodiscard]] std::vector<TppPageShape>& Shapes() { return shapes_; }
    [[nodiscard]] const std::vector<TppPageImage>& Images() const { return images_; }
    [[nodiscard]] std::vector<TppPageImage>& Images() { return images_; }

    // One line per distinct Y (top to bottom), its texts left to right joined by one blank.
    [[nodiscard]] std::string Text() const;
    // The texts printed by one component, in placing order (a memo gives one per line).
    [[nodiscard]] std::vector<TppPageText> TextsOf(const std::string& name) const;
    // The first text equal to `text`, or nullptr.
    [[nodiscard]] const TppPageText* Find(const std::string& text) const;

private:
    int pageNo_ = 0;
    double width_ = 0;
    double height_ = 0;
    std::vector<TppPageText> texts_;
    std::vector<TppPageShape> shapes_;
    std::vector<TppPageImage> images_;
};

// Shared vocabulary of the banded reports: units, alignment, colours, fonts, the system variables.
// Every position and size is in millimetres from the top left; font sizes are in points.
#pragma once

#include <cstdint>
#include <string>

#include "reports/Export.h"

// Colours are 0x00BBGGRR, the same numbers as the form layer's TColor.
using TppColor = std::int32_t;

enum class TppTextAlignment { taLeftJustify, taRightJustify, taCenter };

enum class TppOrientation { poPortrait, poLandscape };

// What a system variable prints. Dates and times are those of the start of the print, so every
// page of one print shows the same moment.
enum class TppVarType { vtDate, vtTime, vtDateTime, vtPrintDateTime, vtPageNo, vtPageCount };

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

class REPORTS_API TppFont {
public:
    [[nodiscard]] const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    [[nodiscard]] double Size() const { return size_; }  // points
    void SetSize(double size) { size_ = size; }
    [[nodiscard]] bool Bold() const { return bold_; }
    void SetBold(bool v) { bold_ = v; }
    [[nodiscard]] bool Italic() const { return italic_; }
    void SetItalic(bool v) { italic_ = v; }
    [[nodiscard]] bool Underline() const { return underline_; }
    void SetUnderline(bool v) { underline_ = v; }
    [[nodiscard]] TppColor Color() const { return color_; }
    void SetColor(TppColor c) { color_ = c; }

    bool operator==(const TppFont&) const = default;

private:
    std::string name_ = "Arial";
    double size_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    TppColor color_ = 0;
};

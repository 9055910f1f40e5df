// Reading spreadsheet files back for tests, through readers independent of our writer: FreeXL for
// .xls and libzip with pugixml for .xlsx. Dates come back as "YYYY-MM-DD HH:MM:SS" texts with the
// kind DateTime, whichever the format, so one assertion fits both.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct TReadCell {
    enum Kind { Empty, Number, Text, DateTime } kind = Empty;
    double number = 0;
    std::string text;  // the text, or the date-time

    bool operator==(const TReadCell&) const = default;
};

struct TReadSheet {
    std::string name;
    int rows = 0;
    int cols = 0;
    std::map<std::pair<int, int>, TReadCell> cells;

    [[nodiscard]] TReadCell At(int row, int col) const;
};

// Every sheet of the file, in order; throws std::runtime_error when the file cannot be read.
[[nodiscard]] std::vector<TReadSheet> ReadSpreadsheet(const std::string& path);

[[nodiscard]] TReadCell NumberCell(double v);
[[nodiscard]] TReadCell TextCell(const std::string& v);
[[nodiscard]] TReadCell DateTimeCell(const std::string& isoDateTime);

// The currency type: a fixed-point amount with four decimal places, kept as a whole count of
// ten-thousandths so that sums and the tests on the decimal part are exact.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/Export.h"

class RTL_API Currency {
public:
    constexpr Currency() = default;
    static Currency FromDouble(double v);  // rounded to the fourth decimal, halves away from zero
    static constexpr Currency FromUnits(std::int64_t tenThousandths) { return Currency(tenThousandths); }

    [[nodiscard]] constexpr std::int64_t Units() const { return units_; }  // ten-thousandths
    [[nodiscard]] double ToDouble() const { return static_cast<double>(units_) / 10000.0; }
    [[nodiscard]] std::string ToString() const;  // as CurrToStr

    constexpr Currency operator+(Currency o) const { return Currency(units_ + o.units_); }
    constexpr Currency operator-(Currency o) const { return Currency(units_ - o.units_); }
    constexpr Currency operator-() const { return Currency(-units_); }
    Currency& operator+=(Currency o)
    {
        units_ += o.units_;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        units_ -= o.units_;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t units) : units_(units) {}
    std::int64_t units_ = 0;
};

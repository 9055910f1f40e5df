// Currency conversions; the text form is CurrToStr's, under the library's format settings.
#include "rtl/Currency.h"

#include <cmath>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

Currency Currency::FromDouble(double v)
{
    const double scaled = std::round(v * 10000.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2233720368547758e18) {
        throw EConvertError("Floating point overflow in currency conversion");
    }
    return Currency(static_cast<std::int64_t>(scaled));
}

std::string Currency::ToString() const
{
    return CurrToStr(ToDouble());
}

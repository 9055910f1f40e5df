// The library's format settings (Brazilian by default), read by every conversion between text and
// numbers or dates. The plug-in sets the short date format again at start-up.
#pragma once

#include <string>

#include "rtl/Export.h"

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dd/mm/yyyy";
    std::string ShortTimeFormat = "hh:mm";
    std::string LongTimeFormat = "hh:mm:ss";
    std::string CurrencyString = "R$";
};

RTL_API extern TFormatSettings FormatSettings;

// Restores the Brazilian defaults (tests use it between cases).
RTL_API void ResetFormatSettings();

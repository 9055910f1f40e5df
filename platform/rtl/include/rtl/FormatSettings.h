// The library's format settings (Brazilian by default), read by every conversion between text and
// numbers or dates. The plug-in sets the short date format again at start-up.
#pragma once

#include <array>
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
    // Two-digit years fall within the hundred years that end this many years after the current one.
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"jan", "fev", "mar", "abr", "mai", "jun",
                                                "jul", "ago", "set", "out", "nov", "dez"};
    std::array<std::string, 12> LongMonthNames{"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                               "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    std::array<std::string, 7> ShortDayNames{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};  // from Sunday
    std::array<std::string, 7> LongDayNames{"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                            "quinta-feira", "sexta-feira",   "sábado"};
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
};

RTL_API extern TFormatSettings FormatSettings;

// Restores the Brazilian defaults (tests use it between cases).
RTL_API void ResetFormatSettings();

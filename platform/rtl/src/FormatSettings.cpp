// The library's one set of format settings, Brazilian until someone changes it.
#include "rtl/FormatSettings.h"

TFormatSettings FormatSettings;

void ResetFormatSettings()
{
    FormatSettings = TFormatSettings{};
}

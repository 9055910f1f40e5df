// Transliteration of accented letters for devices without them: one character in, one out, so
// every text keeps its width on the form.
#pragma once

#include <string>

#include "textprint/Export.h"

TEXTPRINT_API char32_t SemAcento(char32_t ch);  // other non-ASCII characters become '?'
TEXTPRINT_API std::string SemAcentos(const std::string& text);

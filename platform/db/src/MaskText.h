// Edit masks ("999.999.999-99;0;_"): a field's display text puts the mask's literals around the
// stored characters, as the original's FormatMaskText does.
#pragma once

#include <string>

std::string FormatMaskText(const std::string& editMask, const std::string& value);

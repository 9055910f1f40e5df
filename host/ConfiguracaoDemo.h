// The installation's settings file of the demo: kavrovendas.ini beside the host program, which the
// plug-in reads its print settings from (section [Impressao]: the plant numbers SIF_HARBELIA and
// SIF_TESSARO). kavro-host --init writes the demo's values when the file is missing.
#pragma once

#include <string>

namespace host {

inline constexpr const char* kArquivoConfiguracaoDemo = "kavrovendas.ini";

// Writes `pasta`/kavrovendas.ini with the demo's values when there is no such file; an existing
// file is left as it is, whatever it holds. Gives the file's path when it wrote it, else "".
std::string EscreveConfiguracaoDemo(const std::string& pasta);

}  // namespace host

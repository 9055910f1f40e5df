// The installation's files of the demo beside the host program, written by kavro-host --init when
// they are missing: kavrovendas.ini, which the plug-in reads its print settings from (section
// [Impressao]: the plant numbers SIF_HARBELIA and SIF_TESSARO), and traducaodevexpress.ini, the
// grid pack's own texts in Portuguese, which the plug-in loads as it starts.
#pragma once

#include <string>

namespace host {

inline constexpr const char* kArquivoConfiguracaoDemo = "kavrovendas.ini";
inline constexpr const char* kArquivoTraducaoGrade = "traducaodevexpress.ini";

// Writes `pasta`/kavrovendas.ini with the demo's values when there is no such file; an existing
// file is left as it is, whatever it holds. Gives the file's path when it wrote it, else "".
std::string EscreveConfiguracaoDemo(const std::string& pasta);
// The same for `pasta`/traducaodevexpress.ini.
std::string EscreveTraducaoGradeDemo(const std::string& pasta);

}  // namespace host

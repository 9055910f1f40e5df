// The print settings of the installation: kavrovendas.ini beside the host program, section
// [Impressao]. Some layouts print numbers that differ from plant to plant (the inspection number of
// the Harbelia and Tessaro plants); the installation gives them there.
#pragma once

#include <string>

#include "framework/KavroShared.h"

inline constexpr const char* kArquivoConfiguracao = "kavrovendas.ini";
inline constexpr const char* kSecaoImpressao = "Impressao";

// The file's path: the host program's folder and kavrovendas.ini.
[[nodiscard]] KAVRO_SHARED std::string ArquivoConfiguracao();

// The value of `Chave` in [Impressao], trimmed. A key that is missing or blank (or no file), or a
// value of more than `Largura` characters (the room of its place on the form), raises an error that
// names the key and the file, so that nothing prints without it or over the form.
[[nodiscard]] KAVRO_SHARED std::string ConfiguracaoImpressao(const std::string& Chave, int Largura);

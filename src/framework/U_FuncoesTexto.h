// Text and number helpers: fixed-width layout of printed values, month names, date parts and the
// two rounding rules. Pure functions; lengths and positions count characters, never bytes, and
// "blank" means the space character alone.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/DateTime.h"

struct TPartesDataHora {
    Word Ano = 0;
    Word Mes = 0;
    Word Dia = 0;
    Word Hora = 0;
    Word Minuto = 0;
    Word Segundo = 0;
    Word Milissegundo = 0;
};

[[nodiscard]] std::string ApenasNumeros(const std::string& Texto);
// Pads by the untrimmed length, then trims: a text with its own blanks comes out shorter than
// Largura, and a longer text is never cut.
[[nodiscard]] std::string AlinhaDireita(const std::string& Texto, int Largura);
[[nodiscard]] std::string TiraEspacos(const std::string& Texto);
[[nodiscard]] std::string TiraEspacosEsquerda(const std::string& Texto);
[[nodiscard]] std::string TiraEspacosDireita(const std::string& Texto);
[[nodiscard]] std::string ReplicaCaractere(char C, int N);
[[nodiscard]] std::string ReplicaCaractere(const std::string& C, int N);  // C: its first character
[[nodiscard]] std::string ReplicaTexto(const std::string& Texto, int N);
[[nodiscard]] std::string NomeMes(int Mes);  // empty outside 1 to 12
[[nodiscard]] TPartesDataHora DecodificaDataHora(TDateTime Data);
// Cuts to Largura, or widens with blanks put one by one into the gaps from the left, the rest in
// front of the last word; a text without a blank stays as it is.
[[nodiscard]] std::string JustificaTexto(const std::string& Texto, int Largura);
// Ties go to the even neighbour, computed in extended precision.
[[nodiscard]] double ArredondaDecimais(double Valor, std::uint8_t Casas);
// Valor is taken as a currency (four decimals); positive halves go up, negatives are truncated.
[[nodiscard]] std::int64_t ArredondaValor(double Valor);
[[nodiscard]] TDateTime PrimeiroDiaMes(TDateTime Data);
// A number in the library's number format, thousands separators allowed ("1.200,0000"); false, with
// Valor unchanged, when the text is no number.
[[nodiscard]] bool LeNumeroAgrupado(const std::string& Texto, double& Valor);
[[nodiscard]] std::string SubstituiTexto(const std::string& Texto, const std::string& Antigo, const std::string& Novo);
[[nodiscard]] std::string JuntaLinhas(const std::string& Texto);

// How the print layouts write their values: the number and date formats of the pre-printed forms,
// the pieces an observation is cut into, and the line-break cleaning of a piece. Pure functions;
// lengths and positions count characters, never bytes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/KavroShared.h"
#include "rtl/DateTime.h"

inline constexpr const char* kFormatoPeso = ",0.000";
inline constexpr const char* kFormatoQuantidade = ",0.00";

// `Valor` in `Formato` (",0.000", ",0.00"), right-aligned by AlinhaDireita in `Largura`.
KAVRO_SHARED std::string NumeroAlinhado(double Valor, const char* Formato, int Largura);
// Copies and other counts: at least two digits, "03".
KAVRO_SHARED std::string DoisDigitos(double Valor);
// The parts of an issue date: day "DD", month by NomeMes, year "YYYY" or "YY".
KAVRO_SHARED std::string TextoDia(TDateTime Data);
KAVRO_SHARED std::string TextoMes(TDateTime Data);
KAVRO_SHARED std::string TextoAno(TDateTime Data, bool QuatroDigitos);
// The seal time in the locale's long time format ("14:30:00").
KAVRO_SHARED std::string HoraTexto(TDateTime Hora);

// Carriage returns and line feeds become blanks among the first n characters, n being the length
// of the text trimmed of codes up to 32; the text keeps its length and is not trimmed.
KAVRO_SHARED std::string TrocaQuebrasDeLinha(const std::string& Texto);

// Cuts the first `Comprimento` characters off `Texto` and gives them back, filled up to that length
// with `Preenchimento` (nothing when it is empty).
KAVRO_SHARED std::string CortaPeca(std::string& Texto, int Comprimento, const std::string& Preenchimento = "");

// A piece of an observation printed only from a length on: the characters from `Inicio` (1-based)
// of the untrimmed text, printed when the trimmed text has at least `MinimoAparado` characters.
struct TPecaLimiar {
    int MinimoAparado;
    int Inicio;
};
// The pieces of `Texto` that its trimmed length calls for, each `Comprimento` characters of the
// untrimmed text, trimmed and with its line breaks as blanks.
KAVRO_SHARED std::vector<std::string> PecasPorLimiar(const std::string& Texto, std::span<const TPecaLimiar> Pecas,
                                                     int Comprimento);

// An order's certificate observation in at most two pieces of `kPecaObservacaoPedido` characters:
// none when the text is blank, the second only when what follows the first is not blank; each
// trimmed and with its line breaks as blanks. The rest is not printed.
inline constexpr int kPecaObservacaoPedido = 82;
KAVRO_SHARED std::vector<std::string> PecasObservacaoPedido(const std::string& Texto);

// How many lines of `Largura` characters an observation of `Comprimento` characters takes in a lot
// layout's item area: from 0 to 8, the most the form holds (a longer text also counts 8).
inline constexpr int kLinhaObservacaoLote = 120;
inline constexpr int kMaximoLinhasObservacaoLote = 8;
KAVRO_SHARED int LinhasObservacaoLote(int Comprimento, int Largura = kLinhaObservacaoLote);

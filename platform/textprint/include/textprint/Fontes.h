// Font flags, pitches and line spacings of the text printer. Every pitch is in characters per
// inch; a placement's own pitch comes from its flags, falling back to the job's default pitch.
#pragma once

#include "rtl/Set.h"
#include "textprint/Export.h"

enum class TTipoFonte { negrito, italico, sublinhado, expandido, normal, comp12, comp15, comp17, comp20 };
using TFonte = Set<TTipoFonte>;
inline constexpr TTipoFonte negrito = TTipoFonte::negrito;
inline constexpr TTipoFonte italico = TTipoFonte::italico;
inline constexpr TTipoFonte sublinhado = TTipoFonte::sublinhado;
inline constexpr TTipoFonte expandido = TTipoFonte::expandido;
inline constexpr TTipoFonte normal = TTipoFonte::normal;
inline constexpr TTipoFonte comp12 = TTipoFonte::comp12;
inline constexpr TTipoFonte comp15 = TTipoFonte::comp15;
inline constexpr TTipoFonte comp17 = TTipoFonte::comp17;
inline constexpr TTipoFonte comp20 = TTipoFonte::comp20;

enum class TTamanhoQteLPP { Seis, Oito };
inline constexpr TTamanhoQteLPP Seis = TTamanhoQteLPP::Seis;
inline constexpr TTamanhoQteLPP Oito = TTamanhoQteLPP::Oito;

enum class TFonteTamanhoPadrao { S10cpp, S12cpp, S17cpp, S20cpp };
inline constexpr TFonteTamanhoPadrao S10cpp = TFonteTamanhoPadrao::S10cpp;
inline constexpr TFonteTamanhoPadrao S12cpp = TFonteTamanhoPadrao::S12cpp;
inline constexpr TFonteTamanhoPadrao S17cpp = TFonteTamanhoPadrao::S17cpp;
inline constexpr TFonteTamanhoPadrao S20cpp = TFonteTamanhoPadrao::S20cpp;

// Printer models only name the device; the page model is the same for all of them.
enum class TModeloImpressora { Epson, HP };

// Transliterar turns accented letters into their plain ones on the device output only.
enum class TAcentuacao { Manter, Transliterar };

TEXTPRINT_API double CaracteresPorPolegada(TFonteTamanhoPadrao pitch);
TEXTPRINT_API double LinhasPorPolegada(TTamanhoQteLPP lpp);
// `normal` is the 10 cpi pica pitch; among several pitch flags the narrowest wins; `expandido`
// doubles the width of whatever pitch results.
TEXTPRINT_API double PassoDaFonte(TFonte fonts, TFonteTamanhoPadrao defaultPitch);

// Pitch and line-spacing figures of the text printer.
#include "textprint/Fontes.h"

double CaracteresPorPolegada(TFonteTamanhoPadrao pitch)
{
    switch (pitch) {
        case S10cpp:
            return 10.0;
        case S12cpp:
            return 12.0;
        case S17cpp:
            return 17.0;
        case S20cpp:
            return 20.0;
    }
    // Any value outside the switch falls back to 10 cpi.
    return 10.0;
}

double LinhasPorPolegada(TTamanhoQteLPP lpp)
{
    // Every value other than Oito gives 6 lines per inch.
    return lpp == Oito ? 8.0 : 6.0;
}

double PassoDaFonte(TFonte fonts, TFonteTamanhoPadrao defaultPitch)
{
    // The first flag found wins, in the order 20, 17, 15, 12, normal; with none, the default pitch
    // stays. Expanded then halves it, so comp17 with expandido gives 8.5 cpi.
    double cpi = CaracteresPorPolegada(defaultPitch);
    if (fonts.Contains(comp20)) {
        cpi = 20.0;
    } else if (fonts.Contains(comp17)) {
        cpi = 17.0;
    } else if (fonts.Contains(comp15)) {
        cpi = 15.0;
    } else if (fonts.Contains(comp12)) {
        cpi = 12.0;
    } else if (fonts.Contains(normal)) {
        cpi = 10.0;
    }
    return fonts.Contains(expandido) ? cpi / 2.0 : cpi;
}

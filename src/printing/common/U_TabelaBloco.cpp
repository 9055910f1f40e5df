// One printer of block tables for every layout.
#include "printing/common/U_TabelaBloco.h"

#include "framework/U_FuncoesTexto.h"

void ImprimeBloco(const TEstadoImpressao& Estado, std::span<const TCampoBloco> Campos)
{
    const TCursorPagina& cursor = Estado.Cursor;
    for (const TCampoBloco& campo : Campos) {
        if (!campo.Ocasioes.Contains(cursor.Ocasiao) || (campo.Condicao != nullptr && !campo.Condicao(Estado))) {
            continue;
        }
        std::string texto = campo.Valor != nullptr ? campo.Valor(Estado) : std::string(campo.Texto);
        if (campo.Alinha > 0) {
            texto = AlinhaDireita(texto, campo.Alinha);
        }
        const int linha = campo.Linha.Relativa ? cursor.R + campo.Linha.Valor : campo.Linha.Valor;
        cursor.Put(linha, campo.Coluna + (campo.ComDesvio ? cursor.D : 0), texto, campo.Fontes);
    }
}

// One printer of block tables for every layout.
#include "printing/common/U_TabelaBloco.h"

#include "framework/U_FuncoesTexto.h"

void ImprimeCampo(const TEstadoImpressao& Estado, const TCampoBloco& Campo)
{
    const TCursorPagina& cursor = Estado.Cursor;
    if (!Campo.Ocasioes.Contains(cursor.Ocasiao) || (Campo.Condicao != nullptr && !Campo.Condicao(Estado))) {
        return;
    }
    std::string texto = Campo.Valor != nullptr ? Campo.Valor(Estado) : std::string(Campo.Texto);
    if (Campo.Alinha > 0) {
        texto = AlinhaDireita(texto, Campo.Alinha);
    }
    const int linha = Campo.Linha.Relativa ? cursor.R + Campo.Linha.Valor : Campo.Linha.Valor;
    cursor.Put(linha, Campo.Coluna + (Campo.ComDesvio ? cursor.D : 0), texto, Campo.Fontes);
}

void ImprimeBloco(const TEstadoImpressao& Estado, std::span<const TCampoBloco> Campos)
{
    for (const TCampoBloco& campo : Campos) {
        ImprimeCampo(Estado, campo);
    }
}

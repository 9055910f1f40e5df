// One printer of block tables for every layout.
#include "printing/common/U_TabelaBloco.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_FormatosImpressao.h"
#include "rtl/ScopeGuard.h"

// Skips the entry when the cursor's occasion is not in its set or its condition returns false.
// Otherwise it prints Valor's result, or Texto when Valor is nullptr.
void ImprimeCampo(const TEstadoImpressao& Estado, const TCampoBloco& Campo)
{
    const TCursorPagina& cursor = Estado.Cursor;
    if (!Campo.Ocasioes.Contains(cursor.Ocasiao) || (Campo.Condicao != nullptr && !Campo.Condicao(Estado))) {
        return;
    }
    std::string texto = Campo.Valor != nullptr ? Campo.Valor(Estado) : std::string(Campo.Texto);
    // AlinhaDireita pads the text to the given width, and Alinha 0 leaves the text as it is.
    if (Campo.Alinha > 0) {
        texto = AlinhaDireita(texto, Campo.Alinha);
    }
    // Example: with cursor R at 10, R(2) prints on row 12, while Linha(2) always prints on row 2.
    const int linha = Campo.Linha.Relativa ? cursor.R + Campo.Linha.Valor : Campo.Linha.Valor;
    const int coluna = Campo.Coluna + (Campo.ComDesvio ? cursor.D : 0);
    // SemFonte prints through PutImp, which ignores Fontes.
    if (Campo.SemFonte) {
        cursor.PutImp(linha, coluna, texto);
    } else {
        cursor.Put(linha, coluna, texto, Campo.Fontes);
    }
}

void ImprimeBloco(const TEstadoImpressao& Estado, std::span<const TCampoBloco> Campos)
{
    for (const TCampoBloco& campo : Campos) {
        ImprimeCampo(Estado, campo);
    }
}

void ImprimeListaSIF(TEstadoImpressao& Estado, int Linha, int Coluna, const std::string& Prefixo,
                     std::int32_t* Deslocamento)
{
    // Close then Open re-runs Q_SIF, so the loop always starts from its first row.
    TQuery& sif = *Estado.Form().Q_SIF;
    sif.Close();
    sif.Open();
    TCursorPagina& cursor = Estado.Cursor;
    // Both TRestoreValue guards put B and the offset back when the function returns, and also when
    // it throws.
    const TRestoreValue base(cursor.B);
    std::int32_t semCampo = 0;
    // When no offset is given, the guard watches a local dummy, so the code needs no second path.
    const TRestoreValue campo(Deslocamento != nullptr ? *Deslocamento : semCampo);
    for (sif.First(); !sif.Eof(); sif.Next()) {
        cursor.Put(Linha, Coluna, Prefixo + sif.FieldByName("SIF")->AsString(), {comp17});
        // Each SIF moves the column 5 to the right. Example: three rows print at Coluna, Coluna+5
        // and Coluna+10, and B is back to its old value afterwards.
        cursor.B += 5;
        if (Deslocamento != nullptr) {
            *Deslocamento += 5;
        }
    }
}

void ImprimeObservacaoPedido(const TEstadoImpressao& Estado, int Linha, int Coluna)
{
    int linha = Linha;
    for (const std::string& peca : PecasObservacaoPedido(Estado.Campo("OBSERVACAO_CERTIFICADO"))) {
        // Each piece prints one row below the one before it, starting at Linha.
        Estado.Cursor.Put(linha++, Coluna, peca, {comp17});
    }
}

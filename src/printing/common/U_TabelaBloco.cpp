// One printer of block tables for every layout.
#include "printing/common/U_TabelaBloco.h"

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_FormatosImpressao.h"
#include "rtl/ScopeGuard.h"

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

void ImprimeListaSIF(TEstadoImpressao& Estado, int Linha, int Coluna, const std::string& Prefixo,
                     std::int32_t* Deslocamento)
{
    TQuery& sif = *Estado.Form().Q_SIF;
    sif.Close();
    sif.Open();
    TCursorPagina& cursor = Estado.Cursor;
    const TRestoreValue base(cursor.B);
    std::int32_t semCampo = 0;
    const TRestoreValue campo(Deslocamento != nullptr ? *Deslocamento : semCampo);
    for (sif.First(); !sif.Eof(); sif.Next()) {
        cursor.Put(Linha, Coluna, Prefixo + sif.FieldByName("SIF")->AsString(), {comp17});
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
        Estado.Cursor.Put(linha++, Coluna, peca, {comp17});
    }
}

// The print formats and the cutting of observations.
#include "printing/common/U_FormatosImpressao.h"

#include <algorithm>

#include "framework/U_FuncoesTexto.h"
#include "rtl/SysUtils.h"

std::string NumeroAlinhado(double Valor, const char* Formato, int Largura)
{
    return AlinhaDireita(FormatFloat(Formato, Valor), Largura);
}

std::string DoisDigitos(double Valor)
{
    return FormatFloat("00", Valor);
}

std::string TextoDia(TDateTime Data)
{
    return FormatDateTime("dd", Data);
}

std::string TextoMes(TDateTime Data)
{
    return NomeMes(DecodificaDataHora(Data).Mes);
}

std::string TextoAno(TDateTime Data, bool QuatroDigitos)
{
    return FormatDateTime(QuatroDigitos ? "yyyy" : "yy", Data);
}

std::string HoraTexto(TDateTime Hora)
{
    return TimeToStr(Hora);
}

std::string TrocaQuebrasDeLinha(const std::string& Texto)
{
    // n is the character count of the trimmed text; the loop counts characters, not bytes, by
    // skipping UTF-8 continuation bytes (10xxxxxx), and stops past the n-th. With "ab\r\n", n is
    // 2, so the loop stops at the '\r' and the trailing break is kept.
    const int n = Length(Trim(Texto));
    std::string resultado = Texto;
    int posicao = 0;
    for (char& c : resultado) {
        const bool continuacao = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        // Only lead bytes advance the position, so a multi-byte character counts once.
        if (!continuacao && ++posicao > n) {
            break;
        }
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return resultado;
}

std::string CortaPeca(std::string& Texto, int Comprimento, const std::string& Preenchimento)
{
    // Copy and Delete are 1-based and clamp to the text, so a text shorter than Comprimento gives
    // all of itself and is left empty; callers loop until it is.
    std::string peca = Copy(Texto, 1, Comprimento);
    Delete(Texto, 1, Comprimento);
    if (!Preenchimento.empty()) {
        // The fill covers only the shortfall: Comprimento 5 and piece "ab" get three repeats.
        peca += ReplicaCaractere(Preenchimento, Comprimento - Length(peca));
    }
    return peca;
}

std::vector<std::string> PecasPorLimiar(const std::string& Texto, std::span<const TPecaLimiar> Pecas, int Comprimento)
{
    const int aparado = Length(Trim(Texto));
    std::vector<std::string> resultado;
    for (const TPecaLimiar& p : Pecas) {
        // The threshold tests the trimmed length, while the copy starts at Inicio in the untrimmed
        // text.
        if (aparado >= p.MinimoAparado) {
            resultado.push_back(TrocaQuebrasDeLinha(Trim(Copy(Texto, p.Inicio, Comprimento))));
        }
    }
    return resultado;
}

std::vector<std::string> PecasObservacaoPedido(const std::string& Texto)
{
    std::vector<std::string> pecas;
    std::string resto = Texto;
    // At most two pieces. A 100-character text gives 82, then its remaining 18; an 82-character
    // text gives one piece.
    for (int i = 0; i < 2 && !Trim(resto).empty(); ++i) {
        pecas.push_back(TrocaQuebrasDeLinha(Trim(CortaPeca(resto, kPecaObservacaoPedido))));
    }
    return pecas;
}

int LinhasObservacaoLote(int Comprimento, int Largura)
{
    // Ceiling division, with a negative length counted as 0; Largura must be above zero. For
    // example, 250 characters at 120 gives (250 + 119) / 120 = 3 lines, capped at 8.
    const int linhas = (std::max(Comprimento, 0) + Largura - 1) / Largura;
    return std::min(linhas, kMaximoLinhasObservacaoLote);
}

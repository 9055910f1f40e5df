// The framed layouts: a pre-printed form whose item area is a frame of N rows from row F, the data
// block below it on every page, the observation cut into lines and the frame filled up at the end.
// A layout is a TLayoutEmQuadro (its numbers, its item row and block as tables, and the hooks for
// what a member does its own way) handed to ImprimeEmQuadro with the routine's frame.
#pragma once

#include <span>
#include <string>

#include "framework/KavroShared.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_TabelaBloco.h"

class TRotinaImpressao;
struct TLayoutEmQuadro;

// F, N and D of one variant of the frame.
struct TQuadro {
    int F = 0;
    int N = 0;
    int D = 0;
};

// The text left at a page break, at column B + Coluna: on the cursor's row once the block has
// printed, or on the row of the last item printed.
struct TMarcadorQuebra {
    const char* Texto = "CONTINUA...";
    int Coluna = 0;
    bool NaLinhaDoUltimoItem = false;
};

// The observation of the end: cut into lines of Comprimento characters filled with Preenchimento,
// at column B + Coluna, in [comp17].
struct TObservacaoQuadro {
    const char* Prefixo = "OBS: ";
    int Comprimento = 0;
    const char* Preenchimento = "*";
    int Coluna = 0;
};

using TGanchoQuadro = void (*)(TEstadoImpressao&, const TLayoutEmQuadro&);

struct TLayoutEmQuadro {
    // The edible check's program tag; nullptr: no check, the edible frame applies.
    const char* TagComestivel = nullptr;
    TQuadro QuadroComestivel;
    TQuadro QuadroNaoComestivel;
    int B = 0;
    // The product line, rows relative to R.
    std::span<const TCampoBloco> Item;
    // Prints the data block; it may move the cursor's R (the Zentaro block does, off the edible form).
    void (*ImprimeDados)(TEstadoImpressao&) = nullptr;
    TMarcadorQuebra Marcador;
    TObservacaoQuadro Observacao;
    const char* TagCarimbo = "";

    // Hooks, each with the family's way as its default.
    // Before anything prints (a member reading a switch of its own).
    TGanchoQuadro Preparacao = nullptr;
    // The reference consignee, on the first report row: its CONSIGNATARIO.
    std::string (*ConsignatarioReferencia)(const TEstadoImpressao&) = nullptr;
    // A full page: the block, the marker, R := F, Novapagina, totals 0 (QuebraComMarcador).
    TGanchoQuadro Quebra = nullptr;
    // After the items: the observation lines and the filler rows (FechamentoComObservacao).
    TGanchoQuadro Fechamento = nullptr;
    // The observation's text (edObsGeral, Memo1 and DBMemo1, trimmed and joined, JuntaLinhas).
    std::string (*TextoObservacao)(const TEstadoImpressao&) = nullptr;
};

// The framed loop: the edible check, the stamping, the items with the page test and the form's
// per-item fields and VerificaDiversos, the closing and the last block.
KAVRO_SHARED void ImprimeEmQuadro(TRotinaImpressao& Rotina, const TLayoutEmQuadro& Layout);

// The defaults of the hooks, for members that add to them.
KAVRO_SHARED std::string ConsignatarioPrimeiraLinha(const TEstadoImpressao& E);
KAVRO_SHARED void QuebraComMarcador(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
KAVRO_SHARED void FechamentoComObservacao(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
KAVRO_SHARED std::string ObservacaoTresFontes(const TEstadoImpressao& E);
// The page test of the loop: a full page breaks (Layout.Quebra or its default).
KAVRO_SHARED void TestaPagina(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
// The data block at an occasion: the cursor's Ocasiao set, then Layout.ImprimeDados.
KAVRO_SHARED void ImprimeDados(TEstadoImpressao& E, const TLayoutEmQuadro& Layout, TOcasiao Ocasiao);

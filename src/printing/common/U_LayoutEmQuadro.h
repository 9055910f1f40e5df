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

// The closing line after the products: Comprimento "*" at column B + Coluna, in [normal].
struct TLinhaFechamento {
    int Comprimento = 0;
    int Coluna = 0;
};

using TGanchoQuadro = void (*)(TEstadoImpressao&, const TLayoutEmQuadro&);

struct TLayoutEmQuadro {
    // The edible check's program tag; nullptr: no check, the edible frame applies.
    const char* TagComestivel = nullptr;
    TQuadro QuadroComestivel{};
    TQuadro QuadroNaoComestivel{};
    int B = 0;
    // The product line, rows relative to R.
    std::span<const TCampoBloco> Item{};
    // Prints the data block; it may move the cursor's R (the Zentaro block does, off the edible form).
    void (*ImprimeDados)(TEstadoImpressao&) = nullptr;
    TMarcadorQuebra Marcador{};
    TObservacaoQuadro Observacao{};
    TLinhaFechamento LinhaFechamento{};
    const char* TagCarimbo = "";
    // The frame rows a page gives products when fewer than N (0: N).
    int LinhasProdutos = 0;
    // A production-and-validity line under a product: with CheckBox1 ticked, the row's
    // producao_validade_produto when not blank, filled like an observation piece and never cut. The
    // report must have the column, which is checked before anything is stamped or printed.
    bool ComValidade = false;

    // Hooks, each with the family's way as its default.
    // Before anything is read or printed, the frame set (a member reading a switch of its own).
    TGanchoQuadro Preparacao = nullptr;
    // The reference consignee, on the first report row: its CONSIGNATARIO.
    std::string (*ConsignatarioReferencia)(const TEstadoImpressao&) = nullptr;
    // The document's other values, on the first report row after the references: none (or
    // ValoresDocumento: sender, shipper and issue date).
    TGanchoQuadro Documento = nullptr;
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

// The hooks' other ways.
// The document's consignee: the text of edit_consignatario when its trimmed text is not empty, else
// the first row's CONSIGNATARIO.
KAVRO_SHARED std::string ConsignatarioDocumento(const TEstadoImpressao& E);
// Sender and shipper fixed for the document (edit_remetente, edit_embarcador when their trimmed
// text is not empty, else the first row's), and the issue date of edit_data_emissao when set.
KAVRO_SHARED void ValoresDocumento(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
// The three sources with one blank between each two; and Memo1 alone.
KAVRO_SHARED std::string ObservacaoTresFontesComBrancos(const TEstadoImpressao& E);
KAVRO_SHARED std::string ObservacaoMemo(const TEstadoImpressao& E);
// A full page whose block reads the form's totals: as QuebraComMarcador, and the page totals,
// now 0, are stored on the form at once, so a page without products prints no stale totals.
KAVRO_SHARED void QuebraGuardandoTotais(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
// After the items, when Memo1 has display lines or the frame has room: a full page breaks, then the
// closing line follows unless the page is still empty.
KAVRO_SHARED void ImprimeLinhaFechamento(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
// A guide's block printed by the host's form: the reduced one (ImprimeDadosGuiaSimples) when the
// company prints its certificate data without the freight (BlocoReduzido), else `Completo`.
KAVRO_SHARED void ImprimeDadosGuiaDoFormulario(TEstadoImpressao& E, void (TF_CertificadoInspecao::*Completo)());
// The closing line, then Memo1's display lines as they are, in [normal] at the observation's
// column: each after six blanks, with its prefix on the first line and on a page's first row; no
// filler rows.
KAVRO_SHARED void FechamentoComLinhasDoMemo(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
// The guides whose block the host's form prints and whose observation is Memo1's display lines:
// base -5, no page-break marker, the form's totals stored at a page break, the closing line of 73
// at column 13 and Memo1's lines after it, "OBS : " at column 11.
struct TGuiaLinhasDoMemo {
    TQuadro Quadro{};
    std::span<const TCampoBloco> Item{};
    void (*ImprimeDados)(TEstadoImpressao&) = nullptr;
    std::string (*ConsignatarioReferencia)(const TEstadoImpressao&) = nullptr;  // nullptr: the first row's
};
[[nodiscard]] KAVRO_SHARED TLayoutEmQuadro GuiaLinhasDoMemo(const TGuiaLinhasDoMemo& Guia);
// The page test of the loop: a full page breaks (Layout.Quebra or its default).
KAVRO_SHARED void TestaPagina(TEstadoImpressao& E, const TLayoutEmQuadro& Layout);
// The data block at an occasion: the cursor's Ocasiao set, then Layout.ImprimeDados.
KAVRO_SHARED void ImprimeDados(TEstadoImpressao& E, const TLayoutEmQuadro& Layout, TOcasiao Ocasiao);

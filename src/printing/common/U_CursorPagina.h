// The page cursor of a print and the working state the layouts share. TCursorPagina is where the
// next line goes on the form (row R, first item row F, capacity N, column base B, value shift D),
// the page totals and the occasion of the next data block; Put places a text with B added to its
// column. TEstadoImpressao adds what a document fixes once: its reference values, its variant and
// its document kind.
#pragma once

#include <optional>
#include <string>

#include "framework/KavroShared.h"
#include "rtl/DateTime.h"
#include "textprint/Fontes.h"

class TMemo;
class TQuery;
class TRDprint;
class TRotinaImpressao;
class TF_CertificadoInspecao;
class TF_CertificadoInspecaoAvulsa;

// Why a data block prints: a page of items is full, the closing walk's page is full (the lot
// layouts' observation goes on overleaf), or the document ends.
enum class TOcasiao { Quebra, QuebraFechamento, Final };

// The step of a list layout that ends a page: the item loop, the closing line, the observation,
// or the end of the document (the last block).
enum class TEtapaLista { Itens, Fechamento, Observacao, Final };

class KAVRO_SHARED TCursorPagina {
public:
    // The layout prints on the form's member `Impressora` (&TF_CertificadoInspecao::RDprint1 ...).
    TCursorPagina(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecao::*Impressora);
    // The standalone pair prints on its form's own printer.
    TCursorPagina(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecaoAvulsa::*Impressora);

    int R = 0;
    int F = 0;
    int N = 0;
    int B = 0;
    int D = 0;
    double TotalQuantidade = 0;
    double TotalPeso = 0;
    TOcasiao Ocasiao = TOcasiao::Final;

    // Every frame row of the page is used (R - F reaches N; a product's second line can pass it).
    [[nodiscard]] bool PaginaCheia() const { return R - F >= N; }
    void Soma(double Quantidade, double Peso);
    void ZeraTotais();
    // ImpF at (Linha, B + Coluna) in the colour none.
    void Put(int Linha, int Coluna, const std::string& Texto, TFonte Fontes) const;
    // Imp at (Linha, B + Coluna): the printer's default font, no font set.
    void PutImp(int Linha, int Coluna, const std::string& Texto) const;
    // Novapagina on the layout's printer (the host's new-page event runs).
    void NovaPagina() const;
    [[nodiscard]] TRDprint& Impressora() const;

private:
    TRotinaImpressao& rotina_;
    TRDprint* TF_CertificadoInspecao::*impressora_ = nullptr;
    TRDprint* TF_CertificadoInspecaoAvulsa::*impressoraAvulso_ = nullptr;
};

struct KAVRO_SHARED TEstadoImpressao {
    TEstadoImpressao(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecao::*Impressora);
    TEstadoImpressao(TRotinaImpressao& Rotina, TRDprint* TF_CertificadoInspecaoAvulsa::*Impressora);

    [[nodiscard]] TF_CertificadoInspecao& Form() const;
    [[nodiscard]] TF_CertificadoInspecaoAvulsa& FormAvulso() const;
    // The rows the document lists: Q_Relatorio, or the standalone form's Q_Certificado_Avulsa.
    [[nodiscard]] TQuery& Relatorio() const;
    // A field of the report row current now, as text or as a number (an empty field reads 0).
    [[nodiscard]] std::string Campo(const char* Nome) const;
    [[nodiscard]] double Numero(const char* Nome) const;
    // The observation memo of the form printed from, and its form's RemoveQuebraLinha.
    [[nodiscard]] TMemo& Memo() const;
    [[nodiscard]] std::string RemoveQuebraLinha(const std::string& Texto) const;

    TRotinaImpressao& Rotina;
    TCursorPagina Cursor;
    int Comestivel = 1;                     // the edible check's result (1 edible) or the layout's variant
    bool MetodoC = false;                   // calculo_faturamento is "METODO_C", read as the block prints
    std::string Consignatario;              // the document's reference consignee
    std::string Destino;                    // the first report row's destination
    std::optional<std::string> Remetente;   // the layout's fixed sender; none: REMETENTE of the row
    std::optional<std::string> Embarcador;  // the layout's fixed shipper; none: EMBARCADOR of the row
    TDateTime DataEmissao = 0;              // 0: today's date when the block prints
    std::string TipoDocumento;              // "G" or "C"
    double ItemQuantidade = 0;              // QUANTIDADE and PESO of the item being printed, read once
    double ItemPeso = 0;
    int Itens = 0;            // items printed so far in the document
    int UltimaLinhaItem = 0;  // row of the last item printed

    // The list layouts' working values.
    TEtapaLista Etapa = TEtapaLista::Itens;  // the step the next data block ends a page in
    int PecaObservacao = 0;                  // the observation piece or line about to print (1-based)
    double NotaAtual = 0;                    // the invoice being printed (a page per invoice)
    std::optional<std::string> NotaTroca;    // the invoice number of the block at an invoice change
    int ItensNota = 0;                       // items printed since the invoice began
    std::string Observacao;                  // the observation text still to print
    int LinhasObservacao = 0;                // the item rows it takes
    std::string SifInstalacao;               // the plant's inspection number the installation gives
};

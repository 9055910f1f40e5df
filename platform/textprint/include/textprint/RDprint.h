// TRDprint: the text-mode printer for pre-printed forms. A job (Abrir .. Fechar) keeps every page
// as placements at 1-based character cells; a page ends only with Novapagina. Nothing placed is
// ever clipped or refused, also past the page's last row or column: the page only marks the form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Component.h"
#include "textprint/Export.h"
#include "textprint/Fontes.h"
#include "textprint/PrintedPage.h"

// Where a text shows on the visible pages (page, row and column all 1-based).
struct TTextHit {
    int Page = 0;
    int Row = 0;
    int Col = 0;
    bool operator==(const TTextHit&) const = default;
};

class TEXTPRINT_API TRDprint : public TComponent {
public:
    static constexpr std::int32_t SemCor = 0x1FFFFFFF;  // the colour value "none"

    explicit TRDprint(TComponent* owner);
    ~TRDprint() override;

    // Page metrics. Written while a job is open they apply to the current page and to later calls.
    [[nodiscard]] int TamanhoQteLinhas() const { return lines_; }
    void SetTamanhoQteLinhas(int lines);
    [[nodiscard]] int TamanhoQteColunas() const { return columns_; }
    void SetTamanhoQteColunas(int columns);
    [[nodiscard]] TTamanhoQteLPP TamanhoQteLPP() const { return lpp_; }
    void SetTamanhoQteLPP(TTamanhoQteLPP lpp);
    [[nodiscard]] TFonteTamanhoPadrao FonteTamanhoPadrao() const { return defaultPitch_; }
    void SetFonteTamanhoPadrao(TFonteTamanhoPadrao pitch);

    [[nodiscard]] TModeloImpressora Impressora() const { return model_; }
    void SetImpressora(TModeloImpressora model) { model_ = model; }
    [[nodiscard]] TAcentuacao Acentuacao() const { return accents_; }
    void SetAcentuacao(TAcentuacao accents) { accents_ = accents; }
    [[nodiscard]] const std::string& Titulo() const { return title_; }
    void SetTitulo(const std::string& title) { title_ = title; }
    [[nodiscard]] const std::string& TituloPreview() const { return previewCaption_; }
    void SetTituloPreview(const std::string& caption) { previewCaption_ = caption; }
    [[nodiscard]] bool Preview() const { return preview_; }
    void SetPreview(bool preview) { preview_ = preview; }
    // The file a job without preview is written to when it closes; its extension (.txt, .pdf,
    // .png) chooses the format. Empty: the pages are only kept.
    [[nodiscard]] const std::string& ArquivoSaida() const { return output_; }
    void SetArquivoSaida(const std::string& path) { output_ = path; }

    // Starts a job on page 1, dropping the pages of the previous one. Exception when one is open.
    void Abrir();
    // Ends the job. Without preview the pages are written to ArquivoSaida; either way they stay
    // here for the host to show. Closing a closed job does nothing.
    void Fechar();
    // Ends the current page, starts the next and then fires OnNewPage.
    void Novapagina();
    [[nodiscard]] bool Aberto() const { return open_; }

    // Placements need an open job (Exception otherwise); anywhere else they are always taken.
    void Imp(int row, int col, const std::string& text);
    void ImpF(int row, int col, const std::string& text, TFonte fonts, std::int32_t colour = SemCor);
    void ImpD(int row, int col, const std::string& text, TFonte fonts, std::int32_t colour = SemCor);
    void LinhaH(int row, int col1, int col2, std::int32_t colour = SemCor);

    TNotifyEvent OnNewPage;

    // The pages of the current or last job.
    [[nodiscard]] int PageCount() const { return static_cast<int>(pages_.size()); }
    [[nodiscard]] const std::vector<TPrintedPage>& Pages() const { return pages_; }
    [[nodiscard]] const TPrintedPage& Page(int page) const;  // EListError when there is none
    [[nodiscard]] std::string At(int page, int row, int col) const;
    [[nodiscard]] std::string RowText(int page, int row) const;
    [[nodiscard]] std::vector<TTextHit> Find(const std::string& text) const;  // reading order
    // The pages through the plain-text renderer, accents kept.
    [[nodiscard]] std::string PagesText() const;

private:
    void Place(int row, int col, const std::string& text, TFonte fonts, std::int32_t colour, TChamadaImpressao call);
    void RequireOpen() const;
    void StartPage();
    void UpdateCurrentPage();

    int lines_ = 66;
    int columns_ = 80;
    TTamanhoQteLPP lpp_ = Seis;
    TFonteTamanhoPadrao defaultPitch_ = S10cpp;
    TModeloImpressora model_ = TModeloImpressora::Epson;
    TAcentuacao accents_ = TAcentuacao::Manter;
    std::string title_;
    std::string previewCaption_;
    bool preview_ = true;
    std::string output_;
    bool open_ = false;
    std::vector<TPrintedPage> pages_;
};

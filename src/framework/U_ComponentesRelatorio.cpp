// Makers of a banded report's parts and the logo its picture loads once.
#include "framework/U_ComponentesRelatorio.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "framework/U_FuncoesBanco.h"
#include "reports/QuickRpt.h"
#include "reports/ppReport.h"
#include "reports/ppSubRpt.h"
#include "vcl/Graphics.h"

namespace {

// The band is passed as owner, so it frees the part; no parent is set, only the bounds from the
// box.
template <class T>
T* parte(TppBand* banda, const std::string& name, const TCaixa& caixa)
{
    T* p = Cria<T>(banda, name);
    p->SetBounds(caixa.Left, caixa.Top, caixa.Width, caixa.Height);
    return p;
}

template <class T>
T* texto(TppBand* banda, const std::string& name, const TCaixa& caixa, const TEstiloTexto& estilo)
{
    // The style gives only size, bold and alignment; font face and colour stay as the part was
    // created.
    T* t = parte<T>(banda, name, caixa);
    t->Font().SetSize(estilo.Tamanho);
    t->Font().SetBold(estilo.Negrito);
    t->SetAlignment(estilo.Alinhamento);
    return t;
}

template <class T>
T* dado(TppBand* banda, const std::string& name, TppDBPipeline* pipeline, const std::string& field, const TCaixa& caixa,
        const TEstiloTexto& estilo)
{
    // A data part is a text part bound to one field of the pipeline.
    T* d = texto<T>(banda, name, caixa, estilo);
    d->SetDataPipeline(pipeline);
    d->SetDataField(field);
    return d;
}

// Once per picture, whatever its kind: the tag marks it asked (a listing's item has a tag of its
// own, so the kind is the picture's, not TComponent).
template <class Imagem>
void carregaUmaVez(Imagem& imagem, bool imprime, const std::function<void(const TPicture&)>& poe)
{
    // A picture that is not shown, or whose tag is already set, is skipped.
    if (!imprime || imagem.Tag() != 0) {
        return;
    }
    // The tag is set before loading, so a logo that fails or is missing is not tried again on the
    // next call.
    imagem.SetTag(1);
    // A logo is decoration: the report prints without it when it cannot be had.
    try {
        // A null logo leaves the picture as it was.
        if (const std::unique_ptr<TPicture> logotipo = LogotipoEmpresa()) {
            poe(*logotipo);
        }
    } catch (...) {
    }
}

}  // namespace

TppReport* CriaRelatorioA4(TComponent* owner, const std::string& name, TppDBPipeline* pipeline,
                           const std::string& documento)
{
    auto* relatorio = Cria<TppReport>(owner, name);
    relatorio->SetDataPipeline(pipeline);
    // Every report made here is A4 portrait, with `documento` as the print job's name.
    relatorio->PrinterSetup().SetPaperName("A4");
    relatorio->PrinterSetup().SetOrientation(TppOrientation::poPortrait);
    relatorio->PrinterSetup().SetDocumentName(documento);
    return relatorio;
}

TppLabel* CriaRotuloRelatorio(TppBand* banda, const std::string& name, const std::string& caption, const TCaixa& caixa,
                              const TEstiloTexto& estilo)
{
    auto* rotulo = texto<TppLabel>(banda, name, caixa, estilo);
    rotulo->SetCaption(caption);
    return rotulo;
}

TppDBText* CriaCampoRelatorio(TppBand* banda, const std::string& name, TppDBPipeline* pipeline,
                              const std::string& field, const TCaixa& caixa, const TEstiloTexto& estilo,
                              const std::string& formato)
{
    auto* campo = dado<TppDBText>(banda, name, pipeline, field, caixa, estilo);
    campo->SetDisplayFormat(formato);
    return campo;
}

TppDBText* CriaRotuloComCampo(TppBand* banda, const std::string& caption, const TCaixa& caixa,
                              const TEstiloTexto& estiloRotulo, const std::string& name, TppDBPipeline* pipeline,
                              const std::string& field, double largura, const TEstiloTexto& estiloCampo,
                              const std::string& formato, double folga)
{
    // The label gets an empty name; only the field is named.
    TppLabel* rotulo = CriaRotuloRelatorio(banda, "", caption, caixa, estiloRotulo);
    // The label widens to its text plus `folga`, never narrower than the box: Left 10, Width 30,
    // text 45, folga 4 give a label 49 wide and the field at 59, `largura` wide.
    rotulo->SetWidth(std::max(caixa.Width, rotulo->TextWidth(caption) + folga));
    return CriaCampoRelatorio(banda, name, pipeline, field,
                              {caixa.Left + rotulo->Width(), caixa.Top, largura, caixa.Height}, estiloCampo, formato);
}

TppDBMemo* CriaMemoRelatorio(TppBand* banda, const std::string& name, TppDBPipeline* pipeline, const std::string& field,
                             const TCaixa& caixa, const TEstiloTexto& estilo)
{
    auto* memo = dado<TppDBMemo>(banda, name, pipeline, field, caixa, estilo);
    // The memo stretches with its text rather than cutting it at the box.
    memo->SetStretch(true);
    return memo;
}

TppDBCalc* CriaSomaRelatorio(TppBand* banda, const std::string& name, TppDBPipeline* pipeline, const std::string& field,
                             const TCaixa& caixa, const TEstiloTexto& estilo, const std::string& formato)
{
    auto* soma = dado<TppDBCalc>(banda, name, pipeline, field, caixa, estilo);
    // Beyond a bound data part, only the display format is set.
    soma->SetDisplayFormat(formato);
    return soma;
}

TppSystemVariable* CriaVariavelRelatorio(TppBand* banda, const std::string& name, TppVarType tipo, const TCaixa& caixa,
                                         const TEstiloTexto& estilo, const std::string& formato)
{
    auto* variavel = texto<TppSystemVariable>(banda, name, caixa, estilo);
    // The variable's kind and its display format are set after the text style.
    variavel->SetVarType(tipo);
    variavel->SetDisplayFormat(formato);
    return variavel;
}

TppLine* CriaReguaRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa)
{
    auto* regua = parte<TppLine>(banda, name, caixa);
    // The line takes the band's width instead of the box's.
    regua->SetParentWidth(true);
    return regua;
}

TppShape* CriaFaixaRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa, TppColor cor)
{
    auto* faixa = parte<TppShape>(banda, name, caixa);
    faixa->SetParentWidth(true);
    // A band of colour with no outline, as wide as its band.
    faixa->SetPenWidth(0);
    faixa->SetBrushColor(cor);
    return faixa;
}

TppImage* CriaImagemRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa)
{
    auto* imagem = parte<TppImage>(banda, name, caixa);
    // The picture is stretched to fill the box.
    imagem->SetStretch(true);
    return imagem;
}

TppSubReport* CriaSubRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa)
{
    // Only placed and sized; its own bands are built by the caller.
    return parte<TppSubReport>(banda, name, caixa);
}

void CarregaLogotipo(TppImage* imagem)
{
    // This image loads only while Visible, and takes a copy of the logo's bytes.
    carregaUmaVez(*imagem, imagem->Visible(),
                  [imagem](const TPicture& logotipo) { imagem->SetPicture(logotipo.Bytes()); });
}

void CarregaLogotipo(TQRImage* imagem)
{
    // This image loads only while Enabled, and has the logo assigned to its picture.
    carregaUmaVez(*imagem, imagem->Enabled(),
                  [imagem](const TPicture& logotipo) { imagem->Picture().Assign(logotipo); });
}

// Makers of a banded report's parts, beside the screen makers of U_Componentes: the report, its
// bands, texts, data texts, rules, stripes, pictures and sub-reports, each owned by its band (or
// report) and placed in one call; and the company logo a report's picture loads once. An empty
// name leaves a part unnamed, as most parts of a report are.
#pragma once

#include <string>

#include "framework/U_Componentes.h"
#include "reports/ppBands.h"
#include "reports/ppCtrls.h"
#include "reports/ppDBCtrls.h"

class TQRImage;
class TppDBPipeline;
class TppReport;
class TppSubReport;

// Where a part prints on its band, in millimetres from the band's top left.
struct TCaixa {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// How a text prints: its font's size in points and weight, and its alignment in its box. The
// defaults are the report font's.
struct TEstiloTexto {
    double Tamanho = 10;
    bool Negrito = false;
    TppTextAlignment Alinhamento = TppTextAlignment::taLeftJustify;
};

// An A4 upright report of `pipeline`; `documento` names its print job.
TppReport* CriaRelatorioA4(TComponent* owner, const std::string& name, TppDBPipeline* pipeline,
                           const std::string& documento);

// A band of kind T (TppHeaderBand, TppDetailBand ...) of `relatorio`, `altura` high.
template <class T>
T* CriaBandaRelatorio(TComponent* relatorio, const std::string& name, double altura)
{
    T* banda = Cria<T>(relatorio, name);
    banda->SetHeight(altura);
    return banda;
}

TppLabel* CriaRotuloRelatorio(TppBand* banda, const std::string& name, const std::string& caption, const TCaixa& caixa,
                              const TEstiloTexto& estilo = {});

// `formato` as TppDBText::SetDisplayFormat takes it; empty: the field's own text.
TppDBText* CriaCampoRelatorio(TppBand* banda, const std::string& name, TppDBPipeline* pipeline,
                              const std::string& field, const TCaixa& caixa, const TEstiloTexto& estilo = {},
                              const std::string& formato = "");

// A caption (unnamed) and, after it on its line, the data text `name` of `field`, `largura` wide:
// the caption's box widens to its text and `folga` more when that is wider, so that the data text
// never prints over it. The data text comes back.
TppDBText* CriaRotuloComCampo(TppBand* banda, const std::string& caption, const TCaixa& caixa,
                              const TEstiloTexto& estiloRotulo, const std::string& name, TppDBPipeline* pipeline,
                              const std::string& field, double largura, const TEstiloTexto& estiloCampo,
                              const std::string& formato = "", double folga = 1.5);

// A memo of the field that stretches with its lines.
TppDBMemo* CriaMemoRelatorio(TppBand* banda, const std::string& name, TppDBPipeline* pipeline, const std::string& field,
                             const TCaixa& caixa, const TEstiloTexto& estilo = {});

// The sum of the field over the rows its pipeline printed.
TppDBCalc* CriaSomaRelatorio(TppBand* banda, const std::string& name, TppDBPipeline* pipeline, const std::string& field,
                             const TCaixa& caixa, const TEstiloTexto& estilo, const std::string& formato);

// The print date or time, or the page number; `formato` as TppSystemVariable takes it.
TppSystemVariable* CriaVariavelRelatorio(TppBand* banda, const std::string& name, TppVarType tipo, const TCaixa& caixa,
                                         const TEstiloTexto& estilo = {}, const std::string& formato = "");

// A line along the top of `caixa`, across the band's printable width.
TppLine* CriaReguaRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa);

// A stripe of colour `cor` without outline across the band's printable width: a row's shading.
TppShape* CriaFaixaRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa, TppColor cor);

// A picture stretched to its box.
TppImage* CriaImagemRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa);

TppSubReport* CriaSubRelatorio(TppBand* banda, const std::string& name, const TCaixa& caixa);

// The session company's logo (LogotipoEmpresa) into a report's picture, once per picture: only
// while the picture prints (a banded report's is visible, a listing's enabled) and its tag is still
// 0. The tag becomes 1 first, so a later print does not ask again, not even when there was no logo;
// a logo that cannot be had or put in leaves the picture as it was, without a message.
void CarregaLogotipo(TppImage* imagem);
void CarregaLogotipo(TQRImage* imagem);

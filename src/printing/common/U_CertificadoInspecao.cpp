// The host's certificate form: its components with the defaults the layouts rely on, the DIVERSOS
// decision, the line-break cleaning of printed pieces and the data blocks it prints itself.
#include "printing/common/U_CertificadoInspecao.h"

#include <array>
#include <span>

#include "db/DataSource.h"
#include "db/Query.h"
#include "framework/U_Componentes.h"
#include "framework/U_FuncoesBanco.h"
#include "printing/common/U_ConsultasImpressao.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"

namespace {

// A text printer of the form with its design page at six lines per inch.
TRDprint* criaImpressora(TComponent* owner, const std::string& name, TModeloImpressora modelo, int linhas, int colunas,
                         TFonteTamanhoPadrao passo)
{
    // The printer is created with the form as its owner under the given component name. The
    // callers configure RDprint1 as an Epson page of 44 lines by 136 columns at 17 cpp, and
    // RDprint2 as an HP page of 50 by 92 at 10 cpp.
    auto* p = Cria<TRDprint>(owner, name);
    p->SetImpressora(modelo);
    p->SetTamanhoQteLinhas(linhas);
    p->SetTamanhoQteColunas(colunas);
    p->SetTamanhoQteLPP(Seis);
    p->SetFonteTamanhoPadrao(passo);
    return p;
}

// The owner and the parent are passed separately. That lets the transfer-split edits sit visually
// on TabDesdobramento while being created under the form like the rest. The text defaults to empty
// unless a starting value is given.
TEdit* criaEdit(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& text = "")
{
    auto* e = Cria<TEdit>(owner, parent, name);
    e->SetText(text);
    return e;
}

}  // namespace

TF_CertificadoInspecao::TF_CertificadoInspecao(TComponent* owner) : TF_Print_Form5(owner)
{
    SetName("F_CertificadoInspecao");
    SetCaption("Certificado de Inspeção");

    Q_Empresa = CriaQuery(this, "Q_Empresa");
    RDprint1 = criaImpressora(this, "RDprint1", TModeloImpressora::Epson, 44, 136, S17cpp);
    // The lambda captures this, so the page handler runs on this form's instance whenever RDprint1
    // starts a new page.
    RDprint1->OnNewPage = [this](TObject* Sender) { RDprint1NewPage(Sender); };
    Q_Relatorio = CriaQuery(this, "Q_Relatorio");
    Q_Pedidos = CriaQuery(this, "Q_Pedidos");
    DS_Pedidos = Cria<TDataSource>(this, "DS_Pedidos");
    // DS_Pedidos is bound to Q_Pedidos, so the grid and DBMemo1 both show the current order row of
    // the same query.
    DS_Pedidos->SetDataSet(Q_Pedidos);
    DBGrid2 = Cria<TDBGrid>(this, this, "DBGrid2");
    // The multi-select flag is added to the grid's existing options instead of replacing them, so
    // the defaults stay in place.
    DBGrid2->SetOptions(DBGrid2->Options() + TDBGridOptions{dgMultiSelect});
    DBGrid2->SetDataSource(DS_Pedidos);
    Q_Verifica_Imprime_Dados = CriaQuery(this, "Q_Verifica_Imprime_Dados");
    Q_SIF = CriaQuery(this, "Q_SIF");
    RDprint2 = criaImpressora(this, "RDprint2", TModeloImpressora::HP, 50, 92, S10cpp);

    AdrockRadioGroup1 = Cria<TRadioGroup>(this, this, "AdrockRadioGroup1");
    AdrockRadioGroup1->Items().Add("Guia de Trânsito");
    AdrockRadioGroup1->Items().Add("Certificado Sanitário");
    AdrockRadioGroup1->Items().Add("Certificado Adicional");
    // These starting texts ("0" for the series and first degree, "GRAUS" for the second) are the
    // defaults the layouts read when the user types nothing.
    edSerie = criaEdit(this, this, "edSerie", "0");
    edGrau2 = criaEdit(this, this, "edGrau2", "GRAUS");
    // With zero decimals, the copies field accepts whole counts only.
    edVias = Cria<TNumEdit>(this, this, "edVias");
    edVias->SetDecimals(0);
    edGrau1 = criaEdit(this, this, "edGrau1", "0");
    edit_notas = criaEdit(this, this, "edit_notas");
    edit_consignatario = criaEdit(this, this, "edit_consignatario");
    edit_destino = criaEdit(this, this, "edit_destino");
    CheckBox1 = Cria<TCheckBox>(this, this, "CheckBox1");
    CheckBox1->SetCaption("Imprime Data de Validade");
    AdrockDateTimeEdit3 = Cria<TDateTimePicker>(this, this, "AdrockDateTimeEdit3");
    // This picker shows only a time in hours and minutes.
    AdrockDateTimeEdit3->SetKind(dtkTime);
    AdrockDateTimeEdit3->SetFormat("hh:nn");

    PageControl1 = Cria<TPageControl>(this, this, "PageControl1");
    // The sheet is created with PageControl1 as its parent and then attached as a page. Without
    // SetPageControl it would not appear as a tab.
    TabDesdobramento = Cria<TTabSheet>(this, PageControl1, "TabDesdobramento");
    TabDesdobramento->SetPageControl(PageControl1);
    TabDesdobramento->SetCaption("Desdobramento de Transferência");
    // The five edits on this tab are read only while CheckBox2 is checked. RemetenteCertificado,
    // MarcaSenquor and OrigemSemReserva then take their text in place of the report's values.
    edtPontoEmbarque = criaEdit(this, TabDesdobramento, "edtPontoEmbarque");
    edtMarca = criaEdit(this, TabDesdobramento, "edtMarca");
    edtEstabelecimentoOrigem = criaEdit(this, TabDesdobramento, "edtEstabelecimentoOrigem");
    edtRemetente = criaEdit(this, TabDesdobramento, "edtRemetente");
    edtEmbarcador = criaEdit(this, TabDesdobramento, "edtEmbarcador");
    CheckBox2 = Cria<TCheckBox>(this, TabDesdobramento, "CheckBox2");
    CheckBox2->SetCaption("Com Desdobramento de Transferência");

    EdtSIF = criaEdit(this, this, "EdtSIF");
    // The memo shows OBSERVACAO_CERTIFICADO of whichever Q_Pedidos row is current. It is
    // read-only, so edits cannot be written back through it.
    DBMemo1 = Cria<TDBMemo>(this, this, "DBMemo1");
    DBMemo1->SetDataSource(DS_Pedidos);
    DBMemo1->SetDataField("OBSERVACAO_CERTIFICADO");
    DBMemo1->SetReadOnly(true);
    // A fixed-pitch font with wrapping at 62 columns keeps each wrapped line within a known
    // character width.
    Memo1 = Cria<TMemo>(this, this, "Memo1");
    Memo1->SetWidth(450);
    Memo1->Font().SetName("Courier New");
    Memo1->Font().SetSize(11);
    Memo1->SetWordWrap(true);
    Memo1->SetWrapColumns(62);
    edObsGeral = criaEdit(this, this, "edObsGeral");
    // Text typed here is forced to upper case. ObservacaoGeral later prints it in the expanded
    // font on the certificate blocks.
    edObsGeral->SetCharCase(ecUpperCase);
    edit_embarcador = criaEdit(this, this, "edit_embarcador");
    edit_remetente = criaEdit(this, this, "edit_remetente");
    // This is a date-only picker. ImprimeDadosCertificadoSenquor uses its date only when it is
    // greater than zero, and otherwise falls back to the report's DATA_EMISSAO.
    edit_data_emissao = Cria<TDateTimePicker>(this, this, "edit_data_emissao");
    edit_data_emissao->SetKind(dtkDate);
}

TF_CertificadoInspecao::~TF_CertificadoInspecao() = default;

void TF_CertificadoInspecao::VerificaDiversos()
{
    // Under "METODO_C", the previous consignee and destination are refreshed from vConsignatario
    // and vDestino on every call. This happens before the early return, so they stay current even
    // after the decision is made.
    if (CalculoMetodoC()) {
        vConsignatarioAnterior = vConsignatario;
        vDestinoAnterior = vDestino;
    }
    // The current values come from Q_Relatorio's current row on each call. This holds whether or
    // not the decision has already been taken.
    vConsignatarioAtual = Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    vDestinoAtual = Q_Relatorio->FieldByName("DESTINO")->AsString();
    // The DIVERSOS decision is taken only once. Later calls only refresh the stored values until
    // vDiversosVerificado is cleared.
    if (vDiversosVerificado) {
        return;
    }
    // All three conditions must hold. For example, previous consignee "A" against current "B",
    // different destinations, and 2 selected gives true. With the same consignee, or only 1
    // selected, the result is false.
    vImprimeDiversos =
        vConsignatarioAnterior != vConsignatarioAtual && vDestinoAnterior != vDestinoAtual && vQtdeSelecionados > 1;
    vDiversosVerificado = true;
}

std::string TF_CertificadoInspecao::RemoveQuebraLinha(const std::string& Texto) const
{
    // The cleaning is left entirely to TrocaQuebrasDeLinha. The method touches no state of the
    // form.
    return TrocaQuebrasDeLinha(Texto);
}

void TF_CertificadoInspecao::RDprint1NewPage(TObject*) {}

namespace {

// These are the two fonts the tables use: c17 is the condensed font for the data rows, and n10 is
// the normal font for the city and date lines.
constexpr TFonte c17{comp17};
constexpr TFonte n10{normal};

// How a block method takes its totals: the form's as they stand, or, under "METODO_C", the page's
// running totals copied into the form's first (the full guide blocks and the certificate's).
enum class TTotaisBloco { DoFormulario, DaPaginaSobMetodoC };

// A block method's print state: the form's own RDprint1, columns from vDeslocamentoColuna, the
// form's totals and the consignee's fallback vConsignatarioAnterior.
struct TBlocoDoFormulario {
    // The members are initialized in declaration order. Rotina is built from Proprio, and E from
    // Rotina, so reordering the fields would hand an uninitialized value to the next one.
    TBlocoDoFormulario(TF_CertificadoInspecao& Form, TTotaisBloco Totais)
        : Proprio(&Form), Rotina(Proprio), E(Rotina, &TF_CertificadoInspecao::RDprint1)
    {
        // The page totals apply only when the caller asked for them and CalculoMetodoC() is true.
        // The guide-simples and Valdrek blocks pass DoFormulario, so they never switch this on.
        E.MetodoC = Totais == TTotaisBloco::DaPaginaSobMetodoC && CalculoMetodoC();
        if (E.MetodoC) {
            // This writes the accumulated totals into the form's own fields. The overwrite
            // persists after the block, so later readers of vTotalQuantidade and vTotalPeso see
            // the page totals.
            Form.vTotalQuantidade = Form.vQuantidadeAcumulada;
            Form.vTotalPeso = Form.vPesoAcumulado;
        }
        // The cursor's column offset starts from the form's vDeslocamentoColuna as the previous
        // block left it.
        E.Cursor.B = Form.vDeslocamentoColuna;
        E.Cursor.TotalQuantidade = Form.vTotalQuantidade;
        E.Cursor.TotalPeso = Form.vTotalPeso;
        // The consignee printed by the block starts from the form's previous consignee, the value
        // VerificaDiversos refreshes under "METODO_C".
        E.Consignatario = Form.vConsignatarioAnterior;
    }

    TF_CertificadoInspecao* Proprio;
    TRotinaImpressao Rotina;
    TEstadoImpressao E;
};

// Inspection numbers of Q_SIF moving vDeslocamentoColuna with the block's columns.
void listaSIF(TBlocoDoFormulario& Bloco, int Linha, int Coluna, const char* Prefixo)
{
    // Passing the address, not a copy, lets the list's column shift outlive the block. The next
    // TBlocoDoFormulario then starts its cursor from the shifted value.
    ImprimeListaSIF(Bloco.E, Linha, Coluna, Prefixo, &Bloco.Proprio->vDeslocamentoColuna);
}

// The report's own values, where a block prints them without the transfer split.
std::string PontoEmbarqueRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("PONTO_EMBARQUE");
}

std::string RemetenteRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("REMETENTE");
}

std::string EmbarcadorRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("EMBARCADOR");
}

std::string HoraLacreRelatorio(const TEstadoImpressao& E)
{
    return E.Campo("HORA_LACRE");
}

std::string LacreComSIF(const TEstadoImpressao& E)
{
    // With NUMERO_LACRE "123" and SIF "45", this returns "123 / S.I.F 45". The label has no dot
    // after F here, unlike SifRelatorio.
    return E.Campo("NUMERO_LACRE") + " / S.I.F " + E.Campo("SIF");
}

std::string SifRelatorio(const TEstadoImpressao& E)
{
    // With SIF "45", this returns "S.I.F. 45".
    return "S.I.F. " + E.Campo("SIF");
}

std::string NomeEmpresa(const TEstadoImpressao& E)
{
    // The name is read from Q_Empresa's current row, not from the report query.
    return E.Form().Q_Empresa->FieldByName("NOME_EMPRESA")->AsString();
}

std::string ObservacaoGeral(const TEstadoImpressao& E)
{
    // The text is taken as typed, already upper-cased by the edit's setting.
    return E.Form().edObsGeral->Text();
}

// The Quintaro and Senquor guides' full block: one logic, the rows and columns of each form.
struct TPosicoesGuia {
    int ColunaSerie;  // on row 23
    int Linha;        // shipping point and sender; brand, origin and transport on the three rows below
    // This is the row of the seal number, printed at column 96.
    int LinhaLacre;
    // This is the row of the seal hour, printed only when ComHoraLacre holds.
    int LinhaHora;
    // Copies print on this row at column 80 under "METODO_C". Outside it they print on LinhaVias
    // at column 75.
    int LinhaViasMetodoC;
    int LinhaVias;
    int LinhaObservacao;  // "METODO_C": the order's observation
    // Under "METODO_C", this column holds the "S.I.F." label on row Linha + 2.
    int ColunaSifMetodoC;
    // Under "METODO_C", the inspection numbers start at this column on row Linha + 2. Outside it,
    // they start at the fixed column 52.
    int ColunaNumerosSifMetodoC;
    // Under "METODO_C", the city and date print on this row. Outside it, they print on the fixed
    // rows 33 and 34.
    int LinhaDataMetodoC;
    int ColunasDataMetodoC[4];  // city, day, month, year
};

// For Quintaro, Linha 24 puts the shipping point and sender on row 24, the brand on 25, the origin
// and list on 26, and the transport on 27.
constexpr TPosicoesGuia kQuintaro{55, 24, 28, 28, 29, 29, 30, 45, 50, 32, {25, 77, 95, 126}};
// For Senquor, Linha 26 shifts those rows to 26 through 29, with the seal on 30 and the hour on
// 31.
constexpr TPosicoesGuia kSenquor{49, 26, 30, 31, 31, 32, 32, 52, 58, 34, {45, 90, 100, 130}};

// Up to the establishment of origin, after which the inspection numbers follow.
constexpr auto GuiaAntesDaLista(const TPosicoesGuia& p)
{
    // Row 23 is the same for both guides; only the series column comes from the positions. The
    // origin prints only under ComOrigem, and the "S.I.F." label only under SobMetodoC.
    return std::array{
        TCampoBloco{.Linha = Linha(23), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
        TCampoBloco{.Linha = Linha(23), .Coluna = p.ColunaSerie, .Fontes = c17, .Valor = Serie},
        TCampoBloco{.Linha = Linha(23), .Coluna = 71, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
        TCampoBloco{.Linha = Linha(23), .Coluna = 92, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
        TCampoBloco{.Linha = Linha(23), .Coluna = 107, .Fontes = c17, .Valor = Temperatura},
        TCampoBloco{.Linha = Linha(p.Linha), .Coluna = 31, .Fontes = c17, .Valor = PontoEmbarque},
        TCampoBloco{.Linha = Linha(p.Linha), .Coluna = 95, .Fontes = c17, .Valor = Remetente},
        TCampoBloco{.Linha = Linha(p.Linha + 1), .Coluna = 28, .Fontes = c17, .Valor = Marca},
        TCampoBloco{.Linha = Linha(p.Linha + 1), .Coluna = 98, .Fontes = c17, .Valor = Consignatario},
        TCampoBloco{.Linha = Linha(p.Linha + 2),
                    .Coluna = 39,
                    .Fontes = c17,
                    .Valor = EstabelecimentoOrigem,
                    .Condicao = ComOrigem},
        TCampoBloco{.Linha = Linha(p.Linha + 2),
                    .Coluna = p.ColunaSifMetodoC,
                    .Fontes = c17,
                    .Texto = "S.I.F.",
                    .Condicao = SobMetodoC},
    };
}

constexpr auto GuiaDepoisDaLista(const TPosicoesGuia& p)
{
    // Binding a reference to the four columns keeps the city, day, month and year indexes 0 to 3
    // readable below.
    const int(&data)[4] = p.ColunasDataMetodoC;
    // Outside "METODO_C", the city, day and month print on row 33, but the four-digit year prints
    // on row 34 at column 125.
    return std::array{
        TCampoBloco{.Linha = Linha(p.Linha + 2), .Coluna = 97, .Fontes = c17, .Valor = Embarcador},
        TCampoBloco{.Linha = Linha(p.Linha + 3), .Coluna = 30, .Fontes = c17, .Valor = MeioTransporte},
        TCampoBloco{.Linha = Linha(p.Linha + 3), .Coluna = 92, .Fontes = c17, .Valor = Destino},
        TCampoBloco{.Linha = Linha(p.LinhaLacre), .Coluna = 96, .Fontes = c17, .Valor = NumeroLacre},
        TCampoBloco{
            .Linha = Linha(p.LinhaHora), .Coluna = 40, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
        TCampoBloco{
            .Linha = Linha(p.LinhaViasMetodoC), .Coluna = 80, .Fontes = c17, .Valor = Vias, .Condicao = SobMetodoC},
        TCampoBloco{.Linha = Linha(p.LinhaVias), .Coluna = 75, .Fontes = c17, .Valor = Vias, .Condicao = ForaMetodoC},
        TCampoBloco{.Linha = Linha(p.LinhaDataMetodoC),
                    .Coluna = data[0],
                    .Fontes = n10,
                    .Valor = CidadeRelatorio,
                    .Alinha = 24,
                    .Condicao = SobMetodoC},
        TCampoBloco{.Linha = Linha(p.LinhaDataMetodoC),
                    .Coluna = data[1],
                    .Fontes = n10,
                    .Valor = DiaEmissao,
                    .Condicao = SobMetodoC},
        TCampoBloco{.Linha = Linha(p.LinhaDataMetodoC),
                    .Coluna = data[2],
                    .Fontes = n10,
                    .Valor = MesEmissao,
                    .Condicao = SobMetodoC},
        TCampoBloco{.Linha = Linha(p.LinhaDataMetodoC),
                    .Coluna = data[3],
                    .Fontes = n10,
                    .Valor = AnoEmissao4,
                    .Condicao = SobMetodoC},
        TCampoBloco{.Linha = Linha(33),
                    .Coluna = 45,
                    .Fontes = n10,
                    .Valor = CidadeRelatorio,
                    .Alinha = 24,
                    .Condicao = ForaMetodoC},
        TCampoBloco{.Linha = Linha(33), .Coluna = 86, .Fontes = n10, .Valor = DiaEmissao, .Condicao = ForaMetodoC},
        TCampoBloco{.Linha = Linha(33), .Coluna = 96, .Fontes = n10, .Valor = MesEmissao, .Condicao = ForaMetodoC},
        TCampoBloco{.Linha = Linha(34), .Coluna = 125, .Fontes = n10, .Valor = AnoEmissao4, .Condicao = ForaMetodoC},
    };
}

// Each guide's tables are built once at compile time. The spans later handed to
// imprimeGuiaCompleta point at these static arrays.
constexpr auto kQuintaroAntes = GuiaAntesDaLista(kQuintaro);
constexpr auto kQuintaroDepois = GuiaDepoisDaLista(kQuintaro);
constexpr auto kSenquorAntes = GuiaAntesDaLista(kSenquor);
constexpr auto kSenquorDepois = GuiaDepoisDaLista(kSenquor);

void imprimeGuiaCompleta(TF_CertificadoInspecao& Form, const TPosicoesGuia& p, std::span<const TCampoBloco> Antes,
                         std::span<const TCampoBloco> Depois)
{
    // Under "METODO_C", the guide blocks take the page's running totals into the form before
    // printing.
    TBlocoDoFormulario bloco(Form, TTotaisBloco::DaPaginaSobMetodoC);
    TEstadoImpressao& E = bloco.E;
    // The order is fixed: the rows before the list, then the inspection numbers on row Linha + 2,
    // then the remaining rows, which include the shipper on that same row at column 97.
    ImprimeBloco(E, Antes);
    if (E.MetodoC) {
        // The separator and start column depend on the method. Under "METODO_C" the numbers are
        // space-separated from the guide's own column. Otherwise they are comma-separated from
        // column 52.
        listaSIF(bloco, p.Linha + 2, p.ColunaNumerosSifMetodoC, " ");
    } else {
        listaSIF(bloco, p.Linha + 2, 52, ",");
    }
    ImprimeBloco(E, Depois);
    if (E.MetodoC) {
        // The order's observation prints only under "METODO_C", at the guide's own row and column
        // 15.
        ImprimeObservacaoPedido(E, p.LinhaObservacao, 15);
    }
}

std::string OrigemSenquor(const TEstadoImpressao& E)
{
    const std::string origem = E.Campo("ESTABELECIMENTO_ORIGEM");
    // An empty origin falls back to the firm word and inspection number. For example, SIF "45"
    // gives "SENQUOR - S.I.F 45".
    return !origem.empty() ? origem : "SENQUOR - S.I.F " + E.Campo("SIF");
}

// The simple guide has no "METODO_C" variants. It reads the shipping point, sender, shipper and
// first hour straight from the report, and prints a two-digit year on row 36.
constexpr TCampoBloco kGuiaSimples[] = {
    {.Linha = Linha(22), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = Linha(22), .Coluna = 49, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(22), .Coluna = 71, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(22), .Coluna = 92, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(22), .Coluna = 107, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(25), .Coluna = 31, .Fontes = c17, .Valor = PontoEmbarqueRelatorio},
    {.Linha = Linha(25), .Coluna = 95, .Fontes = c17, .Valor = RemetenteRelatorio},
    {.Linha = Linha(26), .Coluna = 31, .Fontes = c17, .Texto = "SENQUOR"},
    {.Linha = Linha(26), .Coluna = 95, .Fontes = c17, .Valor = Consignatario},
    {.Linha = Linha(28), .Coluna = 31, .Fontes = c17, .Valor = OrigemSenquor},
    {.Linha = Linha(28), .Coluna = 95, .Fontes = c17, .Valor = EmbarcadorRelatorio},
    {.Linha = Linha(29), .Coluna = 30, .Fontes = c17, .Valor = MeioTransporte},
    {.Linha = Linha(29), .Coluna = 95, .Fontes = c17, .Valor = Destino},
    {.Linha = Linha(30), .Coluna = 40, .Fontes = c17, .Valor = HoraLacreRelatorio},
    {.Linha = Linha(31), .Coluna = 40, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(31), .Coluna = 96, .Fontes = c17, .Valor = LacreComSIF},
    {.Linha = Linha(33), .Coluna = 71, .Fontes = c17, .Valor = Vias},
    {.Linha = Linha(36), .Coluna = 48, .Fontes = n10, .Valor = CidadeRelatorio, .Alinha = 24},
    {.Linha = Linha(36), .Coluna = 92, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(36), .Coluna = 104, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(36), .Coluna = 134, .Fontes = n10, .Valor = AnoEmissao2},
};

// The report's establishment of origin, else its brand and inspection number: no transfer split.
std::string OrigemRelatorio(const TEstadoImpressao& E)
{
    const std::string origem = E.Campo("ESTABELECIMENTO_ORIGEM");
    // An empty origin falls back to the brand. For example, MARCA "X" with SIF "45" gives "X -
    // S.I.F 45".
    return !origem.empty() ? origem : E.Campo("MARCA") + " - S.I.F " + E.Campo("SIF");
}

// This follows the simple guide's field set, moved to rows 27 through 40 and to columns further
// right. The brand comes from the split-aware Marca, and the origin from OrigemRelatorio.
constexpr TCampoBloco kGuiaValdrek[] = {
    {.Linha = Linha(27), .Coluna = 26, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = Linha(27), .Coluna = 53, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(27), .Coluna = 80, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(27), .Coluna = 101, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 9},
    {.Linha = Linha(27), .Coluna = 116, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(29), .Coluna = 40, .Fontes = c17, .Valor = PontoEmbarqueRelatorio},
    {.Linha = Linha(29), .Coluna = 104, .Fontes = c17, .Valor = RemetenteRelatorio},
    {.Linha = Linha(30), .Coluna = 40, .Fontes = c17, .Valor = Marca},
    {.Linha = Linha(30), .Coluna = 104, .Fontes = c17, .Valor = Consignatario},
    {.Linha = Linha(31), .Coluna = 40, .Fontes = c17, .Valor = OrigemRelatorio},
    {.Linha = Linha(31), .Coluna = 104, .Fontes = c17, .Valor = EmbarcadorRelatorio},
    {.Linha = Linha(32), .Coluna = 39, .Fontes = c17, .Valor = MeioTransporte},
    {.Linha = Linha(32), .Coluna = 104, .Fontes = c17, .Valor = Destino},
    {.Linha = Linha(33), .Coluna = 49, .Fontes = c17, .Valor = HoraLacreRelatorio},
    {.Linha = Linha(33), .Coluna = 49, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(33), .Coluna = 105, .Fontes = c17, .Valor = LacreComSIF},
    {.Linha = Linha(34), .Coluna = 89, .Fontes = c17, .Valor = Vias},
    {.Linha = Linha(40), .Coluna = 49, .Fontes = n10, .Valor = CidadeRelatorio, .Alinha = 24},
    {.Linha = Linha(40), .Coluna = 99, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(40), .Coluna = 113, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(40), .Coluna = 143, .Fontes = n10, .Valor = AnoEmissao2},
};

// The Senquor certificate's block, one arrangement outside "METODO_C" and one under it, each up to
// its inspection numbers and after them.
std::string RodoviarioMeioTransporte(const TEstadoImpressao& E)
{
    // For example, MEIO_TRANSPORTE "Truck" gives "Rodoviário - Truck".
    return "Rodoviário - " + E.Campo("MEIO_TRANSPORTE");
}

// Outside "METODO_C", the certificate prints the general observation expanded on row 25. The
// company city, company name and S.I.F. line appear only under ComDadosCertificado, with the
// company name placed at column 103 on both rows 26 and 28.
constexpr TCampoBloco kCertificadoAntes[] = {
    {.Linha = Linha(23), .Coluna = 77, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(23), .Coluna = 97, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 10},
    {.Linha = Linha(23), .Coluna = 30, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = Linha(23), .Coluna = 60, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(23), .Coluna = 113, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(25), .Coluna = 15, .Fontes = {expandido}, .Valor = ObservacaoGeral},
    {.Linha = Linha(26), .Coluna = 37, .Fontes = c17, .Valor = CidadeEmpresa, .Condicao = ComDadosCertificado},
    {.Linha = Linha(26), .Coluna = 103, .Fontes = c17, .Valor = NomeEmpresa, .Condicao = ComDadosCertificado},
    {.Linha = Linha(27), .Coluna = 33, .Fontes = c17, .Valor = Marca},
    {.Linha = Linha(27), .Coluna = 103, .Fontes = c17, .Valor = Consignatario},
    {.Linha = Linha(28), .Coluna = 47, .Fontes = c17, .Valor = SifRelatorio, .Condicao = ComDadosCertificado},
    {.Linha = Linha(28), .Coluna = 103, .Fontes = c17, .Valor = NomeEmpresa, .Condicao = ComDadosCertificado},
};

// Row 29 carries two transport forms: the prefixed one at column 39 under ComDadosCertificado, and
// the plain one at column 35 under SemDadosCertificado. The day, month and year on row 34 print
// unconditionally.
constexpr TCampoBloco kCertificadoDepois[] = {
    {.Linha = Linha(29),
     .Coluna = 39,
     .Fontes = c17,
     .Valor = RodoviarioMeioTransporte,
     .Condicao = ComDadosCertificado},
    {.Linha = Linha(29), .Coluna = 35, .Fontes = c17, .Valor = MeioTransporte, .Condicao = SemDadosCertificado},
    {.Linha = Linha(29), .Coluna = 96, .Fontes = c17, .Valor = Destino},
    {.Linha = Linha(30), .Coluna = 47, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(30), .Coluna = 100, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = Linha(31), .Coluna = 87, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = Linha(34), .Coluna = 55, .Fontes = n10, .Valor = CidadeEmpresa, .Condicao = SemDadosCertificado},
    {.Linha = Linha(34), .Coluna = 94, .Fontes = n10, .Valor = DiaEmissao},
    {.Linha = Linha(34), .Coluna = 106, .Fontes = n10, .Valor = MesEmissao},
    {.Linha = Linha(34), .Coluna = 135, .Fontes = n10, .Valor = AnoEmissao4},
};

// Under "METODO_C": the sender typed for the document when there is no transfer split, the firm
// word for the brand, the origin without a fallback.
std::string RemetenteCertificado(const TEstadoImpressao& E)
{
    const TF_CertificadoInspecao& form = E.Form();
    // The sender is chosen in priority order: the split's sender when CheckBox2 is checked, else
    // the document's typed sender if not empty, else the report's REMETENTE.
    if (form.CheckBox2->Checked()) {
        return form.edtRemetente->Text();
    }
    return !form.edit_remetente->Text().empty() ? form.edit_remetente->Text() : E.Campo("REMETENTE");
}

std::string MarcaSenquor(const TEstadoImpressao& E)
{
    // With no transfer split, the brand is the fixed word "SENQUOR", not any report field.
    return E.Form().CheckBox2->Checked() ? E.Form().edtMarca->Text() : "SENQUOR";
}

std::string OrigemSemReserva(const TEstadoImpressao& E)
{
    // Unlike OrigemRelatorio and OrigemSenquor, there is no fallback here, so an empty report
    // origin prints as empty.
    return E.Form().CheckBox2->Checked() ? E.Form().edtEstabelecimentoOrigem->Text()
                                         : E.Campo("ESTABELECIMENTO_ORIGEM");
}

// Under "METODO_C", row 22 gains a "Totais" label beside the page totals. The "S.I.F." label at
// row 27, column 52 sits just left of the list that ImprimeDadosCertificadoSenquor starts at
// column 58.
constexpr TCampoBloco kCertificadoMetodoCAntes[] = {
    {.Linha = Linha(22), .Coluna = 80, .Fontes = c17, .Texto = "Totais"},
    {.Linha = Linha(22), .Coluna = 88, .Fontes = c17, .Valor = PesoPagina, .Alinha = 15},
    {.Linha = Linha(22), .Coluna = 107, .Fontes = c17, .Valor = QuantidadePagina, .Alinha = 12},
    {.Linha = Linha(23), .Coluna = 25, .Fontes = c17, .Valor = NotasBloco},
    {.Linha = Linha(23), .Coluna = 75, .Fontes = c17, .Valor = Serie},
    {.Linha = Linha(23), .Coluna = 129, .Fontes = c17, .Valor = Temperatura},
    {.Linha = Linha(24), .Coluna = 5, .Fontes = {expandido}, .Valor = ObservacaoGeral},
    {.Linha = Linha(25), .Coluna = 28, .Fontes = c17, .Valor = PontoEmbarque},
    {.Linha = Linha(25), .Coluna = 92, .Fontes = c17, .Valor = RemetenteCertificado},
    {.Linha = Linha(26), .Coluna = 37, .Fontes = c17, .Valor = CidadeEmpresa, .Condicao = ComDadosCertificado},
    {.Linha = Linha(26), .Coluna = 27, .Fontes = c17, .Valor = MarcaSenquor},
    {.Linha = Linha(26), .Coluna = 96, .Fontes = c17, .Valor = Consignatario},
    {.Linha = Linha(27), .Coluna = 36, .Fontes = c17, .Valor = OrigemSemReserva},
    {.Linha = Linha(27), .Coluna = 93, .Fontes = c17, .Valor = Embarcador},
    {.Linha = Linha(28), .Coluna = 47, .Fontes = c17, .Valor = SifRelatorio, .Condicao = ComDadosCertificado},
    {.Linha = Linha(27), .Coluna = 52, .Fontes = c17, .Texto = "S.I.F."},
};

// The date prints in two arrangements. Under SemDadosCertificado it goes on row 33 with the
// company city. Under ComDadosCertificado it goes on row 34, with no city, at smaller columns.
constexpr TCampoBloco kCertificadoMetodoCDepois[] = {
    {.Linha = Linha(28), .Coluna = 27, .Fontes = c17, .Valor = MeioTransporte},
    {.Linha = Linha(28), .Coluna = 88, .Fontes = c17, .Valor = Destino},
    {.Linha = Linha(29), .Coluna = 39, .Fontes = c17, .Valor = HoraLacre, .Condicao = ComHoraLacre},
    {.Linha = Linha(30), .Coluna = 20, .Fontes = c17, .Valor = NumeroLacre},
    {.Linha = Linha(31), .Coluna = 93, .Fontes = c17, .Valor = Vias, .Condicao = ComVias},
    {.Linha = Linha(33), .Coluna = 71, .Fontes = n10, .Valor = CidadeEmpresa, .Condicao = SemDadosCertificado},
    {.Linha = Linha(33), .Coluna = 109, .Fontes = n10, .Valor = DiaEmissao, .Condicao = SemDadosCertificado},
    {.Linha = Linha(33), .Coluna = 121, .Fontes = n10, .Valor = MesEmissao, .Condicao = SemDadosCertificado},
    {.Linha = Linha(33), .Coluna = 150, .Fontes = n10, .Valor = AnoEmissao4, .Condicao = SemDadosCertificado},
    {.Linha = Linha(34), .Coluna = 84, .Fontes = n10, .Valor = DiaEmissao, .Condicao = ComDadosCertificado},
    {.Linha = Linha(34), .Coluna = 96, .Fontes = n10, .Valor = MesEmissao, .Condicao = ComDadosCertificado},
    {.Linha = Linha(34), .Coluna = 125, .Fontes = n10, .Valor = AnoEmissao4, .Condicao = ComDadosCertificado},
};

}  // namespace

void TF_CertificadoInspecao::ImprimeDadosGuiaQuintaro()
{
    // Both guides share imprimeGuiaCompleta and differ only in their positions and the tables
    // built from them.
    imprimeGuiaCompleta(*this, kQuintaro, kQuintaroAntes, kQuintaroDepois);
}

void TF_CertificadoInspecao::ImprimeDadosGuiaSenquor()
{
    imprimeGuiaCompleta(*this, kSenquor, kSenquorAntes, kSenquorDepois);
}

void TF_CertificadoInspecao::ImprimeDadosCertificadoSenquor()
{
    // The certificate takes the page totals under "METODO_C", just as the full guides do.
    TBlocoDoFormulario bloco(*this, TTotaisBloco::DaPaginaSobMetodoC);
    TEstadoImpressao& E = bloco.E;
    const TDateTime emissao = edit_data_emissao->Date();
    // A picker date at zero or below counts as unset, so the report's DATA_EMISSAO is printed
    // instead.
    E.DataEmissao = emissao > 0 ? emissao : Q_Relatorio->FieldByName("DATA_EMISSAO")->AsDateTime();
    if (E.MetodoC) {
        ImprimeBloco(E, kCertificadoMetodoCAntes);
        // Under "METODO_C", the numbers follow the "S.I.F." label on row 27. The order's
        // observation then goes to row 29, column 74.
        listaSIF(bloco, 27, 58, " ");
        ImprimeBloco(E, kCertificadoMetodoCDepois);
        ImprimeObservacaoPedido(E, 29, 74);
    } else {
        ImprimeBloco(E, kCertificadoAntes);
        // Outside "METODO_C", the list goes on row 28 from column 52, and no order observation is
        // printed.
        listaSIF(bloco, 28, 52, " ");
        ImprimeBloco(E, kCertificadoDepois);
    }
}

void TF_CertificadoInspecao::ImprimeDadosGuiaSimples()
{
    // The form's totals are used as they stand, with no page totals copied in, and this block
    // prints no inspection-number list.
    TBlocoDoFormulario bloco(*this, TTotaisBloco::DoFormulario);
    ImprimeBloco(bloco.E, kGuiaSimples);
}

void TF_CertificadoInspecao::ImprimeDadosGuiaValdrek()
{
    // As with the simple guide, the block uses the form's totals unchanged and one table with no
    // list step.
    TBlocoDoFormulario bloco(*this, TTotaisBloco::DoFormulario);
    ImprimeBloco(bloco.E, kGuiaValdrek);
}

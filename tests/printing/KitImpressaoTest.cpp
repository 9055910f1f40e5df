// The host form's shared methods and the print kit's rules, once for every layout: the DIVERSOS
// decision, the line-break cleaning of pieces, the data block's values from their sources, the
// observation pieces and the lot line count, and the routine frame's undo on the way out.
#include <gtest/gtest.h>

#include "db/Query.h"
#include "printing/common/U_CursorPagina.h"
#include "printing/common/U_FormatosImpressao.h"
#include "printing/common/U_RotinaImpressao.h"
#include "printing/common/U_TabelaBloco.h"
#include "printing/common/U_ValoresBloco.h"
#include "support/PrintFixture.h"

namespace {

// Adds nothing to the shared print fixture; the tests use its form, rows and helpers.
class Kit : public printtest::PrintTest {};

TEST_F(Kit, VerificaDiversosTakesTheDecisionOnceFromTheReferencesTheRowAndTheSelection)
{
    struct Case {
        const char* name;
        const char* consignatario;
        const char* destino;
        int selecionados;
        bool metodoC;
        bool diversos;
    };
    // Only the first case prints DIVERSOS. There, both row values differ from the references A and
    // X, and more than one order is selected. One order, a destination equal to its reference, or
    // METODO_C (which turns the references into the row's own values) each give false.
    const Case cases[] = {
        {"both differ, two orders", "B", "Y", 2, false, true},
        {"both differ, one order", "B", "Y", 1, false, false},
        {"the destination equals its reference", "B", "X", 2, false, false},
        {"METODO_C: the references are the layout's, equal to the row", "B", "Y", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Roda("DELETE FROM KAVRO.TESTE_RELATORIO;");
        // Row 1 carries the case's consignee and destination. Row 2 holds C and Z and is only read
        // after Next.
        Linhas(2, [&](int i, printtest::Valores& v) {
            v["CONSIGNATARIO"] = Variant(i == 1 ? c.consignatario : "C");
            v["DESTINO"] = Variant(i == 1 ? c.destino : "Z");
        });
        Roda(std::string("UPDATE KAVRO.CONFIG_KAVRO SET CALCULO_FATURAMENTO = ") + (c.metodoC ? "'METODO_C'" : "NULL") +
             ";");
        Prepara();
        // The third case shows that the row's destination X is what is compared with the reference
        // X, even though vDestino is Y.
        form->vConsignatarioAnterior = "A";
        form->vDestinoAnterior = "X";
        form->vConsignatario = "B";
        form->vDestino = "Y";
        form->vQtdeSelecionados = c.selecionados;
        form->VerificaDiversos();
        EXPECT_EQ(form->vImprimeDiversos, c.diversos);
        EXPECT_TRUE(form->vDiversosVerificado);
        // Under METODO_C the call overwrites the references with the row's values. Otherwise it
        // leaves them as they were.
        EXPECT_EQ(form->vConsignatarioAnterior, c.metodoC ? "B" : "A");
        EXPECT_EQ(form->vDestinoAnterior, c.metodoC ? "Y" : "X");

        // A later row changes what it read, not the decision.
        form->Q_Relatorio->Next();
        // A reference equal to row 2's consignee would give false if decided again. The flag
        // vDiversosVerificado keeps the first answer.
        form->vConsignatarioAnterior = "C";
        form->VerificaDiversos();
        EXPECT_EQ(form->vImprimeDiversos, c.diversos);
        EXPECT_EQ(form->vConsignatarioAtual, "C");
        EXPECT_EQ(form->vDestinoAtual, "Z");
    }
}

TEST_F(Kit, RemoveQuebraLinhaBlanksTheBreaksUpToTheTrimmedLength)
{
    // Each CR and LF becomes one blank in place, but only within the trimmed length. "ab\r\n"
    // trims to "ab", so its break stays. Two-byte letters around a break do not stop it from being
    // blanked.
    const std::pair<std::string, std::string> cases[] = {
        {"ab\r\ncd", "ab  cd"}, {"\r\nab", "  ab"}, {"ab\r\n", "ab\r\n"}, {"", ""}, {"ç\r\nã", "ç  ã"},
    };
    for (const auto& [texto, esperado] : cases) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(form->RemoveQuebraLinha(texto), esperado);
    }
}

TEST_F(Kit, DataBlockValuesComeFromTheirSourcesAndOverrides)
{
    Linhas(1, [](int, printtest::Valores& v) {
        v["PONTO_EMBARQUE"] = Variant("DOURADOS - MS");
        v["MARCA"] = Variant("BOI");
        v["SIF"] = Variant("1234");
        v["PLACA_VEICULO"] = Variant("ABC1D23");
        v["PLACAS"] = Variant("ABC1D23 / XYZ9W87");
        v["MEIO_TRANSPORTE"] = Variant("CAMINHAO PLACA: ABC1D23");
    });
    Prepara();
    TRotinaImpressao rotina(form);
    // The state reads the form and the report through the routine, on the first printer. Its
    // cursor's page totals are set by hand below.
    TEstadoImpressao e(rotina, &TF_CertificadoInspecao::RDprint1);
    e.Consignatario = "REFERENCIA";
    // These totals print as "1.234.567,500" and "1.234,50", or "1.234,500" with three decimals.
    e.Cursor.TotalPeso = 1234567.5;
    e.Cursor.TotalQuantidade = 1234.5;

    struct Case {
        const char* name;
        std::function<void()> muda;
        TValorBloco valor;
        std::string esperado;
    };
    // The cases run in order against one state and one form, and every change stays in place.
    // DIVERSOS and the typed destination carry into "destination: DIVERSOS" and "destination:
    // typed". "destination: the row" therefore has to clear both, and the typed SIF still stands
    // when "without the typed SIF" runs.
    const std::vector<Case> cases = {
        {"invoices from the report", [] {}, NotasBloco, "501"},
        {"invoices typed", [&] { form->edit_notas->SetText("9 a 12"); }, NotasBloco, "9 a 12"},
        {"series", [] {}, Serie, "1"},
        {"page weight", [] {}, PesoPagina, "1.234.567,500"},
        {"page quantity", [] {}, QuantidadePagina, "1.234,50"},
        {"page quantity in three decimals", [] {}, QuantidadePaginaTresDecimais, "1.234,500"},
        {"temperature", [] {}, Temperatura, "-18 GRAUS"},
        {"shipping point", [] {}, PontoEmbarque, "DOURADOS - MS"},
        {"origin falls back to the brand and SIF", [] {}, EstabelecimentoOrigem, "BOI - S.I.F 1234"},
        {"lot origin falls back to the report's SIF", [] {}, EstabelecimentoOrigemSif, "SIF - 1234"},
        {"lot origin: a typed SIF comes first", [&] { form->EdtSIF->SetText("77"); }, EstabelecimentoOrigemSif,
         "SIF - 77"},
        {"lot origin without the typed SIF", [] {}, EstabelecimentoOrigemSifRelatorio, "SIF - 1234"},
        {"lot transport: every plate", [] {}, TransportePlacas, "ROD: ABC1D23 / XYZ9W87"},
        {"lot transport: the vehicle's plate", [] {}, TransportePlacaVeiculo, "ROD: ABC1D23"},
        {"sender", [] {}, Remetente, "FRIG REM"},
        {"sender fixed by the layout", [&] { e.Remetente = "FIXO"; }, Remetente, "FIXO"},
        {"shipper", [] {}, Embarcador, "FRIG EMB"},
        {"consignee: the reference", [] {}, Consignatario, "REFERENCIA"},
        {"consignee: DIVERSOS", [&] { form->vImprimeDiversos = true; }, Consignatario, "DIVERSOS"},
        {"consignee: typed wins over DIVERSOS", [&] { form->edit_consignatario->SetText("X LTDA"); }, Consignatario,
         "X LTDA"},
        {"destination: DIVERSOS", [] {}, Destino, "DIVERSOS"},
        {"destination: typed", [&] { form->edit_destino->SetText("CUIABA"); }, Destino, "CUIABA"},
        {"destination: the row",
         [&] {
             form->vImprimeDiversos = false;
             form->edit_destino->SetText("");
         },
         Destino, "CAMPO GRANDE - MS"},
        {"road transport", [] {}, TransporteRodoviario, "RODOVIARIO - ABC1D23"},
        {"means of transport", [] {}, MeioTransporte, "CAMINHAO PLACA: ABC1D23"},
        {"seal time", [] {}, HoraLacre, "14:30:00"},
        {"seal number", [] {}, NumeroLacre, "L77"},
        {"copies", [] {}, Vias, "03"},
        {"city of the company", [] {}, CidadeEmpresaVirgula, "DOURADOS,"},
        {"issue day: today", [] {}, DiaEmissao, "07"},
        {"issue month", [] {}, MesEmissao, "Março"},
        {"issue year", [] {}, AnoEmissao4, "2024"},
        {"issue year, two digits, of the layout's date", [&] { e.DataEmissao = EncodeDate(2023, 12, 31); }, AnoEmissao2,
         "23"},
        {"the split's edits win when it is checked",
         [&] {
             // With the split checked, its edits win even over a value the layout fixed. In the
             // last case the empty split sender gives "" although e.Remetente is "FIXO".
             form->CheckBox2->SetChecked(true);
             form->edtEstabelecimentoOrigem->SetText("ORIGEM");
         },
         EstabelecimentoOrigem, "ORIGEM"},
        {"an empty split edit prints nothing", [] {}, Remetente, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.muda();
        EXPECT_EQ(c.valor(e), c.esperado);
    }
    // The seal time starts set on the form. Setting it to zero turns ComHoraLacre off.
    EXPECT_TRUE(ComHoraLacre(e));
    form->AdrockDateTimeEdit3->SetTime(0);
    EXPECT_FALSE(ComHoraLacre(e));
    EXPECT_TRUE(ComVias(e));
    EXPECT_FALSE(ComTemperatura(e) && form->edGrau1->Text() == "0");
    EXPECT_FALSE(ComDadosCertificado(e));
    Roda("UPDATE KAVRO_VEN.PARAMETROS SET IMPRIME_DADOS_CERTIFICADO = 1;");
    // ComDadosCertificado reads the parameter through this query, so the query is reopened to see
    // the update.
    form->Q_Verifica_Imprime_Dados->Close();
    form->Q_Verifica_Imprime_Dados->Open();
    EXPECT_TRUE(ComDadosCertificado(e));
}

TEST(FormatosImpressao, ObservationPiecesAndLotLines)
{
    std::string texto = "ABCDE";
    // CortaPeca removes the first 3 characters from texto and returns them. The short last piece
    // gets the marker, so "ABCDE" gives "ABC", then "DE*", and texto is left empty.
    EXPECT_EQ(CortaPeca(texto, 3, "*"), "ABC");
    EXPECT_EQ(CortaPeca(texto, 3, "*"), "DE*");
    EXPECT_EQ(texto, "");

    // Pieces of 126 from positions 1, 127 and 253, by the trimmed length.
    const TPecaLimiar pecas[] = {{2, 1}, {127, 127}, {254, 253}};
    // Each threshold the length reaches adds a piece. Length 1 is below 2, so none; 126 gives one;
    // 127 reaches the second; 253 stays at two; 254 reaches the third; 400 still gives three.
    const std::pair<int, std::size_t> limiares[] = {{1, 0}, {126, 1}, {127, 2}, {253, 2}, {254, 3}, {400, 3}};
    for (const auto& [comprimento, quantas] : limiares) {
        SCOPED_TRACE(comprimento);
        EXPECT_EQ(PecasPorLimiar(std::string(comprimento, 'x'), pecas, 126).size(), quantas);
    }
    // " a\r\nb " trims to "a\r\nb", and its break becomes two blanks, so one piece "a  b" results.
    EXPECT_EQ(PecasPorLimiar(" a\r\nb ", pecas, 126), std::vector<std::string>{"a  b"});
    std::string acentos;
    for (int i = 0; i < 130; ++i) {
        acentos += "ç";
    }
    // With 130 "ç", the second piece starts at character 127 and holds the remaining four.
    EXPECT_EQ(PecasPorLimiar(acentos, pecas, 126).at(1), "çççç") << "pieces count characters, not bytes";

    // Lines hold 120 characters by default, rounded up, with a cap of 8. So 121 needs 2, 960 is
    // exactly 8, and anything longer stays at 8.
    const std::pair<int, int> linhas[] = {{0, 0}, {1, 1}, {120, 1}, {121, 2}, {960, 8}, {961, 8}, {5000, 8}};
    for (const auto& [comprimento, n] : linhas) {
        SCOPED_TRACE(comprimento);
        EXPECT_EQ(LinhasObservacaoLote(comprimento), n);
    }
    // With a width of 131, 132 needs 2, 1048 = 8 × 131 gives 8, and 1049 is capped at 8.
    const std::pair<int, int> linhasLargas[] = {{131, 1}, {132, 2}, {1048, 8}, {1049, 8}};
    for (const auto& [comprimento, n] : linhasLargas) {
        SCOPED_TRACE(comprimento);
        EXPECT_EQ(LinhasObservacaoLote(comprimento, 131), n);
    }
}

// A routine that moves form state for a while and fails half-way.
void RotinaQueFalha(TF_CertificadoInspecao*& Form)
{
    // Form is taken as a reference to the pointer, so the lambda below reaches the same form when
    // the frame runs it.
    TRotinaImpressao rotina(Form);
    // Hands the column offset to the frame, which puts back the value it had, 3 in the test, once
    // the routine ends.
    rotina.Restaura(Form->vDeslocamentoColuna, 8);
    const std::string memo = Form->Memo1->Text();
    // The memo text is copied before it is overwritten, and the lambda captures that copy by
    // value.
    rotina.AoTerminar([&Form, memo] { Form->Memo1->SetText(memo); });
    Form->Memo1->SetText("reescrito");
    // A query owned by the frame. Opening a table that does not exist throws EDatabaseError out of
    // the routine.
    TQuery& propria = rotina.Consulta();
    propria.SQL().SetText("SELECT * FROM KAVRO.TABELA_QUE_NAO_EXISTE");
    propria.Open();
}

TEST_F(Kit, TheRoutineFramePutsMovedStateBackWhenTheRoutineFails)
{
    form->vDeslocamentoColuna = 3;
    form->Memo1->SetText("original");
    // Counted before the call, so the test can show the frame's query is gone after the throw.
    const int componentes = Application->ComponentCount();
    EXPECT_THROW(RotinaQueFalha(form), EDatabaseError);
    EXPECT_EQ(form->vDeslocamentoColuna, 3);
    EXPECT_EQ(form->Memo1->Text(), "original");
    EXPECT_EQ(Application->ComponentCount(), componentes);
}

}  // namespace

// A 1 000-page Zentaro certificate (10 000 edible product lines, no observation) and a 1 000-page
// Gavremo certificate (18 000 lines, each stamping its lots) printed through their exports, as the
// host calls them, and by hand-written routines with the same walk, statements and ImpF calls: the
// floors the print kit's tables and hooks are measured against. Prints the ratio of each pair,
// from the fastest of rounds that alternate them (a shared machine's load falls on both alike); the
// goal is at most 1.2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "db/Query.h"
#include "framework/U_FuncoesTexto.h"
#include "oracle/Oracle.h"
#include "printing/common/U_CertificadoInspecao.h"
#include "printing/common/U_ConsultasImpressao.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "vcl/Forms.h"

namespace {

// Both certificates read the same table through ORDEM <= Linhas. The table is filled with
// kLinhasGavremo rows, so Zentaro takes the first 10 000.
constexpr int kLinhasZentaro = 10000;
constexpr int kLinhasGavremo = 18000;

// Holds a database file created from the schema, a session as KAVRO and the certificate form with
// its queries ready. Every print reuses them through M().
struct Mundo {
    std::string path;
    std::shared_ptr<oracle::Database> db;
    std::unique_ptr<oracle::Connection> sessao;
    TF_CertificadoInspecao* form = nullptr;

    Mundo()
    {
        // The process id in the file name keeps runs on the same machine from sharing a file.
        path = (std::filesystem::temp_directory_path() / ("kavro-bench-printing-" + std::to_string(getpid()) + ".db"))
                   .string();
        db = oracle::CreateFromSchema(path, KAVRO_SCHEMA_DIR);
        // Seeds company 1 with the city the footer prints, edible product 1, order 10 with its
        // note, items and the lot chain, and the BENCH_RELATORIO table that Q_Relatorio reads by
        // column name.
        db->RunScript(R"(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO) VALUES (NULL);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, SIF) VALUES (1, 'FRIGORIFICO', 'DOURADOS', 1234);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, COMESTIVEL) VALUES (1, 'PRODUTO', 1);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (10, 1);
INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NOTA_SAIDA) VALUES (1, 10, 1, 501);
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO) VALUES (1, 1, 1);
CREATE TABLE KAVRO.BENCH_RELATORIO (ORDEM NUMBER, DESCRICAO VARCHAR2(100), PESO NUMBER, QUANTIDADE NUMBER,
  NATUREZA_VOLUME VARCHAR2(20), NOTAS VARCHAR2(20), CONSIGNATARIO VARCHAR2(100), DESTINO VARCHAR2(100),
  REMETENTE VARCHAR2(100), EMBARCADOR VARCHAR2(100), PONTO_EMBARQUE VARCHAR2(100), MARCA VARCHAR2(60),
  ESTABELECIMENTO_ORIGEM VARCHAR2(60), SIF VARCHAR2(10), PLACA_VEICULO VARCHAR2(10), NUMERO_LACRE VARCHAR2(30),
  PLACAS VARCHAR2(40), DATA_EMISSAO DATE, OBSERVACAO_CERTIFICADO VARCHAR2(400), SEQUENCIAL_PEDIDO NUMBER,
  SEQUENCIAL_PRODUTO NUMBER);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) VALUES (1, 10, 1);
INSERT INTO KAVRO_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 1);
INSERT INTO KAVRO_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, CODIGO_SIF) VALUES (1, 1, '1234');
COMMIT;
)",
                      "KAVRO");
        sessao = db->ConnectAs("KAVRO");
        // Only ORDEM and DESCRICAO vary. Every row has weight 1000.5, quantity 10, order 10 and
        // product 1, so each row's lot stamping finds the same seeded lot.
        for (int i = 1; i <= kLinhasGavremo; ++i) {
            oracle::Binds b{{"ORDEM", Variant(i)}, {"DESCRICAO", Variant("PRODUTO " + std::to_string(i))}};
            sessao->Execute(
                "INSERT INTO KAVRO.BENCH_RELATORIO VALUES (:ORDEM, :DESCRICAO, 1000.5, 10, 'CX', '501', 'CLIENTE A', "
                "'CAMPO GRANDE - MS', 'FRIG REM', 'FRIG EMB', 'DOURADOS - MS', 'BOI', NULL, '1234', 'ABC1D23', 'L77', "
                "'ABC1D23', DATE '2024-02-20', NULL, 10, 1)",
                b);
        }
        // NUMERO 10 is the seeded order.
        sessao->Execute("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 10)");
        // The rows are committed before the library starts and syncs with the session.
        sessao->Commit();
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        // Q_Empresa yields CIDADE, which both footers print. edVias 3 prints as "03" through the
        // mask "00".
        form = NewForm<TF_CertificadoInspecao>(nullptr);
        form->Q_Empresa->SQL().SetText("SELECT CIDADE, RAZAO_SOCIAL NOME_EMPRESA FROM KAVRO_FIS.EMPRESA");
        form->Q_Empresa->Open();
        form->edVias->SetValue(3);
        form->AdrockRadioGroup1->SetItemIndex(1);
        // A time other than zero makes both footers print it, since each checks Time() != 0.
        form->AdrockDateTimeEdit3->SetTime(EncodeTime(14, 30, 0, 0));
        form->vQtdeSelecionados = 1;
    }
    // The form is freed and the library exits first. The session is released before the database
    // it came from, and the file is removed last.
    ~Mundo()
    {
        form->Free();
        LibExit();
        sessao.reset();
        db.reset();
        std::filesystem::remove(path);
    }
};

// The function-local static builds the world on first use. UmaImpressao calls this before its
// clock starts.
Mundo& M()
{
    static Mundo mundo;
    return mundo;
}

// Every ImpF call uses this font except the day, month and year in Zentaro's footer, which use
// normal.
constexpr TFonte c17{comp17};

// The Zentaro routine written out by hand, edible variant.
void ZentaroAMao(TF_CertificadoInspecao*& Form)
{
    // A result of 1 picks first row 15, 10 rows per page and a column shift of -4. Any other
    // result picks 12, 12 and 0.
    const int comestivel = VerificaComestivel("/*PRG#8641*/");
    const int F = comestivel == 1 ? 15 : 12;
    const int N = comestivel == 1 ? 10 : 12;
    const int D = comestivel == 1 ? -4 : 0;
    const int B = -1;
    // R is the next print row on the current page.
    int R = F;
    double quantidade = 0;
    double peso = 0;
    // The consignee and destination of the first row are kept and used for every page.
    Form->Q_Relatorio->First();
    const std::string consignatario = Form->Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    const std::string destino = Form->Q_Relatorio->FieldByName("DESTINO")->AsString();
    // Lots are stamped once per print, and only when there are rows.
    if (!Form->Q_Relatorio->IsEmpty()) {
        CarimbaLotes(TipoDocumento(*Form), Form->vNumeroDocumento, "");
    }
    // The page footer. It reads q's current record at the moment it runs, and the page totals peso
    // and quantidade, which reset after each page.
    const auto bloco = [&] {
        TQuery& q = *Form->Q_Relatorio;
        TRDprint& p = *Form->RDprint1;
        const std::string notas =
            !Form->edit_notas->Text().empty() ? Form->edit_notas->Text() : q.FieldByName("NOTAS")->AsString();
        p.ImpF(R, B + 23, notas, c17);
        p.ImpF(R, B + 56, Form->edSerie->Text(), c17);
        p.ImpF(R, B + D + 77, AlinhaDireita(FormatFloat(",0.000", peso), 15), c17);
        p.ImpF(R, B + D + 97, AlinhaDireita(FormatFloat(",0.000", quantidade), 9), c17);
        p.ImpF(R, B + D + 114, Form->edGrau1->Text() + " " + Form->edGrau2->Text(), c17);
        p.ImpF(R + 2, B + 34, q.FieldByName("PONTO_EMBARQUE")->AsString(), c17);
        p.ImpF(R + 3, B + 34, q.FieldByName("MARCA")->AsString(), c17);
        const std::string origem = q.FieldByName("ESTABELECIMENTO_ORIGEM")->AsString();
        p.ImpF(R + 4, B + 34,
               !origem.empty() ? origem
                               : q.FieldByName("MARCA")->AsString() + " - S.I.F " + q.FieldByName("SIF")->AsString(),
               c17);
        p.ImpF(R + 5, B + 34, "RODOVIARIO - " + q.FieldByName("PLACA_VEICULO")->AsString(), c17);
        if (Form->AdrockDateTimeEdit3->Time() != 0) {
            p.ImpF(R + 6, B + 34, TimeToStr(Form->AdrockDateTimeEdit3->Time()), c17);
        }
        p.ImpF(R + 6, B + 90, q.FieldByName("NUMERO_LACRE")->AsString(), c17);
        p.ImpF(R + 2, B + 90, q.FieldByName("REMETENTE")->AsString(), c17);
        p.ImpF(R + 3, B + 90, Form->vImprimeDiversos ? "DIVERSOS" : consignatario, c17);
        p.ImpF(R + 4, B + 90, q.FieldByName("EMBARCADOR")->AsString(), c17);
        p.ImpF(R + 5, B + 90, Form->vImprimeDiversos ? "DIVERSOS" : q.FieldByName("DESTINO")->AsString(), c17);
        p.ImpF(R + 8, B + 72, FormatFloat("00", static_cast<double>(Form->edVias->Value())), c17);
        p.ImpF(R + 10, B + 63, AlinhaDireita(Form->Q_Empresa->FieldByName("CIDADE")->AsString() + ",", 30), c17);
        const TDateTime hoje = Date();
        p.ImpF(R + 10, B + 95, FormatDateTime("dd", hoje), {normal});
        p.ImpF(R + 10, B + 108, NomeMes(DecodificaDataHora(hoje).Mes), {normal});
        p.ImpF(R + 10, B + 131, FormatDateTime("yy", hoje), {normal});
    };
    while (!Form->Q_Relatorio->Eof()) {
        // A full page is N printed rows. With N = 10, rows 15..24 are printed and R reaches 25;
        // then the footer and "CONTINUA..." are printed, a new page starts and the totals reset.
        // 10 000 rows make 1 000 pages.
        if (R - F == N) {
            bloco();
            Form->RDprint1->ImpF(R, B + 125, "CONTINUA...", c17);
            R = F;
            Form->RDprint1->Novapagina();
            quantidade = 0;
            peso = 0;
        }
        TQuery& q = *Form->Q_Relatorio;
        const double qtd = q.FieldByName("QUANTIDADE")->AsFloat();
        const double pes = q.FieldByName("PESO")->AsFloat();
        Form->RDprint1->ImpF(R, B + 5, q.FieldByName("DESCRICAO")->AsString(), c17);
        Form->RDprint1->ImpF(R, B + D + 77, AlinhaDireita(FormatFloat(",0.000", pes), 15), c17);
        Form->RDprint1->ImpF(R, B + D + 97, AlinhaDireita(FormatFloat(",0.00", qtd), 9), c17);
        Form->RDprint1->ImpF(R, B + D + 114, q.FieldByName("NATUREZA_VOLUME")->AsString(), c17);
        quantidade += qtd;
        peso += pes;
        q.Next();
        ++R;
        // After each row the form gets the kept consignee and destination and the running page
        // totals, then VerificaDiversos runs. bloco reads vImprimeDiversos.
        Form->vConsignatario = consignatario;
        Form->vDestino = destino;
        Form->vQuantidadeAcumulada = quantidade;
        Form->vPesoAcumulado = peso;
        Form->VerificaDiversos();
    }
    // Fills a short last page up to N rows with asterisks. With 10 000 rows and N = 10 the last
    // page is already full, so nothing is added.
    while (R - F < N) {
        Form->RDprint1->ImpF(R, B + 5, ReplicaCaractere('*', 132), c17);
        ++R;
    }
    // The last page's footer.
    bloco();
}

// The Gavremo routine written out by hand, edible variant, no observation: the same statements
// per row (the edible check once, the stamping of every row's lots).
void GavremoAMao(TF_CertificadoInspecao*& Form)
{
    TQuery& q = *Form->Q_Relatorio;
    // This is read before q.First(). UmaImpressao has just opened the query, so the current record
    // is the first row.
    const int comestivel = VerificaComestivelPedido(q.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger());
    // For the edible case: first row 16 and K = 18 rows per page. Otherwise: 19 and 14.
    const int F = comestivel == 1 ? 16 : 19;
    const int K = comestivel == 1 ? 18 : 14;
    int R = F;
    int itens = 0;
    double quantidade = 0;
    double peso = 0;
    // Consignee, shipper, sender and emission date come from the first row and are printed on
    // every page's footer.
    q.First();
    const std::string consignatario = q.FieldByName("CONSIGNATARIO")->AsString();
    const std::string embarcador = q.FieldByName("EMBARCADOR")->AsString();
    const std::string remetente = q.FieldByName("REMETENTE")->AsString();
    const TDateTime emissao = q.FieldByName("DATA_EMISSAO")->AsDateTime();
    // Unlike Zentaro, this footer prints at fixed rows 35..50, not relative to R.
    const auto bloco = [&] {
        TRDprint& p = *Form->RDprint1;
        const std::string notas =
            !Form->edit_notas->Text().empty() ? Form->edit_notas->Text() : q.FieldByName("NOTAS")->AsString();
        p.ImpF(35, 30, notas, c17);
        p.ImpF(35, 60, Form->edSerie->Text(), c17);
        p.ImpF(35, 80, AlinhaDireita(FormatFloat(",0.000", peso), 15), c17);
        p.ImpF(35, 103, AlinhaDireita(FormatFloat(",0.00", quantidade), 10), c17);
        if (Form->edGrau1->Text() != "0") {
            p.ImpF(35, 122, Form->edGrau1->Text() + " " + Form->edGrau2->Text(), c17);
        }
        p.ImpF(37, 37, q.FieldByName("PONTO_EMBARQUE")->AsString(), c17);
        p.ImpF(37, 106, remetente, c17);
        p.ImpF(39, 37, q.FieldByName("MARCA")->AsString(), c17);
        p.ImpF(39, 106, Form->vImprimeDiversos ? "DIVERSOS" : consignatario, c17);
        const std::string origem = q.FieldByName("ESTABELECIMENTO_ORIGEM")->AsString();
        p.ImpF(41, 49, !origem.empty() ? origem : "SIF - " + q.FieldByName("SIF")->AsString(), c17);
        p.ImpF(41, 106, embarcador, c17);
        p.ImpF(43, 36, "ROD: " + q.FieldByName("PLACAS")->AsString(), c17);
        p.ImpF(43, 106, Form->vImprimeDiversos ? "DIVERSOS" : q.FieldByName("DESTINO")->AsString(), c17);
        if (Form->AdrockDateTimeEdit3->Time() != 0) {
            p.ImpF(45, 49, TimeToStr(Form->AdrockDateTimeEdit3->Time()), c17);
        }
        p.ImpF(45, 106, q.FieldByName("NUMERO_LACRE")->AsString(), c17);
        p.ImpF(47, 99, FormatFloat("00", static_cast<double>(Form->edVias->Value())), c17);
        p.ImpF(50, 64, AlinhaDireita(Form->Q_Empresa->FieldByName("CIDADE")->AsString(), 30), c17);
        p.ImpF(50, 101, FormatDateTime("dd", emissao), c17);
        p.ImpF(50, 115, NomeMes(DecodificaDataHora(emissao).Mes), c17);
        p.ImpF(50, 150, FormatDateTime("yyyy", emissao), c17);
    };
    while (!q.Eof()) {
        ++itens;
        // Lots are stamped for every row, before the page check, as the exported routine does per
        // row.
        CarimbaLotesProduto(TipoDocumento(*Form), Form->vNumeroDocumento,
                            q.FieldByName("SEQUENCIAL_PEDIDO")->AsInteger(),
                            q.FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), "/*PRG# 6111*/");
        // With F = 16 and K = 18, rows 16..33 fill page 1. The 19th item finds R = 34, so the
        // footer and a new page come first. 18 000 rows make 1 000 pages.
        if (itens > K && R == F + K) {
            bloco();
            R = F;
            Form->RDprint1->Novapagina();
            quantidade = 0;
            peso = 0;
        }
        const double qtd = q.FieldByName("QUANTIDADE")->AsFloat();
        const double pes = q.FieldByName("PESO")->AsFloat();
        Form->RDprint1->ImpF(R, 8, q.FieldByName("DESCRICAO")->AsString(), c17);
        Form->RDprint1->ImpF(R, 80, AlinhaDireita(FormatFloat(",0.000", pes), 15), c17);
        Form->RDprint1->ImpF(R, 103, AlinhaDireita(FormatFloat(",0.00", qtd), 10), c17);
        Form->RDprint1->ImpF(R, 122, q.FieldByName("NATUREZA_VOLUME")->AsString(), c17);
        quantidade += qtd;
        peso += pes;
        q.Next();
        ++R;
        Form->VerificaDiversos();
    }
    // Fills the rest of the last page up to F + K with x characters.
    for (; R < F + K; ++R) {
        Form->RDprint1->ImpF(R, 8, ReplicaCaractere('x', 120), c17);
    }
    bloco();
}

// Reopens Q_Relatorio on the first Linhas rows and clears vDiversosVerificado so each print starts
// alike. Only the interval from Abrir to Fechar is timed.
template <class Imprime>
double UmaImpressao(int Linhas, Imprime imprime)
{
    // M() and the query reopening come before inicio, so building the world and opening the rows
    // are not timed.
    Mundo& m = M();
    m.form->Q_Relatorio->Close();
    m.form->Q_Relatorio->SQL().SetText("SELECT * FROM KAVRO.BENCH_RELATORIO WHERE ORDEM <= " + std::to_string(Linhas) +
                                       " ORDER BY ORDEM");
    m.form->Q_Relatorio->Open();
    m.form->vDiversosVerificado = false;
    const auto inicio = std::chrono::steady_clock::now();
    m.form->RDprint1->Abrir();
    imprime(m.form);
    m.form->RDprint1->Fechar();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void ZentaroPelaExportacao(TF_CertificadoInspecao*& f)
{
    // The export takes a pointer to the form pointer, the way the host calls it.
    ex_impressao_certificado_sanitario_zentaro(&f);
}

void GavremoPelaExportacao(TF_CertificadoInspecao*& f)
{
    ex_impressao_certificado_sanitario_gavremo(&f);
}

// The row count and routine are template parameters. Manual time counts only what UmaImpressao
// measured.
template <int Linhas, void (*Imprime)(TF_CertificadoInspecao*&)>
void BM_Impressao(benchmark::State& state)
{
    for (auto _ : state) {
        state.SetIterationTime(UmaImpressao(Linhas, Imprime));
    }
    // The counter is the page count of the last print.
    state.counters["pages"] = M().form->RDprint1->PageCount();
}
BENCHMARK(BM_Impressao<kLinhasZentaro, ZentaroPelaExportacao>)
    ->Name("BM_ZentaroPelaExportacao")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Impressao<kLinhasZentaro, ZentaroAMao>)
    ->Name("BM_ZentaroEscritoAMao")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Impressao<kLinhasGavremo, GavremoPelaExportacao>)
    ->Name("BM_GavremoPelaExportacao")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Impressao<kLinhasGavremo, GavremoAMao>)
    ->Name("BM_GavremoEscritoAMao")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The fastest of `Rodadas` alternating rounds of the export and the hand-written routine.
void Razao(const char* Nome, int Linhas, void (*Exportacao)(TF_CertificadoInspecao*&),
           void (*AMao)(TF_CertificadoInspecao*&), int Rodadas)
{
    double exportacao = 1e9;
    double aMao = 1e9;
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        exportacao = std::min(exportacao, UmaImpressao(Linhas, Exportacao));
        aMao = std::min(aMao, UmaImpressao(Linhas, AMao));
    }
    std::printf(
        "%s certificate, 1 000 pages: export %.1f ms, hand-written %.1f ms, ratio %.2fx (goal: at most 1.20x)\n", Nome,
        exportacao * 1e3, aMao * 1e3, exportacao / aMao);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Zentaro gets 8 rounds; the larger Gavremo print gets 4.
    Razao("Zentaro", kLinhasZentaro, ZentaroPelaExportacao, ZentaroAMao, 8);
    Razao("Gavremo", kLinhasGavremo, GavremoPelaExportacao, GavremoAMao, 4);
    benchmark::Shutdown();
    return 0;
}

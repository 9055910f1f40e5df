// A 1 000-page Zentaro certificate (10 000 edible product lines, no observation) printed through
// its export, as the host calls it, and by a hand-written routine with the same walk, statements
// and ImpF calls: the floor the print kit's tables and hooks are measured against. Prints the
// ratio of the two, from the fastest of rounds that alternate them (a shared machine's load falls on
// both alike); the goal is at most 1.2.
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

constexpr int kLinhas = 10000;

struct Mundo {
    std::string path;
    std::shared_ptr<oracle::Database> db;
    std::unique_ptr<oracle::Connection> sessao;
    TF_CertificadoInspecao* form = nullptr;

    Mundo()
    {
        path = (std::filesystem::temp_directory_path() / ("kavro-bench-printing-" + std::to_string(getpid()) + ".db"))
                   .string();
        db = oracle::CreateFromSchema(path, KAVRO_SCHEMA_DIR);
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
  ESTABELECIMENTO_ORIGEM VARCHAR2(60), SIF VARCHAR2(10), PLACA_VEICULO VARCHAR2(10), NUMERO_LACRE VARCHAR2(30));
COMMIT;
)",
                      "KAVRO");
        sessao = db->ConnectAs("KAVRO");
        for (int i = 1; i <= kLinhas; ++i) {
            oracle::Binds b{{"ORDEM", Variant(i)}, {"DESCRICAO", Variant("PRODUTO " + std::to_string(i))}};
            sessao->Execute(
                "INSERT INTO KAVRO.BENCH_RELATORIO VALUES (:ORDEM, :DESCRICAO, 1000.5, 10, 'CX', '501', 'CLIENTE A', "
                "'CAMPO GRANDE - MS', 'FRIG REM', 'FRIG EMB', 'DOURADOS - MS', 'BOI', NULL, '1234', 'ABC1D23', 'L77')",
                b);
        }
        sessao->Execute("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 10)");
        sessao->Commit();
        InicializaBiblioteca();
        DBSync(nullptr, sessao.get(), nullptr);
        form = NewForm<TF_CertificadoInspecao>(nullptr);
        form->Q_Relatorio->SQL().SetText("SELECT * FROM KAVRO.BENCH_RELATORIO ORDER BY ORDEM");
        form->Q_Empresa->SQL().SetText("SELECT CIDADE, RAZAO_SOCIAL NOME_EMPRESA FROM KAVRO_FIS.EMPRESA");
        form->Q_Empresa->Open();
        form->edVias->SetValue(3);
        form->AdrockRadioGroup1->SetItemIndex(1);
        form->AdrockDateTimeEdit3->SetTime(EncodeTime(14, 30, 0, 0));
        form->vQtdeSelecionados = 1;
    }
    ~Mundo()
    {
        form->Free();
        LibExit();
        sessao.reset();
        db.reset();
        std::filesystem::remove(path);
    }
};

Mundo& M()
{
    static Mundo mundo;
    return mundo;
}

constexpr TFonte c17{comp17};

// The Zentaro routine written out by hand, edible variant.
void ZentaroAMao(TF_CertificadoInspecao*& Form)
{
    const int comestivel = VerificaComestivel("/*PRG#8641*/");
    const int F = comestivel == 1 ? 15 : 12;
    const int N = comestivel == 1 ? 10 : 12;
    const int D = comestivel == 1 ? -4 : 0;
    const int B = -1;
    int R = F;
    double quantidade = 0;
    double peso = 0;
    Form->Q_Relatorio->First();
    const std::string consignatario = Form->Q_Relatorio->FieldByName("CONSIGNATARIO")->AsString();
    const std::string destino = Form->Q_Relatorio->FieldByName("DESTINO")->AsString();
    if (!Form->Q_Relatorio->IsEmpty()) {
        CarimbaLotes(TipoDocumento(*Form), Form->vNumeroDocumento, "");
    }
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
        Form->vConsignatario = consignatario;
        Form->vDestino = destino;
        Form->vQuantidadeAcumulada = quantidade;
        Form->vPesoAcumulado = peso;
        Form->VerificaDiversos();
    }
    while (R - F < N) {
        Form->RDprint1->ImpF(R, B + 5, ReplicaCaractere('*', 132), c17);
        ++R;
    }
    bloco();
}

template <class Imprime>
double UmaImpressao(Imprime imprime)
{
    Mundo& m = M();
    m.form->Q_Relatorio->Close();
    m.form->Q_Relatorio->Open();
    m.form->vDiversosVerificado = false;
    const auto inicio = std::chrono::steady_clock::now();
    m.form->RDprint1->Abrir();
    imprime(m.form);
    m.form->RDprint1->Fechar();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void PelaExportacao(TF_CertificadoInspecao*& f)
{
    ex_impressao_certificado_sanitario_zentaro(&f);
}

template <void (*Imprime)(TF_CertificadoInspecao*&)>
void BM_Zentaro(benchmark::State& state)
{
    for (auto _ : state) {
        state.SetIterationTime(UmaImpressao(Imprime));
    }
    state.counters["pages"] = M().form->RDprint1->PageCount();
}
BENCHMARK(BM_Zentaro<PelaExportacao>)->Name("BM_ZentaroPelaExportacao")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zentaro<ZentaroAMao>)->Name("BM_ZentaroEscritoAMao")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    double exportacao = 1e9;
    double aMao = 1e9;
    for (int rodada = 0; rodada < 8; ++rodada) {
        exportacao = std::min(exportacao, UmaImpressao(PelaExportacao));
        aMao = std::min(aMao, UmaImpressao(ZentaroAMao));
    }
    std::printf(
        "Zentaro certificate, 1 000 pages: export %.1f ms, hand-written %.1f ms, ratio %.2fx (goal: at most "
        "1.20x)\n",
        exportacao * 1e3, aMao * 1e3, exportacao / aMao);
    benchmark::Shutdown();
    return 0;
}

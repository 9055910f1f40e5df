// The print tests' world.
#include "support/PrintFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "db/Query.h"
#include "rtl/DateTime.h"
#include "rtl/Files.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "shell/U_Datamodule_Library.h"
#include "textprint/TextRender.h"

namespace printtest {

namespace {

// The report columns the layouts read, each with its type; ORDEM keeps the rows in order.
const char* const kColunas[][2] = {
    {"DESCRICAO", "VARCHAR2(100)"},
    {"PESO", "NUMBER"},
    {"QUANTIDADE", "NUMBER"},
    {"NATUREZA_VOLUME", "VARCHAR2(20)"},
    {"NOTAS", "VARCHAR2(60)"},
    {"CONSIGNATARIO", "VARCHAR2(100)"},
    {"DESTINO", "VARCHAR2(100)"},
    {"REMETENTE", "VARCHAR2(100)"},
    {"EMBARCADOR", "VARCHAR2(100)"},
    {"PONTO_EMBARQUE", "VARCHAR2(100)"},
    {"MARCA", "VARCHAR2(60)"},
    {"ESTABELECIMENTO_ORIGEM", "VARCHAR2(100)"},
    {"SIF", "VARCHAR2(10)"},
    {"SIF_EMPRESA", "VARCHAR2(10)"},
    {"NOME_FANTASIA", "VARCHAR2(100)"},
    {"MEIO_TRANSPORTE", "VARCHAR2(200)"},
    {"PLACA_VEICULO", "VARCHAR2(10)"},
    {"PLACAS", "VARCHAR2(40)"},
    {"HORA_LACRE", "VARCHAR2(5)"},
    {"NUMERO_LACRE", "VARCHAR2(30)"},
    {"DATA_EMISSAO", "DATE"},
    {"CIDADE", "VARCHAR2(60)"},
    {"CODIGO_EMPRESA", "NUMBER"},
    {"OBSERVACAO_CERTIFICADO", "VARCHAR2(4000)"},
    {"SEQUENCIAL_PEDIDO", "NUMBER"},
    {"SEQUENCIAL_PRODUTO", "NUMBER"},
    {"NUMERO_VOLUMES", "NUMBER"},
    {"EMBALAGEM", "VARCHAR2(20)"},
    {"QTDE_ITEM_NOTA", "NUMBER"},
    {"PRODUCAO_VALIDADE_PRODUTO", "VARCHAR2(100)"},
};

// The seed every print test starts from: company 1 with both print switches 0, edible product 1,
// order 10, and its invoice 501 in situation 'G' with one line of 10 units weighing 1000.5.
const char* const kMundo = R"(
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO) VALUES (NULL);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CIDADE, UF, SIF) VALUES (1, 'FRIGORIFICO TESTE', 'DOURADOS', 'MS', 1234);
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_DADOS_CERTIFICADO, SOMA_FRETE_NOTA) VALUES (1, 0, 0);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, COMESTIVEL) VALUES (1, 'PRODUTO', 1);
INSERT INTO KAVRO_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (10, 1);
INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NOTA_SAIDA, SITUACAO) VALUES (1, 10, 1, 501, 'G');
INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (1, 1, 1, 10, 1000.5);
)";

// Builds the DDL of the report table: ORDEM first, then each kColunas entry in its order, so the
// output starts "ORDEM NUMBER,\n  DESCRICAO VARCHAR2(100)". The closing ");\n" lets it sit between
// kMundo and the COMMIT in one script.
std::string tabelaRelatorio()
{
    std::string ddl = "CREATE TABLE KAVRO.TESTE_RELATORIO (\n  ORDEM NUMBER";
    for (const auto& coluna : kColunas) {
        ddl += std::string(",\n  ") + coluna[0] + " " + coluna[1];
    }
    return ddl + "\n);\n";
}

// Replaces the query text and opens it; callers close the query first.
void abre(TQuery& q, const std::string& sql)
{
    q.SQL().SetText(sql);
    q.Open();
}

}  // namespace

// The text is recorded before forwarding, so a statement that fails in the inner connection is
// still counted.
oracle::Result RecordingConnection::Execute(const std::string& sql, oracle::Binds& binds)
{
    Statements.push_back(sql);
    return Inner().Execute(sql, binds);
}

oracle::Result RecordingConnection::Execute(const std::string& sql, oracle::Binds& binds, oracle::RowSink& sink)
{
    Statements.push_back(sql);
    return Inner().Execute(sql, binds, sink);
}

// Counts statements, not occurrences: one statement holding `text` twice adds 1. An empty `text`
// is found in every statement, so it counts them all.
int RecordingConnection::Count(const std::string& text) const
{
    int n = 0;
    for (const std::string& s : Statements) {
        n += s.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

void PrintTest::SetUp()
{
    shelltest::ShellTest::SetUp();
    // The local day (07/03) and the server day (09/03) differ, so a date in the output shows which
    // clock it was read from.
    SetLocalClock([] { return EncodeDateTime(2024, 3, 7, 10, 0, 0, 0); });
    Db().SetClock([] { return EncodeDateTime(2024, 3, 9, 11, 0, 0, 0); });
    // Seed and report table go in one script run under "KAVRO", committed before the library is
    // synced.
    Db().RunScript(kMundo + tabelaRelatorio() + "COMMIT;\n", "KAVRO");
    // Built after the seed, so the seed's statements are not recorded; the library gets the
    // recording wrapper, not the bare host session.
    recording = std::make_unique<RecordingConnection>(Host());
    DBSync(nullptr, recording.get(), nullptr);

    form = NewForm<TF_CertificadoInspecao>(nullptr);
    form->edSerie->SetText("1");
    form->edGrau1->SetText("-18");
    form->edGrau2->SetText("GRAUS");
    form->edVias->SetText("3");
    form->AdrockRadioGroup1->SetItemIndex(1);
    form->AdrockDateTimeEdit3->SetTime(EncodeTime(14, 30, 0, 0));
    form->Q_Relatorio->SQL().SetText("SELECT * FROM KAVRO.TESTE_RELATORIO ORDER BY ORDEM");
    // The SIF query reads the orders written under key 0 of KAVRO.CLAUSULA_IN, which Prepara fills
    // from the selection.
    form->Q_SIF->SQL().SetText(
        "SELECT DISTINCT E.SIF FROM KAVRO_FIS.EMPRESA E, KAVRO_VEN.PEDIDO P WHERE E.CODIGO_EMPRESA = "
        "P.CODIGO_EMPRESA AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0)");
    form->Q_SIF->Prepare();
    // Matches the default selection, which holds one order (10).
    form->vQtdeSelecionados = 1;
}

// Teardown reverses SetUp: the form goes first, then the library if it is still up.
void PrintTest::TearDown()
{
    if (form != nullptr) {
        form->Free();
        form = nullptr;
    }
    if (DataModule_Library != nullptr) {
        LibExit();
    }
    // The library was handed this connection in SetUp, so it is released only after the library
    // has exited.
    recording.reset();
    ResetLocalClock();
    // Set only when Configuracao ran; the host folder is reset before the folder and its ini are
    // removed.
    if (!pastaHost_.empty()) {
        SetHostExeFolder("");
        std::filesystem::remove_all(pastaHost_);
    }
    shelltest::ShellTest::TearDown();
}

// The body receives each call with its P_CODIGO_EMPRESA argument and returns a date, NULL, or
// throws.
void PrintTest::Faturamento(std::function<Variant(oracle::Call&)> resposta)
{
    oracle::Routine faturamento;
    faturamento.name = "KAVRO_VEN.PKG_NOTA_SAIDA.DATA_FATURAMENTO";
    faturamento.isFunction = true;
    faturamento.returns = oracle::DataType::Date;
    faturamento.arguments = {{"P_CODIGO_EMPRESA", oracle::ParamMode::In, oracle::DataType::Number}};
    faturamento.body = std::move(resposta);
    Db().Code().Register(faturamento);
}

void PrintTest::Configuracao(const std::string& texto)
{
    // The folder is made once per test, named after the process id (process 4242 gives
    // "kavro-impressao-4242"); later calls reuse it.
    if (pastaHost_.empty()) {
        pastaHost_ =
            (std::filesystem::temp_directory_path() / ("kavro-impressao-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(pastaHost_);
        SetHostExeFolder(pastaHost_);
    }
    // The stream truncates, so each call replaces the whole ini rather than adding to it.
    std::ofstream(std::filesystem::path(pastaHost_) / "kavrovendas.ini") << texto;
}

void PrintTest::Roda(const std::string& script)
{
    // The appended COMMIT makes the script's changes visible to the library's session.
    Db().RunScript(script + "\nCOMMIT;\n", "KAVRO");
}

// ORDEM comes from proximaOrdem_, which runs on across calls: Linhas(2) twice gives ORDEM 1 to 4,
// and the report's ORDER BY ORDEM keeps them in insertion order.
void PrintTest::Linhas(int n, const std::function<void(int i, Valores&)>& muda)
{
    for (int i = 1; i <= n; ++i) {
        Valores v{
            {"DESCRICAO", Variant("PRODUTO " + std::to_string(i))},
            {"PESO", Variant(1000.5)},
            {"QUANTIDADE", Variant(10)},
            {"NATUREZA_VOLUME", Variant("CX")},
            {"NOTAS", Variant("501")},
            {"CONSIGNATARIO", Variant("CLIENTE A")},
            {"DESTINO", Variant("CAMPO GRANDE - MS")},
            {"REMETENTE", Variant("FRIG REM")},
            {"EMBARCADOR", Variant("FRIG EMB")},
            {"NUMERO_LACRE", Variant("L77")},
            {"DATA_EMISSAO", Variant::FromDateTime(EncodeDate(2024, 2, 20))},
            {"SEQUENCIAL_PEDIDO", Variant(10)},
            {"SEQUENCIAL_PRODUTO", Variant(1)},
            {"CODIGO_EMPRESA", Variant(1)},
        };
        // `muda` may change, add or erase entries; only the keys left in `v` become columns, so a
        // key that is not a report column makes the INSERT fail.
        if (muda) {
            muda(i, v);
        }
        std::string colunas = "ORDEM";
        std::string valores = ":ORDEM";
        oracle::Binds binds{{"ORDEM", Variant(proximaOrdem_++)}};
        for (const auto& [nome, valor] : v) {
            colunas += ", " + nome;
            valores += ", :" + nome;
            binds.Set(nome, valor);
        }
        Host().Execute("INSERT INTO KAVRO.TESTE_RELATORIO (" + colunas + ") VALUES (" + valores + ")", binds);
    }
    // One commit after all rows, so the report sees either all of them or, if an insert throws,
    // none of this call's rows.
    Host().Commit();
}

void PrintTest::MundoNotas()
{
    Roda(
        R"(INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) VALUES (1, 'CLIENTE A', 'CAMPO GRANDE', 'MS', 'RUA A', '10');
INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) VALUES (2, 'CLIENTE B', 'DOURADOS', 'MS', 'RUA B', '20');
INSERT INTO KAVRO_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA_SAIDA, CODIGO_VEICULO, PLACA_VEICULO, NUMERO_LACRE) VALUES (1, 1, TO_DATE('06/03/2024 14:30', 'DD/MM/YYYY HH24:MI'), 7, 'ABC1D23', 'L77');
UPDATE KAVRO_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = 1, CODIGO_CLIENTE = 1 WHERE SEQUENCIAL_PEDIDO = 10;
UPDATE KAVRO_FIS.EMPRESA SET ENDERECO = 'RODOVIA', NUMERO = 'KM 5', ESTABELECIMENTO_ORIGEM = 77 WHERE CODIGO_EMPRESA = 1;)");
    oracle::Routine equipamento;
    equipamento.name = "KAVRO_FRO.DESCRICAO_EQUIPAMENTO";
    equipamento.isFunction = true;
    equipamento.returns = oracle::DataType::Varchar2;
    equipamento.arguments = {{"P_CODIGO_EQUIPAMENTO", oracle::ParamMode::In, oracle::DataType::Number}};
    // Only vehicle 7 has a description; any other code gives NULL.
    equipamento.body = [](oracle::Call& call) {
        return call.args.at(0).AsInteger() == 7 ? Variant("TRUCK BAU") : Variant::Null();
    };
    Db().Code().Register(equipamento);
}

void PrintTest::NotaFiscal(int numero, int itens, const std::function<void(int i, ItemNota&)>& muda,
                           const std::string& situacao, int pedido, int cliente)
{
    const int nota = proximoItemNota_++;
    oracle::Binds b{{"NOTA", Variant(nota)},
                    {"PEDIDO", Variant(pedido)},
                    {"NUMERO", Variant(numero)},
                    {"SITUACAO", Variant(situacao)},
                    {"CLIENTE", Variant(cliente)}};
    // Every invoice is put on loading list 1 of company 1, series '1', issued 20/02/2024.
    Host().Execute(
        "INSERT INTO KAVRO_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, CODIGO_EMPRESA, "
        "SEQUENCIAL_ROMANEIO, NOTA_SAIDA, SERIE, DATA_EMISSAO, SITUACAO) VALUES (:NOTA, :PEDIDO, :CLIENTE, 1, 1, "
        ":NUMERO, '1', DATE '2024-02-20', :SITUACAO)",
        b);
    for (int i = 1; i <= itens; ++i) {
        ItemNota item{"ITEM " + std::to_string(numero) + "-" + std::to_string(i)};
        if (muda) {
            muda(i, item);
        }
        const int produto = proximoItemNota_++;
        const std::string codigo = std::to_string(numero) + "-" + (i < 10 ? "0" : "") + std::to_string(i);
        oracle::Binds p{
            {"PRODUTO", Variant(produto)}, {"CODIGO", Variant(codigo)}, {"DESCRICAO", Variant(item.descricao)}};
        // DESCRICAO and DESCRICAO_CERTIFICADO both get the line's description.
        Host().Execute(
            "INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_CERTIFICADO, "
            "ESPECIE_VOLUME, COMESTIVEL, SIF) VALUES (:PRODUTO, :CODIGO, :DESCRICAO, :DESCRICAO, 'CX', 1, '1234')",
            p);
        oracle::Binds l{{"ITEM", Variant(proximoItemNota_++)},
                        {"NOTA", Variant(nota)},
                        {"PRODUTO", Variant(produto)},
                        {"QUANTIDADE", Variant(item.quantidade)},
                        {"PESO", Variant(item.peso)}};
        Host().Execute(
            "INSERT INTO KAVRO_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
            "SEQUENCIAL_PRODUTO, "
            "QUANTIDADE, PESO) VALUES (:ITEM, :NOTA, :PRODUTO, :QUANTIDADE, :PESO)",
            l);
    }
    Host().Commit();
}

// Only stored here; Prepara writes the orders into key 0.
void PrintTest::Selecionados(std::vector<int> pedidos)
{
    selecionados_ = std::move(pedidos);
}

void PrintTest::Comestivel(int valor)
{
    // Product 1 is the one on the seeded invoice line of order 10.
    Roda("UPDATE KAVRO_VEN.PRODUTO SET COMESTIVEL = " + std::to_string(valor) + " WHERE SEQUENCIAL_PRODUTO = 1;");
}

void PrintTest::Prepara()
{
    // Key 0 is emptied first, so orders from an earlier Prepara do not stay selected.
    HostRun("DELETE FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0");
    for (int pedido : selecionados_) {
        oracle::Binds b{{"NUMERO", Variant(pedido)}};
        Host().Execute("INSERT INTO KAVRO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :NUMERO)", b);
    }
    // Reopened so report rows added since SetUp are read.
    form->Q_Relatorio->Close();
    form->Q_Relatorio->Open();
    form->Q_Empresa->Close();
    abre(*form->Q_Empresa,
         "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL NOME_EMPRESA, CIDADE FROM KAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    form->Q_Verifica_Imprime_Dados->Close();
    abre(*form->Q_Verifica_Imprime_Dados,
         "SELECT IMPRIME_DADOS_CERTIFICADO, SOMA_FRETE_NOTA FROM KAVRO_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1");
    form->Q_Pedidos->Close();
    abre(*form->Q_Pedidos,
         "SELECT SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO FROM KAVRO_VEN.PEDIDO ORDER BY SEQUENCIAL_PEDIDO");
    // The host's grid shows the orders of the print selected.
    form->DBGrid2->SelectedRows().Clear();
    // Walks the orders and marks the current row for each selected one; a selected number with no
    // order row marks nothing.
    for (form->Q_Pedidos->First(); !form->Q_Pedidos->Eof(); form->Q_Pedidos->Next()) {
        const int pedido = form->Q_Pedidos->FieldByName("SEQUENCIAL_PEDIDO")->AsInteger();
        if (std::find(selecionados_.begin(), selecionados_.end(), pedido) != selecionados_.end()) {
            form->DBGrid2->SelectedRows().SetCurrentRowSelected(true);
        }
    }
    // Back to the first order, so the export starts from the start of the list.
    form->Q_Pedidos->First();
    form->vDiversosVerificado = false;
    form->vImprimeDiversos = false;
    // Cleared last, so Statements holds only what the export runs, not what Prepara or the fixture
    // ran.
    recording->Statements.clear();
}

void PrintTest::Imprime(PrintExport exportacao, TRDprint* TF_CertificadoInspecao::*impressora)
{
    Prepara();
    Chama(exportacao, impressora);
}

void PrintTest::Chama(PrintExport exportacao, TRDprint* TF_CertificadoInspecao::*impressora)
{
    // The member pointer picks which of the form's print jobs is used; RDprint1 by default.
    TRDprint* printer = form->*impressora;
    // Preview keeps the pages in memory for the checks after the job closes.
    printer->SetPreview(true);
    printer->Abrir();
    // The destructor closes the job even when the export throws.
    struct Fecha {
        TRDprint* printer;
        ~Fecha() { printer->Fechar(); }
    } fecha{printer};
    // The export gets the address of the form pointer, not the form itself.
    exportacao(&form);
}

void ExpectFonts(const TRDprint& printer, int page, int row, int col, TFonte fonts, CallSite where)
{
    // A page outside 1..PageCount is treated like an empty cell and reported as "nothing shows
    // there".
    const TPlacement* p = page >= 1 && page <= printer.PageCount() ? printer.Page(page).PlacementAt(row, col) : nullptr;
    if (p == nullptr || !(p->Fonts == fonts)) {
        ADD_FAILURE_AT(where.file, where.line)
            << "page " << page << ", row " << row << ", column " << col << ": "
            << (p == nullptr ? std::string("nothing shows there") : "\"" + p->Text + "\" has other fonts") << "\n"
            << PageDump(printer, page);
    }
}

// A width of 0 or less checks no cell and passes.
void ExpectNothingAt(const TRDprint& printer, int page, int row, int col, int width, CallSite where)
{
    for (int i = 0; i < width; ++i) {
        if (printer.At(page, row, col + i) != " ") {
            ADD_FAILURE_AT(where.file, where.line) << "page " << page << ", row " << row << ": column " << col + i
                                                   << " shows \"" << printer.At(page, row, col + i) << "\"\n"
                                                   << PageDump(printer, page);
            // Only the first non-blank cell is reported, so one call adds at most one failure.
            return;
        }
    }
}

}  // namespace printtest

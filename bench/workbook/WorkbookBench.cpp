// A grid of 100 000 rows by 8 columns exported to XLSX, against libxlsxwriter called directly with
// the same cells (the floor); the ratio of the two is printed at the end, the goal being at most
// 1.5. Also the time and the file size of 60 000 rows exported to XLS.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "grid/ExportLink.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "vcl/Forms.h"

namespace {

namespace fs = std::filesystem;

// One grid row, its fields in the dataset's column order and the direct writer's caption order.
struct TRow {
    int codigo;
    int caixas;
    double peso;
    double valor;
    std::string nome;
    std::string cidade;
    double emissao;
    std::string situacao;
};

const char* const kCidades[] = {"CHAPECO", "XANXERE", "CAMPO GRANDE", "DOURADOS", "ARVOREDO"};
const char* const kSituacoes[] = {"Pendente", "Aprovado", "Faturado", "Cancelado"};

// Each field cycles with its own period; e.g. i = 1234 gives codigo 1235, caixas 34, peso 82.5,
// valor 760.5, "CLIENTE 1234", ARVOREDO, emissao 46139.5 and Faturado.
std::vector<TRow> Rows(int n)
{
    std::vector<TRow> rows;
    rows.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        rows.push_back({i + 1, i % 40, 12.5 + i % 97, (i % 1000) * 3.25, "CLIENTE " + std::to_string(i % 5000),
                        kCidades[i % 5], 46000.0 + i % 365 + 0.5, kSituacoes[i % 4]});
    }
    return rows;
}

// A form with a table view of 8 columns over an in-memory dataset of the rows.
class TGridWorld {
public:
    // The dataset, data source and grid are each created with form_ as owner, and the destructor
    // frees the form. Rows are appended while controls are disabled, and the grid is attached only
    // after EnableControls.
    explicit TGridWorld(const std::vector<TRow>& rows)
    {
        form_ = NewForm<TForm>(nullptr);
        auto* ds = new TClientDataSet(form_);
        ds->FieldDefs().Add("CODIGO", ftInteger);
        ds->FieldDefs().Add("CAIXAS", ftInteger);
        ds->FieldDefs().Add("PESO", ftFloat);
        ds->FieldDefs().Add("VALOR", ftFloat);
        ds->FieldDefs().Add("NOME", ftString, 40);
        ds->FieldDefs().Add("CIDADE", ftString, 40);
        ds->FieldDefs().Add("EMISSAO", ftDateTime);
        ds->FieldDefs().Add("SITUACAO", ftString, 20);
        ds->CreateDataSet();
        ds->DisableControls();
        for (const TRow& r : rows) {
            ds->Append();
            ds->Fields(0)->SetAsInteger(r.codigo);
            ds->Fields(1)->SetAsInteger(r.caixas);
            ds->Fields(2)->SetAsFloat(r.peso);
            ds->Fields(3)->SetAsFloat(r.valor);
            ds->Fields(4)->SetAsString(r.nome);
            ds->Fields(5)->SetAsString(r.cidade);
            ds->Fields(6)->SetAsDateTime(r.emissao);
            ds->Fields(7)->SetAsString(r.situacao);
            ds->Post();
        }
        ds->EnableControls();
        auto* source = new TDataSource(form_);
        source->SetDataSet(ds);
        grid_ = new TcxGrid(form_);
        grid_->SetParent(form_);
        auto* view = grid_->CreateView<TcxGridDBTableView>();
        grid_->Levels().Add()->SetGridView(view);
        view->DataController().SetDataSource(source);
        // One column per dataset field, bound to the field and captioned with its name, so the
        // grid shows exactly the 8 fields.
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TcxGridDBColumn* c = view->CreateColumn();
            c->DataBinding().SetFieldName(ds->Fields(i)->FieldName());
            c->SetCaption(ds->Fields(i)->FieldName());
        }
    }
    ~TGridWorld() { form_->Free(); }
    // A copy would hold the same form_ and free it a second time in its destructor.
    TGridWorld(const TGridWorld&) = delete;
    TGridWorld& operator=(const TGridWorld&) = delete;

    [[nodiscard]] TcxGrid* Grid() const { return grid_; }

private:
    TForm* form_;
    TcxGrid* grid_;
};

// The process id in the name keeps two runs going at the same time from writing the same file.
std::string TempPath(const std::string& name)
{
    return (fs::temp_directory_path() / ("bench_workbook_" + std::to_string(getpid()) + "_" + name)).string();
}

// Mean seconds per iteration of the two XLSX benchmarks, kept for the ratio main prints after
// every benchmark has run; each stays 0 when its benchmark did not run.
double secondsExport = 0;
double secondsDirect = 0;

// Times only `step` with steady_clock and stores the mean per iteration in `seconds`; setup
// outside the loop is not counted.
template <class F>
void Timed(benchmark::State& state, double& seconds, F&& step)
{
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    seconds = total / static_cast<double>(state.iterations());
}

constexpr int kRowsXlsx = 100000;
constexpr int kRowsXls = 60000;

void BM_GridExportXlsx(benchmark::State& state)
{
    // The rows and grid are built before timing, so only the export is measured. The size is read
    // from the last iteration's file before it is removed.
    const TGridWorld world(Rows(kRowsXlsx));
    const std::string path = TempPath("grade.xlsx");
    Timed(state, secondsExport, [&] { ExportGridToExcel(path, world.Grid(), true, true, true, "xlsx"); });
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove(path);
}

// The floor: the same rows and captions written straight through libxlsxwriter, with column width
// 10 and a date-time format for EMISSAO. workbook_close writes the file inside the timed step.
void BM_DirectXlsxwriter(benchmark::State& state)
{
    const std::vector<TRow> rows = Rows(kRowsXlsx);
    const std::string path = TempPath("direto.xlsx");
    Timed(state, secondsDirect, [&] {
        lxw_workbook* wb = workbook_new(path.c_str());
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "dd/mm/yyyy hh:mm:ss");
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
        const char* captions[] = {"CODIGO", "CAIXAS", "PESO", "VALOR", "NOME", "CIDADE", "EMISSAO", "SITUACAO"};
        for (lxw_col_t c = 0; c < 8; ++c) {
            worksheet_set_column(ws, c, c, 10, nullptr);
            worksheet_write_string(ws, 0, c, captions[c], nullptr);
        }
        // Row 0 holds the captions, so rows[0] goes to row 1 and rows[99 999] to row 100 000.
        lxw_row_t r = 1;
        for (const TRow& row : rows) {
            worksheet_write_number(ws, r, 0, row.codigo, nullptr);
            worksheet_write_number(ws, r, 1, row.caixas, nullptr);
            worksheet_write_number(ws, r, 2, row.peso, nullptr);
            worksheet_write_number(ws, r, 3, row.valor, nullptr);
            worksheet_write_string(ws, r, 4, row.nome.c_str(), nullptr);
            worksheet_write_string(ws, r, 5, row.cidade.c_str(), nullptr);
            worksheet_write_number(ws, r, 6, row.emissao, date);
            worksheet_write_string(ws, r, 7, row.situacao.c_str(), nullptr);
            ++r;
        }
        workbook_close(wb);
    });
    fs::remove(path);
}

void BM_GridExportXls(benchmark::State& state)
{
    const TGridWorld world(Rows(kRowsXls));
    const std::string path = TempPath("grade.xls");
    // The XLS time stays local: it is reported as a counter and printed here, but takes no part in
    // the ratio.
    double seconds = 0;
    Timed(state, seconds, [&] { ExportGridToExcel(path, world.Grid(), true, true, true, "xls"); });
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    state.counters["seconds"] = seconds;
    std::printf("XLS of %d rows by 8 columns: %.3f s, %llu bytes\n", kRowsXls, seconds,
                static_cast<unsigned long long>(fs::file_size(path)));
    fs::remove(path);
}

// Exactly three iterations each, so Timed's means are over three exports.
BENCHMARK(BM_GridExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DirectXlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridExportXls)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the program with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed only when both XLSX benchmarks ran; e.g. an export of 1.8 s against 1.2 s direct
    // gives 1.50x, right at the goal.
    if (secondsDirect > 0 && secondsExport > 0) {
        std::printf("grid export to XLSX / direct libxlsxwriter: %.2fx (goal: at most 1.5x)\n",
                    secondsExport / secondsDirect);
    }
    return 0;
}

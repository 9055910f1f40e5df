// A large job on the text printer: 100 000 texts over 1 000 pages placed and rendered as text.
// Reports the time of each step and the heap the job holds (live and peak bytes, counted here).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "textprint/RDprint.h"
#include "textprint/TextRender.h"

namespace {

// Bytes held through the replaced global operator new, less those given back through operator
// delete; peakBytes is the highest total liveBytes has reached since peakBytes was last stored.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

void Count(long long delta)
{
    // The new total is taken from fetch_add's own result. On failure compare_exchange_weak reloads
    // `peak`, so the loop ends once the peak is at least `now`, even while other threads raise it;
    // e.g. live 100, delta 50, peak 120 gives now 150 and peak 150.
    const long long now = liveBytes.fetch_add(delta) + delta;
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

// 1 000 pages of 100 texts each: the 100 000 texts both benchmarks report items from.
constexpr int kPages = 1000;
constexpr int kTextsPerPage = 100;

// A certificate-like page: a block of item lines, some values right-aligned, one accented text.
void PrintJob(TRDprint& printer)
{
    printer.SetTamanhoQteLinhas(44);
    printer.SetTamanhoQteColunas(136);
    printer.SetFonteTamanhoPadrao(S17cpp);
    printer.Abrir();
    for (int page = 0; page < kPages; ++page) {
        for (int i = 0; i < kTextsPerPage; ++i) {
            // Rows cycle through 1 to 44, and every 44 texts move 45 columns right: i 0–43 land in
            // column 1, 44–87 in column 46 and 88–99 in column 91.
            const int row = 1 + i % 44;
            const int col = 1 + (i / 44) * 45;
            // One text in ten (i = 0, 10, …, 90) is accented and numbered by its place in the
            // whole job; e.g. page 3, i = 20 prints 320.
            if (i % 10 == 0) {
                printer.ImpF(row, col, "Inspeção nº " + std::to_string(page * kTextsPerPage + i), {normal});
            } else {
                printer.ImpF(row, col, "CORTES BOVINOS CONGELADOS     1.234,500", {comp17});
            }
        }
        // Novapagina runs only between pages, kPages − 1 times in all.
        if (page + 1 < kPages) {
            printer.Novapagina();
        }
    }
    printer.Fechar();
}

void BM_Place100kTexts(benchmark::State& state)
{
    long long jobBytes = 0;
    for (auto _ : state) {
        // jobBytes is the growth in live bytes while the printer is still in scope, so it counts
        // what the printer holds after Fechar. Only the last iteration's value is reported.
        const long long before = liveBytes.load();
        TRDprint printer(nullptr);
        PrintJob(printer);
        jobBytes = liveBytes.load() - before;
        benchmark::DoNotOptimize(printer.PageCount());
    }
    state.counters["job_MB"] = static_cast<double>(jobBytes) / 1e6;
    state.SetItemsProcessed(state.iterations() * kPages * kTextsPerPage);
}
BENCHMARK(BM_Place100kTexts)->Unit(benchmark::kMillisecond);

void BM_Render1000PagesAsText(benchmark::State& state)
{
    TRDprint printer(nullptr);
    PrintJob(printer);
    // The job is built once, outside the timed loop. job_MB here is every byte live at this point,
    // including those allocated before the printer.
    const long long jobBytes = liveBytes.load();
    std::size_t size = 0;
    for (auto _ : state) {
        // The peak restarts at the current live total on each iteration, so render_peak_MB is the
        // highest total reached during the last render, with the job itself included.
        peakBytes.store(liveBytes.load());
        const std::string text = RenderPagesText(printer.Pages());
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["job_MB"] = static_cast<double>(jobBytes) / 1e6;
    state.counters["render_peak_MB"] = static_cast<double>(peakBytes.load()) / 1e6;
    state.counters["text_MB"] = static_cast<double>(size) / 1e6;
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_Render1000PagesAsText)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(std::size_t size)
{
    // A header of sizeof(std::max_align_t) bytes in front of each block holds its size, so the
    // pointer returned keeps malloc's alignment and delete can step back by the same amount.
    void* p = std::malloc(size + sizeof(std::max_align_t));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(p) = size;
    Count(static_cast<long long>(size));
    return static_cast<char*>(p) + sizeof(std::max_align_t);
}

void operator delete(void* p) noexcept
{
    if (p == nullptr) {
        return;
    }
    char* base = static_cast<char*>(p) - sizeof(std::max_align_t);
    Count(-static_cast<long long>(*reinterpret_cast<std::size_t*>(base)));
    std::free(base);
}

// The size passed in is not used; the one stored in the block's header is counted instead.
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

BENCHMARK_MAIN();

// Throughput of the number conversions the print layouts and grids run per value:
// FormatFloat with the common masks, and StrToFloat on typed values.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rtl/SysUtils.h"

namespace {

// 1 000 values that step by 1234.5678 / 7 ≈ 176.37 from -20 000 up to about 156 190. The first 114
// are negative.
std::vector<double> sampleValues()
{
    std::vector<double> values;
    for (int i = 0; i < 1000; ++i) {
        values.push_back(i * 1234.5678 / 7.0 - 20000.0);
    }
    return values;
}

void BM_FormatFloat(benchmark::State& state, const char* format)
{
    const std::vector<double> values = sampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        // Cycles through the samples modulo their count. DoNotOptimize keeps the formatted result
        // from being discarded.
        benchmark::DoNotOptimize(FormatFloat(format, values[i++ % values.size()]));
    }
    // One conversion per iteration.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FormatFloat, grouped_two_decimals, ",0.00");
BENCHMARK_CAPTURE(BM_FormatFloat, grouped_three_decimals, ",0.000");
// The second section is the negative format. The negative samples exercise it and the rest use the
// first.
BENCHMARK_CAPTURE(BM_FormatFloat, negative_section, ",0.00;(,0.00)");
BENCHMARK_CAPTURE(BM_FormatFloat, two_digits, "00");

void BM_FloatToStr(benchmark::State& state)
{
    const std::vector<double> values = sampleValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStr(values[i++ % values.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStr);

void BM_StrToFloat(benchmark::State& state)
{
    // Texts come from FloatToStr, so StrToFloat parses the same form that FloatToStr writes.
    std::vector<std::string> texts;
    for (double v : sampleValues()) {
        texts.push_back(FloatToStr(v));
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat(texts[i++ % texts.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloat);

void BM_TryStrToFloatRejects(benchmark::State& state)
{
    // The same fixed text on every iteration. v only receives TryStrToFloat's output.
    const std::string text = "1.234,50";
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TryStrToFloat(text, v));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TryStrToFloatRejects);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();

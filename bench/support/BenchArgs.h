// Benchmarks whose figure is a ratio of two runs: without arguments they repeat, interleave the
// runs at random and report only the aggregates, so the ratio is not read off one noisy round.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

inline void InitializeRatioBenchmark(int argc, char** argv, int repetitions)
{
    static std::vector<std::string> defaults;
    std::vector<char*> args(argv, argv + argc);
    if (argc == 1) {
        defaults = {"--benchmark_repetitions=" + std::to_string(repetitions),
                    "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"};
        for (std::string& d : defaults) {
            args.push_back(d.data());
        }
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
}

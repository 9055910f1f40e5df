// Ratios of runs measured in rounds: each round runs every candidate once, back to back, in an
// order that turns from round to round, and gives each candidate's time over the reference's.
// The load of a shared machine changes slower than a round lasts, so one round's ratio is hardly
// touched by it; the median over the rounds passes over the few that it did touch.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

struct RoundRatios {
    std::vector<double> median;  // per candidate, its time over the reference's
    std::vector<double> low;     // the first and the third quartile, to show the spread
    std::vector<double> high;
};

inline double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// runs[0] is the reference; the others are measured against it.
inline RoundRatios MeasureRounds(const std::vector<std::function<void()>>& runs, int rounds)
{
    const std::size_t n = runs.size();
    std::vector<std::vector<double>> ratios(n);
    std::vector<double> seconds(n);
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t which = (static_cast<std::size_t>(r) + k) % n;
            const double start = ThreadSeconds();
            runs[which]();
            seconds[which] = ThreadSeconds() - start;
        }
        for (std::size_t k = 1; k < n; ++k) {
            ratios[k].push_back(seconds[k] / seconds[0]);
        }
    }
    RoundRatios out;
    out.median.assign(n, 1.0);
    out.low.assign(n, 1.0);
    out.high.assign(n, 1.0);
    for (std::size_t k = 1; k < n && rounds > 0; ++k) {
        std::vector<double>& v = ratios[k];
        std::sort(v.begin(), v.end());
        const auto at = [&](double q) {
            return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
        };
        out.median[k] = at(0.5);
        out.low[k] = at(0.25);
        out.high[k] = at(0.75);
    }
    return out;
}

// The fastest of `rounds` alternating runs of two sides, each run timing itself: a busy moment of
// the machine reaches neither minimum.
struct FastestPair {
    double first = 1e9;
    double second = 1e9;
};

inline FastestPair FastestOfAlternating(const std::function<double()>& first, const std::function<double()>& second,
                                        int rounds)
{
    FastestPair out;
    for (int r = 0; r < rounds; ++r) {
        out.first = std::min(out.first, first());
        out.second = std::min(out.second, second());
    }
    return out;
}

// FastestOfAlternating over two sides that each leave the rows they read in `rows`: with each
// side's rows as its last run left them.
struct FastestRows {
    FastestPair seconds;
    int first = 0;
    int second = 0;
};

inline FastestRows FastestOfAlternatingRows(double (*first)(), double (*second)(), const int& rows, int rounds)
{
    FastestRows out;
    out.seconds = FastestOfAlternating(
        [&] {
            const double t = first();
            out.first = rows;
            return t;
        },
        [&] {
            const double t = second();
            out.second = rows;
            return t;
        },
        rounds);
    return out;
}

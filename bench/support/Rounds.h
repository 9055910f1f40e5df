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
    std::vector<double> seconds;  // per candidate, the median of its own times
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
    std::vector<std::vector<double>> times(n);
    std::vector<double> seconds(n);
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t which = (static_cast<std::size_t>(r) + k) % n;
            const double start = ThreadSeconds();
            runs[which]();
            seconds[which] = ThreadSeconds() - start;
        }
        for (std::size_t k = 0; k < n; ++k) {
            ratios[k].push_back(seconds[k] / seconds[0]);
            times[k].push_back(seconds[k]);
        }
    }
    const auto at = [](std::vector<double>& v, double q) {
        return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
    };
    RoundRatios out;
    out.median.assign(n, 1.0);
    out.low.assign(n, 1.0);
    out.high.assign(n, 1.0);
    out.seconds.assign(n, 0.0);
    for (std::size_t k = 0; k < n && rounds > 0; ++k) {
        std::sort(ratios[k].begin(), ratios[k].end());
        std::sort(times[k].begin(), times[k].end());
        out.median[k] = at(ratios[k], 0.5);
        out.low[k] = at(ratios[k], 0.25);
        out.high[k] = at(ratios[k], 0.75);
        out.seconds[k] = at(times[k], 0.5);
    }
    return out;
}

// MeasureRounds over a reference and one measured side that each leave the rows they read in
// `rows`: with each side's rows as its last run left them.
struct RoundRows {
    RoundRatios ratios;
    int reference = 0;
    int measured = 0;

    [[nodiscard]] double Ratio() const { return ratios.median[1]; }
};

inline RoundRows MeasureRoundsRows(const std::function<void()>& reference, const std::function<void()>& measured,
                                   const int& rows, int rounds)
{
    RoundRows out;
    out.ratios = MeasureRounds(
        {[&] {
             reference();
             out.reference = rows;
         },
         [&] {
             measured();
             out.measured = rows;
         }},
        rounds);
    return out;
}

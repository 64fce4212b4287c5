// The year store filled as a densely booked year: time to fill and to walk it, and the
// memory it holds against the bytes of its cell strings.
#include "store/core/cell_string.h"
#include "store/core/model.h"

#include <benchmark/benchmark.h>

using namespace planner;

namespace {

// Entries per day: each fill writes 18 columns x 53 weeks x 7 days x 40 = 267,120 cells.
constexpr int per_day = 40;

std::size_t fill_year()
{
    std::size_t chars = 0;
    for (int c = 1; c <= 18; ++c)
        for (int w = 1; w <= 53; ++w)
            for (int d = 1; d <= 7; ++d)
                for (int e = 1; e <= per_day; ++e) {
                    // Start values step by 15 from 480: the first entry gets 480, the fortieth 480
                    // + 15 x 39 = 1065.
                    const QString s = cellstr::make_appointment(480 + 15 * (e - 1), kind_normal,
                                                                QStringLiteral("Müller-%1").arg(e),
                                                                QStringLiteral("Kontrolle"));
                    chars += std::size_t(s.size());
                    year_records(c, w, d, e) = s;
                }
    return chars;
}

void BM_FillYear(benchmark::State& state)
{
    std::size_t chars = 0;
    for (auto _ : state) {
        // Emptied before every fill, so each iteration times a fill of an empty store rather than
        // overwriting.
        year_records.reset();
        chars = fill_year();
    }
    // Counters are read after the last iteration, so they describe one complete fill.
    state.counters["store_bytes"] = double(year_records.memory_bytes());
    state.counters["text_bytes"] = double(chars); // one byte per character on disk
    state.counters["ratio"] = double(year_records.memory_bytes()) / double(chars);
}
BENCHMARK(BM_FillYear)->Unit(benchmark::kMillisecond);

void BM_WalkYear(benchmark::State& state)
{
    year_records.reset();
    fill_year();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int c = 1; c <= 18; ++c)
            for (int w = 1; w <= 53; ++w)
                for (int d = 1; d <= 7; ++d)
                    for (int e = 1; e <= 150; ++e) {
                        const QString s = year_records(c, w, d, e);
                        // A day's entries end at its first empty cell: with 40 filled, each day
                        // reads 41 cells, never the full 150.
                        if (s.isEmpty())
                            break;
                        total += s.size();
                    }
        // Keeps the summed lengths alive so the reads are not optimised away.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WalkYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

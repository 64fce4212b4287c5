// One run of the name search over a full year store: 18 columns, 52 weeks, 7 days and 10
// entries a day, as every keystroke in the search box runs it.
#include "platform/calendar/calendar.h"
#include "store/model.h"
#include "weekview/main_form.h"

#include <benchmark/benchmark.h>

using namespace planner;

namespace {

const QString names[] = {QStringLiteral("Müller"), QStringLiteral("Dr.\u00A0Schulz"), QStringLiteral("Anna\u00A0Meier"),
                         QStringLiteral("Huber"), QStringLiteral("Beckmann")};

void fill_store()
{
    reset_model();
    cal::set_now(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    set_week_slot_years(QDate(2025, 2, 26));
    for (int c = 1; c <= 18; ++c)
        for (int w = 1; w <= 53; ++w) {
            if (year_records.slot_year(w) == 0)
                continue;
            for (int d = 1; d <= 7; ++d)
                for (int e = 1; e <= 10; ++e)
                    year_records(c, w, d, e) = QStringLiteral("%1-1%2|Kontrolle#15")
                                                   .arg(480 + 15 * e, 4, 10, QLatin1Char('0'))
                                                   .arg(names[(c + w + d + e) % 5]);
        }
}

void name_search(benchmark::State& state, int mode, const QString& letters)
{
    fill_store();
    main.load_design();
    main.search_mode = mode;
    main.Text1().set_text(letters);
    for (auto _ : state) {
        main.List3().clear();
        main.patfind();
        benchmark::DoNotOptimize(main.List3().list_count());
    }
    state.counters["hits"] = main.List3().list_count();
}

void BeginsWith(benchmark::State& state) { name_search(state, 1, QStringLiteral("me")); }
void Contains(benchmark::State& state) { name_search(state, 2, QStringLiteral("ll")); }

} // namespace

BENCHMARK(BeginsWith)->Unit(benchmark::kMillisecond);
BENCHMARK(Contains)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

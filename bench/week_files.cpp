// A year of densely booked week files (18 columns x 53 weeks, 40 entries a day): loading it
// with datladen against reading and splitting the same bytes raw, saving all of it, and the
// memory of the loaded store against the bytes on disk.
#include "platform/calendar/calendar.h"
#include "platform/system/codec.h"
#include "platform/system/files.h"
#include "store/dateien.h"
#include "store/model.h"
#include "store/tksubs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace planner;

namespace {

constexpr int per_day = 40;

struct Year {
    QTemporaryDir dir;
    QStringList loaded; // paths of the files the window loads
    qint64 disk_bytes = 0;

    Year()
    {
        reset_model();
        cal::set_now(QDateTime(QDate(2027, 1, 8), QTime(10, 0))); // window: 2026 week 53 .. 2027 week 51
        program_folder = dir.path() + QStringLiteral("/");
        data_folder = program_folder + QStringLiteral("daten/");
        QDir().mkpath(data_folder);
        QDate monday = cal::monday_of(cal::today().addDays(-7));
        for (int k = 0; k < 53; ++k, monday = monday.addDays(7)) {
            const int year = cal::iso_week_year(monday), week = cal::iso_week(monday);
            for (int c = 1; c <= 18; ++c) {
                sys::RecordWriter out;
                out.write_record({year, week, c});
                for (int d = 1; d <= 7; ++d)
                    for (int e = 1; e <= per_day; ++e)
                        out.write_record({week, d, 480 + 15 * (e - 1),
                                          QStringLiteral("-1Müller-%1|Kontrolle nach Befund").arg(e)});
                const QString path = data_folder + QStringLiteral("%1-%2_%3.tkx").arg(year).arg(week, 2, 10, QChar(u'0')).arg(c, 2, 10, QChar(u'0'));
                out.commit(path);
                if (k < 52) {
                    loaded << path;
                    disk_bytes += out.bytes().size();
                }
            }
        }
    }
};

Year& year()
{
    static Year y;
    return y;
}

// Reads each file and splits it into lines and items.
qsizetype raw_read(const QStringList& paths)
{
    qsizetype items = 0;
    for (const QString& p : paths) {
        const QString text = sys::decode_1252(sys::read_all(p));
        for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
            items += line.split(u',').size();
    }
    return items;
}

double seconds_of(const std::function<void()>& fn, int runs)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        fn();
    return double(t.nsecsElapsed()) / 1e9 / runs;
}

void BM_RawRead(benchmark::State& state)
{
    Year& y = year();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw_read(y.loaded));
    state.counters["files"] = double(y.loaded.size());
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

void BM_LoadYear(benchmark::State& state)
{
    Year& y = year();
    for (auto _ : state)
        dateien.datladen(QString());
    const double load = seconds_of([] { dateien.datladen(QString()); }, 5);
    const double raw = seconds_of([&] { benchmark::DoNotOptimize(raw_read(y.loaded)); }, 5);
    state.counters["load_vs_raw"] = load / raw;
    state.counters["store_bytes"] = double(year_records.memory_bytes());
    state.counters["disk_bytes"] = double(y.disk_bytes);
    state.counters["store_vs_disk"] = double(year_records.memory_bytes()) / double(y.disk_bytes);
}
BENCHMARK(BM_LoadYear)->Unit(benchmark::kMillisecond);

void BM_SaveYear(benchmark::State& state)
{
    year();
    dateien.datladen(QString());
    for (auto _ : state) {
        state.PauseTiming();
        for (int c = 1; c <= 18; ++c)
            for (int w = 1; w <= 53; ++w)
                if (year_records.count(c, w, 1) > 0)
                    year_records(c, w, 0, 0) = QStringLiteral("1");
        data_changed = -1;
        state.ResumeTiming();
        tksubs.docsave(0, 0, 0);
    }
    state.counters["saved"] = data_changed == 0 ? 1 : 0;
}
BENCHMARK(BM_SaveYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

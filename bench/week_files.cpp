// The week files of a full year against the machine's floor, side by side in one run:
//   load   dateien.datladen("") as the start-up calls it (on its threads), and on one thread,
//          beside a raw reader in plain C++ on one thread (open, read each file whole, split
//          lines at CR LF and items at commas; no decoding); with the processor time of a load
//   save   tksubs.docsave after one edit of one week, beside a raw durable write of the same
//          bytes (temporary file, write, fdatasync, rename, and the folder's fsync); with the
//          syncs a save asks for (file data, folders), the floor's being 1 and 1; a week of
//          column 4 (whose older one-digit name is never there) and of column 12
//   memory the store's heap bytes beside the bytes on disk
// The year: 18 columns x 52 weeks x 7 days, ~28.6 entries a day (187,200 in all) of every
// kind, with durations, double appointments, locks, continuations with a second name, starts
// off the grid and before the day's start, and umlauts.
// Usage: bench_week_files [folder] [repetitions]   (default: a temporary folder, 15)
#include "platform/calendar/calendar.h"
#include "platform/system/codec.h"
#include "platform/system/files.h"
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "store/core/week_file_load.h"
#include "generated_year.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace planner;

namespace {

// The floor of a load: every file read whole, lines split at CR LF, items at commas.
long raw_load(const std::vector<std::string>& paths)
{
    static std::vector<char> buffer;
    long items = 0;
    for (const std::string& p : paths) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        ::fstat(fd, &st);
        buffer.resize(size_t(st.st_size));
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
        const char* s = buffer.data();
        const char* end = s + (n > 0 ? n : 0);
        while (s < end) {
            const char* eol = static_cast<const char*>(memchr(s, '\n', size_t(end - s)));
            const char* line_end = eol ? eol : end;
            if (line_end > s && line_end[-1] == '\r')
                --line_end;
            ++items;
            for (const char* q = s; q < line_end; ++q)
                items += *q == ',';
            s = eol ? eol + 1 : end;
        }
    }
    return items;
}

// The floor of a save: the same bytes written durably.
void raw_durable_write(const std::string& folder, const std::string& path, const QByteArray& bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
    ::fdatasync(fd);
    ::close(fd);
    ::rename(temp.c_str(), path.c_str());
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

// Processor time of the process so far, every thread's, user and system.
double cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0, p90 = 0;
};

Figures figures(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 9 / 10)]};
}

template <class F>
Figures measure(int runs, F&& fn)
{
    std::vector<double> t;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        fn();
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return figures(std::move(t));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString where = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 15;
    bench::Year year(where);
    std::printf("year: %zu files, %d entries, %lld bytes on disk, folder %s\n", year.paths.size(), year.entries,
                (long long)year.disk_bytes, qPrintable(year.folder));

    // warm the page cache and the code
    raw_load(year.paths);
    dateien.datladen(QString());

    // for a profiler: only loads
    if (const int loads = qEnvironmentVariableIntValue("KOLVANA_BENCH_LOADS"); loads > 0) {
        for (int i = 0; i < loads; ++i)
            dateien.datladen(QString());
        return 0;
    }

    long sink = 0;
    // The raw reader and the load alternately, so that both meet the same state of the machine:
    // the load on one thread, then as the start-up runs it (on its threads); wall and processor
    // time. Each in its own block: memory that threads took stays in their heaps, and a load on
    // one thread after them would meet fresh memory.
    auto block = [&](int threads, const char* what) {
        weekload::load_threads() = threads;
        dateien.datladen(QString());
        std::vector<double> raw_ms, load_ms, load_cpu;
        QElapsedTimer timer;
        for (int i = 0; i < runs; ++i) {
            timer.start();
            sink += raw_load(year.paths);
            raw_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            const double before = cpu_ms();
            timer.start();
            dateien.datladen(QString());
            load_ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            load_cpu.push_back(cpu_ms() - before);
        }
        const Figures raw = figures(raw_ms), load = figures(load_ms);
        std::printf("%-19s median %8.2f ms  p90 %8.2f ms | raw floor median %7.2f ms  p90 %7.2f ms | ratio %.2f | processor %.2f ms\n",
                    what, load.median, load.p90, raw.median, raw.p90, load.median / raw.median, figures(load_cpu).median);
    };
    block(1, "load on one thread");
    block(0, "load of the year");
    weekload::load_threads() = 0;

    const double store = double(year_records.memory_bytes());
    std::printf("store memory        %.0f bytes (%.1f an entry) | on disk %lld bytes (%.1f an entry) | ratio %.2f\n",
                store, store / year.entries, (long long)year.disk_bytes, double(year.disk_bytes) / year.entries,
                store / double(year.disk_bytes));

    // one edit of one week, then the save that the autosave and the menu run
    for (const int column : {4, 12}) {
        const int slot = 12;
        int edit = 0;
        const sys::SyncCount before = sys::sync_count();
        const int saves = runs * 4;
        const Figures save = measure(saves, [&] {
            year_records(column, slot, 3, 2) = cellstr::make_appointment(495, kind_normal, QStringLiteral("Größe%1").arg(++edit));
            year_records(column, slot, 0, 0) = QStringLiteral("1");
            data_changed = -1;
            tksubs.docsave(0, 0, 0);
        });
        const sys::SyncCount after = sys::sync_count();
        const QString name = QStringLiteral("%1-%2_%3.tkx").arg(week_slot_year(slot)).arg(slot, 2, 10, QChar(u'0')).arg(column, 2, 10, QChar(u'0'));
        const QByteArray bytes = sys::read_all(year.folder + name);
        const std::string folder = year.folder.toStdString(), target = (year.folder + name).toStdString();
        const Figures floor = measure(saves, [&] { raw_durable_write(folder, target, bytes); });
        std::printf("save of one week (column %2d) median %8.3f ms  p90 %8.3f ms | raw durable write median %6.3f ms  p90 %6.3f ms "
                    "| ratio %.2f | syncs a save: %.1f data, %.1f folder (floor 1, 1)\n",
                    column, save.median, save.p90, floor.median, floor.p90, save.median / floor.median,
                    double(after.data - before.data) / saves, double(after.folders - before.folders) / saves);
    }
    return sink == 42 ? 1 : 0;
}

// "Termine aktualisieren" of a network station on a full year (the click on main.Command3,
// netz.routine1, without the painting), beside the floor in the same run:
//   nothing changed      the refresh, beside a plain listing of the folder's file times
//                        (opendir, readdir, fstatat of every entry)
//   one file changed     another station booked into one week a minute before the click,
//                        beside the listing and a plain read of that file
//   every file changed   another station booked into every week a minute before the click,
//                        beside the listing and a plain read of every file
// For each: the median and 90th percentile of the time, the bytes the process read (the
// kernel's count, /proc/self/io) and the files the refresh read again (netz.List1).
// The year: 18 columns x 52 weeks x 7 days, ~28.6 entries a day, its files last written a
// day before the start.
// Usage: bench_network_refresh [runs]   (default 30; the every-file case a fifth of them)
#include "planner_on_year.h"
#include "store/netz.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace planner;

namespace {

struct Figures {
    double median = 0, p90 = 0;
};

Figures figures(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 9 / 10)]};
}

// Bytes this process has read so far: the kernel's count of every read.
long long bytes_read()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// The floor of finding what changed: every entry of the folder with its time and size.
long long list_times(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    long long sum = 0;
    if (!dir)
        return 0;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        struct stat st;
        if (e->d_name[0] != '.' && ::fstatat(fd, e->d_name, &st, 0) == 0)
            sum += st.st_mtim.tv_sec + st.st_size;
    }
    ::closedir(dir);
    return sum;
}

// The floor of reading the changed files: each opened and read whole.
long long read_plain(const std::vector<std::string>& paths)
{
    static std::vector<char> buffer;
    long long sum = 0;
    for (const std::string& p : paths) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        ::fstat(fd, &st);
        buffer.resize(std::size_t(st.st_size));
        sum += ::read(fd, buffer.data(), buffer.size());
        ::close(fd);
    }
    return sum;
}

void set_mtime(const std::string& path, time_t seconds)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Another station's booking in the week file `path`, written as a station writes it, its time
// `seconds`.
void book_into(const std::string& path, int k, time_t seconds)
{
    const QString file = QString::fromStdString(path);
    QByteArray bytes = sys::read_all(file);
    const QByteArray week = bytes.mid(5, bytes.indexOf(',', 5) - 5); // header: year, week, column
    bytes += week + ",6," + QByteArray::number(1000 + k % 400) + ",\"-1Neu" + QByteArray::number(k) + "\"\r\n";
    sys::replace_file(file, bytes);
    set_mtime(path, seconds);
}

struct Case {
    std::vector<double> refresh, floor;
    long long bytes = 0; // read by the refresh, summed over the runs
    long long files = 0; // read again by the refresh, summed over the runs
    int runs = 0;
};

void report(const char* what, Case& c, long long floor_bytes)
{
    const Figures r = figures(c.refresh), f = figures(c.floor);
    std::printf("%-19s refresh median %8.3f ms  p90 %8.3f ms, %9lld bytes read, %4lld files | floor median %7.3f ms"
                "  p90 %7.3f ms, %9lld bytes | ratio %.1f\n",
                what, r.median, r.p90, c.bytes / c.runs, c.files / c.runs, f.median, f.p90, floor_bytes,
                r.median / f.median);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 30;

    bench::Year year{QString()};
    {
        QFile station(sys::program_folder() + QStringLiteral("kolvana_station.txt"));
        if (!station.open(QIODevice::WriteOnly))
            return 2;
        station.write("edition=netzversion\r\n");
    }
    // written by the stations a day ago, a second apart
    const time_t day_ago = time(nullptr) - 86400;
    for (std::size_t i = 0; i < year.paths.size(); ++i)
        set_mtime(year.paths[i], day_ago + time_t(i));
    bench::show_planner();
    if (edition_flag() != QStringLiteral("netzversion")) {
        std::fprintf(stderr, "the planner did not start as a network station\n");
        return 1;
    }
    const std::string folder = year.folder.toStdString();
    std::printf("year: %zu files, %d entries, %lld bytes on disk\n", year.paths.size(), year.entries,
                (long long)year.disk_bytes);

    auto click = [&](Case& c) {
        const long long before = bytes_read();
        QElapsedTimer t;
        t.start();
        forms::user::click(planner::main.Command3());
        c.refresh.push_back(double(t.nsecsElapsed()) / 1e6);
        c.bytes += bytes_read() - before;
        c.files += netz.List1().list_count();
        ++c.runs;
    };
    auto floor = [&](Case& c, const std::vector<std::string>& changed) {
        QElapsedTimer t;
        t.start();
        list_times(folder);
        read_plain(changed);
        c.floor.push_back(double(t.nsecsElapsed()) / 1e6);
    };
    long long k = 0;

    // warm the page cache and the code; the first refresh takes what the start-up left
    for (int i = 0; i < 3; ++i) {
        Case warm;
        click(warm);
    }

    Case nothing;
    for (int i = 0; i < runs; ++i) {
        click(nothing);
        floor(nothing, {});
    }
    report("nothing changed", nothing, 0);

    Case one;
    long long one_bytes = 0;
    for (int i = 0; i < runs; ++i) {
        const std::string& path = year.paths[std::size_t(i * 37) % year.paths.size()];
        book_into(path, int(++k), time(nullptr) - 60);
        click(one);
        floor(one, {path});
        one_bytes += QFileInfo(QString::fromStdString(path)).size();
    }
    report("one file changed", one, one_bytes / runs);

    Case every;
    for (int i = 0; i < std::max(3, runs / 5); ++i) {
        for (const std::string& path : year.paths)
            book_into(path, int(++k), time(nullptr) - 60);
        click(every);
        floor(every, year.paths);
    }
    long long all_bytes = 0;
    for (const std::string& path : year.paths)
        all_bytes += QFileInfo(QString::fromStdString(path)).size();
    report("every file changed", every, all_bytes);
    return 0;
}

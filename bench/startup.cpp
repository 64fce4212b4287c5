// Executable start to the main window shown, on a full year, beside a minimal Qt Widgets
// window, alternately in one run. Each program is started as a process that, with
// KOLVANA_QUIT_WHEN_SHOWN, prints the moment its first window has been painted and then ends;
// the figure is that moment less the moment of the start (the end of the process, after the
// teardown, is reported beside it). The planner is copied into a program folder holding the
// generated year and the default settings.
// Usage: bench_startup [runs]   (default 15; QT_QPA_PLATFORM offscreen unless set)
#include "generated_year.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Start {
    double shown = -1, ended = -1; // milliseconds from the start; negative when it failed
};

long long monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

Start run(const QString& program)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const long long start = monotonic_ns();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    const long long end = monotonic_ns();
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype at = out.indexOf("shown ");
    if (at < 0)
        return {};
    const long long shown = out.mid(at + 6).trimmed().split('\n').value(0).toLongLong();
    return {double(shown - start) / 1e6, double(end - start) / 1e6};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KOLVANA_QUIT_WHEN_SHOWN", "1");

    bench::Year year{QString()};
    const QString here = QCoreApplication::applicationDirPath();
    const QString planner = sys::program_folder() + QStringLiteral("kolvana");
    QFile::remove(planner);
    if (!QFile::copy(here + QStringLiteral("/../app/kolvana"), planner)) {
        std::fprintf(stderr, "no planner executable beside the benchmarks (build the kolvana target)\n");
        return 1;
    }
    QFile::setPermissions(planner, QFile::permissions(planner) | QFile::ExeOwner);
    const QString minimal = here + QStringLiteral("/bench_minimal_window");

    run(planner); // the first start writes the password file; both programs in the page cache
    run(minimal);
    std::vector<double> planner_shown, planner_ended, minimal_shown, minimal_ended;
    for (int i = 0; i < runs; ++i) {
        const Start p = run(planner), m = run(minimal);
        if (p.shown < 0 || m.shown < 0) {
            std::fprintf(stderr, "a program failed or did not report its window\n");
            return 1;
        }
        planner_shown.push_back(p.shown);
        planner_ended.push_back(p.ended);
        minimal_shown.push_back(m.shown);
        minimal_ended.push_back(m.ended);
    }
    const double p = median(planner_shown), m = median(minimal_shown);
    std::printf("start-up to the window shown (%d runs, %d entries)   planner median %7.1f ms | minimal Qt window median %6.1f ms | ratio %.2f\n",
                runs, year.entries, p, m, p / m);
    std::printf("start-up to the process end (teardown included)     planner median %7.1f ms | minimal Qt window median %6.1f ms\n",
                median(planner_ended), median(minimal_ended));
    return 0;
}

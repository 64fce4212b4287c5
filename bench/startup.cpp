// Executable start to the main window shown, on a full year, beside a minimal Qt Widgets
// window, alternately in one run: each program is started as a process that ends once its
// window is shown (KOLVANA_QUIT_WHEN_SHOWN). The planner is copied into a program folder
// holding the generated year and the default settings.
// Usage: bench_startup [runs]   (default 15; QT_QPA_PLATFORM offscreen unless set)
#include "generated_year.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds from the start of `program` to its end; negative when it failed.
double run(const QString& program)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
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
    std::vector<double> planner_ms, minimal_ms;
    for (int i = 0; i < runs; ++i) {
        planner_ms.push_back(run(planner));
        minimal_ms.push_back(run(minimal));
    }
    if (*std::min_element(planner_ms.begin(), planner_ms.end()) < 0 || *std::min_element(minimal_ms.begin(), minimal_ms.end()) < 0) {
        std::fprintf(stderr, "a program failed\n");
        return 1;
    }
    const double p = median(planner_ms), m = median(minimal_ms);
    std::printf("start-up to the window shown (%d runs, %d entries)   planner median %7.1f ms | minimal Qt window median %6.1f ms | ratio %.2f\n",
                runs, year.entries, p, m, p / m);
    return 0;
}

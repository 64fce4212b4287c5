// The longer run by hand of network stations on one shared folder: more station processes
// (tests/network_station) and more changes than the suite's test, one station killed every
// so often and started again, then the check of every station's log against the week files.
// Prints the counts of the check (saved bookings, moves, deletions, clashes told; lost,
// revived, doubled, misplaced, a week held twice, the longest change) and the time the run
// took. Exit code 1 on any breach.
// Usage: bench_network_stations [stations] [changes per station] [kills] [folder]
//                               [--one-week] [--inside-ms N] [--sandboxed]
//        (default 6 stations, 1000 changes each, 20 kills, a temporary folder; the flags are
//        handed to the stations: every change in one week, each save N ms inside the lock,
//        which lets the check see a week held by two stations at once; --sandboxed starts
//        every other station in a PID namespace of its own, which takes root). Started with
//        LD_PRELOAD=…/tests/libslow_share.so the stations work on a share whose flock() fails
//        (see tests/station/slow_share.cpp).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const char* const roles[] = {"client_anna", "client_bert", "client_carla", "client_dora",
                             "client_emil", "client_frieda", "client_gerd", "client_hanna"};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    QStringList flags;
    if (args.removeAll(QStringLiteral("--one-week")) > 0)
        flags << QStringLiteral("--one-week");
    if (const qsizetype i = args.indexOf(QStringLiteral("--inside-ms")); i > 0 && i + 1 < args.size()) {
        flags << args[i] << args[i + 1];
        args.remove(i, 2);
    }
    const bool sandboxed = args.removeAll(QStringLiteral("--sandboxed")) > 0;
    const int stations = std::clamp(args.value(1, QStringLiteral("6")).toInt(), 1, 8);
    const int ops = std::max(1, args.value(2, QStringLiteral("1000")).toInt());
    const int kills_wanted = std::max(0, args.value(3, QStringLiteral("20")).toInt());
    QTemporaryDir temp;
    const QString folder = (args.size() > 4 ? args[4] : temp.path()) + QLatin1Char('/');
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/network_station");
    if (!QFile::exists(program)) {
        std::fprintf(stderr, "no %s: build the tests first\n", qPrintable(program));
        return 2;
    }
    QDir().mkpath(folder + QStringLiteral("daten"));
    {
        QFile f(folder + QStringLiteral("kolvana_station.txt"));
        if (!f.open(QIODevice::WriteOnly))
            return 2;
        f.write("edition=netzversion\r\n");
    }
    auto start = [&](int i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList station{program, QStringLiteral("--folder"), folder, QStringLiteral("--role"),
                                  QString::fromLatin1(roles[i]), QStringLiteral("--seed"), QString::number(1000 + i),
                                  QStringLiteral("--ops"), QString::number(ops)};
        // a kill of unshare kills the station inside too (--kill-child)
        const QStringList through = sandboxed && i % 2 == 0
            ? QStringList{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                          QStringLiteral("--mount-proc"), QStringLiteral("--kill-child")}
            : QStringList();
        const QStringList command = through + station + flags;
        p->start(command.front(), command.mid(1));
        return p;
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < stations; ++i)
        running.push_back(start(i));
    QRandomGenerator random(11);
    int kills = 0, failed = 0;
    for (;;) {
        QThread::msleep(300 + random.bounded(900));
        bool any = false;
        for (auto& p : running)
            any |= !p->waitForFinished(0) && p->state() != QProcess::NotRunning;
        if (!any)
            break;
        const int k = int(random.bounded(stations));
        if (kills >= kills_wanted || running[std::size_t(k)]->state() == QProcess::NotRunning)
            continue;
        running[std::size_t(k)]->kill();
        running[std::size_t(k)]->waitForFinished(5000);
        ++kills;
        running[std::size_t(k)] = start(k);
    }
    for (auto& p : running)
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++failed;
    const double seconds = clock.elapsed() / 1000.0;
    QProcess check;
    check.setProcessChannelMode(QProcess::ForwardedChannels);
    check.start(program, {QStringLiteral("--check"), folder});
    check.waitForFinished(-1);
    std::printf("%d stations x %d changes, %d kills, %d stations ended with an error window, %.1f s\n", stations, ops,
                kills, failed, seconds);
    return check.exitCode() == 0 && failed == 0 ? 0 : 1;
}

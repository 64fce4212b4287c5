// Three network stations as real processes on one program folder, booking, moving and
// deleting at random in the same two weeks with refreshes; now and then one is killed, most
// likely in one of its saves, and started again. Afterwards every change a station reported
// saved is on disk once, every deleted appointment stays deleted unless its station moved it
// after another station's deletion, and every week file reads back whole. The same with three
// live stations in one week on a share whose flock() fails and whose lock files are slow.
#include "support/station_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using planner::test::start_station;
using planner::test::station_program;

// A program folder of the network edition in `dir`.
void network_folder(const QTemporaryDir& dir)
{
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("daten")));
    QFile f(dir.path() + QStringLiteral("/kolvana_station.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("edition=netzversion\r\n");
}

// The check of the stations' logs against the week files: its report, or a failure.
QString checked(const QString& folder)
{
    QProcess check;
    check.start(station_program(), {QStringLiteral("--check"), folder});
    EXPECT_TRUE(check.waitForFinished(60000));
    const QString report = QString::fromUtf8(check.readAllStandardOutput());
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("stations 3,"))) << report.toStdString();
    return report;
}

TEST(NetworkStress, ThreeStationsKilledNowAndThenLoseReviveAndGarbleNothing)
{
    QTemporaryDir dir;
    network_folder(dir);
    const QString folder = dir.path() + QLatin1Char('/');
    constexpr int ops = 200;
    const std::array<QString, 3> roles{QStringLiteral("client_anna"), QStringLiteral("client_bert"), QStringLiteral("client_carla")};
    std::array<std::unique_ptr<QProcess>, 3> station;
    for (int i = 0; i < 3; ++i)
        station[i] = start_station(folder, roles[i], 100 + i, ops);

    QRandomGenerator random(7);
    int kills = 0;
    for (;;) {
        // the first kill comes early: on an idle machine the stations are through in a second
        QThread::msleep(kills == 0 ? 50 + random.bounded(150) : 200 + random.bounded(400));
        bool running = false;
        for (auto& p : station)
            running |= !p->waitForFinished(0) && p->state() != QProcess::NotRunning;
        if (!running)
            break;
        if (kills >= 4)
            continue;
        const int k = int(random.bounded(3));
        if (station[k]->waitForFinished(0) || station[k]->state() == QProcess::NotRunning)
            continue;
        station[k]->kill();
        station[k]->waitForFinished(5000);
        ++kills;
        // started again on its log: it goes on where it left off
        station[k] = start_station(folder, roles[k], 100 + k, ops);
    }
    for (auto& p : station) {
        ASSERT_TRUE(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << "a station was shown an error window";
    }
    std::printf("kills %d\n%s", kills, qPrintable(checked(folder)));
    EXPECT_GE(kills, 1) << "no station was killed: the run says nothing about kills";
}

// Each save stays 0.3 s inside the week's lock, and a lock file's owner line reaches the share
// 230-310 ms after the file is made (the stations' flock() fails, as where the share's locks
// are local to each computer): no station finds another inside the lock, nothing saved is lost.
TEST(NetworkStress, ThreeStationsOnAShareWithoutFlockNeverHoldOneWeekTogether)
{
    QTemporaryDir dir;
    network_folder(dir);
    const QString folder = dir.path() + QLatin1Char('/');
    QProcessEnvironment slow = QProcessEnvironment::systemEnvironment();
    slow.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_SHARE));
    slow.insert(QStringLiteral("KOLVANA_SLOW_SHARE_WRITE_MS"), QStringLiteral("230-310"));
    slow.insert(QStringLiteral("KOLVANA_SLOW_SHARE_STEP_MS"), QStringLiteral("20"));
    const QStringList one_week{QStringLiteral("--one-week"), QStringLiteral("--inside-ms"), QStringLiteral("300")};
    const std::array<QString, 3> roles{QStringLiteral("client_anna"), QStringLiteral("client_bert"), QStringLiteral("client_carla")};
    std::array<std::unique_ptr<QProcess>, 3> station;
    for (int i = 0; i < 3; ++i)
        station[i] = start_station(folder, roles[i], 200 + i, 12, one_week, slow);
    for (auto& p : station) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << "a station was shown an error window";
    }
    const QString report = checked(folder);
    std::printf("%s", qPrintable(report));
    EXPECT_TRUE(report.contains(QStringLiteral("held twice 0;"))) << report.toStdString();
}

} // namespace

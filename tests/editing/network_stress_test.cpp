// Three network stations as real processes on one program folder, booking, moving and
// deleting at random in the same two weeks with refreshes; now and then one is killed, most
// likely in one of its saves, and started again. Afterwards every change a station reported
// saved is on disk once, every deleted appointment stays deleted unless its station moved it
// after another station's deletion, and every week file reads back whole.
#include "support/station_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using planner::test::start_station;
using planner::test::station_program;

TEST(NetworkStress, ThreeStationsKilledNowAndThenLoseReviveAndGarbleNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("daten")));
    {
        QFile f(folder + QStringLiteral("kolvana_station.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("edition=netzversion\r\n");
    }
    constexpr int ops = 200;
    const std::array<QString, 3> roles{QStringLiteral("anna"), QStringLiteral("bert"), QStringLiteral("carla")};
    std::array<std::unique_ptr<QProcess>, 3> station;
    for (int i = 0; i < 3; ++i)
        station[i] = start_station(folder, roles[i], 100 + i, ops);

    QRandomGenerator random(7);
    int kills = 0;
    for (;;) {
        QThread::msleep(200 + random.bounded(400));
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
    QProcess check;
    check.start(station_program(), {QStringLiteral("--check"), folder});
    ASSERT_TRUE(check.waitForFinished(60000));
    const QString report = QString::fromUtf8(check.readAllStandardOutput());
    std::printf("kills %d\n%s", kills, qPrintable(report));
    EXPECT_GE(kills, 1) << "no station was killed: the run says nothing about kills";
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("stations 3,"))) << report.toStdString();
}

} // namespace

// A save of the single-user edition killed after its commit file was written and before its
// renames; then the installation runs as the network edition and stations book in those weeks;
// then the single-user edition starts again (its finishing of the save killed in turn). All
// real processes on one folder: every change a station reported saved is still on disk, and
// what the killed save wrote is kept aside, not put over the stations' files.
#include "support/station_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using planner::test::start_station;
using planner::test::start_station_process;
using planner::test::station_booking;
using planner::test::station_program;

// The station file of `edition`; the single-user edition's ("") is empty.
void set_edition(const QString& folder, const QByteArray& edition)
{
    QFile f(folder + QStringLiteral("kolvana_station.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    if (!edition.isEmpty())
        f.write("edition=" + edition + "\r\n");
}

// A program folder of its own, with its data folder.
struct Installation {
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString data = folder + QStringLiteral("daten/");
    bool made = dir.isValid() && QDir(folder).mkdir(QStringLiteral("daten"));
};

TEST(InterruptedSave, ACommitLeftByAKilledSingleUserSaveNeverReplacesLaterNetworkSaves)
{
    const Installation at;
    ASSERT_TRUE(at.made);
    const QString &folder = at.folder, &data = at.data;

    // the single-user edition books and saves until its first save of both weeks is killed
    // between its commit file and its renames
    set_edition(folder, "");
    auto single = start_station(folder, QStringLiteral("master"), 11, 400, {QStringLiteral("--killed-at-commit")});
    ASSERT_TRUE(single->waitForFinished(120000));
    ASSERT_EQ(single->exitStatus(), QProcess::CrashExit) << "the single-user station was not killed at its commit";
    ASSERT_TRUE(QFile::exists(data + QStringLiteral("kolvana.commit")));
    const qsizetype left = QDir(data).entryList({QStringLiteral("*.tkx.*")}, QDir::Files).size();
    ASSERT_GE(left, 1);

    // the network edition: two stations book, move and delete in the same weeks
    set_edition(folder, "netzversion");
    std::array<std::unique_ptr<QProcess>, 2> stations{start_station(folder, QStringLiteral("client_anna"), 21, 60),
                                                      start_station(folder, QStringLiteral("client_bert"), 22, 60)};
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << "a station was shown an error window";
    }

    // the single-user edition starts again (and does nothing more)
    set_edition(folder, "");
    single = start_station(folder, QStringLiteral("master"), 11, 0);
    ASSERT_TRUE(single->waitForFinished(60000));
    EXPECT_EQ(single->exitCode(), 0);
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("kolvana.commit")));
    EXPECT_TRUE(QDir(data).entryList({QStringLiteral("*.tkx.*")}, QDir::Files).isEmpty());
    EXPECT_EQ(QDir(data + QStringLiteral("beschädigt")).entryList(QDir::Files).size(), left);

    QProcess check;
    check.start(station_program(), {QStringLiteral("--check"), folder});
    ASSERT_TRUE(check.waitForFinished(60000));
    const QString report = QString::fromUtf8(check.readAllStandardOutput());
    std::printf("%s", qPrintable(report));
    EXPECT_EQ(check.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("stations 3,"))) << report.toStdString();
}

// The single-user edition moves an appointment from week 12 into week 11 and is killed after
// its save's commit file; a station of the network edition books into week 11; the next start,
// finishing that save, is killed right after it set the first new content aside; then the
// planner starts twice more. The save is not finished over week 11 at any start: the moved
// appointment stays in week 12 alone (nothing of it only in beschädigt), the station's
// booking stays, and the person is told once.
TEST(InterruptedSave, AFinishingKilledAfterItsFirstSetAsideNeverFinishesHalfTheSave)
{
    const Installation at;
    ASSERT_TRUE(at.made);
    const QString &folder = at.folder, &data = at.data;
    auto put = [&](int week, const QByteArray& entries) {
        QFile f(data + QStringLiteral("2026-%1_01.tkx").arg(week));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2026," + QByteArray::number(week) + ",1\r\n" + entries);
    };
    auto week = [&](int w) {
        QFile f(data + QStringLiteral("2026-%1_01.tkx").arg(w));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    put(11, "11,1,480,\"-1Stay\"\r\n");
    put(12, "12,2,540,\"-1Moved\"\r\n");

    set_edition(folder, "");
    auto mover = start_station_process({QStringLiteral("--folder"), folder, QStringLiteral("--role"), QStringLiteral("master"),
                                        QStringLiteral("--move"), QStringLiteral("12,2,540,11,3,600"),
                                        QStringLiteral("--killed-at-commit")});
    ASSERT_TRUE(mover->waitForFinished(60000));
    ASSERT_EQ(mover->exitStatus(), QProcess::CrashExit) << "the move was not killed at its commit";
    ASSERT_TRUE(QFile::exists(data + QStringLiteral("kolvana.commit")));
    ASSERT_EQ(QDir(data).entryList({QStringLiteral("*.tkx.*")}, QDir::Files).size(), 2);

    set_edition(folder, "netzversion");
    auto station = station_booking(folder, QStringLiteral("client_anna"), QStringLiteral("11,4,480,Net"));
    ASSERT_TRUE(station->waitForFinished(60000));
    ASSERT_EQ(station->exitCode(), 0) << "the network booking was not saved";

    set_edition(folder, "");
    QStringList told;
    auto start = [&](const QStringList& more) {
        auto p = start_station(folder, QStringLiteral("master"), 1, 0, more);
        EXPECT_TRUE(p->waitForFinished(60000));
        for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("message: ")))
                told << line;
        return p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    };
    ASSERT_FALSE(start({QStringLiteral("--killed-at-set-aside")})) << "the finishing was not killed";
    const QStringList aside = QDir(data + QStringLiteral("beschädigt")).entryList(QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "not killed after the first set-aside";
    EXPECT_TRUE(aside[0].startsWith(QStringLiteral("2026-11_01.tkx.")));
    ASSERT_TRUE(start({}));
    ASSERT_TRUE(start({}));

    EXPECT_EQ(week(11).count("\"-1Moved\""), 0) << week(11).toStdString();
    EXPECT_EQ(week(12).count("\"-1Moved\""), 1) << week(12).toStdString();
    EXPECT_TRUE(week(11).contains("\"-1Stay\"") && week(11).contains("\"-1Net\"")) << week(11).toStdString();
    EXPECT_EQ(QDir(data).entryList(QDir::Files).join(u' ').toStdString(), "2026-11_01.tkx 2026-12_01.tkx kolvana.lock");
    EXPECT_EQ(QDir(data + QStringLiteral("beschädigt")).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("unterbrochene Speicherung"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("2026-11_01.tkx")) && told[0].contains(QStringLiteral("2026-12_01.tkx")));
}

} // namespace

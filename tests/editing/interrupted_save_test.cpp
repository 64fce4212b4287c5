// A save of the single-user edition killed after its commit file was written and before its
// renames; then the installation runs as the network edition and two stations book in those
// weeks; then the single-user edition starts again. All real processes on one folder: every
// change a station reported saved is still on disk, and what the killed save wrote is kept
// aside, not put over the stations' files.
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
using planner::test::station_program;

void set_edition(const QString& folder, const QByteArray& edition)
{
    QFile f(folder + QStringLiteral("kolvana_station.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("edition=" + edition + "\r\n");
}

TEST(InterruptedSave, ACommitLeftByAKilledSingleUserSaveNeverReplacesLaterNetworkSaves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QString data = folder + QStringLiteral("daten/");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("daten")));

    // the single-user edition books and saves until its first save of both weeks is killed
    // between its commit file and its renames
    set_edition(folder, "einzelplatz");
    auto single = start_station(folder, QStringLiteral("einzel"), 11, 400, {QStringLiteral("--killed-at-commit")});
    ASSERT_TRUE(single->waitForFinished(120000));
    ASSERT_EQ(single->exitStatus(), QProcess::CrashExit) << "the single-user station was not killed at its commit";
    ASSERT_TRUE(QFile::exists(data + QStringLiteral("kolvana.commit")));
    const qsizetype left = QDir(data).entryList({QStringLiteral("*.tkx.*")}, QDir::Files).size();
    ASSERT_GE(left, 1);

    // the network edition: two stations book, move and delete in the same weeks
    set_edition(folder, "netzversion");
    std::array<std::unique_ptr<QProcess>, 2> stations{start_station(folder, QStringLiteral("anna"), 21, 60),
                                                      start_station(folder, QStringLiteral("bert"), 22, 60)};
    for (auto& p : stations) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << "a station was shown an error window";
    }

    // the single-user edition starts again (and does nothing more)
    set_edition(folder, "einzelplatz");
    single = start_station(folder, QStringLiteral("einzel"), 11, 0);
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

} // namespace

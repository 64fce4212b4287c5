// Two stations of the network edition as two real processes on one program folder: each
// books into the same week file without refreshing, and the file keeps both appointments.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(TwoStations, BothAppointmentsReachTheSharedWeekFile)
{
    const QString tool = QStringLiteral(SCREENSHOT_TOOL);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(QDir(f).mkdir(QStringLiteral("daten")));
    write(f + QStringLiteral("kolvana_station.txt"), "edition=netzversion\r\n");
    // both start (planner message 1: no settings file yet), A books Monday 08:00, then B,
    // which has not refreshed, books Monday 09:00
    const QByteArray a = "click nachricht.Command1 1\ntouch " + (f + "a_loaded").toUtf8() + "\nwait " + (f + "b_loaded").toUtf8()
        + "\nclick Label1 1\ntype Text20 1 Alpha\nclick Command4 2\ntouch " + (f + "a_booked").toUtf8() + "\nwait "
        + (f + "b_booked").toUtf8() + "\n";
    const QByteArray b = "click nachricht.Command1 1\ntouch " + (f + "b_loaded").toUtf8() + "\nwait " + (f + "a_booked").toUtf8()
        + "\nclick Label1 5\ntype Text20 1 Beta\nclick Command4 2\ntouch " + (f + "b_booked").toUtf8() + "\n";
    write(f + QStringLiteral("a.txt"), a);
    write(f + QStringLiteral("b.txt"), b);

    QProcess station[2];
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? QStringLiteral("a") : QStringLiteral("b");
        station[i].start(tool, {QStringLiteral("--form"), QStringLiteral("main"), QStringLiteral("--out"), f + name + QStringLiteral(".png"),
                                QStringLiteral("--program-folder"), f, QStringLiteral("--now"), QStringLiteral("2026-03-09 10:00"),
                                QStringLiteral("--script"), f + name + QStringLiteral(".txt"), QStringLiteral("--role"),
                                QStringLiteral("master")});
    }
    for (QProcess& p : station) {
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    QFile week(f + QStringLiteral("daten/2026-11_01.tkx"));
    ASSERT_TRUE(week.open(QIODevice::ReadOnly));
    EXPECT_EQ(week.readAll(), QByteArray("2026,11,1\r\n11,1,480,\"-1Alpha\"\r\n11,1,540,\"-1Beta\"\r\n"));
    EXPECT_TRUE(QFile::exists(f + QStringLiteral("b.png")));
}

} // namespace

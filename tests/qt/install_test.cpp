// cmake --install into a program folder of its own: the executable and the help documents go
// there, the installed planner keeps its appointments there, and an install over an earlier
// one leaves the appointments as they were.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString install_into(const QString& prefix)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(KOLVANA_BUILD_DIR),
                                             QStringLiteral("--prefix"), prefix});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("the install failed: ") + QString::fromUtf8(p.readAll());
    return {};
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Install, TheInstalledPlannerKeepsItsAppointmentsInItsProgramFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.path() + QStringLiteral("/praxis/kolvana/");
    ASSERT_EQ(install_into(prefix).toStdString(), "");
    const QString exe = prefix + QStringLiteral("kolvana");
    EXPECT_TRUE(QFileInfo(exe).isExecutable());
    for (const char* doc : {"hb_kolvana.pdf", "kurzanleitung-kolvana.pdf", "kolvana-info.pdf", "kolvana-software.pdf"})
        EXPECT_TRUE(bytes(prefix + QString::fromLatin1(doc)).startsWith("%PDF")) << doc;

    // the first start makes its data folder beside itself and holds it
    QProcess planner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KOLVANA_QUIT_WHEN_SHOWN"));
    planner.setProcessEnvironment(env);
    planner.setWorkingDirectory(dir.path());
    planner.start(exe, {});
    ASSERT_TRUE(planner.waitForStarted());
    const QString lock = prefix + QStringLiteral("daten/kolvana.lock");
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(lock) && planner.state() == QProcess::Running && waited.elapsed() < 30000)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(lock)) << planner.readAllStandardError().toStdString();
    EXPECT_EQ(planner.state(), QProcess::Running);
    planner.kill();
    planner.waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/daten")));

    // an install over it, as an update does, keeps the week files and the settings
    const QByteArray monday_meier("2026,50,1\r\n50,1,480,\"-1Meier\"\r\n");
    QFile week(prefix + QStringLiteral("daten/2026-50_01.tkx"));
    ASSERT_TRUE(week.open(QIODevice::WriteOnly));
    week.write(monday_meier);
    week.close();
    const QByteArray key = bytes(prefix + QStringLiteral("pwa.key"));
    ASSERT_EQ(install_into(prefix).toStdString(), "");
    EXPECT_EQ(bytes(week.fileName()), monday_meier);
    EXPECT_EQ(bytes(prefix + QStringLiteral("pwa.key")), key);
}

} // namespace

// cmake --install into a program folder of its own: the executable and the help documents go
// there, the installed planner keeps its appointments there, and an install over an earlier
// one leaves the appointments as they were.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "installed.h"

namespace {

using installed::bytes;
using installed::install_into;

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

    // the first start makes its data folder beside itself and holds it, and writes its key
    QProcess planner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("KOLVANA_QUIT_WHEN_SHOWN"));
    planner.setProcessEnvironment(env);
    planner.setWorkingDirectory(dir.path());
    planner.start(exe, {});
    ASSERT_TRUE(planner.waitForStarted());
    const QString lock = prefix + QStringLiteral("daten/kolvana.lock"), key_file = prefix + QStringLiteral("pwa.key");
    QElapsedTimer waited;
    waited.start();
    while (!(QFile::exists(lock) && QFile::exists(key_file)) && planner.state() == QProcess::Running &&
           waited.elapsed() < 30000)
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
    // the first start wrote the key; the settings as the end of a session writes them
    const QByteArray key = bytes(key_file);
    ASSERT_FALSE(key.isEmpty());
    const QByteArray settings("1,\"3\",1,1\r\n");
    QFile ini(prefix + QStringLiteral("tk.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(settings);
    ini.close();
    ASSERT_EQ(install_into(prefix).toStdString(), "");
    EXPECT_EQ(bytes(week.fileName()), monday_meier);
    EXPECT_EQ(bytes(key_file), key);
    EXPECT_EQ(bytes(ini.fileName()), settings);
}

// Without a prefix the planner goes into a program folder of its own, nothing loose into a
// shared prefix such as /usr/local.
TEST(Install, WithoutAPrefixItGoesIntoAProgramFolderOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(install_into({}, dir.path()).toStdString(), "");
    QStringList installed;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        installed << it.next().mid(dir.path().size());
    installed.sort();
    EXPECT_EQ(installed.join(u' ').toStdString(),
              "/opt/kolvana/hb_kolvana.pdf /opt/kolvana/kolvana /opt/kolvana/kolvana-info.pdf "
              "/opt/kolvana/kolvana-software.pdf /opt/kolvana/kurzanleitung-kolvana.pdf");
}

} // namespace

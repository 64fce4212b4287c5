// cmake --install into a program folder of its own: the executable and the help documents go
// there, the installed planner keeps its appointments there, and an install over an earlier
// one leaves the appointments as they were.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// An update puts the build's files back whatever stands at their names: a program put in the
// executable's place with the build's file time (which an install would take as up to date),
// another owner's and group-writable; a link to a file elsewhere in a help document's place,
// whose target stays as it is; a help document newer than the build's. Each is the build's again,
// the installer's, and not writable by the group.
TEST(Install, AnUpdatePutsTheBuildsFilesBackWhateverStandsAtTheirNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.path() + QStringLiteral("/kolvana/");
    ASSERT_EQ(install_into(prefix).toStdString(), "");
    const QString exe = prefix + QStringLiteral("kolvana"), manual = prefix + QStringLiteral("hb_kolvana.pdf"),
                  short_guide = prefix + QStringLiteral("kurzanleitung-kolvana.pdf");
    const QByteArray built = bytes(exe), manual_bytes = bytes(manual), guide_bytes = bytes(short_guide);
    const QString elsewhere = dir.path() + QStringLiteral("/elsewhere.pdf");
    const QByteArray script("#!/bin/sh\necho replaced\n");
    {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(exe).constData(), &st), 0);
        ASSERT_TRUE(QFile::remove(exe));
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        const timespec same[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(exe).constData(), same, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(exe).constData(), 0775), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(exe).constData(), 61001, 61000), 0);
        }
    }
    {
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a manual");
    }
    ASSERT_TRUE(QFile::remove(manual));
    ASSERT_TRUE(QFile::link(elsewhere, manual));
    {
        QFile f(short_guide);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("newer");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    }

    ASSERT_EQ(install_into(prefix).toStdString(), "");
    EXPECT_TRUE(bytes(exe) == built) << "the executable is not the build's";
    EXPECT_EQ(bytes(manual), manual_bytes);
    EXPECT_EQ(bytes(short_guide), guide_bytes);
    EXPECT_EQ(bytes(elsewhere), QByteArray("not a manual"));
    for (const QString& file : {exe, manual, short_guide}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << file.toStdString();
        EXPECT_EQ(st.st_uid, ::geteuid()) << file.toStdString();
        EXPECT_FALSE(st.st_mode & (S_IWGRP | S_IWOTH)) << file.toStdString();
    }
}

// The install prefix this build folder was configured with.
QString configured_prefix()
{
    for (const QByteArray& line : bytes(QStringLiteral(KOLVANA_BUILD_DIR "/CMakeCache.txt")).split('\n'))
        if (line.startsWith("CMAKE_INSTALL_PREFIX:"))
            return QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    return {};
}

// Without --prefix the planner and its help documents go into the program folder the build
// folder was configured with, nothing else and nowhere else.
TEST(Install, WithoutAPrefixItGoesIntoTheProgramFolderTheBuildWasConfiguredWith)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = configured_prefix();
    ASSERT_FALSE(prefix.isEmpty());
    ASSERT_EQ(install_into({}, dir.path()).toStdString(), "");
    QStringList installed;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        installed << it.next().mid(dir.path().size());
    installed.sort();
    QStringList expected;
    for (const char* file : {"hb_kolvana.pdf", "kolvana", "kolvana-info.pdf", "kolvana-software.pdf",
                             "kurzanleitung-kolvana.pdf"})
        expected << QDir::cleanPath(prefix + u'/' + QLatin1String(file));
    EXPECT_EQ(installed.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

// The program folder a configure chooses: /opt/kolvana unless a prefix is given, never loose
// into a shared prefix by default. A build folder made before that rule holds CMake's old default
// /usr/local, which is replaced, and said so; a /usr/local given on purpose stays.
TEST(Install, AConfigureChoosesAProgramFolderOfItsOwnUnlessOneIsGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.path() + QStringLiteral("/src"), build = dir.path() + QStringLiteral("/build");
    ASSERT_TRUE(QDir().mkdir(source));
    const auto project = [&](bool rule) {
        QFile f(source + QStringLiteral("/CMakeLists.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cmake_minimum_required(VERSION 3.25)\nproject(p NONE)\n");
        if (rule)
            f.write("include(" PROGRAM_FOLDER_RULE ")\n");
    };
    // configures the build folder (a fresh one unless `again`); the prefix and what was said
    const auto configure = [&](bool again, const QStringList& args, QString& said) {
        if (!again)
            QDir(build).removeRecursively();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(CMAKE_COMMAND), QStringList{QStringLiteral("-S"), source, QStringLiteral("-B"), build} + args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return QStringLiteral("the configure failed: ") + QString::fromUtf8(p.readAll());
        said = QString::fromUtf8(p.readAll());
        for (const QByteArray& line : bytes(build + QStringLiteral("/CMakeCache.txt")).split('\n'))
            if (line.startsWith("CMAKE_INSTALL_PREFIX:"))
                return QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
        return QStringLiteral("no prefix");
    };
    const QString usr_local = QStringLiteral("-DCMAKE_INSTALL_PREFIX=/usr/local");
    QString said;
    project(true);
    EXPECT_EQ(configure(false, {}, said).toStdString(), "/opt/kolvana");
    EXPECT_EQ(configure(false, {usr_local}, said).toStdString(), "/usr/local");
    EXPECT_FALSE(said.contains(QStringLiteral("/opt/kolvana"))) << said.toStdString();
    EXPECT_EQ(configure(false, {QStringLiteral("-DCMAKE_INSTALL_PREFIX=/srv/praxis")}, said).toStdString(), "/srv/praxis");
    EXPECT_EQ(configure(true, {usr_local}, said).toStdString(), "/usr/local");
    EXPECT_EQ(configure(true, {}, said).toStdString(), "/usr/local");
    // a build folder configured before the rule
    project(false);
    EXPECT_EQ(configure(false, {}, said).toStdString(), "/usr/local");
    project(true);
    EXPECT_EQ(configure(true, {}, said).toStdString(), "/opt/kolvana");
    EXPECT_TRUE(said.contains(QStringLiteral("The install goes into /opt/kolvana"))) << said.toStdString();
}

} // namespace

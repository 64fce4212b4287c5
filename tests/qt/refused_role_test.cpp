// A station role of no known form, given to the real planner or to the screenshot tool: the
// program ends with exit code 2 and a message naming the role, and its program folder is left
// as it was (no key file, no settings file, no data folder).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every path under `folder` with its size, one a line.
QString contents(const QString& folder)
{
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        all << it.filePath().mid(folder.size()) + u' ' + QString::number(it.fileInfo().size());
    }
    all.sort();
    return all.join(u'\n');
}

TEST(StationRole, ARoleOfNoKnownFormIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        bool planner; // else the screenshot tool
        const char* role;
        const char* station_file;
        const char* message; // a part of the line on standard error
    } cases[] = {
        {"the planner, a numbered sub station", true, "sub2", "", "Die Stationsrolle \"sub2\" gibt es nicht."},
        {"the planner in English, sub in capitals", true, "Sub", "language=eng\r\n", "There is no station role \"Sub\"."},
        {"the planner, the role missing", true, nullptr, "", "Die Stationsrolle \"\" gibt es nicht."},
        {"the screenshot tool", false, "sub-empfang", "", "There is no station role \"sub-empfang\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + u'/';
        // the planner's program folder is its executable's folder: a copy of it there
        const QString exe = folder + QStringLiteral("kolvana");
        if (c.planner) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVANA_EXE), exe));
        }
        if (*c.station_file) {
            QFile station(folder + QStringLiteral("kolvana_station.txt"));
            ASSERT_TRUE(station.open(QIODevice::WriteOnly));
            station.write(c.station_file);
        }
        const QString before = contents(folder);

        QStringList args;
        if (!c.planner)
            args << QStringLiteral("--form") << QStringLiteral("main") << QStringLiteral("--out")
                 << folder + QStringLiteral("main.png") << QStringLiteral("--program-folder") << folder;
        args << QStringLiteral("--role");
        if (c.role)
            args << QString::fromUtf8(c.role);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KOLVANA_QUIT_WHEN_SHOWN"), QStringLiteral("1")); // the message box, once shown
        p.setProcessEnvironment(env);
        p.start(c.planner ? exe : QStringLiteral(SCREENSHOT_TOOL), args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "still running after 20 s: it started as a station";
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("master, sub"))) << err.toStdString();
        EXPECT_EQ(contents(folder).toStdString(), before.toStdString());
    }
}

} // namespace

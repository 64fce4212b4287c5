// The command line of the real planner and of the screenshot tool: what they do not take ends
// them with exit code 2 and a message naming it, and the program folder is left as it was (no
// key file, no settings file, no data folder).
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

// The real planner (a copy in the program folder) or the screenshot tool started with `args`.
struct Started {
    int code = -1;
    QString out, err;
};

Started start(const QString& folder, bool planner, const QStringList& args, bool display)
{
    QStringList all;
    if (!planner)
        all << QStringLiteral("--form") << QStringLiteral("main") << QStringLiteral("--out")
            << folder + QStringLiteral("main.png") << QStringLiteral("--program-folder") << folder;
    all += args;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("KOLVANA_QUIT_WHEN_SHOWN"), QStringLiteral("1")); // the message box, once shown
    p.setProcessEnvironment(env);
    p.start(planner ? folder + QStringLiteral("kolvana") : QStringLiteral(SCREENSHOT_TOOL), all);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "still running after 20 s: it started as a station";
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A command line the program does not take, a role of no known form among them, and --help:
// nothing of the program folder is written; a refusal shows its message box and ends with
// exit code 2, the help prints the usage and ends with 0.
TEST(StationRole, ACommandLineNotTakenIsRefusedAndTheHelpIsShownBeforeAnythingIsWritten)
{
    const struct {
        const char* what;
        bool planner; // else the screenshot tool
        QStringList args;
        const char* station_file;
        int code;
        const char* err;  // a part of standard error ("" for none)
        const char* out;  // a part of standard output: the box's text, or the usage
        bool display = true; // false: no display at all, as on a text console
    } cases[] = {
        {"the planner, a numbered sub station", true, {"--role", "sub2"}, "", 2,
         "Die Stationsrolle \"sub2\" gibt es nicht.", "text: Die Stationsrolle \"sub2\" gibt es nicht."},
        {"the planner, a role after =", true, {"--role=sub2"}, "", 2, "Die Stationsrolle \"sub2\" gibt es nicht.",
         "text: Die Stationsrolle \"sub2\""},
        {"the planner in English, sub in capitals", true, {"--role", "Sub"}, "language=eng\r\n", 2,
         "There is no station role \"Sub\".", "text: There is no station role \"Sub\"."},
        {"the planner, the role missing", true, {"--role"}, "", 2, "Nach \"--role\" fehlt die Angabe dazu.",
         "text: Nach \"--role\" fehlt"},
        {"the planner, an option it does not know", true, {"--bogus"}, "", 2,
         "Die Angabe \"--bogus\" auf der Befehlszeile kennt das Programm nicht.", "text: Die Angabe \"--bogus\""},
        {"the planner in English, a word that is no option", true, {"sub"}, "language=eng\r\n", 2,
         "The program does not know \"sub\" on its command line.", "text: The program does not know \"sub\""},
        {"the planner, Qt's own option taken by Qt", true, {"-platform", "offscreen", "--role=Master"}, "", 2,
         "Die Stationsrolle \"Master\" gibt es nicht.", "text: Die Stationsrolle \"Master\"", false},
        {"the planner's help", true, {"--help"}, "", 0, "", "Aufruf: kolvana [--role NAME]"},
        {"the planner's help without a display", true, {"-h"}, "", 0, "", "kolvana_station.txt", false},
        {"the screenshot tool", false, {"--role", "sub-empfang"}, "", 2,
         "There is no station role \"sub-empfang\".", ""},
        {"the screenshot tool, an empty role", false, {"--role", ""}, "", 2, "There is no station role \"\".", ""},
        {"the screenshot tool, an option it does not know", false, {"--bogus"}, "", 2,
         "\"--bogus\" is not understood", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + u'/';
        // the planner's program folder is its executable's folder: a copy of it there
        if (c.planner) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVANA_EXE), folder + QStringLiteral("kolvana")));
        }
        if (*c.station_file) {
            QFile station(folder + QStringLiteral("kolvana_station.txt"));
            ASSERT_TRUE(station.open(QIODevice::WriteOnly));
            station.write(c.station_file);
        }
        const QString before = contents(folder);

        const Started s = start(folder, c.planner, c.args, c.display);
        EXPECT_EQ(s.code, c.code) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.err))) << s.err.toStdString();
        EXPECT_TRUE(s.out.contains(QString::fromUtf8(c.out))) << s.out.toStdString();
        if (c.code == 2 && (c.planner || s.err.contains(QStringLiteral("station role"))))
            EXPECT_TRUE(s.err.contains(QStringLiteral("master, sub"))) << s.err.toStdString();
        else
            EXPECT_FALSE(s.err.contains(QStringLiteral("kolvana:"))) << s.err.toStdString();
        EXPECT_EQ(contents(folder).toStdString(), before.toStdString());
    }
}

} // namespace

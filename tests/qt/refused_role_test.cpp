// The command line of the real planner and of the screenshot tool, told the same way with a
// display and without one (a text console, ssh) and where Qt cannot start the platform asked
// for: the help prints the usage and ends with exit code 0, a refusal prints its line on
// standard error and ends with 2 (its message box shown only where a person can see it), a
// start as a station that cannot show its windows says what could not be started (no display,
// the display named, or the platform with Qt's words) and ends with 1. The program folder is
// left as it was (no key file, no settings file, no data folder).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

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

// An X display number that nobody serves: no socket and no lock file.
QString unserved_display()
{
    for (int n = 73;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

// A real X server of the test's own: Xvfb on a display number it finds free, ready once its
// socket is there.
class XServer {
public:
    XServer()
    {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1024x768x24")});
        if (!server_.waitForStarted(30000))
            return;
        QByteArray number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(30000))
            number += server_.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(number.trimmed());
        for (int i = 0; i < 300 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(100);
        if (QFileInfo::exists(socket))
            display_ = u':' + QString::fromLatin1(number.trimmed());
    }
    ~XServer()
    {
        server_.terminate(); // the server takes its socket and lock file away
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or "" when the server could not be started.
    const QString& display() const { return display_; }
    QString error() { return server_.errorString() + u' ' + QString::fromLocal8Bit(server_.readAllStandardError()); }

private:
    QProcess server_;
    QString display_;
};

enum class Display {
    none,      // neither DISPLAY nor WAYLAND_DISPLAY nor QT_QPA_PLATFORM: a text console
    unserved,  // DISPLAY names a display that nobody serves
    xvfb,      // the test's X server
    offscreen, // QT_QPA_PLATFORM=offscreen
    no_plugin, // the test's X server, and QT_QPA_PLATFORM names a platform Qt does not have
    wayland,   // the test's X server, and QT_QPA_PLATFORM=wayland (no plugin, or no compositor)
    marked,    // the test's X server, and a KOLVANA_PLATFORM_FAILED=1 left in the environment
    again,     // the run a start makes of itself (the same process), told that the display ":9" of
               // DISPLAY could not be reached
};

struct Started {
    int code = -1;
    QString out, err;
};

// The real planner (a link to it in the program folder, which is its executable's folder) or
// the screenshot tool started with `args`. With `probe`, a window ends the program once painted,
// printing its text; `more` holds more variables of the environment ("NAME=value").
Started start(const QString& folder, bool planner, const QStringList& args, Display display, const QString& x_display,
              bool probe, const QStringList& more = {})
{
    QStringList all;
    if (!planner)
        all << QStringLiteral("--form") << QStringLiteral("main") << QStringLiteral("--out")
            << folder + QStringLiteral("main.png") << QStringLiteral("--program-folder") << folder;
    all += args;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "KOLVANA_PLATFORM_FAILED"})
        env.remove(QString::fromLatin1(name));
    if (display == Display::unserved)
        env.insert(QStringLiteral("DISPLAY"), unserved_display());
    else if (display != Display::none && display != Display::offscreen && display != Display::again)
        env.insert(QStringLiteral("DISPLAY"), x_display);
    if (display == Display::offscreen)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    else if (display == Display::no_plugin)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("foo"));
    else if (display == Display::wayland)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    else if (display == Display::marked)
        env.insert(QStringLiteral("KOLVANA_PLATFORM_FAILED"), QStringLiteral("1"));
    if (probe)
        env.insert(QStringLiteral("KOLVANA_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    for (const QString& m : more)
        env.insert(m.section(u'=', 0, 0), m.section(u'=', 1));
    p.setProcessEnvironment(env);
    const QString program = planner ? folder + QStringLiteral("kolvana") : QStringLiteral(SCREENSHOT_TOOL);
    if (display == Display::again) // a shell that sets the word of a run before and becomes the program
        p.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("export KOLVANA_PLATFORM_FAILED=\"$$\n1\n:9\nDISPLAY\nxcb\ncould not "
                                           "connect to display :9\"; exec \"$0\" \"$@\""),
                            program} +
                    all);
    else
        p.start(program, all);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "still running after 60 s";
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A command line the program does not take, a role of no known form among them, the help, and
// a start as a station, each with a display, with one nobody serves and without any, and on
// platforms Qt loads that cannot show the program's windows.
TEST(StationRole, ACommandLineIsToldTheSameWayWithADisplayAndWithoutOne)
{
    using D = Display;
    const char* const usage = "Aufruf: kolvana [--role NAME]";
    const char* const needs = "kolvana: Das Programm braucht eine Anzeige";
    const char* const no_foo = "kolvana: Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"foo\" "
                               "nicht. Qt: Could not find the Qt platform plugin \"foo\"";
    struct Case {
        std::string what;
        bool planner; // else the screenshot tool
        QStringList args;
        Display display;
        const char* station_file;
        int code;
        const char* err; // a part of standard error ("" for none); with a box, the start of its text
        const char* out; // a part of standard output ("" for none)
        bool box;        // the refusal's message box is shown (and ended once painted); no other
                         // row may wait for one
        bool roles;      // standard error names the role forms
        const char* platform_variable = ""; // QT_QPA_PLATFORM of the row
    };
    std::vector<Case> cases = {
        // no display at all
        {"an option it does not know", true, {"--bogus"}, D::none, "", 2,
         "kolvana: Die Angabe \"--bogus\" auf der Befehlszeile kennt das Programm nicht.", "", false, true},
        {"a numbered sub station", true, {"--role=sub2"}, D::none, "", 2, "Die Stationsrolle \"sub2\" gibt es nicht.",
         "", false, true},
        {"the role missing", true, {"--role"}, D::none, "", 2, "Nach \"--role\" fehlt die Angabe dazu.", "", false, true},
        {"a value given to the help", true, {"--help=1"}, D::none, "", 2, "Die Angabe \"--help=1\"", "", false, true},
        {"the help after an option it does not know", true, {"--bogus", "--help"}, D::none, "", 2,
         "Die Angabe \"--bogus\"", "", false, true},
        {"in English, the help before a word that is no option", true, {"-h", "sub"}, D::none, "language=eng\r\n", 2,
         "The program does not know \"sub\" on its command line.", "", false, true},
        {"the help between a role of no known form and a word", true, {"--role=sub2", "-h", "x"}, D::none, "", 2,
         "Die Angabe \"x\"", "", false, true},
        {"a letter other than a to z", true, {"--role=client_büro"}, D::none, "", 2,
         "Die Stationsrolle \"client_büro\" gibt es nicht.", "", false, true},
        {"a role too long for its key file's name", true, {QStringLiteral("--role=client") + QString(239, u'x')},
         D::none, "", 2, "Die Stationsrolle \"clientxxx", "", false, true},
        {"Qt's own option taken by Qt", true, {"-platform", "offscreen", "--role=Master"}, D::none, "", 2,
         "Die Stationsrolle \"Master\" gibt es nicht.", "", false, true},
        {"in English, a platform that needs a display asked for", true, {"-platform", "xcb", "--role", "Sub"}, D::none,
         "language=eng\r\n", 2, "There is no station role \"Sub\".", "", false, true},
        {"-h", true, {"-h"}, D::none, "", 0, "", usage, false, false},
        {"--help", true, {"--help"}, D::none, "", 0, "", "kolvana_station.txt", false, false},
        {"-hh", true, {"-hh"}, D::none, "", 0, "", usage, false, false},
        {"--h", true, {"--h"}, D::none, "", 0, "", usage, false, false},
        {"the help, a platform that needs a display asked for", true, {"-platform", "xcb", "--help"}, D::none, "", 0, "",
         usage, false, false},
        {"the help, a display named by Qt's option", true, {"-display", ":73", "--help"}, D::none, "", 0, "", usage, false,
         false},
        {"the help, Qt's option without its value at the end", true, {"--help", "-platform"}, D::none, "", 0, "", usage,
         false, false},
        {"a start as a master", true, {}, D::none, "", 1, needs, "", false, false},
        {"in English, a start as a sub station", true, {"--role", "sub"}, D::none, "language=eng\r\n", 1,
         "kolvana: The program needs a display", "", false, false},
        {"the run made of itself fails too: it tells what failed before and does not run itself once more", true,
         {"-platform", "foo", "--help"}, D::again, "", 1,
         "kolvana: Das Programm erreicht die Anzeige \":9\" nicht, die DISPLAY nennt.", "", false, false},
        // a display that nobody serves
        {"a display nobody serves, a numbered sub station", true, {"--role=sub2"}, D::unserved, "", 2,
         "Die Stationsrolle \"sub2\" gibt es nicht.", "", false, true},
        {"a display nobody serves, the help", true, {"--help"}, D::unserved, "", 0, "", usage, false, false},
        {"a display nobody serves, a start", true, {}, D::unserved, "", 1,
         "\" nicht, die DISPLAY nennt. Starten Sie es vom Desktop aus.", "", false, false},
        {"a display nobody serves, in English, a start as a sub station", true, {"--role", "sub"}, D::unserved,
         "language=eng\r\n", 1, "\" named by DISPLAY. Start it from the desktop.", "", false, false},
        {"a display nobody serves, an option of its platform", true, {"-nograb", "--role=sub2"}, D::unserved, "", 2,
         "Die Stationsrolle \"sub2\" gibt es nicht.", "", false, true},
        {"a display nobody serves, the offscreen platform", true, {"-platform", "offscreen", "--bogus"}, D::unserved,
         "", 2, "Die Angabe \"--bogus\"", "", false, true},
        // a display: the refusal's box is shown
        {"a display, a numbered sub station", true, {"--role", "sub2"}, D::xvfb, "", 2,
         "Die Stationsrolle \"sub2\" gibt es nicht.", "", true, true},
        {"a display, a role after =", true, {"--role=sub2"}, D::xvfb, "", 2, "Die Stationsrolle \"sub2\"", "", true, true},
        {"a display, in English, sub in capitals", true, {"--role", "Sub"}, D::xvfb, "language=eng\r\n", 2,
         "There is no station role \"Sub\".", "", true, true},
        {"a display, the role missing", true, {"--role"}, D::xvfb, "", 2, "Nach \"--role\" fehlt", "", true, true},
        {"a display, an option it does not know", true, {"--bogus"}, D::xvfb, "", 2, "Die Angabe \"--bogus\"", "", true,
         true},
        {"a display, in English, a word that is no option", true, {"sub"}, D::xvfb, "language=eng\r\n", 2,
         "The program does not know \"sub\"", "", true, true},
        {"a display, a letter other than a to z", true, {"--role=client_büro"}, D::xvfb, "", 2,
         "Die Stationsrolle \"client_büro\"", "", true, true},
        {"a display, the help", true, {"--help"}, D::xvfb, "", 0, "", usage, false, false},
        {"a display, -hh", true, {"-hh"}, D::xvfb, "", 0, "", usage, false, false},
        // a display, and a platform or another display that cannot be had
        {"a display, -display naming one nobody serves", true, {"-display", unserved_display()}, D::xvfb, "", 1,
         "\" nicht, die -display nennt. Starten Sie es vom Desktop aus.", "", false, false},
        {"a display, -display naming one nobody serves, the help", true, {"-display", unserved_display(), "--help"},
         D::xvfb, "", 0, "", usage, false, false},
        {"a display, -platform of a plugin that is not there", true, {"-platform", "foo"}, D::xvfb, "", 1, no_foo, "",
         false, false},
        {"a display, QT_QPA_PLATFORM of a plugin that is not there", true, {}, D::no_plugin, "", 1, no_foo, "", false,
         false},
        {"a display, QT_QPA_PLATFORM of a plugin that is not there, in English, a sub station", true,
         {"--role", "sub"}, D::no_plugin, "language=eng\r\n", 1,
         "kolvana: The program cannot show its windows: Qt cannot start the platform \"foo\". Qt: Could not find the Qt "
         "platform plugin \"foo\"", "", false, false},
        {"a display, QT_QPA_PLATFORM of a plugin that is not there, the help", true, {"--help"}, D::no_plugin, "", 0,
         "", usage, false, false},
        {"a display, QT_QPA_PLATFORM of a plugin that is not there, a refusal", true, {"--role=sub2"}, D::no_plugin,
         "", 2, "Die Stationsrolle \"sub2\" gibt es nicht.", "", false, true},
        {"a display, QT_QPA_PLATFORM=wayland", true, {}, D::wayland, "", 1,
         "kolvana: Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"wayland\" nicht. Qt: ", "",
         false, false},
        // a marker left in the environment from outside changes nothing
        {"a display, a marker from outside, a refusal", true, {"--role=sub2"}, D::marked, "", 2,
         "Die Stationsrolle \"sub2\" gibt es nicht.", "", true, true},
        {"a display, a marker from outside, the help", true, {"--help"}, D::marked, "", 0, "", usage, false, false},
        // where no person can see a box, none is waited for
        {"a display, the offscreen platform", true, {"-platform", "offscreen", "--role=sub2"}, D::xvfb, "", 2,
         "Die Stationsrolle \"sub2\"", "", false, true},
        {"QT_QPA_PLATFORM=offscreen", true, {"--role=sub2"}, D::offscreen, "", 2, "Die Stationsrolle \"sub2\"", "",
         false, true},
        // the screenshot tool (offscreen of its own)
        {"the screenshot tool", false, {"--role", "sub-empfang"}, D::offscreen, "", 2,
         "There is no station role \"sub-empfang\".", "", false, true},
        {"the screenshot tool, an empty role", false, {"--role", ""}, D::none, "", 2, "There is no station role \"\".", "",
         false, true},
        {"the screenshot tool, an option it does not know", false, {"--bogus"}, D::none, "", 2,
         "\"--bogus\" is not understood", "", false, false},
        // a platform Qt loads that cannot show the program's windows: the one it starts, and Qt's words
        {"a display, a platform that cannot show raster windows", true, {"-platform", "vkkhrdisplay"}, D::xvfb, "", 1,
         "kolvana: Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"vkkhrdisplay\", aber sie "
         "kann die Fenster des Programms nicht zeigen. Qt: vkkhrdisplay platform plugin only supports QWindow with "
         "surfaceType == VulkanSurface",
         "", false, false},
    };
    // platforms Qt loads with no device here: one starts without a screen, one fails while it
    // is made; each asked for both ways, with a display and without one
    const struct {
        const char* name;
        const char* start;
    } unshown[] = {
        {"linuxfb", "kolvana: Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"linuxfb\", aber "
                    "sie hat keinen Bildschirm. Qt: Unable to figure out framebuffer device. Specify it manually.; "
                    "linuxfb: Failed to initialize screen"},
        {"eglfs", "kolvana: Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"eglfs\" nicht. "
                  "Qt: Could not find DRM device!"},
    };
    for (const auto& p : unshown)
        for (const bool option : {true, false})
            for (const Display d : {D::xvfb, D::none}) {
                const std::string where = std::string(p.name) + (option ? " by -platform" : " by QT_QPA_PLATFORM") +
                                          (d == D::xvfb ? ", a display" : ", no display");
                const QStringList platform = option ? QStringList{QStringLiteral("-platform"), QString::fromLatin1(p.name)}
                                                    : QStringList();
                const char* variable = option ? "" : p.name;
                cases.push_back({where + ", a start", true, platform, d, "", 1, p.start, "", false, false, variable});
                cases.push_back({where + ", an option it does not know", true, platform + QStringList{"--bogus"}, d, "",
                                 2, "kolvana: Die Angabe \"--bogus\"", "", false, true, variable});
                cases.push_back({where + ", the help", true, platform + QStringList{"--help"}, d, "", 0, "", usage, false,
                                 false, variable});
            }
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb (deps.sh installs it) could not be started: " << x.error().toStdString();
    // one copy of the planner, linked into each row's program folder
    QTemporaryDir exe;
    ASSERT_TRUE(exe.isValid());
    const QString planner = exe.path() + QStringLiteral("/kolvana");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVANA_EXE), planner));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + u'/';
        if (c.planner) {
            const QString link = folder + QStringLiteral("kolvana");
            ASSERT_TRUE(::link(QFile::encodeName(planner).constData(), QFile::encodeName(link).constData()) == 0 ||
                        QFile::copy(planner, link));
        }
        if (*c.station_file) {
            QFile station(folder + QStringLiteral("kolvana_station.txt"));
            ASSERT_TRUE(station.open(QIODevice::WriteOnly));
            station.write(c.station_file);
        }
        const QString before = contents(folder);

        const Started s = start(folder, c.planner, c.args, c.display, x.display(), c.box,
                                *c.platform_variable ? QStringList{QStringLiteral("QT_QPA_PLATFORM=") +
                                                                   QString::fromLatin1(c.platform_variable)}
                                                     : QStringList());
        EXPECT_EQ(s.code, c.code) << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.err))) << s.err.toStdString();
        EXPECT_TRUE(s.out.contains(QString::fromUtf8(c.out))) << s.out.toStdString();
        // the box's text is the line on standard error
        const QString text = QString::fromUtf8(c.err).remove(QStringLiteral("kolvana: "));
        EXPECT_EQ(s.out.contains(QStringLiteral("\ntext: ") + text), c.box) << s.out.toStdString();
        EXPECT_EQ(s.err.contains(QStringLiteral("master, sub")), c.roles) << s.err.toStdString();
        EXPECT_EQ(s.err.contains(QStringLiteral("kolvana: ")), c.planner && c.code != 0) << s.err.toStdString();
        // nothing of Qt's failed start but the words the program's line quotes
        for (const char* qt : {"qt.qpa", "Reinstalling", "failed to start", "\ncould not connect", "\nCould not",
                               "Cannot create window", "\nUnable to figure", "\nlinuxfb:", "\nvkkhrdisplay"})
            EXPECT_FALSE((u'\n' + s.err).contains(QString::fromLatin1(qt))) << s.err.toStdString();
        EXPECT_EQ(contents(folder).toStdString(), before.toStdString());
    }
}

// Qt's messages while the application is made are not lost: they are printed once it is made.
TEST(StationRole, QtsMessagesWhileTheApplicationIsMadeAreNotLost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVANA_EXE), folder + QStringLiteral("kolvana")));
    // the plugin loader's messages: it loads the platform while the application is made
    const Started s = start(folder, true, {QStringLiteral("--role=sub2")}, Display::offscreen, QString(), false,
                            {QStringLiteral("QT_DEBUG_PLUGINS=1")});
    EXPECT_EQ(s.code, 2);
    const qsizetype loader = s.err.indexOf(QStringLiteral("qt.core.plugin")), refused = s.err.indexOf(QStringLiteral("kolvana: "));
    EXPECT_GE(loader, 0) << s.err.toStdString();
    EXPECT_LT(loader, refused) << s.err.toStdString();
}

// A KOLVANA_PLATFORM_FAILED left in the environment by a script or a parent program stops no start:
// with a display the planner starts, takes its data folder and shows its windows.
TEST(StationRole, AMarkerFromOutsideStopsNoStart)
{
    XServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb (deps.sh installs it) could not be started: " << x.error().toStdString();
    for (const char* marker : {"1", "1\n1\n:9\nDISPLAY\nxcb\ncould not connect to display :9"}) {
        SCOPED_TRACE(marker);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + u'/';
        ASSERT_TRUE(QFile::copy(QStringLiteral(KOLVANA_EXE), folder + QStringLiteral("kolvana")));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "KOLVANA_QUIT_WHEN_SHOWN"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DISPLAY"), x.display());
        env.insert(QStringLiteral("KOLVANA_PLATFORM_FAILED"), QString::fromLatin1(marker));
        p.setProcessEnvironment(env);
        p.start(folder + QStringLiteral("kolvana"), QStringList());
        ASSERT_TRUE(p.waitForStarted());
        const QString lock = folder + QStringLiteral("daten/kolvana.lock");
        for (int i = 0; i < 600 && !QFile::exists(lock) && p.state() == QProcess::Running; ++i)
            QThread::msleep(50);
        EXPECT_TRUE(QFile::exists(lock));
        EXPECT_EQ(p.state(), QProcess::Running);
        p.kill();
        p.waitForFinished();
        EXPECT_FALSE(p.readAllStandardError().contains("kolvana: "));
    }
}

// The screenshot tool takes its own options and the role after "=" too: it shows the planner's
// window, writes its picture and ends with 0.
TEST(StationRole, TheScreenshotToolTakesItsOptionsAndTheRoleAfterAnEqualsSign)
{
    const QStringList forms[] = {
        {QStringLiteral("--form=main"), QStringLiteral("--role"), QStringLiteral("sub")},
        {QStringLiteral("--form"), QStringLiteral("main"), QStringLiteral("--role=client_empfang")},
    };
    for (const QStringList& args : forms) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + u'/';
        ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("daten")));
        QFile script(folder + QStringLiteral("script.txt"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("click nachricht.Command1 1\n"); // the start-up's message: no settings file yet
        script.close();
        QProcess p;
        p.start(QStringLiteral(SCREENSHOT_TOOL),
                QStringList{QStringLiteral("--out=") + folder + QStringLiteral("main.png"),
                            QStringLiteral("--program-folder=") + folder, QStringLiteral("--now=2026-03-09 10:00"),
                            QStringLiteral("--script=") + script.fileName()} +
                    args);
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_FALSE(QImage(folder + QStringLiteral("main.png")).isNull());
    }
}

} // namespace

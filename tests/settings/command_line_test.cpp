// The command line: --role NAME and --role=NAME give the role, --help the usage, and every
// other spelling is refused with what was given named, never run as a master.
#include "settings/command_line.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace planner {
namespace {

using Outcome = CommandLine::Outcome;
using Fault = CommandLine::Fault;

TEST(CommandLine, ARoleIsGivenOneWayOrTheOtherAndEveryOtherSpellingIsRefused)
{
    const struct {
        QStringList args;
        Outcome outcome;
        Fault fault;
        const char* given; // the role given, or what is refused
    } cases[] = {
        {{}, Outcome::run, Fault::none, ""},
        {{"--role", "sub"}, Outcome::run, Fault::none, "sub"},
        {{"--role=sub"}, Outcome::run, Fault::none, "sub"},
        {{"--role=client_empfang"}, Outcome::run, Fault::none, "client_empfang"},
        {{"--role", "master"}, Outcome::run, Fault::none, "master"},
        {{"--help"}, Outcome::help, Fault::none, ""},
        {{"-h"}, Outcome::help, Fault::none, ""},
        {{"-hh"}, Outcome::help, Fault::none, ""},
        {{"--h"}, Outcome::help, Fault::none, ""},
        {{"--role", "sub", "--help"}, Outcome::help, Fault::none, ""},
        {{"--role=sub2"}, Outcome::refused, Fault::role, "sub2"},
        {{"--role=Sub"}, Outcome::refused, Fault::role, "Sub"},
        {{"--role="}, Outcome::refused, Fault::role, ""},
        {{"--role"}, Outcome::refused, Fault::no_value, "--role"},
        {{"-role", "sub"}, Outcome::refused, Fault::unknown, "-role"},
        {{"--rolle", "sub"}, Outcome::refused, Fault::unknown, "--rolle"},
        {{"--bogus"}, Outcome::refused, Fault::unknown, "--bogus"},
        {{"--bogus", "--help"}, Outcome::refused, Fault::unknown, "--bogus"},
        {{"-h", "sub"}, Outcome::refused, Fault::not_an_option, "sub"},
        {{"--role=sub2", "-h", "x"}, Outcome::refused, Fault::not_an_option, "x"},
        {{"--role=client_büro"}, Outcome::refused, Fault::role, "client_büro"},
        {{"--help=yes"}, Outcome::refused, Fault::unknown, "--help=yes"},
        {{"-x"}, Outcome::refused, Fault::unknown, "-x"},
        {{"-hx"}, Outcome::refused, Fault::unknown, "-hx"},
        {{"--form", "main"}, Outcome::refused, Fault::unknown, "--form"},
        {{"sub"}, Outcome::refused, Fault::not_an_option, "sub"},
        {{"--role", "sub", "extra"}, Outcome::refused, Fault::not_an_option, "extra"},
        {{"extra", "--role", "sub"}, Outcome::refused, Fault::not_an_option, "extra"},
        {{"-"}, Outcome::refused, Fault::not_an_option, "-"},
        {{"--", "--role=sub"}, Outcome::refused, Fault::not_an_option, "--role=sub"},
        {{"--role", "sub", "--role", "master"}, Outcome::refused, Fault::twice, "sub\", \"master"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CommandLine line = read_command_line(QStringList{QStringLiteral("kolvana")} + c.args);
        EXPECT_EQ(line.outcome, c.outcome);
        EXPECT_EQ(line.fault, c.fault);
        if (c.outcome == Outcome::refused) {
            EXPECT_EQ(line.given, QString::fromUtf8(c.given));
            // both languages name it as given
            const QString quoted = u'"' + QString::fromUtf8(c.given) + u'"';
            EXPECT_TRUE(command_line_refused(line, false).contains(quoted)) << command_line_refused(line, false).toStdString();
            EXPECT_TRUE(command_line_refused(line, true).contains(quoted)) << command_line_refused(line, true).toStdString();
        } else {
            EXPECT_EQ(line.role, QString::fromUtf8(c.given));
        }
    }
}

TEST(CommandLine, AToolsOwnOptionsAreReadBesideTheRole)
{
    const QList<QCommandLineOption> tool{QCommandLineOption(QStringLiteral("form"), QString(), QStringLiteral("NAME")),
                                         QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("FILE"))};
    const CommandLine line = read_command_line(
        {QStringLiteral("screenshot"), QStringLiteral("--form"), QStringLiteral("main"), QStringLiteral("--out=a b.png"),
         QStringLiteral("--role=sub")},
        tool);
    EXPECT_EQ(line.outcome, Outcome::run);
    EXPECT_EQ(line.role, QStringLiteral("sub"));
    EXPECT_EQ(line.values.value(QStringLiteral("form")), QStringLiteral("main"));
    EXPECT_EQ(line.values.value(QStringLiteral("out")), QStringLiteral("a b.png"));

    // an option of the tool without its value, and the role "" given explicitly
    const CommandLine bare = read_command_line({QStringLiteral("screenshot"), QStringLiteral("--form")}, tool);
    EXPECT_EQ(bare.fault, Fault::no_value);
    EXPECT_EQ(bare.given, QStringLiteral("--form"));
    const CommandLine empty = read_command_line({QStringLiteral("screenshot"), QStringLiteral("--role"), QString()}, tool);
    EXPECT_EQ(empty.fault, Fault::role);
}

// A client role names its key file "<role>.key", written through a temporary "<role>.key.~XXXXX"
// beside it: a role too long for that name is refused at the start, and the refusal says how
// long a role may be and which letters it takes (a to z, A to Z: "client_büro" is none).
TEST(CommandLine, TheRefusalSaysWhichLettersARoleTakesHowLongItMayBeAndWhatKolvanaTakes)
{
    const QString longest = QStringLiteral("--role=client") + QString(238, u'x');
    EXPECT_EQ(read_command_line({QStringLiteral("kolvana"), longest}).outcome, Outcome::run);
    const CommandLine too_long = read_command_line({QStringLiteral("kolvana"), longest + u'x'});
    EXPECT_EQ(too_long.fault, Fault::role);
    const CommandLine unknown = read_command_line({QStringLiteral("kolvana"), QStringLiteral("--bogus")});
    for (const CommandLine& line : {too_long, unknown}) {
        SCOPED_TRACE(line.given.left(20).toStdString());
        const QString de = command_line_refused(line, false), en = command_line_refused(line, true);
        EXPECT_TRUE(de.contains(QStringLiteral("a bis z, A bis Z"))) << de.toStdString();
        EXPECT_TRUE(de.contains(QStringLiteral("höchstens 244 Zeichen"))) << de.toStdString();
        EXPECT_TRUE(en.contains(QStringLiteral("a to z, A to Z"))) << en.toStdString();
        EXPECT_TRUE(en.contains(QStringLiteral("at most 244 characters"))) << en.toStdString();
    }
    // what the program takes follows a sentence about what was given: it names the program,
    // and both spellings of the help
    const QString de = command_line_refused(unknown, false), en = command_line_refused(unknown, true);
    EXPECT_TRUE(de.contains(QStringLiteral(" kolvana nimmt nur diese Angaben:"))) << de.toStdString();
    EXPECT_TRUE(en.contains(QStringLiteral(" kolvana takes only these:"))) << en.toStdString();
    for (const QString& text : {de, en}) {
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")));
        EXPECT_TRUE(words.contains(QStringLiteral("-h"))) << text.toStdString();
        EXPECT_TRUE(words.contains(QStringLiteral("--help"))) << text.toStdString();
    }
}

TEST(CommandLine, TheUsageNamesTheOptionsTheRolesAndTheStationFile)
{
    const QString usage = command_line_usage(QStringLiteral("/opt/kolvana/"));
    for (const char* part : {"--role NAME, --role=NAME", "-h, --help", "master, sub", "client1",
                             "/opt/kolvana/kolvana_station.txt", "edition=netzversion", "language=eng", "Usage:",
                             "Aufruf:", "daten/", "a bis z, A bis Z", "a to z, A to Z", "höchstens 244 Zeichen",
                             "at most 244 characters"})
        EXPECT_TRUE(usage.contains(QString::fromUtf8(part))) << part;
}

// Every line of the usage fits an 80-column console (with a short program folder).
TEST(CommandLine, TheUsageFitsAnEightyColumnConsole)
{
    const QStringList lines = command_line_usage(QStringLiteral("/opt/kolvana/")).split(u'\n');
    for (const QString& line : lines)
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

// A start that cannot show its windows says what could not be started: no display at all, the
// display that a variable or -display names, or the platform with Qt's own words, also one that
// Qt starts but that has no screen or cannot show the program's windows.
TEST(CommandLine, AStartThatCannotShowItsWindowsSaysWhatCouldNotBeStarted)
{
    const auto failure = [](bool unreached, const char* display, const char* named_by, QStringList not_started,
                            const char* qt_says) {
        NoPlatform f;
        f.display_unreached = unreached;
        f.display = QString::fromLatin1(display);
        f.named_by = QString::fromLatin1(named_by);
        f.not_started = not_started;
        f.qt_says = QString::fromLatin1(qt_says);
        return f;
    };
    // one Qt started that lacks a screen or windows of the program's kind
    const auto lacking = [](const char* started, const char* qt_says, NoPlatform::Lacks lacks) {
        NoPlatform f;
        f.lacks = lacks;
        f.started = QString::fromLatin1(started);
        f.qt_says = QString::fromLatin1(qt_says);
        return f;
    };
    const struct {
        NoPlatform failure;
        bool english;
        const char* line;
    } cases[] = {
        {failure(true, "", "", {"xcb"}, "could not connect to display"), false,
         "Das Programm braucht eine Anzeige: weder DISPLAY noch WAYLAND_DISPLAY nennt eine, die es erreicht. "
         "Starten Sie es vom Desktop aus."},
        {failure(true, ":73", "DISPLAY", {"xcb"}, ""), false,
         "Das Programm erreicht die Anzeige \":73\" nicht, die DISPLAY nennt. Starten Sie es vom Desktop aus."},
        {failure(true, ":77", "-display", {"xcb"}, ""), true,
         "The program cannot reach the display \":77\" named by -display. Start it from the desktop."},
        {failure(false, "", "", {"foo"}, "Could not find the Qt platform plugin \"foo\" in \"\""), false,
         "Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"foo\" nicht. Qt: Could not find "
         "the Qt platform plugin \"foo\" in \"\""},
        {failure(false, "", "", {"wayland", "xcb"}, "x; y"), true,
         "The program cannot show its windows: Qt cannot start the platform \"wayland\", \"xcb\". Qt: x; y"},
        {failure(false, "", "", {}, ""), false, "Das Programm kann seine Fenster nicht zeigen: Qt startet keine Plattform."},
        {lacking("linuxfb", "linuxfb: Failed to initialize screen", NoPlatform::Lacks::screen), false,
         "Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"linuxfb\", aber sie hat keinen "
         "Bildschirm. Qt: linuxfb: Failed to initialize screen"},
        {lacking("linuxfb", "linuxfb: Failed to initialize screen", NoPlatform::Lacks::screen), true,
         "The program cannot show its windows: Qt starts the platform \"linuxfb\", but it has no screen. Qt: linuxfb: "
         "Failed to initialize screen"},
        {lacking("vkkhrdisplay", "only VulkanSurface", NoPlatform::Lacks::windows), false,
         "Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform \"vkkhrdisplay\", aber sie kann die "
         "Fenster des Programms nicht zeigen. Qt: only VulkanSurface"},
        {lacking("vkkhrdisplay", "only VulkanSurface", NoPlatform::Lacks::windows), true,
         "The program cannot show its windows: Qt starts the platform \"vkkhrdisplay\", but it cannot show the "
         "program's windows. Qt: only VulkanSurface"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(command_line_cannot_start(c.failure, c.english).toStdString(), c.line);
}

} // namespace
} // namespace planner

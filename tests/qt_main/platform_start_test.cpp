// The making of the planner's application: Qt's messages meanwhile are held back and passed on
// once it is made; where Qt cannot start a platform, what failed is told from Qt's own messages,
// and only the run the program made of itself takes the word of the run before.
#include "app/platform_start.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Collects, in order, the text of every message that reaches the test's own handler; the first
// test clears it and reads it as the record of what was passed on.
QStringList passed_on;

// Ignores the type and the context and keeps only the words, so the checks compare plain texts.
void record(QtMsgType, const QMessageLogContext&, const QString& message) { passed_on << message; }

TEST(PlatformStart, QtsMessagesAreHeldBackWhileItIsMadeAndPassedOnOnceWhenMade)
{
    // The handler in place before is kept and put back at the end, so tests run after this one log
    // as they did before.
    const QtMessageHandler before = qInstallMessageHandler(&record);
    passed_on.clear();
    {
        static char name[] = "kolvana";
        char* argv[] = {name, nullptr};
        int argc = 1;
        // The two messages that follow reach no handler of the test while the object exists and
        // made() has not been called: the check below expects passed_on to be empty.
        platform_start::PlatformStart start(argc, argv);
        qWarning("while it is made");
        qInfo("and again");
        EXPECT_TRUE(passed_on.isEmpty()) << passed_on.join(u'|').toStdString();
        // made() passes the held messages on in the order Qt gave them, so passed_on then holds
        // exactly the two texts.
        start.made();
        EXPECT_EQ(passed_on, QStringList({QStringLiteral("while it is made"), QStringLiteral("and again")}));
        qWarning("once it is made");
        // The later message went straight through, and this second call must not hand the first
        // two on again; the check after the block expects each text once.
        start.made(); // a second time passes nothing on again
    }
    // The object is gone here, and its end added nothing either: the list still holds the three
    // texts, each once.
    EXPECT_EQ(passed_on, QStringList({QStringLiteral("while it is made"), QStringLiteral("and again"),
                                      QStringLiteral("once it is made")}));
    qInstallMessageHandler(before);
}

// Qt's messages as Qt 6 gives them where a platform cannot be started.
const QString available = QStringLiteral(
    "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
    "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb.\n");
// The last sentence of Qt's fatal text, without its line breaks; the expected qt_says values end
// with it, after the other words joined by "; ".
const QString available_words = QStringLiteral("Available platform plugins are: minimal, offscreen, xcb.");

// A warning under a logging category, which is the form Qt gives the platform messages in the
// cases.
platform_start::QtMessage qpa(const char* category, const QString& text) { return {QtWarningMsg, QString::fromLatin1(category), text}; }

TEST(PlatformStart, WhatFailedIsToldFromQtsMessages)
{
    // The default-category fatal message that ends each case in which no platform could be
    // started.
    const auto fatal = platform_start::QtMessage{QtFatalMsg, QStringLiteral("default"), available};
    const auto connect = [](const char* display) {
        return qpa("qt.qpa.xcb", QStringLiteral("could not connect to display ") + QLatin1String(display));
    };
    // "find" gives Qt's words for a plugin that is not there, and "load" those for one that was
    // found but failed; plugin("load", "xcb") reads: Could not load the Qt platform plugin "xcb"
    // in "" even though it was found.
    const auto plugin = [](const char* how, const char* name) {
        return qpa("qt.qpa.plugin", QStringLiteral("Could not %1 the Qt platform plugin \"%2\" in \"\"%3")
                                        .arg(QLatin1String(how), QLatin1String(name),
                                             QLatin1String(QByteArray(how) == "load" ? " even though it was found." : "")));
    };
    // A message without a platform category, for the words Qt or a platform says under "default".
    const auto said = [](QtMsgType type, const char* text) {
        return platform_start::QtMessage{type, QStringLiteral("default"), QString::fromLatin1(text)};
    };
    // Several cases put this notice first; it must never end up in qt_says, as the case on
    // QStandardPaths' notices shows.
    const auto xdg = said(QtWarningMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
    // Each case gives Qt's messages, the command line and the display variable, and then the
    // expected result. In the option case, ":77" is taken from the last --display while named_by
    // still reads "-display", and the variable's ":5" is passed over.
    const struct {
        const char* what;
        QList<platform_start::QtMessage> messages;
        QStringList args;
        const char* display_variable;
        bool unreached;
        const char* display;
        const char* named_by;
        QStringList not_started;
        QString qt_says;
        const char* platform_variable = "";
        const char* platform_name = ""; // Qt's, when it failed
    } cases[] = {
        {"no display at all", {connect(""), plugin("load", "xcb"), fatal}, {"kolvana"}, "", true, "", "", {"xcb"},
         QString()},
        {"the display of the variable", {connect(":73"), plugin("load", "xcb"), fatal}, {"kolvana"}, ":73", true, ":73",
         "DISPLAY", {"xcb"}, QString()},
        {"the display of the option, the last one given", {connect(":77"), plugin("load", "xcb"), fatal},
         {"kolvana", "-display", ":76", "--display", ":77", "--role", "sub"}, ":5", true, ":77", "-display", {"xcb"},
         QString()},
        {"a platform that is not there", {plugin("find", "foo"), fatal}, {"kolvana"}, ":5", false, "", "", {"foo"},
         QStringLiteral("Could not find the Qt platform plugin \"foo\" in \"\"; ") + available_words},
        {"one not there before one that reaches no display", {plugin("find", "wayland"), connect(""), plugin("load", "xcb"), fatal},
         {"kolvana", "-platform", "wayland;xcb"}, "", false, "", "", {"wayland", "xcb"},
         QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"; could not connect to display; Could not "
                        "load the Qt platform plugin \"xcb\" in \"\" even though it was found.; ") +
             available_words},
        {"QStandardPaths' notices and debug messages are not Qt's reason, a fatal one of a platform is",
         {said(QtWarningMsg, "QStandardPaths: x"), said(QtDebugMsg, "a debug line"), said(QtFatalMsg, "failed")},
         {"kolvana"}, ":5", false, "", "", {}, QStringLiteral("failed")},
        // a platform Qt loads and that fails on its own: the one Qt was starting, with its words
        {"eglfs without a device", {xdg, said(QtFatalMsg, "Could not find DRM device!")}, {"kolvana"}, ":5", false, "",
         "", {"eglfs"}, QStringLiteral("Could not find DRM device!"), "eglfs", "eglfs"},
        {"minimalegl fails before Qt names it: the one asked for",
         {said(QtWarningMsg, "Opened display 0x5582e27df920\n"), said(QtWarningMsg, "Could not initialize egl display\n"),
          said(QtFatalMsg, "EGL error")},
         {"kolvana"}, "", false, "", "", {"minimalegl"},
         QStringLiteral("Opened display 0x5582e27df920; Could not initialize egl display; EGL error"), "minimalegl", ""},
        {"the last -platform over the variable, without its arguments, after one Qt names not there",
         {plugin("find", "foo"), said(QtWarningMsg, "Could not initialize egl display\n"), said(QtFatalMsg, "EGL error")},
         {"kolvana", "-platform", "xcb", "--platform", "Foo;minimalegl:size=800x600"}, ":5", false, "", "",
         {"foo", "minimalegl"},
         QStringLiteral("Could not find the Qt platform plugin \"foo\" in \"\"; Could not initialize egl display; EGL "
                        "error"),
         "eglfs", ""},
        // one Qt starts without a screen: its warnings, of no category too
        {"linuxfb without a framebuffer",
         {xdg, {QtCriticalMsg, QString(), QStringLiteral("Failed to open framebuffer /dev/fb9 (No such file or directory)")},
          said(QtWarningMsg, "linuxfb: Failed to initialize screen"),
          said(QtWarningMsg, "no screens available, assuming 24-bit color")},
         {"kolvana", "-platform", "linuxfb:fb=/dev/fb9"}, ":5", false, "", "", {"linuxfb"},
         QStringLiteral("Failed to open framebuffer /dev/fb9 (No such file or directory); linuxfb: Failed to initialize "
                        "screen; no screens available, assuming 24-bit color"),
         "", "linuxfb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second argument carries, in this order, the command line, the display variable, the
        // platform variable and the platform name Qt gave.
        const planner::NoPlatform f = platform_start::what_failed(
            c.messages, {c.args, QString::fromLatin1(c.display_variable), QString::fromLatin1(c.platform_variable),
                         QString::fromLatin1(c.platform_name)});
        EXPECT_EQ(f.display_unreached, c.unreached);
        EXPECT_EQ(f.display.toStdString(), c.display);
        EXPECT_EQ(f.named_by.toStdString(), c.named_by);
        // Joined with spaces, so the order counts too: "wayland xcb" follows the order of the
        // -platform list.
        EXPECT_EQ(f.not_started.join(u' ').toStdString(), c.not_started.join(u' ').toStdString());
        // qt_says is compared only where the display was reached; every case that has unreached
        // set leaves qt_says as an empty QString.
        if (!c.unreached) {
            EXPECT_EQ(f.qt_says.toStdString(), c.qt_says.toStdString());
        }
    }
}

// The word of the run before counts only in the same process, which execv() keeps: a variable
// left in the environment by a script or a parent program is no such word.
TEST(PlatformStart, OnlyTheRunTheProgramMadeOfItselfTakesTheWordOfTheRunBefore)
{
    planner::NoPlatform failure;
    failure.not_started = QStringList{QStringLiteral("wayland"), QStringLiteral("xcb")};
    failure.qt_says = QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\";\nline two");
    // The value is written and read for one process id, as a run that replaced itself through
    // execv() keeps its id.
    const pid_t me = ::getpid();
    // qt_says does not come back with its line break: ";\nline two" reads back as "; line two".
    const QByteArray value = platform_start::again_value(failure, me);
    const std::optional<planner::NoPlatform> read = platform_start::read_again_value(value, me);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->not_started, failure.not_started);
    EXPECT_EQ(read->qt_says, QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\"; line two"));
    // display_unreached was left false and must read back as false.
    EXPECT_FALSE(read->display_unreached);

    planner::NoPlatform display;
    display.display_unreached = true;
    display.display = QStringLiteral(":77");
    display.named_by = QStringLiteral("-display");
    const std::optional<planner::NoPlatform> back = platform_start::read_again_value(platform_start::again_value(display, me), me);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->display_unreached);
    EXPECT_EQ(back->display, QStringLiteral(":77"));
    EXPECT_EQ(back->named_by, QStringLiteral("-display"));
    // lacks was never set, so it reads back as nothing.
    EXPECT_EQ(int(back->lacks), int(planner::NoPlatform::Lacks::nothing));

    // a platform Qt started that has no screen, or cannot show the program's windows
    for (const auto lacks : {planner::NoPlatform::Lacks::screen, planner::NoPlatform::Lacks::windows}) {
        planner::NoPlatform started;
        started.started = QStringLiteral("linuxfb");
        started.lacks = lacks;
        const std::optional<planner::NoPlatform> again =
            platform_start::read_again_value(platform_start::again_value(started, me), me);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(int(again->lacks), int(lacks));
        EXPECT_FALSE(again->display_unreached);
        EXPECT_EQ(again->started, started.started);
        EXPECT_TRUE(again->not_started.isEmpty());
    }

    // Each of these is refused: a bare "1", an empty value, a value written for another process id
    // (me + 1), the id on its own, and id lines followed by bodies the reader does not accept.
    for (const QByteArray& outside : {QByteArray("1"), QByteArray(), platform_start::again_value(failure, me + 1),
                                      QByteArray::number(me), QByteArray::number(me) + "\n1",
                                      QByteArray::number(me) + "\n4\n\n\n\n", QByteArray::number(me) + "\nyes\n\n\n\n"})
        EXPECT_FALSE(platform_start::read_again_value(outside, me).has_value()) << outside.toStdString();
}

} // namespace

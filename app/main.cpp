// The planner's executable: the Qt front end over the forms runtime; the main window's load
// is the planner's start-up.
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "qt/frontend.h"
#include "qt/shown_probe.h"
#include "store/core/model.h"
#include "settings/command_line.h"
#include "settings/station_file.h"
#include "weekview/main_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Set in the environment of the run that a start without a display makes of itself.
constexpr const char* no_display_marker = "KOLVANA_NO_DISPLAY";

// The station file's language, the only thing read of the program folder before the command
// line is taken.
bool english()
{
    return planner::station_setting(QStringLiteral("language")).compare(QStringLiteral("eng"), Qt::CaseInsensitive) == 0;
}

void say_a_display_is_needed()
{
    std::fprintf(stderr, "kolvana: %s\n", qPrintable(planner::command_line_needs_display(english())));
    std::fflush(stderr);
}

// While QApplication is being made, Qt's messages are held back: where it cannot start a
// platform (no display, or one that cannot be reached) it ends the program with a fatal message,
// and instead the program runs itself again on the offscreen platform, which reads the command
// line as any run does. That run says that a display is needed where it would start as a station.
class Construction {
public:
    // `argc` and `argv` are those QApplication is made with.
    Construction(int& argc, char** argv) : argc_(argc), argv_(argv)
    {
        the = this;
        marked_ = qEnvironmentVariableIsSet(no_display_marker);
        qunsetenv(no_display_marker);
        earlier_ = qInstallMessageHandler(&Construction::hold_back);
    }

    // The application is made: Qt's messages go where they went before, those held back first.
    void done()
    {
        qInstallMessageHandler(earlier_);
        std::lock_guard lock(mutex_);
        for (const Held& h : held_) {
            const auto text = [](const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; };
            const QMessageLogContext context(text(h.file), h.line, text(h.function), text(h.category));
            if (earlier_)
                earlier_(h.type, context, h.message);
        }
        held_.clear();
        the = nullptr;
    }

    // This is the run without a display.
    bool marked() const { return marked_; }

private:
    static Construction* the;

    struct Held {
        QtMsgType type;
        std::optional<std::string> file, function, category;
        int line;
        QString message;
    };

    static void hold_back(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (!the)
            return;
        if (type == QtFatalMsg)
            the->again_without_display();
        const auto copy = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
        std::lock_guard lock(the->mutex_);
        the->held_.push_back({type, copy(context.file), copy(context.function), copy(context.category), context.line,
                              message});
    }

    [[noreturn]] void again_without_display()
    {
        if (marked_)
            give_up(); // the offscreen platform failed too
        // The arguments as Qt has left them: it took out its own options and those of the
        // platform that failed (such as -display NAME), as it does where that platform starts,
        // so the next run reads the same rest. The last -platform wins, a "-platform xcb" too.
        std::vector<char*> argv(argv_, argv_ + argc_);
        std::string platform = "-platform", offscreen = "offscreen";
        argv.push_back(platform.data());
        argv.push_back(offscreen.data());
        argv.push_back(nullptr);
        ::setenv(no_display_marker, "1", 1);
        ::execv("/proc/self/exe", argv.data());
        give_up();
    }

    [[noreturn]] static void give_up()
    {
        // the application is half made: the folder is the executable's
        sys::set_program_folder(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
        say_a_display_is_needed();
        std::_Exit(1);
    }

    int& argc_;
    char** argv_;
    bool marked_ = false;
    QtMessageHandler earlier_ = nullptr;
    std::mutex mutex_;
    std::vector<Held> held_;
};

Construction* Construction::the = nullptr;

} // namespace

int main(int argc, char** argv)
{
    Construction construction(argc, argv);
    QApplication app(argc, argv);
    construction.done();
    app.setApplicationName(QStringLiteral("kolvana"));
    // Qt's own options (-platform, ...) are taken out by now; the rest is the planner's, read
    // before anything of the program folder is read or written
    const planner::CommandLine line = planner::read_command_line(QCoreApplication::arguments());
    if (line.outcome == planner::CommandLine::Outcome::help) {
        std::fputs(qPrintable(planner::command_line_usage(QCoreApplication::applicationDirPath() + u'/')), stdout);
        return 0;
    }
    if (line.outcome == planner::CommandLine::Outcome::refused) {
        // only the station file's language is read, for the message
        const QString text = planner::command_line_refused(line, english());
        std::fprintf(stderr, "kolvana: %s\n", qPrintable(text));
        std::fflush(stderr);
        // a box only where a person can see it
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return 2;
        if (qEnvironmentVariableIsSet("KOLVANA_QUIT_WHEN_SHOWN"))
            qtfe::ShownProbe::install(); // the box, once painted, ends as the window would
        QMessageBox::critical(nullptr, QStringLiteral("kolvana"), text);
        return 2;
    }
    if (construction.marked()) {
        say_a_display_is_needed();
        return 1;
    }
    planner::station_role_argument() = line.role;
    // The system's font list is read while the start-up loads the week files, not when the
    // main window first measures a text (the font database is safe to use from any thread).
    std::jthread fonts([] { QFontDatabase::families(); });
    auto& fe = qtfe::QtFrontEnd::install();
    fe.language = [] { return planner::ui_language; };
    sys::set_program_folder(QCoreApplication::applicationDirPath());
    forms::App& a = forms::runtime().app;
    a.path = sys::program_folder();
    a.exe_name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    fe.run([] { planner::main.show(); });
    if (fe.ending())
        return forms::runtime().exit_code();
    if (qEnvironmentVariableIsSet("KOLVANA_QUIT_WHEN_SHOWN"))
        qtfe::ShownProbe::install();
    return app.exec();
}

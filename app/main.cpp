// The planner's executable: the Qt front end over the forms runtime; the main window's load
// is the planner's start-up.
#include "app/platform_start.h"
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
#include <thread>

int main(int argc, char** argv)
{
    platform_start::PlatformStart start(argc, argv);
    QApplication app(argc, argv);
    start.made();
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
        const QString text = planner::command_line_refused(line, platform_start::station_file_english());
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
    if (start.failed_before()) {
        platform_start::say_cannot_start(*start.failed_before());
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

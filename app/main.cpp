// The planner's executable: the Qt front end over the forms runtime; the main window's load
// is the planner's start-up.
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "qt/frontend.h"
#include "qt/shown_probe.h"
#include "store/core/model.h"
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
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kolvana"));
    // The system's font list is read while the start-up loads the week files, not when the
    // main window first measures a text (the font database is safe to use from any thread).
    std::jthread fonts([] { QFontDatabase::families(); });
    // kolvana [--role NAME]: the station's role on a shared program folder (default "master")
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] != QLatin1String("--role"))
            continue;
        const QString role = args.value(i + 1);
        if (!planner::valid_station_role(role)) {
            // refused before any file of the program folder is written; only the language is read
            const bool english =
                planner::station_setting(QStringLiteral("language")).compare(QStringLiteral("eng"), Qt::CaseInsensitive) == 0;
            const QString text = planner::station_role_refused(role, english);
            std::fprintf(stderr, "kolvana: %s\n", qPrintable(text));
            std::fflush(stderr);
            if (qEnvironmentVariableIsSet("KOLVANA_QUIT_WHEN_SHOWN"))
                qtfe::ShownProbe::install(); // the box, once painted, ends as the window would
            QMessageBox::critical(nullptr, QStringLiteral("kolvana"), text);
            return 2;
        }
        planner::station_role_argument() = role;
        ++i;
    }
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

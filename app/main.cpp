// The planner's executable: the Qt front end over the forms runtime; the main window's load
// is the planner's start-up.
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "qt/frontend.h"
#include "store/model.h"
#include "weekview/main_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kolvana"));
    auto& fe = qtfe::QtFrontEnd::install();
    fe.language = [] { return planner::ui_language; };
    sys::set_program_folder(QCoreApplication::applicationDirPath());
    forms::App& a = forms::runtime().app;
    a.path = sys::program_folder();
    a.exe_name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    fe.run([] { planner::main.show(); });
    if (fe.ending())
        return forms::runtime().exit_code();
    // for the start-up benchmark: end once the main window is shown
    if (qEnvironmentVariableIsSet("KOLVANA_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); // exit, not quit: no window is asked to close
    return app.exec();
}

// The planner's executable: the Qt front end over the forms runtime.
#include "app/placeholder.h"
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "qt/frontend.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kolvana"));
    auto& fe = qtfe::QtFrontEnd::install();
    sys::set_program_folder(QCoreApplication::applicationDirPath());
    forms::runtime().app.path = sys::program_folder();
    try {
        app::start();
    } catch (const vb::EndProgram& e) {
        return e.exit_code;
    }
    if (fe.ending())
        return forms::runtime().exit_code();
    return app.exec();
}

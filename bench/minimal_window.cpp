// The floor of the start-up benchmark: a minimal Qt Widgets window shown, then the end
// (with KOLVANA_QUIT_WHEN_SHOWN, as the planner does).
#include "qt/shown_probe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("kolvana"));
    window.resize(1280, 768);
    window.show();
    if (qEnvironmentVariableIsSet("KOLVANA_QUIT_WHEN_SHOWN"))
        qtfe::ShownProbe::install();
    return app.exec();
}

// The floor of the start-up benchmark: a minimal Qt Widgets window shown, then the end
// (with KOLVANA_QUIT_WHEN_SHOWN, as the planner does).
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("kolvana"));
    window.resize(1280, 768);
    window.show();
    if (qEnvironmentVariableIsSet("KOLVANA_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); }); // exit, not quit: no window is asked to close
    return app.exec();
}

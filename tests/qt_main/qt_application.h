#pragma once
// The one QApplication of the front-end tests with the planner, made on first use.
#include <QApplication>

namespace planner::test {

inline void ensure_qt_application()
{
    if (qApp)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_qt_main";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace planner::test

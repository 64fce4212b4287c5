// The front end goes down cleanly with the application: windows of shown, hidden and
// unloaded forms are each destroyed once, whichever goes first.
#include "qt_fixture.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdlib>

namespace qttest {
namespace {

class Teardown : public QtTest {};

TEST_F(Teardown, DestroyingTheFrontEndDestroysItsWindowsOnce)
{
    place(f);
    f.show();
    dialog.show();
    const QPointer<QWidget> shown = fe().window(f), unloaded = fe().window(dialog);
    dialog.unload(); // its window waits for deletion
    ASSERT_TRUE(unloaded);
    delete &fe();
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(unloaded.isNull());
    EXPECT_EQ(qtfe::QtFrontEnd::instance(), nullptr);
    settle();
    // The forms go on without a front end, and a new one shows them again.
    f.Label1().caption = QStringLiteral("weiter");
    f.unload();
    qtfe::QtFrontEnd::install();
    f.show();
    settle();
    ASSERT_NE(fe().window(f), nullptr);
    EXPECT_TRUE(fe().window(f)->isVisible());
}

// Forms outlive the application, as the program's windows at namespace scope do.
struct Forms {
    demo::DemoForm shown{QStringLiteral("shown")};
    demo::DemoForm hidden{QStringLiteral("hidden")};
    demo::DemoForm gone{QStringLiteral("gone")};
    void open()
    {
        for (demo::DemoForm* f : {&shown, &hidden, &gone}) {
            f->load();
            f->Label1().caption = QStringLiteral("Hallo");
            f->show();
        }
        hidden.hide();
        gone.unload(); // its window waits for deletion
    }
};

// What the executable does: an application on the stack, the front end installed, windows
// shown, the event loop left, main() left.
[[noreturn]] void leave_main(bool loop)
{
    Forms forms;
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        int argc = 1;
        char name[] = "test_qt";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        qtfe::QtFrontEnd::install();
        forms.open();
        if (loop) {
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            app.exec();
        }
    }
    // Unloading after the application is gone reaches no window.
    forms.shown.unload();
    std::exit(0);
}

TEST(LeavingMain, DestroysEachWindowOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(leave_main(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(leave_main(false), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace qttest

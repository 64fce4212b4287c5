/*
 * Each test gets fresh demo and dialog forms. SetUp makes sure the shared application exists,
 * installs the front end, clears the runtime and fixes the clock. TearDown clears the runtime
 * again and drains pending events. Tests call place before showing the form, because place loads
 * it and sets every position in twips. The helpers send synthetic clicks and keys straight to the
 * widget that fe().widget returns for a control.
 */
#pragma once
// Offscreen Qt for the front-end tests: one QApplication, the Qt front end installed, the
// demo window laid out with every kind of control, and synthesized input.
#include "platform/forms/demo_form.h"
#include "platform/vb/colour.h"
#include "qt/frontend.h"
#include "qt/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

// Google Test finds this function by argument lookup and uses it to print QString values in
// failure messages as quoted text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qttest {

inline void settle()
{
    // Handling one batch of events can post more, so three rounds are run. Deferred deletes are
    // sent explicitly because processEvents alone does not run them outside an event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

class QtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application is made once and never deleted, and every test in the process shares it.
        // argc and argv are static because QApplication keeps references to them.
        if (!qApp) {
            // Offscreen is used only when no platform was chosen, so a run can still ask for a
            // visible one.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "test_qt";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        qtfe::QtFrontEnd::install();
        forms::runtime().reset();
        forms::runtime().clear_ended();
        forms::runtime().error_sink = nullptr;
        // A fixed "now" of 15 May 2024, 08:00, keeps the calendar and date checks the same on
        // every run.
        cal::set_now(QDateTime(QDate(2024, 5, 15), QTime(8, 0)));
    }
    void TearDown() override
    {
        forms::runtime().reset();
        settle();
    }

    // Windows outlive TearDown's reset.
    demo::DemoForm f{QStringLiteral("demo")};
    demo::DemoForm dialog{QStringLiteral("dialog")};

    static qtfe::QtFrontEnd& fe() { return *qtfe::QtFrontEnd::instance(); }
    static QWidget* widget(const forms::Control& c) { return fe().widget(c); }

    // The demo window 600 x 400 pixels inside, white, with its controls placed.
    static void place(demo::DemoForm& f)
    {
        f.load();
        // At 15 twips per pixel, 9000 by 6000 twips is 600 by 400 pixels inside. The extra 120 and
        // 405 twips are 8 and 27 pixels of outer frame and caption, the same amounts the
        // window-state test adds back.
        f.move(0, 0, 9000 + 120, 6000 + 405);
        f.back_color() = vb::rgb(255, 255, 255);
        auto& l = f.Label1();
        l.move(150, 150, 1500, 300);
        l.back_color = vb::rgb(255, 0, 0);
        l.border_style = 1;
        l.caption = QStringLiteral("Hallo");
        auto& cell = f.Cell(2);
        cell.move(150, 600, 600, 300);
        cell.back_color = vb::rgb(255, 0, 0);
        cell.back_style = 0;
        f.Cell(1).move(150, 1050, 600, 300);
        f.Frame1().move(150, 1500, 2400, 1500);
        f.Frame1().caption = QStringLiteral("Rahmen");
        f.Text1().move(150, 300, 1200, 300);
        f.Option1(0).move(150, 750, 1200, 300);
        f.Option1(1).move(150, 1050, 1200, 300);
        f.Option1(2).move(150, 3150, 1200, 300);
        f.Command1().move(1800, 150, 1200, 450);
        f.Command2().move(1800, 750, 1200, 450);
        // A shape drawn after the button still lies under it.
        auto& s = f.Shape1();
        s.move(1800, 150, 2400, 450);
        s.fill_style = 0;
        s.fill_color = vb::rgb(255, 255, 0);
        s.border_style = 0;
        auto& line = f.Line1();
        line.x1 = line.x2 = 4500;
        line.y1 = 1500;
        line.y2 = 2400;
        line.border_color = vb::rgb(0, 0, 255);
        f.Text2().move(150, 3600, 2400, 900);
        f.Check1().move(150, 4650, 1500, 300);
        f.Combo1().move(2700, 3150, 1500, 315);
        f.List1().move(2700, 3600, 1500, 900);
        f.Image1().move(4650, 1500, 480, 480);
        f.Image1().picture = QStringLiteral("nothing_known");
        f.Image1().stretch = true;
        f.VScroll1().move(5250, 1500, 255, 1500);
        f.MonthView1().move(5700, 150, 3150, 2700);
        f.MonthView1().set_value(QDate(2024, 5, 15));
        f.Grid1().move(4650, 3150, 2400, 1200);
        f.Drive1().move(7200, 3150, 1500, 315);
        f.Dir1().move(7200, 3600, 1500, 900);
        f.File1().move(7200, 4650, 1500, 900);
    }

    static void click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(w, b, mods, at);
    }
    static void key(QWidget* w, int k, const QString& text, Qt::KeyboardModifiers mods = {})
    {
        // QTest::Click sends a key press followed by its release.
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(k), text, mods);
    }
    static void activate(qtfe::FormWindow* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        // Events are drained so that activation and focus changes reach the window before the test
        // continues.
        settle();
    }
};

} // namespace qttest

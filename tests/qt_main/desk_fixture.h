#pragma once
// The program started through the Qt front end on an offscreen screen of a given size, as a
// receptionist meets it; a message box that opens is answered "OK" and recorded.
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "qt_application.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>
#include <vector>

namespace planner::test {

class DeskTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        ensure_qt_application();
        fe_ = &qtfe::QtFrontEnd::install();
        // A message box shown in a nested loop is answered from the loop.
        answering_.setInterval(10);
        QObject::connect(&answering_, &QTimer::timeout, [this] {
            if (on_tick)
                on_tick();
            if (nachricht.loaded() && nachricht.visible()) {
                shown_messages.push_back(nachricht.Label6().caption);
                forms::user::click(nachricht.Command1(1));
            }
        });
        answering_.start();
    }
    void TearDown() override
    {
        answering_.stop();
        on_tick = nullptr;
        forms::runtime().reset();
        settle();
        forms::runtime().set_front_end(nullptr);
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }

    // Starts the program on a screen of w x h pixels; with `settings_file` a settings file
    // of the defaults is there beforehand.
    void start(int w, int h, bool settings_file = true)
    {
        if (settings_file) {
            tksubs.init_basic();
            dateien.inispeichern();
        }
        forms::runtime().reset();
        reset_model();
        install_error_sink();
        forms::runtime().screen_width = w * qtfe::twips_per_pixel;
        forms::runtime().screen_height = h * qtfe::twips_per_pixel;
        fe_->run([] { main.show(); });
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        if (auto* fe = qtfe::QtFrontEnd::instance())
            fe->refresh();
    }
    qtfe::FormWindow* window(const forms::Form& f) const { return fe_->window(f); }
    QWidget* widget(const forms::Control& c) const { return fe_->widget(c); }
    // The widget a key goes to: the focused control's, else the window.
    QWidget* keys_to(forms::Form& f) const
    {
        QWidget* w = f.focused() ? widget(*f.focused()) : nullptr;
        return w ? w : window(f);
    }
    // A key pressed while f is shown, where the window system sends it: the focused widget
    // of the form's window.
    void press(forms::Form& f, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QWidget* w = QApplication::focusWidget();
        if (!w || w->window() != window(f))
            w = keys_to(f);
        QTest::keyClick(w, key, modifiers);
        settle();
    }
    // What the window shows.
    QImage shown(const forms::Form& f) const { return window(f)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Press, release, the second press as a double click, release.
    static void double_click(QWidget* w, QPoint at)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
        settle();
    }
    // A wheel turned over w, as the window system delivers it (it goes on to the parents
    // when w does not take it).
    static void wheel(QWidget* w, int delta)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::sendEvent(w, &e);
        settle();
    }

    qtfe::QtFrontEnd* fe_ = nullptr;
    std::vector<QString> shown_messages;
    std::function<void()> on_tick; // runs on each tick of the answering timer, in every loop

private:
    QTimer answering_;
};

} // namespace planner::test

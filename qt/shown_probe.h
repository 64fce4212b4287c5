#pragma once
// For the start-up benchmark (KOLVANA_QUIT_WHEN_SHOWN): once the first window has been
// painted, prints "shown <CLOCK_MONOTONIC nanoseconds>" on stdout, then "window: <title>" and,
// for a message box, "text: <its text>", and ends the event loop.
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace qtfe {

class ShownProbe : public QObject {
public:
    // Watches every event of the program; ends it after its first paint.
    static void install()
    {
        qApp->installEventFilter(new ShownProbe(qApp));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // the timer runs after the whole paint, flush included
        if (e->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            const auto* painted = qobject_cast<QWidget*>(o);
            QPointer<QWidget> window = painted ? painted->window() : nullptr;
            QTimer::singleShot(0, this, [window] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("shown %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                if (window) {
                    std::printf("window: %s\n", qPrintable(window->windowTitle()));
                    if (const auto* box = qobject_cast<QMessageBox*>(window.data()))
                        std::printf("text: %s\n", qPrintable(box->text()));
                }
                std::fflush(stdout);
                QCoreApplication::exit(0); // exit, not quit: no window is asked to close
            });
        }
        return false;
    }

private:
    using QObject::QObject;
    bool armed_ = false;
};

} // namespace qtfe

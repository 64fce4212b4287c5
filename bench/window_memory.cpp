// Memory kept by opening and closing the program's windows, through the Qt front end on a
// full year, as a person does it: the menu entry or button, then the window's close button.
// Each window is drawn whole while open, as the screen shows it. The heap in use (mallinfo2)
// and the resident set are read after the first opening and after the last; the figure is
// what each opening after the first kept. The floor is the same loop of week switches on the
// main window (after one round of the week strip, so that every week has been read once).
// The floor of a window is a bare Qt window (a label) shown, drawn and closed the same way.
// With "trim" the allocator gives its free pages back before each reading (malloc_trim), so
// the resident figure counts only what is kept, not the free room the heap keeps for later.
// Usage: bench_window_memory [openings [window [trim]]]   (default 300 openings of every window; QT_QPA_PLATFORM offscreen unless set)
#include "generated_year.h"
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "recall_backup/datensich.h"
#include "recall_backup/erinner.h"
#include "settings/einstell.h"
#include "views/arzt2.h"
#include "views/drucker.h"
#include "views/overview.h"
#include "weekview/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

struct Memory {
    qint64 heap = 0, rss = 0;
};

// What the event loop does between a person's actions: the posted events, the widgets left
// for deletion.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool trim_before_reading = false;

Memory memory()
{
    for (int i = 0; i < 3; ++i)
        settle();
    if (trim_before_reading)
        malloc_trim(0);
    const struct mallinfo2 mi = mallinfo2();
    Memory m;
    m.heap = qint64(mi.uordblks + mi.hblkhd);
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    m.rss = qint64(resident) * sysconf(_SC_PAGESIZE);
    return m;
}

// Closes `form` once it is up, with its window's close button or, for a window without one,
// with `button`; a message box on top of it is answered first.
void close_when_shown(forms::Form& form, std::function<forms::CommandButton&()> button = {})
{
    QTimer::singleShot(0, [&form, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box->accept();
            close_when_shown(form, button);
            return;
        }
        qtfe::QtFrontEnd* fe = qtfe::QtFrontEnd::instance();
        if (!form.loaded() || !form.visible())
            return;
        if (qtfe::FormWindow* w = fe->window(form))
            const QPixmap shot = w->grab(); // drawn as on screen
        if (button)
            fe->run([&button] { forms::user::click(button()); });
        else if (qtfe::FormWindow* w = fe->window(form))
            w->close();
        if (form.loaded() && form.visible())
            close_when_shown(form, button);
    });
}

struct Case {
    const char* name;
    std::function<void()> open_and_close;
    int first = 1; // openings before the first reading
};

void report(const char* name, int n, const Memory& first, const Memory& last, double ms)
{
    std::printf("%-22s %4d  kept per opening: heap %+8.0f B  rss %+8.0f B   (heap %6.0f -> %6.0f kB, rss %6.0f -> %6.0f kB)  %6.2f ms/opening\n",
                name, n, double(last.heap - first.heap) / (n - 1), double(last.rss - first.rss) / (n - 1),
                double(first.heap) / 1024, double(last.heap) / 1024, double(first.rss) / 1024,
                double(last.rss) / 1024, ms / n);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int openings = argc > 1 ? std::max(10, atoi(argv[1])) : 300;
    trim_before_reading = argc > 3 && QByteArray(argv[3]) == "trim";

    bench::Year year{QString()};
    auto& fe = qtfe::QtFrontEnd::install();
    fe.language = [] { return planner::ui_language; };
    forms::runtime().app.path = sys::program_folder();
    fe.run([] { planner::main.show(); }); // the real start-up on the year
    QCoreApplication::processEvents();
    std::printf("year: %d entries; %d openings of each window\n", year.entries, openings);

    std::vector<int> boxes;
    for (int i = 1; i <= 60; ++i)
        if (!planner::main.Label6(i).caption.isEmpty())
            boxes.push_back(i);
    int switch_no = 0;
    const auto click = [&fe](forms::Control& c) { fe.run([&c] { forms::user::click(c); }); };
    // A modal window opened from the main window's menu and closed once it is up.
    const auto through_menu = [&fe](forms::Form& f, forms::Menu& (planner::MainForm::*item)(),
                                    std::function<forms::CommandButton&()> button = {}) {
        return [&fe, &f, item, button] {
            close_when_shown(f, button);
            forms::Menu& m = (planner::main.*item)();
            fe.run([&m] { forms::user::menu(m); });
        };
    };

    const std::vector<Case> cases = {
        {"week switch (floor)",
         [&] {
             click(planner::main.Label6(boxes[std::size_t(switch_no++ * 7) % boxes.size()]));
             if (qtfe::FormWindow* w = fe.window(planner::main))
                 const QPixmap shot = w->grab();
         },
         int(boxes.size())}, // every week of the strip read once before
        {"bare Qt window (floor)",
         [] {
             QWidget bare;
             bare.resize(1280, 740);
             QLabel label(QStringLiteral("kolvana"), &bare);
             bare.show();
             settle();
             const QPixmap shot = bare.grab();
             bare.close();
         }},
        {"day overview", through_menu(planner::overview, &planner::MainForm::mnuex_overview)},
        {"weekday view",
         [&] {
             click(planner::main.Command5(4));
             click(planner::Arzt2.Command20(1 + switch_no++ % 5)); // a weekday, as a person picks one
             if (qtfe::FormWindow* w = fe.window(planner::Arzt2)) {
                 const QPixmap shot = w->grab();
                 w->close();
             }
         }},
        {"print dialog", through_menu(planner::Drucker, &planner::MainForm::mnudruck)},
        {"settings dialog", through_menu(planner::einstell, &planner::MainForm::mnuex_ein)},
        // the recall list has no close button of its own
        {"recall list", through_menu(planner::erinner, &planner::MainForm::mnuex_erinner,
                                     []() -> forms::CommandButton& { return planner::erinner.Command2(5); })},
        {"backup window", through_menu(planner::datensich, &planner::MainForm::mnubackup)},
    };
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Case& c : cases) {
        if (!only.isEmpty() && !QString::fromLatin1(c.name).contains(only))
            continue;
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < c.first; ++k)
            c.open_and_close();
        const Memory first = memory();
        for (int k = 1; k < openings; ++k) {
            c.open_and_close();
            settle();
        }
        const Memory last = memory();
        report(c.name, openings, first, last, double(t.nsecsElapsed()) / 1e6);
    }
    forms::runtime().reset(); // the windows go while the application still exists
    return 0;
}

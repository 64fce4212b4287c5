// A week switch through the week strip on a full year, as a person clicks it: the planner's
// logic (anzeigen_kw, docnachpw, the redisplay chain), the front end bringing the main window's
// widgets up to date, and the painting of the whole window offscreen. Median, 90th and 99th
// percentile over many switches, beside one frame (16.7 ms).
// Usage: bench_redisplay [switches]   (default 300)
#include "planner_on_year.h"
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "weekview/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <algorithm>
#include <cstdio>



namespace {

struct Times {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    double at(double q)
    {
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * q))];
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int switches = argc > 1 ? std::max(10, atoi(argv[1])) : 300;

    bench::Year year{QString()};
    auto& fe = bench::show_planner();
    qtfe::FormWindow* window = fe.window(planner::main);
    if (!window) {
        std::fprintf(stderr, "the main window has no Qt window\n");
        return 1;
    }
    std::vector<int> boxes;
    for (int i = 1; i <= 60; ++i)
        if (!planner::main.Label6(i).caption.isEmpty())
            boxes.push_back(i);
    std::printf("year: %d entries; %zu boxes of the week strip\n", year.entries, boxes.size());

    // Two passes: the paint as the window does it (the widgets that changed, through the
    // backing store), then the whole window painted into a pixmap.
    for (const bool whole : {false, true}) {
        Times logic, sync, paint, total;
        QElapsedTimer t;
        for (int k = 0; k < switches; ++k) {
            const int box = boxes[std::size_t(k * 7) % boxes.size()]; // weeks far apart, every box in turn
            t.start();
            forms::user::click(planner::main.Label6(box));
            const qint64 a = t.nsecsElapsed();
            fe.refresh();
            const qint64 b = t.nsecsElapsed();
            if (whole)
                const QPixmap shot = window->grab(); // paints every widget
            else
                QCoreApplication::sendPostedEvents(); // paints what changed, as the event loop does
            const qint64 c = t.nsecsElapsed();
            logic.add(a);
            sync.add(b - a);
            paint.add(c - b);
            total.add(c);
            QCoreApplication::processEvents();
        }
        std::printf("week switch, %s (%d)   median %6.2f ms  p90 %6.2f ms  p99 %6.2f ms | one frame 16.7 ms | over a frame: %ld\n",
                    whole ? "whole window painted" : "painted as the window does", switches, total.at(0.5),
                    total.at(0.9), total.at(0.99),
                    long(std::count_if(total.ms.begin(), total.ms.end(), [](double v) { return v > 16.7; })));
        std::printf("  logic median %6.2f ms  p99 %6.2f | front end %6.2f  p99 %6.2f | paint %6.2f  p99 %6.2f\n",
                    logic.at(0.5), logic.at(0.99), sync.at(0.5), sync.at(0.99), paint.at(0.5), paint.at(0.99));
    }
    // the grid of the shown week alone, as the switch builds it, and with every column built
    for (const bool every : {false, true}) {
        Times grid;
        QElapsedTimer t;
        for (int k = 0; k < switches; ++k) {
            t.start();
            planner::tksubs.docnachpw(planner::day_grid(6));
            if (every)
                planner::week_records.settle();
            grid.add(t.nsecsElapsed());
        }
        std::printf("  the week grid (tksubs.docnachpw)%s median %6.2f ms  p99 %6.2f\n",
                    every ? ", all 18 columns" : ", shown group first", grid.at(0.5), grid.at(0.99));
    }
    forms::runtime().reset(); // the windows go while the application still exists
    return 0;
}

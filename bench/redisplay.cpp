// A full redisplay of a densely booked week as the week buttons run it (grid built from the
// year store, cells cleared and marked, appointments written, colours, row highlight):
// headless, and with the Qt front end bringing the main window's widgets up to date and
// painting them offscreen.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "store/cell_string.h"
#include "store/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace planner;

namespace {

constexpr int week = 10;

// Every slot of every column and day booked from 08:00 to 17:00: a 45-minute appointment
// every fourth slot, double appointments and locks between, an evening lock on Saturdays.
void book_week()
{
    const QString marker = cellstr::marker();
    for (int c = 1; c <= 18; ++c)
        for (int d = 1; d <= 7; ++d) {
            int e = 0;
            for (int n = 1; n <= 37; ++n) {
                const int minute = 480 + 15 * (n - 1);
                QString cell;
                switch (n % 4) {
                case 1: cell = cellstr::make_appointment(minute, kind_normal, QStringLiteral("Müller-%1").arg(n),
                                                         QStringLiteral("Kontrolle nach Befund"), 45); break;
                case 0: cell = n % 8 == 0 ? cellstr::make_lock(minute)
                                          : cellstr::make_appointment(minute, kind_double, QStringLiteral("Schulz"));
                        break;
                default: continue; // the continuations of the long appointment
                }
                year_records(c, week, d, ++e) = cell;
            }
        }
}

void set_up()
{
    static QTemporaryDir dir;
    reset_model();
    cal::set_now(QDateTime(QDate(2025, 3, 5), QTime(10, 0)));
    program_folder = dir.path() + QStringLiteral("/");
    data_folder = program_folder + QStringLiteral("daten/");
    forms::runtime().screen_width = 19200;
    forms::runtime().screen_height = 11520;
    screen_format() = QStringLiteral("180");
    screen_inches() = QStringLiteral("start");
    main.check_format();
    tksubs.farben();
    tksubs.write_sz();
    tksubs.zeitbalken(day_grid(2));
    day_grid(6) = week;
    book_week();
}

void redraw()
{
    tksubs.docnachpw(week);
    main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
}

void BM_RedisplayHeadless(benchmark::State& state)
{
    set_up();
    for (auto _ : state)
        redraw();
}
BENCHMARK(BM_RedisplayHeadless)->Unit(benchmark::kMillisecond);

void BM_RedisplayQtOffscreen(benchmark::State& state)
{
    auto& fe = qtfe::QtFrontEnd::install();
    set_up();
    main.show();
    QCoreApplication::processEvents();
    qtfe::FormWindow* window = fe.window(main);
    if (!window) {
        state.SkipWithError("the main window has no Qt window");
        return;
    }
    for (auto _ : state) {
        redraw();
        fe.refresh();
        benchmark::DoNotOptimize(window->grab()); // paints every widget offscreen
    }
    main.hide();
}
BENCHMARK(BM_RedisplayQtOffscreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    forms::runtime().reset(); // the windows go while the application still exists
    return 0;
}

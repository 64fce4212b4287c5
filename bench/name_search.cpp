// The name search and the person list on a practice's full year (generated_year.h: 18 columns
// x 52 weeks, ~28.6 entries a day), as a person uses them:
//  - floor: a plain scan of the store's names for the same letters, building the same hit lines
//    (checked against the planner's list);
//  - logic: the planner's search alone (patfind), headless;
//  - front end: a key press into the search box through the real Qt widgets, to the hit list
//    painted (offscreen, or on the display QT_QPA_PLATFORM names);
//  - person list: the popup's "alle Termine anzeigen" to the shown, painted list, beside its floor.
// Median and worst over the typed sequences of one to three letters, beside one frame (16.7 ms).
// Usage: bench_name_search [rounds [front]]   (default 5; "front": the key presses alone, for
// a profiler)
#include "editing/year_search.h"
#include "planner_on_year.h"
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "store/dateien.h"
#include "weekview/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace planner;
using planner::dateien;

namespace {

// This thread's processor time: what the work costs without the waits of a busy machine.
qint64 cpu_ns()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Times {
    std::vector<double> ms;
    void add(qint64 ns) { ms.push_back(double(ns) / 1e6); }
    double median()
    {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double worst() { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // the worst but for the first (before sorting): what the first use in a process adds aside
    double worst_after_first() const { return ms.size() < 2 ? 0 : *std::max_element(ms.begin() + 1, ms.end()); }
};

// ---- the floor: the same hit lines from a plain scan of the store

QString two(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString word_from(const QString& full, const QString& letters, int mode)
{
    if (mode == 2)
        return full.contains(letters) ? full : QString();
    for (QString name = full;;) {
        if (name.startsWith(letters))
            return name;
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        if (dot < 0 || dot == name.size() - 1)
            break;
        name = name.mid(dot + 1).trimmed();
    }
    for (qsizetype at = full.indexOf(QChar(0xA0)); at >= 0; at = full.indexOf(QChar(0xA0), at + 1))
        if (QStringView(full).mid(at + 1).startsWith(letters))
            return full.mid(at + 1);
    return {};
}

QString name_of(const QString& entry)
{
    QString name = entry.mid(6);
    if (name.startsWith(QChar(0xAE)))
        name = name.mid(3);
    for (const QChar stop : {QLatin1Char('#'), QLatin1Char('|')})
        if (const qsizetype at = name.indexOf(stop); at >= 0)
            name.truncate(at);
    return name;
}

// fn(c, w, d, date text, entry in lower case, start minute) for every entry that is not a lock
template <class Fn>
void scan(Fn fn)
{
    for (int c = 1; c <= 18; ++c)
        for (int w = 1; w <= 53; ++w) {
            const int year = year_records.slot_year(w);
            if (year == 0)
                continue;
            for (int d = 1; d <= 7; ++d) {
                const QDate date = cal::monday_of_iso_week(year, w).addDays(d - 1);
                const QString day = date.toString(QStringLiteral("dd.MM.yy"));
                for (int e = 1; e <= 150; ++e) {
                    const QString entry = year_records.get(c, w, d, e).toLower();
                    if (entry.isEmpty())
                        break;
                    if (QStringView(entry).mid(4, 2) == u"-7")
                        continue;
                    fn(c, w, d, date, day, entry, entry.left(4).toInt());
                }
            }
        }
}

QStringList floor_search(const QString& letters, int mode)
{
    QStringList out;
    scan([&](int c, int w, int d, const QDate&, const QString& day, const QString& entry, int start) {
        const QString name = word_from(name_of(entry), letters, mode);
        if (name.isEmpty())
            return;
        QString line = name.left(35).leftJustified(37);
        line += QStringLiteral("G ") + QString::number((c - 1) / 3 + 1) + QLatin1Char(',')
                + QString::number(c % 3 == 0 ? 3 : c % 3) + QStringLiteral("  ") + day + QLatin1Char(' ')
                + two(start / 60) + QLatin1Char(':') + two(start % 60) + QLatin1Char(' ') + two(c)
                + QString::number(d) + two(w) + QString::number(start).rightJustified(4, QLatin1Char('0'))
                + two(year_records.slot_year(w) % 100); // the week's year, as the hit key has it
        out << line;
    });
    return out;
}

QStringList floor_person(const QString& name)
{
    QStringList out;
    scan([&](int, int, int, const QDate&, const QString& day, const QString& entry, int start) {
        const QString stored = name_of(entry);
        if (!stored.contains(name))
            return;
        out << QStringLiteral("  ") + stored.left(20).leftJustified(25) + day + QStringLiteral("     ")
                   + two(start / 60) + QLatin1Char(':') + two(start % 60);
    });
    return out;
}

QStringList lines(const forms::ListControl& list)
{
    QStringList out;
    for (int i = 0; i < list.list_count(); ++i)
        out << list.list(i);
    return out;
}

// ---- input through the real widgets

void key(QWidget* w, QChar ch)
{
    const int code = ch.toUpper().unicode(); // Qt's key codes of Latin-1 letters
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// What the event loop does after an event: the windows painted where they changed.
void paint() { QCoreApplication::sendPostedEvents(); }

const QStringList words[2] = {
    // begins with: the first letters of the year's names
    {QStringLiteral("mül"), QStringLiteral("sch"), QStringLiteral("bäc"), QStringLiteral("öz"), QStringLiteral("jäg"),
     QStringLiteral("wei"), QStringLiteral("gro"), QStringLiteral("mei")},
    // contains
    {QStringLiteral("er"), QStringLiteral("ü"), QStringLiteral("ll"), QStringLiteral("ier"), QStringLiteral("röd"),
     QStringLiteral("2"), QStringLiteral("üll")},
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const bool front_only = argc > 2 && QByteArray(argv[2]) == "front";

    bench::Year year{QString()};
    auto& fe = bench::show_planner();
    std::printf("year: %d entries, platform %s\n", year.entries, qPrintable(QGuiApplication::platformName()));

    fe.run([] { planner::main.mnusuchen_Click(); });
    paint();
    QWidget* box = fe.widget(planner::main.Text1());
    if (!box) {
        std::fprintf(stderr, "the search box has no widget\n");
        return 1;
    }
    bool same = true;
    for (int mode = 1; mode <= 2; ++mode) {
        fe.run([mode] { planner::main.Option1_Click(mode); });
        Times floor_t, logic_t, front_t, front_cpu;
        int hits_most = 0;
        for (int r = 0; r < rounds; ++r)
            for (const QString& word : words[mode - 1]) {
                fe.run([] { planner::main.Text1().set_text(QString()); });
                paint();
                for (int n = 1; n <= word.size(); ++n) {
                    const QString letters = word.left(n);
                    QElapsedTimer t;
                    t.start();
                    const QStringList floor = front_only ? QStringList() : floor_search(letters, mode);
                    floor_t.add(t.nsecsElapsed());

                    const qint64 cpu = cpu_ns();
                    t.start();
                    key(box, word[n - 1]);
                    paint();
                    front_t.add(t.nsecsElapsed());
                    front_cpu.add(cpu_ns() - cpu);
                    if (front_only)
                        std::printf("    %-4s %7.2f ms (processor %7.2f) %6d hits\n", qPrintable(letters),
                                    front_t.ms.back(), front_cpu.ms.back(), planner::main.List3().list_count());
                    if (planner::main.Text1().text() != letters)
                        std::fprintf(stderr, "typed %s, the box holds %s\n", qPrintable(letters), qPrintable(planner::main.Text1().text()));

                    if (front_only)
                        continue;
                    t.start();
                    planner::main.List3().clear();
                    planner::main.patfind();
                    logic_t.add(t.nsecsElapsed());

                    hits_most = std::max(hits_most, planner::main.List3().list_count());
                    if (r == 0 && lines(planner::main.List3()) != floor) {
                        same = false;
                        std::fprintf(stderr, "%s: the floor's lines differ from the list\n", qPrintable(letters));
                    }
                }
            }
        std::printf("name search, %s (%zu keystrokes, up to %d hits)\n", mode == 1 ? "begins with" : "contains",
                    front_t.ms.size(), hits_most);
        std::printf("  floor (plain scan)          median %7.2f ms  worst %7.2f ms\n", floor_t.median(), floor_t.worst());
        std::printf("  logic (patfind)             median %7.2f ms  worst %7.2f ms  ratio %.2f\n", logic_t.median(),
                    logic_t.worst(), logic_t.median() / floor_t.median());
        std::printf("  key press to painted list   median %7.2f ms  worst %7.2f ms  ratio %.2f | one frame 16.7 ms\n",
                    front_t.median(), front_t.worst(), front_t.median() / floor_t.median());
        const double after_first = front_cpu.worst_after_first();
        std::printf("  the same, processor time    median %7.2f ms  worst %7.2f ms  (first key press %.2f, worst of the rest %.2f)\n",
                    front_cpu.median(), front_cpu.worst(), front_cpu.ms.front(), after_first);
    }
    fe.run([] { planner::main.Command8_Click(); });
    paint();

    // The person list of cells of the shown week.
    Times floor_t, front_t, front_cpu;
    int hits_most = 0;
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 20; ++k) {
            const int d = k % 7 + 1, cell = (d - 1) * 20 + 1 + (k * 3) % 14; // rows every day shows
            const int slot = int((day_grid(4) - day_grid(2)) / day_grid(1)) + cell - (d - 1) * 20;
            const QString entry = week_records(1, d, slot);
            if (entry.size() < 7 || entry.mid(4, 2) == QStringLiteral("-7"))
                continue;
            QString name = stored_name(entry).toLower();
            name.remove(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d ")));
            QElapsedTimer t;
            t.start();
            const QStringList floor = floor_person(name);
            floor_t.add(t.nsecsElapsed());

            QStringList listed;
            qint64 shown = 0, shown_cpu = 0;
            const qint64 cpu = cpu_ns();
            t.start();
            QTimer::singleShot(0, [&] {
                paint();
                shown = t.nsecsElapsed();
                shown_cpu = cpu_ns() - cpu;
                listed = lines(dateien.List1());
                fe.run([] { dateien.Command1_Click(1); });
            });
            fe.run([cell] {
                planner::selected_column = 1;
                planner::selected_cell = cell;
                planner::main.show_person_list();
            });
            front_t.add(shown);
            front_cpu.add(shown_cpu);
            paint();
            hits_most = std::max(hits_most, int(listed.size()));
            if (r == 0 && listed != floor) {
                same = false;
                std::fprintf(stderr, "person %s: the floor's lines differ from the list\n", qPrintable(name));
            }
        }
    std::printf("person list (%zu listings, up to %d lines)\n", front_t.ms.size(), hits_most);
    std::printf("  floor (plain scan)          median %7.2f ms  worst %7.2f ms\n", floor_t.median(), floor_t.worst());
    std::printf("  popup to painted list       median %7.2f ms  worst %7.2f ms  ratio %.2f | one frame 16.7 ms\n",
                front_t.median(), front_t.worst(), front_t.median() / floor_t.median());
    std::printf("  the same, processor time    median %7.2f ms  worst %7.2f ms\n", front_cpu.median(), front_cpu.worst());
    std::printf("the floor's lines %s the planner's\n", same ? "equal" : "DIFFER FROM");
    forms::runtime().reset(); // the windows go while the application still exists
    return same ? 0 : 1;
}

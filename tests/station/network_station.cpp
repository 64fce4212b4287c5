// A network station as a process of its own: the real program, started headless on a shared
// program folder, books, moves and deletes at random in weeks 11 and 12 of 2026 (column 1,
// Monday to Friday, the rows from 08:00 the screen shows) and refreshes now and then. Each change is written to the
// station's log before it is tried ("try") and once it was reported saved ("ok"); a deletion
// the merge refused because another station changed the appointment is logged "kept", a
// booking told to stand beside another station's "clash". Moves stay within their week (a
// move between weeks writes two files, and a kill between them leaves it in both by design).
//
//   network_station --folder DIR --role NAME --seed N --ops N [--killed-at-commit]
//                                   [--killed-at-set-aside] [--one-week] [--inside-ms N]
//                                   --one-week: every change in week 11;
//                                   --inside-ms: each save stays N ms inside the week's lock
//                                   (between its read and its rename) with a mark of its own
//                                   in DIR; a live other station's mark found there means the
//                                   week was held twice at once: logged "twice WEEK"
//   network_station --folder DIR --role NAME --book WEEK,DAY,MINUTE,NAME [--hold FILE]
//                                   [--when FILE]
//                                   books one appointment and ends (exit code 0 when it was
//                                   reported saved); with --hold its save makes FILE between
//                                   reading the week file and renaming its own over it, under
//                                   the week's lock, and waits there until FILE is removed;
//                                   with --when it books once FILE exists (after its start)
//   network_station --folder DIR --role NAME --move WEEK,DAY,MINUTE,WEEK,DAY,MINUTE
//                                   [--killed-at-commit]
//                                   moves the appointment at the first place to the second
//                                   (through "Termin verschieben" and "einsetzen") and ends;
//                                   the single-user edition saves it ("Daten speichern"); exit
//                                   code 0 when it was saved
//   network_station --check DIR     reads the logs and the week files, prints the counts and
//                                   every breach; exit code 1 when there is one
//
// The role is one the planner takes (master, sub, client...). The log of a station is
// DIR/<role>.log, and the names it books start with its role's letter past "client"
// (client_anna books A1, A2, ...); a station started again on the same log goes on with the
// names and the count of changes where it left off.
//
// Every change that took longer than the station's earlier ones logs "longest MS".
//
// Without "edition=netzversion" in DIR/kolvana_station.txt the station is the single-user
// edition: it saves through "Daten  speichern" after every second change and logs those
// changes "ok" once that save wrote them. With --killed-at-commit it is killed (SIGKILL, by
// its own hand) right after the first save of several week files wrote its commit file and
// before the renames. With --killed-at-set-aside it is killed the same way when the start-up,
// finishing a save left by a crash, has set the first new content aside. Each message box the
// start-up showed is printed to stdout as a line "message: TEXT" (line ends as " / ").
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "settings/station_file.h"
#include "store/bb_msg.h"
#include "store/core/cell_string.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/network_save.h"
#include "store/nachricht.h"
#include "store/core/week_file_load.h"
#include "weekview/main_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

using namespace planner;

namespace {

constexpr int first_week = 11, weeks = 2, days = 5;
// rows 08:00 on that the screen shows
int rows() { return std::min(20, int(visible_rows)); }

QString week_file(int week) { return QStringLiteral("2026-%1_01.tkx").arg(week, 2, 10, QChar(u'0')); }
int cell_index(int day, int row) { return (day - 1) * 20 + row; }
int minute_of(int row) { return int(day_grid(4)) + (row - 1) * int(day_grid(1)); }
int row_of(const QString& minute) { return (minute.toInt() - int(day_grid(4))) / int(day_grid(1)) + 1; }

// --- the station ---------------------------------------------------------------------------

struct Station {
    QString log_path, letter;
    QRandomGenerator random;
    int errors = 0;
    int next_name = 1;

    void log(const QString& line) { sys::append_all(log_path, (line + u'\n').toUtf8()); }

    static void show_week(int week)
    {
        if (day_grid(6) != week)
            main.Label6_Click(2600 + week);
    }
    // the slot of the grid that row `row` shows
    static QString slot(int day, int row)
    {
        return week_records(1, day, int((day_grid(4) - day_grid(2)) / day_grid(1)) + row);
    }

    bool saved(int week) const { return !year_records.is_dirty(1, week); }

    static bool network() { return edition_flag() == QStringLiteral("netzversion"); }
    QStringList unsaved{}; // single-user edition: changes logged "ok" once saved

    // A change that raised no error: logged "ok" once it is on disk.
    void done(int errors_before, int week, const QString& line)
    {
        if (errors != errors_before)
            return;
        if (!network())
            unsaved << line;
        else if (saved(week))
            log(line);
    }
    // The single-user edition's save of every changed week.
    void save()
    {
        const int before = errors;
        forms::user::menu(main.mnuspeichern());
        if (errors == before && !data_changed)
            for (const QString& line : unsaved)
                log(line);
        unsaved.clear();
    }

    void book(int week)
    {
        const int day = int(random.bounded(days)) + 1, row = int(random.bounded(rows())) + 1;
        book_at(week, day, row, QString());
    }

    // Books `name` (empty: the station's next name) at (week, day, row).
    void book_at(int week, int day, int row, QString name)
    {
        show_week(week);
        if (!slot(day, row).isEmpty())
            return;
        if (name.isEmpty())
            name = letter + QString::number(next_name++);
        const QString where = QStringLiteral(" %1 %2 %3").arg(week).arg(day).arg(minute_of(row));
        log(QStringLiteral("try book ") + name + where);
        const int before = errors;
        forms::headless().message_boxes.clear();
        if (!forms::user::click(main.Label1(cell_index(day, row))) || !forms::user::type(main.Text20(1), name)
            || !forms::user::click(main.Command4(2)))
            return;
        if (forms::headless().message_boxes.join(u'|').contains(QStringLiteral("\"") + name + QStringLiteral("\" wurde neben")))
            log(QStringLiteral("clash book ") + name);
        done(before, week, QStringLiteral("ok book ") + name + where);
    }

    void choose(int day, int row, int item)
    {
        forms::headless().on_popup(QStringLiteral("mnumaus"), [item](forms::Menu&) { return &main.maus(item); });
        forms::user::right_click(main.Label1(cell_index(day, row)));
    }

    void remove(int week)
    {
        show_week(week);
        const int day = int(random.bounded(days)) + 1, row = int(random.bounded(rows())) + 1;
        const QString s = slot(day, row);
        if (s.isEmpty() || cellstr::is_locked(s) || cellstr::is_continuation(s))
            return;
        const QString name = cellstr::name_without_marker(cellstr::slot_entries(s).front());
        log(QStringLiteral("try del ") + name);
        const int before = errors;
        forms::headless().message_boxes.clear();
        delete_warning() = 0;
        choose(day, row, 7);
        const QString told = forms::headless().message_boxes.join(u'|');
        if (told.contains(QStringLiteral("\"") + name + QStringLiteral("\" wurde nicht gelöscht")))
            log(QStringLiteral("kept del ") + name);
        else
            done(before, week, QStringLiteral("ok del ") + name);
    }

    // One of this station's own appointments to a free cell of the same week.
    void move(int week)
    {
        show_week(week);
        QList<std::pair<int, int>> own, free;
        for (int d = 1; d <= days; ++d)
            for (int r = 1; r <= rows(); ++r) {
                const QString s = slot(d, r);
                if (s.isEmpty())
                    free.append({d, r});
                else if (cellstr::joined_at(s) < 0 && cellstr::name(s).startsWith(letter))
                    own.append({d, r});
            }
        if (own.isEmpty() || free.isEmpty())
            return;
        const auto [fd, fr] = own[random.bounded(int(own.size()))];
        const auto [td, tr] = free[random.bounded(int(free.size()))];
        const QString name = cellstr::name(slot(fd, fr));
        const QString where = QStringLiteral(" %1 %2 %3").arg(week).arg(td).arg(minute_of(tr));
        log(QStringLiteral("try move ") + name + where);
        const int before = errors;
        choose(fd, fr, 5);
        choose(td, tr, 6);
        done(before, week, QStringLiteral("ok move ") + name + where);
    }

    void refresh() { forms::user::click(main.Command3()); }
};

// The letter that starts the names a station books: its role's, past "client" and a "_" or "-"
// ("client_anna": A).
QString name_letter(const QString& role)
{
    QString r = role.startsWith(QLatin1String("client")) ? role.mid(6) : role;
    while (r.startsWith(u'_') || r.startsWith(u'-'))
        r.remove(0, 1);
    return (r.isEmpty() ? role : r).left(1).toUpper();
}

// The station started on `folder` as `role`: its log, where a station started again left off.
void start_station(Station& s, const QString& folder, const QString& role, quint32 seed, int& done)
{
    sys::set_program_folder(folder);
    sys::share_with_group_of(folder); // as the planner's start-up: a staff's folder is shared
    program_folder = sys::program_folder();
    data_folder = program_folder + QStringLiteral("daten/");
    forms::runtime().app.path = program_folder;
    station_role_argument() = role;
    cal::set_now(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));

    s = Station{folder + role + QStringLiteral(".log"), name_letter(role), QRandomGenerator(seed)};
    // where a station started again left off: its names and its count of changes
    done = 0;
    {
        QFile f(s.log_path);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (line.startsWith("try "))
                    ++done;
                if (line.startsWith("try book "))
                    s.next_name = std::max(s.next_name, line.split(' ')[2].mid(1).toInt() + 1);
            }
        s.random = QRandomGenerator(seed + quint32(done));
    }

    forms::runtime().reset();
    forms::runtime().clear_ended();
    reset_model();
    install_error_sink();
    forms::runtime().screen_width = 22000; // room for all 20 rows
    forms::runtime().screen_height = 13200;
    auto& headless = forms::headless();
    headless.on_modal(QStringLiteral("nachricht"), [](forms::Form&) { forms::user::click(nachricht.Command1(1)); });
    headless.on_modal(QStringLiteral("bb_msg"), [&s](forms::Form&) {
        ++s.errors;
        std::fprintf(stderr, "%s: %s\n", qPrintable(s.letter), qPrintable(bb_msg.Label1(2).caption));
        forms::user::click(bb_msg.Check1(1));
    });
    headless.on_modal(QStringLiteral("tksubs"), [](forms::Form&) { forms::headless().advance(2000); });
    main.show();
    for (const QString& text : headless.message_boxes)
        std::printf("message: %s\n", qPrintable(QString(text).replace(u'\n', QStringLiteral(" / "))));
    std::fflush(stdout);
}

// The crash points a station can be killed at.
void set_kill_points(const QStringList& args)
{
    if (args.contains(QStringLiteral("--killed-at-commit")))
        sys::after_commit_file_hook() = [] { ::raise(SIGKILL); };
    if (args.contains(QStringLiteral("--killed-at-set-aside")))
        sys::after_set_aside_hook() = [] { ::raise(SIGKILL); };
}

struct Options {
    bool one_week = false;
    int inside_ms = 0;
};

// True while a station is inside under the mark `mark` (or the mark is gone meanwhile): it holds
// a lock on the mark's file, which the kernel drops when the station dies. A process id would
// not do: a station in a PID namespace of its own has one that means another process here.
bool mark_alive(const QByteArray& mark)
{
    const int fd = ::open(mark.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

// Each save of week `week` stays `ms` inside the week's lock, with the mark "inside-WEEK"
// held by this station; another live station's mark there is logged "twice WEEK".
void watch_inside(Station& s, const QString& folder, int ms, const int& week)
{
    network::before_rename_hook() = [&s, folder, ms, &week] {
        const QByteArray mark = QFile::encodeName(folder + QStringLiteral("inside-%1").arg(week));
        const QByteArray mine = mark + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        sys::write_all_atomic(QFile::decodeName(mine), QByteArray::number(::getpid()));
        const int fd = ::open(mine.constData(), O_RDWR | O_CLOEXEC);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &l) != 0)
            s.log(QStringLiteral("nomark %1").arg(week)); // the check cannot tell: a breach
        bool in = false;
        for (int tries = 0; tries < 3 && !in; ++tries) {
            in = ::link(mine.constData(), mark.constData()) == 0;
            if (!in && mark_alive(mark)) {
                s.log(QStringLiteral("twice %1").arg(week));
                break;
            }
            if (!in)
                ::unlink(mark.constData()); // left by a station killed inside
        }
        ::unlink(mine.constData());
        QThread::msleep(ms);
        if (in)
            ::unlink(mark.constData());
        if (fd >= 0)
            ::close(fd);
    };
}

int run_station(const QString& folder, const QString& role, quint32 seed, int ops, const Options& options)
{
    int done = 0;
    Station s;
    start_station(s, folder, role, seed, done);
    int week = first_week;
    if (options.inside_ms > 0)
        watch_inside(s, folder, options.inside_ms, week);
    qint64 longest = 0;
    for (; done < ops; ++done) {
        QElapsedTimer took;
        took.start();
        week = first_week + int(s.random.bounded(weeks));
        if (options.one_week)
            week = first_week;
        const int op = int(s.random.bounded(100));
        if (op < 45)
            s.book(week);
        else if (op < 65)
            s.remove(week);
        else if (op < 85)
            s.move(week);
        else if (Station::network())
            s.refresh();
        if (!Station::network() && done % 2 == 1)
            s.save();
        if (took.elapsed() > longest)
            s.log(QStringLiteral("longest %1").arg(longest = took.elapsed()));
    }
    std::fflush(stderr);
    std::_Exit(s.errors == 0 ? 0 : 3);
}

// The station started for one change given as `items` items, comma-separated: the items, none
// when there are not as many.
QStringList start_for_one_change(Station& s, const QString& folder, const QString& role, const QString& change, int items)
{
    int done = 0;
    start_station(s, folder, role, 1, done);
    const QStringList w = change.split(u',');
    return w.size() == items ? w : QStringList();
}

int run_booking(const QString& folder, const QString& role, const QString& booking, const QString& hold,
                const QString& when)
{
    Station s;
    const QStringList w = start_for_one_change(s, folder, role, booking, 4);
    if (w.isEmpty())
        return 2;
    while (!when.isEmpty() && !QFile::exists(when))
        QThread::msleep(2);
    if (!hold.isEmpty())
        network::before_rename_hook() = [hold] {
            sys::write_all_atomic(hold, QByteArray());
            while (QFile::exists(hold))
                QThread::msleep(2);
        };
    const int week = w[0].toInt(), day = w[1].toInt();
    s.book_at(week, day, row_of(w[2]), w[3]);
    std::fflush(stderr);
    std::_Exit(s.errors == 0 && s.saved(week) && !year_records(1, week, day, 1).isEmpty() ? 0 : 3);
}

int run_move(const QString& folder, const QString& role, const QString& move)
{
    Station s;
    const QStringList w = start_for_one_change(s, folder, role, move, 6);
    if (w.isEmpty())
        return 2;
    Station::show_week(w[0].toInt());
    s.choose(w[1].toInt(), row_of(w[2]), 5);
    Station::show_week(w[3].toInt());
    s.choose(w[4].toInt(), row_of(w[5]), 6);
    if (!Station::network())
        s.save();
    std::fflush(stderr);
    std::_Exit(s.errors == 0 && !data_changed && s.saved(w[0].toInt()) && s.saved(w[3].toInt()) ? 0 : 3);
}

// --- the check -----------------------------------------------------------------------------

struct Place {
    int week = 0, day = 0, minute = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

struct Appointment {
    QString owner;
    bool booked = false;          // reported saved
    QList<Place> confirmed_after; // places it may stand at: the last saved, tries after it
    bool deleted_by_owner = false, deleted_by_other = false, moved_by_owner = false;
    int deletions_open = 0; // tried, neither reported saved nor kept (the station was killed)
};

Place place_of(const QList<QByteArray>& w)
{
    return {w.value(3).toInt(), w.value(4).toInt(), w.value(5).toInt()};
}

int run_check(const QString& folder)
{
    std::map<QString, Appointment> all;
    int counts[5] = {}; // saved bookings, saved moves, saved deletions, deletions kept, clashes told
    int twice = 0, no_mark = 0;
    qint64 longest = 0;
    const QStringList logs = QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files);
    for (const QString& name : logs) {
        QFile f(folder + name);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString station = name_letter(name.chopped(4)); // "client_anna.log": A
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> w = line.split(' ');
            if (w[0] == "twice")
                ++twice;
            if (w[0] == "nomark")
                ++no_mark;
            if (w[0] == "longest")
                longest = std::max(longest, w.value(1).toLongLong());
            if (w.size() < 3)
                continue;
            Appointment& a = all[QString::fromUtf8(w[2])];
            const bool ok = w[0] == "ok", tried = w[0] == "try";
            if (w[0] == "clash") {
                ++counts[4];
                continue;
            }
            if (w[1] == "book" || w[1] == "move") {
                a.owner = station;
                if (tried)
                    a.confirmed_after << place_of(w);
                if (ok) {
                    a.booked = true;
                    a.confirmed_after = {place_of(w)};
                    ++counts[w[1] == "book" ? 0 : 1];
                }
                if (w[1] == "move" && tried)
                    a.moved_by_owner = true;
            } else if (w[1] == "del") {
                a.deletions_open += tried ? 1 : -1;
                if (ok) {
                    ++counts[2];
                    (station == a.owner ? a.deleted_by_owner : a.deleted_by_other) = true;
                }
                if (w[0] == "kept")
                    ++counts[3];
            }
        }
    }
    // every file reads back whole; where each appointment stands
    QStringList breaches;
    std::map<QString, QList<Place>> on_disk;
    int lines = 0;
    for (int week = first_week; week < first_week + weeks; ++week) {
        const QString path = folder + QStringLiteral("daten/") + week_file(week);
        if (!QFile::exists(path))
            continue;
        std::array<QStringList, 8> entries;
        if (!weekload::read_entries(sys::read_all(path), entries))
            breaches << week_file(week) + QStringLiteral(" does not read back whole");
        for (int d = 1; d <= 7; ++d)
            for (const QString& e : entries[std::size_t(d)]) {
                ++lines;
                if (cellstr::joined_at(e) >= 0)
                    breaches << QStringLiteral("joined line: ") + e;
                on_disk[cellstr::name(e)] << Place{week, d, cellstr::start_minute(e)};
            }
    }
    int lost = 0, revived = 0, doubled = 0, misplaced = 0, unknown = 0;
    if (twice > 0)
        breaches << QStringLiteral("a week was held by two stations at once %1 times").arg(twice);
    if (no_mark > 0)
        breaches << QStringLiteral("a save inside a week's lock could not set its mark %1 times").arg(no_mark);
    for (const auto& [name, places] : on_disk)
        if (!all.count(name)) {
            ++unknown;
            breaches << QStringLiteral("never booked: ") + name;
        }
    for (const auto& [name, a] : all) {
        const QList<Place> places = on_disk.count(name) ? on_disk.at(name) : QList<Place>{};
        if (places.size() > 1) {
            ++doubled;
            breaches << QStringLiteral("%1 is on disk %2 times").arg(name).arg(places.size());
            continue;
        }
        // deleted stays deleted, unless its owner changed it after another station's deletion
        const bool must_be_gone = a.deleted_by_owner || (a.deleted_by_other && !a.moved_by_owner);
        if (must_be_gone) {
            if (!places.isEmpty()) {
                ++revived;
                breaches << name + QStringLiteral(" was deleted and is back");
            }
            continue;
        }
        if (places.isEmpty()) {
            if (a.booked && a.deletions_open == 0 && !a.deleted_by_other) {
                ++lost;
                breaches << name + QStringLiteral(" was saved and is lost");
            }
            continue;
        }
        if (a.booked && !a.confirmed_after.contains(places.front())) {
            ++misplaced;
            breaches << name + QStringLiteral(" stands where no change of its station put it");
        }
    }
    std::printf("stations %lld, saved bookings %d, saved moves %d, saved deletions %d, deletions kept %d, "
                "bookings beside another station's %d, appointments on disk %d\n",
                qlonglong(logs.size()), counts[0], counts[1], counts[2], counts[3], counts[4], lines);
    std::printf("lost %d, revived %d, on disk twice %d, misplaced %d, unknown %d, held twice %d; longest change %lld ms\n",
                lost, revived, doubled, misplaced, unknown, twice, qlonglong(longest));
    for (const QString& b : breaches)
        std::printf("  %s\n", qPrintable(b));
    return breaches.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    auto value = [&](const char* key) {
        const qsizetype i = args.indexOf(QString::fromLatin1(key));
        return i > 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };
    auto slash = [](QString f) { return f.endsWith(u'/') ? f : f + u'/'; };
    if (!value("--check").isEmpty())
        return run_check(slash(value("--check")));
    const QString folder = value("--folder"), role = value("--role");
    if (folder.isEmpty() || role.isEmpty()) {
        std::fprintf(stderr, "usage: network_station --folder DIR --role NAME (--seed N --ops N [--one-week] "
                             "[--inside-ms N] | --book W,D,MIN,NAME [--hold FILE] [--when FILE] | --move W,D,MIN,W,D,MIN) "
                             "[--killed-at-commit] [--killed-at-set-aside] | --check DIR\n");
        return 2;
    }
    // started as the planner is: a role it refuses is no station's
    if (!valid_station_role(role)) {
        std::fprintf(stderr, "network_station: %s\n", qPrintable(station_role_refused(role, true)));
        return 2;
    }
    set_kill_points(args);
    if (!value("--book").isEmpty())
        return run_booking(slash(folder), role, value("--book"), value("--hold"), value("--when"));
    if (!value("--move").isEmpty())
        return run_move(slash(folder), role, value("--move"));
    Options options;
    options.one_week = args.contains(QStringLiteral("--one-week"));
    options.inside_ms = value("--inside-ms").toInt();
    return run_station(slash(folder), role, value("--seed").toUInt(), value("--ops").toInt(), options);
}

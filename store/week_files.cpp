// Week files: one file per planner column and calendar week in the data folder, written
// from the year store by the saver and read into it by the loader.
//
//   2024,10,1                      header: week-year, week, column
//   10,1,480,"-1Meier|Kontrolle"   entry: week, day, start minute, cell string from char 5
#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/cell_string.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>

namespace planner {

namespace {

QString with_slash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString week_folder() { return with_slash(data_folder.isEmpty() ? sys::data_folder() : data_folder); }

QString week_file_name(int year, int week, int column)
{
    return QStringLiteral("%1-%2_%3.tkx").arg(year, 4, 10, QChar(u'0')).arg(week, 2, 10, QChar(u'0')).arg(column, 2, 10, QChar(u'0'));
}

// The older name form with a one-digit column.
QString old_week_file_name(int year, int week, int column)
{
    return QStringLiteral("%1-%2_%3.tkx").arg(year, 4, 10, QChar(u'0')).arg(week, 2, 10, QChar(u'0')).arg(column);
}

bool digits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

// Year, week and column of a week file name "yyyy-ww_cc.tkx" or "yyyy-ww_c.tkx".
struct WeekName {
    int year = 0, week = 0, column = 0;
};

bool parse_week_name(const QString& name, WeekName& n)
{
    const qsizetype size = name.size();
    if ((size != 13 && size != 14) || name[4] != u'-' || name[7] != u'_'
        || !name.endsWith(QStringLiteral(".tkx"), Qt::CaseInsensitive))
        return false;
    const QStringView v(name);
    const QStringView year = v.mid(0, 4), week = v.mid(5, 2), column = v.mid(8, size - 12);
    if (!digits(year) || !digits(week) || !digits(column))
        return false;
    n = {year.toInt(), week.toInt(), column.toInt()};
    return n.week >= 1 && n.week <= YearRecords::max_week && n.column >= 1 && n.column <= YearRecords::max_column;
}

// --- reading -------------------------------------------------------------------------------

// One record of a week file as written by Write #: up to four items, numbers bare, strings
// in double quotes (a quoted item may span lines).
struct Record {
    std::array<QStringView, 4> items;
    std::array<bool, 4> quoted{};
    int count = 0;
    bool malformed = false;
};

bool at_line_end(QStringView t, qsizetype p)
{
    return p < t.size() && (t[p] == u'\n' || (t[p] == u'\r' && p + 1 < t.size() && t[p + 1] == u'\n'));
}

void skip_line_end(QStringView t, qsizetype& p) { p += t[p] == u'\r' ? 2 : 1; }

// Reads the record at p; false at the end of the text. Empty lines are skipped.
bool read_record(QStringView t, qsizetype& p, Record& r)
{
    while (p < t.size() && (t[p] == u' ' || t[p] == u'\t' || at_line_end(t, p))) {
        if (at_line_end(t, p))
            skip_line_end(t, p);
        else
            ++p;
    }
    if (p >= t.size())
        return false;
    r = Record{};
    for (;;) {
        while (p < t.size() && (t[p] == u' ' || t[p] == u'\t'))
            ++p;
        QStringView item;
        bool quoted = false;
        if (p < t.size() && t[p] == u'"') {
            const qsizetype close = t.indexOf(u'"', p + 1);
            if (close < 0) {
                r.malformed = true;
                item = t.mid(p + 1);
                p = t.size();
            } else {
                item = t.mid(p + 1, close - p - 1);
                quoted = true;
                p = close + 1;
            }
        } else {
            const qsizetype start = p;
            while (p < t.size() && t[p] != u',' && !at_line_end(t, p))
                ++p;
            item = t.mid(start, p - start).trimmed();
        }
        while (p < t.size() && t[p] != u',' && !at_line_end(t, p)) {
            if (t[p] != u' ' && t[p] != u'\t')
                r.malformed = true; // text after a closing quote
            ++p;
        }
        if (r.count < int(r.items.size())) {
            r.items[r.count] = item;
            r.quoted[r.count] = quoted;
        } else {
            r.malformed = true;
        }
        ++r.count;
        if (p < t.size() && t[p] == u',') {
            ++p;
            continue;
        }
        if (at_line_end(t, p))
            skip_line_end(t, p);
        return true;
    }
}

bool numbers(const Record& r, int n)
{
    for (int i = 0; i < n; ++i)
        if (r.quoted[i] || !digits(r.items[i]) || r.items[i].size() > 6)
            return false;
    return true;
}

struct FileRead {
    bool header = false; // the first record is a header of three numbers
    bool more = false;   // any record after the header, readable or not
};

// Stores an entry line (week, day, start, text; further items ignored) as the next entry of
// its day. The numbers are read as Input # reads them, by their leading value, so a line is
// dropped only for a day outside 1..7, a missing text or a full day.
void add_entry(const Record& r, int column, int slot, std::array<int, 8>& count)
{
    if (r.count < 4)
        return;
    const double day = vb::val(r.items[1].toString());
    if (day < 1 || day >= 8 || count[int(day)] >= YearRecords::max_entry)
        return;
    const int start = int(std::clamp(vb::val(r.items[2].toString()), 0.0, 9999.0));
    year_records(column, slot, int(day), ++count[int(day)]) = cellstr::start_text(start) + r.items[3].toString();
}

// Loads one week file into year_records(column, slot, ...). The entries of a day fill its
// list from entry 1 in file order. A first line that is no header is read as an entry line.
// Raises when the file cannot be read.
FileRead load_week_file(const QString& path, int column, int slot)
{
    const QString text = sys::decode_1252(sys::read_all(path));
    const QStringView t(text);
    FileRead result;
    std::array<int, 8> count{};
    qsizetype p = 0;
    Record r;
    if (!read_record(t, p, r))
        return result;
    result.header = !r.malformed && r.count == 3 && numbers(r, 3);
    if (!result.header)
        add_entry(r, column, slot, count);
    while (read_record(t, p, r)) {
        result.more = true;
        add_entry(r, column, slot, count);
    }
    return result;
}

// Week files of the data folder that could not be read when they were loaded: writing one
// anew would destroy entries that never reached the store.
QSet<QString>& unread_files()
{
    static QSet<QString> paths;
    return paths;
}

// Loads a file of the listing. `own_path` is its path in the data folder, empty for a file of
// another folder. A data-folder file that held a readable header and nothing else is deleted;
// one that cannot be read is noted in unread_files() and skipped.
void load_listed_file(const QString& path, const WeekName& n, const QString& own_path)
{
    FileRead read;
    try {
        read = load_week_file(path, n.column, n.week);
    } catch (const vb::Error&) {
        if (!own_path.isEmpty())
            unread_files().insert(own_path);
        return;
    }
    if (own_path.isEmpty())
        return;
    unread_files().remove(own_path);
    if (read.header && !read.more) {
        try {
            sys::remove_file(path);
        } catch (const vb::Error&) {
        }
    }
}

bool same_folder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

// --- writing -------------------------------------------------------------------------------

bool english() { return ui_language == QLatin1String("eng"); }

// Writes the week file of (column, slot) under `year` through a temporary file. The dirty
// mark is cleared only once the file holding at least one entry is on disk; a failure is
// reported with the file name and leaves the mark. True when written.
bool write_week_file(int column, int slot, int year)
{
    if (view_only_mark() == QLatin1String("vis")) {
        data_changed = 0;
        return true;
    }
    sys::RecordWriter out;
    out.write_record({year, slot, column});
    bool any = false;
    for (int d = 1; d <= 7; ++d)
        for (int e = 1; e <= YearRecords::max_entry; ++e) {
            const QString s = year_records(column, slot, d, e);
            if (s.isEmpty())
                break;
            // a double quote would end the quoted text early: it is written as "'"
            out.write_record({slot, d, cellstr::start_minute(s), s.mid(4).replace(u'"', u'\'')});
            any = true;
        }
    const QString folder = week_folder();
    const QString name = week_file_name(year, slot, column);
    const QString old = old_week_file_name(year, slot, column);
    if (unread_files().contains(folder + name) || unread_files().contains(folder + old)) {
        report_error(75, QStringLiteral(" tksubs\\docsave ") + name);
        return false;
    }
    try {
        if (!sys::dir_exists(folder))
            sys::make_dir(folder.chopped(1));
        out.commit(folder + name);
        // a file of the older name form would be read after this one and overwrite it
        if (old != name && sys::exists(folder + old))
            sys::remove_file(folder + old);
    } catch (const vb::Error& e) {
        report_error(e.number(), QStringLiteral(" tksubs\\docsave ") + name);
        return false;
    }
    if (any)
        year_records(column, slot, 0, 0) = QString();
    return true;
}

// Writes every dirty (column, week) under its slot's week-year. False when a write failed
// (reported; that week and the rest keep their marks). `homeless` tells of a dirty slot
// outside the window, which has no file to go to.
bool write_dirty_weeks(bool& homeless)
{
    homeless = false;
    for (int c = 1; c <= column_count; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w) {
            if (!year_records.is_dirty(c, w) || w == lent_week_slot)
                continue;
            const int y = week_slot_year(w);
            if (y == 0)
                homeless = true;
            else if (!write_week_file(c, w, y))
                return false;
        }
    return true;
}

bool dirty_elsewhere(int column, int slot)
{
    for (int c = 1; c <= YearRecords::max_column; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w)
            if ((c != column || w != slot) && w != lent_week_slot && year_records.is_dirty(c, w))
                return true;
    return false;
}

} // namespace

void TksubsForm::docsave(int column, int week, int year)
{
    if (column != 0 || week != 0) {
        if (column < 1 || column > YearRecords::max_column || week < 1 || week > YearRecords::max_week) {
            report_error(9, QStringLiteral(" tksubs\\docsave"));
            return;
        }
        // a past week lent to the past-records view belongs to no file of the window
        if (week == lent_week_slot)
            return;
        // the slot's own week-year; a caller's year only for a slot outside the window
        int y = week_slot_year(week);
        if (y == 0 && year > 2000)
            y = year;
        if (y == 0) {
            report_error(9, QStringLiteral(" tksubs\\docsave"));
            return;
        }
        if (write_week_file(column, week, y) && !dirty_elsewhere(column, week))
            data_changed = 0;
        return;
    }

    Label1().caption = english() ? QStringLiteral("ending program") : QStringLiteral("Programm wird beendet !");
    if (!data_changed)
        return;
    Label1().caption = english() ? QStringLiteral("saving data") : QStringLiteral("Daten werden gespeichert !");
    bool homeless = false;
    if (write_dirty_weeks(homeless) && !homeless)
        data_changed = 0; // otherwise it stays set for what was not written
}

void DateienForm::datladen(const QString& key)
{
    const QString folder = week_folder();

    if (key.isEmpty()) {
        // Erasing the store would lose what is not saved yet: it is written first, and when
        // that fails (reported) the store stays as it is.
        if (data_changed) {
            bool homeless = false;
            if (!write_dirty_weeks(homeless))
                return;
            data_changed = 0;
        }
        const QDate last_week = cal::today().addDays(-7);
        first_week_key() = QStringLiteral("%1%2").arg(cal::iso_week_year(last_week)).arg(cal::iso_week(last_week), 2, 10, QChar(u'0'));
        QStringList names;
        try {
            names = sys::list_files(folder, QStringLiteral("*.tkx"));
        } catch (const vb::Error&) {
        }
        if (names.size() > 3100) {
            int number = 45;
            tksubs.message(number, QStringLiteral("3.000"));
        }
        year_records.reset();
        lent_week_slot = 0;
        unread_files().clear();
        set_week_slot_years(last_week);
        last_sync_time() = QStringLiteral("01.01.2000");
        QDateTime newest(QDate(2000, 1, 1), QTime(0, 0));
        for (const QString& name : names) {
            WeekName n;
            if (!parse_week_name(name, n) || week_slot_year(n.week) != n.year)
                continue;
            const QString path = folder + name;
            load_listed_file(path, n, path);
            try {
                const QDateTime t = sys::mtime(path);
                if (t > newest) {
                    newest = t;
                    last_sync_time() = sys::mtime_text(path);
                }
            } catch (const vb::Error&) {
            }
        }
        return;
    }

    // one past week, from the folder that main.File1 lists
    WeekName past;
    if (!parse_week_name(key + QStringLiteral("_01.tkx"), past))
        return;
    const int w = past.week;
    give_back_lent_slot();
    // The slot's window week must neither be lost nor reach the past week's files: its
    // unsaved columns are written first, then the slot holds the past week under its year.
    for (int c = 1; c <= YearRecords::max_column; ++c)
        if (year_records.is_dirty(c, w) && week_slot_year(w) != 0 && !write_week_file(c, w, week_slot_year(w)))
            return;
    for (int c = 1; c <= YearRecords::max_column; ++c)
        year_records.clear_week(c, w);
    set_week_slot_year(w, past.year);
    lent_week_slot = w;

    auto& file1 = main.File1();
    const QString from = with_slash(file1.path());
    const bool own_folder = same_folder(from, folder);
    for (int i = 0; i < file1.list_count(); ++i) {
        const QString name = file1.list(i);
        WeekName n;
        if (name.left(7) == key && parse_week_name(name, n))
            load_listed_file(from + name, n, own_folder ? folder + name : QString());
    }
}

void DateienForm::give_back_lent_slot()
{
    const int w = lent_week_slot;
    if (w == 0)
        return;
    lent_week_slot = 0;
    for (int c = 1; c <= YearRecords::max_column; ++c)
        year_records.clear_week(c, w);
    // the year of week w in the one-year window that begins with first_week_key
    int year = 0;
    const QString first = first_week_key();
    const QDate monday = cal::monday_of_iso_week(vb::left(first, 4).toInt(), vb::right(first, 2).toInt());
    for (int k = 0; monday.isValid() && k < 52 && year == 0; ++k) {
        int y = 0;
        if (monday.addDays(3 + 7 * k).weekNumber(&y) == w)
            year = y;
    }
    set_week_slot_year(w, year);
    if (year == 0)
        return;
    const QString folder = week_folder();
    QStringList names;
    try {
        names = sys::list_files(folder, QStringLiteral("*.tkx"));
    } catch (const vb::Error&) {
    }
    for (const QString& name : names) {
        WeekName n;
        if (parse_week_name(name, n) && n.week == w && n.year == year)
            load_listed_file(folder + name, n, folder + name);
    }
}

} // namespace planner

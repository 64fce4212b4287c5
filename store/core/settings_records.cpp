// The settings file "tk.ini": its defaults and the reading of its records.
#include "store/core/settings_records.h"

#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"

#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace planner::inifile {

QString ini_path() { return sys::program_folder() + QStringLiteral("tk.ini"); }

// A file can be created in the folder (tried, not guessed from permission bits): ".probe.~XXXXX",
// made and removed at once (a kill in between leaves it to the load's clean-up).
bool folder_writable(const QString& folder)
{
    if (!sys::dir_exists(folder))
        return false;
    QByteArray name;
    // The created file's name comes back in `name`, which the unlink right after needs; a negative
    // descriptor means the folder refused the create, and the answer is false.
    const int fd = sys::create_unique(QFile::encodeName(folder + QStringLiteral(".probe")), name, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

// The values of a line 11: after the one-character tag and its comma, every value that a
// comma ends, rounded half to even; values after the 28th are ignored.
QVector<Long> scan_hours(const QString& line)
{
    QVector<Long> values;
    // p holds the 1-based position of the comma that opened the current value, starting at the one
    // after the tag; for "X,480,1020," the commas at 6 and 11 give mid(3, 3) = "480" and mid(7, 4)
    // = "1020", and text after the last comma is never taken.
    int p = 2;
    for (int i = 3; i <= vb::len(line) && values.size() < 28; ++i) {
        // line[i - 1] turns the 1-based position i into QString's 0-based index.
        if (line[i - 1] == u',') {
            values << vb::clng(vb::val(vb::mid(line, p + 1, i - p - 1)));
            p = i;
        }
    }
    return values;
}

// Value k (0-based) goes to weekday 1 + k / 4, field 5 + k % 4.
void apply_hours(const QVector<Long>& values)
{
    // With 28 values, k = 0..27 fill weekdays 1..7 with fields 5..8 each; k = 5, for example,
    // lands on weekday 2, field 6.
    for (int k = 0; k < values.size(); ++k)
        opening_hours(1 + k / 4, 5 + k % 4) = values[k];
}

// ---- record defaults ----

void default_font_and_flags() { lock_marking() = 1; }

void default_group1()
{
    // Any language other than exactly "eng" gets the German group names.
    const bool eng = ui_language == QStringLiteral("eng");
    group_table(1, 0) = eng ? QStringLiteral("group-1") : QStringLiteral("Gruppe-1");
    group_table(1, 1) = eng ? QStringLiteral("group") : QStringLiteral("Gruppe");
    group_table(1, 2) = eng ? QStringLiteral("group-2") : QStringLiteral("Gruppe-2");
    group_table(1, 3) = eng ? QStringLiteral("group-3") : QStringLiteral("Gruppe-3");
}

void default_colour_indexes()
{
    column_colour_index(1) = 4;
    column_colour_index(2) = 1;
    column_colour_index(3) = 6;
}

void default_time_model()
{
    // Start and end are minutes of the day (480 is 8:00, 1020 is 17:00), matching what the
    // day-start record stores in fields 2 and 3; field 1 is the slot length.
    day_grid(2) = 480;
    day_grid(3) = 1020;
    day_grid(1) = 15;
    day_grid(4) = 480;
}

void default_day_codes()
{
    for (int d = 1; d <= 7; ++d)
        day_code(d) = QStringLiteral("1100");
}

// shown_day_code from day_code, the counts of shown and collapsed weekdays; a day code whose
// value is 0 becomes "1100" (the shown code keeps what was read).
void derive_day_codes()
{
    // Only the first character counts: '1' is shown, '0' is collapsed, and any other first
    // character counts as neither.
    int shown = 0;
    int collapsed = 0;
    for (int d = 1; d <= 7; ++d) {
        shown_day_code(d) = day_code(d);
        const QString first = vb::left(day_code(d), 1);
        if (first == u'1')
            ++shown;
        else if (first == u'0')
            ++collapsed;
        // Only a code whose value is 0, such as "0000", is reset; "0100" has value 100 and stays,
        // while shown_day_code keeps "0000".
        if (vb::val(day_code(d)) == 0)
            day_code(d) = QStringLiteral("1100");
    }
    open_day_count() = shown;
    closed_day_count() = collapsed;
}

// ---- reading ----

bool is_slot_length(int n) { return n == 10 || n == 15 || n == 20 || n == 30 || n == 60; }
bool in_day(Long minutes) { return minutes >= 0 && minutes <= 1440; }


void read_records(IniRecords& ini)
{
    const bool eng = ui_language == QStringLiteral("eng");
    // Each reader checks every value before assigning any, so a reader that returns false has left
    // the model as it was.
    ini.record(
            eng ? QStringLiteral("font size, delete warning, lock marking") : QStringLiteral("Schriftgröße, Löschwarnung, Sperrmarkierung"),
        [&] {
            sys::RecordReader r = ini.items(1);
            // The leading item is read and discarded, as in every record reader below.
            r.input_item();
            const QString font = r.input_item();
            const vb::Integer warning = r.input_number();
            const vb::Integer marking = r.input_number();
            font_size_code() = font;
            delete_warning() = warning;
            lock_marking() = marking;
            return true;
        },
        default_font_and_flags);

    for (int g = 1; g <= 6; ++g) {
        ini.record(
            (eng ? QStringLiteral("names of group %1") : QStringLiteral("Namen der Gruppe %1")).arg(g),
            [&] {
                // Groups 1..6 come from records 2..7.
                sys::RecordReader r = ini.items(1 + g);
                r.input_item();
                QString names[4];
                for (QString& n : names)
                    n = r.input_item();
                for (int i = 0; i < 4; ++i)
                    group_table(g, i) = i > 0 && names[i] == QStringLiteral("xxx") ? QString() : names[i];
                return true;
            },
            [g] {
                // Only group 1 has a default; groups 2..6 keep what they held.
                if (g == 1)
                    default_group1();
            });
    }

    ini.record(
            eng ? QStringLiteral("column colours") : QStringLiteral("Spaltenfarben"),
        [&] {
            sys::RecordReader r = ini.items(8);
            r.input_item();
            Long index[3];
            for (Long& i : index) {
                i = vb::clng(r.input_number());
                // One index outside 1..18 rejects all three, since the loop returns before any
                // colour is assigned.
                if (i < 1 || i > 18) // the 18 colour swatches
                    return false;
            }
            for (int c = 1; c <= 3; ++c)
                column_colour_index(c) = index[c - 1];
            return true;
        },
        default_colour_indexes);

    ini.record(
            eng ? QStringLiteral("day start, day end, slot length") : QStringLiteral("Tagesbeginn, Tagesende, Taktung"),
        [&] {
            sys::RecordReader r = ini.items(9);
            r.input_item();
            const vb::Integer start = r.input_number();
            const vb::Integer end = r.input_number();
            const vb::Integer length = r.input_number();
            // Example: start 480, end 1020, length 15 gives 540 / 15 + 1 = 37 rows, within 150;
            // the double division also rejects a span that only falls just past 150 rows in the
            // fraction.
            if (!is_slot_length(length) || !in_day(start) || !in_day(end) || start >= end
                || (end - start) / double(length) + 1 > 150)
                return false;
            day_grid(2) = start;
            day_grid(3) = end;
            day_grid(1) = length;
            return true;
        },
        default_time_model);

    ini.record(
            eng ? QStringLiteral("screen format") : QStringLiteral("Bildschirmformat"),
        [&] {
            sys::RecordReader r = ini.items(10);
            r.input_item();
            // A format that does not match becomes "180", and the record still counts as read.
            screen_format() = valid_screen_format(r.input_item());
            return true;
        },
        [] { screen_format() = QStringLiteral("180"); });

    ini.record(
            eng ? QStringLiteral("opening hours") : QStringLiteral("Öffnungszeiten"),
        [&] {
            const QVector<Long> values = scan_hours(ini.line(11));
            for (Long v : values)
                if (!in_day(v))
                    return false;
            apply_hours(values); // fewer than 28 values leave the rest as they were
            // An empty line applies nothing and is rejected.
            return !values.isEmpty();
        },
        [] { apply_hours(scan_hours(default_hours_line)); });

    ini.record(
            eng ? QStringLiteral("shown weekdays") : QStringLiteral("angezeigte Wochentage"),
        [&] {
            // Each code is exactly four characters, each 0 or 1.
            static const QRegularExpression code(QStringLiteral("^[01]{4}$"));
            sys::RecordReader r = ini.items(13);
            r.input_item();
            QString codes[7];
            for (QString& c : codes) {
                c = r.input_item();
                if (!code.match(c).hasMatch())
                    return false;
            }
            for (int d = 1; d <= 7; ++d)
                day_code(d) = codes[d - 1];
            return true;
        },
        default_day_codes);
    // This runs after the weekday record whether it was read or defaulted, so the counts follow
    // the codes actually in place.
    derive_day_codes();

    for (int k = 1; k <= 6; ++k) {
        ini.record(
            (eng ? QStringLiteral("week pattern %1") : QStringLiteral("Wochenmuster %1")).arg(k),
            [&] {
                // Patterns 1..6 come from records 14..19: the first item after the tag is the
                // week's pattern, and the next seven are the weekdays 1..7.
                sys::RecordReader r = ini.items(13 + k);
                r.input_item();
                QString row[8];
                for (QString& s : row)
                    s = r.input_item();
                pattern_week(k) = row[0];
                for (int d = 1; d <= 7; ++d)
                    week_column_pattern(d, k) = row[d];
                return true;
            },
            [] {}); // the six-week table has no default
    }
}

QString valid_screen_format(const QString& text)
{
    // "17" and "240" pass, while "190" and "1800" fall back to "180".
    static const QRegularExpression format(QStringLiteral("^(15|17|18|22|24|27)[0-9]?$"));
    return format.match(text).hasMatch() ? text : QStringLiteral("180");
}

} // namespace planner::inifile

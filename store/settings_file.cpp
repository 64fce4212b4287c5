// The settings file "tk.ini": 21 lines, one record each, read by line position.
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "store/core/week_file_state.h"
#include "platform/forms/runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QVector>

namespace planner {

namespace {

QString ini_path() { return sys::program_folder() + QStringLiteral("tk.ini"); }

// A file can be created in the folder (tried, not guessed from permission bits).
bool folder_writable(const QString& folder)
{
    if (!sys::dir_exists(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral(".probe-XXXXXX"));
    return probe.open();
}

// Line 11 of the defaults: the tag and seven days of 480, 720, 720, 1020, each value
// followed by a comma.
const QString default_hours_line = QStringLiteral("5,") + QStringLiteral("480,720,720,1020,").repeated(7);

// The values of a line 11: after the one-character tag and its comma, every value that a
// comma ends, rounded half to even; values after the 28th are ignored.
QVector<Long> scan_hours(const QString& line)
{
    QVector<Long> values;
    int p = 2;
    for (int i = 3; i <= vb::len(line) && values.size() < 28; ++i) {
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
    for (int k = 0; k < values.size(); ++k)
        opening_hours(1 + k / 4, 5 + k % 4) = values[k];
}

// ---- record defaults ----

void default_font_and_flags() { lock_marking() = 1; }

void default_group1()
{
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
    int shown = 0;
    int collapsed = 0;
    for (int d = 1; d <= 7; ++d) {
        shown_day_code(d) = day_code(d);
        const QString first = vb::left(day_code(d), 1);
        if (first == u'1')
            ++shown;
        else if (first == u'0')
            ++collapsed;
        if (vb::val(day_code(d)) == 0)
            day_code(d) = QStringLiteral("1100");
    }
    open_day_count() = shown;
    closed_day_count() = collapsed;
}

// ---- reading ----

bool is_slot_length(int n) { return n == 10 || n == 15 || n == 20 || n == 30 || n == 60; }
bool in_day(Long minutes) { return minutes >= 0 && minutes <= 1440; }

// The lines of the file; a record whose line is missing or unreadable takes its default.
class IniRecords {
public:
    explicit IniRecords(QStringList lines) : lines_(std::move(lines)) {}

    // Line n (1-based); error 62 when the file ends before it.
    QString line(int n) const
    {
        if (n > lines_.size())
            vb::raise(62);
        return lines_[n - 1];
    }
    // The items of line n as Input # reads them, the tag first.
    sys::RecordReader items(int n) const { return sys::RecordReader::from_bytes(sys::encode_1252(line(n))); }

    // Runs read (which sets the variables and returns true only for a sound record);
    // otherwise, or on a run-time error, the default.
    template <class Read, class Default>
    void record(const QString& what, Read read, Default fallback)
    {
        bool sound = false;
        try {
            sound = read();
        } catch (const vb::Error&) {
        }
        if (!sound) {
            fallback();
            defaulted << what;
        }
    }

    // The settings that were not read and took their defaults (or stayed empty).
    QStringList defaulted;

private:
    QStringList lines_;
};

void read_records(IniRecords& ini)
{
    const bool eng = ui_language == QStringLiteral("eng");
    ini.record(
            eng ? QStringLiteral("font size, delete warning, lock marking") : QStringLiteral("Schriftgröße, Löschwarnung, Sperrmarkierung"),
        [&] {
            sys::RecordReader r = ini.items(1);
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
            screen_format() = TksubsForm::valid_screen_format(r.input_item());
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
            return !values.isEmpty();
        },
        [] { apply_hours(scan_hours(default_hours_line)); });

    ini.record(
            eng ? QStringLiteral("shown weekdays") : QStringLiteral("angezeigte Wochentage"),
        [&] {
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
    derive_day_codes();

    for (int k = 1; k <= 6; ++k) {
        ini.record(
            (eng ? QStringLiteral("week pattern %1") : QStringLiteral("Wochenmuster %1")).arg(k),
            [&] {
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

} // namespace

QString TksubsForm::valid_screen_format(const QString& text)
{
    static const QRegularExpression format(QStringLiteral("^(15|17|18|22|24|27)[0-9]?$"));
    return format.match(text).hasMatch() ? text : QStringLiteral("180");
}

void TksubsForm::init_basic()
{
    default_day_codes();
    derive_day_codes();
    default_group1();
    screen_format() = QStringLiteral("180");
    default_time_model();
    default_colour_indexes();
    lock_marking() = 1;
    apply_hours(scan_hours(default_hours_line));
}

void TksubsForm::iniladen()
{
    program_folder = sys::program_folder();
    data_folder = sys::data_folder();
    const bool eng = ui_language == QStringLiteral("eng");
    try {
        if (!sys::dir_exists(data_folder))
            sys::make_dir(program_folder + QStringLiteral("daten"));
    } catch (const vb::Error&) {
    }
    if (!folder_writable(data_folder))
        forms::msgbox((eng ? QStringLiteral("The data folder\n    %1\ncannot be created or written. Appointments "
                                            "cannot be saved until this is mended.")
                           : QStringLiteral("Der Datenordner\n    %1\nkann nicht angelegt oder beschrieben werden. "
                                            "Termine können erst gespeichert werden, wenn das behoben ist."))
                          .arg(QDir::toNativeSeparators(data_folder)),
                      eng ? QStringLiteral("data folder") : QStringLiteral("Datenordner"));

    const QString path = ini_path();
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) {
        int number = 1;
        message(number, QString());
        init_basic();
    } else {
        QStringList lines;
        QByteArray bytes;
        bool readable = !file.isDir();
        try {
            if (readable) {
                bytes = sys::read_all(path);
                sys::RecordReader in = sys::RecordReader::from_bytes(bytes);
                while (!in.eof())
                    lines << in.line_input();
            }
        } catch (const vb::Error&) {
            readable = false;
        }
        IniRecords ini(readable ? lines : QStringList());
        read_records(ini);
        if (!readable) {
            forms::msgbox((eng ? QStringLiteral("The settings file\n    %1\ncannot be read. The program starts with "
                                                "the default settings.")
                               : QStringLiteral("Die Einstellungsdatei\n    %1\nkann nicht gelesen werden. Das Programm "
                                                "startet mit den Grundeinstellungen."))
                              .arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("tk.ini"));
        } else if (!ini.defaulted.isEmpty()) {
            // the file is rewritten with the defaults at the next save of the settings
            const bool copied = keep_damaged_copy(data_folder, QStringLiteral("tk.ini"), bytes);
            QString text = eng ? QStringLiteral("The settings file tk.ini is incomplete or damaged. These settings "
                                                "could not be read and start with their defaults:")
                               : QStringLiteral("Die Einstellungsdatei tk.ini ist unvollständig oder beschädigt. "
                                                "Diese Einstellungen konnten nicht gelesen werden und beginnen mit "
                                                "ihren Grundwerten:");
            for (const QString& what : ini.defaulted)
                text += QStringLiteral("\n    ") + what;
            if (copied)
                text += (eng ? QStringLiteral("\n\nAn unchanged copy of the file is kept in the folder\n    %1")
                             : QStringLiteral("\n\nEine unveränderte Kopie der Datei liegt im Ordner\n    %1"))
                            .arg(QDir::toNativeSeparators(damaged_folder(data_folder)));
            forms::msgbox(text, QStringLiteral("tk.ini"));
        }
    }

    try {
        if (settings_hooks.docinlabels)
            settings_hooks.docinlabels();
        if (settings_hooks.zeitbalken)
            settings_hooks.zeitbalken(day_grid(2));
        const double rows = (day_grid(3) - day_grid(2)) / day_grid(1) + 1;
        if (rows < 18) {
            if (settings_hooks.hide_time_scroll_bars)
                settings_hooks.hide_time_scroll_bars();
        } else if (settings_hooks.set_time_scroll_max) {
            settings_hooks.set_time_scroll_max(vb::cint(rows - 16));
        }
    } catch (const vb::Error&) {
        // the reader ends silently on an unexpected error
    }
}

void DateienForm::inispeichern()
{
    if (PasswoidForm::is_client()) {
        passwoid.clientschreiben();
        return;
    }
    const bool written = trap(QStringLiteral(" dat\\inispeichern"), [] {
        // a double quote cannot stand inside a quoted item
        auto q = [](const QString& s) { return vb::replace(s, QStringLiteral("\""), QStringLiteral("'")); };
        auto column = [&](int g, int c) {
            const QString name = group_table(g, c);
            return name.isEmpty() ? QStringLiteral("xxx") : q(name);
        };
        auto button = [&](int g) {
            const auto& caption = tksubs.settings_hooks.group_button_caption;
            return q(caption ? caption(g) : group_table(g, 0));
        };

        sys::RecordWriter w;
        w.write_record({1, q(font_size_code()), int(delete_warning()), int(lock_marking())});
        for (int g = 1; g <= 6; ++g)
            w.write_record({2, q(group_table(g, 0)), column(g, 1), column(g, 2), column(g, 3)});
        w.write_record({3, column_colour_index(1), column_colour_index(2), column_colour_index(3)});
        w.write_record({3, int(day_grid(2)), int(day_grid(3)), int(day_grid(1))});
        w.write_record({4, q(screen_format())});
        QString hours = QStringLiteral("5,");
        for (int d = 1; d <= 7; ++d)
            for (int f = 5; f <= 8; ++f)
                hours += QString::number(opening_hours(d, f)) + u',';
        w.print_line(hours);
        w.write_record({6, 0});
        w.write_record({7, q(day_code(1)), q(day_code(2)), q(day_code(3)), q(day_code(4)), q(day_code(5)),
                        q(day_code(6)), q(day_code(7))});
        for (int k = 1; k <= 6; ++k) {
            w.write_record({8, q(pattern_week(k)), q(week_column_pattern(1, k)), q(week_column_pattern(2, k)),
                            q(week_column_pattern(3, k)), q(week_column_pattern(4, k)), q(week_column_pattern(5, k)),
                            q(week_column_pattern(6, k)), q(week_column_pattern(7, k))});
        }
        w.write_record({9, 999, 999, 999});
        w.write_record({11, button(1), button(2), button(3), button(4), button(5), button(6)});
        w.commit(ini_path());
    });
    if (!written)
        return;
    settings_changed_mark().clear();
    // stations share the password file: its password and name stay as another one set them
    if (edition_flag() == QStringLiteral("netzversion") && !PasswoidForm::is_client())
        passwoid.take_shared_password();
    passwoid.pwaschreiben();
}

} // namespace planner

// The settings file "tk.ini": 21 lines, one record each, read by line position.
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/settings_records.h"
#include "store/tksubs.h"
#include "store/core/week_file_state.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"
#include "platform/forms/runtime.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

namespace planner {

using namespace inifile;

// Forwards to the inifile rule, so the window and the settings reader judge a screen format the
// same way.
QString TksubsForm::valid_screen_format(const QString& text) { return inifile::valid_screen_format(text); }

// The settings used when no tk.ini exists; iniladen calls it only in that case.
void TksubsForm::init_basic()
{
    default_day_codes();
    derive_day_codes();
    default_group1();
    screen_format() = QStringLiteral("180");
    default_time_model();
    default_colour_indexes();
    lock_marking() = 1;
    // The default opening hours go through the same scan and apply steps, in that order, as the
    // hours read from a file.
    apply_hours(scan_hours(default_hours_line));
}

void TksubsForm::iniladen()
{
    program_folder = sys::program_folder();
    data_folder = sys::data_folder();
    const bool eng = ui_language == QStringLiteral("eng");
    // If the data folder is missing, the folder "daten" under the program folder is made; an error
    // here is ignored, and the writability check below tells the user.
    try {
        if (!sys::dir_exists(data_folder))
            sys::make_dir(program_folder + QStringLiteral("daten"));
    } catch (const vb::Error&) {
    }
    // Only a message: loading goes on, and appointments simply cannot be saved yet.
    if (!folder_writable(data_folder))
        forms::msgbox((eng ? QStringLiteral("The data folder\n    %1\ncannot be created or written. Appointments "
                                            "cannot be saved until this is mended.")
                           : QStringLiteral("Der Datenordner\n    %1\nkann nicht angelegt oder beschrieben werden. "
                                            "Termine können erst gespeichert werden, wenn das behoben ist."))
                          .arg(QDir::toNativeSeparators(data_folder)),
                      eng ? QStringLiteral("data folder") : QStringLiteral("Datenordner"));

    const QString path = ini_path();
    const QFileInfo file(path);
    // Only a path that is neither a file nor a dangling link counts as absent. A broken link takes
    // the read path, fails there and is reported, instead of silently getting the defaults.
    if (!file.exists() && !file.isSymLink()) {
        int number = 1;
        message(number, QString());
        init_basic();
    } else {
        QStringList lines;
        QByteArray bytes;
        // A directory at the settings path is never read and counts as unreadable.
        bool readable = !file.isDir();
        try {
            if (readable) {
                bytes = sys::read_all(path);
                sys::RecordReader in = sys::RecordReader::from_bytes(bytes);
                while (!in.eof())
                    lines << in.line_input();
            }
        } catch (const vb::Error&) {
            // Any read error discards the lines already read, so a half-read file is never taken
            // for a short one.
            readable = false;
        }
        // When unreadable, the records are read from an empty list, so every setting comes from
        // the handling of absent lines.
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

    // the week view's headers, time axis and scroll bars, once the program has started:
    // reading or writing the settings never loads the main window
    if (!main.loaded())
        return;
    try {
        docinlabels();
        zeitbalken(day_grid(2));
        // Rows of the day grid, from start, end and slot length in minutes. For example, 480 to
        // 1080 with 30 gives 600 / 30 + 1 = 21 rows; that is at least 18, so both scroll bars get
        // a maximum of 21 - 16 = 5.
        const double rows = (day_grid(3) - day_grid(2)) / day_grid(1) + 1;
        if (rows < 18) {
            main.VScroll1().visible = false;
            Arzt2.VScroll1().visible = false;
        } else {
            main.VScroll1().set_max(vb::cint(rows - 16));
            Arzt2.VScroll1().set_max(vb::cint(rows - 16));
        }
    } catch (const vb::Error&) {
        // the reader ends silently on an unexpected error
    }
}

void DateienForm::inispeichern()
{
    // A client station keeps its settings through passwoid and writes no tk.ini.
    if (PasswoidForm::is_client()) {
        passwoid.clientschreiben();
        return;
    }
    // If the trap reports a failure, the changed mark stays set, so TksubsForm::save_all still
    // reports the settings as unsaved.
    const bool written = trap(QStringLiteral(" dat\\inispeichern"), [] {
        // a double quote cannot stand inside a quoted item
        auto q = [](const QString& s) { return vb::replace(s, QStringLiteral("\""), QStringLiteral("'")); };
        auto column = [&](int g, int c) {
            const QString name = group_table(g, c);
            // An empty column name is stored as "xxx", so its field is never empty.
            return name.isEmpty() ? QStringLiteral("xxx") : q(name);
        };
        // Button captions come from the main window when it is loaded; before that, from the group
        // table.
        auto button = [&](int g) { return q(main.loaded() ? main.Command2(g).caption : group_table(g, 0)); };

        sys::RecordWriter w;
        // Records are read back by line position, so their order and count must stay: 1 + 6 + 2 +
        // 1 + 1 + 1 + 1 + 6 + 1 + 1 = 21 lines.
        w.write_record({1, q(font_size_code()), int(delete_warning()), int(lock_marking())});
        for (int g = 1; g <= 6; ++g)
            w.write_record({2, q(group_table(g, 0)), column(g, 1), column(g, 2), column(g, 3)});
        w.write_record({3, column_colour_index(1), column_colour_index(2), column_colour_index(3)});
        // The second record 3 holds the day grid's start, end and slot length.
        w.write_record({3, int(day_grid(2)), int(day_grid(3)), int(day_grid(1))});
        w.write_record({4, q(screen_format_to_store())});
        // Record 5 is built by hand: for each of the 7 days, fields 5 to 8, so 28 numbers, each
        // followed by a comma, the last one too.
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
        // Nothing reaches tk.ini before this commit.
        w.commit(ini_path());
    });
    if (!written)
        return;
    // Cleared only after a successful write.
    settings_changed_mark().clear();
    // stations share the password file: its password and name stay as another one set them
    if (edition_flag() == QStringLiteral("netzversion") && !PasswoidForm::is_client())
        passwoid.take_shared_password();
    passwoid.pwaschreiben();
}

} // namespace planner

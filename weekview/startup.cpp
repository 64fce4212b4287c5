// The program's start-up (the main window's load handler), the main window's activate and
// unload handlers, and the small panel preparations the start-up calls.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/system/left_files.h"
#include "platform/system/staff_folder.h"
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "settings/sprachen.h"
#include "settings/station_file.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/instance_lock.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "store/tksubs2.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

namespace planner {

namespace {

bool is_client() { return vb::left(station_role(), 6) == QStringLiteral("client"); }

} // namespace

void MainForm::wire_startup()
{
    Timer1_->on_timer = [this] { Timer1_Timer(); };
    Timer2_->on_timer = [this] { Timer2_Timer(); };
    Timer3_->on_timer = [this] { Timer3_Timer(); };
    mnuspeichern_->on_click = [this] { mnuspeichern_Click(); };
    mnuende_->on_click = [this] { mnuende_Click(); };
    mnu_up_->on_click = [this] { mnu_up_Click(); };
    for (const auto& [i, item] : mnubild_.items())
        item->on_click = [this, i] { mnubild_Click(i); };
}

void MainForm::Form_Load()
{
    startup_finished = false;
    install_error_sink();

    ui_language = QStringLiteral("deu");
    column_count = 18;
    station_role() = QStringLiteral("master");
    // The edition belongs to the installation; the role to the station, from its command line.
    if (!station_role_argument().isEmpty())
        station_role() = station_role_argument();
    if (station_setting(QStringLiteral("edition")).compare(QStringLiteral("netzversion"), Qt::CaseInsensitive) == 0)
        edition_flag() = QStringLiteral("netzversion");
    // English is the installation's choice, made in its station file.
    if (station_setting(QStringLiteral("language")).compare(QStringLiteral("eng"), Qt::CaseInsensitive) == 0)
        ui_language = QStringLiteral("eng");
    // the station file is the installation's only switch: a line it does not take is named
    if (const QStringList odd = station_lines_not_understood(); !odd.isEmpty()) {
        const bool english = ui_language == QStringLiteral("eng");
        QString text = english ? QStringLiteral("These lines of the file kolvana_station.txt are not understood "
                                                "and change nothing:")
                               : QStringLiteral("Diese Zeilen der Datei kolvana_station.txt versteht das Programm "
                                                "nicht; sie bleiben ohne Wirkung:");
        for (const QString& line : odd)
            text += QStringLiteral("\n    ") + line;
        forms::msgbox(text, english ? QStringLiteral("station file") : QStringLiteral("Stationsdatei"));
    }
    // a program folder its group may write and others may not is the staff's: what this user
    // makes there the next one must be able to change, and nobody else may read
    sys::share_with_group_of(sys::program_folder());
    if (edition_flag() != QStringLiteral("netzversion") && !claim_data_folder())
        forms::end_program(1);
    // what a kill left of the planner's own temporaries in the program folder goes once it is a
    // minute old (a station of the network edition writing there now made its own a moment ago)
    sys::remove_left_temporaries(sys::program_folder());

    // The week files are the only copy of the appointments: when the start-up fails before
    // they are in the store, a later save would write an empty store over them.
    bool files_loaded = false;
    const bool completed = trap(QStringLiteral(" load"), [&] {
        if (is_client() || names_hidden())
            einstellsub();
        current_group = 1;
        group_table(0, 0) = vb::trim(vb::str(column_count / 3.0));
        gruppen_spez();

        QString pw;
        passwoid.pwalesen(pw);
        if (!pw.isEmpty()) {
            form_call_mode = 9;
            passwoid.show(forms::modal); // cancel ends the program
        }

        tksubs2.ber_fdays();
        tksubs.iniladen();
        if (is_client())
            passwoid.clientlesen(pw);
        tksubs.farben();

        screen_inches() = QStringLiteral("start");
        visible_rows = 17;
        check_format();
        einstell.tage_width();
        anzeigen_rest();
        Label20(1).caption = cal::short_date(cal::today());
        QString key;
        anzeigen_kw(key);
        highlight_row = 1;
        grenzen();
        dateien.datladen(QString());
        files_loaded = true;

        tksubs.unload();
        MonthView2().set_value(cal::today());
        hover_info_on();
        tksubs.docnachpw(day_grid(5));
        tksubs.write_sz();
        label_width(99);
        // The six-week table is renewed first, so that row 1 is this week's row.
        QString weeks;
        ber_kw(99, weeks);
        day_patterns(day_grid(9), 1) = QStringLiteral("111");
        redisplay_chain(RedisplayEnd::full);
        formname();
        entry_changed = false;
        search_mode = 1;
        tksubs.gruppen();
        // the shown group's button is marked as a group change marks it
        Command2(current_group).back_color = cell_palette(12);
        frame_sperren();
        anabmelden(1);
        Timer3().set_enabled(true);

        form_call_mode = 6;
        Timer1_Timer();
        form_call_mode = 0;

        double w = width(), h = height();
        resolut.fencent(w, h);
        left() = w;
        top() = h;
        Arzt2.load();
        Arzt2.left() = left();
        Arzt2.top() = top();
        Label24().caption = cal::hh_mm_ss(cal::now().time());
        typofliz();
        if (edition_flag() == QStringLiteral("netzversion"))
            dateien.kill_qz(); // a message file of an earlier day goes
        if (vb::right(screen_format(), 1) == QStringLiteral("2"))
            window_state() = 2;
        Frame15().move(1700, 5600);
        mnuex_overview().caption = QStringLiteral("Terminübersicht  Heute  ") + Label4(day_grid(9)).caption;
        mnuex_erinner().enabled = true;
        Command10().visible = true;
        mnuusb().enabled = true;
        remember_startup_settings();
        dateien.report_damaged_files();
    });
    if (!completed && !files_loaded) {
        forms::msgbox(QStringLiteral("Beim Programmstart ist ein Fehler aufgetreten, bevor die Termindaten "
                                     "geladen waren.\nDas Programm wird beendet, damit keine Termindaten "
                                     "überschrieben werden."));
        forms::end_program(1);
    }
    startup_finished = true;
}

void MainForm::Form_Activate()
{
    if (ui_language != QStringLiteral("deu"))
        sprachen.englisch();
}

void MainForm::Form_Unload(int& cancel)
{
    if (form_call_mode == 99)
        return;
    if (data_changed) {
        tksubs.docsave(0, 0, 0);
        dateien.Label1().caption.clear();
    }
    cancel = -1;
    mnuende_Click();
}

void MainForm::neustart()
{
    for (int d = 1; d <= 7; ++d)
        shown_day_code(d) = day_code(d);
    if (opening_hours(0, 0) == 0)
        einstell.tage_width();
    anzeigen_rest();
    label_width(99);
    tksubs.write_sz();
    // the shown week's grid on the new time axis before it is drawn or edited
    tksubs.docnachpw(day_grid(6));
    redisplay_chain(RedisplayEnd::settings_change);
    entry_changed = false;
    opening_hours(0, 0) = 0;
}

void MainForm::reload()
{
    trap(QStringLiteral(" reload"), [&] {
        anzeigen_rest();
        QString key;
        anzeigen_kw(key);
        Label5(highlight_row).back_style = 0; // the highlight moves to row 1
        highlight_row = 1;
        week_records.settle(); // the shown grid as it stands, before the store changes under it
        dateien.datladen(QString());
        Timer1_Timer();
        hover_info_on();
        tksubs.docnachpw(day_grid(5));
        label_width(99);
        tksubs.write_sz();
        redisplay_chain(RedisplayEnd::full);
        entry_changed = false;
        dateien.report_damaged_files();
    });
}

void MainForm::typofliz()
{
    if (edition_flag() != QStringLiteral("netzversion")) {
        Frame12().top = 5000;
        return;
    }
    mnuspeichern().visible = false;
    Frame12().visible = true;
    mnuex_mess().visible = true;
}

void MainForm::gruppen_spez()
{
    if (column_count >= 4)
        return;
    Option3(3).visible = false;
    Label22(6).visible = false;
}

void MainForm::frame_sperren()
{
    Combo2(1).clear();
    forms::ComboBox& weeks = Combo2(2);
    weeks.clear();
    for (int k = 1; k <= 50; ++k)
        weeks.add_item(QString::number(k));
    weeks.set_list_index(0);
}

void MainForm::anabmelden(int /*mode*/) {}

} // namespace planner

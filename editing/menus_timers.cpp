// The menu commands that save, exit, update and change the screen format; the window
// captions; the client station's menus; the main window's messages; the clock, autosave,
// recall-check and colon timers.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "recall_backup/erinner.h"
#include "settings/einstell.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "store/tksubs2.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

namespace planner {

namespace {

QString now_text() { return cal::hh_mm_ss(cal::now().time()); }

struct MainMessage {
    const char16_t* deu[9]; // line slots 1..8; nullptr leaves the slot empty
    const char16_t* eng[9];
    const char16_t* title_deu;
    const char16_t* title_eng;
    int buttons;
    int icon;
};

// Message 1 gets the error text at the end of line 2.
const MainMessage main_messages[] = {
    {{nullptr, u" Es ist ein Fehler aufgetreten ", u"  Error-Code :   ", nullptr,
      u"       Bitte teilen Sie uns diese Fehlermeldung mit - ", u" Sie erhalten umgehend eine kostenlose Berichtigung.",
      u" Kontakt: siehe Handbuch  -  vielen Dank !"},
     {nullptr, u" There has been an error ", u"  Error-Code :   ", nullptr, u"       Please inform us to this error message - ",
      u" You will receive a free rectification immediately.", u" Contact: see the manual  -  many thanks !"},
     u" Laufzeit-Fehler", u" Runtime Error", 1, 3},
    {{nullptr, u"Der Darstellungs-Modus wurde geändert. ", u"  ", u" Wenn dieser Modus beibehalten werden soll, mus das",
      u" Programm neu  gestartet werden, um eine fehlerfreie ", u" Darstellung zu erzielen !"},
     {nullptr, u" the display mode was changed  ", u"  ", u" If this mode should be maintained, the program",
      u" must be restarted for a flawless presentation !", u" "},
     u"  ", u"  ", 1, 1},
    {{nullptr, u" In der Erinnerungsliste", u"  ist ein Element aktiviert !", nullptr, u"  Aufruf mit:   Extras \\ Erinnerungsliste"},
     {nullptr, u" an element is activated", u" in the reminder list!", nullptr, u" call:   extras\\reminder list"},
     u"  ", u"  ", 1, 1},
};

} // namespace

void MainForm::message(int& n, const QString& text)
{
    QString lines[9];
    QString title;
    int buttons = 0, icon = 0;
    if (n >= 1 && n <= 3) {
        const MainMessage& m = main_messages[n - 1];
        buttons = m.buttons;
        icon = m.icon;
        const bool deu = ui_language == QStringLiteral("deu");
        if (deu || ui_language == QStringLiteral("eng")) {
            for (int i = 1; i <= 8; ++i)
                if (const char16_t* l = deu ? m.deu[i] : m.eng[i])
                    lines[i] = QString::fromUtf16(l);
            title = QString::fromUtf16(deu ? m.title_deu : m.title_eng);
            if (n == 1)
                lines[2] += text;
        }
    }
    const QString lf_cr = QStringLiteral("\n\r");
    QString joined = lines[1];
    for (int i = 2; i <= 8; ++i)
        joined += lf_cr + lines[i];
    // trailing empty lines go; a last line of blanks stays
    while (vb::trim(vb::right(joined, 2)) == lf_cr)
        joined.chop(2);
    double x = left() + 4000, y = top() + 2800;
    QString layout = QStringLiteral("210");
    nachricht.messein(joined, buttons, title, x, y, icon, layout);
    nachricht.show(forms::modal);
    n = message_answer;
}

void MainForm::mnuspeichern_Click()
{
    if (!data_changed && settings_changed_mark().isEmpty()) {
        int n = 4;
        tksubs.message(n, QString());
        return;
    }
    tksubs.unload();
    form_call_mode = 88;
    tksubs.show(forms::modal);
}

void MainForm::mnuende_Click()
{
    const int state = window_state();
    if (int(vb::val(vb::right(screen_format(), 1))) != state)
        screen_format() = vb::left(screen_format(), 2) + QString::number(state);
    // The layout of every start reports "changed": only a format or window state other than
    // the start-up's (a format the session chose for a small screen is not stored), or a
    // settings file still missing, needs the settings written.
    if (settings_changed_since_startup())
        settings_changed_mark() = QStringLiteral("1");
    anabmelden(2);
    enabled() = false;
    form_call_mode = 66;
    tksubs.unload();
    tksubs.show();
}

void MainForm::mnu_up_Click()
{
    int n = 41;
    tksubs.message(n, QString());
    if (n == btn_abbrechen)
        return;
    enabled() = false;
    form_call_mode = 66;
    tksubs.unload();
    form_call_mode = 199;
    tksubs.show();
}

void MainForm::mnubild_Click(int index)
{
    if (index == 1 || index == 99 || mnubild(index).checked)
        return;
    // An open entry would otherwise be stored into the week shown after the change.
    if (form_call_mode == 1 || form_call_mode == 2)
        Command4_Click(1);
    screen_inches() = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    check_format();
    if (screen_inches() != QStringLiteral("changed"))
        return;
    stored_screen_format().clear(); // the person's choice is the one the settings keep
    typofliz(); // the layout put the refresh panel back in place
    form_call_mode = 0;
    for (int d = 1; d <= 7; ++d)
        for (int k = 0; k <= 3; ++k)
            opening_hours(d, k) = 0;
    einstell.tage_width();
    anzeigen_rest();
    QString key;
    anzeigen_kw(key);
    grenzen();
    label_width(99);
    Label5(highlight_row).back_style = 0; // the highlight moves to row 1
    highlight_row = 1;
    redisplay_chain(RedisplayEnd::screen_format);
    double w = width(), h = height();
    resolut.fencent(w, h);
    left() = w;
    top() = h;
    Label24().caption = now_text();
    int n = 2;
    message(n, QString());
}

void MainForm::formname()
{
    const QString title = ui_language == QStringLiteral("eng") ? QStringLiteral("  Office  and  practical  organizer")
                                                               : QStringLiteral("  Büro + Praxis-Kolvana");
    QString text;
    if (station_role().isEmpty()) {
        const int n = std::max(0, int((48 - practice_name().size()) / 2));
        text = title + vb::space(n + 30) + practice_name();
    } else {
        text = title + vb::space(20) + practice_name() + vb::space(30) + station_role();
        if (station_role() == QStringLiteral("sub"))
            text += QStringLiteral("  / sub");
    }
    caption() = text;
    Arzt2.caption() = text;
}

void MainForm::einstellsub()
{
    mnuex_praxis().enabled = false;
    mnubackup().enabled = false;
    mnu_up().enabled = false;
    if (station_role() != QStringLiteral("sub"))
        return;
    info_mode() = 0;
    mnudruck().visible = false;
    mnusuchen().visible = false;
    mnuex_erinner().visible = false;
    mnualte().visible = false;
    mnuusb().visible = false;
    mnuex_overview().visible = false;
    maus3().visible = false;
    Command5(3).enabled = false;
    // the day headers' tooltip offers the day overview, which a sub station does not have
    for (int d = 1; d <= 7; ++d)
        Label4(d).tool_tip_text.clear();
}

void MainForm::Timer1_Timer()
{
    trap(QStringLiteral(" PS_ti1"), [&] {
        const QString t = now_text();
        const QString hours = vb::mid(t, 1, 2), minutes = vb::mid(t, 4, 2);
        Label10(1).caption = hours;
        Arzt2.Label10(1).caption = hours;
        Label10(3).caption = minutes;
        Arzt2.Label10(3).caption = minutes;

        forms::Label& counter = dateien.Label1();
        int n = int(vb::val(counter.caption)) + 1;
        counter.caption = QString::number(n);
        if (form_call_mode == 6)
            n = 31;
        if (n <= 30)
            return;
        counter.caption.clear();
        tksubs2.termscroll();
        if (edition_flag() != QStringLiteral("netzversion") && data_changed)
            tksubs.docsave(0, 0, 0);
        // renamed groups and columns
        if (edition_flag() != QStringLiteral("netzversion") && !settings_changed_mark().isEmpty())
            dateien.inispeichern();
    });
}

void MainForm::Timer2_Timer()
{
    forms::Timer& timer = Timer2();
    if (timer.interval() > 1000) {
        // the recall check once the start-up is over (a password prompt or a message box
        // may keep it waiting)
        if (!startup_finished)
            return;
        timer.set_enabled(false);
        timer.set_interval(500);
        if (station_role() != QStringLiteral("sub")) {
            int due = 0;
            trap(QStringLiteral(" PS_ti2"), [&] { erinner.erinnercheck(due); });
            if (due > 0) {
                int n = 3;
                message(n, QString());
            }
        }
    }
    try {
        const Long c = colour_settings(selected_column + 24);
        if (selected_column >= 1 && selected_column <= 3)
            week_cell(selected_column, selected_cell).back_color = blink_toggle ? c : 0;
    } catch (const vb::Error&) {
    }
    blink_toggle = !blink_toggle;
}

void MainForm::Timer3_Timer()
{
    QString& colon = Label10(2).caption;
    colon = colon == QStringLiteral(":") ? QString() : QStringLiteral(":");
}

} // namespace planner

// The print dialog: its load, the day and week lists, the group boxes and column buttons,
// and the print button.
#include "views/drucker.h"

#include "platform/calendar/calendar.h"
#include "platform/printer/printer.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

// This grey marks a column button or group that is not chosen.
constexpr forms::Colour unchosen_grey = 0xE0E0E0;

// "KW 07"
QString week_text(int week) { return QStringLiteral("KW %1").arg(week, 2, 10, QLatin1Char('0')); }

// "10.02."
QString day_month(const QDate& d) { return vb::left(cal::short_date(d), 6); }

// For a Wednesday in week 7 this gives "KW 07   Mi  " followed by day_month. The name is 2
// characters at offset (3−1)·3+1 = 7 of the dash-separated list.
QString day_item(const QDate& d, int week)
{
    const QString names = QStringLiteral("Mo-Di-Mi-Do-Fr-Sa-So");
    return week_text(week) + QStringLiteral("   ") + vb::mid(names, (cal::weekday_mon1(d) - 1) * 3 + 1, 2)
           + QStringLiteral("  ") + day_month(d);
}

QString week_item(const QDate& monday, int week)
{
    return week_text(week) + QStringLiteral("   ") + day_month(monday) + QStringLiteral(" - ")
           + day_month(monday.addDays(6));
}

} // namespace

void DruckerForm::Form_Load()
{
    // The dialog is placed 100 in from the main window's left edge, with its bottom 200 above the
    // main window's bottom.
    left() = main.left() + 100;
    top() = main.top() + main.height() - height() - 200;

    // The three column colours are copied from the main window's week-1 headers.
    forms::Label* headers[3] = {&main.Label11(1), &main.Label12(1), &main.Label13(1)};
    for (int c = 1; c <= 3; ++c) {
        Label4(c).back_color = headers[c - 1]->back_color;
        Label4(c).fore_color = headers[c - 1]->fore_color;
    }
    // Group 1 starts with its columns coloured.
    c1change(1, 1);

    // Buttons 4..column_count are shown, and group box g appears with its third button. For
    // example, with 9 columns boxes 2 and 3 appear.
    for (int i = 4; i <= column_count; ++i) {
        Command1(i).visible = true;
        if (i % 3 == 0)
            Check1(i / 3).visible = true;
    }
    for (int g = 1; g <= column_count / 3; ++g) {
        // Column 0 of the group table holds the group's name, and columns 1..3 hold its column
        // names.
        Check1(g).caption = group_table(g, 0);
        for (int c = 1; c <= 3; ++c)
            Command1((g - 1) * 3 + c).caption = group_table(g, c);
    }
    do_combos();
}

void DruckerForm::c1change(int group, int state)
{
    for (int c = 1; c <= 3; ++c)
        Command1((group - 1) * 3 + c).back_color = state == 1 ? Label4(c).back_color : unchosen_grey;
}

void DruckerForm::do_combos()
{
    forms::ComboBox& days = Combo1();
    forms::ComboBox& weeks = Combo2();
    days.clear();
    weeks.clear();
    List1().clear();
    List2().clear();

    if (view_mode() == 1) {
        // the past week that is shown, and nothing else
        const QDate monday = cal::parse_date(shown_monday());
        MonthView1().set_value(monday);
        for (int k = 0; k < 7; ++k) {
            const QDate d = monday.addDays(k);
            days.add_item(day_item(d, day_grid(6)));
            List1().add_item(QString::number(d.year()));
        }
        // form_call_mode is 66 only while the index is set. Check1_Click returns at once in that
        // mode.
        form_call_mode = 66;
        days.set_list_index(0);
        form_call_mode = 0;
        weeks.add_item(week_item(monday, cal::iso_week(monday)));
        List2().add_item(QString::number(monday.year()));
        weeks.set_list_index(0);
        Label21().caption = QString::number(day_grid(8));
        Label21().visible = true;
        return;
    }

    // The lists start at last week's Monday: 21 days and 5 week starts.
    const QDate last_monday = cal::monday_of(cal::today()).addDays(-7);
    MonthView1().set_value(last_monday);
    for (int k = 0; k < 21; ++k) {
        const QDate d = last_monday.addDays(k);
        days.add_item(day_item(d, cal::iso_week(d)));
        List1().add_item(QString::number(d.year()));
    }
    form_call_mode = 66;
    // Today's Monday is entry 7, so a Wednesday (3) selects entry 9.
    days.set_list_index(cal::weekday_mon1(cal::today()) + 6); // today, from the same clock as the list
    form_call_mode = 0;
    for (int w = 0; w <= 4; ++w) {
        const QDate monday = last_monday.addDays(7 * w);
        weeks.add_item(week_item(monday, cal::iso_week(monday)));
        List2().add_item(QString::number(monday.year()));
    }
    // Entry 1 is the current week.
    weeks.set_list_index(1);
}

void DruckerForm::Command1_Click(int index)
{
    // The two other buttons of the same group are found by wrapping within the group. For example,
    // index 6 (c = 3) gives 5 and 4, and index 4 (c = 1) gives 6 and 5.
    const int c = index % 3 == 0 ? 3 : index % 3;
    const int before = c == 1 ? index + 2 : index - 1;
    const int after = c == 3 ? index - 2 : index + 1;
    Command1(before).back_color = unchosen_grey;
    Command1(after).back_color = unchosen_grey;
    Command1(index).back_color = Label4(c).back_color;
    form_call_mode = 66;
    // Mode 66 keeps Check1_Click from recolouring the group while its box is set to 2.
    Check1((index - 1) / 3 + 1).set_value(2);
    form_call_mode = 0;
    Command1(before).tag.clear();
    Command1(after).tag.clear();
    // The tag "1" marks the single chosen column of the group.
    Command1(index).tag = QStringLiteral("1");
}

void DruckerForm::Check1_Click(int index)
{
    if (form_call_mode == 66)
        return;
    // Value 1 colours the group's buttons, and any other value greys them.
    c1change(index, Check1(index).value() == 1 ? 1 : 0);
    for (int g = 1; g <= 6; ++g)
        if (Check1(g).value() == 1)
            return;
    // If no group is ticked, group 1 is ticked again, so at least one group stays chosen.
    Check1(1).set_value(1);
}

void DruckerForm::Option1_Click(int index)
{
    Combo1().enabled = index == 1;
    Combo2().enabled = index == 2;
}

void DruckerForm::printer_setup()
{
    forms::CommonDialog& dialog = CommonDialog1();
    dialog.cancel_error = true;
    dialog.flags = 0x100040;
    dialog.show_printer();
}

void DruckerForm::Command5_Click(int index)
{
    if (index == 2) {
        unload();
        return;
    }
    try {
        // Because cancel_error is set, cancelling the dialog ends up in the catch below.
        printer_setup();
    } catch (const vb::Error&) {
        // a cancelled set-up prints nothing and says nothing
        prn::printer().kill_doc();
        return;
    }
    int result = 0;
    druck(result);
    // A zero result shows message 50 through tksubs.
    if (result == 0) {
        int n = 50;
        tksubs.message(n, QString());
    }
}

} // namespace planner

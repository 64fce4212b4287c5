// main.anzeigen_kw: makes a calendar week the shown week.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

namespace planner {

namespace {

QString month_name(int m)
{
    // Only "eng" picks the English names; any other language gets the German ones.
    return ui_language == QStringLiteral("eng") ? cal::month_name_en(m) : cal::month_name_de(m);
}

QString weekday_abbreviation(int d)
{
    return (ui_language == QStringLiteral("eng") ? cal::weekday_short_en(d) : cal::weekday_short_de(d))
           + QLatin1Char('.');
}

// "27. Januar 2025"
QString long_date(const QDate& d)
{
    // The first three characters of the short date give the day part, as in the example above.
    return vb::left(cal::short_date(d), 3) + QLatin1Char(' ') + month_name(d.month()) + QLatin1Char(' ')
           + QString::number(d.year());
}

} // namespace

void MainForm::anzeigen_kw(QString& key)
{
    trap(QStringLiteral(" anzeigen_kw"), [&] {
        // Week keys are zero-padded strings, so a string comparison follows week order. A key
        // outside the allowed range is answered with "999" in key, except in view mode 1.
        if (!key.isEmpty() && (key < first_week_key() || key > last_week_key()) && view_mode() != 1) {
            key = QStringLiteral("999");
            return;
        }

        QDate monday;
        int n;
        // An empty key shows the current week; day_grid(5) keeps its number and day_grid(7) its
        // calendar year.
        if (key.isEmpty()) {
            const QDate day = current_week_day();
            n = cal::iso_week(day);
            day_grid(5) = n;
            day_grid(7) = day_grid(8) = day.year();
            monday = cal::monday_of(day);
        } else {
            monday = monday_of_key(key);
            // n comes from the key's last two digits, so "202505" gives 5; monday_of_key clamps
            // the week to the year's count, but n is not clamped.
            n = int(vb::val(vb::right(key, 2)));
        }
        const QDate sunday = monday.addDays(6);
        day_grid(6) = n;
        day_grid(8) = monday.year();
        shown_monday() = cal::short_date(monday);

        const bool english = ui_language == QStringLiteral("eng");
        Label8().caption = QString::number(n)
                           + (english ? QStringLiteral(".  calendar week  from  ")
                                      : QStringLiteral(".  Kalenderwoche  vom  "))
                           + long_date(monday) + (english ? QStringLiteral("  to   ") : QStringLiteral("  bis   "))
                           + long_date(sunday);

        for (int d = 1; d <= 7; ++d) {
            const QDate date = monday.addDays(d - 1);
            Label4(d).caption = QLatin1Char(' ') + weekday_abbreviation(d) + vb::left(cal::short_date(date), 3)
                                + QLatin1Char(' ') + month_name(date.month());
            Label4(d).tag = cal::date_yy(date);
            // Each day owns three Label16 boxes, for example 4 to 6 for d = 2. The first matching
            // holiday of the 25 entries hides them and writes its name to Label16(23 + d).
            for (int third = 3 * d - 2; third <= 3 * d; ++third)
                Label16(third).visible = true;
            for (int k = 1; k <= 25; ++k) {
                if (cal::parse_date(holiday_list(k, 0)) != date)
                    continue;
                Label16(23 + d).caption = holiday_list(k, 1);
                for (int third = 3 * d - 2; third <= 3 * d; ++third)
                    Label16(third).visible = false;
                break;
            }
        }

        // In view mode 1, the week strip and today's marking are left alone.
        if (view_mode() == 1) {
            MonthView1().set_value(sunday);
            return;
        }

        // Label6(0) holds the selected box's index and that box's own colour. The newly found box
        // saves its colour there and takes palette 11, while the old box gets its colour back; for
        // example, moving from box 3 to box 4 leaves the caption "4".
        if (Label6(0).tag != QStringLiteral("l6click")) {
            int box = 0;
            for (int i = 1; i <= 60 && box == 0; ++i)
                if (vb::val(Label6(i).caption) == n)
                    box = i;
            const int selected = int(vb::val(Label6(0).caption));
            if (box > 0 && box != selected) {
                const forms::Colour own = Label6(box).back_color;
                Label6(box).back_color = cell_palette(11);
                if (selected > 0)
                    Label6(selected).back_color = Label6(0).back_color;
                Label6(0).back_color = own;
                Label6(0).caption = QString::number(box);
            }
        }

        // Today's column is marked only in the week that really holds today, whatever year
        // another week with the same number belongs to.
        const QDate today = cal::today();
        const int t = cal::weekday_mon1(today);
        // Only one column is today's, so away from today's week the column is reset from a
        // neighbour's normal picture: 1 and 8 for Sunday, otherwise t + 1 and t + 8.
        if (monday == cal::monday_of(today)) {
            Image4(t).picture = Image4(0).picture;
            Image4(t + 7).picture = Image4(15).picture;
        } else {
            Image4(t).picture = Image4(t == 7 ? 1 : t + 1).picture;
            Image4(t + 7).picture = Image4(t == 7 ? 8 : t + 8).picture;
        }
        day_grid(9) = t;
        MonthView1().set_value(today);
    });
}

} // namespace planner

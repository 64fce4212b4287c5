// Calendar weeks and week keys; main.ber_kw and main.grenzen.
#include "weekview/week_keys.h"

#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

namespace planner {

QString week_key(int year, int week)
{
    // For example, week_key(2025, 5) gives "202505".
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(week, 2, 10, QLatin1Char('0'));
}

QString week_key_of(const QDate& d) { return week_key(cal::iso_week_year(d), cal::iso_week(d)); }

QDate current_week_day()
{
    const QDate today = cal::today();
    // A Sunday is replaced by the Saturday before it.
    return cal::weekday_mon1(today) == 7 ? today.addDays(-1) : today;
}

QDate monday_of_key(const QString& key)
{
    const int year = key.left(4).toInt();
    const int week = key.right(2).toInt();
    // The week is clamped to the year's week count, so a week 53 in a year of 52 weeks becomes 52.
    return cal::monday_of_iso_week(year, qMin(week, cal::iso_weeks_in_year(year)));
}

// The allowed range runs from the week of seven days ago to the week 350 days ahead.
QString first_week_key_for(const QDate& today) { return week_key_of(today.addDays(-7)); }
QString last_week_key_for(const QDate& today) { return week_key_of(today.addDays(350)); }

void pattern_weeks(int week, int week_year, int out[6])
{
    const int last = cal::iso_weeks_in_year(week_year);
    // Every number past the year's last week becomes 1, so week 51 in a year of 52 weeks gives 51,
    // 52, 1, 1, 1, 1.
    for (int k = 0; k < 6; ++k)
        out[k] = week + k > last ? 1 : week + k;
}

void MainForm::ber_kw(int weeks, QString& key)
{
    trap(QStringLiteral(" ber_kw"), [&] {
        if (weeks == 99) {
            // the current week's own week-year decides whether a week 53 exists
            int numbers[6];
            pattern_weeks(day_grid(5), cal::iso_week_year(current_week_day()), numbers);
            renew_pattern_weeks(numbers);
            return;
        }
        const QDate monday = cal::parse_date(shown_monday());
        if (!monday.isValid())
            vb::raise(13);
        // This is the key of the week that lies `weeks` weeks from the shown Monday; an unreadable
        // shown_monday raises error 13 inside the trap.
        key = week_key_of(monday.addDays(7 * qint64(weeks)));
    });
}

void MainForm::grenzen()
{
    // Only the last key is renewed here.
    trap(QStringLiteral(" grenzen"), [&] { last_week_key() = last_week_key_for(cal::today()); });
}

} // namespace planner

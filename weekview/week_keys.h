#pragma once
// Calendar weeks and week keys: a key is the four digits of the week's ISO week-year and
// the week number as two digits ("202501" is the week of Monday 30 December 2024).
#include <QDate>
#include <QString>

namespace planner {

// "yyyyww".
QString week_key(int year, int week);
// Key of the week that holds d, with its ISO week-year.
QString week_key_of(const QDate& d);
// The day that stands for today's week: today, or the Saturday before on a Sunday.
QDate current_week_day();
// Monday of a key's week; a week 53 in a year of 52 weeks gives that year's last Monday.
QDate monday_of_key(const QString& key);
// Bounds of the navigation window for today: the weeks of today - 7 and today + 350 days.
QString first_week_key_for(const QDate& today);
QString last_week_key_for(const QDate& today);
// The six week numbers of the pattern table from the current week `week` of week-year
// `week_year`: past the year's last week the numbers become 1.
void pattern_weeks(int week, int week_year, int out[6]);

} // namespace planner

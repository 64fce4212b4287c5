#pragma once
// Dates: the settable clock, ISO weeks, weekday numbers, date and time texts.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace cal {

// The clock. Real time until set; once set it stands still and moves only by advance_ms.
QDateTime now();
QDate today();
void set_now(const QDateTime& t);
void advance_ms(qint64 ms);
void use_real_clock();

// ISO 8601 week number (1..53) of d and the year that week belongs to.
int iso_week(const QDate& d);
int iso_week_year(const QDate& d);
// Number of ISO weeks of week-year y: 52 or 53.
int iso_weeks_in_year(int y);
// Monday of ISO week `week` of week-year `year`.
QDate monday_of_iso_week(int year, int week);

// Monday on or before d.
QDate monday_of(const QDate& d);
// Weekday 1 Monday .. 7 Sunday.
int weekday_mon1(const QDate& d);
// Weekday 1 Sunday .. 7 Saturday (the month calendar's numbering).
int weekday_sun1(const QDate& d);
QDate add_days(const QDate& d, qint64 days);

// "dd.mm.yyyy", "dd.mm.yy", "hh:mm", "hh:mm:ss", whatever the locale.
QString short_date(const QDate& d);
QString date_yy(const QDate& d);
QString hh_mm(const QTime& t);
QString hh_mm_ss(const QTime& t);

// Reads "d.m.yyyy", "dd.mm.yyyy", "d.m.yy", "dd.mm.yy" (blanks around are ignored).
// Two-digit years 00-29 are 20xx, 30-99 19xx. Anything else gives an invalid QDate.
QDate parse_date(const QString& text);

// Month names, m = 1..12: "Januar".."Dezember" and "January".."December" ("july" as the
// captions spell it).
QString month_name_de(int m);
QString month_name_en(int m);
// Two-letter weekday names, d = 1 Monday .. 7 Sunday: "Mo".."So" and "Mo", "Tu".."So".
QString weekday_short_de(int d);
QString weekday_short_en(int d);

} // namespace cal

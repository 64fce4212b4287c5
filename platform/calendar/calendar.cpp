/*
 * Supplies the program's dates and times. now() and today() read either the system clock or a
 * fixed time that tests or callers set, and that fixed time moves only through advance_ms. The
 * remaining functions wrap QDate for ISO weeks, two weekday numberings, fixed-format date and time
 * texts and parsing. Month and weekday names come from tables indexed from 1, and an index outside
 * a table raises a vb error instead of reading past it.
 */
#include "platform/calendar/calendar.h"

#include "platform/vb/error.h"

#include <QRegularExpression>
#include <array>
#include <optional>

namespace cal {

namespace {

// Empty means the real clock: set_now fills it, advance_ms moves it and use_real_clock empties it
// again.
std::optional<QDateTime> fixed_now;

const std::array<const char*, 12> months_de = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                                               "Juli", "August", "September", "Oktober", "November",
                                               "Dezember"};
const std::array<const char*, 12> months_en = {"January", "February", "March", "April", "May", "June",
                                               "july", "August", "September", "October", "November",
                                               "December"};
const std::array<const char*, 7> days_de = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
const std::array<const char*, 7> days_en = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "So"};

template <std::size_t N>
QString table_entry(const std::array<const char*, N>& table, int i)
{
    // Guards both ends, so 0 and N + 1 raise instead of reaching table[-1] or table[N].
    if (i < 1 || i > int(N))
        vb::raise(9);
    return QString::fromUtf8(table[std::size_t(i - 1)]);
}

} // namespace

QDateTime now() { return fixed_now ? *fixed_now : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void set_now(const QDateTime& t) { fixed_now = t; }
// With the real clock running, now() reads the current time, so the first advance also freezes the
// clock at that time plus ms.
void advance_ms(qint64 ms) { fixed_now = now().addMSecs(ms); }
void use_real_clock() { fixed_now.reset(); }

int iso_week(const QDate& d) { return d.weekNumber(); }

int iso_week_year(const QDate& d)
{
    int year = 0;
    d.weekNumber(&year);
    return year;
}

int iso_weeks_in_year(int y)
{
    // 28 December always lies in the last week of its week-year
    return QDate(y, 12, 28).weekNumber();
}

QDate monday_of_iso_week(int year, int week)
{
    // 4 January always lies in week 1
    return monday_of(QDate(year, 1, 4)).addDays(7 * qint64(week - 1));
}

QDate monday_of(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }
int weekday_mon1(const QDate& d) { return d.dayOfWeek(); }
// Shifts the Monday-first numbering by one with wrap-around: Sunday 7 % 7 + 1 = 1, Monday 1 % 7 +
// 1 = 2, Saturday 6 % 7 + 1 = 7.
int weekday_sun1(const QDate& d) { return d.dayOfWeek() % 7 + 1; }
QDate add_days(const QDate& d, qint64 days) { return d.addDays(days); }

QString short_date(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }
QString date_yy(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yy")); }
QString hh_mm(const QTime& t) { return t.toString(QStringLiteral("hh:mm")); }
QString hh_mm_ss(const QTime& t) { return t.toString(QStringLiteral("hh:mm:ss")); }

QDate parse_date(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^ *([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4}|[0-9]{2}) *$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // A two-digit "29" becomes 2029 and "30" becomes 1930.
    if (m.capturedLength(3) == 2)
        year += year < 30 ? 2000 : 1900;
    // A day or month out of range, such as day 31 of month 2, passes the pattern but gives an
    // invalid QDate here.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString month_name_de(int m) { return table_entry(months_de, m); }
QString month_name_en(int m) { return table_entry(months_en, m); }
QString weekday_short_de(int d) { return table_entry(days_de, d); }
QString weekday_short_en(int d) { return table_entry(days_en, d); }

} // namespace cal

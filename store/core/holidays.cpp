// Public holidays: the 21 fixed and Easter-based holidays of this year and the next.
#include "store/core/holidays.h"

#include "platform/calendar/calendar.h"
#include "store/core/model.h"

#include <array>

namespace planner {

namespace {

// A holiday of the table: a fixed "dd.mm." date, an offset from Easter Sunday, or the
// Wednesday from 16 to 22 November.
struct Holiday {
    // The date as "dd.mm."; date_text appends the year number to it.
    const char* fixed; // nullptr: computed
    int easter_offset; // used when computed and not prayer_day
    bool prayer_day;
    const char* de;
    const char* en;
};

// Row order is the order fill_holiday_list lists them in: it starts at the first row dated from 15
// days back and takes each named row after it.
constexpr std::array<Holiday, 21> holidays = {{
    {"01.01.", 0, false, "Neujahr", "New Year"},
    {"06.01.", 0, false, "Hl.3 Könige", "holy kings"},
    {nullptr, -48, false, "Rosenmontag", "carnival monday"},
    {nullptr, -47, false, "Fastnacht", "carnival"},
    {nullptr, -46, false, "Aschermittwoch", "ash wednesday"},
    {nullptr, -2, false, "Karfreitag", "good friday"},
    {nullptr, 0, false, "Ostersonntag", "easter sunday"},
    {nullptr, 1, false, "Ostermontag", "easter monday"},
    {"01.05.", 0, false, "Mai Feiertag", "May Day"},
    {nullptr, 39, false, "Christi Himmelfahrt", "the ascension"},
    {nullptr, 49, false, "Pfingstsonntag", "whit sunday"},
    {nullptr, 50, false, "Pfingstmontag", "whit monday"},
    {nullptr, 60, false, "Fronleichnam", "corpus christi"},
    {"15.08.", 0, false, "Maria Himmelfahrt", "assumption"},
    {"03.10.", 0, false, "Tag d. dt. Einheit", "x x x"},
    {"01.11.", 0, false, "Allerheiligen", "all hallow's day"},
    {nullptr, 0, true, "Buß- und Bettag", "day of prayer"},
    {"24.12.", 0, false, "Heiligbend", "christmas eve"},
    {"25.12.", 0, false, "Weihnachten", "christmas day"},
    {"26.12.", 0, false, "Weihnachten", "boxing day"},
    {"31.12.", 0, false, "Silvester", "New Year's Eve"},
}};

// Easter Sunday of year y (anonymous Gregorian algorithm).
QDate easter_sunday(int y)
{
    // Traced for 2024: a=10, b=20, c=24, h=4, l=5, m=0, so n=123, giving month 123/31=3 and day
    // 123%31+1=31.
    const int a = y % 19, b = y / 100, c = y % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    return QDate(y, n / 31, n % 31 + 1);
}

// The Wednesday from 16 to 22 November of year y.
QDate prayer_day(int y)
{
    // d is the 16th. 11 minus its weekday value, brought below 7, is the number of days forward to
    // the Wednesday: a value of 4 gives 7, hence 0, the 16th itself.
    const QDate d = QDate(y, 11, 1).addDays(15);
    int x = 11 - cal::weekday_sun1(d);
    if (x >= 7)
        x -= 7;
    return d.addDays(x);
}

QString date_text(const Holiday& h, int year)
{
    if (h.fixed)
        return QString::fromUtf8(h.fixed) + QString::number(year);
    // Computed dates are formatted by cal::short_date, while fixed ones are built by hand.
    const QDate d = h.prayer_day ? prayer_day(year) : easter_sunday(year).addDays(h.easter_offset);
    return cal::short_date(d);
}

} // namespace

void fill_holiday_list()
{
    const QDate today = cal::today();
    const bool english = ui_language == QStringLiteral("eng");

    // Rows 1..21 this year, 31..51 the next; the rows between stay empty.
    std::array<std::array<QString, 2>, 61> table;
    for (int offset : {0, 30}) {
        // offset / 30 is 0 or 1, the years added to today's.
        const int year = today.year() + offset / 30;
        for (std::size_t r = 0; r < holidays.size(); ++r) {
            const Holiday& h = holidays[r];
            table[offset + r + 1] = {date_text(h, year), QString::fromUtf8(english ? h.en : h.de)};
        }
    }

    // Rows 0 to 25 are cleared so that nothing from an earlier, longer fill stays behind.
    for (int k = 0; k <= 25; ++k)
        holiday_list(k, 0) = holiday_list(k, 1) = QString();

    const QDate first = today.addDays(-15);
    const auto from_first = [&](const QString& text) {
        const QDate d = cal::parse_date(text);
        return d.isValid() && d >= first;
    };
    std::size_t k = 1;
    // Skips to the first row dated on or after 15 days back. Empty rows parse to an invalid date
    // and are passed over. If no row qualifies, k reaches the end and the list stays empty.
    while (k < table.size() && !from_first(table[k][0]))
        ++k;
    int n = 0;
    // From there, up to 25 named rows go to holiday_list rows 1 to 25, with the empty gap rows 22
    // to 30 and 52 to 60 skipped.
    for (; k < table.size() && n < 25; ++k) {
        if (table[k][1].isEmpty())
            continue;
        ++n;
        holiday_list(n, 0) = table[k][0];
        holiday_list(n, 1) = table[k][1];
    }
}

} // namespace planner

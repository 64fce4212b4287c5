/*
 * Checks that ber_fdays fills holiday_list with 25 rows, each holding a date as text and a name.
 * The list starts at the first holiday at most 15 days before today and runs on into the next
 * year. The fixture's compute sets the clock to a chosen day and recomputes the list, and list
 * reads the rows back as dates. The cases cover fixed and Easter-based holidays, the 15-day limit,
 * a December start, another year's dates and English names.
 */
#include "store/tksubs2.h"
#include "support/planner_fixture.h"

#include <utility>
#include <vector>

using namespace planner;

namespace {

class Holidays : public test::PlannerTest {
protected:
    // Runs ber_fdays with today = d.
    static void compute(const QDate& d)
    {
        // Only the date changes between tests; the time is always 9:00.
        set_today(QDateTime(d, QTime(9, 0)));
        tksubs2.ber_fdays();
    }

    // (date, name) of the filled rows, in list order, dates read back as dates.
    static std::vector<std::pair<QDate, QString>> list()
    {
        std::vector<std::pair<QDate, QString>> out;
        // Reading stops at the first row with an empty name, or after row 25, so rows past the
        // filled ones are never read.
        for (int k = 1; k <= 25 && !holiday_list(k, 1).isEmpty(); ++k)
            out.emplace_back(cal::parse_date(holiday_list(k, 0)), holiday_list(k, 1));
        return out;
    }
};

// day takes its arguments day first, like the tables, and reorders them for QDate.
QDate day(int d, int m, int y) { return QDate(y, m, d); }

TEST_F(Holidays, MidJanuaryListsTheWholeYearThenTheStartOfTheNext)
{
    // On 15 January, 1 January is 14 days back, so rows 1 to 21 hold all of 2025's holidays and
    // rows 22 to 25 the first four of 2026.
    compute(day(15, 1, 2025));
    const std::vector<std::pair<QDate, QString>> expected = {
        {day(1, 1, 2025), "Neujahr"},
        {day(6, 1, 2025), "Hl.3 Könige"},
        {day(3, 3, 2025), "Rosenmontag"},
        {day(4, 3, 2025), "Fastnacht"},
        {day(5, 3, 2025), "Aschermittwoch"},
        {day(18, 4, 2025), "Karfreitag"},
        {day(20, 4, 2025), "Ostersonntag"},
        {day(21, 4, 2025), "Ostermontag"},
        {day(1, 5, 2025), "Mai Feiertag"},
        {day(29, 5, 2025), "Christi Himmelfahrt"},
        {day(8, 6, 2025), "Pfingstsonntag"},
        {day(9, 6, 2025), "Pfingstmontag"},
        {day(19, 6, 2025), "Fronleichnam"},
        {day(15, 8, 2025), "Maria Himmelfahrt"},
        {day(3, 10, 2025), "Tag d. dt. Einheit"},
        {day(1, 11, 2025), "Allerheiligen"},
        {day(19, 11, 2025), "Buß- und Bettag"},
        {day(24, 12, 2025), "Heiligbend"},
        {day(25, 12, 2025), "Weihnachten"},
        {day(26, 12, 2025), "Weihnachten"},
        {day(31, 12, 2025), "Silvester"},
        {day(1, 1, 2026), "Neujahr"},
        {day(6, 1, 2026), "Hl.3 Könige"},
        {day(16, 2, 2026), "Rosenmontag"},
        {day(17, 2, 2026), "Fastnacht"},
    };
    EXPECT_EQ(list(), expected);
    // Column 0 holds the date as dd.MM.yyyy text.
    EXPECT_EQ(holiday_list(18, 0), "24.12.2025");
}

TEST_F(Holidays, ListStartsAtTheFirstHolidayNoEarlierThanFifteenDaysBack)
{
    struct Case {
        QDate today;
        QDate first;
        QString first_name;
        QDate last;
        QString last_name;
    };
    // Starting at Rosenmontag leaves 19 holidays of 2025, so 6 come from 2026, and the last of
    // these is Karfreitag.
    const Case cases[] = {
        // 6 January is 11 days back, 1 January 16
        {day(17, 1, 2025), day(6, 1, 2025), "Hl.3 Könige", day(18, 2, 2026), "Aschermittwoch"},
        // exactly 15 days back is still listed, 16 days back is not
        {day(21, 1, 2025), day(6, 1, 2025), "Hl.3 Könige", day(18, 2, 2026), "Aschermittwoch"},
        {day(22, 1, 2025), day(3, 3, 2025), "Rosenmontag", day(3, 4, 2026), "Karfreitag"},
        // today's year runs out: four December holidays, then all 21 of the next year
        {day(20, 12, 2025), day(24, 12, 2025), "Heiligbend", day(31, 12, 2026), "Silvester"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        compute(c.today);
        const auto l = list();
        // The list is always filled to 25 rows.
        ASSERT_EQ(l.size(), 25u);
        EXPECT_EQ(l.front(), std::make_pair(c.first, c.first_name));
        EXPECT_EQ(l.back(), std::make_pair(c.last, c.last_name));
    }
}

TEST_F(Holidays, DecemberStartRunsThroughTheNextYear)
{
    compute(day(20, 12, 2025));
    const auto l = list();
    ASSERT_EQ(l.size(), 25u);
    const QStringList december = {"Heiligbend", "Weihnachten", "Weihnachten", "Silvester"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l[i].second, december[i]);
    // After the four December rows, l[4 + n] is the (n + 1)th holiday of 2026.
    EXPECT_EQ(l[4], std::make_pair(day(1, 1, 2026), QStringLiteral("Neujahr")));
    EXPECT_EQ(l[4 + 6], std::make_pair(day(5, 4, 2026), QStringLiteral("Ostersonntag")));
    EXPECT_EQ(l[4 + 16], std::make_pair(day(18, 11, 2026), QStringLiteral("Buß- und Bettag")));
}

TEST_F(Holidays, EasterAndPrayerDayOfOtherYears)
{
    // The list starts at Neujahr 2024, so the same positions give that year's Easter and prayer
    // day.
    compute(day(1, 1, 2024));
    const auto l = list();
    EXPECT_EQ(l[6], std::make_pair(day(31, 3, 2024), QStringLiteral("Ostersonntag")));
    EXPECT_EQ(l[16], std::make_pair(day(20, 11, 2024), QStringLiteral("Buß- und Bettag")));
}

TEST_F(Holidays, EnglishNames)
{
    ui_language = QStringLiteral("eng");
    compute(day(15, 1, 2025));
    EXPECT_EQ(holiday_list(2, 1), "holy kings");
    // Row 15, Tag d. dt. Einheit in German, reads "x x x" in English.
    EXPECT_EQ(holiday_list(15, 1), "x x x");
    EXPECT_EQ(holiday_list(19, 1), "christmas day");
    EXPECT_EQ(holiday_list(20, 1), "boxing day");
}

} // namespace

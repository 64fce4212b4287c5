/*
 * Checks the cal helpers against fixed dates: ISO weeks and week years around the turn of the
 * year, both weekday numberings, date and time texts, parsing of dotted dates, the name tables
 * with their range errors, and a clock that can be fixed and advanced. CalendarClock puts the real
 * clock back after each of its tests.
 */
#include "platform/calendar/calendar.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>

namespace {

// Expected ISO week, the year that week belongs to (which may differ from date.year()) and its
// Monday; the Monday is checked both from the date and back from week and year.
struct WeekCase {
    QDate date;
    int week;
    int week_year;
    QDate monday;
};

TEST(CalendarWeeks, TurnOfTheYear)
{
    // Weeks follow the ISO rule that week 1 holds the year's first Thursday: 1 Jan 2027 is a
    // Friday, so it still lies in week 53 of 2026.
    const WeekCase cases[] = {
        {QDate(2024, 12, 30), 1, 2025, QDate(2024, 12, 30)}, // Monday in December, week 1
        {QDate(2027, 1, 1), 53, 2026, QDate(2026, 12, 28)},  // Friday in January, week 53
        {QDate(2023, 1, 1), 52, 2022, QDate(2022, 12, 26)},  // Sunday in January, week 52
        {QDate(2025, 12, 29), 1, 2026, QDate(2025, 12, 29)},
        {QDate(2026, 1, 4), 1, 2026, QDate(2025, 12, 29)},   // Sunday ending week 1
        {QDate(2025, 2, 2), 5, 2025, QDate(2025, 1, 27)},
        {QDate(2020, 12, 31), 53, 2020, QDate(2020, 12, 28)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(cal::iso_week(c.date), c.week);
        EXPECT_EQ(cal::iso_week_year(c.date), c.week_year);
        EXPECT_EQ(cal::monday_of(c.date), c.monday);
        EXPECT_EQ(cal::monday_of_iso_week(c.week_year, c.week), c.monday);
    }
}

TEST(CalendarWeeks, WeeksInYear)
{
    // A year has 53 ISO weeks when it begins on a Thursday, as 2026 does, or is a leap year
    // beginning on a Wednesday, as 2020 is.
    EXPECT_EQ(cal::iso_weeks_in_year(2026), 53);
    EXPECT_EQ(cal::iso_weeks_in_year(2025), 52);
    EXPECT_EQ(cal::iso_weeks_in_year(2020), 53);
    EXPECT_EQ(cal::iso_weeks_in_year(2022), 52);
}

TEST(CalendarWeekdays, BothNumberings)
{
    // Mon 27 Jan 2025 .. Sun 2 Feb 2025
    for (int i = 0; i < 7; ++i) {
        const QDate d = cal::add_days(QDate(2025, 1, 27), i);
        EXPECT_EQ(cal::weekday_mon1(d), i + 1);
        // Sunday is 1 in this numbering and Monday 2, so the seventh day, i = 6, wraps to 1.
        EXPECT_EQ(cal::weekday_sun1(d), i == 6 ? 1 : i + 2);
    }
    EXPECT_EQ(cal::add_days(QDate(2024, 12, 31), 1), QDate(2025, 1, 1));
    EXPECT_EQ(cal::add_days(QDate(2024, 3, 1), -1), QDate(2024, 2, 29));
}

TEST(CalendarTexts, FixedFormsWhateverTheLocale)
{
    EXPECT_EQ(cal::short_date(QDate(2025, 2, 3)), QStringLiteral("03.02.2025"));
    EXPECT_EQ(cal::date_yy(QDate(2025, 2, 3)), QStringLiteral("03.02.25"));
    // Seconds are dropped, not rounded: 08:05:09 gives "08:05".
    EXPECT_EQ(cal::hh_mm(QTime(8, 5, 9)), QStringLiteral("08:05"));
    EXPECT_EQ(cal::hh_mm_ss(QTime(8, 5, 9)), QStringLiteral("08:05:09"));
}

TEST(CalendarTexts, ParseDate)
{
    // Two-digit years 00 to 29 land in the 2000s and 30 to 99 in the 1900s; surrounding spaces and
    // one-digit day or month are accepted, while impossible dates, three-digit or missing years
    // and the ISO form give a null QDate.
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"3.2.2025", QDate(2025, 2, 3)},
        {"03.02.2025", QDate(2025, 2, 3)},
        {"03.02.25", QDate(2025, 2, 3)},
        {" 31.12.99 ", QDate(1999, 12, 31)},
        {"01.01.29", QDate(2029, 1, 1)},
        {"01.01.30", QDate(1930, 1, 1)},
        {"01.01.00", QDate(2000, 1, 1)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2025", QDate()},
        {"32.01.2025", QDate()},
        {"01.13.2025", QDate()},
        {"01.01.202", QDate()},
        {"1.1.", QDate()},
        {"2025-01-01", QDate()},
        {"", QDate()},
        {"aa.bb.cccc", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cal::parse_date(QString::fromUtf8(c.text)), c.date);
    }
}

TEST(CalendarTexts, NameTables)
{
    EXPECT_EQ(cal::month_name_de(1), QStringLiteral("Januar"));
    EXPECT_EQ(cal::month_name_de(3), QStringLiteral("März"));
    EXPECT_EQ(cal::month_name_de(12), QStringLiteral("Dezember"));
    EXPECT_EQ(cal::month_name_en(7), QStringLiteral("july"));
    EXPECT_EQ(cal::month_name_en(12), QStringLiteral("December"));
    EXPECT_EQ(cal::weekday_short_de(2), QStringLiteral("Di"));
    EXPECT_EQ(cal::weekday_short_de(7), QStringLiteral("So"));
    EXPECT_EQ(cal::weekday_short_en(4), QStringLiteral("Th"));
    EXPECT_EQ(cal::weekday_short_en(7), QStringLiteral("So"));
    // Months 0 and 13 must throw vb::Error number 9; ADD_FAILURE is reached only when no exception
    // comes.
    for (int bad : {0, 13}) {
        try {
            cal::month_name_de(bad);
            ADD_FAILURE() << "no error for month " << bad;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    EXPECT_THROW(cal::weekday_short_en(8), vb::Error);
}

class CalendarClock : public ::testing::Test {
protected:
    // Puts the real clock back after each test, also after a failed one, so a fixed time cannot
    // leak into later tests.
    void TearDown() override { cal::use_real_clock(); }
};

TEST_F(CalendarClock, FixedUntilAdvanced)
{
    const QDateTime t(QDate(2024, 12, 31), QTime(23, 59, 59, 500));
    cal::set_now(t);
    EXPECT_EQ(cal::now(), t);
    EXPECT_EQ(cal::now(), t); // stands still
    // 500 ms past 23:59:59.500 rolls the fixed clock into the new year, and today() follows it.
    cal::advance_ms(500);
    EXPECT_EQ(cal::now(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(cal::today(), QDate(2025, 1, 1));
}

TEST_F(CalendarClock, RealClockByDefaultAndAfterReset)
{
    cal::set_now(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    cal::use_real_clock();
    // The result is bracketed by two system clock readings, so a fixed 2001 time left behind would
    // fail the first check.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime got = cal::now();
    EXPECT_GE(got, before);
    EXPECT_LE(got, QDateTime::currentDateTime());
}

} // namespace

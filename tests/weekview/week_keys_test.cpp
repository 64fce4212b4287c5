/*
 * Tests the week-key arithmetic: keys made of a year and a two-digit week taken from the ISO
 * week-year, the Monday of a key, and stepping the shown week by whole weeks with ber_kw. It also
 * covers the last week key set by grenzen and the numbering of the six-week pattern table. The
 * pure functions run without a fixture. The rest run on PlannerTest, setting the shown Monday or
 * today before each call and then reading back keys, the table and the error list.
 */
#include "weekview/week_keys.h"

#include "support/planner_fixture.h"
#include "weekview/main_form.h"

using namespace planner;

namespace {

using WeekKeys = test::PlannerTest;

TEST(WeekKeyArithmetic, KeysCarryTheIsoWeekYear)
{
    struct Case {
        QDate day;
        const char* key;
    };
    // The key's year is the ISO week-year, not the calendar year: 30 December 2024 gives 202501,
    // and 1 January 2027 gives 202653.
    const Case cases[] = {
        {QDate(2024, 12, 30), "202501"}, // Monday of week 1 lies in December
        {QDate(2024, 12, 29), "202452"},
        {QDate(2027, 1, 1), "202653"},   // 1 January still in week 53 of the year before
        {QDate(2027, 1, 3), "202653"},
        {QDate(2027, 1, 4), "202701"},
        {QDate(2025, 1, 27), "202505"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(week_key_of(c.day), QLatin1String(c.key)) << c.day.toString().toStdString();
}

TEST(WeekKeyArithmetic, MondayOfAKey)
{
    EXPECT_EQ(monday_of_key("202505"), QDate(2025, 1, 27));
    EXPECT_EQ(monday_of_key("202501"), QDate(2024, 12, 30));
    // 2026 has 53 weeks, and its week 53 starts on Monday 28 December 2026.
    EXPECT_EQ(monday_of_key("202653"), QDate(2026, 12, 28));
    // a week 53 in a year of 52 weeks shows that year's week 52
    EXPECT_EQ(monday_of_key("202553"), QDate(2025, 12, 22));
}

TEST_F(WeekKeys, BerKwStepsOverTheTurnOfTheYear)
{
    struct Case {
        QDate shown;
        int weeks;
        const char* key;
    };
    // ber_kw adds weeks to the shown Monday and returns the result's key. For example, 10 March
    // 2025 minus 10 weeks is 30 December 2024, which gives 202501.
    const Case cases[] = {
        {QDate(2024, 12, 23), 1, "202501"},
        {QDate(2025, 1, 6), -1, "202501"},
        {QDate(2026, 12, 21), 1, "202653"},  // into a year with week 53
        {QDate(2026, 12, 28), 1, "202701"},
        {QDate(2027, 1, 4), -1, "202653"},
        {QDate(2025, 12, 22), 1, "202601"},  // Monday 29 December begins week 1
        {QDate(2025, 12, 15), 3, "202602"},
        {QDate(2025, 3, 10), -10, "202501"},
    };
    for (const Case& c : cases) {
        // ber_kw reads the shown Monday as a short date string.
        shown_monday() = cal::short_date(c.shown);
        QString key;
        main.ber_kw(c.weeks, key);
        EXPECT_EQ(key, QLatin1String(c.key)) << c.shown.toString().toStdString() << " " << c.weeks;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(WeekKeys, BerKwReportsABadMondayAndKeepsTheKey)
{
    // An unreadable Monday reports error 13 under ber_kw's name and leaves the key as passed.
    shown_monday() = QStringLiteral("kein Datum");
    QString key = QStringLiteral("202510");
    main.ber_kw(1, key);
    EXPECT_EQ(key, "202510");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(vb::error_text(13, " ber_kw"))) << errors[0].toStdString();
}

TEST_F(WeekKeys, GrenzenTakesTheWeekYearOfTodayPlus350Days)
{
    struct Case {
        QDate today;
        const char* last;
    };
    // 1 January 2027 + 350 days = Friday 17 December 2027, which falls in week 50 of 2027.
    const Case cases[] = {
        {QDate(2026, 1, 16), "202653"}, // + 350 days = Friday 1 January 2027
        {QDate(2027, 1, 1), "202750"},  // today itself in week 53 of 2026
        {QDate(2025, 1, 15), "202601"}, // + 350 days = Wednesday 31 December 2025
    };
    for (const Case& c : cases) {
        set_today(QDateTime(c.today, QTime(10, 0)));
        main.grenzen();
        EXPECT_EQ(last_week_key(), QLatin1String(c.last)) << c.today.toString().toStdString();
    }
}

TEST_F(WeekKeys, PatternTableNumberingFromTheCurrentWeek)
{
    struct Case {
        QDate today;
        QStringList weeks;
    };
    // The table numbers six weeks from the current week on. Once the year's last week has passed,
    // every later entry is 1 rather than a continuing count.
    const Case cases[] = {
        {QDate(2026, 12, 16), {"51", "52", "53", "1", "1", "1"}}, // 2026 has a week 53
        {QDate(2025, 12, 17), {"51", "52", "1", "1", "1", "1"}},
        {QDate(2027, 1, 1), {"53", "1", "1", "1", "1", "1"}},     // week 53 of 2026
        {QDate(2025, 3, 10), {"11", "12", "13", "14", "15", "16"}},
    };
    for (const Case& c : cases) {
        set_today(QDateTime(c.today, QTime(10, 0)));
        QString current;
        main.anzeigen_kw(current);
        // With 99, ber_kw leaves the key untouched.
        QString key = QStringLiteral("unchanged");
        main.ber_kw(99, key);
        QStringList got;
        for (int k = 1; k <= 6; ++k)
            got << pattern_week(k);
        EXPECT_EQ(got, c.weeks) << c.today.toString().toStdString();
        EXPECT_EQ(key, "unchanged");
    }
}

} // namespace

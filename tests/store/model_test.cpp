/*
 * Tests the global planner model: the four-index year_records store, the week slot years, the
 * defaults that reset_model restores and clear_model removes, named accessors that alias array
 * elements, and the bounds and overflow errors of the arrays. year_records keeps a dense day list
 * per (c, w, d): count stops at the first empty entry, held marks the last filled one, day 0 entry
 * 0 carries the week's dirty mark, and clear_week empties one week. A list holds Latin-1 texts one
 * byte a character until a wider character arrives, which memory_bytes makes visible. error_of
 * gives the error number a callable raises, e.g. 9 for an index out of range and 6 for a 16-bit
 * overflow.
 */
#include "store/core/model.h"
#include "support/error_number.h"

#include "store/core/cell_string.h"

#include <gtest/gtest.h>

#include <functional>

using namespace planner;

namespace {

// The model is global, so it is reset before and after each test; otherwise one test's writes
// would show up in the next.
class Model : public ::testing::Test {
protected:
    void SetUp() override { reset_model(); }
    void TearDown() override { reset_model(); }
};


// ---- year_records --------------------------------------------------------------------------------

TEST_F(Model, YearRecordsReadsAsAFixedArray)
{
    // The highest indexes 18, 53, 7 and 150 are all valid and read as empty before any write.
    EXPECT_EQ(year_records(18, 53, 7, 150).value(), QString());
    year_records(3, 10, 2, 1) = QStringLiteral("0480-1Meier");
    year_records(3, 10, 2, 2) = QStringLiteral("0495-2Müller|Röntgen");
    const QString s = year_records(3, 10, 2, 2);
    EXPECT_EQ(s, QStringLiteral("0495-2Müller|Röntgen"));
    EXPECT_TRUE(year_records(3, 10, 2, 1) == QStringLiteral("0480-1Meier"));
    EXPECT_TRUE(QStringLiteral("0480-1Meier") == year_records(3, 10, 2, 1));
    EXPECT_TRUE(year_records(3, 10, 2, 1) != "");
    EXPECT_TRUE(year_records(3, 10, 2, 3) == "");
    // reads past the last entry give ""
    EXPECT_TRUE(year_records(3, 10, 2, 3).isEmpty());
    EXPECT_TRUE(year_records(3, 10, 2, 150).isEmpty());
    // neighbours untouched
    EXPECT_TRUE(year_records(3, 10, 3, 1).isEmpty());
    EXPECT_TRUE(year_records(4, 10, 2, 1).isEmpty());
    EXPECT_TRUE(year_records(3, 11, 2, 1).isEmpty());
    // one element copied onto another copies its text
    year_records(5, 1, 1, 1) = year_records(3, 10, 2, 2);
    EXPECT_EQ(year_records(5, 1, 1, 1).value(), QStringLiteral("0495-2Müller|Röntgen"));
    EXPECT_EQ(year_records(3, 10, 2, 2).value(), QStringLiteral("0495-2Müller|Röntgen"));
}

TEST_F(Model, YearRecordsDayListIsDense)
{
    for (int e = 1; e <= 3; ++e)
        year_records(1, 5, 1, e) = cellstr::make_appointment(480 + 15 * e, kind_normal, QStringLiteral("N%1").arg(e));
    EXPECT_EQ(year_records.count(1, 5, 1), 3);
    // clearing the last entry shortens the list; clearing inside leaves a gap that ends it
    year_records(1, 5, 1, 3) = QString();
    EXPECT_EQ(year_records.count(1, 5, 1), 2);
    year_records(1, 5, 1, 3) = QStringLiteral("0525-1C");
    year_records(1, 5, 1, 2) = QString();
    // Entry 2 is now empty, so the count stops after entry 1 even though entry 3 still holds
    // "0525-1C".
    EXPECT_EQ(year_records.count(1, 5, 1), 1);
    EXPECT_EQ(year_records(1, 5, 1, 3).value(), QStringLiteral("0525-1C"));
}

TEST_F(Model, YearRecordsFullDayHasNoTerminator)
{
    for (int e = 1; e <= 150; ++e)
        year_records(18, 53, 7, e) = QStringLiteral("0480-1X");
    // With all 150 entries filled there is no empty entry to stop on, and count stops at the
    // bound.
    EXPECT_EQ(year_records.count(18, 53, 7), 150);
}

TEST_F(Model, YearRecordsDirtyMarkAndWeekClear)
{
    EXPECT_FALSE(year_records.is_dirty(2, 9));
    // Setting day 0 entry 0 marks week 9 as dirty; week 10 stays clean.
    year_records(2, 9, 0, 0) = QStringLiteral("1");
    year_records(2, 9, 4, 1) = QStringLiteral("0480-7gesperrt");
    EXPECT_TRUE(year_records.is_dirty(2, 9));
    EXPECT_FALSE(year_records.is_dirty(2, 10));
    EXPECT_EQ(year_records.count(2, 9, 0), 0); // day 0 holds only the mark
    year_records(2, 10, 4, 1) = QStringLiteral("0480-1Keep");
    // Clears every day of week 9, its mark included, and leaves the neighbouring week 10 alone.
    year_records.clear_week(2, 9);
    EXPECT_FALSE(year_records.is_dirty(2, 9));
    EXPECT_TRUE(year_records(2, 9, 4, 1).isEmpty());
    EXPECT_EQ(year_records(2, 10, 4, 1).value(), QStringLiteral("0480-1Keep"));
}

TEST_F(Model, YearRecordsOutsideBoundsRaiseError9)
{
    // Each row puts one index one step outside its range on either side: c 0 to 18, w 0 to 53, d 0
    // to 7 and e 0 to 150.
    const int bad[][4] = {{-1, 1, 1, 1}, {19, 1, 1, 1}, {1, -1, 1, 1}, {1, 54, 1, 1},
                          {1, 1, -1, 1}, {1, 1, 8, 1},  {1, 1, 1, -1}, {1, 1, 1, 151}};
    for (const auto& i : bad) {
        SCOPED_TRACE(testing::Message() << i[0] << "," << i[1] << "," << i[2] << "," << i[3]);
        EXPECT_EQ(error_of([&] { QString s = year_records(i[0], i[1], i[2], i[3]); }), 9);
        EXPECT_EQ(error_of([&] { year_records(i[0], i[1], i[2], i[3]) = QStringLiteral("x"); }), 9);
    }
    EXPECT_EQ(error_of([] { year_records.count(1, 1, 8); }), 9);
    EXPECT_EQ(error_of([] { year_records.clear_week(19, 1); }), 9);
    EXPECT_EQ(year_records.ubound(4), 150);
    // year_records has four dimensions, so asking for the bound of a fifth raises 9.
    EXPECT_EQ(error_of([] { year_records.ubound(5); }), 9);
}

TEST_F(Model, YearRecordsEraseAndReset)
{
    year_records(1, 1, 1, 1) = QStringLiteral("0480-1A");
    year_records(1, 1, 0, 0) = QStringLiteral("1");
    // Reset drops both the entries and the dirty mark.
    reset_model();
    EXPECT_TRUE(year_records(1, 1, 1, 1).isEmpty());
    EXPECT_FALSE(year_records.is_dirty(1, 1));
}

// A day list holds every text as it was set, whether kept one byte a character (Latin-1) or
// turned wide by a character at or above U+0100; emptied, it is narrow again.
TEST_F(Model, YearRecordsGiveBackEveryTextAsSet)
{
    struct Step {
        int e;
        QString text;
    };
    const Step steps[] = {
        {1, QStringLiteral("0480-1Meier")},
        {3, QStringLiteral("0495-2Müller|Größe")}, // element 2 empty between
        {2, QStringLiteral("0500-1Jäger")},
        {9, QString()},                            // past the end: nothing
        {2, QString()},                            // empty between again
        {4, QStringLiteral("0510-1Öztürk ÿ\u0081")},
        {6, QStringLiteral("0520-1Preis 5 €")}, // turns the list wide after narrow elements
        {7, QStringLiteral("0530-1\U0001F600 Gesicht")},
        {1, QStringLiteral("0480-1Meier neu")},
        {6, QString()},
        {150, QStringLiteral("x")},
        {5, QStringLiteral("€")},
        {150, QString()},
        {3, QStringLiteral("0495-2")},
    };
    std::vector<QString> expected(YearRecords::max_entry + 1);
    // held is one past the highest filled index, and count is the run of filled entries from 1:
    // with entries 1 and 3 filled, held is 4 and count is 1.
    auto check_list = [&](int c, int w, int d) {
        int held = 0, count = 0;
        for (int e = 0; e <= YearRecords::max_entry; ++e) {
            ASSERT_EQ(year_records.get(c, w, d, e), expected[std::size_t(e)]) << "element " << e;
            held = expected[std::size_t(e)].isEmpty() ? held : e + 1;
        }
        while (count < YearRecords::max_entry && !expected[std::size_t(count + 1)].isEmpty())
            ++count;
        EXPECT_EQ(year_records.held(c, w, d), held);
        EXPECT_EQ(year_records.count(c, w, d), count);
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.e);
        // Every step writes one element and then checks the whole list, so any other entry moved
        // or lost by the write shows up.
        year_records(2, 7, 3, step.e) = step.text;
        expected[std::size_t(step.e)] = step.text;
        check_list(2, 7, 3);
    }
    EXPECT_TRUE(year_records(2, 7, 4, 1).isEmpty()); // the neighbour untouched

    // cleared, the list takes Latin-1 texts one byte a character again: it holds what a list
    // that never held a wide text holds
    auto fill = [](int c, int w) {
        for (int e = 1; e <= 40; ++e)
            year_records(c, w, 3, e) = QStringLiteral("0%1-1Schröder|Überweisung").arg(480 + e);
    };
    year_records.clear_week(2, 7);
    EXPECT_EQ(year_records.held(2, 7, 3), 0);
    // The baseline with nothing stored; narrow is the growth caused by the 40 texts.
    const std::size_t empty = year_records.memory_bytes();
    fill(2, 7);
    const std::size_t narrow = year_records.memory_bytes() - empty;
    year_records.clear_week(2, 7);
    EXPECT_EQ(year_records.memory_bytes(), empty);
    fill(5, 9);
    // A week that was never wide grows by the same amount as the cleared week did, so clearing
    // returned that list to the narrow form.
    EXPECT_EQ(year_records.memory_bytes() - empty, narrow);
    year_records(5, 9, 3, 41) = QStringLiteral("0999-1€");
    // One text with a wider character at entry 41 makes the whole list wider, so the 40 texts
    // already there take more than before.
    EXPECT_GT(year_records.memory_bytes() - empty, narrow + 40 * 25); // wide: two bytes a character
    std::fill(expected.begin(), expected.end(), QString());
    for (int e = 1; e <= 40; ++e)
        expected[std::size_t(e)] = QStringLiteral("0%1-1Schröder|Überweisung").arg(480 + e);
    expected[41] = QStringLiteral("0999-1€");
    // The widened list still gives every text back as it was set.
    check_list(5, 9, 3);
}

// ---- week slot years ---------------------------------------------------------------------------

struct SlotYears {
    QDate first_day;
    // In the pairs, 0 stands for a slot outside the window.
    std::vector<std::pair<int, int>> slot_year; // (slot, year), 0 = outside the window
};

class WeekSlotYears : public ::testing::TestWithParam<SlotYears> {};

TEST_P(WeekSlotYears, FiftyTwoWeeksEachInItsSlot)
{
    reset_model();
    set_week_slot_years(GetParam().first_day);
    int filled = 0;
    for (int w = 1; w <= 53; ++w)
        filled += week_slot_year(w) != 0;
    // Exactly one of the 53 slots stays without a year.
    EXPECT_EQ(filled, 52);
    for (auto [w, y] : GetParam().slot_year) {
        SCOPED_TRACE(w);
        EXPECT_EQ(week_slot_year(w), y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    YearTurn, WeekSlotYears,
    ::testing::Values(
        // Wednesday of week 10 of 2024: last week is week 9
        SlotYears{QDate(2024, 2, 28), {{9, 2024}, {52, 2024}, {1, 2025}, {8, 2025}, {53, 0}}},
        // today Mon 30 Dec 2024 (week 1 of 2025): last week is week 52 of 2024
        SlotYears{QDate(2024, 12, 23), {{52, 2024}, {1, 2025}, {51, 2025}, {53, 0}}},
        // today Fri 1 Jan 2027 (week 53 of 2026): last week is week 52 of 2026
        SlotYears{QDate(2026, 12, 25), {{52, 2026}, {53, 2026}, {1, 2027}, {50, 2027}, {51, 0}}}));

TEST_F(Model, WeekSlotYearBounds)
{
    // Slots run from 1 to 53; 0 and 54 raise 9.
    EXPECT_EQ(error_of([] { week_slot_year(0); }), 9);
    EXPECT_EQ(error_of([] { week_slot_year(54); }), 9);
    set_week_slot_year(7, 2031);
    EXPECT_EQ(week_slot_year(7), 2031);
    reset_model();
    // reset_model clears the slot years as well.
    EXPECT_EQ(week_slot_year(7), 0);
}

// ---- defaults and named elements -----------------------------------------------------------------

TEST_F(Model, ResetGivesTheDefaults)
{
    EXPECT_EQ(day_grid(1), 15);
    EXPECT_EQ(day_grid(2), 480);
    EXPECT_EQ(day_grid(3), 1020);
    EXPECT_EQ(day_grid(4), 480);
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(opening_hours(d, 5), 480);
        EXPECT_EQ(opening_hours(d, 6), 720);
        EXPECT_EQ(opening_hours(d, 7), 720);
        EXPECT_EQ(opening_hours(d, 8), 1020);
        EXPECT_EQ(day_code(d), QStringLiteral("1100"));
        EXPECT_EQ(shown_day_code(d), QStringLiteral("1100"));
    }
    EXPECT_EQ(practice_name(), QStringLiteral("Praxisname"));
    EXPECT_EQ(screen_format(), QStringLiteral("180"));
    EXPECT_EQ(group_table(1, 0), QStringLiteral("Gruppe-1"));
    EXPECT_EQ(group_table(1, 2), QStringLiteral("Gruppe-2"));
    EXPECT_EQ(group_table(0, 0), QStringLiteral("6"));
    EXPECT_EQ(column_colour_index(1), 4);
    EXPECT_EQ(column_colour_index(3), 6);
    EXPECT_EQ(lock_marking(), 1);
    EXPECT_EQ(delete_warning(), 0);
    EXPECT_EQ(column_count, 18);
    EXPECT_EQ(current_group, 1);
    EXPECT_EQ(station_role(), QStringLiteral("master"));
    EXPECT_EQ(ui_language, QStringLiteral("deu"));
    EXPECT_EQ(continuation_marker(), cellstr::marker());
    // A fresh model has no pending form call mode and no settings change mark.
    EXPECT_EQ(form_call_mode, 0);
    EXPECT_TRUE(settings_changed_mark().isEmpty());
}

TEST_F(Model, ResetUndoesChanges)
{
    day_grid(1) = 30;
    week_records(1, 1, 1) = QStringLiteral("0480-1A");
    state_flags(15) = 1;
    form_call_mode = 66;
    data_changed = -1;
    group_table(4, 0) = QStringLiteral("Labor");
    program_folder = QStringLiteral("/tmp/x/");
    // One reset undoes every kind of change made above: array elements, counters and the program
    // folder.
    reset_model();
    EXPECT_EQ(day_grid(1), 15);
    EXPECT_TRUE(week_records(1, 1, 1).isEmpty());
    EXPECT_EQ(move_pending(), 0);
    EXPECT_EQ(form_call_mode, 0);
    EXPECT_EQ(data_changed, 0);
    EXPECT_TRUE(group_table(4, 0).isEmpty());
    EXPECT_TRUE(program_folder.isEmpty());
}

TEST_F(Model, ClearLeavesEverythingEmpty)
{
    // Unlike reset_model, clear_model leaves no defaults: numbers go to 0 and texts to empty.
    clear_model();
    EXPECT_EQ(day_grid(1), 0);
    EXPECT_EQ(opening_hours(1, 5), 0);
    EXPECT_TRUE(day_code(1).isEmpty());
    EXPECT_TRUE(practice_name().isEmpty());
    EXPECT_TRUE(continuation_marker().isEmpty());
    EXPECT_EQ(column_count, 0);
}

TEST_F(Model, NamedElementsAreTheArrayElements)
{
    // Each named accessor writes the very element it stands for: settings_changed_mark is
    // day_patterns(0, 0), quiet_flag is state_flags(10), last_entry_texts(2) is
    // string_settings(12) and column_colour(2) is colour_settings(26).
    settings_changed_mark() = QStringLiteral("1");
    EXPECT_EQ(day_patterns(0, 0), QStringLiteral("1"));
    pattern_week(2) = QStringLiteral("14");
    week_column_pattern(3, 2) = QStringLiteral("000");
    EXPECT_EQ(day_patterns(0, 2), QStringLiteral("14"));
    EXPECT_EQ(day_patterns(3, 2), QStringLiteral("000"));
    quiet_flag() = 1;
    EXPECT_EQ(state_flags(10), 1);
    open_cell(3) = 510;
    EXPECT_EQ(state_flags(3), 510);
    last_entry_texts(2) = QStringLiteral("Kontrolle");
    EXPECT_EQ(string_settings(12), QStringLiteral("Kontrolle"));
    first_week_key() = QStringLiteral("202409");
    EXPECT_EQ(run_marks(2), QStringLiteral("202409"));
    open_day_width(5) = 2400;
    day_right_edge(3) = 7200;
    EXPECT_EQ(opening_hours(5, 0), 2400);
    EXPECT_EQ(opening_hours(3, 2), 7200);
    column_colour(2) = 33023;
    EXPECT_EQ(colour_settings(26), 33023);
    edition_flag() = QStringLiteral("netzversion");
    EXPECT_EQ(network_settings(0), QStringLiteral("netzversion"));
    // The named accessors have their own bounds: open_cell(4), column_colour(0) and
    // last_entry_texts(3) raise 9.
    EXPECT_EQ(error_of([] { open_cell(4); }), 9);
    EXPECT_EQ(error_of([] { column_colour(0); }), 9);
    EXPECT_EQ(error_of([] { last_entry_texts(3); }), 9);
}

TEST_F(Model, ArraysKeepTheirBoundsAndTypes)
{
    EXPECT_EQ(week_records.ubound(3), 150);
    EXPECT_EQ(week_records2.ubound(2), 7);
    EXPECT_EQ(error_of([] { week_records(19, 1, 1); }), 9);
    EXPECT_EQ(error_of([] { slot_status(1, 151); }), 9);
    EXPECT_EQ(error_of([] { holiday_list(26, 0); }), 9);
    EXPECT_EQ(error_of([] { layout_table(40, 6); }), 9);
    EXPECT_EQ(layout_table.ubound(1), 60);
    EXPECT_EQ(move_buffer.ubound(1), 160);
    // Integer elements overflow as 16-bit values
    EXPECT_EQ(error_of([] { day_grid(5) = 40000; }), 6);
    // colour numbers need 32 bits
    cell_palette(6) = 0xFFFFFF;
    EXPECT_EQ(cell_palette(6), 0xFFFFFF);
}

} // namespace

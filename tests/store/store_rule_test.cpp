// Storing an appointment: the store rule over the open cell's kind, the span check with its
// messages, continuation slots, shortening, lengthening and deletion by clearing.
#include "editing/hinweiss.h"
#include "store/core/cell_string.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"

#include <map>

namespace planner::test {
namespace {

const QString M = QString(3, QChar(0x00AE)); // the continuation marker

// Builds the continuation cell string for the slot that starts at `minute`, so cont(555) belongs
// to slot 6, since 480 + 5 * 15 = 555.
QString cont(int minute) { return cellstr::make_continuation(minute); }

using Slots = std::map<int, QString>; // slot -> cell string

// Changes made in the entry panel after it loaded the cell.
struct Input {
    QString name = {};
    QString reason = {};
    // SetUp fills Combo1 with 15, 30, … 180, so index i means 15 * (i + 1) minutes: index 2 gives
    // the "#45" of a 45-minute entry, and index 0 gives a plain one-slot entry.
    int duration_index = -1; // -1 keeps what the panel loaded
    // Goes to Check1; in the table a ticked box stores a one-slot entry as kind 2 and a longer one
    // as kind 4.
    int box = -1;            // -1 keeps what the panel loaded
};

// One day of one planner column in the shown week: Thursday, group 2, column 3 (planner
// column 6), week 3 of 2025, 15-minute slots from 08:00 to 17:00 with the default opening
// hours (slot 37, 17:00, lies outside them). The delete warning is on and every message box
// is answered with "OK" and recorded.
class StoreRuleTest : public PlannerTest {
protected:
    static constexpr int day = 4, group = 2, column = 3, pcol = 6, week = 3;

    void SetUp() override
    {
        PlannerTest::SetUp();
        set_week_slot_years(QDate(2025, 1, 8));
        day_grid(6) = week;
        shown_monday() = QStringLiteral("13.01.2025");
        current_group = group;
        for (int k = 1; k <= 12; ++k)
            cell_palette(k) = 1000 + k;
        delete_warning() = 1;
        tksubs.write_sz();
        main.Combo1().clear();
        for (int i = 1; i <= 12; ++i)
            main.Combo1().add_item(QString::number(15 * i));
        main.Combo1().set_list_index(0);
        answer_message(1);
    }

    // Slot 1 starts at 480 (08:00) and each later slot starts 15 minutes on: slot 5 gives 540 and
    // slot 37 gives 1020 (17:00).
    static int minute(int slot) { return 480 + (slot - 1) * 15; }
    // Shows the time axis from `slot` on (row 1).
    static void scroll_to(int slot) { day_grid(4) = minute(slot); }
    // The row label index of `slot`: the day's block of 20 labels starts at (day - 1) * 20 = 60,
    // and (day_grid(4) - 480) / 15 slots are scrolled past. With the axis at slot 27 (minute 870)
    // 26 slots are skipped, so slot 35 lands on index 69, row 9.
    static int index_of(int slot) { return (day - 1) * 20 + slot - (day_grid(4) - 480) / 15; }

    // The day as it stands before: grid and year store, nothing dirty.
    static void grid(const Slots& cells)
    {
        for (const auto& [s, text] : cells)
            week_records(pcol, day, s) = text;
        // Runs after the whole day is written into the grid. The change mark and data_changed are
        // cleared next, so the checks see only what the store itself changes.
        tksubs.pwnachdoc(week, day, pcol);
        // Entry (week, 0, 0) of the year store is the week's change mark, which the table test
        // expects to be "1" exactly when the day changed.
        year_records(pcol, week, 0, 0) = QString();
        data_changed = 0;
    }

    static Slots day_grid_now()
    {
        Slots out;
        // Reads slots 0 to 150, enough for the 150-slot day of the 5-minute test. A std::map keeps
        // slots in order, so two results compare equal only with the same slots and texts.
        for (int s = 0; s <= 150; ++s)
            if (!week_records(pcol, day, s).isEmpty())
                out[s] = week_records(pcol, day, s);
        return out;
    }

    static QStringList stored()
    {
        QStringList l;
        // Year entries count from 1 and are read up to the first empty one.
        for (int e = 1; e <= 150 && !year_records(pcol, week, day, e).isEmpty(); ++e)
            l << year_records(pcol, week, day, e);
        return l;
    }

    // Opens `slot` as a click does (open cell, its drawn kind, the panel loaded), applies
    // the changes to the panel and accepts: the store rule's result, 0 when left empty.
    static int store(int slot, const Input& in)
    {
        // Scrolls only when the slot's row would fall outside rows 1 to 17 of the block, and then
        // puts the slot on row 9 (first shown slot slot - 8, at least 1). Slot 35 from an
        // unscrolled axis would give index 95, so the axis moves to slot 27.
        if (index_of(slot) < (day - 1) * 20 + 1 || index_of(slot) > (day - 1) * 20 + 17)
            scroll_to(std::max(1, slot - 8));
        open_cell(0) = index_of(slot);
        open_cell(1) = column;
        open_cell(2) = day;
        open_cell(3) = minute(slot);
        const QString cell = week_records(pcol, day, slot);
        // An empty cell takes the slot's status as its drawn kind; a filled one takes the kind
        // read from its cell string.
        state_flags(9) = cell.isEmpty() ? int(slot_status(day, slot)) : cellstr::kind(cell);
        // The panel loads the open cell first; the inputs are written after it so the load cannot
        // replace them.
        tksubs.eingabe(QString());
        // Name and reason are always written, so an empty name in the input clears the name the
        // panel loaded, which is how the deletion cases delete.
        main.Text20(1).set_text(in.name);
        main.Text20(2).set_text(in.reason);
        if (in.duration_index >= 0)
            main.Combo1().set_list_index(in.duration_index);
        if (in.box >= 0)
            main.Check1().set_value(in.box);
        QVariant result;
        // An invalid result means the store went through, and store() turns that into 0; refusals
        // over a double or long entry give 1 in the table, and a reason without a name gives 2.
        tksubs.termsave(result);
        // After every store the quiet flag must be back to 0 and the open cell must still point at
        // the slot.
        EXPECT_EQ(quiet_flag(), 0);
        EXPECT_EQ(open_cell(0), index_of(slot));
        return result.isValid() ? result.toInt() : 0;
    }

    forms::Label& cell_label(int index) { return main.Label3(index); }

    // A line of the message text that tells planner messages 9 to 13 apart.
    static QString line_of(int number)
    {
        // Any number other than 9 to 12 returns the text of message 13, the refusal over a long or
        // double appointment.
        switch (number) {
        case 9: return QStringLiteral("außerhalb der Behandlungs-Zeiten");
        case 10: return QStringLiteral("aber kein Name");
        case 11: return QStringLiteral("besteht bereits ein Termin");
        case 12: return QStringLiteral("ist für Termin-Einträge gesperrt");
        default: return QStringLiteral("Langzeit- oder Doppel- Termin");
        }
    }
};

// --- the table ----------------------------------------------------------------------------------

struct Message {
    int number;
    QStringList details; // texts the message shows: the time, for message 11 also the count
};

// One row of the table: the day before, the slot opened, the panel changes, the day after, the
// year lines, the messages in the order shown, and the store result.
struct Case {
    const char* label;
    Slots before;
    int open;
    Input input;
    Slots after;
    QStringList stored;
    std::vector<Message> messages;
    int result = 0;
};

std::vector<Case> cases()
{
    // Cell strings hold the start minute in four digits, a dash, a kind digit and the name, then
    // an optional "|reason" and, when the entry spans slots, "#length". This 45-minute entry at
    // slot 5 covers slots 5 to 7, and the last two hold continuations.
    const QString schulz45 = QStringLiteral("0540-3Schulz#45");
    const Slots long45 = {{5, schulz45}, {6, cont(555)}, {7, cont(570)}};
    const Slots long60 = {{5, QStringLiteral("0540-3Schulz#60")}, {6, cont(555)}, {7, cont(570)}, {8, cont(585)}};
    // A worked row: 60 minutes from slot 1 cover slots 1 to 4, so the one-slot entries at 2 and 3
    // become kind 4 with the marker in front, slot 4 takes a continuation, and message 11 names
    // 08:15 and a count of 2.
    return {
        {"OneSlot", {}, 1, {"Meier", "Kontrolle"}, {{1, "0480-1Meier|Kontrolle"}}, {"0480-1Meier|Kontrolle"}, {}},
        {"OneSlotDouble", {}, 1, {"Meier", "", -1, 1}, {{1, "0480-2Meier"}}, {"0480-2Meier"}, {}},
        {"TrailingLineBreaksOfTheReason",
         {}, 1, {" Meier ", "Zeile1\r\nZeile2\r\n\r\n "},
         {{1, "0480-1Meier|Zeile1\r\nZeile2"}}, {"0480-1Meier|Zeile1\r\nZeile2"}, {}},
        {"LongWithContinuations",
         {}, 3, {"Schulz", "", 2},
         {{3, "0510-3Schulz#45"}, {4, cont(525)}, {5, cont(540)}}, {"0510-3Schulz#45"}, {}},
        // the grid as a rebuild of the week gives it: the continuation past the day end too
        {"PastTheDayEnd",
         {}, 35, {"Lang", "", 3},
         {{35, "0990-3Lang#60"}, {36, cont(1005)}, {37, cont(1020)}, {38, cont(1035)}}, {"0990-3Lang#60"},
         {{9, {"17:15"}}, {12, {"17:00"}}}},
        {"OverTwoOneSlotAppointments",
         {{2, "0495-1Meier"}, {3, "0510-1Huber|Kontrolle"}}, 1, {"Neu", "", 3},
         {{1, "0480-3Neu#60"}, {2, "0495-4" + M + "Meier"}, {3, "0510-4" + M + "Huber|Kontrolle"}, {4, cont(525)}},
         {"0480-3Neu#60", "0495-4" + M + "Meier", "0510-4" + M + "Huber|Kontrolle"},
         {{11, {"08:15", "Zeitraum :  2"}}}},
        {"OverADoubleAppointmentIsRefused",
         {{3, "0510-2Doppel"}}, 1, {"Neu", "", 3},
         {{3, "0510-2Doppel"}}, {"0510-2Doppel"}, {{13, {"08:30"}}}, 1},
        {"OverALongAppointmentIsRefused",
         long45, 3, {"Neu", "", 2},
         long45, {schulz45}, {{13, {"09:00"}}}, 1},
        {"OverALockKeepsTheLock",
         {{2, "0495-7gesperrt"}}, 1, {"Neu", "", 1},
         {{1, "0480-3Neu#30"}, {2, "0495-7gesperrt"}}, {"0480-3Neu#30", "0495-7gesperrt"}, {{12, {"08:15"}}}},
        {"OverAOneSlotLeftWithAMarker",
         {{2, "0495-1" + M + "Meier"}}, 1, {"Neu", "", 1},
         {{1, "0480-3Neu#30"}, {2, "0495-4" + M + "Meier"}}, {"0480-3Neu#30", "0495-4" + M + "Meier"},
         {{11, {"08:15", "Zeitraum :  1"}}}},
        {"OneSlotLeftWithAMarkerStaysOneSlot",
         {{2, "0495-1" + M + "Meier"}}, 2, {"Meier", "Röntgen"},
         {{2, "0495-1Meier|Röntgen"}}, {"0495-1Meier|Röntgen"}, {}},
        {"OverAKindWithoutRuleKeepsIt",
         {{2, "0495-5X"}}, 1, {"Neu", "", 1},
         {{1, "0480-3Neu#30"}, {2, "0495-5X"}}, {"0480-3Neu#30", "0495-5X"}, {}},
        {"ReasonWithoutName", {}, 1, {"", "Kontrolle"}, {}, {}, {{10, {}}}, 2},
        {"OverALock", {{2, "0495-7gesperrt"}}, 2, {"Neu"}, {{2, "0495-1Neu"}}, {"0495-1Neu"}, {}},
        {"OutsideTheOpeningHours", {}, 37, {"Spät"}, {{37, "1020-1Spät"}}, {"1020-1Spät"}, {}},
        {"KindFiveIsLeftAlone", {{2, "0495-5X"}}, 2, {"Neu"}, {{2, "0495-5X"}}, {"0495-5X"}, {}},
        {"SameDurationNewName",
         long45, 5, {"Schulze"},
         {{5, "0540-3Schulze#45"}, {6, cont(555)}, {7, cont(570)}}, {"0540-3Schulze#45"}, {}},
        {"LengtheningWalksOnlyTheNewSlots",
         {{5, "0540-3Schulz#30"}, {6, cont(555)}, {7, "0570-1Meier"}}, 5, {"Schulz", "", 3},
         {{5, "0540-3Schulz#60"}, {6, cont(555)}, {7, "0570-4" + M + "Meier"}, {8, cont(585)}},
         {"0540-3Schulz#60", "0570-4" + M + "Meier"}, {{11, {"09:30", "Zeitraum :  1"}}}},
        {"ShorteningFreesTheSlots",
         {{5, "0540-3Schulz#60"}, {6, cont(555)}, {7, "0570-4" + M + "Meier"}, {8, cont(585)}}, 5, {"Schulz", "", 1},
         {{5, "0540-3Schulz#30"}, {6, cont(555)}, {7, "0570-1Meier"}}, {"0540-3Schulz#30", "0570-1Meier"}, {}},
        {"CutToOneSlot", long45, 5, {"Schulz", "", 0}, {{5, "0540-1Schulz"}}, {"0540-1Schulz"}, {}},
        {"TickedAndShortened",
         long60, 5, {"Schulz", "", 1, 1},
         {{5, "0540-4Schulz#30"}, {6, cont(555)}}, {"0540-4Schulz#30"}, {}},
        {"TickedAndLengthenedOverADouble",
         {{5, "0540-3Schulz#30"}, {6, cont(555)}, {7, "0570-2Dop"}}, 5, {"Schulz", "", 3, 1},
         {{5, "0540-3Schulz#30"}, {6, cont(555)}, {7, "0570-2Dop"}}, {"0540-3Schulz#30", "0570-2Dop"},
         {{13, {"09:30"}}}, 1},
        {"SecondAppointmentInAFurtherSlotStaysSecond",
         {{5, schulz45}, {6, "0555-4" + M + "Huber|Kontrolle"}, {7, cont(570)}}, 6, {"Huber", "Röntgen"},
         {{5, schulz45}, {6, "0555-4" + M + "Huber|Röntgen"}, {7, cont(570)}},
         {schulz45, "0555-4" + M + "Huber|Röntgen"}, {}},
        {"NameIntoAPureContinuation",
         long45, 7, {"Neu"},
         {{5, schulz45}, {6, cont(555)}, {7, "0570-4" + M + "Neu"}}, {schulz45, "0570-4" + M + "Neu"}, {}},
        {"ClearingTheNameDeletesQuietly", {{1, "0480-1Meier"}}, 1, {""}, {}, {}, {}},
        {"ClearingTheSecondAppointmentDeletesQuietly",
         {{5, schulz45}, {6, "0555-4" + M + "Huber"}, {7, cont(570)}}, 6, {""},
         long45, {schulz45}, {}},
        {"ClearingAPureContinuationChangesNothing", long45, 6, {""}, long45, {schulz45}, {}},
    };
}

// Makes googletest print only the label of a failing case, not the whole struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class StoreRuleTable : public StoreRuleTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StoreRuleTable, CellsStoredLinesMessagesAndResult)
{
    const Case& c = GetParam();
    grid(c.before);
    const int result = store(c.open, c.input);

    EXPECT_EQ(result, c.result);
    EXPECT_EQ(day_grid_now(), c.after);
    EXPECT_EQ(stored(), c.stored);
    // The text after << is built only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    // ASSERT stops the test before the loop could index past the shorter list.
    ASSERT_EQ(messages.size(), c.messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        const QString& text = messages[i].text;
        EXPECT_TRUE(text.contains(line_of(c.messages[i].number))) << text.toStdString();
        for (const QString& detail : c.messages[i].details)
            EXPECT_TRUE(text.contains(detail)) << text.toStdString();
    }
    // Cases that are refused or leave the day as it was, such as clearing a pure continuation,
    // must leave the week's change mark empty.
    const bool changed = c.after != c.before;
    EXPECT_EQ(year_records(pcol, week, 0, 0) == QStringLiteral("1"), changed);
}

// Each instance is named by its label, so labels must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Cases, StoreRuleTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

// --- deletion by clearing with the delete warning on ----------------------------------------------

TEST_F(StoreRuleTest, ClearingALongDoubleAppointmentAsksAndCancelChangesNothing)
{
    const Slots long_double = {{5, "0540-4Schulz|Massage#45"}, {6, cont(555)}, {7, cont(570)}};
    // Button 2 runs first: it cancels and leaves the day and the year line as they were, with
    // result 2. Button 1 then deletes all three slots. The grid is laid out again on each pass.
    for (const int button : {2, 1}) {
        SCOPED_TRACE(button);
        grid(long_double);
        int asked = 0;
        // Each time the "hinweiss" form opens, the handler counts the question and clicks the
        // button chosen.
        answer(QStringLiteral("hinweiss"), [&](forms::Form&) {
            ++asked;
            forms::user::click(hinweiss.Command1(button));
        });
        const int result = store(5, {""});
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(result, button == 2 ? 2 : 0);
        EXPECT_EQ(day_grid_now(), button == 2 ? long_double : Slots{});
        EXPECT_EQ(stored(), button == 2 ? QStringList{"0540-4Schulz|Massage#45"} : QStringList{});
    }
}

TEST_F(StoreRuleTest, ClearingALockAsks)
{
    grid({{2, "0495-7gesperrt"}});
    int asked = 0;
    answer(QStringLiteral("hinweiss"), [&](forms::Form&) {
        ++asked;
        // Button 1 confirms, so the lock at slot 2 is removed and store() returns 0.
        forms::user::click(hinweiss.Command1(1));
    });
    EXPECT_EQ(store(2, {""}), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(day_grid_now(), Slots{});
}

// --- painting -------------------------------------------------------------------------------------

TEST_F(StoreRuleTest, PaintsTheCellWithNoBreakSpacesAndSavesItsColour)
{
    grid({});
    ASSERT_EQ(store(2, {"Anna Maria Schulz", "Erst Termin"}), 0);

    // The label shows the name with no-break spaces between its words, while the grid string keeps
    // plain spaces. The colour setting for day 4, column 3 is index (4 - 1) * 3 + 3 = 12.
    forms::Label& cell = cell_label(index_of(2));
    EXPECT_EQ(cell.caption, QStringLiteral("Anna\u00A0Maria\u00A0Schulz"));
    EXPECT_EQ(cell.tag, QStringLiteral("1"));
    EXPECT_EQ(cell.fore_color, cell_palette(8));
    EXPECT_EQ(colour_settings((day - 1) * 3 + column), cell_palette(1));
    EXPECT_EQ(week_records(pcol, day, 2), QStringLiteral("0495-1Anna Maria Schulz|Erst Termin"));
    EXPECT_EQ(last_entry_texts(1), QStringLiteral("Anna Maria Schulz"));
    EXPECT_EQ(last_entry_texts(2), QStringLiteral("Erst Termin"));
}

TEST_F(StoreRuleTest, ContinuationsArePaintedOnlyInVisibleRows)
{
    grid({{18, "0735-1Meier|Kontrolle"}});
    scroll_to(1);
    // Sixty minutes from slot 16 cover slots 16 to 19. With the axis at slot 1 only rows 1 to 17
    // are shown, so slot 17 is painted and slots 18 and 19 change only in the grid: the one-slot
    // entry at 18 (minute 735) becomes kind 4, and slot 19 (minute 750) takes a continuation.
    ASSERT_EQ(store(16, {"Lang", "", 3}), 0); // rows 16 and 17 visible, slots 18 and 19 below

    EXPECT_EQ(cell_label(index_of(17)).caption, M);
    EXPECT_EQ(cell_label(index_of(17)).tag, QStringLiteral("3"));
    EXPECT_EQ(cell_label(index_of(17)).back_color, cell_palette(3));
    EXPECT_EQ(cell_label(index_of(17)).fore_color, cell_palette(8));
    EXPECT_EQ(week_records(pcol, day, 18), "0735-4" + M + "Meier|Kontrolle");
    EXPECT_EQ(week_records(pcol, day, 19), cont(750));
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoreRuleTest, ASecondAppointmentIsPaintedWithTheMarkerAndItsName)
{
    grid({{3, "0510-1Huber|Kontrolle"}});
    ASSERT_EQ(store(2, {"Neu", "", 1}), 0);
    // The entry overlapped at slot 3 is painted as kind 4, with the marker before its name and
    // palette entry 4 behind it.
    EXPECT_EQ(cell_label(index_of(3)).caption, M + "Huber");
    EXPECT_EQ(cell_label(index_of(3)).tag, QStringLiteral("4"));
    EXPECT_EQ(cell_label(index_of(3)).back_color, cell_palette(4));
}

TEST_F(StoreRuleTest, LengtheningRepaintsTheFirstSlot)
{
    grid({{5, "0540-3Schulz#30"}, {6, cont(555)}});
    // Going from 30 to 60 minutes with the box ticked rewrites slot 5 as kind 4 with the new name
    // and length, and paints the two new slots 7 and 8 as continuations (tag 3).
    ASSERT_EQ(store(5, {"Schulze", "", 3, 1}), 0);
    EXPECT_EQ(cell_label(index_of(5)).caption, QStringLiteral("Schulze"));
    EXPECT_EQ(cell_label(index_of(5)).tag, QStringLiteral("4"));
    EXPECT_EQ(week_records(pcol, day, 5), QStringLiteral("0540-4Schulze#60"));
    EXPECT_EQ(cell_label(index_of(7)).tag, QStringLiteral("3"));
    EXPECT_EQ(cell_label(index_of(8)).tag, QStringLiteral("3"));
}

// --- the span check -------------------------------------------------------------------------------

TEST_F(StoreRuleTest, AQuietWalkRefusesWithoutAMessage)
{
    grid({{3, "0510-2Doppel"}, {2, "0495-1Meier"}});
    TksubsForm::StoreEntry e;
    e.column = pcol;
    e.day = day;
    e.last_day_slot = 37;
    // With the quiet flag set, span_walk returns its answer without any message. The walk from
    // slot 2 meets the double entry at slot 3 and fails; the walk from slot 1 passes with the
    // one-slot entry at slot 2 in the grid.
    quiet_flag() = 1;
    EXPECT_FALSE(tksubs.span_walk(e, 2, 4));
    EXPECT_TRUE(tksubs.span_walk(e, 1, 2));
    // Set back to 0, so the flag no longer holds when the messages are checked.
    quiet_flag() = 0;
    EXPECT_TRUE(messages.empty());
}

TEST_F(StoreRuleTest, AWalkPastADayOfAllTheGridsSlotsStopsAtTheDayEnd)
{
    // 5-minute slots from 08:00 to 20:25: the day fills the grid's 150 slots
    day_grid(1) = 5;
    // The last slot starts at 480 + 149 * 5 = 1225, so with 5-minute slots the day is slot 150.
    // Combo1 is then refilled with 5 to 60 minutes.
    day_grid(3) = 480 + 149 * 5;
    tksubs.write_sz();
    main.Combo1().clear();
    for (int i = 1; i <= 12; ++i)
        main.Combo1().add_item(QString::number(5 * i));
    grid({});
    // The cell is opened by hand because minute() and index_of() assume 15-minute slots. Minute
    // 1225 is slot 150, and index 2 asks for 15 minutes, that is slots 150 to 152.
    open_cell(0) = (day - 1) * 20 + 17;
    open_cell(1) = column;
    open_cell(2) = day;
    open_cell(3) = 1225;
    state_flags(9) = 0;
    main.Text20(1).set_text(QStringLiteral("Spät"));
    main.Combo1().set_list_index(2);
    QVariant result;
    tksubs.termsave(result);

    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_FALSE(result.isValid());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(line_of(9)));
    // The walk stops at the day end: message 9 names 20:30 (minute 1230, the first slot past the
    // day), yet slot 150 is stored with its full "#15".
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("20:30")));
    EXPECT_EQ(day_grid_now(), (Slots{{150, "1225-3Spät#15"}}));
    EXPECT_EQ(stored(), QStringList{"1225-3Spät#15"});
}

// --- past week and network edition ------------------------------------------------------------------

TEST_F(StoreRuleTest, APastWeekKeepsTheChangeInTheGridOnly)
{
    grid({{1, "0480-1Alt"}});
    // In state 1 the store writes only the grid: the new entry and its continuation appear there,
    // the year line stays "0480-1Alt", and the state becomes 2.
    view_change_state() = 1;
    ASSERT_EQ(store(3, {"Schulz", "", 2}), 0);
    EXPECT_EQ(week_records(pcol, day, 3), QStringLiteral("0510-3Schulz#45"));
    EXPECT_EQ(week_records(pcol, day, 4), cont(525));
    EXPECT_EQ(stored(), QStringList{"0480-1Alt"});
    EXPECT_EQ(view_change_state(), 2);
}

TEST_F(StoreRuleTest, AnAlreadyChangedPastWeekStillKeepsItsChangesInTheGrid)
{
    grid({{1, "0480-1Alt"}});
    view_change_state() = 1;
    // Three stores in a row: once the state is 2, later stores also change only the grid, and the
    // state stays 2.
    ASSERT_EQ(store(2, {"Erst"}), 0);
    ASSERT_EQ(store(3, {"Zweit"}), 0);
    ASSERT_EQ(store(5, {"Lang", "", 1}), 0);
    EXPECT_EQ(week_records(pcol, day, 3), QStringLiteral("0510-1Zweit"));
    EXPECT_EQ(week_records(pcol, day, 5), QStringLiteral("0540-3Lang#30"));
    EXPECT_EQ(stored(), QStringList{"0480-1Alt"});
    EXPECT_EQ(view_change_state(), 2);
}

TEST_F(StoreRuleTest, TheNetworkEditionSavesTheWeekUnderItsOwnWeekYear)
{
    // Week 1 of 2026 begins on Monday 29 December 2025.
    set_today(QDateTime(QDate(2025, 12, 30), QTime(10, 0)));
    // The week shown is week 1 of the next week year, while the slot years are set from a date in
    // the year before. The file is expected under the week year, header "2026,1,6", with column 6
    // in its name.
    set_week_slot_years(QDate(2025, 12, 23));
    day_grid(6) = 1;
    shown_monday() = QStringLiteral("29.12.2025");
    edition_flag() = QStringLiteral("netzversion");
    open_cell(0) = index_of(1);
    open_cell(1) = column;
    open_cell(2) = day;
    open_cell(3) = 480;
    state_flags(9) = 0;
    main.Text20(1).set_text(QStringLiteral("Meier"));
    QVariant result;
    tksubs.termsave(result);

    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(sys::exists(data_folder + QStringLiteral("2025-01_06.tkx")));
    // The file is read as Windows-1252. Its one entry line gives week, day, minute and the
    // kind-and-name text; the year store's change mark for week 1 stays empty.
    EXPECT_EQ(sys::decode_1252(sys::read_all(data_folder + QStringLiteral("2026-01_06.tkx"))),
              QStringLiteral("2026,1,6\r\n1,4,480,\"-1Meier\"\r\n"));
    EXPECT_EQ(year_records(pcol, 1, 0, 0), QString());
}

} // namespace
} // namespace planner::test

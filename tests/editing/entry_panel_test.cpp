/*
 * Drives the week view's entry panel through simulated user gestures and checks the panel's
 * fields, the global state words and the week records afterwards. EntryPanel opens cells with
 * clicks on the shown week of 1 December 2008 and covers opening a cell, the key filter and pasted
 * text, keys released in the fields, and accept and cancel. LoadCell leaves the panel in a used
 * state and calls tksubs.eingabe directly, to see how each kind of cell string fills it.
 * WindowLock checks which controls frm_sperren enables in each mode. The state is global, so the
 * looping tests close the panel with Command4_Click(1) before opening the next cell.
 */
#include "editing/entry_fixture.h"

using namespace planner;
using forms::user::key;
using forms::user::paste;
using forms::user::type;
using test::orange;
using test::white;

namespace {

// This fixture adds showing the main window on top of EntryTest's shown week.
class EntryPanel : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        main.show();
    }
    // Opens Monday row 5 (09:00 with the axis from the day start) of column 1.
    void open_monday_0900() { ASSERT_TRUE(click(1, cell(1, 5))); }
};

// ---- opening a cell ----------------------------------------------------------------------------

TEST_F(EntryPanel, OpeningSundayRow17FillsTimeDateAndOpenCell)
{
    // cell(7,17) = 6*20+17 = 137, which state_flags(0) stores; state_flags(1) and (2) hold column
    // 2 and day 7, and row 17 is 12:00, stored as 720 minutes in state_flags(3).
    ASSERT_TRUE(click(2, cell(7, 17)));
    EXPECT_EQ(main.Label20(0).caption, "12:00");
    EXPECT_EQ(main.Label20(1).caption, "So.07. Dez.2008");
    EXPECT_EQ(int(state_flags(0)), 137);
    EXPECT_EQ(int(state_flags(1)), 2);
    EXPECT_EQ(int(state_flags(2)), 7);
    EXPECT_EQ(int(state_flags(3)), 720);
    EXPECT_EQ(int(form_call_mode), 1);
    EXPECT_EQ(main.Label2(137).back_color, 0); // the open cell shows inverted
    EXPECT_FALSE(main.Frame12().visible);
    EXPECT_TRUE(name().has_focus());
    EXPECT_FALSE(name().locked);
    EXPECT_FALSE(main.entry_changed); // filling the duration list is no change
}

// lieszeit writes the row back into the caller's index, 137 - 6*20 = 17, while state_flags(0)
// keeps the full index.
TEST_F(EntryPanel, LieszeitReducesTheCallersIndexToTheRow)
{
    int index = 137;
    main.lieszeit(2, index);
    EXPECT_EQ(index, 17);
    EXPECT_EQ(int(state_flags(0)), 137);
}

// In the week of 29 December 2008, Thursday and Sunday fall in 2009, so the year is not taken from
// the Monday; the cancel button closes the panel between the cases.
TEST_F(EntryPanel, DateOfAJanuaryDayTakesTheYearFromTheWeekCaption)
{
    show_week_of(QDate(2008, 12, 30)); // the week of Monday 29 December 2008
    const struct {
        int day;
        const char* date;
    } cases[] = {{1, "Mo.29. Dez.2008"}, {4, "Do.01. Jan.2009"}, {7, "So.04. Jan.2009"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(click(1, cell(c.day, 1)));
        EXPECT_EQ(main.Label20(1).caption, c.date);
        main.Command4_Click(1);
    }
}

TEST_F(EntryPanel, KindOfTheOpenCellComesFromItsTag)
{
    // The tag "6" on column 3's cell becomes state_flags(9) when that cell is opened.
    main.Label3(cell(2, 4)).tag = QStringLiteral("6");
    ASSERT_TRUE(click(3, cell(2, 4)));
    EXPECT_EQ(int(state_flags(9)), 6);
}

TEST_F(EntryPanel, RecallButtonOnlyForANamedAppointment)
{
    // 0540 is row 5, the cell opened below; the recall button is enabled only while that named
    // appointment is open, and it stays off for the empty row 6.
    week_records(1, 1, 5) = QStringLiteral("0540-1Meier");
    open_monday_0900();
    EXPECT_TRUE(main.Command10().enabled);
    main.Command4_Click(1);
    EXPECT_FALSE(main.Command10().enabled);
    ASSERT_TRUE(click(1, cell(1, 6)));
    EXPECT_FALSE(main.Command10().enabled);
}

TEST_F(EntryPanel, NothingOpensWhileAPastWeekOfADriveIsShown)
{
    // In view mode 1 the click is still accepted but opens nothing: the mode stays 0 and the name
    // stays locked.
    view_mode() = 1;
    EXPECT_TRUE(click(1, cell(1, 5)));
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_TRUE(main.Label20(0).caption.isEmpty());
    EXPECT_TRUE(name().locked);
}

// ---- key filter and pasted text ----------------------------------------------------------------

TEST_F(EntryPanel, KeyFilterLetsOnlyTheAllowedCharactersIn)
{
    open_monday_0900();
    // The filter drops '#', '|', '"' and 'ß' and keeps 'ü', '€' and digits; the first accepted key
    // moves the mode to 2, and Label21 follows the name.
    ASSERT_TRUE(type(name(), QStringLiteral("M#|\"ßü€1")));
    EXPECT_EQ(name().text(), "Mü€1");
    EXPECT_EQ(int(form_call_mode), 2);
    EXPECT_TRUE(main.entry_changed);
    EXPECT_EQ(main.Label21().caption, "Mü€1"); // the hidden preview

    // In the reason field, braces, '~' and the tab are dropped, while the German letters stay.
    ASSERT_TRUE(type(reason(), QStringLiteral("a{b}c~d\te!%&ÄÖÜäö")));
    EXPECT_EQ(reason().text(), "abcde!%&ÄÖÜäö");
}

TEST_F(EntryPanel, RefusedKeyIsNoTyping)
{
    open_monday_0900();
    // When every key is refused, nothing counts as typing: the mode stays 1 and entry_changed
    // stays false.
    ASSERT_TRUE(type(name(), QStringLiteral("#|")));
    EXPECT_EQ(int(form_call_mode), 1);
    EXPECT_FALSE(main.entry_changed);
}

TEST_F(EntryPanel, TypingIntoTheLockedFieldsOfAClosedPanelChangesNothing)
{
    // On a closed panel the fields are locked; the gesture is accepted, yet it changes neither the
    // text nor the mode.
    ASSERT_TRUE(type(name(), QStringLiteral("abc")));
    EXPECT_EQ(name().text(), "");
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(main.entry_changed);
}

TEST_F(EntryPanel, PastedTextIsCleanedAsTheKeyFilterWouldAndCountsAsTyping)
{
    open_monday_0900();
    // Pasting removes the characters the key filter would refuse, and it counts as typing.
    ASSERT_TRUE(paste(name(), QStringLiteral("A\"B#C")));
    EXPECT_EQ(name().text(), "ABC");
    EXPECT_EQ(int(form_call_mode), 2);
    EXPECT_TRUE(main.entry_changed);

    const struct {
        int field;
        const char* pasted;
        const char* kept;
    } cases[] = {
        {1, "Dr.\r\nMüller|x", "Dr.Müllerx"}, // no line break in the name
        {1, "\xc2\xae\xc2\xae\xc2\xaeHuber", "Huber"}, // the continuation marker
        {2, "Kontrolle\r\nund #1|2", "Kontrolle\r\nund 12"},
    };
    for (const auto& c : cases) {
        forms::TextBox& field = main.Text20(c.field);
        // The whole old text is selected, so each paste replaces it and does not append to it.
        field.sel_start = 0;
        field.sel_length = int(field.text().size());
        ASSERT_TRUE(paste(field, QString::fromUtf8(c.pasted)));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.kept)) << c.pasted;
    }
}

// ---- keys released in the fields -----------------------------------------------------------------

TEST_F(EntryPanel, KeysMoveBetweenTheFieldsAndF1F2BringBackTheLastTexts)
{
    last_entry_texts(1) = QStringLiteral("Meier");
    last_entry_texts(2) = QStringLiteral("Kontrolle");
    const struct {
        int field, key;
        int focus_after;          // field with the focus afterwards
        const char* name_after;
        const char* reason_after;
        bool typing;
    } cases[] = {
        {1, 13, 2, "x", "", true}, // Enter passes the key filter: typing
        {1, 40, 2, "x", "", false},
        {1, 38, 2, "x", "", false},
        {2, 38, 1, "x", "", false},
        {2, 40, 2, "x", "", false},
        {1, 112, 1, "Meier", "", true},
        {2, 113, 2, "x", "Kontrolle", true},
        {2, 112, 2, "x", "", false},
        {1, 113, 1, "x", "", false},
    };
    // The preset record fills the name with "x", so a recalled text can be seen replacing it.
    week_records(1, 1, 5) = QStringLiteral("0540-1x");
    for (const auto& c : cases) {
        open_monday_0900();
        // Key 112 in the name brings back last_entry_texts(1), and 113 in the reason brings back
        // last_entry_texts(2); each works only in its own field and counts as typing, while the
        // other keys here only move the focus, from the reason to the name for 38 and from the
        // name to the reason for 13, 40 and 38.
        ASSERT_TRUE(key(main.Text20(c.field), c.key));
        EXPECT_TRUE(main.Text20(c.focus_after).has_focus()) << c.field << " " << c.key;
        EXPECT_EQ(name().text(), c.name_after) << c.key;
        EXPECT_EQ(reason().text(), c.reason_after) << c.key;
        EXPECT_EQ(main.entry_changed, c.typing) << c.key;
        EXPECT_EQ(int(form_call_mode), c.typing ? 2 : 1) << c.key;
        main.Command4_Click(1);
    }
}

TEST_F(EntryPanel, EnterInTheReasonIsALineBreak)
{
    open_monday_0900();
    // A newline typed into the reason is stored as "\r\n", and the focus stays in the reason.
    ASSERT_TRUE(type(reason(), QStringLiteral("a\nb")));
    EXPECT_EQ(reason().text(), "a\r\nb");
    EXPECT_TRUE(reason().has_focus());
}

// ---- accept and cancel ---------------------------------------------------------------------------

TEST_F(EntryPanel, AcceptWithoutChangeClosesAndLeavesTheDataUnchanged)
{
    week_records(1, 1, 5) = QStringLiteral("0540-2Meier|Kontrolle#30");
    open_monday_0900();
    // The stored "#30" selects list index 1 when the cell is opened.
    ASSERT_EQ(main.Combo1().list_index(), 1);
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    EXPECT_EQ(int(data_changed), 0);
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_EQ(week_records(1, 1, 5), "0540-2Meier|Kontrolle#30");
}

TEST_F(EntryPanel, AcceptHandsTheEntryToTheStoreAndCloses)
{
    open_monday_0900();
    ASSERT_TRUE(type(name(), QStringLiteral("Meier")));
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    // The accepted record is 540 minutes, kind 1 and the name, with no "#" part; data_changed -1
    // marks the week unsaved.
    EXPECT_EQ(week_records(1, 1, 5), "0540-1Meier");
    EXPECT_EQ(int(data_changed), -1);
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_TRUE(name().locked);
}

// Only a damaged, over-full file gives a day its 150 entries: a further booking is refused
// with a message, and the day stays as stored.
TEST_F(EntryPanel, ABookingOnADayOfOneHundredAndFiftyEntriesIsRefused)
{
    // The refusal is run in both languages, so that each message text gets checked.
    for (const char* language : {"deu", "eng"}) {
        SCOPED_TRACE(language);
        ui_language = QString::fromLatin1(language);
        forms::headless().message_boxes.clear();
        for (int e = 1; e <= 150; ++e) // all at 10:10, joined into the 10:00 slot
            year_records(1, day_grid(6), 1, e) = QStringLiteral("0610-1P") + QString::number(e);
        // The (0,0) entry is the save mark that the check further down expects to stay empty; it
        // is cleared here so that only the refused booking could set it.
        year_records(1, day_grid(6), 0, 0) = QString();
        // docnachpw rebuilds the shown week from the year records, and the redisplay draws it
        // again.
        tksubs.docnachpw(day_grid(6));
        main.redisplay_chain(MainForm::RedisplayEnd::full);
        // The 10:00 slot is remembered, so the test can show that the refusal leaves it exactly as
        // it was.
        const QString slot_1000 = week_records(1, 1, 9);

        open_monday_0900();
        ASSERT_TRUE(type(name(), QStringLiteral("Meier")));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        ASSERT_EQ(forms::headless().message_boxes.size(), 1u);
        const QString message = forms::headless().message_boxes[0];
        EXPECT_TRUE(message.contains(QStringLiteral("150"))) << message.toStdString();
        // The message names the day, Monday 1 December 2008.
        EXPECT_TRUE(message.contains(QStringLiteral("01.12.08"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(language) == QStringLiteral("eng")
                                         ? QStringLiteral("not entered")
                                         : QStringLiteral("nicht eingetragen")))
            << message.toStdString();
        // the cell, the grid and the day list as stored; the panel closed
        EXPECT_EQ(main.Label1(cell(1, 5)).caption, QString());
        EXPECT_EQ(week_records(1, 1, 5), QString());
        EXPECT_EQ(week_records(1, 1, 9), slot_1000);
        EXPECT_EQ(year_records.count(1, day_grid(6), 1), 150);
        EXPECT_EQ(year_records(1, day_grid(6), 1, 150), QStringLiteral("0610-1P150"));
        EXPECT_EQ(QString(year_records(1, day_grid(6), 0, 0)), QString()) << "the week is not marked for saving";
        EXPECT_EQ(int(form_call_mode), 0);

        // a day with room takes the booking as ever
        year_records(1, day_grid(6), 1, 150) = QString();
        tksubs.docnachpw(day_grid(6));
        open_monday_0900();
        ASSERT_TRUE(type(name(), QStringLiteral("Meier")));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
        EXPECT_EQ(week_records(1, 1, 5), QStringLiteral("0540-1Meier"));
        EXPECT_EQ(year_records.count(1, day_grid(6), 1), 150);
        // All entries of the day are cleared, so the next language starts from an empty day.
        for (int e = 1; e <= 150; ++e)
            year_records(1, day_grid(6), 1, e) = QString();
    }
}

TEST_F(EntryPanel, ARefusalWithResultTwoKeepsThePanelAsTyped)
{
    // The message about a reason without a name is answered with 1; the panel stays open as typed,
    // in mode 2, and nothing is stored.
    answer_message(1);
    open_monday_0900();
    ASSERT_TRUE(type(reason(), QStringLiteral("Kontrolle")));
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    EXPECT_EQ(messages.size(), 1u); // a reason without a name
    EXPECT_EQ(int(form_call_mode), 2);
    EXPECT_TRUE(main.entry_changed);
    EXPECT_EQ(reason().text(), "Kontrolle");
    EXPECT_EQ(main.Label20(0).caption, "09:00");
    EXPECT_FALSE(reason().locked);
    EXPECT_TRUE(week_records(1, 1, 5).isEmpty());
}

TEST_F(EntryPanel, ClosingResetsThePanelPaintsTheRowAndReleasesTheWindow)
{
    // The cell holds a kind-3 marker, which disables the tick box when it opens; the cancel must
    // enable it again.
    week_records(1, 1, 5) = QStringLiteral("0540-3") + cellstr::marker();
    open_monday_0900();
    ASSERT_TRUE(type(name(), QStringLiteral("Huber")));
    ASSERT_TRUE(forms::user::click(main.Command4(1)));

    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(main.entry_changed);
    EXPECT_EQ(main.Check1().value(), 0);
    EXPECT_TRUE(main.Check1().enabled);
    EXPECT_EQ(main.Label20(0).caption, "");
    EXPECT_EQ(main.Label20(1).caption, "");
    EXPECT_EQ(name().text(), "");
    EXPECT_EQ(reason().text(), "");
    EXPECT_TRUE(name().locked);
    EXPECT_TRUE(reason().locked);
    EXPECT_EQ(main.Label21().caption, "");
    EXPECT_FALSE(main.Combo1().locked);
    EXPECT_EQ(main.Combo1().list_index(), 0);
    for (int column = 1; column <= 3; ++column)
        EXPECT_EQ(main.week_cell(column, cell(1, 5)).back_color, orange) << column;
    EXPECT_TRUE(main.Command5(1).enabled);
    EXPECT_TRUE(main.Command5(1).has_focus());
    EXPECT_TRUE(main.Frame12().visible);
    EXPECT_FALSE(main.Command10().enabled);
    EXPECT_EQ(int(data_changed), 0); // cancel never stores
}

TEST_F(EntryPanel, TickOrDurationAloneIsAChange)
{
    open_monday_0900();
    // Clicking the tick box leaves the mode at 1, yet accept still stores the entry.
    ASSERT_TRUE(forms::user::click(main.Check1()));
    EXPECT_EQ(int(form_call_mode), 1); // the mode stays
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    EXPECT_EQ(int(data_changed), -1);

    data_changed = 0;
    open_monday_0900();
    // Choosing a duration sets entry_changed, and accept stores the entry.
    ASSERT_TRUE(forms::user::choose(main.Combo1(), 3));
    EXPECT_TRUE(main.entry_changed);
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    EXPECT_EQ(int(data_changed), -1);
}

TEST_F(EntryPanel, ButtonsDoNothingWhileNoCellIsOpen)
{
    main.Label1(7).back_color = white;
    // state_flags(0) points at a cell while form_call_mode is 0; both buttons must then leave the
    // cell's colour and data_changed as they were.
    state_flags(0) = 7;
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(forms::user::click(main.Command4(i)));
        EXPECT_EQ(main.Label1(7).back_color, white);
        EXPECT_EQ(int(data_changed), 0);
    }
}

TEST_F(EntryPanel, ClosingInAPastOrSearchWeekEnablesOnlyTheTimeColumn)
{
    // In state 3, closing the panel enables Frame6 but leaves Command5(1) off and Frame12 hidden.
    view_change_state() = 3;
    open_monday_0900();
    main.Command4_Click(1);
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_TRUE(main.Frame6().enabled);
    EXPECT_FALSE(main.Command5(1).enabled);
    EXPECT_FALSE(main.Frame12().visible);
}

// ---- loading a cell (tksubs.eingabe) -------------------------------------------------------------

class LoadCell : public test::EntryTest {
protected:
    // Opens the slot of Monday 09:00 in column 1 with the panel left in a used state.
    void load(const QString& cell)
    {
        // The panel is preset in a used state (box ticked and disabled, list locked, orange and at
        // index 5, old name), so each case shows what eingabe resets.
        week_records(1, 1, 5) = cell;
        main.Check1().set_value(2);
        main.Check1().enabled = false;
        main.Combo1().locked = true;
        main.Combo1().set_list_index(5);
        main.Combo1().back_color = orange;
        name().locked = false;
        name().set_text(QStringLiteral("old"));
        name().locked = true;
        // These values describe column 1, Monday, 540 minutes and an open panel, matching the
        // 09:00 slot that is passed in.
        current_group = 1;
        state_flags(1) = 1;
        state_flags(2) = 1;
        state_flags(3) = 540;
        form_call_mode = 1;
        QString time = QStringLiteral("09:00");
        tksubs.eingabe(time);
    }
};

TEST_F(LoadCell, FillsThePanelByTheKindOfTheCell)
{
    const QString m = cellstr::marker();
    const struct {
        QString cell;
        const char* name;
        const char* reason;
        bool orange_list;
        int list_index;
        bool list_locked;
        int box;
        // Kinds 2 and 4 tick the box with 1. A marker cell gives 2, disables the box and locks the
        // list, and any text after the marker is still loaded. A "#50" that is not in the list
        // still turns the list orange but leaves it at index 0.
        bool box_enabled;
    } cases[] = {
        {"", "", "", false, 0, false, 0, true},
        {"0540-7gesperrt", "", "", false, 0, false, 0, true},
        {"0540-1Meier|gesperrt", "", "", false, 0, false, 0, true}, // ends with the lock word
        {"0540-1Meier|Kontrolle", "Meier", "Kontrolle", false, 0, false, 0, true},
        {"0540-2Meier", "Meier", "", false, 0, false, 1, true},
        {"0540-2" + m + "Meier", "Meier", "", false, 0, false, 1, true}, // a left-over marker
        {"0540-1Meier#45", "Meier", "", true, 2, false, 0, true},
        {"0540-2Meier|x#30", "Meier", "x", true, 1, false, 1, true},
        {"0540-1Meier#50", "Meier", "", true, 0, false, 0, true}, // not in the list
        {"0540-3Schulz|Kontrolle#45", "Schulz", "Kontrolle", true, 2, false, 0, true},
        {"0540-3" + m, "", "", false, 0, true, 2, false},
        {"0540-4Schulz#60", "Schulz", "", true, 3, false, 1, true},
        {"0540-4" + m + "Huber|Kontrolle", "Huber", "Kontrolle", false, 0, true, 2, false},
    };
    for (const auto& c : cases) {
        load(c.cell);
        SCOPED_TRACE(c.cell.toStdString());
        EXPECT_EQ(name().text(), c.name);
        EXPECT_EQ(main.Label21().caption, c.name);
        EXPECT_EQ(reason().text(), c.reason);
        EXPECT_EQ(main.Combo1().back_color, c.orange_list ? orange : white);
        EXPECT_EQ(main.Combo1().list_index(), c.list_index);
        EXPECT_EQ(main.Combo1().locked, c.list_locked);
        EXPECT_EQ(main.Check1().value(), c.box);
        EXPECT_EQ(main.Check1().enabled, c.box_enabled);
        EXPECT_EQ(main.Label20(0).caption, "09:00");
        EXPECT_FALSE(name().locked);
        EXPECT_FALSE(reason().locked);
        EXPECT_EQ(int(form_call_mode), 1); // filling is no typing
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoadCell, ARunTimeErrorIsReportedWithItsTag)
{
    // Group 7 makes eingabe fail: the error text carries 9 and the routine's tag, and the name
    // stays empty.
    week_records(1, 1, 5) = QStringLiteral("0540-1Meier");
    current_group = 7; // planner column 19
    state_flags(1) = 1;
    state_flags(2) = 1;
    state_flags(3) = 540;
    tksubs.eingabe(QStringLiteral("09:00"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" 9 tksubs\\eingabe"))) << errors[0].toStdString();
    EXPECT_EQ(name().text(), "");
}

// ---- window lock ---------------------------------------------------------------------------------

class WindowLock : public test::EntryTest {};

TEST_F(WindowLock, ModesTenAndZeroAndOne)
{
    const struct {
        int mode;
        bool commands;
        bool day_frames;
    } cases[] = {{10, false, true}, {0, false, false}, {1, true, true}, {10, false, true}, {1, true, true}};
    for (const auto& c : cases) {
        main.frm_sperren(c.mode);
        SCOPED_TRACE(c.mode);
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(main.Command5(i).enabled, c.commands);
        EXPECT_EQ(main.Frame6().enabled, c.commands);
        EXPECT_EQ(main.Frame7().enabled, c.commands);
        EXPECT_EQ(main.mnudatei().enabled, c.commands);
        EXPECT_EQ(main.mnuextras().enabled, c.commands);
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(main.maus(i).enabled, c.commands && i != 6) << i;
        EXPECT_TRUE(main.maus(8).enabled);
        for (int g = 1; g <= 6; ++g)
            EXPECT_EQ(main.Command2(g).enabled, c.commands);
        // Mode 10 does not touch the day frames, so they are checked only in the other modes.
        if (c.mode != 10)
            for (int d = 1; d <= 7; ++d) {
                EXPECT_EQ(main.Frame1(d).enabled, c.day_frames);
                EXPECT_EQ(main.Image12(d).enabled, c.day_frames);
            }
    }
}

TEST_F(WindowLock, ModeTenLeavesTheDayFrames)
{
    main.frm_sperren(10);
    for (int d = 1; d <= 7; ++d)
        EXPECT_TRUE(main.Frame1(d).enabled) << d;
}

TEST_F(WindowLock, OnlyTheGroupButtonsInUseAreTouched)
{
    // With column_count 6, mode 0 disables buttons 1 to 3 and leaves 4 alone; button 3, which was
    // disabled beforehand, stays disabled after mode 1.
    column_count = 6;
    main.Command2(3).enabled = false;
    main.frm_sperren(0);
    EXPECT_FALSE(main.Command2(1).enabled);
    EXPECT_FALSE(main.Command2(2).enabled);
    EXPECT_FALSE(main.Command2(3).enabled);
    EXPECT_TRUE(main.Command2(4).enabled);
    main.frm_sperren(1);
    EXPECT_TRUE(main.Command2(2).enabled);
    EXPECT_FALSE(main.Command2(3).enabled);
}

TEST_F(WindowLock, AnOpenPanelLeavesOnlyTheGridAndThePanelToTheUser)
{
    main.show();
    ASSERT_TRUE(click(1, cell(1, 5)));
    namespace user = forms::user;
    // While the panel is open, gestures on controls outside the grid and the panel are refused;
    // hovering over the grid, typing, the tick box and cancel are accepted, and after the cancel
    // Command5(1) can be clicked again.
    EXPECT_FALSE(user::click(main.Command5(1)));
    EXPECT_FALSE(user::click(main.Command2(2)));
    EXPECT_FALSE(user::scroll(main.VScroll1(), 5));
    EXPECT_FALSE(user::click(main.Label6(3)));
    EXPECT_FALSE(user::menu(main.mnuende()));
    EXPECT_FALSE(user::menu(main.mnuex_ein()));
    EXPECT_TRUE(user::mouse_move(main.Label2(cell(2, 3))));
    EXPECT_TRUE(user::type(name(), QStringLiteral("Meier")));
    EXPECT_TRUE(user::click(main.Check1()));
    EXPECT_TRUE(user::click(main.Command4(1)));
    EXPECT_TRUE(user::click(main.Command5(1)));
}

} // namespace

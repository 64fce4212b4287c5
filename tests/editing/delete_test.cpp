// "Termin löschen" from the field popup with its confirmation, the popup's entries by the
// kind of the cell, the info toggle, cancel and the time tip.
#include "editing/shown_week_fixture.h"
#include "editing/hinweiss.h"
#include "store/dateien.h"

#include <QDir>

using namespace planner;

namespace {

class DeleteCommand : public test::ShownWeekTest {
protected:
    void SetUp() override
    {
        ShownWeekTest::SetUp();
        // Each test starts with the delete confirmation turned off, so a delete goes through
        // without a question unless the test sets delete_warning() back to 1.
        delete_warning() = 0;
        load(QDate(2024, 1, 29)); // Monday of week 5 of 2024
    }

    // `entry` after the entries of (column, day) of the shown week.
    static void book(int column, int day, const QString& entry) { ShownWeekTest::book(column, week(), day, entry); }

    // A person's right click on a cell opens the popup, in which entry `item` is chosen
    // (0: dismissed).
    static void right_click(int column, int index, int item)
    {
        // The handler has to be registered before the click, because the popup named "mnumaus"
        // opens during the right click; returning nullptr dismisses the popup without choosing an
        // entry.
        forms::headless().on_popup(QStringLiteral("mnumaus"), [item](forms::Menu&) -> forms::Menu* {
            return item > 0 ? &main.maus(item) : nullptr;
        });
        ASSERT_TRUE(forms::user::right_click(main.week_cell(column, index)));
    }
    // In these tests entry 7 is the popup's delete entry.
    static void delete_at(int column, int index) { right_click(column, index, 7); }

    // The popup's enabled entries 1..10 when it opens over a cell, as "1100..." flags.
    static QString entries_offered(int column, int index)
    {
        QString seen;
        // The handler records which entries are enabled at the moment the popup opens and then
        // dismisses it, so nothing is run.
        forms::headless().on_popup(QStringLiteral("mnumaus"), [&seen](forms::Menu&) -> forms::Menu* {
            for (int i = 1; i <= 10; ++i)
                seen += main.maus(i).enabled ? QLatin1Char('1') : QLatin1Char('0');
            return nullptr;
        });
        // The click's result is not asserted here; if no popup opens, the handler never runs and
        // the result stays an empty string.
        forms::user::right_click(main.week_cell(column, index));
        return seen;
    }

    // What the confirmation showed.
    struct Shown {
        QString name, column, when, minutes, reason;
    };
    // The confirmation records what it shows into `shown` and is answered with button 1 or 2.
    static void answer_confirmation(int button, Shown& shown)
    {
        // The answer is registered before the delete that opens "hinweiss"; it copies the four
        // labels and the reason text before it presses the button, so the caller can check what
        // was shown.
        answer(QStringLiteral("hinweiss"), [&shown, button](forms::Form&) {
            shown = {hinweiss.Label1(1).caption, hinweiss.Label1(2).caption, hinweiss.Label1(3).caption,
                     hinweiss.Label1(4).caption, hinweiss.Text1().text()};
            forms::user::click(hinweiss.Command1(button));
        });
    }
    static void delete_confirmed(int column, int index, Shown& shown)
    {
        // The answer goes in first because the confirmation opens inside delete_at.
        answer_confirmation(1, shown);
        delete_at(column, index);
    }

    // This is how the window looks after a delete or a cancel: the panel is emptied and locked,
    // Frame12 is shown, and the mode and state_flags(8) are back at 0.
    static void expect_panel_closed()
    {
        EXPECT_EQ(int(form_call_mode), 0);
        EXPECT_TRUE(main.Text20(1).locked);
        EXPECT_EQ(main.Text20(1).text(), "");
        EXPECT_EQ(main.Label20(0).caption, "");
        EXPECT_TRUE(main.Frame12().visible);
        EXPECT_EQ(int(state_flags(8)), 0);
    }
};

// ---- deleting from the popup -------------------------------------------------------------------

TEST_F(DeleteCommand, LongAppointmentGoesAndItsWeekIsSavedAsTheHeaderAlone)
{
    // The booking starts at 510 minutes, which the confirmation test shows as 08:30, has kind 3
    // and lasts 45 minutes; it covers slots 3 to 5, and the loops below check that each of them is
    // emptied.
    book(3, 1, QStringLiteral("0510-3Schulz#45"));
    draw();
    ASSERT_EQ(main.Label3(3).caption, "Schulz");
    delete_at(3, cell(1, 3));
    for (int s = 3; s <= 5; ++s)
        EXPECT_EQ(week_records(3, 1, s), "") << s;
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(main.Label3(r).caption, "") << r;
    // Week 5, column 3, day 1 is left with no entries, yet it is marked dirty and data_changed is
    // -1, so the emptied week still gets saved.
    EXPECT_EQ(year_records.count(3, 5, 1), 0);
    EXPECT_TRUE(year_records.is_dirty(3, 5));
    EXPECT_EQ(data_changed, -1);
    expect_panel_closed();

    // When the week is saved, the file of an emptied week holds only its header line; the file
    // name and the header both carry the year, the week and the column, as the end-to-end test's
    // "2008,49,1" also shows.
    tksubs.docsave(0, 0, 0);
    EXPECT_EQ(read_file(QStringLiteral("daten/2024-05_03.tkx")), QByteArray("2024,5,3\r\n"));
    EXPECT_TRUE(errors.empty());
}

// A row of the lower half of the day (10:30 on at 15-minute slots) is deleted in its own day,
// not in the next one.
TEST_F(DeleteCommand, ARowOfTheLowerHalfIsDeletedInItsOwnDay)
{
    book(1, 1, QStringLiteral("0645-1Meier"));
    book(1, 2, QStringLiteral("0645-1Weber"));
    draw();
    // The slot counts from the day start in steps of the slot length; with a start at 480 and
    // 15-minute slots, 645 gives (645-480)/15+1 = 12.
    const int slot = (645 - int(day_grid(2))) / int(day_grid(1)) + 1;
    // The slots before the lower half's start are subtracted; if that half begins at 630,
    // (630-480)/15 = 10, so slot 12 is row 2 of the lower half.
    const int row = slot - int((day_grid(4) - day_grid(2)) / day_grid(1));
    ASSERT_EQ(main.Label1(cell(1, row)).caption, "Meier");
    delete_at(1, cell(1, row));
    EXPECT_EQ(week_records(1, 1, slot), "");
    // The next day's booking at the same time must survive, both in the shown week and in the year
    // records.
    EXPECT_EQ(week_records(1, 2, slot), "0645-1Weber");
    EXPECT_EQ(year_records(1, week(), 2, 1), "0645-1Weber");
    EXPECT_EQ(year_records.count(1, week(), 1), 0);
}

TEST_F(DeleteCommand, ConfirmationShowsTheAppointmentAndCancelChangesNothing)
{
    delete_warning() = 1;
    book(3, 1, QStringLiteral("0510-3Schulz|Massage#45"));
    draw();
    // The save mark and data_changed are cleared first, so the test can see that a cancelled
    // delete leaves both untouched.
    year_records(3, 5, 0, 0) = QString();
    data_changed = 0;

    Shown seen;
    // Button 2 cancels: the record, the drawn caption and the stored entry all remain.
    answer_confirmation(2, seen);
    delete_at(3, cell(1, 3));
    EXPECT_EQ(seen.name, "Schulz");
    // Kind 3 shows as "Gruppe-3"; the kind-1 booking in the next test shows as plain "Gruppe".
    EXPECT_EQ(seen.column, "Gruppe-3");
    EXPECT_EQ(seen.when, "08:30 h | 29.01.24");
    EXPECT_EQ(seen.minutes, "45");
    EXPECT_EQ(seen.reason, "Massage");
    EXPECT_EQ(int(message_answer), 2);
    EXPECT_EQ(week_records(3, 1, 3), "0510-3Schulz|Massage#45");
    EXPECT_EQ(main.Label3(3).caption, "Schulz");
    EXPECT_EQ(year_records.count(3, 5, 1), 1);
    EXPECT_FALSE(year_records.is_dirty(3, 5));
    EXPECT_EQ(data_changed, 0);
    expect_panel_closed();

    Shown confirmed;
    delete_confirmed(3, cell(1, 3), confirmed);
    EXPECT_EQ(confirmed.name, "Schulz");
    EXPECT_EQ(week_records(3, 1, 3), "");
    EXPECT_EQ(year_records.count(3, 5, 1), 0);
    // Once the delete is confirmed, the confirmation form is unloaded.
    EXPECT_FALSE(hinweiss.loaded());
    expect_panel_closed();
}

TEST_F(DeleteCommand, ConfirmationOfAShortEntryShowsTheSlotLengthAndNoReason)
{
    delete_warning() = 1;
    book(1, 2, QStringLiteral("0480-1Meier"));
    draw();
    Shown shown;
    delete_confirmed(1, cell(2, 1), shown);
    EXPECT_EQ(shown.name, "Meier");
    EXPECT_EQ(shown.column, "Gruppe");
    EXPECT_EQ(shown.when, "08:00 h | 30.01.24");
    // When the entry has no "#minutes" part, the confirmation shows 15, the length of one slot.
    EXPECT_EQ(shown.minutes, "15");
    EXPECT_EQ(shown.reason, "");
}

TEST_F(DeleteCommand, ConfirmationDateComesFromTheDayWhateverTheLanguage)
{
    // week 1 of 2025 runs from Monday 30 December 2024; English month names in the headers
    ui_language = QStringLiteral("eng");
    delete_warning() = 1;
    // 31 December 2024 shows week 1 of 2025, while day_grid(8) still reads 2024; the dates in the
    // confirmation come from each day, so they stay correct across the turn of the year even with
    // English headers.
    load(QDate(2024, 12, 31));
    ASSERT_EQ(int(day_grid(8)), 2024);
    book(1, 1, QStringLiteral("0480-1Alt"));
    book(1, 3, QStringLiteral("0480-1Neu"));
    draw();
    Shown monday, wednesday;
    delete_confirmed(1, cell(1, 1), monday);
    delete_confirmed(1, cell(3, 1), wednesday);
    EXPECT_EQ(monday.when, "08:00 h | 30.12.24");
    EXPECT_EQ(wednesday.when, "08:00 h | 01.01.25");
}

TEST_F(DeleteCommand, ThursdayDeletesThursdaysAppointment)
{
    book(1, 1, QStringLiteral("0510-1Montag"));
    book(1, 4, QStringLiteral("0510-1Donnerstag"));
    draw();
    // Day 4, row 3 is Thursday's 0510 booking; Monday's booking in the same row must stay.
    delete_at(1, cell(4, 3));
    EXPECT_EQ(week_records(1, 4, 3), "");
    EXPECT_EQ(main.Label1(cell(4, 3)).caption, "");
    EXPECT_EQ(week_records(1, 1, 3), "0510-1Montag");
    EXPECT_EQ(main.Label1(cell(1, 3)).caption, "Montag");
    EXPECT_EQ(year_records.count(1, 5, 1), 1);
    EXPECT_EQ(year_records.count(1, 5, 4), 0);
    EXPECT_EQ(int(selected_cell), cell(4, 3)); // the selection is not reduced to the row
}

TEST_F(DeleteCommand, LongDoubleAppointmentIsDeleted)
{
    book(2, 1, QStringLiteral("0510-4Schulz#30"));
    draw();
    delete_at(2, cell(1, 3));
    EXPECT_EQ(week_records(2, 1, 3), "");
    EXPECT_EQ(week_records(2, 1, 4), "");
    EXPECT_EQ(year_records.count(2, 5, 1), 0);
}

TEST_F(DeleteCommand, InAWeekOfASearchJumpTheStoreIsWrittenAndTheStateKept)
{
    book(1, 1, QStringLiteral("0480-1Meier"));
    draw();
    // State 3 is kept through the delete, and the deletion still reaches year_records.
    view_change_state() = 3;
    delete_at(1, cell(1, 1));
    EXPECT_EQ(year_records.count(1, 5, 1), 0);
    EXPECT_EQ(int(view_change_state()), 3);
    EXPECT_EQ(int(form_call_mode), 0);
}

TEST_F(DeleteCommand, InAShownPastWeekTheWeekIsMarkedChanged)
{
    book(1, 1, QStringLiteral("0480-1Meier"));
    draw();
    // After a delete, a shown past week moves from state 1 to state 2.
    view_change_state() = 1;
    delete_at(1, cell(1, 1));
    EXPECT_EQ(int(view_change_state()), 2);
    EXPECT_EQ(main.Label1(1).caption, "");
}

TEST_F(DeleteCommand, ThePanelClosesWithTheRefreshPanelShownInEveryWeek)
{
    const struct {
        int view_state; // 0 the current weeks, 1 a shown past week, 3 a search-jump week
        int answer;     // the confirmation's button: 1 delete, 2 cancel
        int state_after;
    } cases[] = {{0, 1, 0}, {0, 2, 0}, {1, 1, 2}, {1, 2, 1}, {3, 1, 3}, {3, 2, 3}};
    delete_warning() = 1;
    Shown shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.view_state << " answer " << c.answer);
        book(1, 1, QStringLiteral("0480-1Meier"));
        draw();
        view_change_state() = c.view_state;
        // Frame12 is hidden before each case, so the check below proves that both the delete path
        // and the cancel path show it again.
        main.Frame12().visible = false;
        answer_confirmation(c.answer, shown);
        delete_at(1, cell(1, 1));
        EXPECT_TRUE(main.Frame12().visible);
        EXPECT_EQ(int(form_call_mode), 0);
        EXPECT_EQ(int(view_change_state()), c.state_after);
        for (int e = year_records.count(1, week(), 1); e >= 1; --e)
            year_records(1, week(), 1, e) = QString(); // the cancelled cases keep theirs
    }
}

TEST_F(DeleteCommand, StoreRulesOwnDeleteLeavesThePanelOpen)
{
    book(1, 1, QStringLiteral("0480-1Meier"));
    draw();
    // Here the selection is set by hand and maus_löschen is called directly with quiet_flag set,
    // without the popup: the record goes, but the panel stays open in mode 1 with the name
    // unlocked.
    quiet_flag() = 1;
    selected_column = 1;
    selected_cell = cell(1, 1);
    main.maus_löschen();
    EXPECT_EQ(week_records(1, 1, 1), "");
    EXPECT_EQ(int(form_call_mode), 1);
    EXPECT_FALSE(main.Text20(1).locked);
}

// ---- the popup's entries -------------------------------------------------------------------------

TEST_F(DeleteCommand, EntriesFollowTheKindOfTheCell)
{
    // The times decide the rows: 0480 is row 1, 0495 row 2, 0510 row 3 with its continuation in
    // row 4, 0540 row 5 and 0555 row 6; row 10 stays empty.
    book(1, 1, QStringLiteral("0480-1Meier"));
    book(1, 1, QStringLiteral("0495-2Huber"));
    book(1, 1, QStringLiteral("0510-3Schulz#30"));
    book(1, 1, QStringLiteral("0540-7gesperrt"));
    book(1, 1, QStringLiteral("0555-1") + cellstr::marker() + QStringLiteral("Alt"));
    draw();
    const struct {
        const char* what;
        int row;
        int pending_move;
        const char* offered; // entries 1..10
    } cases[] = {
        {"empty", 10, 0, "1100000101"},
        {"appointment", 1, 0, "0000101111"},
        {"double", 2, 0, "0000101101"},
        {"head of a long one", 3, 0, "0000101111"},
        {"continuation", 4, 0, "1100000101"},
        {"lock", 5, 0, "0011000101"},
        {"one-slot text behind the marker", 6, 0, "0000101111"},
        {"empty while a move is pending", 10, 1, "0000000101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a cancelled popup, so a pending move or the flags from the case
        // before cannot leak into it.
        main.maus_abbrechen();
        move_pending() = c.pending_move;
        EXPECT_EQ(entries_offered(1, cell(1, c.row)), c.offered);
    }
}

TEST_F(DeleteCommand, MoveStaysGreyedAfterADismissedPopupUntilCancel)
{
    book(1, 1, QStringLiteral("0480-1Meier"));
    draw();
    // Dismissing the popup over empty row 10 leaves entry 5 disabled; the next popup, opened over
    // the appointment, still offers entry 5 as '0' (position 4 of the string).
    right_click(1, cell(1, 10), 0);
    EXPECT_FALSE(main.maus(5).enabled);
    EXPECT_EQ(entries_offered(1, cell(1, 1)).at(4), u'0');
    move_pending() = 1;
    // state_flags(16) is set along with the pending move; choosing entry 10 resets both to 0, and
    // the appointment's full set of entries comes back.
    state_flags(16) = 2024;
    right_click(1, cell(1, 1), 10);
    EXPECT_EQ(int(move_pending()), 0);
    EXPECT_EQ(int(state_flags(16)), 0);
    EXPECT_EQ(entries_offered(1, cell(1, 1)), "0000101111");
}

TEST_F(DeleteCommand, SubStationGetsNoPopup)
{
    station_role() = QStringLiteral("sub");
    forms::headless().clear_drivers(); // a popup would find no driver
    // In the "sub" role the right click must not open a popup; since no driver is left, a popup
    // opening would make the call throw.
    EXPECT_NO_THROW(forms::user::right_click(main.Label1(1)));
}

TEST_F(DeleteCommand, InfoEntryTogglesTheHoverInformation)
{
    ASSERT_EQ(int(info_mode()), 1);
    // Entry 8 flips info_mode and hides Frame5(0); its caption then names what the next click will
    // do.
    right_click(1, cell(1, 1), 8);
    EXPECT_EQ(int(info_mode()), 0);
    EXPECT_FALSE(main.Frame5(0).visible);
    EXPECT_EQ(main.maus(8).caption, "Termin-Info Ein");
    right_click(1, cell(1, 1), 8);
    EXPECT_EQ(int(info_mode()), 1);
    EXPECT_EQ(main.maus(8).caption, "Termin-Info Aus");

    ui_language = QStringLiteral("eng");
    // maus_lupe sets the caption again in the current language.
    main.maus_lupe();
    EXPECT_EQ(main.maus(8).caption, "schedule info  ON");
}

// ---- time tip ----------------------------------------------------------------------------------

TEST_F(DeleteCommand, TimeTipShowsTheRowsTimeBesideTheMouseOrLeftOfTheDay)
{
    screen_format() = QStringLiteral("180");
    screen_inches() = QStringLiteral("start");
    // check_format applies the screen settings before the tip's position is measured.
    main.check_format();
    const int index = cell(2, 4);
    // Row 4 of day 2 shows 08:45 in Label15(0).
    main.tool_zeit(2, index, 300);
    const forms::Frame& tip = main.Frame5(1);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(main.Label15(0).caption, "08:45");
    // The tip is placed right of the cell by the cell's width, plus the 300 passed in, plus 400.
    EXPECT_EQ(tip.left, main.Frame1(2).left + main.Label1(index).width + 300 + 400);
    EXPECT_EQ(tip.top, layout_table(14, 4) + main.Label1(4).top);

    // Over day 7 the tip would pass the right edge of the window, so it is placed left of that
    // day's frame, shifted by 300.
    main.tool_zeit(3, cell(7, 4), 300); // near the right edge of the window
    EXPECT_EQ(main.Frame5(1).left, main.Frame1(7).left - 300);
}

} // namespace

// Moving an appointment through the field popup: "Termin verschieben" on the source,
// "Termin verschieben/einsetzen" on the target, across days, groups and weeks.
#include "editing/shown_week_fixture.h"
#include "store/dateien.h"
#include "support/started_program.h"

#include <QDir>

using namespace planner;

namespace {

// Fixture with every day's columns open and week 49 of 2008 loaded. Helpers reach the move
// commands through the cell popup and switch shown week or group as a user would.
class MoveCommand : public test::ShownWeekTest {
protected:
    void SetUp() override
    {
        ShownWeekTest::SetUp();
        for (int d = 1; d <= 7; ++d)
            day_code(d) = QStringLiteral("1111"); // all three columns open
        load(QDate(2008, 12, 3)); // week 49 shown
    }

    // The week of two-digit year yy and week w, as a jump through the week strip shows it.
    static void go_to(int yy, int w) { main.Label6_Click(yy * 100 + w); }
    // Setting the group alone changes nothing on screen. The labels are refilled, and the
    // redisplay chain is run up to the week buttons so the group's cells are drawn.
    static void show_group(int g)
    {
        current_group = g;
        tksubs.docinlabels();
        main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
    }

    // A right click on a cell of group column 1..3 and entry `item` chosen in the popup.
    static void right_click(int column, int index, int item)
    {
        // Fails the test if the popup does not open on that cell; `maus(item)` is the entry that
        // gets chosen.
        ASSERT_TRUE(test::right_click_choosing(main.week_cell(column, index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
    // Entry 5 is "Termin verschieben", entry 6 "Termin verschieben/einsetzen".
    static void take(int column, int index) { right_click(column, index, 5); }
    static void insert(int column, int index) { right_click(column, index, 6); }

    static QString marker() { return cellstr::marker(); }
    // Files written into the data folder; an empty list shows nothing was saved.
    static QStringList data_files() { return QDir(data_folder).entryList(QDir::Files); }
};

// Monday 10:00 is row 9 (cell 9); Tuesday 11:00 cell 33, Wednesday 11:00 cell 53.
constexpr int monday_1000 = 9;
// Worked numbers: cell = (day - 1) * 20 + row, and row 1 is 08:00 with 15 minutes per row. So
// 11:00 is row 13, Tuesday 20 + 13 = 33 and Wednesday 40 + 13 = 53.
constexpr int tuesday_1100 = 33;
constexpr int wednesday_1100 = 53;

TEST_F(MoveCommand, OneSlotAppointmentMovesToAnotherDayAndGroup)
{
    book(1, 49, 1, QStringLiteral("0600-1Meier|Kontrolle"));
    draw();
    take(1, monday_1000);
    // A pending move enables insert and disables take. State flag 16 holds 2008 while the move
    // waits.
    EXPECT_EQ(int(move_pending()), 1);
    EXPECT_TRUE(main.maus(6).enabled);
    EXPECT_FALSE(main.maus(5).enabled);
    EXPECT_EQ(int(state_flags(16)), 2008);

    show_group(2);
    insert(2, wednesday_1100);

    // The record keeps its text and only its time changes, from 0600 to 0660 (minutes since
    // midnight, 11:00).
    EXPECT_EQ(week_records(5, 3, 13), "0660-1Meier|Kontrolle");
    EXPECT_EQ(day_list(5, 49, 3), QStringList{"0660-1Meier|Kontrolle"});
    EXPECT_EQ(main.Label2(wednesday_1100).caption, "Meier");
    EXPECT_EQ(main.Label2(wednesday_1100).tag, "1");
    EXPECT_EQ(main.Label2(wednesday_1100).back_color, cell_palette(1));
    EXPECT_EQ(week_records(1, 1, 9), "");
    EXPECT_TRUE(day_list(1, 49, 1).isEmpty());
    // Both the source week and the target week are marked for a save.
    EXPECT_TRUE(year_records.is_dirty(1, 49));
    EXPECT_TRUE(year_records.is_dirty(5, 49));
    EXPECT_EQ(int(move_pending()), 0);
    EXPECT_TRUE(main.maus(5).enabled);
    EXPECT_FALSE(main.maus(6).enabled);
    // After the insert, the move buffer is empty, insert is off and take is on again.
    EXPECT_EQ(move_buffer(5), "");

    show_group(1);
    // Back in group 1, the emptied source cell has no caption and its column's own colour.
    EXPECT_EQ(main.Label1(monday_1000).caption, "");
    EXPECT_EQ(main.Label1(monday_1000).back_color, column_colour(1));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MoveCommand, TargetsAndSourcesInTheShownWeek)
{
    const QString m = marker();
    struct Case {
        const char* name;
        QStringList source; // Monday's list in column 1
        QStringList wednesday; // Wednesday's list in column 1
        int from;           // source cell (column 1)
        int to;             // target cell (column 1)
        QStringList target_slots;   // week_records from the target slot on
        QStringList target_list;    // the target day's list
        QStringList source_list;    // Monday's list afterwards
        QStringList source_slots;   // week_records of Monday from slot 9 on
    } cases[] = {
        {"long appointment", {"0600-3Schulz|Kontrolle#45"}, {}, monday_1000, tuesday_1100,
         {"0660-3Schulz|Kontrolle#45", "0675-3" + m, "0690-3" + m}, {"0660-3Schulz|Kontrolle#45"}, {}, {"", "", ""}},
        {"onto a lock", {"0600-1Meier"}, {"0660-7gesperrt"}, monday_1000, wednesday_1100,
         {"0660-1Meier"}, {"0660-1Meier"}, {}, {""}},
        {"second appointment of a further slot", {"0600-3Schulz#45", "0615-4" + m + "Huber|Rezept"}, {},
         monday_1000 + 1, wednesday_1100, {"0660-1Huber|Rezept"}, {"0660-1Huber|Rezept"}, {"0600-3Schulz#45"},
         {"0600-3Schulz#45", "0615-3" + m, "0630-3" + m}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records and the shown week are rebuilt for every case, so one case's move cannot leak
        // into the next.
        year_records.reset();
        load(QDate(2008, 12, 3));
        for (const QString& e : c.source)
            book(1, 49, 1, e);
        for (const QString& e : c.wednesday)
            book(1, 49, 3, e);
        draw();
        take(1, c.from);
        insert(1, c.to);
        // Worked numbers: target cell 33 gives day 33 / 20 + 1 = 2 and slot 33 % 20 = 13; cell 53
        // gives day 3, slot 13.
        const int day = c.to / 20 + 1;
        const int slot = c.to % 20;
        for (int k = 0; k < c.target_slots.size(); ++k)
            EXPECT_EQ(week_records(1, day, slot + k), c.target_slots[k]) << k;
        EXPECT_EQ(day_list(1, 49, day), c.target_list);
        EXPECT_EQ(day_list(1, 49, 1), c.source_list);
        for (int k = 0; k < c.source_slots.size(); ++k)
            EXPECT_EQ(week_records(1, 1, 9 + k), c.source_slots[k]) << k;
        // The caption is the name part of the first target record, e.g. "Meier" from
        // "0660-1Meier".
        EXPECT_EQ(main.Label1(c.to).caption, cellstr::name(c.target_slots[0]));
        EXPECT_EQ(main.Label1(c.to).fore_color, cell_palette(8));
    }
    // the further slot left behind is drawn as a continuation
    EXPECT_EQ(main.Label1(monday_1000 + 1).caption, m);
    EXPECT_EQ(main.Label1(monday_1000 + 1).tag, "3");
    EXPECT_TRUE(errors.empty());
}

// An occupied target blocks the insert: the OK answer leaves both records and keeps insert
// enabled, so a second target can still be chosen.
TEST_F(MoveCommand, OccupiedTargetAsksAndOkKeepsTheMoveForAnotherTarget)
{
    book(1, 49, 1, QStringLiteral("0600-1Meier"));
    book(1, 49, 3, QStringLiteral("0660-1Huber"));
    draw();
    take(1, monday_1000);
    answer_message(1);
    insert(1, wednesday_1100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption.trimmed(), "Termin verschieben");
    EXPECT_TRUE(messages[0].text.contains("verschieben nicht möglich !"));
    EXPECT_EQ(week_records(1, 3, 13), "0660-1Huber");
    EXPECT_EQ(week_records(1, 1, 9), "0600-1Meier");
    EXPECT_TRUE(main.maus(6).enabled);
    EXPECT_EQ(int(move_pending()), 0);

    insert(1, wednesday_1100 + 1);
    // At 11:15 the slot is free, so Meier lands there as 0675 after Huber's 0660 and leaves Monday
    // empty.
    EXPECT_EQ(day_list(1, 49, 3), (QStringList{"0660-1Huber", "0675-1Meier"}));
    EXPECT_TRUE(day_list(1, 49, 1).isEmpty());
    EXPECT_FALSE(main.maus(6).enabled);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MoveCommand, CancelAtTheOccupiedTargetChangesAndWritesNothing)
{
    // In the network edition, with column 7 already waiting for its save, cancelling must neither
    // mark the source week nor write any file.
    edition_flag() = QStringLiteral("netzversion");
    book(1, 49, 1, QStringLiteral("0600-1Meier"));
    book(1, 49, 3, QStringLiteral("0660-1Huber"));
    year_records(7, 49, 0, 0) = QStringLiteral("1"); // another column waits for its save
    draw();
    take(1, monday_1000);
    answer_message(8);
    insert(1, wednesday_1100);
    EXPECT_EQ(day_list(1, 49, 1), QStringList{"0600-1Meier"});
    EXPECT_EQ(day_list(1, 49, 3), QStringList{"0660-1Huber"});
    EXPECT_FALSE(year_records.is_dirty(1, 49));
    EXPECT_TRUE(data_files().isEmpty());
    EXPECT_FALSE(main.maus(6).enabled);
    EXPECT_TRUE(main.maus(5).enabled);
    EXPECT_EQ(move_buffer(5), "");
}

// Huber, held in Schulz's second slot, moves alone into week 50 on Tuesday 08:00 (0480) and
// appears there once. Monday keeps Schulz, and week 49 stays marked for a save.
TEST_F(MoveCommand, SecondAppointmentMovesToAnotherWeekOnce)
{
    const QString m = marker();
    book(1, 49, 1, QStringLiteral("0600-3Schulz#45"));
    book(1, 49, 1, "0615-4" + m + "Huber|Rezept");
    draw();
    take(1, monday_1000 + 1);
    go_to(8, 50);
    insert(1, 21); // Tuesday 08:00
    EXPECT_EQ(day_list(1, 50, 2), QStringList{"0480-1Huber|Rezept"});
    EXPECT_EQ(day_list(1, 49, 1), QStringList{"0600-3Schulz#45"});
    EXPECT_TRUE(year_records.is_dirty(1, 49));

    // On return to week 49 the freed slot is drawn again as Schulz's continuation.
    go_to(8, 49);
    EXPECT_EQ(main.Label1(monday_1000 + 1).caption, m);
    EXPECT_EQ(main.Label1(monday_1000 + 1).tag, "3");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MoveCommand, SourceChangedMeanwhileDropsTheMove)
{
    const QString m = marker();
    struct Case {
        const char* name;
        bool other_week; // the insert happens in week 50
        QStringList after; // Monday's list once the other station's change came in
    } cases[] = {
        {"deleted, same week", false, {}},
        {"rebooked, same week", false, {"0600-1Kunz"}},
        {"deleted, other week", true, {}},
        {"another entry in the slots, other week", true, {"0600-1Meier", "0605-1Kunz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year_records.reset();
        messages.clear();
        load(QDate(2008, 12, 3));
        book(1, 49, 1, QStringLiteral("0600-1Meier"));
        draw();
        take(1, monday_1000);
        // the network refresh brings another station's change and rebuilds the grid
        year_records.clear_week(1, 49);
        for (const QString& e : c.after)
            book(1, 49, 1, e);
        // Cleared so the expectation below shows that the refused insert itself sets nothing.
        data_changed = 0;
        draw();
        if (c.other_week)
            go_to(8, 50);
        answer_message(1);
        insert(1, wednesday_1100);
        // Every variation, in the same week or after a jump to week 50, ends in the same message,
        // and no record or caption changes.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Der Termin wurde inzwischen geändert oder gelöscht - verschieben abgebrochen !");
        EXPECT_EQ(week_records(1, 3, 13), "");
        EXPECT_EQ(main.Label1(wednesday_1100).caption, "");
        EXPECT_EQ(day_list(1, 49, 1), c.after);
        EXPECT_FALSE(data_changed);
        EXPECT_EQ(int(move_pending()), 0);
        EXPECT_FALSE(main.maus(6).enabled);
        EXPECT_TRUE(main.maus(5).enabled);
    }
}

TEST_F(MoveCommand, AppointmentOverManySlotsMovesWhole)
{
    // 180 minutes in 5-minute slots: 36 slots
    day_grid(1) = 5;
    // After the grid step changes, the slot table, the rest of the display and the time bar are
    // rebuilt for 5-minute rows.
    tksubs.write_sz();
    main.anzeigen_rest();
    tksubs.zeitbalken(day_grid(2));
    book(1, 49, 1, QStringLiteral("0480-3Lang#180"));
    draw();
    take(1, 1);
    // Worked numbers: 180 / 5 = 36 slots are held in the buffer. The last one starts at 480 + 35 *
    // 5 = 0655 and carries the marker.
    EXPECT_EQ(move_buffer(5), "36");
    insert(1, 21); // Tuesday 08:00
    EXPECT_EQ(week_records(1, 2, 1), "0480-3Lang#180");
    EXPECT_EQ(week_records(1, 2, 36), "0655-3" + marker());
    EXPECT_EQ(day_list(1, 49, 2), QStringList{"0480-3Lang#180"});
    EXPECT_EQ(week_records(1, 1, 36), "");
    EXPECT_TRUE(day_list(1, 49, 1).isEmpty());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(MoveCommand, InsertWithoutABufferedMoveDoesNothing)
{
    // Insert is enabled by hand with no move pending. Calling the command directly shows it only
    // switches itself off.
    main.maus(6).enabled = true;
    main.maus_einsetzen();
    EXPECT_FALSE(main.maus(6).enabled);
    EXPECT_EQ(week_records(1, 1, 1), "");
    EXPECT_FALSE(data_changed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MoveCommand, NothingMovableLeavesNoMovePending)
{
    const QString m = marker();
    book(1, 49, 1, QStringLiteral("0600-3Schulz#45"));
    book(1, 49, 1, QStringLiteral("0660-7gesperrt"));
    draw();
    // Cell 10 is Schulz's 10:15 continuation and cell 14 is the 11:00 lock. Taking either leaves
    // no move pending and insert switched off.
    for (int index : {monday_1000 + 1, monday_1000 + 5}) { // a continuation, a lock
        main.maus(6).enabled = true;
        selected_cell = index;
        selected_column = 1;
        main.maus_verschieben();
        EXPECT_EQ(int(move_pending()), 0) << index;
        EXPECT_FALSE(main.maus(6).enabled) << index;
    }
}

TEST_F(MoveCommand, RowWithoutATimeOpensNoPopup)
{
    opening_hours(1, 8) = 600;
    // With the day ending at 10:00, row 12's time label is empty. A right click there opens no
    // popup, while row 2 still opens one.
    day_grid(3) = 600; // the day ends at 10:00: rows 10 and below have no time
    tksubs.zeitbalken(day_grid(2));
    bool opened = false;
    forms::headless().on_popup(QStringLiteral("mnumaus"), [&opened](forms::Menu&) -> forms::Menu* {
        opened = true;
        return nullptr;
    });
    ASSERT_EQ(main.Label5(12).caption, "");
    forms::user::right_click(main.Label1(12));
    EXPECT_FALSE(opened);
    forms::user::right_click(main.Label1(2));
    EXPECT_TRUE(opened);
}

TEST_F(MoveCommand, NetworkEditionWritesBothWeeksByTheirWeekYear)
{
    edition_flag() = QStringLiteral("netzversion");
    year_records.reset();
    load(QDate(2025, 12, 24)); // week 52 of 2025
    book(1, 52, 2, QStringLiteral("0540-1Meier"));
    draw();
    // Cell 20 + 5 is Tuesday row 5, i.e. 480 + 4 * 15 = 540, 09:00.
    take(1, 20 + 5); // Tuesday 23 December 09:00
    go_to(26, 1);
    insert(1, monday_1000); // Monday 29 December 10:00
    // Files are named by week-year: Monday 29 December 2025 falls in week 1 of 2026, so no
    // `2025-01` file is created. The emptied source week is written with only its header line.
    EXPECT_EQ(read_text(QStringLiteral("daten/2025-52_01.tkx")), "2025,52,1\r\n");
    EXPECT_EQ(read_text(QStringLiteral("daten/2026-01_01.tkx")), "2026,1,1\r\n1,1,600,\"-1Meier\"\r\n");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("daten/2025-01_01.tkx"))));
    // Both move flags are cleared once the insert is done.
    EXPECT_EQ(int(state_flags(16)), 0);
    EXPECT_EQ(int(state_flags(17)), 0);
    EXPECT_TRUE(errors.empty());
}

} // namespace

namespace {

class MoveByGestures : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // The virtual today is Wednesday 3 December 2008, so the start shows week 49.
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0))); // Wednesday, week 49
    }

    static void choose(forms::Label& cell, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(cell, QStringLiteral("mnumaus"), &main.maus(item)));
    }
    // The week strip's box of week w of the shown year.
    static forms::Label& strip_box(int w)
    {
        // Searches the week strip's 60 boxes for the week number. It falls back to box 0 when none
        // matches, and clicking that does not reach week w.
        for (int i = 1; i <= 60; ++i)
            if (main.Label6(i).caption.trimmed() == QString::number(w))
                return main.Label6(i);
        return main.Label6(0);
    }
};

TEST_F(MoveByGestures, MovedAppointmentIsSavedInItsNewWeekAndDrawnThereAfterARestart)
{
    QDir().mkpath(path(QStringLiteral("daten")));
    // Week 49 starts with Meier on Monday at 10:00 (minute 600), so the first start draws it in
    // cell 9.
    sys::write_all_atomic(path(QStringLiteral("daten/2008-49_01.tkx")), QByteArray("2008,49,1\r\n49,1,600,\"-1Meier\"\r\n"));
    start();
    ASSERT_EQ(main.Label1(9).caption, "Meier");
    choose(main.Label1(9), 5);
    ASSERT_TRUE(forms::user::click(strip_box(50)));
    // The strip click must have switched the shown week to 50 before the insert.
    ASSERT_EQ(int(day_grid(6)), 50);
    choose(main.Label1(33), 6); // Tuesday 11:00
    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    // The source week's file is rewritten with only its header line. The target week's file is
    // created with Meier on Tuesday at 11:00 (minute 660).
    EXPECT_EQ(read_text(QStringLiteral("daten/2008-49_01.tkx")), "2008,49,1\r\n");
    EXPECT_EQ(read_text(QStringLiteral("daten/2008-50_01.tkx")), "2008,50,1\r\n50,2,660,\"-1Meier\"\r\n");

    start();
    // After the restart, week 49's cell stays empty and Meier is drawn only in week 50.
    EXPECT_EQ(main.Label1(9).caption, "");
    ASSERT_TRUE(forms::user::click(strip_box(50)));
    EXPECT_EQ(main.Label1(33).caption, "Meier");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

} // namespace

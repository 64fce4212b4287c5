// Locks: a field, a column's day, a day in all groups, and time ranges over weeks through the
// lock-range frame.
#include "editing/shown_week_fixture.h"
#include "store/dateien.h"
#include "support/started_program.h"

#include <QDir>

using namespace planner;

namespace {

// Rows are 15 minutes apart from 08:00 at row 1, so row 3 is 480 + 2*15 = 510 minutes, which is
// 08:30. By the same count, row 17 is 720 (12:00).
constexpr int monday_0830 = 3;

// Every test starts on the week of 3 December 2008, with the same opening hours on all seven days.
class Locks : public test::ShownWeekTest {
protected:
    void SetUp() override
    {
        ShownWeekTest::SetUp();
        main.frame_sperren();
        for (int d = 1; d <= 7; ++d) {
            // With the break from 12:00 to 13:00, row 17 (12:00) is a closed slot. The cases use
            // it for their "closed" and kind 6 checks.
            day_code(d) = QStringLiteral("1111");
            // open 08:00-12:00 and 13:00-17:00
            opening_hours(d, 5) = 480;
            opening_hours(d, 6) = 720;
            opening_hours(d, 7) = 780;
            opening_hours(d, 8) = 1020;
        }
        load(QDate(2008, 12, 3));
    }

    // As the shared load, from an empty store.
    static void load(const QDate& d, QString key = {})
    {
        // The store is reset before each load, so bookings made by one loop case do not reach the
        // next.
        year_records.reset();
        ShownWeekTest::load(d, key);
    }
    static void select(int column, int index)
    {
        // maus_Click acts on this selected column and cell, so the tests can run a popup entry
        // without a right click.
        selected_column = column;
        selected_cell = index;
    }
    // A right click on a cell and `item` chosen in the field popup.
    static bool field_popup(int column, int index, int item)
    {
        // Returns what right_click_choosing reports, so callers can ASSERT that the popup and its
        // entry were reached.
        return test::right_click_choosing(main.week_cell(column, index), QStringLiteral("mnumaus"), &main.maus(item));
    }
    // A right click on the header of column 1..3 of day d and `item` of the column popup.
    static bool column_popup(int column, int day, int item)
    {
        return test::right_click_choosing(main.column_header(day, column), QStringLiteral("mnumaus2"), &main.maus2(item));
    }
    // Lists the week files in the data folder, which shows which columns and weeks a command or a
    // save actually wrote.
    static QStringList data_files() { return QDir(data_folder).entryList(QDir::Files); }
    static QString lock(int minute, int kind = 7) { return cellstr::make_lock(minute, kind); }
};

TEST_F(Locks, FieldLockAndUnlockFollowTheKindOfTheSlot)
{
    const QString m = cellstr::marker();
    struct Case {
        const char* name;
        QStringList monday; // column 1's list
        int row;
        int entry; // 1 lock, 3 unlock
        QString after;
        bool marked;
        QString caption, tag;
        Long back;
    } cases[] = {
        {"free", {}, 3, 1, lock(510), true, "gesperrt", "7", cell_palette(6)},
        {"closed", {}, 17, 1, "", false, "gesperrt", "6", cell_palette(6)},
        {"appointment", {"0600-1Meier"}, 9, 1, "0600-1Meier", false, "Meier", "1", cell_palette(1)},
        {"continuation", {"0600-3Schulz#45"}, 10, 1, "0615-3" + m, false, m, "3", cell_palette(3)},
        {"kind 9 open", {"0510-9X"}, 3, 1, lock(510), true, "gesperrt", "7", cell_palette(6)},
        {"kind 9 closed", {"0720-9X"}, 17, 1, lock(720, 6), true, "gesperrt", "6", cell_palette(6)},
        {"kind 9 beside an appointment", {"0510-9X", "0510-1Meier"}, 3, 1, "0510-9X#0510-108:30 Meier", false,
         "X / Meier", "2", cell_palette(2)},
        {"unlock", {"0510-7gesperrt"}, 3, 3, "", true, "", "", column_colour(1)},
        {"unlock kind 6", {"0720-6gesperrt"}, 17, 3, lock(720, 6), false, "gesperrt", "6", cell_palette(6)},
    };
    // Each case reloads from an empty store, books column 1's Monday list, draws, and runs entry 1
    // (lock) or 3 (unlock) on its row. It then checks the stored record, week 49's dirty flag and
    // the cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(QDate(2008, 12, 3));
        for (const QString& e : c.monday)
            book(1, 49, 1, e);
        draw();
        select(1, c.row);
        main.maus_Click(c.entry);
        EXPECT_EQ(week_records(1, 1, c.row), c.after);
        EXPECT_EQ(year_records.is_dirty(1, 49), c.marked);
        EXPECT_EQ(main.Label1(c.row).caption, c.caption);
        EXPECT_EQ(main.Label1(c.row).tag, c.tag);
        EXPECT_EQ(main.Label1(c.row).back_color, c.back);
        // The fore colour is only checked for a kind 7 lock, the one case where a lock word is
        // drawn in its marking colour.
        if (c.tag == "7") {
            EXPECT_EQ(main.Label1(c.row).fore_color, cell_palette(8));
        }
    }
    // without lock marking the word is drawn in the lock colour
    load(QDate(2008, 12, 3));
    draw();
    // lock_marking() is turned off after the draw and before the click, so only the new lock is
    // drawn without marking.
    lock_marking() = 0;
    select(1, monday_0830);
    main.maus_Click(1);
    EXPECT_EQ(main.Label1(monday_0830).fore_color, cell_palette(6));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Locks, FrameLocksTheChosenRangeAndUnlocksTheWholeDay)
{
    draw();
    ASSERT_TRUE(field_popup(1, monday_0830, 2)); // "Feld sperren / Dauer"
    EXPECT_TRUE(main.Frame5(2).visible);
    EXPECT_FALSE(main.Command5(0).enabled);
    EXPECT_EQ(main.Label23(1).caption, "08:30");
    forms::ComboBox& until = main.Combo2(1);
    // The list runs from 08:45 to 17:15 in 15-minute steps: (1035 - 525) / 15 + 1 = 35 entries.
    // The last entry is preselected.
    ASSERT_EQ(until.list_count(), 35);
    EXPECT_EQ(until.list(0), "08:45");
    EXPECT_EQ(until.text(), "17:15");
    EXPECT_EQ(main.Label22(4).caption, "Spalte-1");
    EXPECT_EQ(main.Label22(5).caption, "Gruppe-1");
    EXPECT_EQ(main.Label22(6).caption, "Gruppe 1-6");
    // Up to 09:00 locks 08:30 and 08:45 only (510 and 525); the chosen end time itself stays open.
    until.set_list_index(1); // 09:00
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    EXPECT_EQ(day_list(1, 49, 1), (QStringList{lock(510), lock(525)}));
    EXPECT_FALSE(main.Frame5(2).visible);
    EXPECT_TRUE(main.Command5(0).enabled);
    EXPECT_EQ(int(form_call_mode), 0);

    // unlocking: the three columns of the group, kind 6 and appointments stay
    book(2, 49, 1, lock(600));
    book(3, 49, 1, QStringLiteral("0540-1Meier"));
    book(3, 49, 1, lock(720, 6));
    book(4, 49, 1, lock(600)); // group 2
    draw();
    // For unlocking, the frame starts at 08:00 and offers the single end 17:15: the whole day is
    // unlocked.
    ASSERT_TRUE(field_popup(1, monday_0830, 4)); // "Feld entsperren / Dauer"
    EXPECT_EQ(main.Label22(0).caption, "Termin_Felder  entsperren");
    EXPECT_EQ(main.Label23(1).caption, "08:00");
    ASSERT_EQ(until.list_count(), 1);
    EXPECT_EQ(until.text(), "17:15");
    main.Option3(2).set_value(true);
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    EXPECT_TRUE(day_list(1, 49, 1).isEmpty());
    EXPECT_TRUE(day_list(2, 49, 1).isEmpty());
    EXPECT_EQ(day_list(3, 49, 1), (QStringList{"0540-1Meier", lock(720, 6)}));
    EXPECT_EQ(day_list(4, 49, 1), QStringList{lock(600)});
    EXPECT_EQ(main.Label22(0).caption, "Termin-Felder sperren");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Locks, AfterTheFrameClosesTheNextClicksAct)
{
    draw();
    ASSERT_TRUE(field_popup(1, monday_0830, 2));
    // Command6(0) closes the frame without storing anything. Opening it again then needs only one
    // click of Command6(1) to act.
    ASSERT_TRUE(forms::user::click(main.Command6(0)));
    EXPECT_TRUE(day_list(1, 49, 1).isEmpty());
    // a right click opens the field popup, and the frame opened again acts on its first click
    ASSERT_TRUE(field_popup(1, monday_0830, 2));
    EXPECT_TRUE(main.Frame5(2).visible);
    main.Combo2(1).set_list_index(0); // 08:45
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    EXPECT_EQ(day_list(1, 49, 1), QStringList{lock(510)});
    EXPECT_FALSE(main.Frame5(2).visible);
}

TEST_F(Locks, FollowingWeeksGetTheRuleOnTheirOwnGrid)
{
    // The key loads the store from week 51 of 2008. Three weeks reach weeks 51, 52 and week 1 of
    // the next year.
    load(QDate(2008, 12, 3), QStringLiteral("200851"));
    book(1, 52, 1, QStringLiteral("0480-1Meier"));
    book(1, 1, 1, QStringLiteral("0495-3Schulz#45"));
    data_changed = 0;
    draw();
    ASSERT_TRUE(field_popup(1, monday_0830, 2));
    main.Combo2(1).set_list_index(1); // 09:00
    main.Combo2(2).set_list_index(2); // 3 weeks
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    EXPECT_EQ(day_list(1, 51, 1), (QStringList{lock(510), lock(525)}));
    EXPECT_EQ(main.Label1(monday_0830).caption, "gesperrt");
    EXPECT_EQ(day_list(1, 52, 1), (QStringList{"0480-1Meier", lock(510), lock(525)}));
    // Week 1's 45-minute appointment from 08:15 already covers 08:30 and 08:45, so nothing is
    // added there. The week is not marked dirty, and the save writes no file for it.
    EXPECT_EQ(day_list(1, 1, 1), QStringList{"0495-3Schulz#45"});
    EXPECT_FALSE(year_records.is_dirty(1, 1));
    tksubs.docsave(0, 0, 0);
    EXPECT_EQ(data_files(), (QStringList{"2008-51_01.tkx", "2008-52_01.tkx"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Locks, WeekRangeEndsWhereTheStoreEnds)
{
    // The store built here ends at week 47 of 2009, so a three-week range from week 47 stops after
    // it. One message names that week.
    load(QDate(2008, 12, 3), QStringLiteral("200947"));
    ASSERT_EQ(int(day_grid(6)), 47);
    draw();
    answer_message(1);
    ASSERT_TRUE(field_popup(1, monday_0830, 2));
    main.Combo2(1).set_list_index(0);
    main.Combo2(2).set_list_index(2); // 3 weeks
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    EXPECT_EQ(day_list(1, 47, 1), QStringList{lock(510)});
    EXPECT_TRUE(day_list(1, 48, 1).isEmpty());
    EXPECT_FALSE(year_records.is_dirty(1, 48));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("KW 47 / 2009")) << messages[0].text.toStdString();
}

TEST_F(Locks, AlwaysLocksEveryLoadedWeekFromTheShownOneAndSaysThroughWhich)
{
    load(QDate(2008, 12, 3), QStringLiteral("200851"));
    draw();
    answer_message(1);
    ASSERT_TRUE(field_popup(1, monday_0830, 2));
    main.Combo2(1).set_list_index(0);
    ASSERT_TRUE(forms::user::click(main.Option2(2))); // "immer"
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    // "immer" locks every loaded week from the shown week 51 through week 47 of 2009. Week 50 lies
    // before the shown week and stays empty.
    for (int w : {51, 52, 1, 20, 47}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(day_list(1, w, 1), QStringList{lock(510)});
    }
    EXPECT_TRUE(day_list(1, 50, 1).isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("KW 47 / 2009")) << messages[0].text.toStdString();
    EXPECT_TRUE(main.Option2(1).value()); // the frame opens again on "Wochen"
    EXPECT_TRUE(errors.empty());
}

TEST_F(Locks, DayInAllGroupsTouchesOnlyWhatChanged)
{
    // The network edition writes changed columns straight away. Unlocking the day in all groups
    // therefore writes only column 4's file, the only column that held a lock.
    edition_flag() = QStringLiteral("netzversion");
    book(4, 49, 2, lock(600));
    book(4, 49, 2, QStringLiteral("0480-1Meier"));
    draw();
    ASSERT_TRUE(column_popup(1, 2, 4)); // "Tag entsperren_alle Gruppen" on Tuesday
    EXPECT_EQ(data_files(), QStringList{"2008-49_04.tkx"});
    EXPECT_EQ(day_list(4, 49, 2), QStringList{"0480-1Meier"});

    book(2, 49, 2, QStringLiteral("0600-1Huber"));
    draw();
    ASSERT_TRUE(column_popup(2, 2, 3)); // "Tag sperren_alle Gruppen"
    // Every column 1..18 gets locks on Tuesday except where an appointment stands. Row 36 is 480 +
    // 35*15 = 1005 minutes (16:45), the last open slot. Column 2's Huber stays at 10:00.
    for (int c = 1; c <= 18; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(week_records(c, 2, 1), c == 4 ? "0480-1Meier" : lock(480));
        EXPECT_EQ(week_records(c, 2, 17), ""); // 12:00 is closed
        EXPECT_EQ(week_records(c, 2, 36), lock(1005));
    }
    EXPECT_EQ(week_records(2, 2, 9), "0600-1Huber");
    EXPECT_EQ(main.Label1(21).caption, "gesperrt");
    EXPECT_EQ(main.Label2(29).caption, "Huber");
    EXPECT_EQ(data_files().size(), 18);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Locks, HighlightedRowKeepsTheSavedColoursOfUnchangedCells)
{
    book(1, 49, 1, QStringLiteral("0510-1Meier"));
    draw();
    // 100 plus the row highlights Monday 08:30. Its saved colours then hold Meier's appointment
    // colour for column 1.
    int row = 100 + monday_0830;
    main.lies_qb(row); // highlight on 08:30
    ASSERT_EQ(colour_settings(1), cell_palette(1));
    // Column 1's lock falls on 08:45 (525) and leaves Meier's cell unchanged, so its saved colour
    // stays. Column 2's cell in that row is locked, so its saved colour becomes the lock colour.
    ASSERT_TRUE(column_popup(1, 1, 1)); // "Spalte sperren" Monday column 1
    EXPECT_EQ(week_records(1, 1, 4), lock(525));
    EXPECT_EQ(colour_settings(1), cell_palette(1));
    ASSERT_TRUE(column_popup(2, 1, 1)); // column 2: its cell in the highlighted row is locked
    EXPECT_EQ(colour_settings(2), cell_palette(6));
}

} // namespace

namespace {

class LocksByGestures : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0))); // Wednesday, week 49
    }
};

TEST_F(LocksByGestures, RangeLockedForTwoWeeksIsSavedAndDrawnAfterARestart)
{
    start();
    ASSERT_TRUE(test::right_click_choosing(main.Label1(monday_0830), QStringLiteral("mnumaus"), &main.maus(2)));
    // Entry 3 is 09:30 (08:45, 09:00, 09:15, 09:30), so 510, 525, 540 and 555 are locked. That is
    // rows 3 to 6; row 7 (09:30) stays open after the restart.
    ASSERT_TRUE(forms::user::choose(main.Combo2(1), 3)); // 09:30
    ASSERT_TRUE(forms::user::choose(main.Combo2(2), 1)); // 2 weeks
    ASSERT_TRUE(forms::user::click(main.Command6(1)));
    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    for (int w : {49, 50}) {
        QString expected = QStringLiteral("2008,%1,1\r\n").arg(w);
        for (int minute : {510, 525, 540, 555})
            expected += QStringLiteral("%1,1,%2,\"-7gesperrt\"\r\n").arg(w).arg(minute);
        EXPECT_EQ(read_text(QStringLiteral("daten/2008-%1_01.tkx").arg(w)), expected);
    }
    // The second start() redraws from the saved files, so the captions show that the locks for
    // both weeks were written.
    start();
    for (int r = 3; r <= 6; ++r)
        EXPECT_EQ(main.Label1(r).caption, "gesperrt") << r;
    EXPECT_EQ(main.Label1(7).caption, "");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

} // namespace

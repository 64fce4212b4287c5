// The delete rule: what deleting the open cell leaves in the week grid, the cells and the
// year store, by the kind of the cell; the confirmation; the network edition's save.
#include "editing/entry_fixture.h"
#include "editing/hinweiss.h"
#include "store/dateien.h"
#include "store/tksubs2.h"

#include <QDir>

using namespace planner;

namespace {

// Inserted after the kind digit of a cell, as in the Huber cell below. When a delete frees such a
// cell, it is rewritten without the marker and with kind 1, as the "long holding a second one"
// case expects.
const QString marker = cellstr::marker();

// Each test starts with week 5 of 2024 shown, colours set up and the confirmation off. Cells are
// booked through the year store and deleted the way the delete command opens them.
class DeleteRule : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        QDir().mkpath(data_folder);
        tksubs.farben();
        // Zero keeps termkill from showing the confirmation; the confirmation tests set it to 1
        // before they delete.
        delete_warning() = 0;
        show(QDate(2024, 1, 29), QString()); // Monday of week 5 of 2024
    }

    // Today d, week `key` shown ("" the current week), the one-year window loaded.
    void show(const QDate& d, QString key)
    {
        // Today is set before the load, so datladen loads the one-year window around d and the key
        // "" picks its week.
        show_week_of(d);
        dateien.datladen(QString());
        main.anzeigen_kw(key);
        ASSERT_NE(key, "999");
        tksubs.write_sz();
    }
    // The shown week's number, read from day_grid(6). book, day_list and every store check index
    // year_records by it.
    static int week() { return day_grid(6); }

    // The day list of group column 1..3 on `day` of the shown week, and the drawn grid.
    static void book(int column, int day, const QStringList& cells)
    {
        // Entries are written from index 1 and later entries are not cleared, so a caller that
        // needs an exact list empties the week first, as the case loop does.
        for (int e = 0; e < cells.size(); ++e)
            year_records(column, week(), day, e + 1) = cells[e];
        // docnachpw for the shown week and a full redisplay follow, so the grid and labels the
        // delete works on are drawn after these cells were written.
        tksubs.docnachpw(week());
        main.redisplay_chain(MainForm::RedisplayEnd::full);
    }
    static QStringList day_list(int column, int day)
    {
        QStringList out;
        for (int e = 1; e <= year_records.count(column, week(), day); ++e)
            out << year_records(column, week(), day, e);
        return out;
    }

    // Opens row `row` of `day` in column 1..3 as the delete command does, then deletes.
    static QVariant kill(int column, int day, int row)
    {
        // termkill reads the opened cell from state_flags: 0 the label index, 1 the column, 2 the
        // day, 3 the row's start minute.
        state_flags(0) = cell(day, row);
        state_flags(1) = column;
        state_flags(2) = day;
        // With the grid starting at 480 and 15-minute rows, as the cases assume, row 3 gives 480 +
        // 2 * 15 = 510, the start of "0510-3Schulz#45".
        state_flags(3) = day_grid(2) + (row - 1) * day_grid(1);
        QVariant result;
        // An invalid result means the delete ran; 2 means the confirmation was cancelled or
        // closed.
        tksubs2.termkill(result);
        return result;
    }
};

// ---- the rules by kind -------------------------------------------------------------------------

TEST_F(DeleteRule, EachKindLeavesGridCellsAndStoreAsExpected)
{
    // Starts at 525, row 4, inside Schulz's 45 minutes from 510, which cover rows 3 to 5.
    const QString huber = QStringLiteral("0525-4") + marker + QStringLiteral("Huber|Kontrolle");
    const struct Case {
        const char* what;
        QStringList stored;  // Monday's list in column 1
        int row;             // the deleted row (08:00 is row 1)
        QStringList slots;   // week_records(1, 1, 1..6) afterwards
        QStringList list;    // Monday's list afterwards
        QStringList tags;    // tags of rows 1..6 afterwards
    } cases[] = {
        {"one slot", {"0480-1Meier"}, 1, {"", "", "", "", "", ""}, {}, {"", "", "", "", "", ""}},
        {"double", {"0480-2Meier|Kontrolle"}, 1, {"", "", "", "", "", ""}, {}, {"", "", "", "", "", ""}},
        {"long", {"0510-3Schulz#45"}, 3, {"", "", "", "", "", ""}, {}, {"", "", "", "", "", ""}},
        {"long double", {"0510-4Schulz#45"}, 3, {"", "", "", "", "", ""}, {}, {"", "", "", "", "", ""}},
        {"long holding a second one", {"0510-3Schulz#45", huber}, 3,
         {"", "", "", "0525-1Huber|Kontrolle", "", ""}, {"0525-1Huber|Kontrolle"}, {"", "", "", "1", "", ""}},
        {"the second one of a further slot", {"0510-3Schulz#45", huber}, 4,
         {"", "", "0510-3Schulz#45", cellstr::make_continuation(525), cellstr::make_continuation(540), ""},
         {"0510-3Schulz#45"}, {"", "", "3", "3", "3", ""}},
        {"lock", {"0480-1Meier", "0495-7gesperrt"}, 2, {"0480-1Meier", "", "", "", "", ""}, {"0480-1Meier"},
         {"1", "", "", "", "", ""}},
        {"kind without a writer", {"0495-5X"}, 2, {"", "", "", "", "", ""}, {}, {"", "", "", "", "", ""}},
    };
    // Before each case the week is emptied and data_changed is zeroed, so the -1 and the dirty
    // mark checked at the end come from this delete alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        year_records.clear_week(1, week());
        data_changed = 0;
        book(1, 1, c.stored);
        EXPECT_FALSE(kill(1, 1, c.row).isValid());
        QStringList slots, tags;
        for (int s = 1; s <= 6; ++s) {
            slots << week_records(1, 1, s);
            tags << main.Label1(s).tag;
        }
        EXPECT_EQ(slots, c.slots);
        EXPECT_EQ(day_list(1, 1), c.list);
        EXPECT_EQ(tags, c.tags);
        EXPECT_TRUE(year_records.is_dirty(1, week()));
        EXPECT_EQ(data_changed, -1);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DeleteRule, FreedSecondAppointmentShowsItsNameInTheNormalColour)
{
    book(1, 1, {"0510-3Schulz#45", QStringLiteral("0525-4") + marker + QStringLiteral("Huber|Kontrolle")});
    kill(1, 1, 3);
    EXPECT_EQ(main.Label1(4).caption, "Huber");
    // Row 4 now holds Huber alone and takes the cell colour of kind 1. Row 5, which only Schulz
    // covered, falls back to the column's colour.
    EXPECT_EQ(main.Label1(4).back_color, cell_palette(1));
    EXPECT_EQ(main.Label1(5).caption, "");
    EXPECT_EQ(main.Label1(5).back_color, column_colour(1));
}

TEST_F(DeleteRule, DeletedSlotOutsideTheOpeningHoursShowsTheLock)
{
    // Row 1 at 08:00 now lies before the opening, so the emptied slot is drawn as a lock with tag
    // 6 rather than as free.
    opening_hours(1, 5) = 510; // Monday opens at 08:30
    tksubs.write_sz();
    lock_marking() = 0;
    book(1, 1, {"0480-1Meier"});
    kill(1, 1, 1);
    EXPECT_EQ(week_records(1, 1, 1), "");
    EXPECT_EQ(main.Label1(1).caption, "gesperrt");
    EXPECT_EQ(main.Label1(1).tag, "6");
    EXPECT_EQ(main.Label1(1).fore_color, cell_palette(6)); // the text vanishes into the lock colour
    EXPECT_EQ(colour_settings(1), cell_palette(6));       // what the highlight gives back
}

TEST_F(DeleteRule, OpenRowTakesTheHighlightAndRemembersTheFreeColour)
{
    book(2, 3, {"0480-1Meier"});
    kill(2, 3, 1);
    // The highlight spans the row across all three columns, not only the column the delete ran in.
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(main.week_cell(c, cell(3, 1)).back_color, cell_palette(11));
    // The free colour is kept per day and column at (day - 1) * 3 + column: day 3, column 2 gives
    // 8.
    EXPECT_EQ(colour_settings((3 - 1) * 3 + 2), column_colour(2));
}

TEST_F(DeleteRule, FurtherSlotWithoutDurationOfItsOwnChangesNoCell)
{
    // a held duration shorter than a slot covers no slot: only the common end runs
    book(1, 1, {"0510-4Schulz#10"});
    // The week is marked changed even though no slot is emptied.
    kill(1, 1, 3);
    EXPECT_EQ(week_records(1, 1, 3), "0510-4Schulz#10");
    EXPECT_EQ(day_list(1, 1), QStringList{"0510-4Schulz#10"});
    EXPECT_TRUE(year_records.is_dirty(1, week()));
}

TEST_F(DeleteRule, RangeBelowTheVisibleRowsEmptiesItsSlotsWithoutTouchingLabels)
{
    // 705 - 480 = 225 minutes is 15 rows after row 1, so row 16; the 45 minutes cover rows 16 to
    // 18.
    book(1, 2, {"0705-3Schulz#45"}); // 11:45, row 16: its third slot lies below row 17
    kill(1, 2, 16);
    for (int s = 16; s <= 18; ++s)
        EXPECT_EQ(week_records(1, 2, s), "");
    EXPECT_EQ(main.Label1(cell(2, 17)).caption, "");
    EXPECT_TRUE(day_list(1, 2).isEmpty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(DeleteRule, RangeStopsAtTheLastSlotOfTheGrid)
{
    // Set straight into the grid without book. The 60 minutes from slot 149 would reach past slot
    // 150, the grid's last.
    week_records(1, 1, 149) = QStringLiteral("2700-3Spät#60");
    week_records(1, 1, 150) = cellstr::make_continuation(2715);
    state_flags(0) = cell(1, 17);
    state_flags(1) = 1;
    state_flags(2) = 1;
    // No row formula here: the start minute is given as the cell holds it.
    state_flags(3) = 2700;
    QVariant result;
    tksubs2.termkill(result);
    EXPECT_EQ(week_records(1, 1, 149), "");
    EXPECT_EQ(week_records(1, 1, 150), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(DeleteRule, LockInsideALongAppointmentStays)
{
    book(1, 1, {"0510-3Schulz#45"});
    week_records(1, 1, 4) = QStringLiteral("0525-7gesperrt");
    kill(1, 1, 3);
    EXPECT_EQ(week_records(1, 1, 3), "");
    EXPECT_EQ(week_records(1, 1, 4), "0525-7gesperrt");
    EXPECT_EQ(week_records(1, 1, 5), "");
    EXPECT_EQ(main.Label1(4).tag, "7");
    EXPECT_EQ(day_list(1, 1), QStringList{"0525-7gesperrt"});
}

TEST_F(DeleteRule, LockKeptInsideALongAppointmentLooksAsTheWeekViewDrawsIt)
{
    ui_language = QStringLiteral("eng");
    lock_marking() = 0;
    book(1, 1, {"0510-3Schulz#45", "0525-7gesperrt"});
    kill(1, 1, 3);
    forms::Label& kept = main.Label1(4);
    const QString caption = kept.caption, tag = kept.tag;
    const Long fore = kept.fore_color, back = kept.back_color;
    // A full redisplay redraws the kept lock. Each captured property must equal what it draws, so
    // the delete's own drawing leaves nothing the redisplay would change.
    main.redisplay_chain(MainForm::RedisplayEnd::full);
    EXPECT_EQ(caption, "gesperrt");
    EXPECT_EQ(caption, kept.caption);
    EXPECT_EQ(tag, kept.tag);
    EXPECT_EQ(fore, kept.fore_color);
    EXPECT_EQ(back, kept.back_color);
}

// ---- confirmation ------------------------------------------------------------------------------

TEST_F(DeleteRule, CancelInTheConfirmationChangesNothing)
{
    delete_warning() = 1;
    book(1, 1, {"0480-1Meier"});
    // Entry (0, 0) is emptied and data_changed zeroed, so the checks below see only what the
    // cancelled delete did.
    year_records(1, week(), 0, 0) = QString();
    data_changed = 0;
    answer(QStringLiteral("hinweiss"), [](forms::Form&) { forms::user::click(hinweiss.Command1(2)); });
    EXPECT_EQ(kill(1, 1, 1).toInt(), 2);
    EXPECT_EQ(week_records(1, 1, 1), "0480-1Meier");
    EXPECT_EQ(main.Label1(1).caption, "Meier");
    EXPECT_EQ(day_list(1, 1), QStringList{"0480-1Meier"});
    EXPECT_FALSE(year_records.is_dirty(1, week()));
    EXPECT_EQ(data_changed, 0);
}

TEST_F(DeleteRule, ClosingTheConfirmationCancelsWhateverTheLastAnswerWas)
{
    delete_warning() = 1;
    book(1, 1, {"0480-1Meier"});
    // The stale answer 1 must not count as a confirmation when the box is closed without a click.
    message_answer = 1; // a box before confirmed something
    answer(QStringLiteral("hinweiss"), [](forms::Form& f) { forms::user::close(f); });
    EXPECT_EQ(kill(1, 1, 1).toInt(), 2);
    EXPECT_EQ(week_records(1, 1, 1), "0480-1Meier");
}

TEST_F(DeleteRule, ConfirmationIsCentredOnTheScreen)
{
    delete_warning() = 1;
    screen_size(1, 1) = 19200;
    screen_size(1, 2) = 11520;
    book(1, 1, {"0480-1Meier"});
    double left = -1, top = -1;
    answer(QStringLiteral("hinweiss"), [&](forms::Form& f) {
        left = f.left();
        top = f.top();
        forms::user::click(hinweiss.Command1(1));
    });
    EXPECT_FALSE(kill(1, 1, 1).isValid());
    // Centring a 7530 by 5010 form on 19200 by 11520 gives left 5835 and top 3255.
    EXPECT_EQ(left, (19200 - 7530) / 2);
    EXPECT_EQ(top, (11520 - 5010) / 2);
    EXPECT_EQ(week_records(1, 1, 1), "");
}

TEST_F(DeleteRule, QuietDeleteAsksNothing)
{
    delete_warning() = 1;
    quiet_flag() = 1; // no driver: a shown confirmation would fail the test
    book(1, 1, {"0480-1Meier"});
    EXPECT_FALSE(kill(1, 1, 1).isValid());
    EXPECT_EQ(week_records(1, 1, 1), "");
}

// ---- saving ------------------------------------------------------------------------------------

TEST_F(DeleteRule, NetworkEditionWritesTheShownWeekUnderItsOwnYear)
{
    // December 2024 shows week 2 of 2025, so the file name and its first line must carry 2025, not
    // the year of today.
    show(QDate(2024, 12, 18), QStringLiteral("202502")); // week 2 of 2025 from December 2024
    edition_flag() = QStringLiteral("netzversion");
    book(1, 1, {"0480-1Meier", "0495-1Huber"});
    kill(1, 1, 1);
    // Only Huber remains. The week is no longer dirty because the network edition writes it at
    // once.
    EXPECT_EQ(read_file(QStringLiteral("daten/2025-02_01.tkx")), QByteArray("2025,2,1\r\n2,1,495,\"-1Huber\"\r\n"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("daten/2024-02_01.tkx"))));
    EXPECT_FALSE(year_records.is_dirty(1, 2));
}

TEST_F(DeleteRule, SingleUserEditionOnlyMarksTheWeek)
{
    book(1, 1, {"0480-1Meier"});
    kill(1, 1, 1);
    EXPECT_TRUE(QDir(data_folder).entryList({QStringLiteral("*.tkx")}).isEmpty());
    EXPECT_TRUE(year_records.is_dirty(1, week()));
}

TEST_F(DeleteRule, DeleteInAShownPastWeekNeverReachesTheStoreOrItsFiles)
{
    edition_flag() = QStringLiteral("netzversion");
    book(1, 1, {"0480-1Meier"});
    year_records(1, week(), 0, 0) = QString();
    // With view_change_state() at 1, the delete empties the shown cell only. The day list, the
    // dirty mark and the folder stay as they were, even in the network edition.
    view_change_state() = 1;
    kill(1, 1, 1);
    EXPECT_EQ(week_records(1, 1, 1), "");
    EXPECT_EQ(day_list(1, 1), QStringList{"0480-1Meier"});
    EXPECT_FALSE(year_records.is_dirty(1, week()));
    EXPECT_TRUE(QDir(data_folder).entryList({QStringLiteral("*.tkx")}).isEmpty());
}

} // namespace

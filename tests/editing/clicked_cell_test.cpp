// The commands that take their day and row from the clicked cell act on that cell alone, on
// every weekday and every visible row, with the time axis at the top and scrolled down: the
// field popup's delete, move, insert, lock and person list, the day popup's overview, and
// the name search's jump to the hit cell. "Termin löschen" deletes the clicked appointment,
// not the one at the same time of the next day, in both editions.
#include "editing/network_fixture.h"
#include "editing/search_fixture.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/core/week_grid.h"
#include "support/started_program.h"
#include "views/overview.h"

#include <QDir>

#include <functional>

using namespace planner;

namespace {

// Wednesday row 15 is cell 55: 55 / 20 = 2.75, which an Integer would round up to Thursday.
constexpr int wednesday_row15 = 2 * 20 + 15;
constexpr int thursday_row15 = 3 * 20 + 15;

bool delete_by_popup(int index)
{
    return test::right_click_choosing(main.Label1(index), QStringLiteral("mnumaus"), &main.maus(7));
}

bool book_cell(int index, const QString& name)
{
    return forms::user::click(main.Label1(index)) && forms::user::type(main.Text20(1), name)
           && forms::user::click(main.Command4(2));
}

class DeleteNextDay : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0))); // Wednesday, week 49
    }
};

// Week 49 of 2008: ERSTER on Wednesday 11:30 (row 15), ZWEITER on Thursday 11:30.
TEST_F(DeleteNextDay, TheSingleUserEditionDeletesTheClickedAppointment)
{
    start();
    delete_warning() = 0;
    ASSERT_TRUE(book_cell(wednesday_row15, QStringLiteral("ERSTER")));
    ASSERT_TRUE(book_cell(thursday_row15, QStringLiteral("ZWEITER")));
    ASSERT_EQ(main.Label1(wednesday_row15).caption, "ERSTER");

    ASSERT_TRUE(delete_by_popup(wednesday_row15));
    tksubs.docsave(0, 0, 0);

    EXPECT_EQ(read_text(QStringLiteral("daten/2008-49_01.tkx")), "2008,49,1\r\n49,4,690,\"-1ZWEITER\"\r\n");
    EXPECT_EQ(week_records(1, 3, 15), "");
    EXPECT_EQ(week_records(1, 4, 15), "0690-1ZWEITER");
    EXPECT_EQ(main.Label1(thursday_row15).caption, "ZWEITER");
    EXPECT_TRUE(errors.empty());
}

class NetworkDeleteNextDay : public test::NetworkStation {};

// Week 11 of 2026: the network edition writes the deletion at once.
TEST_F(NetworkDeleteNextDay, TheNetworkEditionWritesTheClickedDeletionAtOnce)
{
    start();
    delete_warning() = 0;
    ASSERT_TRUE(book_cell(cell(3, 11, 30), QStringLiteral("ERSTER")));
    ASSERT_TRUE(book_cell(cell(4, 11, 30), QStringLiteral("ZWEITER")));
    ASSERT_EQ(cell(3, 11, 30), wednesday_row15);
    ASSERT_EQ(data_text(QStringLiteral("2026-11_01.tkx")),
              "2026,11,1\r\n11,3,690,\"-1ERSTER\"\r\n11,4,690,\"-1ZWEITER\"\r\n");

    ASSERT_TRUE(delete_by_popup(wednesday_row15));

    EXPECT_EQ(data_text(QStringLiteral("2026-11_01.tkx")), "2026,11,1\r\n11,4,690,\"-1ZWEITER\"\r\n");
    EXPECT_EQ(main.Label1(thursday_row15).caption, "ZWEITER");
    EXPECT_TRUE(errors.empty());
}

// ---- every weekday and every visible row -------------------------------------------------------

// Week 49 of 2008 shown, 15-minute slots from 08:00 to 17:00 (37 slots), all of them inside
// the opening hours, all three columns open.
class ClickedCell : public test::SearchTest {
protected:
    static constexpr int week = 49;
    static constexpr int slots = 37;

    void SetUp() override
    {
        SearchTest::SetUp();
        QDir().mkpath(data_folder);
        delete_warning() = 0;
        for (int d = 1; d <= 7; ++d) {
            day_code(d) = QStringLiteral("1111");
            opening_hours(d, 5) = 480;
            opening_hours(d, 6) = 720;
            opening_hours(d, 7) = 720;
            opening_hours(d, 8) = 1020;
        }
        tksubs.write_sz();
    }

    static int minute(int slot) { return 480 + (slot - 1) * 15; }
    static QString time(int slot) { return QStringLiteral("%1:%2").arg(minute(slot) / 60, 2, 10, QChar(u'0')).arg(minute(slot) % 60, 2, 10, QChar(u'0')); }
    // A name found once only, also as a part of other names.
    static QString name_at(int day, int slot) { return QStringLiteral("T%1-%2E").arg(day).arg(slot, 2, 10, QChar(u'0')); }
    static QString entry(int slot, const QString& text) { return QStringLiteral("%1-%2").arg(minute(slot), 4, 10, QChar(u'0')).arg(text); }
    static QString booked(int day, int slot) { return entry(slot, QStringLiteral("1") + name_at(day, slot)); }

    // Week 49 of group 1 as the case starts: column 1 booked in every slot of every day (or
    // empty), columns 2 and 3 empty; drawn, with the popup's entries as a fresh start has them.
    static void reset_week(bool booked_column1)
    {
        main.maus_abbrechen();
        for (int c = 1; c <= 3; ++c)
            for (int d = 1; d <= 7; ++d)
                for (int s = 1; s <= slots + 1; ++s)
                    year_records(c, week, d, s) = c == 1 && booked_column1 && s <= slots ? booked(d, s) : QString();
        tksubs.docnachpw(week);
        main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
    }

    using Grid = std::vector<QString>;
    static Grid grid()
    {
        Grid g;
        for (int c = 1; c <= 3; ++c)
            for (int d = 1; d <= 7; ++d)
                for (int s = 1; s <= slots; ++s)
                    g.push_back(week_records(c, d, s));
        return g;
    }
    // The slots of columns 1..3 that differ from `before`, as "column day slot: old -> new".
    static std::string changes(const Grid& before)
    {
        const Grid now = grid();
        std::string out;
        int i = 0;
        for (int c = 1; c <= 3; ++c)
            for (int d = 1; d <= 7; ++d)
                for (int s = 1; s <= slots; ++s, ++i)
                    if (now[i] != before[i])
                        out += change(c, d, s, before[i], now[i]);
        return out;
    }
    static std::string change(int c, int d, int s, const QString& from, const QString& to)
    {
        return QStringLiteral("%1 %2 %3: %4 -> %5\n").arg(c).arg(d).arg(s).arg(from, to).toStdString();
    }

    // The clicked cell: day, row, and the slot the row shows.
    struct Place {
        int day, row, slot;
        int index() const { return cell(day, row); }
    };
    // fn for every weekday and every row, with the time axis at the top (row 1 shows 08:00)
    // and scrolled down (row 1 shows 10:45, slot 12).
    static void for_every_cell(const std::function<void(const Place&)>& fn)
    {
        const struct {
            int value, first_slot;
        } axes[] = {{1, 1}, {11, 12}};
        for (const auto& axis : axes) {
            main.VScroll1().set_value(axis.value);
            ASSERT_EQ(main.Label5(1).caption, time(axis.first_slot));
            for (int d = 1; d <= 7; ++d)
                for (int r = 1; r <= 17; ++r) {
                    const Place p{d, r, axis.first_slot + r - 1};
                    SCOPED_TRACE(testing::Message() << "day " << d << " row " << r << " slot " << p.slot);
                    fn(p);
                }
        }
    }

    static void right_click(int column, int index, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.week_cell(column, index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
};

TEST_F(ClickedCell, DeleteEmptiesTheClickedSlotAndTheFileLosesItsLineOnly)
{
    const QString file = QStringLiteral("daten/2008-49_01.tkx");
    reset_week(true);
    year_records(1, week, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
    const QString full = read_text(file);
    ASSERT_EQ(full.count(QStringLiteral("\r\n")), 1 + 7 * slots);

    for_every_cell([&](const Place& p) {
        reset_week(true);
        const Grid before = grid();
        right_click(1, p.index(), 7);
        EXPECT_EQ(changes(before), change(1, p.day, p.slot, booked(p.day, p.slot), QString()));
        EXPECT_EQ(main.Label1(p.index()).caption, "");
        tksubs.docsave(0, 0, 0);
        const QString line = QStringLiteral("49,%1,%2,\"-1%3\"\r\n").arg(p.day).arg(minute(p.slot)).arg(name_at(p.day, p.slot));
        ASSERT_TRUE(full.contains(line));
        EXPECT_EQ(read_text(file).toStdString(), QString(full).remove(line).toStdString());
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClickedCell, MoveTakesTheClickedAppointment)
{
    for_every_cell([&](const Place& p) {
        reset_week(true);
        const Grid before = grid();
        const int first = p.slot - p.row + 1; // the slot of row 1
        right_click(1, p.index(), 5);
        right_click(2, cell(1, 1), 6); // Monday row 1 of column 2, free
        EXPECT_EQ(changes(before), change(1, p.day, p.slot, booked(p.day, p.slot), QString())
                                       + change(2, 1, first, QString(), entry(first, QStringLiteral("1") + name_at(p.day, p.slot))));
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClickedCell, InsertWritesIntoTheClickedCell)
{
    for_every_cell([&](const Place& p) {
        reset_week(true);
        const Grid before = grid();
        const int first = p.slot - p.row + 1;
        right_click(1, cell(1, 1), 5); // Monday row 1 of column 1
        right_click(2, p.index(), 6);
        EXPECT_EQ(changes(before), change(1, 1, first, booked(1, first), QString())
                                       + change(2, p.day, p.slot, QString(), entry(p.slot, QStringLiteral("1") + name_at(1, first))));
        EXPECT_EQ(main.Label2(p.index()).caption, name_at(1, first));
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClickedCell, LockingAFieldLocksTheClickedSlot)
{
    for_every_cell([&](const Place& p) {
        reset_week(false);
        const Grid before = grid();
        right_click(1, p.index(), 1);
        EXPECT_EQ(changes(before), change(1, p.day, p.slot, QString(), entry(p.slot, QStringLiteral("7gesperrt"))));
        int locked_cells = 0;
        for (int d = 1; d <= 7; ++d)
            for (int r = 1; r <= 17; ++r)
                locked_cells += main.Label1(cell(d, r)).caption == u"gesperrt" ? 1 : 0;
        EXPECT_EQ(locked_cells, 1);
        EXPECT_EQ(main.Label1(p.index()).caption, "gesperrt");
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClickedCell, ThePersonListSearchesTheClickedName)
{
    for_every_cell([&](const Place& p) {
        reset_week(true);
        QString heading;
        QStringList listed;
        answer(QStringLiteral("dateien"), [&](forms::Form&) {
            heading = dateien.Label3().caption;
            listed = lines(dateien.List1());
            forms::user::click(dateien.Command1(1));
        });
        right_click(1, p.index(), 9);
        EXPECT_EQ(heading, name_at(p.day, p.slot));
        ASSERT_EQ(listed.size(), 1);
        EXPECT_TRUE(listed[0].endsWith(QStringLiteral("%1.12.08     %2").arg(p.day, 2, 10, QChar(u'0')).arg(time(p.slot))))
            << listed[0].toStdString();
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(ClickedCell, TheDayPopupOpensTheOverviewOfTheClickedDay)
{
    forms::headless().on_popup(QStringLiteral("mnumaus3"), [](forms::Menu&) { return &main.maus3(); });
    for (int value : {1, 11}) {
        main.VScroll1().set_value(value);
        for (int d = 1; d <= 7; ++d) {
            SCOPED_TRACE(testing::Message() << "day " << d << " axis " << value);
            reset_week(true);
            QString caption;
            QStringList names;
            answer(QStringLiteral("overview"), [&](forms::Form&) {
                caption = overview.Label1().caption;
                for (int r = 1; r < overview.rows; ++r)
                    names << overview.MSFlexGrid1().text_matrix(r, 1);
                forms::user::click(overview.Command1());
            });
            ASSERT_TRUE(forms::user::right_click(main.Label4(d)));
            EXPECT_EQ(caption, main.Label4(d).caption);
            QStringList expected;
            for (int s = 1; s <= slots; ++s)
                expected << name_at(d, s);
            EXPECT_EQ(names.join(u' ').toStdString(), expected.join(u' ').toStdString());
        }
    }
    EXPECT_TRUE(errors.empty());
}

// A hit in any slot of any day blinks the cell that shows it, after the jump scrolled the
// time axis up or down to it. (17:00, the day end, lies below the rows the axis reaches.)
TEST_F(ClickedCell, TheSearchJumpBlinksTheCellThatShowsTheHit)
{
    reset_week(true);
    ASSERT_TRUE(forms::user::click(main.Command5(3)));
    for (int d = 1; d <= 7; ++d)
        for (int s = 1; s < slots; ++s) {
            SCOPED_TRACE(testing::Message() << "day " << d << " slot " << s);
            main.Text1().set_text(QString());
            ASSERT_TRUE(forms::user::type(main.Text1(), name_at(d, s)));
            ASSERT_EQ(main.List3().list_count(), 1);
            ASSERT_TRUE(forms::user::choose(main.List3(), 0));
            int row = 0;
            for (int r = 1; r <= 17; ++r)
                if (main.Label5(r).caption == time(s))
                    row = r;
            ASSERT_GT(row, 0);
            EXPECT_EQ(int(selected_column), 1);
            EXPECT_EQ(int(selected_cell), cell(d, row));
            EXPECT_EQ(main.Label1(selected_cell).caption, name_at(d, s));
            EXPECT_TRUE(main.hit_cell_blinking);
        }
    ASSERT_TRUE(forms::user::click(main.Command8()));
    EXPECT_TRUE(errors.empty());
}

// ---- slots off the grid -----------------------------------------------------------------------------

// A day list still holds an entry off the slot grid (08:10 after the slot length changed
// from 10 to 15 minutes): the grid shows it in the slot it falls in, 08:00, and the jump to
// its hit blinks that cell and shows it in the panel.
TEST_F(ClickedCell, TheSearchJumpToAnEntryOffTheGridBlinksTheSlotItFallsIn)
{
    reset_week(false);
    year_records(1, week, 2, 1) = QStringLiteral("0490-1Huber");
    tksubs.docnachpw(week);
    main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
    ASSERT_EQ(main.Label1(cell(2, 1)).caption, "08:10 Huber");

    ASSERT_TRUE(forms::user::click(main.Command5(3)));
    ASSERT_TRUE(forms::user::type(main.Text1(), QStringLiteral("hu")));
    ASSERT_TRUE(forms::user::choose(main.List3(), 0));
    EXPECT_EQ(int(selected_cell), cell(2, 1));
    // the hit's own appointment: its name, at its own time
    EXPECT_EQ(main.Text20(1).text(), "Huber");
    EXPECT_EQ(main.Label20(0).caption, "08:10");
    EXPECT_TRUE(main.hit_cell_blinking);
    EXPECT_TRUE(errors.empty());
}

// The time axis may start off the slot grid (08:10 after the slot length changed from 10 to
// 15 minutes): each row shows the slot its time rounds to, and a name typed into a row is
// stored into that slot, with the row's own time: the appointment of the slot above it (the
// one a truncated slot number would take) stays. The day is then drawn as a rebuild draws it.
TEST_F(ClickedCell, AnEntryTypedOnAnAxisOffTheGridGoesIntoTheSlotItsRowShows)
{
    tksubs.zeitbalken(490);
    for (int r = 1; r <= 17; ++r) {
        SCOPED_TRACE(testing::Message() << "row " << r);
        reset_week(false);
        ASSERT_EQ(main.Label5(1).caption, "08:10");
        // 08:10 lies 0.67 slots after 08:00: row r shows slot r + 1, "Alt" is in slot r
        const QString above = entry(r, QStringLiteral("1Alt"));
        year_records(1, week, 3, 1) = above;
        tksubs.docnachpw(week);
        ASSERT_TRUE(click(1, cell(3, r)));
        ASSERT_TRUE(forms::user::type(name(), QStringLiteral("Neu")));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
        const QString stored = QStringLiteral("%1-1Neu").arg(490 + (r - 1) * 15, 4, 10, QChar(u'0'));
        EXPECT_EQ(weekgrid::stored_day(1, week, 3), QStringList({above, stored}));
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace

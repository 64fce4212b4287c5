// Week grids: building the grids from the day lists, writing a day column back, closing gaps
// and the slot status of the opening hours.
#include "store/core/cell_string.h"
#include "store/core/day_column.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"

#include <map>

namespace planner::test {
namespace {

class WeekGridsTest : public PlannerTest {
protected:
    // Day list of column 1, week 10, Monday.
    static void day_list(std::initializer_list<QString> cells)
    {
        int e = 0;
        for (const QString& s : cells)
            year_records(1, 10, 1, ++e) = s;
    }
    static QStringList stored()
    {
        QStringList l;
        for (int e = 1; e <= 150 && !year_records(1, 10, 1, e).isEmpty(); ++e)
            l << year_records(1, 10, 1, e);
        return l;
    }
};

// --- slot status ------------------------------------------------------------------------------

struct HoursCase {
    int slot_length, day_start, open1, close1, open2, close2;
    std::vector<int> inside; // slots 1..last that are 0
    int last;                // last slot of the day
};

class SlotStatusTest : public WeekGridsTest, public ::testing::WithParamInterface<HoursCase> {};

std::vector<int> range(int from, int to)
{
    std::vector<int> r;
    for (int n = from; n <= to; ++n)
        r.push_back(n);
    return r;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(SlotStatusTest, SlotsInsideTheOpeningHoursAreZero)
{
    const HoursCase& c = GetParam();
    day_grid(1) = c.slot_length;
    day_grid(2) = c.day_start;
    day_grid(3) = 1020;
    for (int d = 1; d <= 7; ++d) {
        opening_hours(d, 5) = c.open1;
        opening_hours(d, 6) = c.close1;
        opening_hours(d, 7) = c.open2;
        opening_hours(d, 8) = c.close2;
    }
    tksubs.write_sz();
    for (int d : {1, 7})
        for (int n = 1; n <= c.last + 1; ++n) {
            const bool inside = std::find(c.inside.begin(), c.inside.end(), n) != c.inside.end();
            EXPECT_EQ(int(slot_status(d, n)), n > c.last ? 0 : inside ? 0 : 6) << "day " << d << " slot " << n;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Hours, SlotStatusTest,
    ::testing::Values(HoursCase{15, 480, 480, 720, 720, 1020, range(1, 36), 37},       // defaults
                      HoursCase{15, 480, 480, 720, 0, 0, range(1, 16), 37},            // closed afternoon
                      HoursCase{15, 480, 420, 720, 720, 1020, range(17, 36), 37},      // opens before the day
                      HoursCase{15, 480, 480, 480, 0, 0, {}, 37},                      // closes as it opens
                      HoursCase{60, 480, 480, 720, 780, 1020, join(range(1, 4), range(6, 9)), 10},
                      // off the grid: counts 1.5, 2.5, 3.5 ... fall on 2, 2, 4, 4, 6 (halves to even)
                      HoursCase{20, 480, 490, 590, 0, 0, {2, 4, 6}, 28}));

// --- building the shown week -----------------------------------------------------------------------

TEST_F(WeekGridsTest, OffGridEntriesAreShownInTheirSlotAndJoined)
{
    day_grid(1) = 20;
    day_list({QStringLiteral("0495-1Meier"), QStringLiteral("0490-1Schulz|Kontrolle"), QStringLiteral("0470-2Früh")});
    tksubs.docnachpw(10);
    EXPECT_EQ(week_records(1, 1, 1), QStringLiteral("0480-108:15 Meier#0480-108:10 Schulz|Kontrolle#0480-207:50 Früh"));
    EXPECT_TRUE(week_records(1, 1, 2).isEmpty());
}

TEST_F(WeekGridsTest, EntriesMeetingInOneSlotAreAllKept)
{
    struct Case {
        const char* name;
        std::vector<QString> list;
        int slot;
        QString expected;
    };
    const Case cases[] = {
        {"same start", {QStringLiteral("0480-1A"), QStringLiteral("0480-1B")}, 1, QStringLiteral("0480-1A#0480-108:00 B")},
        {"day start moved later", {QStringLiteral("0465-1Früh"), QStringLiteral("0480-1A")}, 1,
         QStringLiteral("0480-107:45 Früh#0480-108:00 A")},
        {"one-slot inside a long one", {QStringLiteral("0480-3Lang#45"), QStringLiteral("0495-1X")}, 2, QStringLiteral("0495-1X")},
        {"long one after a one-slot", {QStringLiteral("0495-1X"), QStringLiteral("0480-3Lang#45")}, 2, QStringLiteral("0495-1X")},
        {"continuation still drawn", {QStringLiteral("0495-1X"), QStringLiteral("0480-3Lang#45")}, 3,
         cellstr::make_continuation(510)},
        {"off the grid: no continuation", {QStringLiteral("0450-3A#60")}, 2, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        year_records.reset();
        for (std::size_t e = 0; e < c.list.size(); ++e)
            year_records(1, 10, 1, int(e) + 1) = c.list[e];
        tksubs.docnachpw(10);
        EXPECT_EQ(week_records(1, 1, c.slot), c.expected);
        // written back and built again, nothing is lost
        tksubs.pwnachdoc(10, 1, 1);
        const QString joined = stored().join(u'#');
        for (const QString& s : c.list)
            EXPECT_TRUE(joined.contains(cellstr::cell_text(s).section(u'#', 0, 0))) << s.toStdString();
    }
}

// A day built and written back holds each entry as it was stored, in slot order: an entry off
// the grid keeps its own start, whether alone in its slot, first or joined; a stored name that
// begins with a time stays a name.
TEST_F(WeekGridsTest, AWriteBackKeepsEveryEntrysOwnStart)
{
    const struct {
        const char* what;
        QStringList list, written;
    } cases[] = {
        {"alone in its slot", {QStringLiteral("0485-3Alpha|Massage#45")}, {QStringLiteral("0485-3Alpha|Massage#45")}},
        {"first of a slot and joined",
         {QStringLiteral("0490-1Meier"), QStringLiteral("0485-1Schulz|Kontrolle"), QStringLiteral("0500-2Jung")},
         {QStringLiteral("0490-1Meier"), QStringLiteral("0485-1Schulz|Kontrolle"), QStringLiteral("0500-2Jung")}},
        {"before the day start", {QStringLiteral("0450-3A#60"), QStringLiteral("0480-1B")},
         {QStringLiteral("0450-3A#60"), QStringLiteral("0480-1B")}},
        {"a name beginning with a time", {QStringLiteral("0480-108:05 Meier")}, {QStringLiteral("0480-108:05 Meier")}},
        {"that name beside the entry it looks like",
         {QStringLiteral("0480-308:05 Alpha#45"), QStringLiteral("0485-3Alpha#45")},
         {QStringLiteral("0480-308:05 Alpha#45"), QStringLiteral("0485-3Alpha#45")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        year_records.reset();
        for (int e = 1; e <= c.list.size(); ++e)
            year_records(1, 10, 1, e) = c.list[e - 1];
        for (const char* round : {"built from the list", "built from what was written"}) {
            tksubs.docnachpw(10);
            tksubs.pwnachdoc(10, 1, 1);
            EXPECT_EQ(stored().join(QStringLiteral("  ")).toStdString(), c.written.join(QStringLiteral("  ")).toStdString())
                << round;
        }
    }
    EXPECT_TRUE(errors.empty());
}

// The shown form of an entry off the grid, taken as it stands into another slot (a move does
// so), is what that slot holds now: the write-back does not put the entry back at its old start.
TEST_F(WeekGridsTest, AShownOffGridFormInAnotherSlotIsNotTakenBack)
{
    day_list({QStringLiteral("0485-3Alpha#45")});
    tksubs.docnachpw(10);
    ASSERT_EQ(week_records(1, 1, 1), QStringLiteral("0480-308:05 Alpha#45"));
    week_records(1, 1, 9) = QStringLiteral("0600-308:05 Alpha#45");
    week_records(1, 1, 1) = QString();
    tksubs.pwnachdoc(10, 1, 1);
    EXPECT_EQ(stored().join(u' ').toStdString(), "0600-308:05 Alpha#45");
}

TEST_F(WeekGridsTest, EveryColumnIsBuiltAndEntriesBeyondSlot150AreKeptInTheLastSlot)
{
    year_records(18, 10, 7, 1) = QStringLiteral("1005-1Spät#30");
    year_records(18, 10, 7, 2) = QStringLiteral("9999-1Nie");
    week_records(2, 2, 2) = QStringLiteral("0495-1Alt");
    tksubs.docnachpw(10);
    EXPECT_TRUE(week_records(2, 2, 2).isEmpty());
    EXPECT_EQ(week_records(18, 7, 36), QStringLiteral("1005-1Spät#30"));
    EXPECT_EQ(week_records(18, 7, 37), cellstr::make_continuation(1020));
    // slot 150 starts at 480 + 149 * 15 = 2715; the entry keeps its own time in front, its
    // hour count 166 cut to two digits as every time text is
    EXPECT_EQ(week_records(18, 7, 150), QStringLiteral("2715-166:39 Nie"));
    tksubs.pwnachdoc(10, 7, 18);
    EXPECT_EQ(year_records(18, 10, 7, 2), QStringLiteral("9999-1Nie"));
    EXPECT_TRUE(errors.empty());
}

// The shown group's columns are built at once, the others when first reached; either way each
// column holds what building every column at once gives, on the slot grid of the build, and
// whichever group is shown.
TEST_F(WeekGridsTest, EveryColumnReadsAsBuiltAtOnceWhateverGroupIsShown)
{
    for (int c = 1; c <= 18; ++c)
        for (int d = 1; d <= 7; d += 3) {
            year_records(c, 10, d, 1) = cellstr::make_appointment(480 + 15 * c, kind_normal, QStringLiteral("Jäger %1").arg(c),
                                                                  QStringLiteral("Kontrolle"), 45);
            year_records(c, 10, d, 2) = cellstr::make_appointment(700 + c, kind_double, QStringLiteral("Öz"));
            year_records(c, 10, d, 3) = cellstr::make_lock(420);
        }
    std::map<std::pair<int, int>, DayColumn> expected;
    for (int c = 1; c <= 18; ++c)
        for (int d = 1; d <= 7; ++d)
            day_into_grid(c, 10, d, expected[std::pair(c, d)]);
    for (int group : {1, 2, 6}) {
        SCOPED_TRACE(group);
        current_group = group;
        tksubs.docnachpw(10);
        day_grid(1) = 30; // a new slot grid, not yet rebuilt
        day_grid(2) = 420;
        for (int c = 18; c >= 1; --c)
            for (int d = 1; d <= 7; ++d)
                for (int n = 0; n <= 150; ++n) {
                    const DayColumn& grid = expected[std::pair(c, d)];
                    ASSERT_EQ(week_records(c, d, n), grid[std::size_t(n)]) << c << "/" << d << "/" << n;
                }
        EXPECT_EQ(day_grid(1), 30);
        EXPECT_EQ(day_grid(2), 420);
        day_grid(1) = 15;
        day_grid(2) = 480;
    }
    EXPECT_TRUE(errors.empty());
}

// --- weekday view ------------------------------------------------------------------------------------

TEST_F(WeekGridsTest, WeekdayViewTakesTheNearestSlotOfItsGroup)
{
    weekday_view_group = 2;
    day_grid(1) = 20;
    year_records(4, 10, 3, 1) = QStringLiteral("0490-1A");       // 1.5 -> 2
    year_records(5, 10, 3, 1) = QStringLiteral("0510-3B#60");    // 2.5 -> 2, continuations 3, 4
    year_records(1, 10, 3, 1) = QStringLiteral("0480-1Gruppe1");
    tksubs.docnachpw2(10, 3, 5);
    EXPECT_EQ(week_records2(4, 5, 2), QStringLiteral("0490-1A"));
    EXPECT_EQ(week_records2(5, 5, 2), QStringLiteral("0510-3B#60"));
    EXPECT_EQ(week_records2(5, 5, 3), cellstr::make_continuation(530));
    EXPECT_EQ(week_records2(5, 5, 4), cellstr::make_continuation(550));
    EXPECT_TRUE(week_records2(1, 5, 1).isEmpty());
}

// --- write-back and gaps ------------------------------------------------------------------------------

TEST_F(WeekGridsTest, WriteBackStoresSlotOrderWithoutPureContinuationsOrEntriesWithoutText)
{
    week_records(1, 1, 5) = QStringLiteral("0540-1C");
    week_records(1, 1, 6) = QStringLiteral("0555"); // a start alone, drawn as a free slot
    week_records(1, 1, 2) = QStringLiteral("0495-3A#45");
    week_records(1, 1, 3) = cellstr::make_continuation(510);
    week_records(1, 1, 4) = cellstr::make_continuation_double(525, QStringLiteral("B"));
    year_records(1, 10, 1, 7) = QStringLiteral("0900-1Alt");
    tksubs.pwnachdoc(10, 1, 1);
    EXPECT_EQ(stored(), QStringList({QStringLiteral("0495-3A#45"), cellstr::make_continuation_double(525, QStringLiteral("B")),
                                     QStringLiteral("0540-1C")}));
    EXPECT_TRUE(year_records(1, 10, 1, 7).isEmpty());
    EXPECT_TRUE(year_records.is_dirty(1, 10));
    EXPECT_EQ(data_changed, -1);
}

TEST_F(WeekGridsTest, WriteBackKeepsACellInSlotZero)
{
    week_records(1, 1, 0) = QStringLiteral("0465-1Null");
    week_records(1, 1, 1) = QStringLiteral("0480-1A");
    week_records(1, 1, 3) = QStringLiteral("0510-1B");
    tksubs.pwnachdoc(10, 1, 1);
    EXPECT_EQ(stored(), QStringList({QStringLiteral("0465-1Null"), QStringLiteral("0480-1A"), QStringLiteral("0510-1B")}));
}

TEST_F(WeekGridsTest, EmptyColumnWrittenBackLeavesAnEmptyMarkedList)
{
    day_list({QStringLiteral("0480-1A")});
    tksubs.pwnachdoc(10, 1, 1);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(year_records.is_dirty(1, 10));
    EXPECT_EQ(data_changed, -1);
}

TEST_F(WeekGridsTest, ClosingGapsLeavesTheListDense)
{
    const QString a = QStringLiteral("0480-1A"), b = QStringLiteral("0495-1B"), c = QStringLiteral("0510-1C");
    const std::vector<std::vector<QString>> cases = {
        {a, {}, b, c},
        {{}, a, {}, {}, b, {}, c},
        {a, b, c},
    };
    for (const auto& list : cases) {
        year_records.reset();
        for (std::size_t e = 0; e < list.size(); ++e)
            year_records(1, 10, 1, int(e) + 1) = list[e];
        tksubs.doc_aufrücken(1, 10, 1);
        EXPECT_EQ(stored(), QStringList({a, b, c}));
        EXPECT_TRUE(year_records(1, 10, 1, 4).isEmpty());
    }
    year_records.reset();
    year_records(1, 10, 1, 150) = c;
    tksubs.doc_aufrücken(1, 10, 1);
    EXPECT_EQ(year_records(1, 10, 1, 1), c);
    EXPECT_TRUE(year_records(1, 10, 1, 150).isEmpty());
}

} // namespace
} // namespace planner::test

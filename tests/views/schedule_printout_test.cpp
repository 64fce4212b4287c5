// The schedule printout (single columns and whole groups, day and week) and the appointment
// card, read back as lines of pieces at print columns.
#include "printed_page.h"
#include "store/dateien.h"
#include "support/planner_fixture.h"
#include "views/drucker.h"
#include "views/overview.h"

using namespace planner;

namespace {

// Every test runs on Monday 10 February 2025 with a group table whose names give their own
// position, so a printed heading shows which group or column was printed.
class SchedulePrintoutTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        set_today(QDateTime(QDate(2025, 2, 10), QTime(9, 0))); // Monday of week 7
        // Ties the week slots to years from the week of 3 February 2025 on, so the slot of week 7
        // belongs to 2025, which APastWeekIsReadFromItsOwnSlotOnly relies on.
        set_week_slot_years(QDate(2025, 2, 3));
        answer_message(1);
        // Planner column n lies in group (n-1)/3+1 at place (n-1)%3+1, so column 8 prints as
        // "S3-2" and column 4 as "S2-1".
        for (int g = 1; g <= 6; ++g)
            for (int c = 0; c <= 3; ++c)
                group_table(g, c) = c == 0 ? QStringLiteral("G%1").arg(g) : QStringLiteral("S%1-%2").arg(g).arg(c);
    }

    // Prints with the dialog's current choice; the lines after the page header of page k.
    static QStringList print(std::size_t page = 0)
    {
        // Dropping six lines skips the page header, so index 0 is the day heading of a single
        // column but the column heading row of a whole-group printout.
        Drucker.Command5(1).click();
        return test::last_page(page).mid(6);
    }
    // Each call selects one more planner column; with none selected the printout runs by whole
    // groups.
    static void single_column(int index) { Drucker.Command1(index).click(); }
    // Switches from the day to the whole week, which adds a period line and one heading per day.
    static void week_printing() { Drucker.Option1(2).set_value(true); }
    static int pages() { return prn::printed_documents().empty() ? 0 : int(prn::printed_documents().back().pages.size()); }
};

// Put in front of the name in the double-booking case; the printout drops it and prints only
// "Huber".
const QString marker = QString(3, QChar(174));

TEST_F(SchedulePrintoutTest, EntriesPrintTimeDurationNameAndReason)
{
    // Each entry goes into slot 2 of Monday, week 7, column 1, behind a lock in slot 1, and is
    // printed once as column S1-1 alone and once as group G1.
    const struct {
        const char* what;
        QString entry;
        // Assigned to day_grid(1); an entry without "#minutes" prints this as its duration, e.g.
        // 30 in the second case.
        int slot;
        QStringList single; // lines of the single-column printout below the day heading
        // Whole-group rows hold time, duration and name only, so the reason is never printed
        // there; names are cut to 25 characters in both layouts.
        QStringList whole;  // rows of the three-column printout below the day heading
    } cases[] = {
        {"name and reason", "0600-1Muster|Kontrolle#30", 15, {"@6:10:00 @15:30 @20:Muster", "@20:Kontrolle"},
         {"@6:10:00 @15:30 @20:Muster"}},
        {"no duration takes the slot", "0600-1Muster", 30, {"@6:10:00 @15:30 @20:Muster"}, {"@6:10:00 @15:30 @20:Muster"}},
        {"long name", "0600-1" + QString(40, QLatin1Char('N')) + "#45", 15, {"@6:10:00 @15:45 @20:" + QString(25, QLatin1Char('N'))},
         {"@6:10:00 @15:45 @20:" + QString(25, QLatin1Char('N'))}},
        {"reason ending in the lock word", "0600-1Meier|Konto gesperrt", 15,
         {"@6:10:00 @15:15 @20:Meier", "@20:Konto gesperrt"}, {"@6:10:00 @15:15 @20:Meier"}},
        {"second appointment of a double booking", "0540-4" + marker + "Huber|Kontrolle#30", 15,
         {"@6:09:00 @15:30 @20:Huber", "@20:Kontrolle"}, {"@6:09:00 @15:30 @20:Huber"}},
        {"locks of both kinds", "0480-6gesperrt", 15, {}, {}},
    };
    // An entry's first four digits are minutes since midnight: 0600 prints as 10:00 and 0540 as
    // 09:00 at column 6, with the duration at 15 and the name at 20.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        day_grid(1) = c.slot;
        // Emptied first so the previous case's entry cannot show up in this one.
        year_records.clear_week(1, 7);
        // This lock at 07:45 comes before the entry, yet the expected lines start right under the
        // day heading with the entry: locks are not printed.
        year_records(1, 7, 1, 1) = QStringLiteral("0465-7gesperrt");
        if (!c.entry.isEmpty())
            year_records(1, 7, 1, 2) = c.entry;
        for (bool whole : {false, true}) {
            // Unloading drops the column picked for the single pass, so the next pass prints by
            // group, and clearing lets the empty() check see only this printout.
            Drucker.unload();
            prn::printed_documents().clear();
            if (!whole)
                single_column(1);
            const QStringList lines = print();
            const QStringList& want = whole ? c.whole : c.single;
            if (want.isEmpty()) {
                EXPECT_TRUE(prn::printed_documents().empty());
                continue;
            }
            // For whole groups the column heading row and a blank line come first, so the day
            // heading is at index 2 and names the group.
            EXPECT_EQ(lines.value(whole ? 2 : 0),
                      whole ? QStringLiteral("@6:KW 07   Mo  10.02.2025 @45:G1") : QStringLiteral("@6:KW 07   Mo  10.02.2025 @45:S1-1"));
            EXPECT_EQ(lines.mid(whole ? 3 : 1, want.size()), want) << lines.join(QLatin1Char('\n')).toStdString();
        }
    }
    EXPECT_EQ(messages.size(), 2u); // the locks alone: message 50 for each printout
}

// Group 1 prints planner columns 1 to 3 side by side; column 4, holding Dora, belongs to group 2
// and goes to a page of its own.
TEST_F(SchedulePrintoutTest, WholeGroupsShareRowsAndStartOnTheirOwnPages)
{
    year_records(1, 7, 1, 1) = QStringLiteral("0480-1Anton#15");
    year_records(1, 7, 1, 2) = QStringLiteral("0495-1Berta#15");
    // Column 2's 08:30 entry shares the first row with column 1's 08:00 entry while Berta's 08:15
    // gets row 2: rows pair entries by their order within each column, not by time.
    year_records(2, 7, 1, 1) = QStringLiteral("0510-1Cäsar#30");
    year_records(3, 7, 1, 1) = QStringLiteral("0480-6gesperrt");
    year_records(4, 7, 1, 1) = QStringLiteral("0600-1Dora#15");
    Drucker.Check1(2).set_value(1);
    // The column blocks start at print columns 6, 52 and 96, each with time, duration and name at
    // offsets 0, 9 and 14, as 52, 61 and 66 show for Cäsar.
    const QStringList first = print();
    EXPECT_EQ(first, (QStringList{"@6:S1-1 @52:S1-2 @96:S1-3", "", "@6:KW 07   Mo  10.02.2025 @45:G1",
                                  "@6:08:00 @15:15 @20:Anton @52:08:30 @61:30 @66:Cäsar", "@6:08:15 @15:15 @20:Berta"}))
        << first.join(QLatin1Char('\n')).toStdString();
    // Only two pages: groups 3 to 6 have no entries and print none.
    ASSERT_EQ(pages(), 2);
    EXPECT_EQ(test::last_page(1).mid(6, 4),
              (QStringList{"", "@6:S2-1 @52:S2-2 @96:S2-3", "", "@6:KW 07   Mo  10.02.2025 @45:G2"}));
}

TEST_F(SchedulePrintoutTest, SingleColumnsOfSeveralGroupsFollowEachOtherOnOnePage)
{
    year_records(1, 7, 1, 1) = QStringLiteral("0480-1Anton#15");
    year_records(8, 7, 1, 1) = QStringLiteral("0600-1Dora#15");
    single_column(1);
    single_column(8);
    // Both columns share one page, each block under its own day heading, two blank lines apart.
    EXPECT_EQ(print(), (QStringList{"@6:KW 07   Mo  10.02.2025 @45:S1-1", "@6:08:00 @15:15 @20:Anton", "", "",
                                    "@6:KW 07   Mo  10.02.2025 @45:S3-2", "@6:10:00 @15:15 @20:Dora"}));
    EXPECT_EQ(pages(), 1);
}

// Monday gets 60 entries a minute apart, 08:01 to 09:00 (minute 480+e padded to four digits), and
// Tuesday one.
TEST_F(SchedulePrintoutTest, WeekPrintoutsBreakPagesBetweenEntriesOrAfterAWholeDay)
{
    for (int e = 1; e <= 60; ++e)
        year_records(1, 7, 1, e) = QStringLiteral("%1-1Name%2#15").arg(480 + e, 4, 10, QLatin1Char('0')).arg(e);
    year_records(1, 7, 2, 1) = QStringLiteral("0480-1Dienstag#15");
    week_printing();
    single_column(1);
    QStringList lines = print();
    ASSERT_EQ(pages(), 2);
    // 56 counted lines (the day heading is not counted) fill the first page
    EXPECT_EQ(lines.size(), 2 + 1 + 56);
    // Page 2 continues with entries 57 to 60: a single column breaks between entries.
    EXPECT_EQ(test::last_page(1).mid(6, 6),
              (QStringList{"", "@6:08:57 @15:15 @20:Name57", "@6:08:58 @15:15 @20:Name58", "@6:08:59 @15:15 @20:Name59",
                           "@6:09:00 @15:15 @20:Name60", ""}));

    // Without a selected column this printout runs by whole groups, which break only between days.
    Drucker.unload();
    prn::printed_documents().clear();
    week_printing();
    lines = print();
    ASSERT_EQ(pages(), 2);
    // the whole Monday stays on the first page; Tuesday starts the next under the column heading
    EXPECT_EQ(lines.size(), 4 + 60);
    EXPECT_EQ(test::last_page(1).mid(6, 4), (QStringList{"", "@6:S1-1 @52:S1-2 @96:S1-3",
                                                         "@6:KW 07   Di 11.02.2025 @45:G1", "@6:08:00 @15:15 @20:Dienstag"}));
}

// A day printout puts two spaces between weekday and date, a week printout one, as the headings
// show.
TEST_F(SchedulePrintoutTest, TwoDigitWeeksPrintTheirOwnWeek)
{
    const struct {
        QDate today;
        int week;
        bool whole_week;
        QString heading;
    } cases[] = {
        {QDate(2025, 3, 5), 10, false, "@6:KW 10   Mi  05.03.2025 @45:S1-1"},
        {QDate(2025, 12, 10), 50, false, "@6:KW 50   Mi  10.12.2025 @45:S1-1"},
        {QDate(2025, 12, 10), 50, true, "@6:KW 50   Mi 10.12.2025 @45:S1-1"},
        {QDate(2026, 7, 22), 30, true, "@6:KW 30   Mi 22.07.2026 @45:S1-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        Drucker.unload();
        prn::printed_documents().clear();
        set_today(QDateTime(c.today, QTime(9, 0)));
        set_week_slot_years(c.today.addDays(-14));
        // Weekday 3 is Wednesday, the "Mi" of every expected heading.
        year_records(1, c.week, 3, 1) = QStringLiteral("0480-1Woche#15");
        if (c.whole_week)
            week_printing();
        single_column(1);
        const QStringList lines = print();
        // Searched, because a week printout puts the period line and the other days before
        // Wednesday.
        const int at = int(lines.indexOf(c.heading));
        ASSERT_GE(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines.value(at + 1), QStringLiteral("@6:08:00 @15:15 @20:Woche"));
        // Cleared so the next case, which for the two week-50 cases uses the same slot, starts
        // empty.
        year_records(1, c.week, 3, 1) = QString();
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SchedulePrintoutTest, AWeekAcrossNewYearPrintsEachDayWithItsOwnYear)
{
    // 31 December 2025 lies in ISO week 1 of 2026, Monday 29.12.2025 to Sunday 04.01.2026; day 4
    // of it is 1 January.
    set_today(QDateTime(QDate(2025, 12, 31), QTime(9, 0)));
    set_week_slot_years(QDate(2025, 12, 22));
    year_records(1, 1, 4, 1) = QStringLiteral("0480-1Neujahr#15");
    year_records(1, 1, 1, 1) = QStringLiteral("0480-1Silvester#15");
    week_printing();
    single_column(1);
    const QStringList lines = print();
    // The period line carries one year, the Monday's, while each day heading carries its own.
    EXPECT_EQ(lines.value(0), QStringLiteral("@6:Zeitraum: KW 01   29.12. - 04.01.   2025"));
    EXPECT_TRUE(lines.contains(QStringLiteral("@6:KW 01   Mo 29.12.2025 @45:S1-1")));
    const int thursday = int(lines.indexOf(QStringLiteral("@6:KW 01   Do 01.01.2026 @45:S1-1")));
    ASSERT_GT(thursday, 0) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.value(thursday + 1), QStringLiteral("@6:08:00 @15:15 @20:Neujahr"));
}

TEST_F(SchedulePrintoutTest, APastWeekIsReadFromItsOwnSlotOnly)
{
    // the slot of week 7 holds this year's week: a past week 7 of 2014 has nothing to print
    year_records(1, 7, 1, 1) = QStringLiteral("0480-1Heute#15");
    // These settings ask for week 7 of 2014 instead of today's week.
    view_mode() = 1;
    shown_monday() = QStringLiteral("10.02.2014");
    day_grid(6) = 7;
    day_grid(8) = 2014;
    single_column(1);
    print();
    // The slot still belongs to 2025, so nothing is printed and one message is raised.
    EXPECT_TRUE(prn::printed_documents().empty());
    EXPECT_EQ(messages.size(), 1u);
    // loaded into the slot, the past week prints with its own dates
    set_week_slot_year(7, 2014);
    year_records(1, 7, 1, 1) = QStringLiteral("0480-1Damals#15");
    EXPECT_EQ(print().mid(0, 2), (QStringList{"@6:KW 07   Mo  10.02.2014 @45:S1-1", "@6:08:00 @15:15 @20:Damals"}));
}

TEST_F(SchedulePrintoutTest, TheCardListsTheRemainingAppointmentsUnderTodaysDate)
{
    // The main window's label shows a November date, yet the card's date line uses today.
    set_today(QDateTime(QDate(2025, 12, 4), QTime(9, 0)));
    main.Label4(4).caption = QStringLiteral(" Do.27. November"); // the week view on another week
    dateien.Label3().caption = QStringLiteral("Muster");
    // Each item is the name padded to 25 characters plus the appointment; the card prints only the
    // part after the name, numbered from Termin-1 at column 23.
    const QString name = QStringLiteral("Muster").leftJustified(25);
    for (const char* line : {"Mo 08.12.25  08:00  Kontrolle", "Di 09.12.25  10:30", "Fr 19.12.25  14:00  Befund"})
        dateien.List2().add_item(name + QString::fromUtf8(line));
    Drucker.druckterminliste();
    ASSERT_EQ(prn::printed_documents().size(), 1u);
    EXPECT_EQ(test::last_page(), (QStringList{"", "", "", "", "@8:Praxisname", "", "",
                                              "@8:Terminkarte vom:   Do.04. Dezember  2025 ", "", "@8:für :  Muster", "", "", "",
                                              "@8:Termin-1 @23:Mo 08.12.25  08:00  Kontrolle", "",
                                              "@8:Termin-2 @23:Di 09.12.25  10:30", "",
                                              "@8:Termin-3 @23:Fr 19.12.25  14:00  Befund"}));
    EXPECT_TRUE(Drucker.loaded());
    EXPECT_FALSE(Drucker.visible());

    // an empty list still prints the card's head; a cancelled set-up prints nothing
    dateien.List2().clear();
    prn::printed_documents().clear();
    Drucker.druckterminliste();
    EXPECT_EQ(test::last_page().value(9), QStringLiteral("@8:für :  Muster"));
    prn::printed_documents().clear();
    // Returning false cancels the printer set-up; resetting to nullptr keeps later printouts from
    // being cancelled.
    forms::headless().on_printer_dialog = [](forms::CommonDialog&) { return false; };
    Drucker.druckterminliste();
    forms::headless().on_printer_dialog = nullptr;
    EXPECT_TRUE(prn::printed_documents().empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.empty());
}

// A printer that fails when the document goes to it (as the front end raises for a printer it
// cannot open): the card and the overview printout report it, and the next printout starts
// afresh.
TEST_F(SchedulePrintoutTest, APrinterErrorIsReportedByTheCardAndTheOverview)
{
    dateien.Label3().caption = QStringLiteral("Muster");
    dateien.List2().add_item(QStringLiteral("Muster").leftJustified(25) + QStringLiteral("Mo 08.12.25  08:00"));
    overview.MSFlexGrid1().set_rows(3);
    overview.MSFlexGrid1().set_cols(4);
    const std::function<void()> printouts[] = {[] { Drucker.druckterminliste(); }, [] { Drucker.druck_ovw(); }};
    for (const auto& printout : printouts) {
        errors.clear();
        // Every document handed over raises error 482, which ends up as exactly one entry of
        // errors.
        prn::set_document_sink([](const prn::Document&) { vb::raise(482); });
        printout();
        // Removed before the checks so the repeat printout below reaches printed_documents.
        prn::set_document_sink(nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].contains(QStringLiteral("482"))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral(" Drucker_druck"))) << errors[0].toStdString();
        // nothing of the failed document is left over
        printout();
        // One document of one page: the failed attempt left no page behind.
        ASSERT_EQ(prn::printed_documents().size(), 1u);
        EXPECT_EQ(prn::printed_documents().back().pages.size(), 1u);
        prn::printed_documents().clear();
    }
}

} // namespace

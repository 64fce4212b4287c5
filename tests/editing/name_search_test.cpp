// The name search panel: the hit list, the jump to a hit with its blinking cell, closing.
#include "editing/search_fixture.h"

using namespace planner;

namespace {

// Entries stored in one day, a search, and the names its hit lines show.
struct Listed {
    int mode;
    QString letters;
    QStringList stored;
    QStringList listed;
};

class NameSearchTest : public test::SearchTest {
protected:
    // Today d and a start-up in its week: the week slots hold their week-years.
    static void start_on(const QDate& d)
    {
        // The clock is set before start_program so that the start-up takes d at 10:00 as today and
        // builds the week that holds it.
        set_today(QDateTime(d, QTime(10, 0)));
        start_program();
    }

    // The panel has to be opened with Command5(3) before the mode option is chosen and the letters
    // are typed into Text1. Frame8 is visible after that click.
    static void search(int mode, const QString& letters)
    {
        ASSERT_TRUE(forms::user::click(main.Command5(3)));
        ASSERT_TRUE(forms::user::click(main.Option1(mode)));
        ASSERT_TRUE(forms::user::type(main.Text1(), letters));
    }

    // The hit list is List3; each of its lines is one hit.
    static QStringList hits() { return lines(main.List3()); }

    // The names the hit lines show after a search among entries stored in one day.
    static QStringList names_found(int mode, const QString& letters, const QStringList& stored)
    {
        // The store is reset so that each call sees only the entries it is given, and cases run in
        // one loop never find the entries of an earlier case.
        year_records.reset();
        // Every entry goes into the same day. The first four digits of an entry are its start in
        // minutes: 0600 is 10:00 and 0540 is 09:00.
        for (const QString& entry : stored)
            store(1, 49, 4, entry);
        search(mode, letters);
        QStringList names;
        for (const QString& line : hits())
            names << vb::trim(vb::left(line, 37));
        return names;
    }

    // Choosing line i of List3 is what jumps to that hit.
    static bool choose_hit(int i) { return forms::user::choose(main.List3(), i); }
};

TEST_F(NameSearchTest, TheListShowsTheMatchingNames)
{
    // In the "ge" case the day holds "gesperrt" twice, yet one line is expected. The " " case
    // lists nothing.
    const Listed cases[] = {
        {1, QStringLiteral("mü"),
         {QStringLiteral("0600-1Müller"), QStringLiteral("0615-1Dr.\u00A0Müller"), QStringLiteral("0630-1Hans\u00A0Müller")},
         {QStringLiteral("müller"), QStringLiteral("müller"), QStringLiteral("müller")}},
        {2, QStringLiteral("ll"), {QStringLiteral("0600-1Müller")}, {QStringLiteral("müller")}},
        {1, QStringLiteral("ge"), {QStringLiteral("0600-7gesperrt"), QStringLiteral("0720-6gesperrt")},
         {QStringLiteral("gesperrt")}},
        {1, QStringLiteral("hu"), {QStringLiteral("0615-4®®®Huber")}, {QStringLiteral("huber")}},
        {1, QStringLiteral(" "), {QStringLiteral("0600-1Müller")}, {}},
    };
    for (const auto& c : cases) {
        // Each case's letters label any failure it reports.
        SCOPED_TRACE(c.letters.toStdString());
        EXPECT_EQ(names_found(c.mode, c.letters, c.stored), c.listed);
        // A search for a lone blank also leaves Text1 empty.
        if (c.letters == QStringLiteral(" ")) {
            EXPECT_EQ(main.Text1().text(), QString());
        }
        // Command8 closes the panel between cases, so each search opens it afresh.
        ASSERT_TRUE(forms::user::click(main.Command8()));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NameSearchTest, OpeningTheSearchFromAnotherWeekShowsTheCurrentWeek)
{
    // The caption of the week shown at start-up is kept to compare with later.
    const QString current = main.Label8().caption;
    // Command5(2) is pressed twice, moving from week 49 to 51, so the search is opened from a week
    // other than the current one.
    ASSERT_TRUE(forms::user::click(main.Command5(2)));
    ASSERT_TRUE(forms::user::click(main.Command5(2)));
    ASSERT_EQ(int(day_grid(6)), 51);
    ASSERT_TRUE(forms::user::click(main.Command5(3)));
    EXPECT_TRUE(main.Frame8().visible);
    // Opening the search brings day_grid(6) back to the week held in day_grid(5), and the caption
    // back to the one taken at start-up.
    EXPECT_EQ(int(day_grid(6)), int(day_grid(5)));
    EXPECT_EQ(main.Label8().caption, current);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NameSearchTest, AHitLineHoldsGroupColumnDateTimeAndItsKey)
{
    // A reason after "|" is stored as well. The line asserted below shows only the name and no
    // reason.
    store(5, 49, 4, QStringLiteral("0600-1Dr.\u00A0Müller|Kontrolle"));
    search(1, QStringLiteral("mü"));
    // The key "05449060008" reads as group 05, day 4, week 49, minute 0600 and year 08. The same
    // layout gives "01502054026" in the week-year test below.
    EXPECT_EQ(hits(), QStringList{QStringLiteral("müller") + vb::space(31) + QStringLiteral("G 2,2  04.12.08 10:00 05449060008")});
}

TEST_F(NameSearchTest, NamesAreMatchedWithoutCaseInEveryFormTheStoreHolds)
{
    // A day entry with no name after "0600-1" yields no line.
    const Listed cases[] = {
        // a day list with a character beyond Latin-1 is held wide
        {2, QStringLiteral("hler"), {QStringLiteral("0600-1ŒHLER"), QStringLiteral("0615-1Köhler")},
         {QStringLiteral("œhler"), QStringLiteral("köhler")}},
        // a character that code page 1252 has no lower case for stays as stored
        {1, QStringLiteral("ta"), {QStringLiteral("0600-1Ōta\u00A0Tanaka")}, {QStringLiteral("tanaka")}},
        // blanks around the text after a point are trimmed; the first match counts
        {1, QStringLiteral("sch"), {QStringLiteral("0600-1Prof.  Dr. Schulz  #30")}, {QStringLiteral("schulz")}},
        {1, QStringLiteral("hans"), {QStringLiteral("0600-1Hans\u00A0Hansen|Hanse")}, {QStringLiteral("hans\u00A0hansen")}},
        // only the name is searched, not the reason or the duration
        {2, QStringLiteral("30"), {QStringLiteral("0600-1Huber|Kontrolle 30#30")}, {}},
        {2, QStringLiteral("hu"), {QStringLiteral("0600-1"), QStringLiteral("0615-1Huber")}, {QStringLiteral("huber")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters.toStdString());
        EXPECT_EQ(names_found(c.mode, c.letters, c.stored), c.listed);
        ASSERT_TRUE(forms::user::click(main.Command8()));
    }
    EXPECT_TRUE(errors.empty());
}

// A hit line opens its own appointment: of a slot that holds several, the one at the hit's
// start whose name the line shows, never another whose name holds the letters; one off the
// slot grid with its own time and name.
TEST_F(NameSearchTest, AHitOpensItsOwnAppointmentOfItsSlot)
{
    // The same 30-minute entry is used in several cases, in either storing order.
    const QString alphabet = QStringLiteral("0600-1Alphabet|Kontrolle#30");
    const struct {
        const char* what;
        QStringList stored;
        int mode;
        QString letters;
        QStringList panels; // of each hit line in turn: time, name, reason, duration, "Doppel-Termin"
    } cases[] = {
        {"two at one start", {alphabet, QStringLiteral("0600-4Alpha|Massage#45")}, 1, QStringLiteral("alpha"),
         {QStringLiteral("10:00|Alphabet|Kontrolle|30|0"), QStringLiteral("10:00|Alpha|Massage|45|1")}},
        {"two at one start, the letters inside", {alphabet, QStringLiteral("0600-4Alpha|Massage#45")}, 2,
         QStringLiteral("lph"), {QStringLiteral("10:00|Alphabet|Kontrolle|30|0"), QStringLiteral("10:00|Alpha|Massage|45|1")}},
        {"the shorter name first", {QStringLiteral("0600-4Alpha|Massage#45"), alphabet}, 1, QStringLiteral("alpha"),
         {QStringLiteral("10:00|Alpha|Massage|45|1"), QStringLiteral("10:00|Alphabet|Kontrolle|30|0")}},
        {"the second off the grid", {alphabet, QStringLiteral("0605-4Alpha|Massage#45")}, 1, QStringLiteral("alpha"),
         {QStringLiteral("10:00|Alphabet|Kontrolle|30|0"), QStringLiteral("10:05|Alpha|Massage|45|1")}},
        {"alone off the grid", {QStringLiteral("0605-4Alpha|Massage#45")}, 1, QStringLiteral("alpha"),
         {QStringLiteral("10:05|Alpha|Massage|45|1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        year_records.reset();
        for (const QString& entry : c.stored)
            store(1, 49, 4, entry);
        search(c.mode, c.letters);
        // Each stored appointment must give exactly one hit line.
        ASSERT_EQ(hits().size(), c.panels.size());
        // Hits are chosen from the last to the first. Each pick must fill the panel with its own
        // appointment, whatever an earlier pick opened.
        for (int i = int(c.panels.size()) - 1; i >= 0; --i) {
            ASSERT_TRUE(choose_hit(i));
            // The panel reads: time from Label20(0), name, reason, duration from Combo1, and
            // Check1 as 0 or 1.
            const QString panel = QStringList{main.Label20(0).caption, name().text(), reason().text(), main.Combo1().text(),
                                              QString::number(main.Check1().value())}
                                      .join(u'|');
            // A failure also prints the hit line that was chosen.
            EXPECT_EQ(panel.toStdString(), c.panels[i].toStdString()) << hits()[i].toStdString();
        }
        ASSERT_TRUE(forms::user::click(main.Command8()));
    }
    EXPECT_TRUE(errors.empty());
}

// The lines show the store as it was when searched, as lines added one by one do.
TEST_F(NameSearchTest, TheLinesStayAsSearchedWhenTheStoreChanges)
{
    store(1, 49, 4, QStringLiteral("0600-1Müller"));
    store(1, 49, 4, QStringLiteral("0615-1Mürz"));
    search(1, QStringLiteral("mü"));
    const QStringList before = hits();
    ASSERT_EQ(before.size(), 2);
    // The store is changed behind the list and then reset. The lines must still read as they did
    // when searched, so they are not rebuilt from the store.
    year_records(1, 49, 4, 1) = QStringLiteral("0600-1Meier\u0141");
    year_records.reset();
    EXPECT_EQ(hits(), before);
}

TEST_F(NameSearchTest, AHitTakesTheWeekYearOfItsSlot)
{
    start_on(QDate(2025, 12, 31)); // week 1 of 2026
    // Week 2, day 5, minute 540 is Friday 09.01.26 at 09:00. The key's year is 26, taken from the
    // week-year held in the slot.
    year_records(1, 2, 5, 1) = QStringLiteral("0540-1Meier");
    search(1, QStringLiteral("mei"));
    ASSERT_EQ(hits().size(), 1);
    EXPECT_TRUE(hits()[0].endsWith(QStringLiteral("09.01.26 09:00 01502054026"))) << hits()[0].toStdString();
    ASSERT_TRUE(choose_hit(0));
    // Choosing the hit moves the view to week 2 and fills the entry panel with the name.
    EXPECT_EQ(main.Label8().caption, QStringLiteral("2.  Kalenderwoche  vom  05. Januar 2026  bis   11. Januar 2026"));
    EXPECT_EQ(main.Text20(1).text(), QStringLiteral("Meier"));
    EXPECT_TRUE(errors.empty());
}

// A day whose calendar year is not its week's year: the key names the week's year, so the
// jump finds the week.
TEST_F(NameSearchTest, AHitAcrossNewYearOpensItsWeekAndBlinks)
{
    const struct {
        QDate today;
        int week, day;
        const char* tail;
        const char* caption;
    } cases[] = {
        {QDate(2025, 12, 10), 1, 1, "29.12.25 10:00 01101060026",
         "1.  Kalenderwoche  vom  29. Dezember 2025  bis   04. Januar 2026"},
        {QDate(2026, 12, 9), 53, 5, "01.01.27 10:00 01553060026",
         "53.  Kalenderwoche  vom  28. Dezember 2026  bis   03. Januar 2027"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        start_on(c.today);
        year_records(1, c.week, c.day, 1) = QStringLiteral("0600-1Meier");
        search(1, QStringLiteral("mei"));
        ASSERT_EQ(hits().size(), 1);
        EXPECT_TRUE(hits()[0].endsWith(QString::fromLatin1(c.tail))) << hits()[0].toStdString();
        ASSERT_TRUE(choose_hit(0));
        EXPECT_EQ(int(day_grid(6)), c.week);
        EXPECT_EQ(main.Label8().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(main.Text20(1).text(), QStringLiteral("Meier"));
        // Timer2 runs the blinking of the hit's cell.
        EXPECT_TRUE(main.Timer2().is_enabled());
        // Each day has 20 cells, and 10:00 sits on row 9. Day 5 gives 4 × 20 + 9 = 89.
        EXPECT_EQ(int(selected_cell), (c.day - 1) * 20 + 9);
        ASSERT_TRUE(forms::user::click(main.Command8()));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NameSearchTest, TheHitRowIsScrolledIntoViewAndItsCellBlinks)
{
    // With 08:00 as slot 1 and 15 minutes a slot, minute 600 is slot (600 − 480) / 15 + 1 = 9, and
    // 780 is slot 21.
    store(1, 49, 1, QStringLiteral("0600-1Meier"));  // 10:00, slot 9
    store(1, 49, 2, QStringLiteral("0780-1Meiser")); // 13:00, slot 21
    // A non-zero value in colour_settings(25) makes the two blink phases tell apart, 0 and 255.
    colour_settings(25) = 255;
    search(1, QStringLiteral("mei"));
    ASSERT_EQ(hits().size(), 2);

    ASSERT_TRUE(choose_hit(1));
    // The bar goes to 11, so the top row reads 10:45 and 13:00 falls on row 10. Day 2's cell is
    // then 20 + 10 = 30.
    EXPECT_EQ(main.VScroll1().value(), 11);
    EXPECT_EQ(main.Label5(1).caption, QStringLiteral("10:45"));
    EXPECT_EQ(int(selected_cell), 20 + 10);
    EXPECT_EQ(main.Label5(10).caption, QStringLiteral("13:00"));
    // Every 500 ms the blinking cell switches between 0 and 255.
    forms::headless().advance(500);
    EXPECT_EQ(main.Label1(30).back_color, 0);
    forms::headless().advance(500);
    EXPECT_EQ(main.Label1(30).back_color, 255);
    forms::headless().advance(500);
    EXPECT_EQ(main.Label1(30).back_color, 0);

    ASSERT_TRUE(choose_hit(0));
    // The 10:00 hit needs no scrolling: the bar stands at 1 and the cell is row 9 of day 1.
    EXPECT_EQ(main.VScroll1().value(), 1);
    EXPECT_EQ(int(selected_cell), 9);
    ASSERT_TRUE(forms::user::click(main.Command8()));
    // Closing the panel stops the blinking and leaves the last cell off colour 0.
    EXPECT_FALSE(main.Timer2().is_enabled());
    EXPECT_NE(main.Label1(9).back_color, 0);
}

TEST_F(NameSearchTest, TheNextJumpGivesThePreviousHitCellItsColourBack)
{
    store(1, 49, 1, QStringLiteral("0600-1Meier"));
    store(1, 49, 2, QStringLiteral("0615-1Meiser"));
    search(1, QStringLiteral("mei"));
    ASSERT_TRUE(choose_hit(0));
    // colour_settings(31) is the colour the Monday cell is expected to get back.
    const forms::Colour monday = colour_settings(31);
    forms::headless().advance(500);
    ASSERT_EQ(main.Label1(9).back_color, 0);
    // Jumping to the second hit while cell 9 stands in its 0 phase must restore cell 9 before cell
    // 30 starts blinking.
    ASSERT_TRUE(choose_hit(1));
    EXPECT_EQ(main.Label1(9).back_color, monday);
    forms::headless().advance(500);
    EXPECT_EQ(main.Label1(30).back_color, 0);
    EXPECT_EQ(main.Label1(9).back_color, monday);
}

TEST_F(NameSearchTest, AHitBelowTheRowsTheAxisCanShowDoesNotBlink)
{
    day_grid(3) = 1200; // day end 20:00: 48 slots, the bar reaches 30
    // The bar's maximum is set to match the 48 slots of the longer day.
    main.VScroll1().set_max(48 - visible_rows - 1);
    store(1, 49, 1, QStringLiteral("1185-1Meier")); // 19:45, slot 48
    search(1, QStringLiteral("mei"));
    ASSERT_TRUE(choose_hit(0));
    // The bar stops at its maximum of 30. Slot 48 still lies below the rows shown, so no cell
    // blinks.
    EXPECT_EQ(main.VScroll1().value(), 30);
    EXPECT_FALSE(main.Timer2().is_enabled());
    EXPECT_TRUE(errors.empty());
}

TEST_F(NameSearchTest, AfterClosingTheEntryPanelIsIdle)
{
    store(1, 49, 4, QStringLiteral("0600-1Meier|Kontrolle"));
    search(1, QStringLiteral("mei"));
    ASSERT_TRUE(choose_hit(0));
    ASSERT_EQ(reason().text(), QStringLiteral("Kontrolle"));
    // Closing the panel after a jump must leave the entry panel empty and locked.
    ASSERT_TRUE(forms::user::click(main.Command8()));

    EXPECT_EQ(name().text(), QString());
    EXPECT_EQ(reason().text(), QString());
    EXPECT_TRUE(name().locked);
    EXPECT_TRUE(reason().locked);
    EXPECT_EQ(main.Check1().value(), 0);
    // Typing and then pressing Command4(2) on the locked panel must change nothing. No call mode
    // is set, no change is flagged, and the stored entry stays as it was.
    forms::user::type(name(), QStringLiteral("x"));
    forms::user::click(main.Command4(2));
    EXPECT_EQ(name().text(), QString());
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(data_changed);
    EXPECT_EQ(year_records(1, 49, 4, 1).value(), QStringLiteral("0600-1Meier|Kontrolle"));
    EXPECT_EQ(main.Frame8().visible, false);
    // After closing, the week button Command5(1) is usable again.
    EXPECT_TRUE(main.Command5(1).enabled);
}

TEST_F(NameSearchTest, ARefusedWeekChangesNoGroup)
{
    // the navigation window no longer reaches back to last week, which slot 48 holds
    first_week_key() = QStringLiteral("200849");
    year_records(4, 48, 1, 1) = QStringLiteral("0600-1Meier");
    search(1, QStringLiteral("mei"));
    ASSERT_EQ(hits().size(), 1);
    ASSERT_TRUE(choose_hit(0));
    // The refused jump keeps group 1 and week 49, opens no entry and starts no blinking.
    EXPECT_EQ(int(current_group), 1);
    EXPECT_EQ(int(day_grid(6)), 49);
    EXPECT_EQ(name().text(), QString());
    EXPECT_FALSE(main.Timer2().is_enabled());
}

} // namespace

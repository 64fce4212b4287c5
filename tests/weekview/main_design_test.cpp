// Design of the main window: the control arrays with their indexes, where each control sits,
// the menus and popup menus, the timers and the state of the panels before anything runs.
#include "support/planner_fixture.h"
#include "support/error_number.h"
#include "weekview/main_without_startup.h"
#include "weekview/pictures.h"

#include "platform/vb/error.h"

namespace planner::test {
namespace {

// Fixture for the design tests. Each test calls load() itself, and because MainWithoutStartup's
// Form_Load does nothing, what it checks comes from the design values alone and not from the
// start-up.
class MainDesignTest : public PlannerTest {
protected:
    // A new window for each test, since gtest builds a fresh fixture for every test, so one test's
    // load or changes never reach another.
    MainWithoutStartup main;
};


// Lists the indexes of a control array in the order items() yields them. The expected lists below
// are ascending, so each comparison also checks that order, and any missing or extra index fails
// it.
template <class T>
std::vector<int> indexes(const forms::ControlArray<T>& a)
{
    std::vector<int> out;
    for (const auto& entry : a.items())
        out.push_back(entry.first);
    return out;
}

// Inclusive at both ends: range(1, 3) gives {1, 2, 3}, and range(0, 60) gives 61 values. A from
// greater than to gives an empty list.
std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// Index sets must match exactly, holes included, because code elsewhere can address the arrays by
// computed indexes.
TEST_F(MainDesignTest, ArraysHaveExactlyTheirIndexes)
{
    main.load();
    // Day d and row r map to (d - 1) * 20 + r, so each day owns a block of 20 with rows 18 to 20
    // unused. Day 1 row 1 is 1, day 2 row 1 is 21, and day 7 row 17 is 137.
    std::vector<int> cells;
    for (int d = 1; d <= 7; ++d)
        for (int r = 1; r <= 17; ++r)
            cells.push_back((d - 1) * 20 + r);
    EXPECT_EQ(indexes(main.Label1_), cells);
    EXPECT_EQ(indexes(main.Label2_), cells);
    EXPECT_EQ(indexes(main.Label3_), cells);
    // Each of these falls in a hole: 0 lies before day 1; 18, 19, 20 and 38 are unused rows of
    // days 1 and 2; 138 and 140 lie past day 7's last row. Reading one must raise error 340, not
    // hand back some other control.
    for (int missing : {0, 18, 19, 20, 38, 138, 140})
        EXPECT_EQ(error_of([&] { main.Label2(missing); }), 340) << missing;

    // Label16 runs 1 to 21 and then 24 to 30; 22 and 23 are not there.
    std::vector<int> thirds_and_holidays = range(1, 21);
    for (int i = 24; i <= 30; ++i)
        thirds_and_holidays.push_back(i);
    EXPECT_EQ(indexes(main.Label16_), thirds_and_holidays);
    EXPECT_EQ(indexes(main.Label5_), range(1, 17));
    EXPECT_EQ(indexes(main.Label6_), range(0, 60));
    EXPECT_EQ(indexes(main.Label50_), range(1, 12));
    EXPECT_EQ(indexes(main.Label9_), range(1, 8));
    EXPECT_EQ(indexes(main.Image4_), range(0, 15));
    EXPECT_EQ(indexes(main.Image12_), range(1, 7));
    EXPECT_EQ(indexes(main.Frame1_), range(1, 7));
    EXPECT_EQ(indexes(main.Frame5_), range(0, 4));
    EXPECT_EQ(indexes(main.Frame2_), std::vector<int>{1});
    EXPECT_EQ(indexes(main.Command5_), range(0, 4));
    EXPECT_EQ(indexes(main.Command2_), range(1, 6));
    // Label20 has no index 6, and Label10 below has no 4 or 5. Brace-initialised vectors are
    // wrapped in parentheses so the macro sees a single argument.
    EXPECT_EQ(indexes(main.Label20_), (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(indexes(main.Text20_), range(1, 2));
    EXPECT_EQ(indexes(main.Command4_), range(1, 2));
    EXPECT_EQ(indexes(main.Label10_), (std::vector<int>{0, 1, 2, 3, 6}));
    EXPECT_EQ(indexes(main.Label15_), range(0, 3));
    EXPECT_EQ(indexes(main.Label22_), range(0, 6));
    EXPECT_EQ(indexes(main.Option3_), range(1, 3));
    EXPECT_EQ(indexes(main.Command6_), range(0, 1));
    EXPECT_EQ(indexes(main.Command1_), range(1, 3));
    // Sparse format menu: only these eight entries exist, and 99 is the free "x : y" entry.
    EXPECT_EQ(indexes(main.mnubild_), (std::vector<int>{1, 15, 17, 18, 22, 24, 27, 99}));
    EXPECT_EQ(indexes(main.maus_), range(1, 10));
    EXPECT_EQ(indexes(main.maus2_), range(0, 5));
}

// A null container means the control sits on the form itself, or is a top-level menu. Menu items
// count their parent menu as their container.
TEST_F(MainDesignTest, ControlsSitInTheirContainers)
{
    main.load();
    struct Case {
        forms::Control* control;
        forms::Control* container;
    } cases[] = {
        {&main.Frame20(), nullptr},
        {&main.Command5(0), &main.Frame5(4)},
        {&main.Command5(1), &main.Frame5(4)},
        {&main.Command5(2), &main.Frame5(4)},
        {&main.Command5(3), &main.Frame20()},
        {&main.Command5(4), &main.Frame20()},
        {&main.Frame5(4), &main.Frame20()},
        {&main.Image17(), &main.Frame20()},
        {&main.Label8(), &main.Frame20()},
        {&main.Command2(6), &main.Frame20()},
        {&main.Frame6(), &main.Frame20()},
        {&main.VScroll1(), &main.Frame6()},
        {&main.Label5(17), &main.Frame6()},
        {&main.Label10(2), &main.Frame6()},
        {&main.Frame1(7), &main.Frame20()},
        {&main.Label1(137), &main.Frame1(7)},
        {&main.Label3(21), &main.Frame1(2)},
        {&main.Label4(3), &main.Frame1(3)},
        {&main.Image4(3), &main.Frame1(3)},
        {&main.Image4(10), &main.Frame1(3)},
        {&main.Label13(5), &main.Frame1(5)},
        {&main.Label16(21), &main.Frame1(7)},
        {&main.Label16(30), &main.Frame1(7)},
        {&main.Image12(4), &main.Frame1(4)},
        {&main.Frame5(0), &main.Frame20()},
        {&main.Frame5(1), &main.Frame20()},
        {&main.Label15(0), &main.Frame5(1)},
        {&main.Label15(3), &main.Frame5(0)},
        {&main.Frame15(), &main.Frame20()},
        {&main.Frame11(), &main.Frame20()},
        {&main.Text11(), &main.Frame11()},
        {&main.Frame7(), nullptr},
        {&main.Label6(60), &main.Frame7()},
        {&main.Label50(12), &main.Frame7()},
        {&main.Label9(8), &main.Frame7()},
        {&main.Frame3(), nullptr},
        {&main.MonthView2(), &main.Frame3()},
        {&main.Frame2(1), nullptr},
        {&main.Label20(7), &main.Frame2(1)},
        {&main.Text20(2), &main.Frame2(1)},
        {&main.Combo1(), &main.Frame2(1)},
        {&main.Command10(), &main.Frame2(1)},
        {&main.Frame12(), &main.Frame2(1)},
        {&main.Command3(), &main.Frame12()},
        {&main.Label24(), &main.Frame12()},
        {&main.Frame8(), nullptr},
        {&main.List3(), &main.Frame8()},
        {&main.Option1(2), &main.Frame8()},
        {&main.Frame4(), nullptr},
        {&main.Dir1(), &main.Frame4()},
        {&main.File1(), &main.Frame4()},
        {&main.Command1(3), &main.Frame4()},
        {&main.Frame5(2), nullptr},
        {&main.Frame5(3), &main.Frame5(2)},
        {&main.Option3(3), &main.Frame5(3)},
        {&main.Label22(6), &main.Frame5(3)},
        {&main.Combo2(2), &main.Frame5(2)},
        {&main.Command6(0), &main.Frame5(2)},
        {&main.Frame14(), nullptr},
        {&main.Text5(1), &main.Frame14()},
        {&main.Command12(2), &main.Frame14()},
        {&main.mnubild(99), &main.mnu_5(0)},
        {&main.mnu_5(0), nullptr},
        {&main.mnuende(), &main.mnudatei()},
        {&main.mnu_up(), &main.mnuextras()},
        {&main.maus(10), &main.mnumaus()},
        {&main.maus2(0), &main.mnumaus2()},
        {&main.maus3(), &main.mnumaus3()},
    };
    // Pointers are compared, so a control in a different element of the same array fails. Name and
    // index are printed to show which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(c.control->container, c.container) << c.control->name().toStdString() << c.control->index();
}

// Top-level menus are the Menu controls without a container, taken in the order controls() yields
// them. Captions are compared with their leading blanks, which set the bar's spacing.
TEST_F(MainDesignTest, MenuBarInOrderWithItsCaptions)
{
    main.load();
    std::vector<QString> bar;
    for (const auto& c : main.controls())
        if (c->kind() == forms::Kind::Menu && !c->container)
            bar.push_back(static_cast<forms::Menu&>(*c).caption);
    EXPECT_EQ(bar, (std::vector<QString>{QStringLiteral("   Datei"), QStringLiteral("        Extras"),
                                         QStringLiteral("        Bezug/Version"), QStringLiteral("         Bild"),
                                         QStringLiteral("        Hilfe \\ Handbuch"), QStringLiteral("Mausmenü"),
                                         QStringLiteral("Mausmenü2"), QStringLiteral("Mausmenü3")}));
    std::vector<QString> extras;
    // Only the Extras menu's direct items are checked, in their order.
    for (forms::Menu* m : main.mnuextras().items())
        extras.push_back(m->caption);
    // The separator caption, 42 hyphens, which appears three times among the Extras items.
    const QString rule = QString(42, QLatin1Char('-'));
    EXPECT_EQ(extras, (std::vector<QString>{
                          QStringLiteral("Erinnerungsliste öffnen"), QStringLiteral("Terminübersicht  Heute"),
                          QStringLiteral("Nachricht absetzen"), QStringLiteral("Einstellungen"),
                          QStringLiteral("Terminsuche / Termineintrag"), QStringLiteral("Termin über Wochentag"), rule,
                          QStringLiteral("Firmenname / Praxisnamen ändern"), QStringLiteral("Passwort ändern"), rule,
                          QStringLiteral("Datensätze aus Vergangenheit einsehen"),
                          QStringLiteral("Daten von USB-Stick einsehen"), QStringLiteral("Datensicherung / Backup"),
                          rule, QStringLiteral(">>Updaten<<")}));
    // Spot checks of captions in the sparse and popup menus; the format entries keep their leading
    // blanks.
    EXPECT_EQ(main.mnubild(1).caption, QStringLiteral("Bildgröße festlegen"));
    EXPECT_EQ(main.mnubild(24).caption, QStringLiteral("   28000 : 14600"));
    EXPECT_EQ(main.mnubild(99).caption, QStringLiteral("  x : y"));
    EXPECT_EQ(main.maus(8).caption, QStringLiteral("Termin-Info Aus"));
    EXPECT_EQ(main.maus2(3).caption, QStringLiteral("Tag sperren_alle Gruppen"));
    EXPECT_EQ(main.maus3().caption, QStringLiteral("Terminübersicht aufrufen"));
}

TEST_F(MainDesignTest, StateBeforeTheStartUp)
{
    // Values straight after load, before any start-up code could change them.
    main.load();
    // Enabled entries of the format menu: the heading and 15 only.
    for (const auto& [i, m] : main.mnubild_.items())
        EXPECT_EQ(m->enabled, i == 1 || i == 15) << i;
    EXPECT_FALSE(main.mnuex_erinner().enabled);
    EXPECT_FALSE(main.mnuex_mess().visible);
    EXPECT_FALSE(main.Trennlinie1().enabled);
    EXPECT_FALSE(main.maus(6).enabled);
    EXPECT_TRUE(main.maus(5).enabled);
    // The three popup menus are hidden at design, so none of them appears on the menu bar.
    for (forms::Menu* popup : {&main.mnumaus(), &main.mnumaus2(), &main.mnumaus3()})
        EXPECT_FALSE(popup->visible) << popup->name().toStdString();
    // Panels that open later are hidden; the week view, strip, calendar and entry panel show.
    for (forms::Control* hidden : std::initializer_list<forms::Control*>{
             &main.Frame5(0), &main.Frame5(1), &main.Frame5(2), &main.Frame8(), &main.Frame4(), &main.Frame14(),
             &main.Frame11(), &main.Frame15(), &main.Frame12(), &main.MonthView1(), &main.File1(), &main.List1(),
             &main.Label6(0), &main.Image4(0), &main.Image4(15), &main.Image12(1), &main.Label21()})
        EXPECT_FALSE(hidden->visible) << hidden->name().toStdString() << hidden->index();
    for (forms::Control* shown : std::initializer_list<forms::Control*>{
             &main.Frame20(), &main.Frame7(), &main.Frame3(), &main.Frame2(1), &main.Frame1(7), &main.Frame6()})
        EXPECT_TRUE(shown->visible) << shown->name().toStdString();
    // Entry panel: locked fields, disabled recall button.
    EXPECT_TRUE(main.Text20(1).locked);
    EXPECT_TRUE(main.Text20(2).locked);
    EXPECT_EQ(main.Text20(1).max_length, 60);
    EXPECT_EQ(main.Text20(2).max_length, 500);
    EXPECT_FALSE(main.Command10().enabled);
    // The style the design gives Combo1 is 2.
    EXPECT_EQ(main.Combo1().style, 2);
    // Options selected at design.
    EXPECT_TRUE(main.Option1(1).value());
    EXPECT_TRUE(main.Option2(1).value());
    EXPECT_TRUE(main.Option3(1).value());
    EXPECT_FALSE(main.Option3(2).value());
    // The file list shows only files matching *.tkx.
    EXPECT_EQ(main.File1().pattern, QStringLiteral("*.tkx"));
    // The Command1 tags are the strings "0" and "1", not numbers.
    EXPECT_EQ(main.Command1(1).tag, QStringLiteral("0"));
    EXPECT_EQ(main.Command1(2).tag, QStringLiteral("1"));
    EXPECT_EQ(main.Text5(1).text(), QStringLiteral("Text"));
    EXPECT_EQ(main.Text5(1).fore_color, 8421504);
    // The scroll bar runs from 1 to 128, starts at 1 and moves 10 on a large change.
    EXPECT_EQ(main.VScroll1().min(), 1);
    EXPECT_EQ(main.VScroll1().max(), 128);
    EXPECT_EQ(main.VScroll1().value(), 1);
    EXPECT_EQ(main.VScroll1().large_change, 10);
}

// Timer1 and Timer2 run from load on; Timer3 has an interval but stays off. Intervals are in
// milliseconds, so Timer1 fires once a minute.
TEST_F(MainDesignTest, Timers)
{
    main.load();
    EXPECT_EQ(main.Timer1().interval(), 60000);
    EXPECT_TRUE(main.Timer1().is_enabled());
    EXPECT_EQ(main.Timer2().interval(), 1500);
    EXPECT_TRUE(main.Timer2().is_enabled());
    EXPECT_EQ(main.Timer3().interval(), 600);
    EXPECT_FALSE(main.Timer3().is_enabled());
}

TEST_F(MainDesignTest, EveryImageHasOneOfOurPictures)
{
    main.load();
    // Every Image control must carry a picture. The static_cast is sound only because kind() was
    // checked on the line before.
    for (const auto& c : main.controls()) {
        if (c->kind() == forms::Kind::Image) {
            EXPECT_FALSE(static_cast<forms::Image&>(*c).picture.isEmpty()) << c->name().toStdString() << c->index();
        }
    }
    // Image4(0) holds the today header while the other day headers use the plain one; Image4(9) is
    // a collapse button.
    EXPECT_EQ(main.Image4(2).picture, pictures::day_header);
    EXPECT_EQ(main.Image4(0).picture, pictures::day_header_today);
    EXPECT_EQ(main.Image4(9).picture, pictures::collapse_button);
    EXPECT_EQ(main.Image12(7).picture, pictures::day_strip_7);
    // Command6 is a command button, not an Image, so the loop above does not cover its picture; it
    // is checked here on its own.
    EXPECT_EQ(main.Command6(1).picture, pictures::lock_confirm);
}

} // namespace
} // namespace planner::test

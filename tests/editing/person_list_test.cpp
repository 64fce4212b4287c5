// The appointment list of one person, opened from the field popup; and the search and the
// list through a person's gestures.
#include "editing/search_fixture.h"
#include "platform/printer/printer.h"
#include "store/dateien.h"

using namespace planner;

namespace {

// Fixture over the search fixture whose popup handler makes every right click on a week cell
// choose the listing entry. Its helper list_from reaches the person's list only through that
// handler.
class PersonListTest : public test::SearchTest {
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // Each popup named mnumaus is answered with main.maus(9) without showing a menu. That is
        // the entry that list_from's right click depends on.
        forms::headless().on_popup(QStringLiteral("mnumaus"),
                                   [](forms::Menu&) -> forms::Menu* { return &main.maus(9); });
    }

    // Right click on the cell, "alle Termine anzeigen"; fn runs while the list is shown.
    void list_from(int column, int index, std::function<void()> fn)
    {
        // The answer for the dateien form has to be registered before the right click, because the
        // list is shown during the click and fn runs inside it. A failed ASSERT inside fn ends
        // only the lambda.
        answer(QStringLiteral("dateien"), [fn](forms::Form&) { fn(); });
        ASSERT_TRUE(forms::user::right_click(main.week_cell(column, index)));
    }
};

// Cells run 20 to a day from Monday and 15 minutes apart from 08:00, so Thursday 10:00 is 3 * 20 +
// 9 = 69.
const int thursday_1000 = 3 * 20 + 9;

TEST_F(PersonListTest, EveryAppointmentWhoseNameHoldsTheNameIsListed)
{
    // The four leading digits are minutes since midnight: 0600 is shown as 10:00, 0660 as 11:00
    // and 0540 as 09:00.
    store(1, 49, 4, QStringLiteral("0600-1Meier|Kontrolle"));
    store(2, 2, 2, QStringLiteral("0660-1Dr.\u00A0Meier"));
    store(5, 50, 1, QStringLiteral("0540-3Meierhofer#30"));
    // This Wednesday entry of column 3 is absent from the expected list below.
    store(3, 49, 3, QStringLiteral("0600-7Meier"));
    QStringList listed;
    QString heading;
    double left = 0, top = 0;
    list_from(1, thursday_1000, [&] {
        listed = lines(dateien.List1());
        heading = dateien.Label3().caption;
        left = dateien.left();
        top = dateien.top();
        ASSERT_TRUE(forms::user::click(dateien.Command1(1)));
    });
    // Each name is lower-cased after two spaces and padded to 25 characters; "meier" takes 5 + 20.
    // The "|Kontrolle" and "#30" tails are left out.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("  meier") + vb::space(20) + QStringLiteral("04.12.08     10:00"),
                                   QStringLiteral("  dr.\u00A0meier") + vb::space(16) + QStringLiteral("06.01.09     11:00"),
                                   QStringLiteral("  meierhofer") + vb::space(15) + QStringLiteral("08.12.08     09:00")}));
    // The heading keeps the case of the clicked cell and drops the text after "|".
    EXPECT_EQ(heading, QStringLiteral("Meier"));
    // The list window is centred on the main window in both directions.
    EXPECT_EQ(left, main.left() + (main.width() - dateien.width()) / 2);
    EXPECT_EQ(top, main.top() + (main.height() - dateien.height()) / 2);
    EXPECT_FALSE(dateien.visible());
    EXPECT_EQ(int(form_call_mode), 0); // the entry the listing opened is closed
    EXPECT_TRUE(errors.empty());
}

// A name longer than 20 characters is cut to 20 and then padded to 25.
// "Müller-Lüdenscheidt-Hohenstein" keeps its first 20 characters and gets 5 spaces.
TEST_F(PersonListTest, TheNameColumnIsTwentyFiveCharactersWide)
{
    const struct {
        QString stored;
        QString line;
        QString heading;
    } cases[] = {
        {QStringLiteral("0600-1Müller-Lüdenscheidt-Hohenstein"),
         QStringLiteral("  müller-lüdenscheidt-") + vb::space(5) + QStringLiteral("04.12.08     10:00"),
         QStringLiteral("Müller-Lüdenscheidt-Hohenstein")},
        // an appointment off the slot grid is searched by its name; the heading shows the
        // name as the cell holds it
        {QStringLiteral("0600-106:07 Huber"), QStringLiteral("  06:07 huber") + vb::space(14) + QStringLiteral("04.12.08     10:00"),
         QStringLiteral("06:07 Huber")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        // The store is emptied so each listing holds only its own case's entry.
        year_records.reset();
        store(1, 49, 4, c.stored);
        QStringList listed;
        QString heading;
        list_from(1, thursday_1000, [&] {
            listed = lines(dateien.List1());
            heading = dateien.Label3().caption;
            forms::user::click(dateien.Command1(1));
        });
        EXPECT_EQ(listed, QStringList{c.line});
        EXPECT_EQ(heading, c.heading);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PersonListTest, PrintingHandsOnTheLinesNotMarked)
{
    store(1, 49, 4, QStringLiteral("0600-1Meier"));
    store(1, 49, 5, QStringLiteral("0600-1Meier"));
    store(1, 50, 1, QStringLiteral("0600-1Meier"));
    QStringList handed;
    list_from(1, thursday_1000, [&] {
        ASSERT_EQ(dateien.List1().list_count(), 3);
        dateien.List1().set_selected(1, true);
        // the window unloads itself; its controls live on until the gesture ends
        forms::ListBox& lines_handed = dateien.List2();
        const QStringList all = lines(dateien.List1());
        ASSERT_TRUE(forms::user::click(dateien.Command1(2)));
        handed = lines(lines_handed);
        EXPECT_EQ(handed, (QStringList{all[0], all[2]}));
    });
    // Printing closes the list window as well as hiding it.
    EXPECT_FALSE(dateien.loaded());
    // the appointment card of the lines handed on
    ASSERT_EQ(prn::printed_documents().size(), 1u);
    // The printed document is cleared so it does not carry into later tests.
    prn::printed_documents().clear();
}

TEST_F(PersonListTest, SearchAndListThroughAPersonsGestures)
{
    store(1, 49, 4, QStringLiteral("0600-1Meier"));
    // Column 4 is listed under group 2, which is why both group buttons are enabled next, so the
    // search can switch groups.
    store(4, 50, 2, QStringLiteral("0615-1Meier|Kontrolle")); // group 2, Tuesday 9 December 10:15
    for (int g = 1; g <= 2; ++g)
        main.Command2(g).enabled = true;

    ASSERT_TRUE(forms::user::click(main.Command5(3)));
    ASSERT_TRUE(forms::user::type(main.Text1(), QStringLiteral("mei")));
    // Typing "mei" finds both Meier entries although they sit in different columns and weeks.
    ASSERT_EQ(main.List3().list_count(), 2);
    // Item 1 is the second hit; the jump to week 50 and group 2 shows it is the Tuesday entry.
    ASSERT_TRUE(forms::user::choose(main.List3(), 1));
    EXPECT_EQ(int(day_grid(6)), 50);
    EXPECT_EQ(int(current_group), 2);
    EXPECT_EQ(main.Text20(1).text(), QStringLiteral("Meier"));
    EXPECT_EQ(main.Text20(2).text(), QStringLiteral("Kontrolle"));
    // Half a second is one tick of the 500 ms Timer2 set by the fixture, after which the found
    // cell 20 + 10 (Tuesday 10:15) has back colour 0.
    forms::headless().advance(500);
    EXPECT_EQ(main.Label1(20 + 10).back_color, 0);
    ASSERT_TRUE(forms::user::click(main.Command8()));

    QStringList listed;
    list_from(1, 20 + 10, [&] {
        listed = lines(dateien.List1());
        ASSERT_TRUE(forms::user::click(dateien.Command1(1)));
    });
    EXPECT_EQ(listed.size(), 2);
    EXPECT_EQ(int(form_call_mode), 0);
    // After the list closes, the name box is emptied and locked.
    EXPECT_EQ(name().text(), QString());
    EXPECT_TRUE(name().locked);
    EXPECT_TRUE(main.Frame12().visible);
    EXPECT_TRUE(errors.empty());
}

} // namespace

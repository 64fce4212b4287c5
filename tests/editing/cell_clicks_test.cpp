/*
 * Tests of how the main form's week cells and day headers react to mouse-down and click: which
 * cell and column get recorded, when a click opens an entry, only closes one or changes nothing,
 * and when the day popup opens. The fixture shows the form and answers two prompts: the day popup
 * is counted and returns maus3 as the chosen item, and the overview form notes state_flags(0) and
 * presses its Command1. is_open reads an open entry from form_call_mode and state_flags(0) and
 * (1).
 */
#include "editing/entry_fixture.h"
#include "views/overview.h"

using namespace planner;
namespace user = forms::user;

namespace {

class CellClicks : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        main.show();
        forms::headless().on_popup(QStringLiteral("mnumaus3"), [this](forms::Menu&) {
            ++day_popups;
            return &main.maus3();
        });
        answer(QStringLiteral("overview"), [this](forms::Form&) {
            flag_in_overview = state_flags(0);
            forms::user::click(overview.Command1());
        });
    }
    static bool is_open(int column, int index)
    {
        // An entry counts as open when form_call_mode is 1 or more and state_flags hold the cell
        // in 0 and the column in 1.
        return form_call_mode >= 1 && state_flags(0) == index && state_flags(1) == column;
    }
    int day_popups = 0;
    int flag_in_overview = -1; // state_flags(0) while the day overview was open
};

// ---- mouse-down --------------------------------------------------------------------------------

TEST_F(CellClicks, MouseDownRecordsCellAndColumnForEveryButton)
{
    const struct {
        int column, index, button, mode;
    } cases[] = {{1, 5, 1, 0}, {2, 27, 4, 0}, {3, 137, 1, 0}, {2, 44, 2, -1}, {3, 61, 2, -1}};
    for (const auto& c : cases) {
        form_call_mode = c.mode;
        ASSERT_TRUE(user::mouse_down(main.week_cell(c.column, c.index), c.button));
        EXPECT_EQ(int(selected_column), c.column);
        EXPECT_EQ(int(selected_cell), c.index);
        EXPECT_EQ(int(form_call_mode), c.mode); // field-lock mode: recorded, nothing opened
    }
}

TEST_F(CellClicks, WhileAnEntryIsOpenTheSelectionStaysOnTheOpenCell)
{
    ASSERT_TRUE(click(2, cell(3, 4)));
    ASSERT_TRUE(user::type(main.Text20(1), QStringLiteral("Meier")));
    // Neither button moves the selection away from the open cell while a name is being typed.
    for (int button : {1, 2}) {
        ASSERT_TRUE(user::mouse_down(main.Label1(cell(5, 9)), button));
        EXPECT_EQ(int(selected_column), 2);
        EXPECT_EQ(int(selected_cell), cell(3, 4));
    }
}

// ---- click routing -------------------------------------------------------------------------------

TEST_F(CellClicks, AClickWhileAnEntryIsOpenOnlyClosesItASecondClickOpens)
{
    ASSERT_TRUE(click(1, cell(1, 5)));
    ASSERT_TRUE(is_open(1, cell(1, 5)));

    // This click only closes the open entry: the mode drops to 0 and the time label empties; the
    // next click on the same cell opens it.
    ASSERT_TRUE(click(3, cell(4, 2)));
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_EQ(main.Label20(0).caption, "");
    EXPECT_NE(main.Label3(cell(4, 2)).back_color, 0);
    EXPECT_EQ(main.Label1(cell(1, 5)).back_color, test::orange);

    ASSERT_TRUE(click(3, cell(4, 2)));
    EXPECT_TRUE(is_open(3, cell(4, 2)));
    EXPECT_EQ(int(state_flags(2)), 4);
}

TEST_F(CellClicks, AClickWhileTypingChangesNothing)
{
    ASSERT_TRUE(click(1, cell(1, 5)));
    ASSERT_TRUE(user::type(main.Text20(1), QStringLiteral("Meier")));
    ASSERT_TRUE(click(2, cell(2, 7)));
    EXPECT_TRUE(is_open(1, cell(1, 5)));
    // Mode 2 marks typing; the typed name and the open cell's time, 09:00, stay.
    EXPECT_EQ(int(form_call_mode), 2);
    EXPECT_EQ(main.Text20(1).text(), "Meier");
    EXPECT_EQ(main.Label20(0).caption, "09:00");
}

TEST_F(CellClicks, FieldLockModeOpensLikeIdle)
{
    form_call_mode = -1;
    ASSERT_TRUE(click(2, cell(6, 1)));
    EXPECT_TRUE(is_open(2, cell(6, 1)));
    // From -1 the click opens the entry, leaving mode 1 as it would from idle.
    EXPECT_EQ(int(form_call_mode), 1);
}

TEST_F(CellClicks, ASubStationOpensOnlyEmptyCells)
{
    station_role() = QStringLiteral("sub");
    const QString shown[] = {QStringLiteral("Meier"), cellstr::marker(), QStringLiteral("gesperrt")};
    // A name, the marker and a lock all keep the sub station from opening; only the empty caption
    // opens.
    for (const QString& caption : shown) {
        main.Label1(cell(2, 3)).caption = caption;
        ASSERT_TRUE(click(1, cell(2, 3)));
        EXPECT_EQ(int(form_call_mode), 0) << caption.toStdString();
    }
    main.Label1(cell(2, 3)).caption.clear();
    ASSERT_TRUE(click(1, cell(2, 3)));
    EXPECT_TRUE(is_open(1, cell(2, 3)));
}

TEST_F(CellClicks, RowsBelowAShortDayOpenNothing)
{
    // With 15-minute rows from 08:00, row 9 is 10:00, the day end, and row 12 lies past it.
    day_grid(3) = 600; // 08:00 .. 10:00: nine rows carry a time
    tksubs.zeitbalken(day_grid(2));
    ASSERT_TRUE(click(1, cell(3, 12)));
    EXPECT_EQ(int(form_call_mode), 0);
    ASSERT_TRUE(click(1, cell(3, 9)));
    EXPECT_EQ(main.Label20(0).caption, "10:00");
}

// ---- day popup -----------------------------------------------------------------------------------

TEST_F(CellClicks, OnlyTheRightButtonOnADayHeaderOpensTheDayPopup)
{
    ASSERT_TRUE(user::mouse_down(main.Label4(3), forms::button_left));
    EXPECT_EQ(day_popups, 0);
    ASSERT_TRUE(user::mouse_down(main.Label4(3), forms::button_right));
    EXPECT_EQ(day_popups, 1);
    // The header's index, 3, is the popup's day, and the overview opens with state_flags(0) set to
    // it.
    EXPECT_EQ(main.day_popup_day, 3);
    EXPECT_EQ(flag_in_overview, 3);
    EXPECT_EQ(int(state_flags(0)), 0); // "<< zurück" clears it
}

TEST_F(CellClicks, TheDayPopupKeepsTheOpenCell)
{
    ASSERT_TRUE(click(2, cell(4, 6)));
    ASSERT_TRUE(user::mouse_down(main.Label4(6), forms::button_right));
    EXPECT_EQ(day_popups, 1);
    EXPECT_EQ(main.day_popup_day, 6);
    EXPECT_EQ(int(state_flags(0)), cell(4, 6));

    // Command4(1) then leaves cell(4, 6) orange and the cell with index 6, the day's number,
    // unmarked.
    ASSERT_TRUE(user::click(main.Command4(1)));
    EXPECT_EQ(main.Label2(cell(4, 6)).back_color, test::orange);
    EXPECT_NE(main.Label2(6).back_color, test::orange);
}

} // namespace

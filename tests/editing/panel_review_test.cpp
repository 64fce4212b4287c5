// The entry panel's key filter over every code, edits that keep what was loaded, and the
// open cell as the only target of accept.
#include "editing/entry_fixture.h"

#include <set>

using namespace planner;
namespace user = forms::user;

namespace {

class PanelReview : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        main.show();
        delete_warning() = 0;
    }
    static forms::TextBox& field(int i) { return main.Text20(i); }
    static void caret_to_end(forms::TextBox& f)
    {
        f.sel_start = int(f.text().size());
        f.sel_length = 0;
    }
};

TEST_F(PanelReview, KeyFilterAcceptsExactlyItsCharactersOfCodePage1252)
{
    // 36..122, Backspace, Enter, blank, "!", and € Ä Ö Ü ä ö ü by their code page 1252 codes
    std::set<int> accepted{8, 13, 32, 33, 128, 196, 214, 220, 228, 246, 252};
    for (int code = 36; code <= 122; ++code)
        accepted.insert(code);
    ASSERT_TRUE(click(1, cell(1, 5)));
    for (int code = 0; code <= 255; ++code) {
        form_call_mode = 1;
        main.entry_changed = false;
        int key = code;
        main.Text20_KeyPress(1, key);
        const bool passes = accepted.count(code) > 0;
        EXPECT_EQ(key, passes ? code : 0) << code;
        EXPECT_EQ(int(form_call_mode), passes ? 2 : 1) << code;
        EXPECT_EQ(main.entry_changed, passes) << code;
    }
}

TEST_F(PanelReview, TypingAndPastingKeepTheLoadedTextThatCannotBeTyped)
{
    week_records(1, 1, 5) = QStringLiteral("0540-1Weiß|Straße {2}");
    ASSERT_TRUE(click(1, cell(1, 5)));
    caret_to_end(field(1));
    ASSERT_TRUE(user::type(field(1), QStringLiteral("er")));
    EXPECT_EQ(field(1).text(), "Weißer");
    ASSERT_TRUE(user::paste(field(1), QStringLiteral("ß#x")));
    EXPECT_EQ(field(1).text(), "Weißerx"); // the pasted text is cleaned, the loaded one kept

    caret_to_end(field(2));
    ASSERT_TRUE(user::paste(field(2), QStringLiteral(" \"3\"")));
    EXPECT_EQ(field(2).text(), "Straße {2} 3");

    ASSERT_TRUE(user::click(main.Command4(2)));
    EXPECT_EQ(week_records(1, 1, 5), "0540-1Weißerx|Straße {2} 3");
}

TEST_F(PanelReview, AfterACleanedPasteTheCaretFollowsThePastedText)
{
    ASSERT_TRUE(click(1, cell(1, 5)));
    ASSERT_TRUE(user::type(field(1), QStringLiteral("AB")));
    ASSERT_TRUE(user::paste(field(1), QStringLiteral("C|D")));
    EXPECT_EQ(field(1).text(), "ABCD");
    EXPECT_EQ(field(1).sel_start, 4);
    ASSERT_TRUE(user::type(field(1), QStringLiteral("E")));
    EXPECT_EQ(field(1).text(), "ABCDE");
}

TEST_F(PanelReview, AcceptActsOnTheOpenCellWhateverWasClickedMeanwhile)
{
    int field_popups = 0;
    forms::headless().on_popup(QStringLiteral("mnumaus"), [&](forms::Menu&) -> forms::Menu* {
        ++field_popups;
        return nullptr;
    });
    forms::headless().on_popup(QStringLiteral("mnumaus3"), [](forms::Menu&) -> forms::Menu* { return nullptr; });
    week_records(1, 1, 5) = QStringLiteral("0540-1Meier");
    week_records(3, 4, 2) = QStringLiteral("0495-1Huber");
    const int other = cell(4, 2);

    // a new name typed, then clicks on another cell and a day header
    ASSERT_TRUE(click(1, cell(1, 5)));
    field(1).sel_start = 0;
    field(1).sel_length = int(field(1).text().size());
    ASSERT_TRUE(user::type(field(1), QStringLiteral("Schulz")));
    ASSERT_TRUE(user::right_click(main.Label3(other)));
    ASSERT_TRUE(click(3, other));
    ASSERT_TRUE(user::mouse_down(main.Label4(6), forms::button_right));
    EXPECT_EQ(field_popups, 0);
    ASSERT_TRUE(user::click(main.Command4(2)));
    EXPECT_EQ(week_records(1, 1, 5), "0540-1Schulz");
    EXPECT_EQ(week_records(3, 4, 2), "0495-1Huber");
    EXPECT_EQ(main.Label1(cell(1, 5)).back_color, test::orange);
    EXPECT_NE(main.Label3(other).back_color, test::orange);

    // the name cut out, another cell touched: the open cell's appointment goes
    ASSERT_TRUE(click(1, cell(1, 5)));
    field(1).sel_start = 0;
    field(1).sel_length = int(field(1).text().size());
    ASSERT_TRUE(user::paste(field(1), QString()));
    EXPECT_EQ(int(form_call_mode), 2);
    ASSERT_TRUE(user::right_click(main.Label3(other)));
    ASSERT_TRUE(click(3, other));
    ASSERT_TRUE(user::click(main.Command4(2)));
    EXPECT_EQ(week_records(1, 1, 5), "");
    EXPECT_EQ(week_records(3, 4, 2), "0495-1Huber");
    EXPECT_EQ(int(form_call_mode), 0);
}

TEST_F(PanelReview, AcceptOnTheIdlePanelNeverStoresIntoTheLastOpenedCell)
{
    // the last opened cell was a double appointment: its ticked box is the panel's memory
    week_records(1, 1, 5) = QStringLiteral("0540-2Meier");
    main.Label1(cell(1, 5)).tag = QStringLiteral("2");
    for (int mode : {-1, 7}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(click(1, cell(1, 5)));
        ASSERT_EQ(int(state_flags(6)), 1);
        ASSERT_TRUE(user::click(main.Command4(1)));
        form_call_mode = mode; // the lock-range frame closed, or a redraw left by an error
        ASSERT_TRUE(user::click(main.Command4(2)));
        EXPECT_EQ(week_records(1, 1, 5), "0540-2Meier");
        EXPECT_EQ(int(data_changed), 0);
        EXPECT_EQ(int(form_call_mode), 0);
        EXPECT_TRUE(main.Command5(1).enabled);
    }
}

} // namespace

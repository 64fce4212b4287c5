// Renaming a group from its button and a column from the column popup; the names reach the
// settings file through "Daten  speichern" and the autosave.
#include "editing/entry_fixture.h"
#include "platform/vb/colour.h"
#include "settings/einstell.h"
#include "store/dateien.h"
#include "support/started_program.h"
#include "views/arzt2.h"

#include <QDir>

using namespace planner;

namespace {

// Fixture that reads the colours, shows the main window, then lays out the group buttons and
// column labels that the renaming tests start from.
class Renaming : public test::EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        tksubs.farben();
        main.show();
        tksubs.gruppen();
        tksubs.docinlabels();
    }

    // Text11 serves group and column renaming alike. Its tag tells them apart: "1" for group 1,
    // "name" for a column.
    static forms::TextBox& name_box() { return main.Text11(); }
    static bool right_click_group(int g) { return forms::user::right_click(main.Command2(g)); }
    // Replaces the box's text as a person does: select all, type.
    static void retype(const QString& text)
    {
        // The whole text is selected first so typing replaces it instead of inserting.
        name_box().sel_start = 0;
        name_box().sel_length = int(name_box().text().size());
        ASSERT_TRUE(forms::user::type(name_box(), text));
    }
    // The window counts as locked only when both Command5(0) and Frame1(1) are disabled, as they
    // are while the rename box is open.
    static bool window_locked() { return !main.Command5(0).enabled && !main.Frame1(1).enabled; }
};

TEST_F(Renaming, RightClickOnAGroupButtonOpensTheBoxAndAcceptStoresTheTrimmedName)
{
    ASSERT_TRUE(right_click_group(1));
    const forms::CommandButton& group = main.Command2(1);
    EXPECT_TRUE(main.Frame11().visible);
    EXPECT_EQ(main.Frame11().left, group.left);
    // The box opens at the group button's left, 300 below its top.
    EXPECT_EQ(main.Frame11().top, group.top + 300);
    EXPECT_EQ(main.Label19().caption, "Name für Termingruppe ändern");
    EXPECT_EQ(name_box().text(), "Gruppe-1");
    EXPECT_EQ(name_box().tag, "1");
    EXPECT_EQ(name_box().back_color, vb::vb_window_background);
    EXPECT_EQ(name_box().fore_color, 0);
    EXPECT_TRUE(name_box().has_focus());
    EXPECT_TRUE(window_locked());
    EXPECT_FALSE(main.Command2(1).enabled);

    // Accepting trims the spaces and turns double quotes into single ones, giving "Praxis 'Nord'".
    retype(QStringLiteral("  Praxis \"Nord\"  "));
    // Enter (key 13) only moves the focus to the accept button; the name is stored by the click
    // that follows.
    ASSERT_TRUE(forms::user::key(name_box(), 13));
    EXPECT_TRUE(main.Command11(1).has_focus());
    ASSERT_TRUE(forms::user::click(main.Command11(1)));
    EXPECT_EQ(main.Command2(1).caption, "Praxis 'Nord'");
    EXPECT_EQ(Arzt2.Command2(1).caption, "Praxis 'Nord'");
    EXPECT_EQ(group_table(1, 0), "Praxis 'Nord'");
    // A mark of "1" means the settings are still unsaved; saving returns it to "".
    EXPECT_EQ(settings_changed_mark(), "1");
    EXPECT_FALSE(main.Frame11().visible);
    EXPECT_TRUE(main.Command5(0).enabled);
    EXPECT_TRUE(main.Command2(1).enabled);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Renaming, CancelLeftClickClientAndPastWeekChangeNothing)
{
    ASSERT_TRUE(right_click_group(1));
    retype(QStringLiteral("Anders"));
    // Command11(2) closes the box and leaves the name, table and mark as they were.
    ASSERT_TRUE(forms::user::click(main.Command11(2)));
    EXPECT_FALSE(main.Frame11().visible);
    EXPECT_TRUE(main.Command5(0).enabled);
    EXPECT_EQ(main.Command2(1).caption, "Gruppe-1");
    EXPECT_EQ(group_table(1, 0), "Gruppe-1");
    EXPECT_EQ(settings_changed_mark(), "");

    const struct {
        const char* name;
        std::function<void()> setup;
        int button;
    } refused[] = {
        {"left click", [] {}, forms::button_left},
        {"client station", [] { station_role() = QStringLiteral("client1"); }, forms::button_right},
        {"past week shown", [] { view_mode() = 1; view_change_state() = 1; }, forms::button_right},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // The setups are not undone, so each case also runs with the state left by the cases
        // before it.
        r.setup();
        // The mouse_down call is used so a left button can be sent too; its result is not checked.
        forms::user::mouse_down(main.Command2(1), r.button);
        EXPECT_FALSE(main.Frame11().visible);
        EXPECT_TRUE(main.Command5(0).enabled);
    }
}

TEST_F(Renaming, ColumnNameFromTheColumnPopup)
{
    current_group = 2;
    // Column labels are redrawn for group 2, so the box edits group 2's row of group_table.
    tksubs.docinlabels();
    // Group 1's name for column 2 is kept to check that renaming touches only the current group.
    const QString other = group_table(1, 2);
    ASSERT_TRUE(test::right_click_choosing(main.Label12(3), QStringLiteral("mnumaus2"), &main.maus2(0))); // Wednesday's column 2
    EXPECT_EQ(main.Label19().caption, "Name eingeben");
    EXPECT_EQ(main.Frame11().left, main.Frame1(3).left);
    EXPECT_EQ(main.Frame11().top, 1660);
    EXPECT_EQ(name_box().back_color, column_colour(2));
    // The box takes the column's back colour and the fore colour of its colour label in the
    // settings.
    EXPECT_EQ(name_box().fore_color, einstell.Label3(column_colour_index(2)).fore_color);
    EXPECT_EQ(name_box().text(), group_table(2, 2));
    EXPECT_EQ(name_box().tag, "name");
    EXPECT_TRUE(window_locked());
    retype(QStringLiteral("Labor"));
    ASSERT_TRUE(forms::user::click(main.Command11(1)));
    EXPECT_EQ(group_table(2, 2), "Labor");
    // All seven day labels of column 2 show the new name.
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(main.Label12(d).caption, "Labor") << d;
    EXPECT_EQ(group_table(1, 2), other);
    EXPECT_EQ(settings_changed_mark(), "1");
}

TEST_F(Renaming, BoxOverTheLastDayStaysInsideTheWeekView)
{
    screen_inches() = QStringLiteral("15");
    main.check_format();
    main.label_width(99);
    const double view = main.Frame20().width;
    // The 15-inch format with label width 99 puts the box, placed over day 7, past the right edge
    // of the view.
    ASSERT_GT(main.Frame1(7).left + main.Frame11().width, view);
    selected_cell = 7;
    selected_column = 1;
    // Calling changename directly opens the box for the selected cell 7, column 1, without a
    // popup.
    main.changename();
    // The box is pulled left until its right edge meets the view's 15000 width.
    EXPECT_EQ(main.Frame11().left + main.Frame11().width, view);
    EXPECT_EQ(view, 15000);
}

// Through the real start-up, without tk.ini.
class RenamingSaved : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0))); // Wednesday, week 49
    }

    // This helper presses Enter before accepting, as a person would.
    static void rename_group_1(const QString& text)
    {
        ASSERT_TRUE(forms::user::right_click(main.Command2(1)));
        main.Text11().sel_start = 0;
        main.Text11().sel_length = int(main.Text11().text().size());
        ASSERT_TRUE(forms::user::type(main.Text11(), text));
        ASSERT_TRUE(forms::user::key(main.Text11(), 13));
        ASSERT_TRUE(forms::user::click(main.Command11(1)));
    }
    // tk.ini separates its lines with CR LF.
    QStringList ini_lines() const { return read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n")); }
};

TEST_F(RenamingSaved, SaveMenuWritesTheNamesWhenNoAppointmentChanged)
{
    start();
    rename_group_1(QStringLiteral("Praxis Nord"));
    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    ASSERT_EQ(save_window_texts.size(), 1u);
    EXPECT_EQ(save_window_texts[0], "Daten werden gespeichert !");
    const QStringList lines = ini_lines();
    ASSERT_GE(lines.size(), 21);
    EXPECT_EQ(lines[1], "2,\"Praxis Nord\",\"Gruppe\",\"Gruppe-2\",\"Gruppe-3\"");
    EXPECT_TRUE(lines[20].startsWith("11,\"Praxis Nord\"")) << lines[20].toStdString();
    EXPECT_EQ(settings_changed_mark(), "");

    // Starting again reads the names back from tk.ini into both windows' buttons.
    start();
    EXPECT_EQ(main.Command2(1).caption, "Praxis Nord");
    EXPECT_EQ(Arzt2.Command2(1).caption, "Praxis Nord");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(RenamingSaved, AutosaveWritesTheNamesOnlyWhenRenamed)
{
    start();
    const size_t boxes = messages.size();
    // 31 minutes pass with nothing renamed, and no tk.ini is written.
    forms::headless().advance(31 * 60000);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("tk.ini"))));
    rename_group_1(QStringLiteral("Praxis Nord"));
    forms::headless().advance(31 * 60000);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("tk.ini"))));
    EXPECT_EQ(settings_changed_mark(), "");
    // The autosave shows no message box.
    EXPECT_EQ(messages.size(), boxes);
}

} // namespace

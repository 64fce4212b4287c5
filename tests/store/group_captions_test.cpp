// Colour tables, column captions and group buttons.
#include "settings/einstell.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

namespace planner::test {
namespace {

using GroupCaptions = PlannerTest;

// Palette slots 0 and 13 are set to 7 first, so the last checks show that farben writes only slots
// 1 to 12 and leaves both ends as they were.
TEST_F(GroupCaptions, PaletteFromTheHiddenLabels)
{
    cell_palette(0) = 7;
    cell_palette(13) = 7;
    tksubs.farben();
    const Long expected[] = {192,     16711935, 192,      16711935, 16711935, 12632256,
                             12632256, 16777215, 8421504, 16777215, 33023,    65280};
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(cell_palette(i), expected[i - 1]) << i;
    EXPECT_EQ(cell_palette(0), 7);
    EXPECT_EQ(cell_palette(13), 7);
    // The same farben call also sets the continuation marker, to three copies of the character
    // 0xAE.
    EXPECT_EQ(continuation_marker(), QString(3, QChar(0xAE)));
}

TEST_F(GroupCaptions, SubStationDrawsNamesInTheirCellColour)
{
    // With the station role "sub", slot 8 takes slot 1's value (192) instead of the value 16777215
    // that it gets in the test above.
    station_role() = QStringLiteral("sub");
    tksubs.farben();
    EXPECT_EQ(cell_palette(8), 192);
    EXPECT_EQ(cell_palette(8), cell_palette(1));
}

TEST_F(GroupCaptions, ColumnColoursFromTheSwatches)
{
    struct Case {
        Long index[3];
        Long colour[3];
        Long kept_index[3];
    };
    // Each case gives three swatch indexes, the colours they must yield and the indexes left
    // afterwards. Indexes repeat every six: 10 gives index 4's colour, 14 gives index 2's and 18
    // gives index 6's. In the last case, each bad index falls back to that column's default (4, 1,
    // 6), so its colours equal the first case's.
    const Case cases[] = {
        {{4, 1, 6}, {16711680, 16776960, 16777215}, {4, 1, 6}},
        {{10, 14, 17}, {16711680, 65280, 16512}, {10, 14, 17}}, // the rows repeat the six colours
        {{2, 18, 3}, {65280, 16777215, 65535}, {2, 18, 3}},
        // outside the swatches: the column's default swatch, no error 340
        {{0, 19, -3}, {16711680, 16776960, 16777215}, {4, 1, 6}},
    };
    for (const Case& c : cases) {
        for (int k = 1; k <= 3; ++k)
            column_colour_index(k) = c.index[k - 1];
        // An index outside the swatches must not throw.
        ASSERT_NO_THROW(tksubs.farben());
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(column_colour(k), c.colour[k - 1]) << c.index[k - 1];
            EXPECT_EQ(column_colour_index(k), c.kept_index[k - 1]) << c.index[k - 1];
        }
    }
    // farben reads from the settings form but must not show it.
    EXPECT_FALSE(einstell.visible()) << "the settings window is only loaded";
}

TEST_F(GroupCaptions, ColumnNamesOfTheCurrentGroupInEveryDay)
{
    group_table(2, 1) = QStringLiteral("Dr. A");
    // An empty name must still come through as an empty caption.
    group_table(2, 2) = QStringLiteral("");
    group_table(2, 3) = QStringLiteral("Labor");
    current_group = 2;
    tksubs.docinlabels();
    for (int d = 1; d <= 7; ++d) {
        EXPECT_EQ(main.Label11(d).caption, "Dr. A") << d;
        EXPECT_EQ(main.Label12(d).caption, "") << d;
        EXPECT_EQ(main.Label13(d).caption, "Labor") << d;
    }
}

TEST_F(GroupCaptions, GroupButtonsOfBothWindows)
{
    // Group 4's name is blanked below, to show that a button's caption is copied as it is and does
    // not decide whether the button is enabled.
    for (int g = 1; g <= 6; ++g)
        group_table(g, 0) = QStringLiteral("Gruppe-%1").arg(g);
    group_table(4, 0) = QString();
    struct Case {
        int columns;
        int enabled_groups;
    };
    // In these cases the number of enabled groups is the column count divided by three, rounded
    // down: 18 gives 6, 9 and 10 give 3, and 3 gives 1.
    for (const Case c : {Case{18, 6}, Case{9, 3}, Case{10, 3}, Case{3, 1}}) {
        column_count = c.columns;
        tksubs.gruppen();
        for (int g = 1; g <= 6; ++g) {
            // gruppen fills the buttons of the main window and of Arzt2 alike.
            forms::CommandButton* buttons[] = {&main.Command2(g), &Arzt2.Command2(g)};
            for (forms::CommandButton* b : buttons) {
                EXPECT_EQ(b->caption, group_table(g, 0)) << c.columns << " " << g;
                EXPECT_EQ(b->enabled, g <= c.enabled_groups) << c.columns << " " << g;
            }
        }
    }
    // Arzt2 is only loaded, not shown.
    EXPECT_FALSE(Arzt2.visible());
}

} // namespace
} // namespace planner::test

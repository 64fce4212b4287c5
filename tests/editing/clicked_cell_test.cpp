// "Termin löschen" from the field popup deletes the clicked appointment, not the one at the
// same time of the next day, in both editions.
#include "editing/network_fixture.h"
#include "editing/started_fixture.h"
#include "store/model.h"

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

class DeleteNextDay : public test::StartedProgram {};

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

} // namespace

// A network station moves an appointment between weeks while another station writes the same
// week files: both files keep the other station's appointments and the moved one is in one.
#include "editing/network_fixture.h"
#include "store/core/model.h"
#include "support/started_program.h"

#include <QDir>

using namespace planner;

namespace {

class NetworkMove : public test::NetworkStation {
protected:
    static void choose(int index, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.Label1(index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
};

TEST_F(NetworkMove, AMoveBetweenWeeksKeepsWhatAnotherStationWroteMeanwhile)
{
    struct Case {
        const char* other; // what the other station wrote after this station's start
        const char* week11_line;
        const char* week12_lines;
    } cases[] = {
        {"nothing", "", "12,1,660,\"-1Alpha\"\r\n"},
        {"Beta on Tuesday of week 11", "11,2,540,\"-1Beta\"\r\n", "12,1,660,\"-1Alpha\"\r\n"},
        {"Gamma on Monday of week 12", "", "12,1,600,\"-1Gamma\"\r\n12,1,660,\"-1Alpha\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        other_station(QStringLiteral("2026-11_01.tkx"), QStringLiteral("11,1,480,\"-1Alpha\"\r\n"));
        other_station(QStringLiteral("2026-12_01.tkx"), QString());
        start();
        ASSERT_EQ(main.Label1(cell(1, 8, 0)).caption, "Alpha");
        if (QByteArray(c.other).startsWith("Beta"))
            other_station(QStringLiteral("2026-11_01.tkx"),
                          QStringLiteral("11,1,480,\"-1Alpha\"\r\n11,2,540,\"-1Beta\"\r\n"));
        if (QByteArray(c.other).startsWith("Gamma"))
            other_station(QStringLiteral("2026-12_01.tkx"), QStringLiteral("12,1,600,\"-1Gamma\"\r\n"));

        choose(cell(1, 8, 0), 5);
        main.Label6_Click(2612);
        ASSERT_EQ(int(day_grid(6)), 12);
        choose(cell(1, 11, 0), 6);
        EXPECT_EQ(data_text(QStringLiteral("2026-11_01.tkx")), QStringLiteral("2026,11,1\r\n") + c.week11_line);
        EXPECT_EQ(data_text(QStringLiteral("2026-12_01.tkx")), QStringLiteral("2026,12,1\r\n") + c.week12_lines);
        EXPECT_EQ(main.Label1(cell(1, 11, 0)).caption, "Alpha");
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

// The target week is written first: while it cannot be written, the source file keeps the
// appointment, also at an exit given up; the exit writes both once the target can be written.
TEST_F(NetworkMove, ATargetThatCannotBeWrittenLeavesTheSourceFileAlone)
{
    const QString week11 = QStringLiteral("2026,11,1\r\n11,1,480,\"-1Alpha\"\r\n");
    other_station(QStringLiteral("2026-11_01.tkx"), QStringLiteral("11,1,480,\"-1Alpha\"\r\n"));
    start();
    QDir().mkpath(path(QStringLiteral("daten/2026-12_01.tkx"))); // a folder where the file goes
    choose(cell(1, 8, 0), 5);
    main.Label6_Click(2612);
    choose(cell(1, 11, 0), 6);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2026-12_01.tkx"))) << errors[0].toStdString();
    EXPECT_EQ(data_text(QStringLiteral("2026-11_01.tkx")), week11);
    EXPECT_EQ(main.Label1(cell(1, 11, 0)).caption, "Alpha");

    // still not writable at the exit, and the exit given up: the source file keeps it
    answer_message(8); // "abbrechen"
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    forms::headless().advance(2000);
    ASSERT_TRUE(forms::runtime().ended());
    EXPECT_EQ(data_text(QStringLiteral("2026-11_01.tkx")), week11);

    forms::runtime().clear_ended();
    start();
    ASSERT_EQ(main.Label1(cell(1, 8, 0)).caption, "Alpha");
    choose(cell(1, 8, 0), 5);
    main.Label6_Click(2612);
    choose(cell(1, 11, 0), 6);
    QDir(path(QStringLiteral("daten/2026-12_01.tkx"))).removeRecursively();
    answer_message(1);
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    forms::headless().advance(2000);
    EXPECT_TRUE(forms::runtime().ended());
    EXPECT_EQ(data_text(QStringLiteral("2026-11_01.tkx")), "2026,11,1\r\n");
    EXPECT_EQ(data_text(QStringLiteral("2026-12_01.tkx")), "2026,12,1\r\n12,1,660,\"-1Alpha\"\r\n");
    for (const QString& e : errors) // the failed target after each move and at the first exit
        EXPECT_TRUE(e.contains(QStringLiteral("2026-12_01.tkx"))) << e.toStdString();
}

} // namespace

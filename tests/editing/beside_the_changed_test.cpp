// A delete or a move takes the one appointment it was given and nothing beside it: an entry
// that overlaps a long appointment (a network merge or an older file leaves it so) outlives its
// delete; the other entry of a shared slot stays when the first one moves to another week; a
// move that would run past the grid's last slot is refused as a target without room. Both
// editions, compared by the week files' bytes.
#include "editing/network_fixture.h"
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "support/started_program.h"

#include <functional>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");
const QString week12 = QStringLiteral("2026-12_01.tkx");
const char* const editions[] = {"edition=netzversion\r\n", ""};

class BesideTheChanged : public test::NetworkStation {
public: // the tables' commands reach them
    static constexpr int tuesday_0800 = 20 + 1;
    static constexpr int tuesday_1000 = 20 + 9;

    // The entry lines of a week file; none when the file is gone.
    QString lines(const QString& week) const
    {
        return sys::exists(path(QStringLiteral("daten/") + week)) ? data_text(week).section(QStringLiteral("\r\n"), 1) : QString();
    }
    void start_with(const char* edition, const QString& w11)
    {
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), edition);
        other_station(week11, w11);
        other_station(week12, {});
        start();
        delete_warning() = 0;
        messages.clear();
        errors.clear();
    }
    static void save_single(const char* edition)
    {
        if (!*edition) {
            ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
        }
    }
};

// Alpha at Tuesday 08:00 (or off the slot grid at 08:05) for 45 minutes, deleted by the field
// popup or by clearing her name: every other entry of the day stays in the file, in its own
// slot, and the day shows what a rebuild shows.
TEST_F(BesideTheChanged, ADeleteKeepsEveryEntryThatOverlapsTheDeletedOne)
{
    const struct {
        const char* what;
        int alpha; // her start
        QString others, after; // after: the other entries as the file holds them then
    } cases[] = {
        {"Gamma at 08:15", 480, QStringLiteral("11,2,495,\"-1Gamma\"\r\n"), {}},
        {"Gamma at 08:15, Alpha off the grid", 485, QStringLiteral("11,2,495,\"-1Gamma\"\r\n"), {}},
        {"Gamma at 08:15 with her own hour", 480, QStringLiteral("11,2,495,\"-3Gamma#60\"\r\n"), {}},
        {"Gamma off the grid at 08:20, a lock at 08:30", 480,
         QStringLiteral("11,2,500,\"-1Gamma\"\r\n11,2,510,\"-7gesperrt\"\r\n"), {}},
        {"Gamma and Delta together at 08:15", 480, QStringLiteral("11,2,495,\"-1Gamma\"\r\n11,2,495,\"-1Delta\"\r\n"), {}},
        // a further slot that also holds Huber: Huber stays there as a one-slot appointment
        {"Huber in a further slot", 480, QStringLiteral("11,2,495,\"-4%1Huber|Kontrolle\"\r\n").arg(cellstr::marker()),
         QStringLiteral("11,2,495,\"-1Huber|Kontrolle\"\r\n")},
    };
    // clearing the name deletes a long appointment marked double; one of kind 3 it keeps
    const struct {
        const char* what;
        int kind;
        std::function<void()> act;
    } commands[] = {
        {"Termin löschen", kind_continuation, [] { BesideTheChanged::choose(tuesday_0800, 7); }},
        {"the name cleared", kind_continuation_double,
         [] {
             ASSERT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
             main.Text20(1).set_text(QString());
             main.Text20(2).set_text(QString());
             ASSERT_TRUE(forms::user::click(main.Command4(2)));
         }},
    };
    for (const char* edition : editions)
        for (const auto& command : commands)
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(*edition ? "network: " : "single-user: ") + command.what + " / " + c.what);
                start_with(edition, QStringLiteral("11,2,%1,\"-%2Alpha|Massage#45\"\r\n").arg(c.alpha).arg(command.kind) + c.others);
                command.act();
                const QString shown = day_cells(2);
                EXPECT_EQ(shown.toStdString(), rebuilt_day_cells(2).toStdString());
                save_single(edition);
                EXPECT_EQ(lines(week11).toStdString(), (c.after.isEmpty() ? c.others : c.after).toStdString());
                EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
                EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
            }
}

// The first appointment of a slot that holds two (two stations booked it, or an appointment
// and a lock) moved to Tuesday 10:00 of the next week: it goes there, the other entry stays.
TEST_F(BesideTheChanged, TheFirstOfASharedSlotMovesToAnotherWeek)
{
    const struct {
        const char* what;
        QString before, stays;
    } cases[] = {
        {"two appointments", QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n"), QStringLiteral("11,2,480,\"-1Beta\"\r\n")},
        {"an appointment and a lock", QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n"),
         QStringLiteral("11,2,480,\"-7gesperrt\"\r\n")},
        {"two off the slot grid", QStringLiteral("11,2,485,\"-3Alpha|Massage#45\"\r\n"), QStringLiteral("11,2,490,\"-1Beta\"\r\n")},
    };
    for (const char* edition : editions)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(*edition ? "network: " : "single-user: ") + c.what);
            start_with(edition, c.before + c.stays);
            choose(tuesday_0800, 5);
            main.Label6_Click(2612);
            choose(tuesday_1000, 6);
            EXPECT_EQ(cells(tuesday_1000, 3).toStdString(), "Alpha:3, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3");
            save_single(edition);
            EXPECT_EQ(lines(week11).toStdString(), c.stays.toStdString());
            EXPECT_EQ(lines(week12).toStdString(), "12,2,600,\"-3Alpha|Massage#45\"\r\n");
            EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
}

// Slots of 10 minutes from 00:00 to 23:50: the grid's slot 150 starts at 24:50. Lang (two
// hours, on the slot grid or off it) moved to Wednesday 23:10 would end past it: refused as a
// target without room (message 30), "OK" keeps her for another target, and 21:50 takes her.
TEST_F(BesideTheChanged, AMovePastTheGridsLastSlotIsRefusedAsATargetWithoutRoom)
{
    const auto wednesday = [](int hour, int minute) {
        return 40 + (hour * 60 + minute - int(day_grid(4))) / 10 + 1;
    };
    for (const char* edition : editions)
        for (int start : {600, 605}) {
            SCOPED_TRACE(std::string(*edition ? "network: " : "single-user: ") + std::to_string(start));
            const QString lang = QStringLiteral("11,2,%1,\"-3Lang#120\"\r\n").arg(start);
            start_with(edition, lang);
            // the long day in the settings file, as the settings dialog writes it, and a new start
            day_grid(2) = 0, day_grid(3) = 1430, day_grid(1) = 10;
            dateien.inispeichern();
            start_with(edition, lang);
            ASSERT_EQ(int(day_grid(1)), 10);
            main.VScroll1().set_value(60); // 10:00 in the first row
            choose(20 + 1, 5);             // Tuesday 10:00
            main.VScroll1().set_value(126); // 21:00 .. 23:40
            choose(wednesday(23, 10), 6);
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_TRUE(!messages.empty() && messages[0].text.contains(QStringLiteral("Der angewählte Bereich enthält bereits")));
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
            EXPECT_EQ(lines(week11).toStdString(), lang.toStdString());
            messages.clear();
            errors.clear();

            choose(wednesday(21, 50), 6);
            save_single(edition);
            EXPECT_EQ(lines(week11).toStdString(), "11,3,1310,\"-3Lang#120\"\r\n");
            EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
}

} // namespace

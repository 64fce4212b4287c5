// A station started with the role "sub": no window of it lists the names of bookings already
// made (search, print, recall list, past records, day overview, hover panel), from the start-up
// on and after every reload; a master and a client station keep their menus.
#include "settings/station_file.h"
#include "store/nachricht.h"
#include "support/started_program.h"
#include "weekview/main_form.h"

#include <functional>
#include <vector>

using namespace planner;

namespace {

// Wednesday 15 January 2025, week 3; Wednesday 10:00 is row 9 of column 1 (cell 49).
constexpr int wednesday_1000 = 2 * 20 + 9;
constexpr int thursday_1000 = 3 * 20 + 9;

class SubStationTest : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        sys::make_dir(path(QStringLiteral("daten")));
        sys::write_all_atomic(path(QStringLiteral("daten/2025-03_01.tkx")), "2025,3,1\r\n3,3,600,\"-1Meier\"\r\n");
        // the windows that list bookings: each showing is recorded, and the window closed
        for (const char* name : {"erinner", "Drucker", "overview"})
            answer(QString::fromLatin1(name), [this](forms::Form& f) {
                shown.push_back(f.name());
                f.unload();
            });
        forms::headless().on_popup(QStringLiteral("mnumaus3"), [this](forms::Menu& m) -> forms::Menu* {
            shown.push_back(m.name());
            return &main.maus3();
        });
    }

    void TearDown() override
    {
        station_role_argument().clear();
        StartedProgramTest::TearDown();
    }

    static void start_as(const char* role)
    {
        station_role_argument() = QString::fromLatin1(role);
        start();
    }

    // The commands of the main window that a person can reach, by the names of their controls.
    static QString usable_commands()
    {
        QStringList usable;
        for (forms::Menu* m : {&main.mnudruck(), &main.mnusuchen(), &main.mnuex_erinner(), &main.mnualte(), &main.mnuusb(),
                               &main.mnuex_overview(), &main.maus3(), &main.mnuex_praxis(), &main.mnubackup(),
                               &main.mnu_up(), &main.mnuex_twoch(), &main.mnuex_ein()})
            if (m->visible && m->enabled)
                usable << m->name();
        if (main.Command5(3).visible && main.Command5(3).enabled)
            usable << QStringLiteral("Command5(3)");
        return usable.join(u' ');
    }

    // What the hover panel shows over Meier's cell ("" when it stays hidden).
    static QString hover_over_meier()
    {
        main.Frame5(0).visible = false;
        EXPECT_TRUE(forms::user::mouse_move(main.Label1(wednesday_1000)));
        return main.Frame5(0).visible ? main.Label15(1).caption : QString();
    }

    std::vector<QString> shown; // windows and popups with bookings that were shown
};

TEST_F(SubStationTest, EachRoleKeepsTheCommandsItMayUseAfterTheStartUpAndAfterAnEntry)
{
    const QString all_lists = QStringLiteral("mnudruck mnusuchen mnuex_erinner mnualte mnuusb mnuex_overview maus3");
    const struct {
        const char* role;
        QString usable;
    } cases[] = {
        {"master", all_lists + QStringLiteral(" mnuex_praxis mnubackup mnu_up mnuex_twoch mnuex_ein Command5(3)")},
        {"client1", all_lists + QStringLiteral(" mnuex_twoch mnuex_ein Command5(3)")},
        {"sub", QStringLiteral("mnuex_twoch mnuex_ein")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        start_as(c.role);
        EXPECT_EQ(usable_commands().toStdString(), c.usable.toStdString());
        // an empty cell opened and closed again gives the week view's commands back
        ASSERT_TRUE(forms::user::click(main.Label1(wednesday_1000 + 1)));
        ASSERT_TRUE(forms::user::click(main.Command4(1)));
        EXPECT_EQ(usable_commands().toStdString(), c.usable.toStdString());
    }
}

TEST_F(SubStationTest, NoCommandOfASubStationShowsTheBookings)
{
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"search menu", [] { main.mnusuchen_Click(); }},
        {"search button", [] { main.Command5_Click(3); }},
        {"print menu", [] { main.mnudruck_Click(); }},
        {"recall list menu", [] { main.mnuex_erinner_Click(); }},
        {"recall button of the entry panel",
         [] {
             ASSERT_TRUE(forms::user::click(main.Label1(thursday_1000))); // an empty cell of a later day
             ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Neu")));
             // "Ja" to the question before the recall list, "OK" to any other message
             answer(QStringLiteral("nachricht"), [](forms::Form&) {
                 forms::user::click(nachricht.Command1(nachricht.Command1(2).visible ? 2 : 1));
             });
             main.Command10_Click();
         }},
        {"past records menu", [] { main.mnualte_Click(); }},
        {"day overview menu", [] { main.mnuex_overview_Click(); }},
        {"day header popup", [] { EXPECT_TRUE(forms::user::right_click(main.Label4(3))); }},
        {"day header popup entry", [] { main.maus3_Click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer_message(1);
        start_as("sub");
        shown.clear();
        c.act();
        EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
        EXPECT_FALSE(main.Frame8().visible); // the search panel
        EXPECT_FALSE(main.Frame4().visible); // the past-records view
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(SubStationTest, TheHoverPanelStaysOffOnASubStation)
{
    const struct {
        const char* role;
        QString told; // what the panel shows over Meier's cell
    } roles[] = {{"master", QStringLiteral(" 10:00    Meier")}, {"sub", QString()}};
    const struct {
        const char* when;
        std::function<void()> act;
    } moments[] = {
        {"after the start-up", [] {}},
        {"after a reload", [] { main.reload(); }},
        {"after the past-records view",
         [] {
             main.mnualte_Click();
             main.close_past_records();
         }},
    };
    for (const auto& r : roles) {
        start_as(r.role);
        for (const auto& m : moments) {
            SCOPED_TRACE(std::string(r.role) + ", " + m.when);
            m.act();
            EXPECT_EQ(hover_over_meier().toStdString(), r.told.toStdString());
            EXPECT_EQ(int(info_mode()), r.told.isEmpty() ? 0 : 1);
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// The day headers' tooltip offers the day overview (right mouse button): not on a sub station,
// which has none, in either language, after the start-up and after a reload.
TEST_F(SubStationTest, TheDayHeadersOfferTheDayOverviewOnlyWhereThereIsOne)
{
    const QString de = QStringLiteral("Terminübersicht / Tag -- Maus rechts"),
                  en = QStringLiteral("schedule overview day - mouse right");
    const struct {
        const char* role;
        const char* station;
        QString tip;
    } cases[] = {
        {"master", "", de},    {"client1", "", de},    {"sub", "", QString()},
        {"master", "language=eng\r\n", en}, {"sub", "language=eng\r\n", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (*c.station ? ", English" : ", German"));
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station);
        start_as(c.role);
        for (const char* when : {"after the start-up", "after a reload"}) {
            SCOPED_TRACE(when);
            for (int d = 1; d <= 7; ++d)
                EXPECT_EQ(main.Label4(d).tool_tip_text.toStdString(), c.tip.toStdString()) << "day " << d;
            main.reload();
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

} // namespace

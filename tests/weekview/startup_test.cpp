// The start-up as the program runs it (the main window's load), closing the main window,
// "Beenden" after a plain start, the screen-format menu, and the rebuilds after a settings
// change and after the past-records view.
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

using namespace planner;

namespace {

// Wednesday 15 January 2025, week 3; Wednesday 10:00 is row 9 of column 1 (cell 49).
constexpr int wednesday_1000 = 2 * 20 + 9;
const QString week3_file = QStringLiteral("daten/2025-03_01.tkx");
const QByteArray week3_meier = "2025,3,1\r\n3,3,600,\"-1Meier\"\r\n";

class StartupTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        forms::runtime().reset(); // the fixture's main without start-up goes
        forms::runtime().screen_width = 22000;
        forms::runtime().screen_height = 13200;
        answer_message(1);
    }

    void TearDown() override
    {
        main.startup_finished = false;
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }

    // The program's start: the main window's load, then its showing.
    static void start() { main.show(); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        if (!sys::dir_exists(path(QStringLiteral("daten"))))
            sys::make_dir(path(QStringLiteral("daten")));
        sys::write_all_atomic(path(name), bytes);
    }

    // A week file of week 3 column 1 for the start-up to load.
    void write_week3() const { write(week3_file, week3_meier); }

    // A recall list with an entry due this week: each recall check shows planner message 3.
    // A recall list belongs to an installation with its password file, written first.
    void write_due_recall(const QString& password = QString()) const
    {
        passwoid.stored_password = password;
        passwoid.pwaschreiben();
        forms::runtime().reset();
        sys::write_all_atomic(path(QStringLiteral("reco.tkz")), "\"10-032017\"\r\n\"2503\",\"15.01.25\",\"10:00\",\"G11\",\"Meier\",\"\"\r\n");
    }

    // The recall checks so far: the messages that a recall entry is due.
    int recall_checks() const
    {
        int n = 0;
        for (const ShownMessage& m : messages)
            n += m.text.contains(QStringLiteral("ist ein Element aktiviert !"));
        return n;
    }

    // A settings file: the program's own after a start with the given screen format.
    void write_settings(const QString& format)
    {
        screen_format() = format;
        stored_screen_format().clear();
        dateien.inispeichern();
        test::reset_program_state();
    }
};

TEST_F(StartupTest, FirstStartWithoutFiles)
{
    start();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral(">>tk.ini<<   fehlt !")));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    // defaults
    EXPECT_EQ(int(day_grid(1)), 15);
    EXPECT_EQ(int(day_grid(2)), 480);
    EXPECT_EQ(screen_format(), QStringLiteral("180"));
    EXPECT_EQ(ui_language, QStringLiteral("deu"));
    EXPECT_EQ(group_table(0, 0), QStringLiteral("6"));
    // the current week of group 1, drawn
    EXPECT_EQ(int(current_group), 1);
    EXPECT_EQ(int(day_grid(6)), 3);
    EXPECT_TRUE(main.Label8().caption.startsWith(QStringLiteral("3.  Kalenderwoche  vom  13.")));
    EXPECT_EQ(main.Command2(1).caption, QStringLiteral("Gruppe-1"));
    EXPECT_EQ(main.Label11(1).caption, QStringLiteral("Gruppe"));
    EXPECT_EQ(main.Label5(1).caption, QStringLiteral("08:00"));
    EXPECT_EQ(main.Label1(wednesday_1000).tag, QString());
    EXPECT_EQ(main.mnuex_overview().caption, QStringLiteral("Terminübersicht  Heute  ") + main.Label4(3).caption);
    // the state the start-up leaves
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(data_changed);
    EXPECT_TRUE(Arzt2.loaded());
    EXPECT_FALSE(Arzt2.visible());
    EXPECT_FALSE(tksubs.loaded());
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(main.startup_finished);
    EXPECT_TRUE(main.Timer3().is_enabled());
    EXPECT_EQ(main.Label10(1).caption, QStringLiteral("10"));
    EXPECT_EQ(main.Label10(3).caption, QStringLiteral("00"));
    EXPECT_EQ(dateien.Label1().caption, QString()); // the forced save check cleared the count
    EXPECT_EQ(main.Frame12().top, 5000);
    EXPECT_FALSE(main.Frame12().visible);
    EXPECT_TRUE(main.caption().endsWith(QString(30, u' ') + QStringLiteral("master")));
    EXPECT_EQ(Arzt2.caption(), main.caption());
    // centred on the usable screen (22000 x 12800)
    EXPECT_EQ(main.window_state(), 0);
    EXPECT_EQ(main.left(), (22000 - main.width()) / 2);
    EXPECT_EQ(main.top(), (12800 - main.height()) / 2);
    EXPECT_EQ(Arzt2.left(), main.left());
    // a first start writes the password file and nothing else
    EXPECT_TRUE(sys::exists(path(QStringLiteral("pwa.key"))));
    EXPECT_FALSE(sys::exists(path(QStringLiteral("tk.ini"))));
}

TEST_F(StartupTest, TheCurrentWeeksFilesAreLoadedAndDrawn)
{
    write_week3();
    start();
    EXPECT_EQ(year_records(1, 3, 3, 1), QStringLiteral("0600-1Meier"));
    EXPECT_EQ(week_records(1, 3, 9), QStringLiteral("0600-1Meier"));
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Meier"));
    EXPECT_EQ(main.Label1(wednesday_1000).tag, QStringLiteral("1"));
    EXPECT_FALSE(data_changed);
}

TEST_F(StartupTest, ASavedMaximisedFormatCentresThenMaximises)
{
    write_settings(QStringLiteral("182"));
    start();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(main.window_state(), 2);
    EXPECT_EQ(main.left(), (22000 - main.width()) / 2);
    EXPECT_EQ(main.top(), (12800 - main.height()) / 2);
    EXPECT_TRUE(main.mnubild(18).checked);
}

TEST_F(StartupTest, AnErrorBeforeTheWeekFilesEndsTheProgramAndWritesNothing)
{
    write_week3();
    passwoid.stored_password = QStringLiteral("geheim");
    passwoid.pwaschreiben();
    forms::runtime().reset();
    answer(QStringLiteral("passwoid"), [](forms::Form&) { vb::raise(5); });

    EXPECT_THROW(start(), vb::EndProgram);

    EXPECT_TRUE(forms::runtime().ended());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral(" 5 load"))) << errors[0].toStdString();
    ASSERT_EQ(forms::headless().message_boxes.size(), 1);
    EXPECT_TRUE(forms::headless().message_boxes[0].contains(QStringLiteral("Das Programm wird beendet")));
    EXPECT_EQ(read_file(week3_file), week3_meier);
    EXPECT_FALSE(sys::exists(path(QStringLiteral("tk.ini"))));
}

TEST_F(StartupTest, ThePasswordDialogRunsInModeNineAndTheRecallCheckWaitsForTheStartUp)
{
    write_due_recall(QStringLiteral("geheim"));
    int mode_in_dialog = -1;
    answer(QStringLiteral("passwoid"), [&](forms::Form&) {
        mode_in_dialog = form_call_mode;
        forms::headless().advance(5000); // the user takes five seconds; the timers tick
        forms::user::type(passwoid.Text6(), QStringLiteral("geheim"));
        forms::user::click(passwoid.Command6());
    });

    start();
    EXPECT_EQ(mode_in_dialog, 9);
    EXPECT_EQ(recall_checks(), 0);
    const size_t before = messages.size();

    forms::headless().advance(1500);
    EXPECT_EQ(recall_checks(), 1);
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_TRUE(messages.back().text.contains(QStringLiteral("ist ein Element aktiviert !")));
    EXPECT_FALSE(main.Timer2().is_enabled());
    EXPECT_EQ(main.Timer2().interval(), 500);

    forms::headless().advance(10000);
    EXPECT_EQ(recall_checks(), 1);
}

TEST_F(StartupTest, TheRecallCheckAlsoWaitsForAMessageBoxOfTheStartUp)
{
    write_due_recall();
    int checks = 0;
    answer(QStringLiteral("nachricht"), [&](forms::Form&) {
        // planner message 1 (tk.ini missing) at the start-up, later the recall check's
        if (nachricht.Label6().caption.contains(QStringLiteral("ist ein Element aktiviert !")))
            ++checks;
        else
            forms::headless().advance(5000);
        forms::user::click(nachricht.Command1(1));
    });
    start();
    EXPECT_EQ(checks, 0);
    forms::headless().advance(1500);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(main.Timer2().is_enabled());
}

// The clock of a started program: the start-up's forced save check at 08:00 starts the count.
TEST_F(StartupTest, AfterTheStartUpAnEditIsSavedAtTheThirtyFirstTick)
{
    set_today(QDateTime(QDate(2025, 1, 15), QTime(8, 0)));
    write_week3();
    start();
    const auto minutes = [](int m) { forms::headless().advance(m * 60000LL); };

    minutes(10);
    year_records(1, 3, 3, 2) = QStringLiteral("0660-1Schulz");
    year_records(1, 3, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    minutes(20);
    EXPECT_EQ(main.Label10(3).caption, QStringLiteral("30"));
    EXPECT_EQ(read_file(week3_file), week3_meier);

    minutes(1);
    EXPECT_EQ(read_file(week3_file), QByteArray("2025,3,1\r\n3,3,600,\"-1Meier\"\r\n3,3,660,\"-1Schulz\"\r\n"));
    EXPECT_FALSE(data_changed);
}

TEST_F(StartupTest, ASubStationHasNoRecallCheck)
{
    write_due_recall();
    start();
    station_role() = QStringLiteral("sub");
    forms::headless().advance(1500);
    EXPECT_EQ(recall_checks(), 0);
    EXPECT_FALSE(main.Timer2().is_enabled());
}

TEST_F(StartupTest, ClosingTheMainWindowWithChangesSavesAndEndsTwoSecondsLater)
{
    write_week3();
    start();
    year_records(1, 3, 3, 2) = QStringLiteral("0660-1Schulz");
    year_records(1, 3, 0, 0) = QStringLiteral("1");
    data_changed = -1;

    EXPECT_TRUE(forms::user::close(main));

    EXPECT_TRUE(main.loaded());
    EXPECT_FALSE(main.enabled());
    EXPECT_EQ(read_file(week3_file), QByteArray("2025,3,1\r\n3,3,600,\"-1Meier\"\r\n3,3,660,\"-1Schulz\"\r\n"));
    EXPECT_FALSE(data_changed);
    EXPECT_TRUE(tksubs.visible());
    EXPECT_EQ(int(form_call_mode), 99);

    forms::headless().advance(1999);
    EXPECT_FALSE(forms::runtime().ended());
    forms::headless().advance(1);
    EXPECT_TRUE(forms::runtime().ended());
    EXPECT_FALSE(main.loaded());
}

TEST_F(StartupTest, InModeNinetyNineTheMainWindowClosesAtOnce)
{
    start();
    form_call_mode = 99;
    main.unload();
    EXPECT_FALSE(main.loaded());
    EXPECT_FALSE(tksubs.loaded());
}

TEST_F(StartupTest, APlainStartAndExitKeepsTheWindowStateInTheSettingsFile)
{
    write_settings(QStringLiteral("182"));
    start();
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    forms::headless().advance(2000);
    EXPECT_TRUE(forms::runtime().ended());
    const QStringList lines = read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[9], QStringLiteral("4,\"182\""));
    EXPECT_TRUE(settings_changed_mark().isEmpty());
}

TEST_F(StartupTest, ExitFromTheNormalStateRecordsIt)
{
    write_settings(QStringLiteral("182"));
    start();
    main.window_state() = 0; // the user restored the window
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    EXPECT_EQ(screen_format(), QStringLiteral("180"));
    EXPECT_EQ(read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"))[9], QStringLiteral("4,\"180\""));
}

// A stored format whose window does not fit the screen gives way, for this session, to the
// largest format the menu offers that fits; the settings file, which other stations may
// share, keeps its bytes unless the person picks a format.
TEST_F(StartupTest, AStoredFormatTooLargeForTheScreenGivesWayForTheSessionOnly)
{
    const struct {
        int w, h; // pixels of the usable screen
        const char* stored;
        const char* shown;
    } cases[] = {
        {1024, 768, "180", "15"},  {1024, 768, "222", "15"},  {1024, 768, "150", "15"},
        {1280, 800, "220", "18"},  {1280, 800, "170", "17"},  {1366, 768, "270", "18"},
        {1600, 1000, "220", "22"}, {1600, 1000, "240", "22"}, {1920, 1080, "270", "27"},
        {1920, 1050, "272", "24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.stored);
        forms::runtime().reset();
        main.startup_finished = false;
        write_settings(QString::fromLatin1(c.stored));
        const QByteArray ini = read_file(QStringLiteral("tk.ini"));
        forms::runtime().screen_width = c.w * 15;
        forms::runtime().screen_height = c.h * 15;
        start();
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_EQ(vb::left(screen_format(), 2), shown);
        EXPECT_TRUE(main.mnubild(shown.toInt()).checked);
        EXPECT_LE(main.width(), c.w * 15);
        EXPECT_LE(main.height(), c.h * 15);
        EXPECT_EQ(main.window_state(), c.stored[2] == '2' ? 2 : 0);
        ASSERT_TRUE(forms::user::menu(main.mnuende()));
        forms::headless().advance(2000);
        EXPECT_TRUE(forms::runtime().ended());
        EXPECT_EQ(read_file(QStringLiteral("tk.ini")), ini);
        // a settings write for another reason keeps the stored format too
        dateien.inispeichern();
        EXPECT_EQ(read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"))[9],
                  QStringLiteral("4,\"%1\"").arg(QString::fromLatin1(c.stored)));
    }
    EXPECT_TRUE(errors.empty());

    // a format the person picks is stored
    forms::runtime().reset();
    main.startup_finished = false;
    write_settings(QStringLiteral("220"));
    forms::runtime().screen_width = 1280 * 15;
    forms::runtime().screen_height = 800 * 15;
    start();
    ASSERT_TRUE(forms::user::menu(main.mnubild(15)));
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    forms::headless().advance(2000);
    EXPECT_EQ(read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"))[9], QStringLiteral("4,\"150\""));
}

TEST_F(StartupTest, AnotherScreenFormatRedrawsCentresAndShowsMainMessageTwo)
{
    write_week3();
    start();
    const size_t before = messages.size();
    main.mnubild_Click(18); // carries the check mark: nothing
    EXPECT_EQ(messages.size(), before);

    main.mnubild_Click(15);
    EXPECT_EQ(screen_inches(), QStringLiteral("changed"));
    EXPECT_TRUE(main.mnubild(15).checked);
    EXPECT_FALSE(main.mnubild(18).checked);
    EXPECT_EQ(vb::left(screen_format(), 2), QStringLiteral("15"));
    EXPECT_EQ(main.left(), (22000 - main.width()) / 2);
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Meier"));
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_TRUE(messages.back().text.startsWith(QStringLiteral("Der Darstellungs-Modus wurde geändert.")));
    EXPECT_EQ(int(form_call_mode), 0);
}

TEST_F(StartupTest, NeustartBuildsTheShownWeekOnTheNewTimeAxis)
{
    write_week3();
    start();
    ASSERT_EQ(week_records(1, 3, 9), QStringLiteral("0600-1Meier"));

    day_grid(2) = 420; // the day now starts at 07:00
    opening_hours(0, 0) = 1;
    main.neustart();

    EXPECT_EQ(week_records(1, 3, 13), QStringLiteral("0600-1Meier"));
    EXPECT_TRUE(week_records(1, 3, 9).isEmpty());
    EXPECT_EQ(int(opening_hours(0, 0)), 0);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(StartupTest, ReloadReadsTheWeekFilesAgainAndCountsAMinute)
{
    start();
    write_week3();
    info_mode() = 0;
    main.reload();
    EXPECT_EQ(week_records(1, 3, 9), QStringLiteral("0600-1Meier"));
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Meier"));
    EXPECT_EQ(int(info_mode()), 1);
    EXPECT_EQ(dateien.Label1().caption, QStringLiteral("1"));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

TEST_F(StartupTest, TheNetworkEditionShowsTheRefreshPanelAndHidesSaving)
{
    start();
    edition_flag() = QStringLiteral("netzversion");
    main.typofliz();
    EXPECT_FALSE(main.mnuspeichern().visible);
    EXPECT_TRUE(main.Frame12().visible);
    EXPECT_TRUE(main.mnuex_mess().visible);
}

} // namespace

namespace {

TEST_F(StartupTest, TodaysColumnsOpenInTheRowOfThisWeekAfterAnEarlierStart)
{
    // saved by a start in week 50: its six rows are weeks 50 .. 3
    const int earlier[] = {50, 51, 52, 1, 2, 3};
    for (int k = 1; k <= 6; ++k)
        pattern_week(k) = QString::number(earlier[k - 1]);
    write_settings(QStringLiteral("180"));

    start();

    EXPECT_EQ(pattern_week(1), QStringLiteral("3"));
    EXPECT_EQ(week_column_pattern(3, 1), QStringLiteral("111")); // Wednesday, this week
    EXPECT_EQ(main.Label13(3).caption, QStringLiteral("Gruppe-3"));
}

} // namespace

// The menu commands "Daten  speichern", "Beenden", ">>Updaten<<", the window captions, a
// client station's menus, the main window's messages, and the clock, autosave and colon
// timers on the virtual clock.
#include "platform/system/files.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "views/arzt2.h"

using namespace planner;

namespace {

// The file a save writes for week 3 of 2025 in these tests. Whether it exists is how the tests
// tell whether a save happened.
const QString week3_file = QStringLiteral("daten/2025-03_01.tkx");

class MenusTimersTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        main.show();
        sys::make_dir(path(QStringLiteral("daten")));
        // Dating the week slots from 8 January 2025 makes week 3 a week of 2025, so its save goes
        // to `week3_file`.
        set_week_slot_years(QDate(2025, 1, 8));
    }

    void TearDown() override
    {
        // `main` is shared across tests, so its start-up mark is cleared rather than left set for
        // the next test.
        main.startup_finished = false;
        PlannerTest::TearDown();
    }

    // An appointment entered into week 3, column 1.
    static void edit()
    {
        year_records(1, 3, 3, 1) = QStringLiteral("0600-1Meier");
        // Slot (0,0) of a week holding "1" is the week's mark that it waits for a save.
        // `data_changed` below is the program-wide flag that the commands check.
        year_records(1, 3, 0, 0) = QStringLiteral("1");
        data_changed = -1;
    }
    bool week3_written() const { return sys::exists(path(week3_file)); }

    static bool menu(forms::Menu& item) { return forms::user::menu(item); }
};

TEST_F(MenusTimersTest, SavingWithNothingChangedShowsMessageFourAndWritesNothing)
{
    edit();
    data_changed = 0; // a dirty mark alone is nothing changed for the command
    answer_message(1);
    ASSERT_TRUE(menu(main.mnuspeichern()));
    // Exactly one message, the cancelled-save text; the save window never loads and week 3 stays
    // unwritten, even though the week itself carries its mark.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("speichern  abgebrochen !")));
    EXPECT_FALSE(tksubs.loaded());
    EXPECT_FALSE(week3_written());
}

TEST_F(MenusTimersTest, SavingWithChangesWritesTheWeeksAndTheProgramRunsOn)
{
    edit();
    bool was_modal = false;
    // The save window is shown modally. Advancing two seconds inside the handler lets its timing
    // run out while it is open, so the menu call can return.
    answer(QStringLiteral("tksubs"), [&](forms::Form& f) {
        was_modal = f.is_modal();
        forms::headless().advance(2000);
    });
    ASSERT_TRUE(menu(main.mnuspeichern()));
    EXPECT_TRUE(was_modal);
    EXPECT_TRUE(week3_written());
    EXPECT_FALSE(data_changed);
    EXPECT_FALSE(tksubs.loaded());
    // Unlike "Beenden", the save command leaves the main window enabled and the program running.
    EXPECT_TRUE(main.enabled());
    EXPECT_FALSE(forms::runtime().ended());
}

TEST_F(MenusTimersTest, ExitAfterAGroupRenameRewritesTheSettingsAndThePasswordFile)
{
    group_table(2, 0) = QStringLiteral("Labor");
    // The settings mark is what makes the exit rewrite `tk.ini`; the group table change alone is
    // only what gets written.
    settings_changed_mark() = QStringLiteral("1"); // as the rename box sets it
    ASSERT_TRUE(menu(main.mnuende()));
    // Straight after "Beenden" the main window is disabled and the save window is shown
    // non-modally. `tk.ini`, `pwa.key` and the cleared mark are already in place before any time
    // passes.
    EXPECT_FALSE(main.enabled());
    EXPECT_TRUE(tksubs.visible());
    EXPECT_FALSE(tksubs.is_modal());
    EXPECT_TRUE(read_text(QStringLiteral("tk.ini")).contains(QStringLiteral("2,\"Labor\"")));
    EXPECT_TRUE(sys::exists(path(QStringLiteral("pwa.key"))));
    EXPECT_TRUE(settings_changed_mark().isEmpty());
    // The program ends only once the two seconds of the save window have run.
    forms::headless().advance(2000);
    EXPECT_TRUE(forms::runtime().ended());
}

TEST_F(MenusTimersTest, ExitMarksAChangedWindowState)
{
    screen_format() = QStringLiteral("180");
    main.window_state() = 2;
    ASSERT_TRUE(menu(main.mnuende()));
    EXPECT_EQ(screen_format(), QStringLiteral("182"));
    EXPECT_EQ(read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n"))[9], QStringLiteral("4,\"182\""));
}

TEST_F(MenusTimersTest, UpdateAnsweredOkSavesStartsTkupOnceAndEnds)
{
    // The update program only has to exist in the program folder; the test records its start
    // instead of running it.
    sys::write_all_atomic(path(QStringLiteral("tkup")), "#!/bin/sh\n");
    forms::runtime().app.exe_name = QStringLiteral("kolvana");
    edit();
    answer_message(1);
    ASSERT_TRUE(menu(main.mnu_up()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Zum Updaten der Software")));
    // Answering OK saves at once: week 3 is written and the main window disabled before any time
    // passes.
    EXPECT_TRUE(week3_written());
    EXPECT_FALSE(main.enabled());

    forms::headless().advance(2000);
    ASSERT_EQ(forms::headless().started.size(), 1);
    EXPECT_EQ(forms::headless().started[0].first, path(QStringLiteral("tkup")));
    // The single argument passed is the program's executable name, set just above.
    EXPECT_EQ(forms::headless().started[0].second, QStringList{QStringLiteral("kolvana")});
    EXPECT_TRUE(forms::runtime().ended());
}

TEST_F(MenusTimersTest, UpdateAnsweredAbbrechenDoesNothing)
{
    edit();
    // Button 8 is the cancel answer: nothing is saved, no save window loads, the call mode stays
    // 0, and five seconds later nothing has ended or been started.
    answer_message(8);
    ASSERT_TRUE(menu(main.mnu_up()));
    EXPECT_FALSE(week3_written());
    EXPECT_TRUE(main.enabled());
    EXPECT_FALSE(tksubs.loaded());
    EXPECT_EQ(int(form_call_mode), 0);
    forms::headless().advance(5000);
    EXPECT_FALSE(forms::runtime().ended());
    EXPECT_TRUE(forms::headless().started.isEmpty());
}

// --- clock and autosave ---------------------------------------------------------------------------

class AutosaveTest : public MenusTimersTest {
protected:
    void SetUp() override
    {
        MenusTimersTest::SetUp();
        // The virtual clock starts at 08:00, and the count of minutes toward the next save check
        // starts from the forced check run below.
        set_today(QDateTime(QDate(2025, 1, 15), QTime(8, 0)));
        // the start-up's forced save check at 08:00
        form_call_mode = 6;
        // Mode 6 is set only for this one tick, so the tick is taken as a save check; the mode is
        // put back to 0 before the tests run.
        main.Timer1_Timer();
        form_call_mode = 0;
        forms::headless().advance(0);
    }
    // Minutes become milliseconds; `60000LL` keeps the product in 64 bits.
    static void advance_minutes(int m) { forms::headless().advance(m * 60000LL); }
};

TEST_F(AutosaveTest, AnEditAtTenPastEightIsWrittenAtEightThirtyOne)
{
    advance_minutes(10);
    edit();
    advance_minutes(20);
    // At 08:30 the clock labels of both windows show the time, and the count label shows 30
    // minutes without a save. The 31st minute brings the check that writes the week and empties
    // the label.
    EXPECT_EQ(main.Label10(1).caption, QStringLiteral("08"));
    EXPECT_EQ(main.Label10(3).caption, QStringLiteral("30"));
    EXPECT_EQ(Arzt2.Label10(3).caption, QStringLiteral("30"));
    EXPECT_EQ(dateien.Label1().caption, QStringLiteral("30"));
    EXPECT_FALSE(week3_written());

    advance_minutes(1);
    EXPECT_TRUE(week3_written());
    EXPECT_FALSE(data_changed);
    EXPECT_EQ(dateien.Label1().caption, QString());
}

TEST_F(AutosaveTest, TheNetworkEditionCountsButDoesNotSave)
{
    edition_flag() = QStringLiteral("netzversion");
    edit();
    // Worked numbers: checks fall every 31 minutes, at 08:31 and 09:02. At 09:03 the count shows
    // "1", yet the network edition has written nothing and the week is still marked changed.
    advance_minutes(63); // save checks at 08:31 and 09:02
    EXPECT_FALSE(week3_written());
    EXPECT_TRUE(data_changed);
    EXPECT_EQ(dateien.Label1().caption, QStringLiteral("1"));
}

TEST_F(AutosaveTest, UnderModeSixEveryTickIsASaveCheck)
{
    // With mode 6, a single one-minute tick already writes the edited week.
    form_call_mode = 6; // the password dialog of the menu is open
    edit();
    advance_minutes(1);
    EXPECT_TRUE(week3_written());
    // The mode is shared state, so it is put back for later tests.
    form_call_mode = 0;
}

TEST_F(AutosaveTest, AClosedPersonListRestartsTheCount)
{
    advance_minutes(20);
    // Unloading the person list at 08:20 restarts the count, so one minute later it reads "1"
    // instead of "21".
    dateien.unload();
    advance_minutes(1);
    EXPECT_EQ(dateien.Label1().caption, QStringLiteral("1"));
}

TEST_F(MenusTimersTest, TheColonBlinks)
{
    // The colon label is flipped every 600 ms once Timer3 runs: blank after the first interval, a
    // colon again after the second.
    main.Timer3().set_enabled(true);
    main.Label10(2).caption = QStringLiteral(":");
    forms::headless().advance(600);
    EXPECT_EQ(main.Label10(2).caption, QString());
    forms::headless().advance(600);
    EXPECT_EQ(main.Label10(2).caption, QStringLiteral(":"));
}

// --- captions, client menus, messages -------------------------------------------------------------

struct CaptionCase {
    // UI language code assigned to `ui_language`.
    const char* language;
    // Station role; empty is the plain single station.
    const char* role;
    int blanks;       // between the title and the practice name
    const char* tail; // after the practice name
};

class FormnameTest : public MenusTimersTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(FormnameTest, CaptionOfBothWindows)
{
    const CaptionCase& c = GetParam();
    ui_language = QString::fromLatin1(c.language);
    station_role() = QString::fromLatin1(c.role);
    practice_name() = QStringLiteral("Praxisname");
    // One call sets the captions of both windows; the second expectation shows `Arzt2` gets the
    // same text.
    main.formname();
    const QString title = ui_language == QStringLiteral("eng") ? QStringLiteral("  Office  and  practical  organizer")
                                                               : QStringLiteral("  Büro + Praxis-Kolvana");
    // The caption is the language's title, then `blanks` spaces, the practice name and the role's
    // tail.
    EXPECT_EQ(main.caption(), title + QString(c.blanks, u' ') + QStringLiteral("Praxisname") + QString::fromLatin1(c.tail));
    EXPECT_EQ(Arzt2.caption(), main.caption());
}

// With a role, the padding is 20 blanks and the tail is 30 blanks plus the role; a "sub" station
// adds " / sub".
INSTANTIATE_TEST_SUITE_P(Roles, FormnameTest,
                         ::testing::Values(CaptionCase{"deu", "", 49, ""}, // (48 - 10) / 2 + 30
                                           CaptionCase{"deu", "master", 20, "                              master"},
                                           CaptionCase{"deu", "sub", 20, "                              sub  / sub"},
                                           CaptionCase{"eng", "master", 20, "                              master"}));

TEST_F(MenusTimersTest, AClientStationLosesThreeMenusAndASubStationMore)
{
    // A "client1" role disables the practice, backup and update menus but keeps printing visible
    // and `Command5(3)` enabled.
    station_role() = QStringLiteral("client1");
    main.einstellsub();
    EXPECT_FALSE(main.mnuex_praxis().enabled);
    EXPECT_FALSE(main.mnubackup().enabled);
    EXPECT_FALSE(main.mnu_up().enabled);
    EXPECT_TRUE(main.mnudruck().visible);
    EXPECT_TRUE(main.Command5(3).enabled);

    station_role() = QStringLiteral("sub");
    // Info mode is set beforehand so the test shows that `einstellsub` clears it for a "sub"
    // station.
    info_mode() = 1;
    main.einstellsub();
    EXPECT_EQ(int(info_mode()), 0);
    // A "sub" station hides all seven of these menus and also disables `Command5(3)`.
    for (forms::Menu* m : {&main.mnudruck(), &main.mnusuchen(), &main.mnuex_erinner(), &main.mnualte(), &main.mnuusb(),
                           &main.mnuex_overview(), &main.maus3()})
        EXPECT_FALSE(m->visible) << m->name().toStdString();
    EXPECT_FALSE(main.Command5(3).enabled);
}

struct MessageCase {
    int number;
    const char* language;
    const char16_t* text;
};

class MainMessageTest : public MenusTimersTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MainMessageTest, TextOfTheBox)
{
    const MessageCase& c = GetParam();
    ui_language = QString::fromLatin1(c.language);
    // Worked numbers: with main at 1000,500 the message box opens at 5000,3300, i.e. 4000 right
    // and 2800 down.
    main.move(1000, 500);
    double left = 0, top = 0;
    // The handler copies the box's caption and text into `messages` and clicks button 1, which
    // closes the modal box.
    answer(QStringLiteral("nachricht"), [&](forms::Form&) {
        messages.push_back({nachricht.caption(), nachricht.Label6().caption});
        left = nachricht.left();
        top = nachricht.top();
        forms::user::click(nachricht.Command1(1));
    });
    int n = c.number;
    // The second argument shows up in message 1 as the error code; `n` goes in as the message
    // number.
    main.message(n, QStringLiteral("13 test"));
    // On return `n` holds the answer, here 1 from the clicked button.
    EXPECT_EQ(n, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf16(c.text));
    EXPECT_EQ(left, 1000 + 4000);
    EXPECT_EQ(top, 500 + 2800);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainMessageTest,
    ::testing::Values(
        MessageCase{3, "deu", u" In der Erinnerungsliste\n\r  ist ein Element aktiviert !\n\r\n\r  Aufruf mit:   Extras \\ Erinnerungsliste"},
        MessageCase{2, "eng",
                    u" the display mode was changed  \n\r  \n\r If this mode should be maintained, the program\n\r"
                    u" must be restarted for a flawless presentation !\n\r "},
        MessageCase{1, "deu",
                    u" Es ist ein Fehler aufgetreten \n\r  Error-Code :   13 test\n\r\n\r       Bitte teilen Sie uns "
                    u"diese Fehlermeldung mit - \n\r Sie erhalten umgehend eine kostenlose Berichtigung.\n\r Kontakt: "
                    u"siehe Handbuch  -  vielen Dank !"},
        MessageCase{3, "fra", u""}));

} // namespace

namespace {

// Changing the screen format while a cell's entry is open (mode 2) first cancels that entry: the
// mode goes back to 0 and the name box is locked and emptied.
TEST_F(MenusTimersTest, AScreenFormatChangeFirstCancelsAnOpenEntry)
{
    main.Text20(1).locked = false;
    main.Text20(1).set_text(QStringLiteral("Meier"));
    form_call_mode = 2;
    state_flags(0) = 43; // the open cell: Wednesday, row 3
    // Together with the cell index above, this marks an entry as being open.
    state_flags(1) = 1;

    answer_message(1); // the note on the changed format
    main.mnubild_Click(15);

    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_TRUE(main.Text20(1).locked);
    EXPECT_EQ(main.Text20(1).text(), QString());
    // Top 5000 is where the refresh panel sits when not placed on screen.
    EXPECT_EQ(main.Frame12().top, 5000); // the single-user edition's refresh panel stays away
}

} // namespace

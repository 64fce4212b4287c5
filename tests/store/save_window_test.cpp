// The save window `tksubs`: its modes 88 (save and go on), 66 (save and end), 199 (save,
// start the updater and end), a failed save, and its load outside those modes.
#include "platform/system/files.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"

#include <QFile>

using namespace planner;

namespace {

const QString week3_file = QStringLiteral("daten/2025-03_01.tkx");
const QByteArray week3_meier = "2025,3,1\r\n3,3,600,\"-1Meier\"\r\n";

class SaveWindowTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // The window is shown and moved so that the save window's position in mode 88 can be
        // checked against it: the first test expects its top at this top plus 2000, that is 2500.
        main.show();
        main.move(1000, 500);
        // Without the data folder every save would fail; the failure tests take it away again with
        // block_data_folder().
        sys::make_dir(path(QStringLiteral("daten")));
        // the store's window from last week (week 2 of 2025) on, one changed week
        set_week_slot_years(QDate(2025, 1, 8));
        // The expected file bytes show how this record is written: its leading 0600 becomes the
        // number 600 and the rest, -1Meier, goes out in quotes.
        year_records(1, 3, 3, 1) = QStringLiteral("0600-1Meier");
        year_records(1, 3, 0, 0) = QStringLiteral("1");
        // -1 leaves a save pending; a save that succeeds clears it, and one that fails leaves it
        // set, as the tests check on both paths.
        data_changed = -1;
    }

    // Shows the save window in `mode` as its commands do (modal for 88).
    static void show_save_window(int mode)
    {
        // Unloading first makes each show a fresh load, so the load reads the form_call_mode set
        // on the next line rather than keeping an earlier window.
        tksubs.unload();
        form_call_mode = mode;
        // Modal display for 88 means show() returns only after the window has closed, so the
        // answer callbacks run while it is still on screen.
        tksubs.show(mode == 88 ? forms::modal : forms::modeless);
    }

    // Reports whether the forms runtime ended the program, which modes 66 and 199 do and mode 88
    // must not.
    static bool ended() { return forms::runtime().ended(); }
};

TEST_F(SaveWindowTest, SaveAndGoOnClosesTheWindowAfterTwoSeconds)
{
    double top_while_shown = 0;
    bool timer_while_shown = false, close_button = true;
    // Runs while the modal window is up: 1999 ms leave it visible and the one millisecond more
    // lets Timer1 close it, so the close falls at exactly 2000 ms.
    answer(QStringLiteral("tksubs"), [&](forms::Form&) {
        top_while_shown = tksubs.top();
        close_button = tksubs.control_box();
        timer_while_shown = tksubs.Timer1().is_enabled();
        forms::headless().advance(1999);
        ASSERT_TRUE(tksubs.visible());
        forms::headless().advance(1);
    });

    show_save_window(88);

    // The save happens on showing, before the timer runs; the file holds the header for 2025 week
    // 3 and the one record, with CRLF line ends.
    EXPECT_EQ(read_file(week3_file), week3_meier);
    EXPECT_FALSE(data_changed);
    EXPECT_EQ(top_while_shown, 500 + 2000);
    EXPECT_TRUE(timer_while_shown);
    // After closing, the window is unloaded and the mode goes back to 0, so a later load does not
    // save again.
    EXPECT_FALSE(tksubs.loaded());
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(ended());
    EXPECT_FALSE(close_button);
}

TEST_F(SaveWindowTest, SaveAndEndCentresTheWindowAndEndsTwoSecondsLater)
{
    // With a screen of 19200 by 11100 the window must sit at left (19200 - width) / 2 and top
    // (11100 - height) / 2.
    screen_size(1, 1) = 19200;
    screen_size(1, 2) = 11100;
    show_save_window(66);

    EXPECT_EQ(read_file(week3_file), week3_meier);
    // Mode 66 is turned into 99 once the save has worked; the failed-save tests check that 99 is
    // reached after a repeat too.
    EXPECT_EQ(int(form_call_mode), 99);
    EXPECT_EQ(tksubs.left(), (19200 - tksubs.width()) / 2);
    EXPECT_EQ(tksubs.top(), (11100 - tksubs.height()) / 2);
    EXPECT_TRUE(tksubs.visible());
    // Without the settings mark only the weeks are saved.
    EXPECT_FALSE(sys::exists(path(QStringLiteral("tk.ini")))); // settings not marked

    // The program ends exactly 2000 ms after the save: one millisecond short it is still running.
    forms::headless().advance(1999);
    EXPECT_FALSE(ended());
    forms::headless().advance(1);
    EXPECT_TRUE(ended());
    EXPECT_FALSE(main.loaded());
    // Mode 66 starts no updater; only 199 does.
    EXPECT_TRUE(forms::headless().started.isEmpty());
}

TEST_F(SaveWindowTest, MarkedSettingsAreWrittenWithTheWeeks)
{
    // Setting the mark makes the same save also write tk.ini and pwa.key and clear the mark.
    settings_changed_mark() = QStringLiteral("1");
    show_save_window(66);
    EXPECT_TRUE(sys::exists(path(QStringLiteral("tk.ini"))));
    EXPECT_TRUE(sys::exists(path(QStringLiteral("pwa.key"))));
    EXPECT_TRUE(settings_changed_mark().isEmpty());
}

TEST_F(SaveWindowTest, UpdateStartsTkupWithTheProgramNameAndEnds)
{
    // Creates the updater file, so the program starts it instead of reporting it missing.
    sys::write_all_atomic(path(QStringLiteral("tkup")), "#!/bin/sh\n");
    // The program name is the one argument handed to the updater.
    forms::runtime().app.exe_name = QStringLiteral("kolvana");
    show_save_window(199);
    EXPECT_EQ(read_file(week3_file), week3_meier);
    EXPECT_EQ(int(form_call_mode), 199);

    forms::headless().advance(2000);

    // Exactly one process is started, with path tkup and argument list ["kolvana"].
    ASSERT_EQ(forms::headless().started.size(), 1);
    EXPECT_EQ(forms::headless().started[0].first, path(QStringLiteral("tkup")));
    EXPECT_EQ(forms::headless().started[0].second, QStringList{QStringLiteral("kolvana")});
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
    EXPECT_TRUE(ended());
}

// The message says whether the data were saved: a failed save may have been left with
// "abbrechen" on the way to the update.
struct MissingUpdaterCase {
    // The case name, which PrintTo and the test names show.
    const char* name;
    // Whether the save succeeds or is left with abbrechen after failing.
    bool saves;
    bool english;
    // The part of the message box text that must appear.
    const char* text;
};
// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const MissingUpdaterCase& c, std::ostream* os) { *os << c.name; }

class MissingUpdater : public SaveWindowTest, public ::testing::WithParamInterface<MissingUpdaterCase> {};

TEST_P(MissingUpdater, IsReportedWithWhetherTheDataWereSavedAndTheProgramEnds)
{
    const MissingUpdaterCase& c = GetParam();
    if (c.english)
        ui_language = QStringLiteral("eng");
    // Blocking the folder makes the save fail; the error box is acknowledged and the question
    // answered with Command1(4), abbrechen, so the update goes on unsaved.
    if (!c.saves) {
        block_data_folder();
        answer(QStringLiteral("bb_msg"), [](forms::Form&) { forms::user::click(bb_msg.Check1(1)); });
        answer(QStringLiteral("nachricht"), [](forms::Form&) { forms::user::click(nachricht.Command1(4)); });
    }
    show_save_window(199);
    forms::headless().advance(2000);
    // The message was built during advance(), so resetting the language here changes no text
    // checked below and leaves German for any later code.
    ui_language = QStringLiteral("deu");
    EXPECT_TRUE(forms::headless().started.isEmpty());
    ASSERT_EQ(forms::headless().message_boxes.size(), 1);
    // The message names the missing updater between >> and <<.
    EXPECT_TRUE(forms::headless().message_boxes[0].contains(QStringLiteral(">>tkup<<")));
    EXPECT_TRUE(forms::headless().message_boxes[0].contains(QString::fromUtf8(c.text)))
        << forms::headless().message_boxes[0].toStdString();
    // Only a save that worked can be checked on disk; in the other cases the folder stays blocked.
    if (c.saves) {
        EXPECT_EQ(read_file(week3_file), week3_meier);
    }
    EXPECT_TRUE(ended());
}

INSTANTIATE_TEST_SUITE_P(
    Saves, MissingUpdater,
    ::testing::Values(MissingUpdaterCase{"saved", true, false, "Die Daten sind gespeichert; das Programm wird beendet."},
                      MissingUpdaterCase{"not_saved", false, false,
                                         "Die Daten wurden NICHT gespeichert; das Programm wird beendet."},
                      MissingUpdaterCase{"saved_english", true, true, "The data are saved; the program ends now."},
                      MissingUpdaterCase{"not_saved_english", false, true,
                                         "The data were NOT saved; the program ends now."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveWindowTest, AFailedSaveOnTheWayOutAsksAndSavesAgain)
{
    block_data_folder();
    std::vector<bool> timer_at_error;
    answer(QStringLiteral("bb_msg"), [&](forms::Form&) {
        // Each error box caption is collected, so the test can tell the save failed at least once.
        errors.push_back(bb_msg.Label1(2).caption);
        // Timer1 must be off while an error is shown, or the window would end the program under
        // the box.
        timer_at_error.push_back(tksubs.Timer1().is_enabled());
        forms::user::click(bb_msg.Check1(1));
    });
    int asked = 0;
    answer(QStringLiteral("nachricht"), [&](forms::Form&) {
        ++asked;
        EXPECT_TRUE(nachricht.Label6().caption.contains(QStringLiteral("nicht gespeichert")));
        // Freeing the folder before answering wiederholen lets the second try succeed, so exactly
        // one question is asked.
        unblock_data_folder();
        forms::user::click(nachricht.Command1(5)); // "wiederholen"
    });

    show_save_window(66);

    EXPECT_EQ(asked, 1);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(timer_at_error, std::vector<bool>(errors.size(), false));
    EXPECT_EQ(read_file(week3_file), week3_meier);
    EXPECT_EQ(int(form_call_mode), 99);
    // After the repeated save works the label turns green, as after a first-time success.
    EXPECT_EQ(tksubs.Label1().back_color, vb::rgb(0, 128, 0));
    forms::headless().advance(2000);
    EXPECT_TRUE(ended());
}

TEST_F(SaveWindowTest, AFailedSaveEndsOnlyWhenTheUserSaysSo)
{
    block_data_folder();
    answer(QStringLiteral("nachricht"), [&](forms::Form&) {
        // The timer stays off while the question waits, so nothing ends before the user answers.
        EXPECT_FALSE(tksubs.Timer1().is_enabled());
        forms::user::click(nachricht.Command1(4)); // "abbrechen": end anyway
    });
    show_save_window(66);
    // The failed save keeps the changes marked, and the label says they were not saved.
    EXPECT_TRUE(data_changed);
    EXPECT_TRUE(tksubs.Label1().caption.contains(QStringLiteral("nicht gespeichert")));
    // abbrechen does not end the program at once: the usual 2000 ms timer does.
    EXPECT_FALSE(ended());
    forms::headless().advance(2000);
    EXPECT_TRUE(ended());
}

// "wiederholen" is the question's default and its answer to Esc and the close button; the
// next box answers as before.
TEST_F(SaveWindowTest, ClosingTheQuestionSavesAgain)
{
    block_data_folder();
    std::vector<int> answers;
    answer(QStringLiteral("nachricht"), [&](forms::Form&) {
        forms::CommandButton& repeat = nachricht.Command1(5);
        // wiederholen must be default and cancel and hold the focus, so Enter, Esc and the close
        // button all repeat the save; abbrechen is not cancel.
        EXPECT_TRUE(repeat.is_default && repeat.cancel && repeat.has_focus());
        EXPECT_FALSE(nachricht.Command1(4).cancel);
        // The first question keeps the folder blocked, so a second question follows; the second
        // frees it, so the save then succeeds.
        if (!answers.empty())
            unblock_data_folder();
        EXPECT_TRUE(forms::user::close(nachricht));
        // message_answer holds the button the closed question resolved to.
        answers.push_back(message_answer);
    });
    show_save_window(66);
    EXPECT_EQ(answers, (std::vector<int>{btn_wiederholen, btn_wiederholen}));
    EXPECT_EQ(read_file(week3_file), week3_meier);

    bool plain = false;
    answer(QStringLiteral("nachricht"), [&](forms::Form&) {
        // On the next question the cancel role has moved to abbrechen and Command1(1) is not
        // default, so the settings for the save question do not leak.
        plain = nachricht.Command1(4).cancel && !nachricht.Command1(1).is_default;
        forms::user::close(nachricht);
    });
    int n = 41; // the update question: OK, abbrechen
    // n is read as the question number and overwritten with the answer, here btn_abbrechen from
    // closing the box.
    tksubs.message(n, QString());
    EXPECT_TRUE(plain);
    EXPECT_EQ(n, btn_abbrechen);
}

TEST_F(SaveWindowTest, AFailedSaveAndGoOnSaysSoAndKeepsTheChanges)
{
    block_data_folder();
    // Advancing the timer inside the modal window lets it close itself, so show() returns.
    answer(QStringLiteral("tksubs"), [](forms::Form&) { forms::headless().advance(2000); });
    show_save_window(88);
    EXPECT_FALSE(errors.empty());
    EXPECT_TRUE(data_changed);
    // Week 3 of year slot 1 stays dirty, so a later save writes it again.
    EXPECT_TRUE(year_records.is_dirty(1, 3));
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(tksubs.loaded());
    EXPECT_FALSE(ended());
}

TEST_F(SaveWindowTest, LoadedForItsProceduresTheWindowDoesNothing)
{
    // Loading in mode 0, as when only the window's procedures are wanted, enables no timer, saves
    // no week and keeps the pending changes.
    form_call_mode = 0;
    tksubs.unload();
    tksubs.load();
    EXPECT_FALSE(tksubs.Timer1().is_enabled());
    EXPECT_FALSE(sys::exists(path(week3_file)));
    EXPECT_TRUE(data_changed);
}

} // namespace

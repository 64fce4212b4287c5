// The help documents, the ordering picture, and what "Beenden" writes after a real start-up.
#include "platform/system/files.h"
#include "store/dateien.h"
#include "support/planner_fixture.h"
#include "weekview/resolut.h"

using namespace planner;

namespace {

// Fixture that shows the main window without the program's start-up, on an enlarged screen, with
// every message box answered by button 1. TearDown puts the front end, the start-up mark and the
// default 19200 x 11520 screen back, because `main` and the runtime are shared by every test that
// follows.
class MenuBarTest : public test::PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        // Earlier tests may have left entries here, and `opened()` has to show only the documents
        // this test opened.
        forms::headless().opened_documents.clear();
        forms::runtime().screen_width = 22000;
        forms::runtime().screen_height = 13200;
        // Message boxes raised from here on are answered with button 1 without stopping the test.
        answer_message(1);
        main.show(); // the window without its start-up
    }

    void TearDown() override
    {
        // A test may install a `NoOpener` that lives on its own stack, so the runtime must not
        // keep pointing at it after the test.
        forms::runtime().set_front_end(nullptr);
        main.startup_finished = false;
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }

    // The file only has to exist under the given name in the program folder; its content is a bare
    // PDF header line.
    void put(const QString& name) const { sys::write_all_atomic(path(name), "%PDF-1.4\n"); }

    // The program's start from a clean state: the main window's load and showing.
    static void start()
    {
        // Resetting first means `show()` runs from the reset state, not from what the fixture's
        // own `show()` left in memory.
        test::reset_program_state();
        main.show();
    }

    // The settings file and password file of an earlier run with the given screen format.
    void write_settings(const QString& format)
    {
        // The format is set in memory only so that `inispeichern` writes it. The reset afterwards
        // leaves it only on disk, for the next `start()` to read.
        screen_format() = format;
        dateien.inispeichern();
        test::reset_program_state();
    }

    // "Beenden" and the two seconds until the save window ends the program.
    static void exit_program()
    {
        ASSERT_TRUE(forms::user::menu(main.mnuende()));
        // Two seconds on the virtual clock is the time the save window takes before it ends the
        // program; without the advance, `ended()` would still be false.
        forms::headless().advance(2000);
        ASSERT_TRUE(forms::runtime().ended());
    }

    QString settings_line(int n) const { return read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n")).value(n - 1); }

    static QStringList opened() { return forms::headless().opened_documents; }
};

// A front end whose desktop cannot open documents.
class NoOpener : public forms::Headless {
public:
    // Records the path as the headless front end would, then reports failure, so the menu command
    // takes its path for a document that could not be opened.
    bool shell_open(const QString& path) override
    {
        forms::headless().opened_documents << path;
        return false;
    }
    // Boxes are forwarded so the test can read them from `forms::headless().message_boxes` like
    // any other.
    void message_box(const QString& text, const QString& title) override { forms::headless().message_box(text, title); }
};

TEST_F(MenuBarTest, AHelpEntryOpensItsDocumentFromTheProgramFolder)
{
    const struct {
        forms::Menu& (MainForm::*item)();
        QString on_disk; // "" none
        bool opened;
    } cases[] = {
        {&MainForm::mnuhilfe_hb, QStringLiteral("hb_kolvana.pdf"), true},
        {&MainForm::mnuhilfe_hb, QStringLiteral("HB_Kolvana.PDF"), true},
        {&MainForm::mnuhilfe_kurz, QStringLiteral("kurzanleitung-kolvana.pdf"), true},
        {&MainForm::mnuhilfe_feat, QStringLiteral("kolvana-info.pdf"), true},
        {&MainForm::mnu_soft, QStringLiteral("kolvana-software.pdf"), true},
        {&MainForm::mnuhilfe_hb, QString(), false},
        {&MainForm::mnuhilfe_kurz, QStringLiteral("hb_kolvana.pdf"), false},
    };
    // For each case, only the case's own file is on disk. The two cases expecting no opening show
    // that a missing document, or a document under another help entry's name, opens nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on_disk.toStdString());
        // Removing every PDF first keeps a file from an earlier case from satisfying this one.
        for (const QString& name : sys::list_files(path(QString()), QStringLiteral("*.pdf")))
            sys::remove_file(path(name));
        if (!c.on_disk.isEmpty())
            put(c.on_disk);
        forms::headless().opened_documents.clear();
        ASSERT_TRUE(forms::user::menu((main.*c.item)()));
        // The opened path is the name as it is on disk. In the "HB_Kolvana.PDF" case it keeps that
        // spelling, so the lookup does not depend on the letters' case.
        EXPECT_EQ(opened(), c.opened ? QStringList{path(c.on_disk)} : QStringList{});
    }
    // Even the cases where nothing was found raise no box and no program message.
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuBarTest, ADocumentTheDesktopCannotOpenIsReportedByName)
{
    NoOpener no_opener;
    forms::runtime().set_front_end(&no_opener);
    put(QStringLiteral("kolvana-info.pdf"));
    ASSERT_TRUE(forms::user::menu(main.mnuhilfe_feat()));
    ASSERT_EQ(forms::headless().message_boxes.size(), 1);
    EXPECT_TRUE(forms::headless().message_boxes[0].contains(path(QStringLiteral("kolvana-info.pdf"))));
}

TEST_F(MenuBarTest, TheOrderingPictureIsShownModallyBesideTheMainWindow)
{
    main.left() = 600;
    main.top() = 300;
    double left = 0, top = 0;
    bool modal = false;
    // The handler runs when the picture form is shown. It notes position and modality and closes
    // the form, so the modal showing returns to the menu command.
    answer(QStringLiteral("resolut"), [&](forms::Form& f) {
        left = f.left();
        top = f.top();
        modal = f.is_modal();
        forms::user::close(f);
    });
    ASSERT_TRUE(forms::user::menu(main.mnu_bv2()));
    EXPECT_TRUE(modal);
    // Worked numbers: main at 600,300 puts the picture at 2500,1700, i.e. 1900 to the right and
    // 1400 below the main window's corner.
    EXPECT_EQ(left, 2500);
    EXPECT_EQ(top, 1700);
    EXPECT_FALSE(resolut.visible());
}

TEST_F(MenuBarTest, ExitWritesTheSettingsOnlyWhenTheyChanged)
{
    const QString ini = QStringLiteral("tk.ini"), key = QStringLiteral("pwa.key");
    const struct {
        const char* what;
        std::function<void()> during;
        const char* line10; // nullptr: tk.ini and pwa.key are left as they were
    } cases[] = {
        {"maximised", [] { main.window_state() = 2; }, "4,\"182\""},
        {"plain", [] {}, nullptr},
        {"format 15", [] { main.mnubild_Click(15); }, "4,\"150\""},
        {"15 and back", [] { main.mnubild_Click(15); main.mnubild_Click(18); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a `tk.ini` and `pwa.key` written with format "180".
        write_settings(QStringLiteral("180"));
        const QByteArray ini_before = read_file(ini), key_before = read_file(key);
        // Modification times are kept as well as the bytes, so the "unchanged" cases prove the
        // files were not rewritten at all, not merely rewritten with the same content.
        const QDateTime ini_time = sys::mtime(path(ini)), key_time = sys::mtime(path(key));
        start();
        // "15 and back" runs the format command twice and ends on 18. Its expectation of no write
        // shows the check compares the final format with the stored one, not whether the command
        // ran.
        c.during();
        exit_program();
        if (c.line10) {
            EXPECT_EQ(settings_line(10), QString::fromUtf8(c.line10));
            // A changed `pwa.key` time shows the password file is rewritten together with the
            // settings.
            EXPECT_NE(sys::mtime(path(key)), key_time);
        } else {
            EXPECT_EQ(read_file(ini), ini_before);
            EXPECT_EQ(read_file(key), key_before);
            EXPECT_EQ(sys::mtime(path(ini)), ini_time);
            EXPECT_EQ(sys::mtime(path(key)), key_time);
        }
        // Without clearing the ended mark, the next case's `start()` would run in an already ended
        // program.
        forms::runtime().clear_ended();
    }
}

TEST_F(MenuBarTest, AFirstStartWritesTheSettingsAtExit)
{
    // No `tk.ini` exists, so this start finds no earlier settings. The exit still writes one with
    // the format "180".
    ASSERT_FALSE(sys::exists(path(QStringLiteral("tk.ini"))));
    start();
    exit_program();
    EXPECT_EQ(settings_line(10), QStringLiteral("4,\"180\""));
}

TEST_F(MenuBarTest, HelpPictureAndExitThroughAPersonsGestures)
{
    write_settings(QStringLiteral("180"));
    const QByteArray ini_before = read_file(QStringLiteral("tk.ini"));
    put(QStringLiteral("kurzanleitung-kolvana.pdf"));
    // The answer is registered before the start so that the picture form is closed as soon as the
    // menu shows it.
    answer(QStringLiteral("resolut"), [](forms::Form& f) { ASSERT_TRUE(forms::user::close(f)); });
    start();
    ASSERT_TRUE(forms::user::menu(main.mnuhilfe_kurz()));
    ASSERT_TRUE(forms::user::menu(main.mnu_bv2()));
    exit_program();
    EXPECT_EQ(opened(), QStringList{path(QStringLiteral("kurzanleitung-kolvana.pdf"))});
    // Opening a help document and the ordering picture are not settings changes, so the exit
    // leaves `tk.ini` byte for byte as written.
    EXPECT_EQ(read_file(QStringLiteral("tk.ini")), ini_before);
    EXPECT_TRUE(errors.empty());
}

} // namespace

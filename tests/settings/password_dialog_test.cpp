// The password dialog from the menus and at the start-up, and the version window.
#include "support/started_program.h"

#include "settings/passwoid.h"
#include "settings/scrambler.h"
#include "settings/version_tk.h"
#include "store/tksubs.h"

#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace planner;
using forms::user::click;
using forms::user::type;

namespace {

// Runs the program once per test with a collector for system message boxes, and wraps the password
// dialog in helpers that answer its form.
class PasswordDialogTest : public test::StartedProgramTest {
protected:
    struct Box {
        QString text, title;
    };

    // The hook is set before the start so that start-up boxes are caught; both lists are then
    // cleared, so each test sees only its own boxes and messages.
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // Every system message box is kept in order, instead of only the last.
        forms::headless().on_message_box = [this](const QString& text, const QString& title) {
            boxes.push_back({text, title});
        };
        start();
        messages.clear();
        boxes.clear();
    }

    void TearDown() override
    {
        forms::headless().on_message_box = nullptr;
        StartedProgramTest::TearDown();
    }

    // The program's start from a clean state; a password prompt is answered by `prompt`.
    void start(std::function<void()> prompt = {})
    {
        passwoid.stored_password.clear();
        passwoid.pw_status.clear();
        prompted = false;
        answer(QStringLiteral("passwoid"), [this, prompt](forms::Form&) {
            prompted = true;
            EXPECT_EQ(form_call_mode, 9);
            if (prompt)
                prompt();
        });
        StartedProgramTest::start();
    }

    // Opens the dialog from `item` and runs fn in it; "abbrechen" when fn left it open.
    void in_dialog(forms::Menu& item, const std::function<void()>& fn)
    {
        answer(QStringLiteral("passwoid"), [&](forms::Form&) {
            fn();
            // Frame5 has to be visible as well, so a dialog that has moved on to another frame,
            // such as the practice name, is left to `fn`.
            if (passwoid.loaded() && passwoid.visible() && passwoid.Frame5().visible)
                click(passwoid.Command7());
        });
        ASSERT_TRUE(forms::user::menu(item));
    }

    // "Passwort ändern" with the old and the new password typed.
    void change_password(const QString& old, const QString& fresh)
    {
        // Text6 takes the old password and Text7 the new one; Command6 accepts.
        in_dialog(main.mnuex_passwort(), [&] {
            type(passwoid.Text6(), old);
            type(passwoid.Text7(), fresh);
            ASSERT_TRUE(click(passwoid.Command6()));
        });
    }

    // The two fields of pwa.key, unscrambled.
    QStringList key_lines() const
    {
        QStringList out;
        // Splitting on quotes puts the field contents at odd indexes: "\"A\"\r\n\"B\"\r\n" gives
        // ["", A, "\r\n", B, "\r\n"], so A and B are read. A field that cannot be unscrambled
        // becomes "<bad>".
        const QStringList parts = read_text(QStringLiteral("pwa.key")).split(u'"');
        for (int i = 1; i < parts.size(); i += 2)
            out << scrambler::unscramble(parts[i]).value_or(QStringLiteral("<bad>"));
        return out;
    }

    // Requires exactly one box; only its first line is compared, by prefix. The list is cleared so
    // the next expectation starts empty.
    void expect_box(const char* first_line, const char* title, const char* context = "")
    {
        ASSERT_EQ(boxes.size(), 1u) << context;
        EXPECT_TRUE(boxes[0].text.startsWith(QString::fromUtf8(first_line))) << boxes[0].text.toStdString();
        EXPECT_EQ(boxes[0].title, QString::fromUtf8(title)) << context;
        boxes.clear();
    }

    std::vector<Box> boxes; // system message boxes: text and title
    bool prompted = false;
};

// With no password set the start shows no prompt; an empty change is refused with the
// three-character box, pwa.key stays byte for byte, and form_call_mode is back at 0.
TEST_F(PasswordDialogTest, WithoutPasswordNoPromptAndAnEmptyChangeIsRefused)
{
    EXPECT_FALSE(prompted);
    EXPECT_TRUE(main.visible());
    const QByteArray key = read_file(QStringLiteral("pwa.key"));
    change_password(QString(), QString());
    expect_box("Das Passwort muß mindestens\n\r-3-   Zeichen  lang   sein!", "Zugangsdaten ändern");
    EXPECT_FALSE(passwoid.loaded());
    EXPECT_EQ(read_file(QStringLiteral("pwa.key")), key);
    EXPECT_EQ(form_call_mode, 0);
}

TEST_F(PasswordDialogTest, ANewPasswordIsAskedAtTheNextStartInAnyCase)
{
    change_password(QString(), QStringLiteral("  GeHeim "));
    expect_box("Passwort wurde geändert ! ", "ID-Prüfung");
    // The first field is the 16-character stamp followed by the password, so mid(16) yields the
    // password; "  GeHeim " was stored trimmed and in lower case.
    EXPECT_EQ(key_lines().value(0).mid(16), QStringLiteral("geheim"));

    // Both capitals and surrounding spaces are ignored when the prompt compares the entry.
    for (const char* entry : {"GEHEIM", " geheim "}) {
        start([&] {
            EXPECT_EQ(passwoid.Text6().password_char, QStringLiteral("#"));
            // before the main window is there, the prompt stands in the middle of the screen
            EXPECT_NEAR(passwoid.left(), (forms::runtime().screen_width - passwoid.width()) / 2, 10);
            EXPECT_GT(passwoid.top(), 0);
            EXPECT_LT(passwoid.top() + passwoid.height(), forms::runtime().screen_height);
            type(passwoid.Text6(), QString::fromUtf8(entry));
            ASSERT_TRUE(click(passwoid.Command6()));
            EXPECT_FALSE(passwoid.loaded()) << entry;
        });
        EXPECT_TRUE(prompted);
        EXPECT_TRUE(main.visible());
        EXPECT_TRUE(boxes.empty()) << entry;
    }

    // A wrong entry shows one box, keeps the prompt open and empties the field; the right entry
    // then lets the start go on.
    start([&] {
        type(passwoid.Text6(), QStringLiteral("geheim1"));
        ASSERT_TRUE(click(passwoid.Command6()));
        expect_box("eingegebenes Passwort ist falsch !", "ID-Prüfung");
        EXPECT_TRUE(passwoid.visible());
        EXPECT_EQ(passwoid.Text6().text(), QString());
        type(passwoid.Text6(), QStringLiteral("geheim"));
        ASSERT_TRUE(click(passwoid.Command6()));
    });
    EXPECT_TRUE(main.visible());

    // Removing tk.ini first shows that cancelling the prompt writes no tk.ini; pwa.key must also
    // stay unchanged.
    QFile::remove(path(QStringLiteral("tk.ini")));
    const QByteArray key = read_file(QStringLiteral("pwa.key"));
    {
        forms::Runtime::Busy in_event; // as inside the event loop: the end passes through
        EXPECT_THROW(start([] { click(passwoid.Command7()); }), vb::EndProgram);
    }
    EXPECT_TRUE(forms::runtime().ended());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("tk.ini"))));
    EXPECT_EQ(read_file(QStringLiteral("pwa.key")), key);
}

TEST_F(PasswordDialogTest, ChangingNeedsTheOldPasswordAndThreeCharacters)
{
    change_password(QString(), QStringLiteral("alt"));
    boxes.clear();

    change_password(QStringLiteral("alt"), QStringLiteral("ab"));
    expect_box("Das Passwort muß mindestens", "Zugangsdaten ändern", "too short");
    EXPECT_FALSE(passwoid.loaded());
    EXPECT_EQ(passwoid.stored_password, QStringLiteral("alt"));

    in_dialog(main.mnuex_passwort(), [&] {
        type(passwoid.Text6(), QStringLiteral("falsch"));
        type(passwoid.Text7(), QStringLiteral("neu123"));
        ASSERT_TRUE(click(passwoid.Command6()));
        expect_box("eingegebenes Passwort ist falsch !", "ID-Prüfung", "wrong old");
        EXPECT_TRUE(passwoid.visible());
        EXPECT_EQ(passwoid.Text6().text(), QString());
    });
    EXPECT_EQ(passwoid.stored_password, QStringLiteral("alt"));

    // an empty new password deletes the old one only when the question is answered "Ja"
    answer_message(btn_nein);
    in_dialog(main.mnuex_passwort(), [&] {
        type(passwoid.Text6(), QStringLiteral("alt"));
        ASSERT_TRUE(click(passwoid.Command6()));
        // After Nein, the dialog stays open with the focus in the new-password box, and the
        // question comes as a program message rather than a system box.
        EXPECT_TRUE(passwoid.visible()) << "kept: the dialog waits for the new password";
        EXPECT_TRUE(passwoid.Text7().has_focus());
    });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("Soll das Passwort gelöscht werden ?")));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(key_lines().value(0).mid(16), QStringLiteral("alt"));

    // Ja is set before the change, so the question is answered and the password deleted; the next
    // start then shows no prompt.
    answer_message(btn_ja);
    change_password(QStringLiteral("alt"), QString());
    expect_box("Passwort wurde gelöscht !", "ID-Prüfung", "deleted");
    answer_message(btn_ok);
    start();
    EXPECT_FALSE(prompted);
}

TEST_F(PasswordDialogTest, PracticeNameIsTrimmedAndFiltered)
{
    in_dialog(main.mnuex_praxis(), [&] {
        EXPECT_EQ(passwoid.Command6().caption, QStringLiteral("OK"));
        ASSERT_TRUE(click(passwoid.Command6())); // no password: the empty entry passes
        ASSERT_TRUE(passwoid.Frame1().visible);
        EXPECT_FALSE(passwoid.Frame5().visible);
        EXPECT_EQ(passwoid.Text1().text(), QStringLiteral("Praxisname"));
        passwoid.Text1().set_text(QString());
        // Comma, exclamation mark, apostrophe and double quote are dropped as they are typed.
        type(passwoid.Text1(), QStringLiteral("A,!'\"B"));
        EXPECT_EQ(passwoid.Text1().text(), QStringLiteral("AB"));
        passwoid.Text1().set_text(QString());
        type(passwoid.Text1(), QStringLiteral("  Praxis Dr. Muster "));
        // Command1(1) saves and closes; the name is stored trimmed in the key file's second field,
        // and the main caption shows it with two spaces on each side.
        ASSERT_TRUE(click(passwoid.Command1(1)));
        EXPECT_FALSE(passwoid.loaded());
    });
    EXPECT_EQ(key_lines().value(1), QStringLiteral("Praxis Dr. Muster"));
    EXPECT_EQ(practice_name(), QStringLiteral("Praxis Dr. Muster"));
    EXPECT_TRUE(main.caption().contains(QStringLiteral("  Praxis Dr. Muster  "))) << main.caption().toStdString();
    EXPECT_EQ(state_flags(13), 0);
}

TEST_F(PasswordDialogTest, PasswordBoxRefusesQuoteAndEnterAndCleansPastedText)
{
    change_password(QString(), QStringLiteral("abcd"));
    boxes.clear();
    in_dialog(main.mnuex_passwort(), [&] {
        type(passwoid.Text6(), QStringLiteral("a\"b\nc"));
        // Text6 drops the quote, and Enter moves the focus to Command6, so the "c" typed after it
        // does not reach the box.
        EXPECT_EQ(passwoid.Text6().text(), QStringLiteral("ab")) << "Enter moved the focus away";
        EXPECT_TRUE(passwoid.Command6().has_focus());
        passwoid.Text6().set_text(QString());
        // Pasted text is cleaned the same way: quotes and tabs are removed.
        ASSERT_TRUE(forms::user::paste(passwoid.Text6(), QStringLiteral("ab\"cd")));
        EXPECT_EQ(passwoid.Text6().text(), QStringLiteral("abcd"));
        ASSERT_TRUE(forms::user::paste(passwoid.Text7(), QStringLiteral("n\"e\tu")));
        EXPECT_EQ(passwoid.Text7().text(), QStringLiteral("neu"));
        ASSERT_TRUE(click(passwoid.Command6()));
    });
    expect_box("Passwort wurde geändert ! ", "ID-Prüfung");
    EXPECT_EQ(passwoid.stored_password, QStringLiteral("neu"));
}

TEST_F(PasswordDialogTest, DamagedKeyFileAfterTheStartUpClosesTheDialogAndTheProgramRunsOn)
{
    year_records(1, 3, 1, 1) = QStringLiteral("0480-1Meier");
    year_records(1, 3, 0, 0) = QStringLiteral("1"); // the week's dirty mark
    data_changed = -1;
    // An empty pwa.key after start-up counts as damaged: the dialog must not open, and the program
    // keeps running.
    sys::write_all_atomic(path(QStringLiteral("pwa.key")), QByteArray());

    in_dialog(main.mnuex_passwort(), [] { ADD_FAILURE() << "the dialog opened"; });
    expect_box("Ihre Passwort-Datei ist beschädigt, - ", "Zugriff verweigert");
    EXPECT_FALSE(forms::runtime().ended());
    EXPECT_FALSE(passwoid.loaded());
    EXPECT_EQ(form_call_mode, 0);

    // Ending from the menu still saves the dirty week; after 2000 ms of headless time the program
    // has ended.
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    EXPECT_TRUE(read_text(QStringLiteral("daten/2025-03_01.tkx")).contains(QStringLiteral("Meier")));
    forms::headless().advance(2000);
    EXPECT_TRUE(forms::runtime().ended());
}

TEST_F(PasswordDialogTest, AFailedWriteKeepsTheOldPassword)
{
    change_password(QString(), QStringLiteral("alt"));
    boxes.clear();
    // a file size limit stops every write, also root's
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // The one-byte limit holds only around the click, so the rest of the test writes normally.
    const auto failing = [&](forms::Control& button) {
        rlimit tiny = old_limit;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
        click(button);
        setrlimit(RLIMIT_FSIZE, &old_limit);
    };
    in_dialog(main.mnuex_passwort(), [&] {
        type(passwoid.Text6(), QStringLiteral("alt"));
        type(passwoid.Text7(), QStringLiteral("neu123"));
        failing(passwoid.Command6());
    });
    // Command6 first accepts the old password, which leads on to the practice name; saving that
    // name then fails as well.
    in_dialog(main.mnuex_praxis(), [&] {
        type(passwoid.Text6(), QStringLiteral("alt"));
        click(passwoid.Command6());
        passwoid.Text1().set_text(QStringLiteral("Neuer Name"));
        failing(passwoid.Command1(1));
    });
    std::signal(SIGXFSZ, old_handler);
    // Both failed writes are reported as errors naming pwaschreiben, not as boxes, and the
    // password, the practice name and pwa.key all keep their old values.
    EXPECT_TRUE(boxes.empty()) << "no message 6";
    ASSERT_EQ(errors.size(), 2u);
    for (const QString& e : errors)
        EXPECT_TRUE(e.contains(QStringLiteral("pwaschreiben"))) << e.toStdString();
    EXPECT_EQ(passwoid.stored_password, QStringLiteral("alt"));
    EXPECT_EQ(practice_name(), QStringLiteral("Praxisname"));
    EXPECT_EQ(key_lines().value(0).mid(16), QStringLiteral("alt"));
    EXPECT_EQ(key_lines().value(1), QStringLiteral("Praxisname"));
}

TEST_F(PasswordDialogTest, EnglishChangeLayout)
{
    ui_language = QStringLiteral("eng");
    in_dialog(main.mnuex_passwort(), [&] {
        // Checks the English captions and the password character of the password boxes.
        EXPECT_EQ(passwoid.Label5().caption, QStringLiteral("please enter  'age'  and  'new' \r\naccess password"));
        EXPECT_EQ(passwoid.Label6().caption, QStringLiteral("access password"));
        EXPECT_EQ(passwoid.Label7().caption, QStringLiteral("new password"));
        EXPECT_EQ(passwoid.Command6().caption, QStringLiteral("accept"));
        EXPECT_TRUE(passwoid.Command2(0).visible);
        EXPECT_EQ(passwoid.Text6().password_char, QStringLiteral("#"));
        // Command2(0) shows Frame2 at left 2160, and Command2(1) hides it again.
        ASSERT_TRUE(click(passwoid.Command2(0)));
        EXPECT_TRUE(passwoid.Frame2().visible);
        EXPECT_EQ(passwoid.Frame2().left, 2160);
        ASSERT_TRUE(click(passwoid.Command2(1)));
        EXPECT_FALSE(passwoid.Frame2().visible);
    });
}

TEST_F(PasswordDialogTest, EndToEndChangeThenStartWithTheNewPassword)
{
    change_password(QString(), QStringLiteral("alt"));
    in_dialog(main.mnuex_passwort(), [&] {
        ASSERT_TRUE(type(passwoid.Text6(), QStringLiteral("alt")));
        ASSERT_TRUE(type(passwoid.Text7(), QStringLiteral("Neu-2025")));
        ASSERT_TRUE(click(passwoid.Command6()));
    });
    start([&] {
        // The password set as "Neu-2025" is accepted at the start when typed in lower case.
        ASSERT_TRUE(type(passwoid.Text6(), QStringLiteral("neu-2025")));
        ASSERT_TRUE(click(passwoid.Command6()));
    });
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// ---- version window ----

class VersionWindowTest : public PasswordDialogTest {
protected:
    // Replaces the app data with a fresh App that keeps only its path, so the version numbers set
    // by the test do not reach later tests.
    void TearDown() override
    {
        forms::runtime().app = forms::App{forms::runtime().app.path};
        PasswordDialogTest::TearDown();
    }
};

TEST_F(VersionWindowTest, ShowsVersionMonthAndYearsOverTheGradient)
{
    forms::App& app = forms::runtime().app;
    app.major = 4;
    app.minor = 5;
    app.revision = 12;
    // A program file whose modification time is March 2016 gives the month label "03-2016"; with
    // today set in 2026, the years label reads "2008/2026".
    const QString exe = path(app.exe_name);
    sys::write_all_atomic(exe, QByteArray("x"));
    QFile f(exe);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2016, 3, 3), QTime(12, 0)), QFileDevice::FileModificationTime));
    f.close();
    set_today(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));

    answer(QStringLiteral("Version_tk"), [](forms::Form&) {
        EXPECT_EQ(Version_tk.Label1(4).caption, QStringLiteral("4.5-12"));
        // The caption has 32 spaces after the major and minor version.
        EXPECT_EQ(Version_tk.caption(), QStringLiteral("     Version  4.5") + QString(32, u' '));
        EXPECT_EQ(Version_tk.Label1(0).caption, QStringLiteral("03-2016"));
        EXPECT_EQ(Version_tk.Label1(6).caption, QStringLiteral("2008/2026"));
        const auto& lines = Version_tk.drawing();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.front().colour, vb::rgb(0, 50, 90));
        // The gradient's first line uses rgb(0, 50, 90) and starts at the form's scale height.
        EXPECT_EQ(lines.front().y1, Version_tk.scale_height());
        const qsizetype drawn = lines.size();
        // Calling farbverlauf again with "Versionen" must not add any lines to what is already
        // drawn.
        Version_tk.farbverlauf(QStringLiteral("Versionen"), 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(Version_tk.drawing().size(), drawn);
        // A click on Label1(2) closes the window, which the check after the menu call sees as not
        // loaded.
        EXPECT_TRUE(click(Version_tk.Label1(2)));
    });
    ASSERT_TRUE(forms::user::menu(main.mnu_bv1()));
    EXPECT_FALSE(Version_tk.loaded());

    // Without the program file the month label is empty, and a mouse-down on the background also
    // closes the window.
    QFile::remove(exe);
    answer(QStringLiteral("Version_tk"), [](forms::Form&) {
        EXPECT_EQ(Version_tk.Label1(0).caption, QString());
        Version_tk.mouse_down_event(1, 0, 100, 100); // the background
    });
    ASSERT_TRUE(forms::user::menu(main.mnu_bv1()));
    EXPECT_FALSE(Version_tk.loaded());
}

} // namespace

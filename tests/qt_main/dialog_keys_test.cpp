// Keys in the dialogs through the Qt front end, as a person presses them: Enter and the blank
// in the password change, Escape on the dialogs that have a cancel or close button; the focus
// mark of a focused button.
#include "desk_fixture.h"

#include "recall_backup/datensich.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "views/drucker.h"
#include "views/overview.h"

#include <QMessageBox>

namespace planner::test {
namespace {

// Extends the desk fixture with two 10 ms timers that run inside the event loop, so boxes shown
// while a test waits in a modal menu call still get answered; tests drive the dialogs through
// on_tick and on_question and read back system_boxes and questions.
class DialogKeys : public DeskTest {
protected:
    // The system message boxes (the password messages) are answered and recorded, also
    // while a tick of the fixture's timer waits for one; so is a question of the message box
    // (by on_question), on a timer of its own, so that its answer may open a system box.
    void SetUp() override
    {
        DeskTest::SetUp();
        boxes_.setInterval(10);
        // The lambda runs on each timer tick, so every visible message box is accepted within
        // about 10 ms of showing, including one opened during another answer.
        QObject::connect(&boxes_, &QTimer::timeout, [this] { answer_system_boxes(); });
        boxes_.start();
        questions_.setInterval(10);
        // answer_question calls on_question directly, and a system box that this opens is accepted
        // by the boxes_ timer while that call is still running.
        QObject::connect(&questions_, &QTimer::timeout, [this] { answer_question(); });
        questions_.start();
    }
    void TearDown() override
    {
        // Both timers stop before on_question is cleared, so no tick can call a callback that
        // holds a finished test's locals by reference.
        boxes_.stop();
        questions_.stop();
        on_question = nullptr;
        DeskTest::TearDown();
    }
    void answer_question()
    {
        // Nothing is done until a test sets on_question and the question form is both loaded and
        // shown.
        if (!nachricht.loaded() || !nachricht.visible() || !on_question)
            return;
        // a person answers once the box has the keys (on a busy machine a few ticks later)
        if (QApplication::activeWindow() != window(nachricht) && ++waited_ < 100)
            return;
        // The counter starts again for the next question, so each showing gets its own wait of up
        // to 100 ticks, about one second at 10 ms.
        waited_ = 0;
        // The caption is taken before answering, because the answer may unload the form and its
        // label.
        questions.push_back(nachricht.Label6().caption);
        on_question();
        // A question left open after on_question would block the test, so it fails and
        // Command1(3), the button the tests treat as "Nein", is clicked to close it.
        if (nachricht.loaded() && nachricht.visible()) {
            ADD_FAILURE() << "the question stayed open";
            forms::user::click(nachricht.Command1(3));
        }
    }
    void answer_system_boxes()
    {
        // Every top-level widget is checked on each tick; each visible QMessageBox has its text
        // recorded in order and is then accepted.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                system_boxes.push_back(box->text());
                box->accept();
            }
    }
    void set_password(const QString& pw)
    {
        // The password goes into stored_password first, and pwaschreiben is called after it, so
        // the key file is set up before each test opens the dialog.
        passwoid.stored_password = pw;
        passwoid.pwaschreiben();
    }
    QString password_in_key_file()
    {
        // The out parameter pw is discarded; the result is whatever stored_password holds after
        // pwalesen.
        QString pw;
        passwoid.pwalesen(pw);
        return passwoid.stored_password;
    }
    // Keys pressed one at a time where the focus of `f` is, while f is shown: "\r" Enter,
    // "\x1b" Escape, any other character as typed.
    void type_keys(forms::Form& f, const QString& keys)
    {
        // Typing stops once the form is closed or hidden, so keys after an Enter that closed the
        // dialog are dropped.
        for (const QChar c : keys) {
            if (!f.loaded() || !f.visible())
                return;
            if (c == u'\r' || c == u'\x1b') {
                press(f, c == u'\r' ? Qt::Key_Return : Qt::Key_Escape);
                continue;
            }
            // where the window system sends them: the focused widget of the form's window
            QWidget* w = QApplication::focusWidget();
            // If the focus widget lies outside the form's window, the key goes to the widget
            // keys_to gives for the form.
            if (!w || w->window() != window(f))
                w = keys_to(f);
            QTest::keyClick(w, c.toLatin1());
            // Settling after each key lets each key take effect before the next one; for example,
            // in "\r\r\r" each Enter acts on whatever holds the focus after the Enter before it.
            settle();
        }
    }
    // The widget is rendered into an image, so one button can be compared before and after a
    // change of focus.
    QImage drawn(const forms::Control& c) const { return widget(c)->grab().toImage(); }
    // The sides of a button along which its focus changes it: focus on `elsewhere`, then
    // on b.
    int focus_mark(forms::Control& elsewhere, forms::CommandButton& b)
    {
        // Focus is first put on another control, so the plain image has no focus mark to compare
        // against.
        fe_->run([&] { elsewhere.set_focus(); });
        settle();
        const QImage plain = drawn(b);
        fe_->run([&] { b.set_focus(); });
        settle();
        EXPECT_TRUE(widget(b)->hasFocus()) << b.name().toStdString();
        // A full mark around the caption gives 4, the value the tests expect.
        return sides_marked(plain, drawn(b));
    }
    // The sides (0 to 4) along which `after` differs from `before` in a band six pixels
    // deep, over at least a quarter of the side's length: a mark around the caption, not a
    // change of the caption or of a corner.
    static int sides_marked(const QImage& before, const QImage& after)
    {
        // Images of different sizes cannot be compared pixel by pixel, so they count as no mark.
        if (before.size() != after.size())
            return 0;
        // Example: for a 100 by 30 button, the top side counts when at least 25 columns change
        // within the top six rows, and the left side when at least 8 rows change, since 8 × 4 ≥
        // 30; a 6 by 6 corner change gives only 6 columns and is not counted.
        const int w = before.width(), h = before.height(), band = 6;
        auto changed = [&](int x, int y) { return before.pixel(x, y) != after.pixel(x, y); };
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int x = 0; x < w; ++x) {
            bool t = false, b = false;
            for (int d = 0; d < band; ++d) {
                t = t || changed(x, d);
                b = b || changed(x, h - 1 - d);
            }
            top += t;
            bottom += b;
        }
        for (int y = 0; y < h; ++y) {
            bool l = false, r = false;
            for (int d = 0; d < band; ++d) {
                l = l || changed(d, y);
                r = r || changed(w - 1 - d, y);
            }
            left += l;
            right += r;
        }
        return (top * 4 >= w) + (bottom * 4 >= w) + (left * 4 >= h) + (right * 4 >= h);
    }

    // Texts of the accepted system boxes, in the order they appeared.
    std::vector<QString> system_boxes;
    std::vector<QString> questions; // texts of the questions answered by on_question
    std::function<void()> on_question;

private:
    QTimer boxes_, questions_;
    // Counts ticks spent waiting for the question box to become the active window.
    int waited_ = 0;
};

// Enter after the old password must move the focus to Command6 instead of accepting; a second tick
// with the dialog still open means Escape did not close it, and Command7 is clicked to end the
// dialog.
TEST_F(DialogKeys, EnterInThePasswordChangeMovesToTheAcceptButtonAndChangesNothing)
{
    start(1280, 1024);
    set_password(QStringLiteral("geheim"));
    // The key file's bytes are kept so the test can check that the dialog wrote nothing.
    const QByteArray key_file = read_file(QStringLiteral("pwa.key"));
    bool typed = false, open_after_enter = false, on_accept = false;
    on_tick = [&] {
        if (!passwoid.loaded() || !passwoid.visible())
            return;
        if (typed) {
            forms::user::click(passwoid.Command7()); // Escape did not close it
            return;
        }
        typed = true;
        QWidget* old = widget(passwoid.Text6());
        ASSERT_NE(old, nullptr);
        QTest::keyClicks(old, QStringLiteral("geheim"));
        QTest::keyClick(old, Qt::Key_Return);
        settle();
        open_after_enter = passwoid.loaded() && passwoid.visible();
        if (!open_after_enter)
            return;
        // Both the form's own focus record and Qt's focus must point to the accept button.
        on_accept = passwoid.focused() == &passwoid.Command6() && widget(passwoid.Command6())->hasFocus();
        QTest::keyClick(keys_to(passwoid), Qt::Key_Escape);
    };
    ASSERT_TRUE(forms::user::menu(main.mnuex_passwort()));
    settle();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(open_after_enter) << "Enter accepted the change";
    EXPECT_TRUE(on_accept);
    EXPECT_FALSE(passwoid.loaded()) << "Escape cancels";
    // Google Test builds the message only on failure, so front() is read only when the vector is
    // not empty.
    EXPECT_TRUE(system_boxes.empty()) << system_boxes.front().toStdString();
    EXPECT_EQ(read_file(QStringLiteral("pwa.key")), key_file);
    EXPECT_EQ(password_in_key_file(), QStringLiteral("geheim"));
    EXPECT_TRUE(errors.empty());
    // The stored password is cleared so later tests do not start with it.
    passwoid.stored_password.clear();
}

// The new password "Neu123" is typed into Text7, and the key file is then expected to hold
// "neu123"; the first Enter on the old password only moves the focus, and the second Enter
// accepts.
TEST_F(DialogKeys, EnterOnTheFocusedAcceptButtonTakesTheNewPassword)
{
    start(1280, 1024);
    set_password(QStringLiteral("geheim"));
    bool typed = false, open_after_first_enter = false;
    on_tick = [&] {
        if (typed || !passwoid.loaded() || !passwoid.visible())
            return;
        typed = true;
        QWidget* fresh = widget(passwoid.Text7());
        QWidget* old = widget(passwoid.Text6());
        ASSERT_NE(fresh, nullptr);
        QTest::mouseClick(fresh, Qt::LeftButton);
        QTest::keyClicks(fresh, QStringLiteral("Neu123"));
        QTest::keyClick(fresh, Qt::Key_Return); // no default button in the change layout
        QTest::mouseClick(old, Qt::LeftButton);
        QTest::keyClicks(old, QStringLiteral("geheim"));
        QTest::keyClick(old, Qt::Key_Return);
        settle();
        open_after_first_enter = passwoid.loaded() && passwoid.visible();
        if (open_after_first_enter)
            QTest::keyClick(keys_to(passwoid), Qt::Key_Return);
    };
    ASSERT_TRUE(forms::user::menu(main.mnuex_passwort()));
    settle();
    EXPECT_TRUE(open_after_first_enter);
    EXPECT_FALSE(passwoid.loaded());
    ASSERT_EQ(system_boxes.size(), 1u);
    EXPECT_TRUE(system_boxes[0].startsWith(QStringLiteral("Passwort wurde geändert"))) << system_boxes[0].toStdString();
    EXPECT_EQ(password_in_key_file(), QStringLiteral("neu123"));
    EXPECT_TRUE(errors.empty());
    passwoid.stored_password.clear();
}

// Each case types keys onto the focused accept button after the old password; this raises exactly
// one delete question, which is answered with Nein, and leaves the key file unchanged.
TEST_F(DialogKeys, NoEnterOrBlankOnTheFocusedAcceptButtonDeletesThePassword)
{
    // After the old password and Enter the focus stands on "übernehmen"; what the person
    // goes on typing reaches that button.
    const struct {
        const char* name;
        const char* after_old; // typed where the focus is, after "geheim" and Enter
        const char* on_question;
        const char* new_box; // what reached the new-password box after "Nein"
    } cases[] = {
        {"more Enters", "\r\r\r", "\r", ""},
        {"the new password typed onto the button, then Enter", "neu123\r", "\r", ""},
        {"a new password with blanks", "mein neues pw\r", " ", "neues pw"},
    };
    start(1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_password(QStringLiteral("geheim"));
        const QByteArray key_file = read_file(QStringLiteral("pwa.key"));
        questions.clear();
        system_boxes.clear();
        bool typed = false, no_focused = false;
        int mark = -1;
        // The marker stays if the dialog closed before Text7 could be read.
        QString new_box = QStringLiteral("<closed>");
        on_question = [&] {
            no_focused = nachricht.focused() == &nachricht.Command1(3) && widget(nachricht.Command1(3))->hasFocus();
            type_keys(nachricht, QString::fromUtf8(c.on_question));
        };
        on_tick = [&] {
            if (typed || !passwoid.loaded() || !passwoid.visible())
                return;
            typed = true;
            // The before image is taken while the focus is still in the text box, so the mark
            // counted after Enter belongs to the focus that moved to the button.
            const QImage before = drawn(passwoid.Command6());
            type_keys(passwoid, QStringLiteral("geheim\r"));
            ASSERT_EQ(passwoid.focused(), &passwoid.Command6());
            mark = sides_marked(before, drawn(passwoid.Command6()));
            type_keys(passwoid, QString::fromUtf8(c.after_old));
            if (passwoid.loaded() && passwoid.visible())
                new_box = passwoid.Text7().text();
            // Escape closes the dialog, which lets the menu call return.
            type_keys(passwoid, QStringLiteral("\x1b"));
        };
        ASSERT_TRUE(forms::user::menu(main.mnuex_passwort()));
        settle();
        // on_tick holds this iteration's locals by reference, so it is cleared before they go out
        // of scope.
        on_tick = nullptr;
        EXPECT_TRUE(typed);
        EXPECT_EQ(mark, 4) << "no focus mark on the accept button";
        EXPECT_FALSE(passwoid.loaded());
        EXPECT_TRUE(system_boxes.empty()) << system_boxes.front().toStdString();
        EXPECT_EQ(read_file(QStringLiteral("pwa.key")), key_file);
        EXPECT_EQ(password_in_key_file(), QStringLiteral("geheim"));
        EXPECT_EQ(questions.size(), 1u);
        for (const QString& q : questions)
            EXPECT_TRUE(q.contains(QStringLiteral("Soll das Passwort gelöscht werden ?"))) << q.toStdString();
        EXPECT_TRUE(no_focused) << "the question's focus is not on \"Nein\"";
        EXPECT_EQ(new_box, QString::fromUtf8(c.new_box)) << "after \"Nein\" the keys go to the new password";
    }
    EXPECT_TRUE(errors.empty());
    passwoid.stored_password.clear();
}

// Clicking Ja deletes the password in both languages; the question shows only Command1(2) and
// Command1(3), and one system box confirms the deletion.
TEST_F(DialogKeys, ThePasswordIsRemovedWhenTheQuestionIsAnsweredYes)
{
    const struct {
        const char* language;
        const char* question;
        const char* yes;
        const char* no;
        const char* deleted;
    } cases[] = {
        {"deu", "Soll das Passwort gelöscht werden ?", "Ja", "Nein", "Passwort wurde gelöscht !"},
        {"eng", "Delete the password ?", "YES", "NO", "password is deleted"},
    };
    start(1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is set before the dialog opens, so the question's captions and the
        // confirmation use it.
        ui_language = QString::fromUtf8(c.language);
        set_password(QStringLiteral("geheim"));
        questions.clear();
        system_boxes.clear();
        QString yes, no;
        on_question = [&] {
            yes = nachricht.Command1(2).caption;
            no = nachricht.Command1(3).caption;
            EXPECT_TRUE(nachricht.Command1(2).visible && nachricht.Command1(3).visible);
            EXPECT_FALSE(nachricht.Command1(1).visible || nachricht.Command1(4).visible);
            QTest::mouseClick(widget(nachricht.Command1(2)), Qt::LeftButton);
            settle();
        };
        bool typed = false;
        on_tick = [&] {
            if (typed || !passwoid.loaded() || !passwoid.visible())
                return;
            typed = true;
            type_keys(passwoid, QStringLiteral("geheim"));
            QTest::mouseClick(widget(passwoid.Command6()), Qt::LeftButton);
            settle();
        };
        ASSERT_TRUE(forms::user::menu(main.mnuex_passwort()));
        settle();
        on_tick = nullptr;
        EXPECT_FALSE(passwoid.loaded());
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_TRUE(questions[0].contains(QString::fromUtf8(c.question))) << questions[0].toStdString();
        EXPECT_EQ(yes, QString::fromUtf8(c.yes));
        EXPECT_EQ(no, QString::fromUtf8(c.no));
        ASSERT_EQ(system_boxes.size(), 1u);
        EXPECT_TRUE(system_boxes[0].startsWith(QString::fromUtf8(c.deleted))) << system_boxes[0].toStdString();
        EXPECT_EQ(password_in_key_file(), QString());
    }
    EXPECT_TRUE(errors.empty());
}

// In each of the six formats, the plain, coloured and picture buttons must each show a mark on all
// four sides when they take the focus.
TEST_F(DialogKeys, AFocusedButtonShowsItsFocusMarkInEveryScreenFormat)
{
    start(2560, 1440);
    for (const int format : {15, 17, 18, 22, 24, 27}) {
        SCOPED_TRACE(format);
        fe_->run([format] { main.mnubild_Click(format); });
        settle();
        // the window the person works in, after the format's message
        window(main)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window(main)));
        // The frame is shown only for this check and hidden again at the end of each format.
        fe_->run([] { main.Frame5(2).visible = true; }); // the lock range's picture buttons
        settle();
        const struct {
            const char* name;
            forms::CommandButton& button;
            forms::Control& elsewhere;
        } buttons[] = {
            {"plain", main.Command5(2), main.Command5(1)},
            {"coloured", main.Command2(2), main.Command5(1)},
            {"picture", main.Command6(1), main.Command6(0)},
        };
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.name);
            EXPECT_EQ(focus_mark(b.elsewhere, b.button), 4);
        }
        fe_->run([] { main.Frame5(2).visible = false; });
    }
    EXPECT_TRUE(errors.empty());
}

// For each dialog, one Escape must close it; if a second tick still finds it shown, stayed is set
// and its cancel button is clicked, so the test goes on instead of hanging.
TEST_F(DialogKeys, EscapeClosesADialogAsItsCancelButtonDoes)
{
    const struct {
        const char* name;
        forms::Form& form;
        std::function<void()> open;
        std::function<forms::CommandButton&()> cancel;
        int answer; // message_answer afterwards, 0 for none
    } cases[] = {
        {"settings", einstell, [] { forms::user::menu(main.mnuex_ein()); }, []() -> forms::CommandButton& { return einstell.Command1(1); }, 0},
        {"print dialog", Drucker, [] { forms::user::menu(main.mnudruck()); }, []() -> forms::CommandButton& { return Drucker.Command5(2); }, 0},
        {"backup", datensich, [] { forms::user::menu(main.mnubackup()); }, []() -> forms::CommandButton& { return datensich.Command1(); }, 0},
        {"day overview", overview, [] { forms::user::menu(main.mnuex_overview()); }, []() -> forms::CommandButton& { return overview.Command1(); }, 0},
        {"message with abbrechen", nachricht,
         [] {
             // The message call takes n as a local int variable, not as a literal.
             int n = 41; // the update question: OK, abbrechen
             tksubs.message(n, QString());
         },
         []() -> forms::CommandButton& { return nachricht.Command1(4); }, btn_abbrechen},
    };
    start(1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false, stayed = false;
        // The answer is reset, so an answer from an earlier case cannot pass the check.
        message_answer = 0;
        on_tick = [&] {
            if (!c.form.loaded() || !c.form.visible())
                return;
            if (pressed) {
                stayed = true;
                forms::user::click(c.cancel());
                return;
            }
            pressed = true;
            QTest::keyClick(keys_to(c.form), Qt::Key_Escape);
        };
        c.open();
        settle();
        // on_tick holds this iteration's locals by reference, so it is cleared before the next
        // case.
        on_tick = nullptr;
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(stayed);
        EXPECT_FALSE(c.form.loaded());
        if (c.answer) {
            EXPECT_EQ(message_answer, c.answer);
        }
    }
    // Escape closed only the dialogs; the main window stays shown.
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

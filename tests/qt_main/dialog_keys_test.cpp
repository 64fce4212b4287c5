// Keys in the dialogs through the Qt front end, as a person presses them: Enter in the
// password change, Escape on the dialogs that have a cancel or close button.
#include "desk_fixture.h"

#include "recall_backup/datensich.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "views/drucker.h"
#include "views/overview.h"

#include <QMessageBox>

namespace planner::test {
namespace {

class DialogKeys : public DeskTest {
protected:
    // The system message boxes (the password messages) are answered and recorded, also
    // while a tick of the fixture's timer waits for one.
    void SetUp() override
    {
        DeskTest::SetUp();
        boxes_.setInterval(10);
        QObject::connect(&boxes_, &QTimer::timeout, [this] { answer_system_boxes(); });
        boxes_.start();
    }
    void TearDown() override
    {
        boxes_.stop();
        DeskTest::TearDown();
    }
    void answer_system_boxes()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                system_boxes.push_back(box->text());
                box->accept();
            }
    }
    // The widget a key goes to: the focused control's, else the window.
    QWidget* keys_to(forms::Form& f) const
    {
        QWidget* w = f.focused() ? widget(*f.focused()) : nullptr;
        return w ? w : window(f);
    }
    void set_password(const QString& pw)
    {
        passwoid.stored_password = pw;
        passwoid.pwaschreiben();
    }
    QString password_in_key_file()
    {
        QString pw;
        passwoid.pwalesen(pw);
        return passwoid.stored_password;
    }
    std::vector<QString> system_boxes;

private:
    QTimer boxes_;
};

TEST_F(DialogKeys, EnterInThePasswordChangeMovesToTheAcceptButtonAndChangesNothing)
{
    start(1280, 1024);
    set_password(QStringLiteral("geheim"));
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
        on_accept = passwoid.focused() == &passwoid.Command6() && widget(passwoid.Command6())->hasFocus();
        QTest::keyClick(keys_to(passwoid), Qt::Key_Escape);
    };
    ASSERT_TRUE(forms::user::menu(main.mnuex_passwort()));
    settle();
    EXPECT_TRUE(typed);
    EXPECT_TRUE(open_after_enter) << "Enter accepted the change";
    EXPECT_TRUE(on_accept);
    EXPECT_FALSE(passwoid.loaded()) << "Escape cancels";
    EXPECT_TRUE(system_boxes.empty()) << system_boxes.front().toStdString();
    EXPECT_EQ(read_file(QStringLiteral("pwa.key")), key_file);
    EXPECT_EQ(password_in_key_file(), QStringLiteral("geheim"));
    EXPECT_TRUE(errors.empty());
    passwoid.stored_password.clear();
}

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
             int n = 41; // the update question: OK, abbrechen
             tksubs.message(n, QString());
         },
         []() -> forms::CommandButton& { return nachricht.Command1(4); }, btn_abbrechen},
    };
    start(1280, 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool pressed = false, stayed = false;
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
        on_tick = nullptr;
        EXPECT_TRUE(pressed);
        EXPECT_FALSE(stayed);
        EXPECT_FALSE(c.form.loaded());
        if (c.answer) {
            EXPECT_EQ(message_answer, c.answer);
        }
    }
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

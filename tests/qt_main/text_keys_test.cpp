// Typing in text boxes through the Qt front end: undo and redo of what was typed or pasted,
// and the rename box, whose shown selection is what typing replaces.
#include "desk_fixture.h"

#include "store/core/model.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace planner::test {
namespace {

class TextKeys : public DeskTest {
protected:
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(w, k, m);
        settle();
    }
    static QString shown_text(QWidget* w)
    {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        return static_cast<QPlainTextEdit*>(w)->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }
};

TEST_F(TextKeys, CtrlZAndCtrlYUndoAndRedoWhatWasTypedOrPasted)
{
    start(1280, 1024);
    ASSERT_TRUE(forms::user::click(main.Label1(1)));
    settle();
    for (int field : {1, 2}) { // the name (one line), the reason (several lines)
        SCOPED_TRACE(field);
        forms::TextBox& box = main.Text20(field);
        QWidget* w = widget(box);
        ASSERT_NE(w, nullptr);
        box.set_text(QStringLiteral("Alt")); // the program's own text is not undone
        settle();
        w->setFocus();
        key(w, Qt::Key_End);
        QTest::keyClicks(w, QStringLiteral(" Meier"));
        settle();
        ASSERT_EQ(box.text(), QStringLiteral("Alt Meier"));
        key(w, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QStringLiteral("Alt"));
        key(w, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QStringLiteral("Alt"));
        key(w, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QStringLiteral("Alt Meier"));
        // a paste is cleaned as typing, and undone as a whole
        QGuiApplication::clipboard()->setText(QStringLiteral("#Hans"));
        key(w, Qt::Key_Home);
        key(w, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(box.text(), QStringLiteral("HansAlt Meier"));
        key(w, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.text(), QStringLiteral("Alt Meier"));
        EXPECT_EQ(shown_text(w), box.text());
        // and the keys still filter what is typed
        key(w, Qt::Key_End);
        QTest::keyClicks(w, QStringLiteral("#|"));
        settle();
        EXPECT_EQ(box.text(), QStringLiteral("Alt Meier"));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextKeys, TypingInTheRenameBoxReplacesTheOldNameItShowsSelected)
{
    start(1280, 1024);
    // focus moves as on a desktop, in the active window
    window(main)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window(main)));
    const struct {
        const char* name;
        std::function<void()> open;
        std::function<QString()> stored;
    } cases[] = {
        {"group (right click on its button)",
         [this] { QTest::mouseClick(widget(main.Command2(2)), Qt::RightButton); },
         [] { return group_table(2, 0); }},
        {"column (popup \"Name ändern\")",
         [this] {
             fe_->run([] {
                 selected_cell = 1;
                 selected_column = 2;
                 main.changename();
             });
         },
         [] { return group_table(current_group, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString old_name = QStringLiteral("Dr. Weber");
        main.Command2(2).caption = old_name;
        group_table(current_group, 2) = old_name;
        settle();
        c.open();
        settle();
        ASSERT_TRUE(main.Frame11().visible);
        auto* name = qobject_cast<QLineEdit*>(widget(main.Text11()));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), old_name);
        EXPECT_EQ(name->selectedText(), old_name);
        EXPECT_EQ(main.Text11().sel_text(), old_name);
        QTest::keyClicks(name, QStringLiteral("Gruppe"));
        settle();
        EXPECT_EQ(main.Text11().text(), QStringLiteral("Gruppe"));
        EXPECT_EQ(name->text(), QStringLiteral("Gruppe"));
        // a selection the person makes with the keys is the one typing replaces
        key(name, Qt::Key_Home);
        key(name, Qt::Key_Right, Qt::ShiftModifier);
        key(name, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClicks(name, QStringLiteral("T"));
        settle();
        EXPECT_EQ(main.Text11().text(), QStringLiteral("Tuppe"));
        EXPECT_EQ(name->text(), QStringLiteral("Tuppe"));
        key(name, Qt::Key_Return); // to "übernehmen"
        ASSERT_EQ(main.focused(), &main.Command11(1));
        key(widget(main.Command11(1)), Qt::Key_Return);
        EXPECT_FALSE(main.Frame11().visible);
        EXPECT_EQ(c.stored(), QStringLiteral("Tuppe"));
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

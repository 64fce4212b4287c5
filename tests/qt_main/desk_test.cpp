// The planner on a receptionist's desktop through the Qt front end: the window on small
// and large screens, keys in text boxes, the wheel over the grids, tips and panels that
// follow what is under them, Enter and Escape in dialogs.
#include "desk_fixture.h"

#include "recall_backup/datensich.h"
#include "store/model.h"

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace planner::test {
namespace {

class Desk : public DeskTest {};

TEST_F(Desk, AFirstStartPicksTheLargestFormatThatFitsTheScreen)
{
    const struct {
        int w, h;
        bool settings_file;
        const char* format;
    } cases[] = {
        {1024, 768, false, "15"},  {1280, 800, false, "18"}, {1920, 1080, false, "18"},
        {1366, 768, false, "18"},
        {1024, 768, true, "18"},   // a settings file's format is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.settings_file ? " with" : " without") << " settings file");
        QFile::remove(path(QStringLiteral("tk.ini")));
        start(c.w, c.h, c.settings_file);
        EXPECT_EQ(vb::left(screen_format(), 2), QLatin1String(c.format));
        if (!c.settings_file) {
            // the whole window, its frame included, lies on the screen
            const QWidget* w = window(main);
            const QRect frame(w->pos(), w->size() + QSize(2 * qtfe::frame_width, 2 * qtfe::frame_width + qtfe::title_height));
            EXPECT_TRUE(QRect(0, 0, c.w, c.h).contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        }
        EXPECT_TRUE(errors.empty());
        forms::runtime().reset();
        settle();
    }
}

TEST_F(Desk, WithoutAStickTheBackupTargetListShowsTheDrivesFoldersAndGoesIntoThem)
{
    start(1024, 768);
    QDir().mkpath(path(QStringLiteral("daten")));
    QFile week(path(QStringLiteral("daten/2025-03_01.tkx")));
    ASSERT_TRUE(week.open(QIODevice::WriteOnly));
    week.write("2025,3,1\r\n");
    week.close();
    datensich.show();
    settle();
    ASSERT_TRUE(forms::user::click(datensich.Command2()));
    settle();
    ASSERT_TRUE(datensich.Frame3().visible);
    auto* list = qobject_cast<QListWidget*>(widget(datensich.Dir2()));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 1) << "the drive and its folders";
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), datensich.Drive2().drive());
    // a double click on a folder opens it, and it becomes the chosen path
    QListWidgetItem* folder = list->item(list->count() - 1);
    const QString target = folder->data(Qt::UserRole).toString();
    list->scrollToItem(folder);
    double_click(list->viewport(), list->visualItemRect(folder).center());
    settle();
    EXPECT_EQ(datensich.Dir2().path(), target);
    EXPECT_EQ(datensich.Label6().caption.trimmed(), target);
    EXPECT_TRUE(shown_messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Desk, TheEditKeysWorkInTheEntryPanelAndPasteIsCleanedAsTyping)
{
    start(1280, 1024);
    ASSERT_TRUE(forms::user::click(main.Label1(1)));
    settle();
    const struct {
        int field;
        QString clipboard, text;
    } pastes[] = {
        {1, QStringLiteral("Mü#ller\r\n{Hans}ß"), QStringLiteral("Müller Hans")},
        {2, QStringLiteral("Kontrolle\r\n#Zahn 3"), QStringLiteral("Kontrolle\r\nZahn 3")},
    };
    for (const auto& c : pastes) {
        SCOPED_TRACE(c.field);
        QWidget* box = widget(main.Text20(c.field));
        ASSERT_NE(box, nullptr);
        main.Text20(c.field).set_text(QString());
        settle();
        QGuiApplication::clipboard()->setText(c.clipboard);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        settle();
        EXPECT_EQ(main.Text20(c.field).text().toStdString(), c.text.toStdString());
    }
    // select all, copy, cut and undo act on the name
    QWidget* name = widget(main.Text20(1));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Müller Hans");
    QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(main.Text20(1).text().toStdString(), "");
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(main.Text20(1).text().toStdString(), "Müller Hans");
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

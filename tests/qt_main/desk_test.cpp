// The planner on a receptionist's desktop through the Qt front end: the window on small
// and large screens, keys in text boxes, the wheel over the grids, tips and panels that
// follow what is under them, Enter and Escape in dialogs.
#include "desk_fixture.h"

#include "recall_backup/datensich.h"
#include "settings/passwoid.h"
#include "store/core/cell_string.h"
#include "views/arzt2.h"
#include "store/core/model.h"
#include "store/core/week_file_state.h"
#include "store/nachricht.h"

#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace planner::test {
namespace {

// Desk adds one scrolling helper to DeskTest; each test starts the program with start() and ends
// by checking that errors stayed empty.
class Desk : public DeskTest {
protected:
    // Puts main's vertical scroll bar back to value 1, so that a case starts from the same rows
    // whatever the case before it scrolled.
    static void VScroll1_top() { main.VScroll1().set_value(1); }
};

TEST_F(Desk, TheMainWindowStartsInTheLargestFormatThatFitsTheScreen)
{
    // Each case gives the screen in pixels, whether a settings file of the defaults exists
    // beforehand, and the first two characters screen_format() must return.
    const struct {
        int w, h;
        bool settings_file;
        const char* format;
    } cases[] = {
        {1024, 768, false, "15"},  {1280, 800, false, "18"}, {1920, 1080, false, "18"},
        {1366, 768, false, "18"},
        {1024, 768, true, "15"},   // a settings file's format too large gives way
    };
    // For example, 1024x768 gives "15" both without a settings file and with one, whose stored
    // format is too large for that screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.settings_file ? " with" : " without") << " settings file");
        // Removing tk.ini first keeps a settings file written by the case before from deciding a
        // case run without one.
        QFile::remove(path(QStringLiteral("tk.ini")));
        start(c.w, c.h, c.settings_file);
        EXPECT_EQ(vb::left(screen_format(), 2), QLatin1String(c.format));
        // the whole window, its frame included, lies on the screen
        const QWidget* w = window(main);
        // The frame adds frame_width on both sides and frame_width plus title_height in height to
        // the widget's size, placed at pos(), so the check covers the border and title bar too.
        const QRect frame(w->pos(), w->size() + QSize(2 * qtfe::frame_width, 2 * qtfe::frame_width + qtfe::title_height));
        EXPECT_TRUE(QRect(0, 0, c.w, c.h).contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_TRUE(errors.empty());
        // Closing everything before the next case lets it start the program afresh.
        forms::runtime().reset();
        settle();
    }
}

// Message 10 of a restore with many failed files: every line it shows lies above its button,
// by the text's own font and by what the window shows.
TEST_F(Desk, TheFailedFilesOfARestoreAllShowAboveTheOkButton)
{
    start(1280, 1024);
    QStringList names;
    // Fifteen week file names, from 2025-03_02 up to 2025-17_02.
    for (int w = 3; w < 18; ++w)
        names << QStringLiteral("2025-%1_02.tkx").arg(w, 2, 10, QChar(u'0'));
    bool seen = false;
    // on_tick runs before the fixture answers the box in the same tick, so the message is measured
    // while still shown; seen keeps it to the first tick.
    on_tick = [&] {
        if (seen || !nachricht.loaded() || !nachricht.visible())
            return;
        seen = true;
        settle();
        QWidget* label = widget(nachricht.Label6());
        QWidget* ok = widget(nachricht.Command1(1));
        ASSERT_TRUE(label && ok);
        // The caption's lines are split on "\n\r", the separator handed to listed().
        const int lines = int(nachricht.Label6().caption.split(QStringLiteral("\n\r")).size());
        EXPECT_LE(label->y() + lines * QFontMetrics(label->font()).lineSpacing(), ok->y());
        // no light text pixel below the button's top, beside it
        const QImage shot = shown(nachricht);
        // The button's rectangle is widened by 2 pixels so its own border does not count as text.
        const QRect button = ok->geometry().adjusted(-2, -2, 2, 2);
        int light = 0;
        // Scans the rows the button spans, from the label's left edge to 10 pixels short of the
        // window's right edge, counting pixels lighter than grey 200.
        for (int y = ok->y(); y < ok->y() + ok->height(); ++y)
            for (int x = label->x(); x < shot.width() - 10; ++x)
                if (!button.contains(x, y) && qGray(shot.pixel(x, y)) > 200)
                    ++light;
        EXPECT_EQ(light, 0);
    };
    int n = 10;
    // The message text is the number of names followed by the listed names.
    datensich.message(n, QString::number(names.size()) + listed(names, QStringLiteral("\n\r"), DatensichForm::failed_files_named));
    EXPECT_TRUE(seen);
    ASSERT_EQ(shown_messages.size(), 1u);
    // The box was answered exactly once, and of the 15 names its text ends by noting 7 more.
    EXPECT_TRUE(shown_messages[0].endsWith(QStringLiteral("    ... (+7)")));
}

TEST_F(Desk, WithoutAStickTheBackupTargetListShowsTheDrivesFoldersAndGoesIntoThem)
{
    start(1024, 768);
    // A week file in daten is written before the backup dialog opens.
    QDir().mkpath(path(QStringLiteral("daten")));
    QFile week(path(QStringLiteral("daten/2025-03_01.tkx")));
    ASSERT_TRUE(week.open(QIODevice::WriteOnly));
    week.write("2025,3,1\r\n");
    week.close();
    datensich.show();
    settle();
    // Command2 shows Frame3 with the target list, which the next assertions require.
    ASSERT_TRUE(forms::user::click(datensich.Command2()));
    settle();
    ASSERT_TRUE(datensich.Frame3().visible);
    auto* list = qobject_cast<QListWidget*>(widget(datensich.Dir2()));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 1) << "the drive and its folders";
    // The first item holds the drive in Qt::UserRole; the folders come after it.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), datensich.Drive2().drive());
    // a double click on a folder opens it, and it becomes the chosen path
    QListWidgetItem* folder = list->item(list->count() - 1);
    const QString target = folder->data(Qt::UserRole).toString();
    // Scrolling first puts the item inside the viewport, so its visual rectangle is where the
    // double click lands.
    list->scrollToItem(folder);
    // The double click goes to the viewport, which receives the list's mouse events.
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
    // Clicking Monday's first cell opens the entry panel with its Text20 boxes.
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
        // Comparing as std::string makes a failure print both texts.
        EXPECT_EQ(main.Text20(c.field).text().toStdString(), c.text.toStdString());
    }
    // select all, copy, cut and undo act on the name
    QWidget* name = widget(main.Text20(1));
    // An empty clipboard keeps the copy check from passing on text left by the pastes.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    settle();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Müller Hans");
    // After select all, cut empties the box and undo then brings the name back.
    QTest::keyClick(name, Qt::Key_X, Qt::ControlModifier);
    settle();
    EXPECT_EQ(main.Text20(1).text().toStdString(), "");
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(main.Text20(1).text().toStdString(), "Müller Hans");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Desk, TheHoverPanelAndTheTimeBoxGoWhenWhatIsUnderThemChanges)
{
    start(1280, 1024);
    // An appointment at minute 480, 08:00, for Meier is put into the day grid, then stored and
    // redrawn so the cell shows it.
    year_records(1, day_grid(6), 1, 1) = cellstr::make_appointment(480, kind_normal, QStringLiteral("Meier"), QString(), 30);
    tksubs.docnachpw(day_grid(6));
    main.redisplay_chain(MainForm::RedisplayEnd::full);
    settle();
    auto hover = [this](forms::Control& cell) {
        QWidget* w = widget(cell);
        // A mouse move at (5, 5) is sent straight to the cell's widget.
        QMouseEvent e(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        settle();
    };
    // Frame5(0) is the hover panel and Frame5(1) the time box.
    auto shown = [this](int frame) { return widget(main.Frame5(frame))->isVisible(); };
    const struct {
        const char* what;
        int frame;           // 0 the hover panel over Monday 08:00, 1 the time box over 09:00
        std::function<void()> act;
    } cases[] = {
        {"scrolling", 1, [this] { wheel(widget(main.VScroll1()), -120); }},
        {"the next week", 1, [] { forms::user::click(main.Command5(2)); }},
        {"the week back", 1, [] { forms::user::click(main.Command5(1)); }},
        {"a group change", 0, [] { forms::user::click(main.Command2(2)); forms::user::click(main.Command2(1)); }},
        {"a message box", 1, [] {
             double x = 3000, y = 3000;
             QString text = QStringLiteral("Hinweis"), title = QStringLiteral("Test"), layout = QStringLiteral("210");
             int buttons = 1, icon = 0;
             // The message box opens modally; the fixture's timer answers it from its nested loop.
             nachricht.messein(text, buttons, title, x, y, icon, layout);
             nachricht.show(forms::modal);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // From the top, Label1(1) and Label1(5) are the cells over Monday 08:00 and 09:00.
        VScroll1_top();
        // The cast gives both arms of the conditional the same type.
        hover(c.frame == 0 ? static_cast<forms::Control&>(main.Label1(1)) : main.Label1(5));
        ASSERT_TRUE(shown(c.frame));
        c.act();
        settle();
        // Whichever frame the hover showed, after the act neither may be visible.
        EXPECT_FALSE(shown(0));
        EXPECT_FALSE(shown(1));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Desk, TheWheelOverAGridMovesItsTimeBar)
{
    start(1280, 1024);
    const struct {
        const char* what;
        bool weekday_view;
        int cell; // Label2 of the week grid, Label1 of the weekday grid; 0: the time label of row 3
    } cases[] = {
        {"week grid, a cell", false, 45},
        {"week grid, a time", false, 0},
        {"weekday grid, a cell", true, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The weekday view is opened once, on Monday, and the later weekday cases keep it.
        if (c.weekday_view && !Arzt2.visible()) {
            main.Command5_Click(4);
            ASSERT_TRUE(forms::user::click(Arzt2.Command20(1))); // Monday
            settle();
        }
        forms::VScrollBar& bar = c.weekday_view ? Arzt2.VScroll1() : main.VScroll1();
        forms::Label& first_time = c.weekday_view ? Arzt2.Label5(1) : main.Label5(1);
        // A cell number of 0 picks the time label of row 3 in the week grid.
        forms::Control& over = c.weekday_view ? static_cast<forms::Control&>(Arzt2.Label1(c.cell))
                               : c.cell ? static_cast<forms::Control&>(main.Label2(c.cell))
                                        : main.Label5(3);
        bar.set_value(1);
        settle();
        const QString top = first_time.caption;
        // Each 120 of delta is one notch of bar.small_change: from 1, -240 gives 1 + 2 *
        // small_change, and +120 then gives 1 + small_change.
        wheel(widget(over), -240); // two notches down
        EXPECT_EQ(bar.value(), 1 + 2 * bar.small_change);
        EXPECT_NE(first_time.caption, top);
        wheel(widget(over), 120);
        EXPECT_EQ(bar.value(), 1 + bar.small_change);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Desk, ACollapsedColumnKeepsItsMarkWhenAColumnIsRenamed)
{
    start(1280, 1024);
    // Tuesday's third column collapsed
    shown_day_code(2) = QStringLiteral("1110");
    // label_width(2) redoes Tuesday's column labels, after which the collapsed column shows the
    // "<" mark.
    main.label_width(2);
    settle();
    ASSERT_EQ(main.Label13(2).caption, QStringLiteral("<"));
    // "Name ändern" for Monday's first column: the box, a name, accept
    selected_cell = 1;
    selected_column = 1;
    main.changename();
    settle();
    main.Text11().set_text(QStringLiteral("Dr. Huber"));
    ASSERT_TRUE(forms::user::click(main.Command11(1)));
    settle();
    EXPECT_EQ(main.Label11(1).caption.toStdString(), "Dr. Huber");
    // Renaming Monday's column must leave Tuesday's mark as it was.
    EXPECT_EQ(main.Label13(2).caption.toStdString(), "<");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Desk, TheShownGroupsButtonIsMarkedFromTheStartAndInTheWeekdayView)
{
    start(1280, 1024);
    // the colour in the middle of a button, beside its caption
    auto colour_of = [this](forms::Control& b) {
        const QImage img = widget(b)->grab().toImage();
        // The pixel at x = 4 on the middle row lies beside the caption.
        return QColor(img.pixel(4, img.height() / 2));
    };
    // Green means the green channel exceeds both red and blue by more than 80.
    auto green = [](QColor c) { return c.green() > c.red() + 80 && c.green() > c.blue() + 80; };
    // Palette entry 12 itself must pass the green test before the buttons are judged by it.
    ASSERT_TRUE(green(qtfe::colour(cell_palette(12))));
    EXPECT_TRUE(green(colour_of(main.Command2(1))));
    EXPECT_FALSE(green(colour_of(main.Command2(2))));
    ASSERT_TRUE(forms::user::click(main.Command2(2)));
    settle();
    EXPECT_TRUE(green(colour_of(main.Command2(2))));
    EXPECT_FALSE(green(colour_of(main.Command2(1))));
    main.Command5_Click(4); // the weekday view on group 2
    settle();
    ASSERT_TRUE(Arzt2.visible());
    const QColor shown = colour_of(Arzt2.Command2(2));
    // In the weekday view the shown group's button must differ in colour from each of the other
    // five.
    for (int g = 1; g <= 6; ++g) {
        if (g != 2) {
            EXPECT_NE(colour_of(Arzt2.Command2(g)), shown) << g;
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Desk, EnterOnTheStartUpPasswordPromptAcceptsIt)
{
    // The settings file and a stored password are written before start, so start-up shows the
    // password prompt; start(..., false) then leaves this settings file as it is.
    tksubs.init_basic();
    dateien.inispeichern();
    passwoid.stored_password = QStringLiteral("geheim");
    passwoid.pwaschreiben();
    ASSERT_TRUE(errors.empty());
    bool typed = false, closed_by_enter = false;
    on_tick = [&] {
        if (!passwoid.loaded() || !passwoid.visible())
            return;
        // A prompt still visible on a later tick means Return did not close it; clicking Command6
        // lets start-up go on so the test can finish.
        if (typed) {
            forms::user::click(passwoid.Command6()); // Enter did not take it
            return;
        }
        typed = true;
        QWidget* box = widget(passwoid.Text6());
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, QStringLiteral("geheim"));
        QTest::keyClick(box, Qt::Key_Return);
        // Read right after the Return key, before any later tick could click the button.
        closed_by_enter = !passwoid.visible();
    };
    start(1280, 1024, false);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(closed_by_enter);
    EXPECT_TRUE(main.visible());
    EXPECT_TRUE(shown_messages.empty()) << shown_messages.front().toStdString();
    EXPECT_TRUE(errors.empty());
    // The stored password is cleared so the next test's start-up has no prompt.
    passwoid.stored_password.clear(); // the next program folder has no password
}

} // namespace
} // namespace planner::test

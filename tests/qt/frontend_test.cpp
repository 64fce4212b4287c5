/*
 * Tests of the Qt front end: the free conversions for colours, font names, key codes and line
 * wrapping are called directly, and the demo form f is placed and shown through the fixture and
 * checked through its widgets, grabbed pixels and its log of events. The tests share one order:
 * place, show and settle before looking, and after a control property is changed in code,
 * fe().refresh() is what carries it to the widgets. Input is sent as mouse and key events to the
 * widgets or the native window, and the form's log shows which events the controls raised and in
 * what order. Modal tests run a dialog in a nested loop that a timer ends, then compare what
 * happened while it ran.
 */
#include "qt_fixture.h"
#include "qt/views.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

namespace qttest {
namespace {

using demo::DemoForm;

QColor pixel(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

// Red sits in the low byte: 255 is pure red, 0xFF0000 is pure blue, and 33023 is 0x80FF, so red
// 255 and green 128; numbers with the top bit set are read as system colours instead.
TEST(Colours, PlatformNumbersKeepRedInTheLowByte)
{
    const struct {
        qint32 number;
        QColor colour;
    } cases[] = {
        {255, QColor(255, 0, 0)},           {0xFF0000, QColor(0, 0, 255)},
        {33023, QColor(255, 128, 0)},       {vb::rgb(12, 34, 56), QColor(12, 34, 56)},
        {qint32(0x80000005u), QColor(255, 255, 255)}, // window background
        {qint32(0x8000000Fu), QColor(240, 240, 240)}, // button face
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtfe::colour(c.number), c.colour) << c.number;
}

// Each platform font name is expected to come back as a family the test machine has: the
// proportional ones as Liberation Sans, the fixed-pitch one as Liberation Mono.
TEST(Fonts, PlatformNamesMapToInstalledFamilies)
{
    EXPECT_EQ(qtfe::font_family(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(qtfe::font_family(QStringLiteral("MS Sans Serif")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(qtfe::font_family(QStringLiteral("Small Fonts")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(qtfe::font_family(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
}

// Letters and digits keep their ASCII codes (A 65, 5 53); the other keys get their own platform
// numbers, such as F1 112 and Down 40.
TEST(Keys, QtKeysBecomePlatformKeyCodes)
{
    const struct {
        int qt;
        int code;
    } cases[] = {{Qt::Key_A, 65}, {Qt::Key_Z, 90}, {Qt::Key_5, 53}, {Qt::Key_F1, 112},
                 {Qt::Key_Return, 13}, {Qt::Key_Escape, 27}, {Qt::Key_Down, 40},
                 {Qt::Key_Delete, 46}, {Qt::Key_Backspace, 8}, {Qt::Key_PageUp, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(qtfe::key_code(c.qt, {}), c.code) << c.qt;
    // With the keypad modifier the same Qt key 5 gives 101, not 53, so the modifier decides the
    // code.
    EXPECT_EQ(qtfe::key_code(Qt::Key_5, Qt::KeypadModifier), 101);
    // Shift and Alt together give 5, so Shift counts 1 and Alt 4 in the shift state.
    EXPECT_EQ(qtfe::shift_state(Qt::ShiftModifier | Qt::AltModifier), 5);
}

class Wrap : public QtTest {};

// Breaks fall only at ordinary blanks: a no-break space (160) holds two words together, CR LF
// always breaks, a word wider than the line stays whole, leading blanks stay on the first line,
// and an empty text gives one empty line.
TEST_F(Wrap, BreaksAtBlanksOnlyAndKeepsLongWords)
{
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPixelSize(10);
    const QFontMetrics fm(mono);
    // In a monospace font every character is as wide as 'a', so chars * ch is a width of exactly
    // that many characters.
    const int ch = fm.horizontalAdvance(QLatin1Char('a'));
    const QString nbsp(QChar(160));
    const struct {
        QString text;
        int chars;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("aaa bbb ccc"), 7, {QStringLiteral("aaa bbb"), QStringLiteral("ccc")}},
        {QStringLiteral("aaa bbb ccc"), 5, {QStringLiteral("aaa"), QStringLiteral("bbb"), QStringLiteral("ccc")}},
        {QStringLiteral("aaa") + nbsp + QStringLiteral("bbb ccc"), 5,
         {QStringLiteral("aaa") + nbsp + QStringLiteral("bbb"), QStringLiteral("ccc")}},
        {QStringLiteral("a\r\nb"), 10, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("abcdefgh"), 3, {QStringLiteral("abcdefgh")}},
        // The blanks at a break end the line; the next one starts with the next word.
        {QStringLiteral("ab      cd  ef"), 4, {QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("ef")}},
        {QStringLiteral("  ab cd"), 5, {QStringLiteral("  ab"), QStringLiteral("cd")}},
        {QString(), 3, {QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtfe::wrap_lines(c.text, fm, c.chars * ch), c.lines) << c.text.toStdString();
}

class Render : public QtTest {};

// Twips become pixels at 15 per pixel, so a control at left 150 twips sits at x 10; timers, menus
// and common dialogs have no widget, and a line has one but its geometry isn't compared.
TEST_F(Render, EveryControlSitsAtItsTwipsGeometry)
{
    place(f);
    f.show();
    settle();
    qtfe::FormWindow* w = fe().window(f);
    ASSERT_NE(w, nullptr);
    // Width and Height are outer sizes: 4 pixels of frame on each side and a 19 pixel title.
    EXPECT_EQ(w->size(), QSize(600, 400));
    ASSERT_NE(w->menu_bar(), nullptr);
    // The client area is the window's 400 pixels less the menu bar, so controls are placed below
    // the bar.
    EXPECT_EQ(w->client()->height(), 400 - w->menu_bar()->height());
    int checked = 0;
    for (const auto& c : f.controls()) {
        QWidget* cw = widget(*c);
        const auto k = c->kind();
        if (k == forms::Kind::Timer || k == forms::Kind::Menu || k == forms::Kind::CommonDialog) {
            EXPECT_EQ(cw, nullptr) << c->name().toStdString();
            continue;
        }
        ASSERT_NE(cw, nullptr) << c->name().toStdString();
        if (k == forms::Kind::Line)
            continue;
        const QRect want(qRound(c->left / 15), qRound(c->top / 15), qRound(c->width / 15),
                         qRound(c->height / 15));
        EXPECT_EQ(cw->geometry(), want) << c->name().toStdString();
        // A control inside a container must be a child of the container's widget, any other of the
        // client area.
        QWidget* parent = c->container ? widget(*c->container) : w->client();
        EXPECT_EQ(cw->parentWidget(), parent) << c->name().toStdString();
        ++checked;
    }
    // The count makes sure no control was skipped by the continue branches.
    EXPECT_EQ(checked, 25);
}

TEST_F(Render, PixelsShowColoursBordersAndStacking)
{
    place(f);
    f.show();
    settle();
    // Coordinates below are in the client area's pixels, where each control sits at its twips
    // divided by 15.
    const QImage img = fe().window(f)->client()->grab().toImage();
    EXPECT_EQ(pixel(img, 105, 27), QColor(255, 0, 0));    // opaque label
    EXPECT_EQ(pixel(img, 10, 10), QColor(0, 0, 0));       // its border
    EXPECT_EQ(pixel(img, 45, 57), QColor(255, 255, 255)); // transparent label: the form shows
    EXPECT_EQ(pixel(img, 250, 20), QColor(255, 255, 0));  // the shape beside the button
    EXPECT_NE(pixel(img, 160, 20), QColor(255, 255, 0));  // the button covers the shape
    EXPECT_EQ(pixel(img, 300, 130), QColor(0, 0, 255));   // the line
    // The text box in the frame: at its own place plus the frame's.
    EXPECT_EQ(widget(f.Text1())->mapTo(fe().window(f)->client(), QPoint(0, 0)), QPoint(20, 120));

    // A change made in code shows after a refresh.
    f.Label1().back_color = vb::rgb(0, 128, 0);
    // Without this refresh the grab would still show the old red.
    fe().refresh();
    const QImage after = fe().window(f)->client()->grab().toImage();
    EXPECT_EQ(pixel(after, 105, 27), QColor(0, 128, 0));
}

// Controls hidden when the window first shows get their widgets later, stacked and placed as
// if they had been there from the start.
TEST_F(Render, ControlsHiddenAtTheStartShowInTheirPlaceWhenMadeVisible)
{
    place(f);
    f.Frame1().visible = false;
    f.Shape1().visible = false;
    f.Command2().visible = false;
    f.show();
    settle();
    const QImage before = fe().window(f)->client()->grab().toImage();
    // With the shape hidden, its place beside the button shows no yellow.
    EXPECT_NE(pixel(before, 250, 20), QColor(255, 255, 0));

    f.Shape1().visible = true;
    f.Frame1().visible = true;
    fe().refresh();
    settle();
    const QImage after = fe().window(f)->client()->grab().toImage();
    EXPECT_EQ(pixel(after, 250, 20), QColor(255, 255, 0)); // the shape beside the button
    EXPECT_NE(pixel(after, 160, 20), QColor(255, 255, 0)); // and under it
    EXPECT_EQ(widget(f.Text1())->mapTo(fe().window(f)->client(), QPoint(0, 0)), QPoint(20, 120));
    EXPECT_TRUE(widget(f.Text1())->isVisible());
    EXPECT_EQ(widget(f.Text1())->parentWidget(), widget(f.Frame1()));

    // a control never shown still has its widget, hidden, for whoever asks
    ASSERT_NE(widget(f.Command2()), nullptr);
    EXPECT_FALSE(widget(f.Command2())->isVisibleTo(fe().window(f)));
    // The hidden button already has its place, 120, 50, 80 by 30 pixels, though it was never on
    // screen.
    EXPECT_EQ(widget(f.Command2())->geometry(), QRect(120, 50, 80, 30));
}

TEST_F(Render, WidgetsFollowTheirControls)
{
    place(f);
    f.show();
    f.Text1().set_text(QStringLiteral("Meier"));
    f.Check1().set_value(2);
    f.List1().set_list_index(1);
    f.VScroll1().set_min(10);
    // The widget is expected to hold the range as 0 to 10 with an inverted appearance, while the
    // value 3 stays 3.
    f.VScroll1().set_max(0); // a maximum below the minimum turns the bar round
    f.VScroll1().set_value(3);
    f.Command2().visible = false;
    f.mnuneu().checked = true;
    f.Text2().set_focus();
    // Typed text with a line break: the box counts it as CR LF, so "ab" and the break fill
    // positions 0 to 3.
    forms::user::type(f.Text2(), QStringLiteral("ab\ncd"));
    fe().refresh();
    EXPECT_EQ(static_cast<QPlainTextEdit*>(widget(f.Text2()))->toPlainText(), QStringLiteral("ab\ncd"));
    // a selection counts CR LF as two characters, as the text box does
    f.Text2().sel_start = 4;
    f.Text2().sel_length = 2;
    fe().refresh();
    EXPECT_EQ(static_cast<QPlainTextEdit*>(widget(f.Text2()))->textCursor().selectedText(), QStringLiteral("cd"));
    EXPECT_EQ(static_cast<QLineEdit*>(widget(f.Text1()))->text(), QStringLiteral("Meier"));
    // Check box value 2 is the grey state, which Qt calls partially checked.
    EXPECT_EQ(static_cast<QCheckBox*>(widget(f.Check1()))->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(static_cast<QListView*>(widget(f.List1()))->currentIndex().row(), 1);
    auto* bar = static_cast<QScrollBar*>(widget(f.VScroll1()));
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 10);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_TRUE(bar->invertedAppearance());
    EXPECT_FALSE(widget(f.Command2())->isVisibleTo(fe().window(f)));
    QAction* neu = fe().window(f)->menu_action(&f.mnuneu());
    ASSERT_NE(neu, nullptr);
    EXPECT_TRUE(neu->isChecked());
    // The popup-only menu is not in the menu bar.
    EXPECT_FALSE(fe().window(f)->menu_action(&f.mnuaus())->isVisible());
}

class Input : public QtTest {};

TEST_F(Input, MouseReachesTheControlInTwips)
{
    place(f);
    f.show();
    settle();
    struct Down {
        int button, shift;
        double x, y;
    };
    std::vector<Down> downs;
    f.Label1().on_mouse_down = [&](int b, int s, double x, double y) { downs.push_back({b, s, x, y}); };
    QWidget* label = widget(f.Label1());
    // At 15 twips per pixel, (10, 4) arrives as (150, 60) and (20, 8) as (300, 120); the right
    // button is button 2 and Shift is shift state 1.
    click(label, QPoint(10, 4));
    click(label, QPoint(20, 8), Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].button, 1);
    EXPECT_EQ(downs[0].shift, 0);
    EXPECT_EQ(downs[0].x, 150);
    EXPECT_EQ(downs[0].y, 60);
    EXPECT_EQ(downs[1].button, 2);
    EXPECT_EQ(downs[1].shift, 1);
    EXPECT_EQ(downs[1].x, 300);
    EXPECT_EQ(downs[1].y, 120);
    // Click comes from the left button only, after MouseUp.
    EXPECT_EQ(f.log.filter(QStringLiteral("Label1.")),
              QStringList({QStringLiteral("Label1.MouseUp 1"), QStringLiteral("Label1.Click"),
                           QStringLiteral("Label1.MouseUp 2")}));
}

// A second press of a double click raises DblClick where a first press raises MouseDown and Click,
// so the log holds one MouseDown, one Click and two MouseUps.
TEST_F(Input, ADoubleClickIsClickThenDblClickWithoutASecondClick)
{
    place(f);
    f.show();
    settle();
    qtfe::FormWindow* win = fe().window(f);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&f.Label1(), &f.Text1()}) {
        f.log.clear();
        // Through the window system, as a person's double click comes.
        const QPoint at = widget(*c)->mapTo(win, QPoint(10, 4));
        // Sent to the native window handle, not the widget, so Qt's own double-click detection
        // produces the press, release, double-click, release sequence.
        QTest::mouseDClick(win->windowHandle(), Qt::LeftButton, {}, at);
        settle();
        const QString name = c->name() + QLatin1Char('.');
        const QStringList got = f.log.filter(name).filter(QRegularExpression(QStringLiteral("Mouse|Click")));
        EXPECT_EQ(got, QStringList({name + QStringLiteral("MouseDown 1"), name + QStringLiteral("MouseUp 1"),
                                    name + QStringLiteral("Click"), name + QStringLiteral("DblClick"),
                                    name + QStringLiteral("MouseUp 1")}))
            << got.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(Input, ButtonsAndBoxesTakeFocusThenClick)
{
    place(f);
    f.show();
    activate(fe().window(f));
    f.Text2().set_focus();
    fe().refresh();
    f.log.clear();
    click(widget(f.Command1()), QPoint(5, 5));
    const QStringList log = f.log.filter(QRegularExpression(QStringLiteral("^(Command1|Text2)\\.")));
    // The click first moves focus: Text2 loses it and Command1 gets it before its mouse events and
    // Click.
    EXPECT_EQ(log, QStringList({QStringLiteral("Text2.LostFocus"), QStringLiteral("Command1.GotFocus"),
                                QStringLiteral("Command1.MouseDown 1"),
                                QStringLiteral("Command1.MouseUp 1"), QStringLiteral("Command1.Click")}));
    // A check box decides its own next state: grey becomes checked.
    f.Check1().set_value(2);
    fe().refresh();
    click(widget(f.Check1()), QPoint(5, 5));
    // From grey (2) a click gives checked (1), and the next gives unchecked (0).
    EXPECT_EQ(f.Check1().value(), 1);
    click(widget(f.Check1()), QPoint(5, 5));
    EXPECT_EQ(f.Check1().value(), 0);
    // Enter on the focused button clicks it.
    f.log.clear();
    f.Command1().set_focus();
    fe().refresh();
    // The key event carries "\r" as text along with the Return key.
    key(widget(f.Command1()), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(f.log.contains(QStringLiteral("Command1.Click")));
}

TEST_F(Input, ADisabledFrameBlocksItsChildrenWithoutGreyingThem)
{
    place(f);
    f.Frame1().enabled = false;
    f.show();
    settle();
    f.log.clear();
    // The click lands on an option button inside the disabled frame; neither its value nor any of
    // its events may change.
    click(widget(f.Option1(0)), QPoint(5, 5));
    EXPECT_FALSE(f.Option1(0).value());
    EXPECT_TRUE(f.log.filter(QStringLiteral("Option1(0).")).isEmpty());
    // The option's widget itself stays enabled, so it is drawn normally though the frame blocks
    // it.
    EXPECT_TRUE(widget(f.Option1(0))->isEnabled());
}

TEST_F(Input, KeysBecomeKeyDownKeyPressAndTheText)
{
    place(f);
    f.show();
    activate(fe().window(f));
    f.Text1().set_focus();
    fe().refresh();
    QWidget* box = widget(f.Text1());
    ASSERT_TRUE(box->hasFocus());
    f.log.clear();
    key(box, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(f.Text1().text(), QStringLiteral("a"));
    // KeyDown and KeyUp carry the key code 65, KeyPress carries the character 97, and Change comes
    // between them once the text has changed.
    EXPECT_EQ(f.log, QStringList({QStringLiteral("Text1.KeyDown 65"), QStringLiteral("Text1.KeyPress 97"),
                                  QStringLiteral("Text1.Change"), QStringLiteral("Text1.KeyUp 65")}));
    // KeyPress may change the character or swallow it.
    f.key_filter = [](int& k) {
        if (k == 'b')
            k = 'B';
        if (k == 'x')
            k = 0;
    };
    key(box, Qt::Key_B, QStringLiteral("b"));
    key(box, Qt::Key_X, QStringLiteral("x"));
    key(box, Qt::Key_Adiaeresis, QString(QChar(0xE4)));
    EXPECT_EQ(f.Text1().text(), QStringLiteral("aB") + QChar(0xE4));
    // ä comes as KeyPress 228, its number in code page 1252.
    EXPECT_TRUE(f.log.contains(QStringLiteral("Text1.KeyPress 228"))); // code page 1252
    // At most five characters.
    for (const char* s : {"c", "d", "e"})
        key(box, Qt::Key_C, QString::fromLatin1(s));
    EXPECT_EQ(f.Text1().text(), QStringLiteral("aB") + QChar(0xE4) + QStringLiteral("cd"));
}

TEST_F(Input, PopupMenuReturnsTheChosenItemAndRunsItsClick)
{
    place(f);
    f.show();
    settle();
    // Down twice skips the disabled item 5; Enter chooses 9.
    QTimer::singleShot(50, [] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(popup, &e);
        }
    });
    f.popup_menu(f.mnuaus());
    // The log is checked right after popup_menu returns, so the chosen item's Click has run by
    // then.
    EXPECT_TRUE(f.log.contains(QStringLiteral("mnuitem(9).Click")));
    EXPECT_FALSE(f.log.contains(QStringLiteral("mnuitem(5).Click")));
}

// A list of thousands of lines made on demand: each is there when scrolled to, and clicking,
// choosing and counting go by the control's lines.
TEST_F(Input, EveryLineOfALongListIsThereWhenScrolledTo)
{
    // A source of 20000 lines that builds each line from its index only when asked.
    class Numbered : public forms::LineSource {
    public:
        int count() const override { return 20000; }
        QString line(int i) const override { return QStringLiteral("Treffer %1").arg(i); }
    };
    place(f);
    f.show();
    f.List1().clear();
    f.List1().add_lines(std::make_shared<Numbered>());
    fe().refresh();
    settle();
    auto* view = static_cast<QListView*>(widget(f.List1()));
    EXPECT_EQ(view->model()->rowCount(), 20000);
    // Reads the text the view shows at a point in its viewport, or an empty string where there is
    // no row.
    const auto shown_at = [view](QPoint p) { return view->indexAt(p).data().toString(); };
    EXPECT_EQ(shown_at(QPoint(5, 2)), QStringLiteral("Treffer 0"));

    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    settle();
    const QPoint last = view->visualRect(view->model()->index(19999, 0)).center();
    // The last row must be inside the viewport after scrolling to the maximum, or the click below
    // would miss it.
    ASSERT_TRUE(view->viewport()->rect().contains(last));
    EXPECT_EQ(shown_at(last), QStringLiteral("Treffer 19999"));
    f.log.clear();
    click(view->viewport(), last);
    settle();
    EXPECT_EQ(f.List1().list_index(), 19999);
    EXPECT_EQ(f.List1().text(), QStringLiteral("Treffer 19999"));
    EXPECT_TRUE(f.log.contains(QStringLiteral("List1.Click")));
    EXPECT_EQ(view->currentIndex().row(), 19999);

    // chosen in code, the line is selected in the view
    f.List1().set_list_index(12345);
    fe().refresh();
    EXPECT_EQ(view->currentIndex().row(), 12345);
    EXPECT_TRUE(view->selectionModel()->isSelected(view->model()->index(12345, 0)));

    // new lines are shown from the first, none chosen
    f.List1().clear();
    f.List1().add_item(QStringLiteral("eins"));
    f.List1().add_item(QStringLiteral("zwei"));
    fe().refresh();
    settle();
    EXPECT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(shown_at(QPoint(5, 2)), QStringLiteral("eins"));
    EXPECT_FALSE(view->currentIndex().isValid());
}

class Modal : public QtTest {};

TEST_F(Modal, ATimerClosesTheWindowAndTheNestedLoopReturns)
{
    // Run twice: once the dialog's timer hides it, once it unloads it; either way the nested loop
    // of the modal show must return.
    for (bool unload : {false, true}) {
        DemoForm& main = f;
        place(main);
        main.show();
        settle();
        int main_ticks = 0, ticks = 0;
        bool modal_seen = false;
        main.Timer1().on_timer = [&] { ++main_ticks; };
        // The main window's timer at 5 ms must keep ticking while the dialog is modal.
        main.Timer1().set_interval(5);
        main.Timer1().set_enabled(true);
        dialog.load();
        dialog.Timer1().set_interval(20);
        dialog.Timer1().on_timer = [&] {
            ++ticks;
            modal_seen = fe().window(dialog)->windowModality() == Qt::ApplicationModal;
            // Input to the window below is refused meanwhile.
            click(widget(main.Label1()), QPoint(5, 5));
            if (ticks == 3) {
                if (unload)
                    dialog.unload();
                else
                    dialog.hide();
            }
        };
        dialog.Timer1().set_enabled(true);
        // Guard against a loop that never ends.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { dialog.hide(); });
        guard.start(10000);
        main.log.clear();
        // Returns only when the dialog is hidden or unloaded, so the checks below see the finished
        // modal run.
        dialog.show(forms::modal);
        EXPECT_TRUE(guard.isActive()) << unload;
        EXPECT_EQ(ticks, 3);
        EXPECT_TRUE(modal_seen);
        EXPECT_GT(main_ticks, 0);
        EXPECT_FALSE(main.log.contains(QStringLiteral("Label1.Click")));
        // Hiding keeps the dialog loaded, unloading does not.
        EXPECT_EQ(dialog.loaded(), !unload);
        forms::runtime().reset();
        settle();
    }
}

TEST_F(Modal, AWindowShownModallyAppearsOnceAndModal)
{
    place(f);
    f.show();
    settle();
    // what the dialog's window goes through until it closes: "show modal", "show", "hide"
    QStringList seen;
    // An application-wide event filter that records only the dialog window's Show and Hide events,
    // noting whether it was already application-modal at Show.
    struct Watch : QObject {
        QStringList* seen;
        forms::Form* form;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWidget*>(o);
            // The window is looked up on each event, since it exists only once the dialog is
            // loaded and shown.
            if (!w || w != qtfe::QtFrontEnd::instance()->window(*form))
                return false;
            if (e->type() == QEvent::Show)
                *seen << (w->windowModality() == Qt::ApplicationModal ? QStringLiteral("show modal") : QStringLiteral("show"));
            else if (e->type() == QEvent::Hide)
                *seen << QStringLiteral("hide");
            return false;
        }
    } watch;
    watch.seen = &seen;
    watch.form = &dialog;
    qApp->installEventFilter(&watch);
    dialog.load();
    dialog.Timer1().set_interval(20);
    dialog.Timer1().on_timer = [&] { dialog.hide(); };
    dialog.Timer1().set_enabled(true);
    dialog.show(forms::modal);
    qApp->removeEventFilter(&watch);
    // One Show that is already modal and one Hide: the window is never shown first without
    // modality.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("show modal"), QStringLiteral("hide")}));
}

TEST_F(Modal, TheCloseButtonAsksTheForm)
{
    place(f);
    // A nonzero unload_cancel refuses the unload, so the close must leave the form loaded and its
    // window in place.
    f.unload_cancel = 1;
    f.show();
    settle();
    fe().window(f)->close();
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f.log.contains(QStringLiteral("Form_Unload")));
    f.unload_cancel = 0;
    fe().window(f)->close();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(fe().window(f), nullptr);
}

TEST_F(Modal, AWindowDestroyedFromOutsideIsAskedAsItsCloseButtonAsks)
{
    place(f);
    f.unload_cancel = 1;
    f.show();
    settle();
    qtfe::FormWindow* w = fe().window(f);
    const quintptr id = w->winId();
    // A native id that isn't the form's window is ignored; Form_Unload is not asked.
    fe().native_window_gone(id + 1000); // none of ours
    EXPECT_FALSE(f.log.contains(QStringLiteral("Form_Unload")));
    // Refused: the window stays and is shown on a new native window.
    fe().native_window_gone(id);
    settle();
    EXPECT_TRUE(f.log.contains(QStringLiteral("Form_Unload")));
    EXPECT_TRUE(f.loaded());
    // After the refusal the same FormWindow stays and is shown again with a new native window,
    // whose id the next call uses.
    ASSERT_EQ(fe().window(f), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->internalWinId(), WId(0));
    // Allowed: the form unloads.
    f.unload_cancel = 0;
    fe().native_window_gone(w->internalWinId());
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(fe().window(f), nullptr);
}

} // namespace
} // namespace qttest

namespace qttest {
namespace {

// A window whose timer runs from its design on, as the main window's clock does.
class ClockWindow : public forms::Form {
public:
    ClockWindow() : Form(QStringLiteral("clock")) {}
    FORMS_CONTROL(Timer, Timer1)
    int ticks = 0;

protected:
    // The timer is made, given its handler and enabled in design, with no refresh or set-up from
    // outside.
    void design() override
    {
        forms::Timer& t = make(Timer1_, QStringLiteral("Timer1"));
        t.on_timer = [this] { ++ticks; };
        t.set_interval(10);
        t.set_enabled(true);
    }
};

TEST_F(Modal, ATimerEnabledInTheDesignTicksOnScreen)
{
    ClockWindow clock;
    clock.show();
    // 200 ms of waiting at a 10 ms interval gives the timer time to tick.
    QTest::qWait(200);
    EXPECT_GT(clock.ticks, 0);
    forms::runtime().reset();
    settle();
}

} // namespace
} // namespace qttest

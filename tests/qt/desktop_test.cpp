// What a window looks like and does on a desktop: its title bar and buttons, one-line
// labels, the wheel over a scroll bar.
#include "qt_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QWheelEvent>

#include <memory>

namespace qttest {
namespace {

class Desktop : public QtTest {};

// Each row gives a border style and whether the form has a control box, then whether
// minimise/maximise, close and a frameless window are expected: border 0 is frameless with no
// buttons, only border 2 gets minimise and maximise, borders 1, 3, 4 and 5 get just close, and
// without a control box there are no buttons at all.
TEST_F(Desktop, OnlyASizableWindowCanBeMinimisedOrMaximised)
{
    const struct {
        int border;
        bool control_box, min_max, close, frameless;
    } cases[] = {
        {0, true, false, false, true},  {1, true, false, true, false},
        {2, true, true, true, false},   {3, true, false, true, false},
        {4, true, false, true, false},  {5, true, false, true, false},
        {1, false, false, false, false}, {2, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << " control box " << c.control_box);
        place(f);
        f.border_style() = c.border;
        f.control_box() = c.control_box;
        f.show();
        settle();
        const Qt::WindowFlags flags = fe().window(f)->windowFlags();
        // Without CustomizeWindowHint Qt gives the window its default title bar buttons, so a
        // button counts as shown unless the hints are customised and leave that button's hint out;
        // a frameless window shows none.
        const bool customised = flags & Qt::CustomizeWindowHint;
        const bool min_max = !c.frameless && (!customised || (flags & Qt::WindowMinMaxButtonsHint));
        const bool close = !c.frameless && (!customised || (flags & Qt::WindowCloseButtonHint));
        EXPECT_EQ(min_max, c.min_max);
        EXPECT_EQ(close, c.close);
        EXPECT_EQ(bool(flags & Qt::FramelessWindowHint), c.frameless);
        // Unloading and settling before the next row makes each row place and show a fresh window
        // with only that row's settings.
        f.unload();
        settle();
    }
}

TEST_F(Desktop, TheTitleBarShowsTheCaptionAndNothingForAnEmptyOne)
{
    place(f);
    f.show();
    // A caption with text, then an empty one, on the same shown window, so the second refresh has
    // to replace a title already set.
    for (const QString& caption : {QStringLiteral("Hinweis"), QString()}) {
        f.caption() = caption;
        fe().refresh();
        const QString title = fe().window(f)->windowTitle();
        // An empty title would be replaced by the program's name.
        EXPECT_FALSE(title.isEmpty());
        // Trimmed, the title equals the caption, so for the empty caption the title may hold only
        // blanks, which the check above requires.
        EXPECT_EQ(title.trimmed(), caption);
    }
}

TEST_F(Desktop, ALabelOneLineHighShowsOneLineCutAtItsEdge)
{
    place(f);
    auto& l = f.Label1();
    l.move(150, 150, 3900, 300);
    l.back_color = vb::rgb(255, 255, 255);
    l.border_style = 0;
    l.font_name = QStringLiteral("Arial");
    l.font_size = 8.25;
    l.font_bold = true;
    // time, four blanks and a 60-character name with blanks
    l.caption = QStringLiteral(" 08:30    ") + QStringLiteral("Meier-Lüdenscheid Hans Peter Maria ").repeated(2).left(60);
    f.show();
    // Left or centred, a caption too long for its label shows its start and runs to the edge.
    for (int alignment : {0, 2}) {
        SCOPED_TRACE(alignment);
        l.alignment = alignment;
        fe().refresh();
        settle();
        const QImage img = widget(l)->grab().toImage();
        // The bounds start inverted so that the first dark pixel sets all four; if no pixel is
        // dark, bottom stays -1 and the assertion below stops the row.
        int top = img.height(), bottom = -1, left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 110) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const QFontMetrics fm(widget(l)->font());
        ASSERT_GE(bottom, 0);
        EXPECT_LE(bottom - top, fm.height()) << "one line of text";
        // The leftmost dark pixel must lie within the width of a blank and the first digit, plus a
        // pixel, so the start of the time is drawn and not pushed off to the left by centring.
        EXPECT_LE(left, fm.horizontalAdvance(QStringLiteral(" 0")) + 1) << "the time is seen";
        // Within 8 pixels of the right edge: the clipped name still reaches the label's border.
        EXPECT_GE(right, img.width() - 8) << "the line runs to the label's edge";
    }
}

TEST_F(Desktop, TheWheelOverAScrollBarMovesItByItsSmallChange)
{
    place(f);
    auto& bar = f.VScroll1();
    bar.move(6000, 150, 255, 3000);
    bar.set_max(10);
    bar.small_change = 2;
    bar.large_change = 5;
    bar.set_value(4);
    f.show();
    settle();
    // Half a notch waits for the other half; the bar stops at its ends.
    const struct {
        int delta, value;
        bool change;
    } cases[] = {{-120, 6, true}, {-240, 10, true}, {120, 8, true}, {60, 8, false}, {60, 6, true}, {1200, 0, true}};
    // Starting at 4 with a small change of 2: -120 is one notch down, 4+2 = 6; -240 is two
    // notches, 6+4 = 10, the maximum; 120 goes back to 8; the first 60 is half a notch and changes
    // nothing; the second completes it, 8-2 = 6; 1200 is ten notches, 6-20, held at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // The log is cleared per row so that the Change check sees only this row's wheel event.
        f.log.clear();
        QWidget* w = widget(bar);
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // The angle delta's y carries the notches; a negative delta turns the wheel toward the
        // user, which moves the bar's value up.
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
        EXPECT_EQ(bar.value(), c.value);
        EXPECT_EQ(f.log.contains(QStringLiteral("VScroll1.Change")), c.change);
    }
}

} // namespace
} // namespace qttest

namespace qttest {
namespace {

TEST_F(Desktop, QtsOwnTextsFollowTheProgramsLanguage)
{
    const struct {
        const char* language;
        QString undo;
    } cases[] = {{"deu", QStringLiteral("&Rückgängig")}, {"eng", QStringLiteral("&Undo")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The front end asks this callback for the program's language; the refresh after it has to
        // bring Qt's own texts into that language.
        fe().language = [&] { return QString::fromLatin1(c.language); };
        fe().refresh();
        QLineEdit edit;
        // createStandardContextMenu hands the new menu to the caller, so the unique_ptr deletes it
        // at the end of each row.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_TRUE(menu->actions().front()->text().startsWith(c.undo)) << menu->actions().front()->text().toStdString();
    }
    // The callback holds a reference to a loop row that no longer exists after the loop, so it is
    // cleared and refreshed away before later tests run.
    fe().language = nullptr;
    fe().refresh();
}

} // namespace
} // namespace qttest

// What a person sees and does to a window: captions wrapped as the platform wraps them,
// colours taken from the control rather than its container, and the window's state, place
// and size written back when a person changes them.
#include "qt_fixture.h"
#include "qt/views.h"

#include <QComboBox>
#include <QScrollBar>
#include <QFontInfo>
#include <QTableView>
#include <QTableWidget>
#include <QStyleFactory>

#include <memory>

namespace qttest {
namespace {

// Runs of rows with dark (text) pixels inside `r` (a single blank row, as under a
// descender's bowl, does not end a run), each with its leftmost and rightmost dark column.
struct Band {
    int top, bottom, left, right;
};

std::vector<Band> text_bands(const QImage& img, QRect r)
{
    std::vector<Band> bands;
    int blank = 2;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int left = -1, right = -1;
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) {
                if (left < 0)
                    left = x;
                right = x;
            }
        if (left < 0) {
            ++blank;
            continue;
        }
        if (blank > 1)
            bands.push_back({y, y, left, right});
        blank = 0;
        Band& b = bands.back();
        b.bottom = y;
        b.left = std::min(b.left, left);
        b.right = std::max(b.right, right);
    }
    return bands;
}

QColor pixel_colour(const QImage& img, int x, int y)
{
    return img.pixelColor(x, y);
}

class Look : public QtTest {};

TEST_F(Look, AButtonCaptionWrapsAtBlanksIntoCentredLines)
{
    place(f);
    auto& b = f.Command1();
    b.move(1800, 150, 1000, 640);
    b.font_name = QStringLiteral("Small Fonts");
    b.font_size = 6.75;
    const struct {
        QString caption;
        size_t lines;
    } cases[] = {
        {QStringLiteral("Termin über Wochentag"), 2},
        {QStringLiteral(" Suche Term/Name"), 2},
        {QStringLiteral("OK"), 1},
    };
    f.show();
    for (const auto& c : cases) {
        b.caption = c.caption;
        fe().refresh();
        settle();
        QWidget* w = widget(b);
        const QImage img = w->grab().toImage();
        // Inside the bevel: the caption's lines, each centred and none cut at the sides.
        const auto bands = text_bands(img, w->rect().adjusted(4, 4, -5, -5));
        ASSERT_EQ(bands.size(), c.lines) << c.caption.toStdString();
        // A leading blank is part of the first line and is centred with it.
        const int blank = c.caption.startsWith(u' ') ? QFontMetrics(w->font()).horizontalAdvance(u' ') : 0;
        for (const Band& band : bands) {
            EXPECT_GT(band.left, 5) << c.caption.toStdString();
            EXPECT_LT(band.right, w->width() - 6) << c.caption.toStdString();
            const int lead = &band == &bands.front() ? blank : 0;
            EXPECT_LE(std::abs(band.left - (w->width() - 1 - band.right) - lead), 2) << c.caption.toStdString();
        }
        // The block of lines stands in the middle of the height.
        const int above = bands.front().top, below = w->height() - 1 - bands.back().bottom;
        EXPECT_LE(std::abs(above - below), 4) << c.caption.toStdString();
    }
}

TEST_F(Look, ACheckBoxCaptionTooTallForItsBoxStaysWhole)
{
    place(f);
    auto& c = f.Check1();
    c.move(150, 4650, 1800, 300);
    c.font_name = QStringLiteral("Arial");
    c.font_size = 9.75;
    c.back_color = vb::rgb(255, 255, 255);
    f.show();
    for (const QString& caption : {QStringLiteral("double appointment"), QStringLiteral("Doppel-Termin")}) {
        c.caption = caption;
        fe().refresh();
        settle();
        QWidget* w = widget(c);
        const QImage img = w->grab().toImage();
        // right of the box: the caption's lines, none cut at the top or bottom edge
        const auto bands = text_bands(img, QRect(24, 0, w->width() - 24, w->height()));
        ASSERT_FALSE(bands.empty()) << caption.toStdString();
        EXPECT_GT(bands.front().top, 0) << caption.toStdString();
        EXPECT_LT(bands.back().bottom, w->height() - 1) << caption.toStdString();
        EXPECT_LT(bands.back().right, w->width() - 1) << caption.toStdString();
    }
}

TEST_F(Look, APictureButtonWithoutRoomBesideThePictureShowsItsCaptionBelow)
{
    place(f);
    auto& b = f.Command1();
    b.move(1800, 150, 800, 700);
    b.style = 1;
    b.back_color = vb::rgb(255, 255, 255);
    b.picture = QStringLiteral("lock_confirm");
    b.caption = QStringLiteral("transfer");
    f.show();
    fe().refresh();
    settle();
    QWidget* w = widget(b);
    const QImage img = w->grab().toImage();
    // the lowest band of dark pixels is the caption: whole, centred, under the picture
    const auto bands = text_bands(img, w->rect().adjusted(3, 3, -4, -4));
    ASSERT_GE(bands.size(), 1u);
    const Band& text = bands.back();
    const int width = QFontMetrics(w->font()).horizontalAdvance(QStringLiteral("transfer"));
    EXPECT_GE(text.right - text.left + 3, width);
    EXPECT_LE(std::abs(text.left - (w->width() - 1 - text.right)), 3);
    EXPECT_GT(text.top, w->height() / 2);
}

TEST_F(Look, WrapCountsEachFormOfLineBreakOnce)
{
    const QFontMetrics fm(qtfe::screen_font(QStringLiteral("Arial"), 9.75, false));
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\n\rb\n\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\r\nb\nc\rd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("a\n\r\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\n\n"), {QStringLiteral("a"), QString(), QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qtfe::wrap_lines(c.text, fm, 1000), c.lines) << c.text.toStdString();
    // A line of the message box's font is 15 pixels (225 twips) at 96 dots per inch.
    EXPECT_EQ(fm.height(), 15);
}

TEST_F(Look, ControlsTakeTheirOwnColoursNotTheirContainers)
{
    place(f);
    // A dark frame round a drop-down list and a standard button.
    f.Frame1().back_color = vb::rgb(0, 0, 0);
    f.Frame1().fore_color = vb::rgb(255, 255, 255);
    auto& combo = f.Combo1();
    combo.container = &f.Frame1();
    combo.move(150, 150, 1500, 315);
    combo.back_color = vb::rgb(255, 255, 255);
    combo.set_list_index(0);
    f.Command2().container = &f.Frame1();
    f.Command2().move(150, 600, 1500, 450);
    f.Command2().back_color = vb::rgb(255, 0, 0); // a standard button shows no back colour
    f.show();
    settle();
    const QImage list = widget(combo)->grab().toImage();
    EXPECT_GT(qGray(list.pixel(10, 10)), 240); // white, under the style's faint gradient
    const QImage button = widget(f.Command2())->grab().toImage();
    EXPECT_GT(qGray(button.pixel(8, 15)), 200);
    EXPECT_EQ(widget(f.Command2())->palette().color(QPalette::Active, QPalette::ButtonText),
              QColor(0, 0, 0));
    // A graphical button shows it; a disabled one greys its caption.
    f.Command2().style = 1;
    f.Command2().enabled = false;
    fe().refresh();
    const QPalette pal = widget(f.Command2())->palette();
    EXPECT_EQ(pal.color(QPalette::Active, QPalette::Button), QColor(255, 0, 0));
    EXPECT_NE(pal.color(QPalette::Disabled, QPalette::ButtonText), QColor(0, 0, 0));
    // A check box fills its back colour.
    f.Check1().back_color = vb::rgb(255, 255, 192);
    fe().refresh();
    settle();
    const QImage check = widget(f.Check1())->grab().toImage();
    EXPECT_EQ(pixel_colour(check, widget(f.Check1())->width() - 2, 2), QColor(255, 255, 192));
}

TEST_F(Look, AGridSizedForItsRowsShowsThemAllInItsFontWithCellColours)
{
    place(f);
    auto& g = f.Grid1();
    g.set_rows(20);
    g.set_cols(3);
    g.move(150, 150, 3 * 600 + 60, 20 * 252 + 100); // rows of 16.8 pixels
    for (int r = 0; r < 20; ++r)
        g.set_row_height(r, 252);
    for (int c = 0; c < 3; ++c)
        g.set_col_width(c, 600);
    g.font_name = QStringLiteral("Arial");
    g.font_size = 10;
    g.set_text_matrix(19, 2, QStringLiteral("letzte"));
    g.set_row(5);
    g.set_col(1);
    g.set_cell_back_color(0);
    g.set_cell_fore_color(vb::rgb(255, 255, 255));
    g.set_cell_alignment(4);
    f.show();
    settle();
    auto* t = static_cast<QTableWidget*>(widget(g));
    EXPECT_FALSE(t->verticalScrollBar()->isVisible());
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
    EXPECT_EQ(t->item(5, 1)->background().color(), QColor(0, 0, 0));
    EXPECT_EQ(t->item(5, 1)->foreground().color(), QColor(255, 255, 255));
    EXPECT_TRUE(t->item(5, 1)->textAlignment() & Qt::AlignHCenter);
    // a new text size reaches every cell, those that did not change too
    const auto size = [](const QFont& font) { return QFontInfo(font).pixelSize(); };
    const int before = size(t->item(19, 2)->font());
    g.font_size = 8;
    fe().refresh();
    EXPECT_LT(size(t->item(19, 2)->font()), before);
    EXPECT_EQ(size(t->item(19, 2)->font()), size(t->item(5, 1)->font()));
}

TEST_F(Look, AMonthCalendarShowsEveryDayNameWholeAtAnyWidth)
{
    place(f);
    auto& m = f.MonthView1();
    const struct {
        double width, height;
        bool weeks;
    } cases[] = {
        {2595, 2370, true}, // the recall window's calendar
        {2595, 2370, false},
        {3150, 2700, true},
        {6000, 3000, true},
    };
    f.show();
    for (const auto& c : cases) {
        m.move(150, 150, c.width, c.height);
        m.show_week_numbers = c.weeks;
        fe().refresh();
        settle();
        auto* view = widget(m)->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        const QAbstractItemModel* model = view->model();
        // row 0 holds the day names; the week numbers take column 0 where shown
        for (int col = c.weeks ? 1 : 0, last = col + 7; col < last; ++col) {
            const QModelIndex i = model->index(0, col);
            const QString name = model->data(i, Qt::DisplayRole).toString();
            const QFont font = qvariant_cast<QFont>(model->data(i, Qt::FontRole));
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(name) + 6, view->columnWidth(col))
                << name.toStdString() << " at width " << c.width;
            EXPECT_GE(QFontInfo(font).pixelSize(), 7) << "still readable";
        }
    }
}

// The calendar's arrows come from the program's style, which reads their pictures late:
// every size and state draws as Fusion draws it.
TEST_F(Look, ArrowIconsDrawAsFusionDrawsThem)
{
    std::unique_ptr<QStyle> ours(qtfe::planner_style());
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (QStyle::StandardPixmap sp : {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight})
        for (int size : {16, 12, 20, 32, 100, 128, 200})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                const QIcon a = ours->standardIcon(sp), b = fusion->standardIcon(sp);
                EXPECT_EQ(a.actualSize(QSize(size, size), mode), b.actualSize(QSize(size, size), mode)) << size;
                EXPECT_EQ(a.pixmap(size, mode).toImage(), b.pixmap(size, mode).toImage()) << sp << " " << size << " " << mode;
                EXPECT_EQ(a.pixmap(QSize(size, size), 2.0, mode).toImage(), b.pixmap(QSize(size, size), 2.0, mode).toImage())
                    << sp << " " << size << " at twice the pixels";
            }
}

TEST_F(Look, APersonsWindowChangesAreWrittenBack)
{
    place(f);
    f.show();
    settle();
    qtfe::FormWindow* w = fe().window(f);
    // State: maximised 2, minimised 1, normal 0.
    w->showMaximized();
    settle();
    EXPECT_EQ(f.window_state(), 2);
    // Width and Height are then the outer size of the maximised window.
    EXPECT_EQ(f.width(), (w->width() + 8) * 15);
    EXPECT_EQ(f.height(), (w->height() + 8 + 19) * 15);
    w->showMinimized();
    settle();
    EXPECT_EQ(f.window_state(), 1);
    w->showNormal();
    settle();
    EXPECT_EQ(f.window_state(), 0);
    // A state the program sets is not taken for a person's.
    f.window_state() = 2;
    fe().refresh();
    settle();
    EXPECT_TRUE(w->isMaximized());
    f.window_state() = 0;
    fe().refresh();
    settle();
    // Place and outer size in twips.
    w->move(30, 40);
    w->resize(500, 300);
    settle();
    EXPECT_EQ(f.left(), 30 * 15);
    EXPECT_EQ(f.top(), 40 * 15);
    EXPECT_EQ(f.width(), 508 * 15);
    EXPECT_EQ(f.height(), 327 * 15);
    EXPECT_TRUE(f.log.contains(QStringLiteral("Form_Resize")));
}

TEST_F(Look, ALabelsOutlineStaysWholeUnderTextTooLongForIt)
{
    place(f);
    auto& l = f.Label1();
    l.fore_color = vb::rgb(255, 255, 255); // light text on red, so text on the outline shows
    f.show();
    const struct {
        QString caption;
        int alignment;
    } cases[] = {
        {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 0},
        {QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), 2}, // same line, centred label
        {QStringLiteral("Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg Wg"), 1},
    };
    for (const auto& c : cases) {
        l.caption = c.caption;
        l.alignment = c.alignment;
        fe().refresh();
        settle();
        QWidget* w = widget(l);
        const QImage img = w->grab().toImage();
        const int right = w->width() - 1, bottom = w->height() - 1;
        for (int x = 0; x <= right; ++x)
            for (int y : {0, bottom})
                ASSERT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << c.caption.toStdString() << " x " << x << " y " << y;
        for (int y = 0; y <= bottom; ++y)
            for (int x : {0, right})
                ASSERT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << c.caption.toStdString() << " x " << x << " y " << y;
        // the text does reach the inner edge it is cut at
        bool lit = false;
        for (int y = 1; y < bottom; ++y)
            lit |= qGreen(img.pixel(right - 1, y)) > 60;
        EXPECT_TRUE(lit) << c.caption.toStdString();
    }
}

} // namespace
} // namespace qttest

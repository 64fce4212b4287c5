// The name search's hit list on screen: a hit line shows its first 59 characters and never
// the hit's key behind them, with few hits or many, before and after a click.
#include "desk_fixture.h"

#include "store/core/cell_string.h"
#include "store/core/model.h"

#include <QListView>
#include <QScrollBar>

namespace planner::test {
namespace {

class HitList : public DeskTest {};

// The leftmost and rightmost pixel columns of a row that differ from its background.
std::pair<int, int> ink(const QImage& image, const QRect& row)
{
    const QRgb back = image.pixel(row.right() - 1, row.center().y());
    int left = -1, right = -1;
    for (int x = row.left(); x <= row.right(); ++x)
        for (int y = row.top(); y <= row.bottom(); ++y)
            if (image.pixel(x, y) != back) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

TEST_F(HitList, AHitLineShowsItsFirst59CharactersAndNoScrollBarSideways)
{
    start(1280, 1024);
    const int week = day_grid(6);
    year_records(1, week, 1, 1) = cellstr::make_appointment(480, kind_normal, QStringLiteral("Meier"), QString(), 30);
    for (int d = 2; d <= 7; ++d)
        for (int e = 1; e <= 4; ++e)
            year_records(2, week, d, e) =
                cellstr::make_appointment(420 + 60 * e, kind_normal, QStringLiteral("Schulz"), QString(), 30);
    ASSERT_TRUE(forms::user::menu(main.mnusuchen()));
    settle();
    auto* list = qobject_cast<QListView*>(widget(main.List3()));
    ASSERT_NE(list, nullptr);
    const struct {
        const char* letters;
        int hits;
    } cases[] = {{"mei", 1}, {"schulz", 24}}; // without and with the list's own scroll bar
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        fe_->run([&] { main.Text1().set_text(QString::fromLatin1(c.letters)); });
        settle();
        ASSERT_EQ(main.List3().list_count(), c.hits);
        ASSERT_EQ(main.List3().list(0).size(), 70);
        // the ink of a line ends in its 58th character, the last digit of the time; the 59th
        // is a blank, the key after it is not shown, before a click and after it
        const double a = QFontMetricsF(list->font()).horizontalAdvance(QLatin1Char('0'));
        const auto check_row = [&](int row) {
            const QImage shown = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const auto [left, right] = ink(shown, list->visualRect(list->model()->index(row, 0)) & list->viewport()->rect());
            ASSERT_GE(left, 0);
            EXPECT_LT(right - left, 58 * a) << "the key shows";
            EXPECT_GT(right - left, 56.5 * a) << "the time is cut";
        };
        check_row(0);
        const QModelIndex first = list->model()->index(0, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
        settle();
        EXPECT_EQ(main.List3().list_index(), 0);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
        if (c.hits > 1)
            check_row(1);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

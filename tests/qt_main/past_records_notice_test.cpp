// The past-records view of a data folder without earlier weeks, on a 1280 x 1024 screen with the
// real fonts: its notice stands whole in the week list, broken into rows where it is longer
// than the list is wide, and the list's lines are the notice's own.
#include "desk_fixture.h"

#include "store/core/model.h"

#include <QListView>
#include <QScrollBar>

namespace planner::test {
namespace {

class PastRecordsNotice : public DeskTest {};

// The rightmost pixel column of `area` that differs from the background; -1 when none does.
int rightmost_ink(const QImage& image, const QRect& area)
{
    const QRgb back = image.pixel(area.left(), area.top());
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (image.pixel(x, y) != back)
                return x;
    return -1;
}

TEST_F(PastRecordsNotice, TheNoticeOfAFolderWithoutEarlierWeeksIsShownWhole)
{
    const struct {
        const char* station;
        QString notice;
    } cases[] = {
        {"", QStringLiteral("    Keine Dateien in diesem Verzeichnis vor KW-51")},
        {"language=eng\r\n", QStringLiteral("No files in this directory before calendar week -51")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        set_today(QDateTime(QDate(2026, 12, 16), QTime(10, 0))); // week 51: the longest number
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station);
        start(1280, 1024);
        ASSERT_TRUE(forms::user::menu(main.mnualte()));
        settle();
        ASSERT_TRUE(main.Frame4().visible);
        EXPECT_EQ(main.List2().list(2).toStdString(), c.notice.toStdString()) << "the line as other commands read it";
        ASSERT_EQ(main.List2().list_count(), 3);

        auto* list = qobject_cast<QListView*>(widget(main.List2()));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        const int room = list->viewport()->width()
            - (list->verticalScrollBar()->isVisible() ? 0 : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
        const QFontMetrics fm(list->font());
        ASSERT_GT(fm.horizontalAdvance(c.notice), room) << "the notice would fit on one row anyway";
        // its row holds the notice broken at the list's width, and lies inside the list
        const QRect row = list->visualRect(list->model()->index(2, 0));
        const QRect needed = fm.boundingRect(QRect(0, 0, room - 4, 10000), Qt::TextWordWrap, c.notice);
        EXPECT_GE(row.height(), needed.height()) << "the notice is cut to one row";
        EXPECT_TRUE(list->viewport()->rect().contains(row)) << "the notice runs out of the list";
        // and no glyph is cut at the list's right side
        const QImage shown = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int right = rightmost_ink(shown, row & list->viewport()->rect());
        ASSERT_GE(right, 0) << "nothing drawn";
        EXPECT_LT(right, room - 2) << "the notice reaches the list's edge";
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

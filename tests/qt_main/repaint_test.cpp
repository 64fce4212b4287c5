// What the main window shows after a week switch or a group change is what painting the
// whole window anew gives: the labels' kept text layouts and the areas repainted together
// leave nothing stale on screen.
#include "platform/forms/runtime.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "qt_application.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <functional>
#include <vector>

namespace planner::test {
namespace {

class Repaint : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        ensure_qt_application();
        fe_ = &qtfe::QtFrontEnd::install();
        tksubs.init_basic();
        dateien.inispeichern(); // no message about a missing settings file at start-up
        forms::runtime().reset();
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        main.show();
        QCoreApplication::processEvents();
        // every week slot booked in every column, each week and column differently
        for (int w = 1; w <= 53; ++w)
            for (int c = 1; c <= 18; ++c)
                for (int d = 1; d <= 7; ++d) {
                    const int first = 480 + 15 * ((w + c + d) % 5);
                    year_records(c, w, d, 1) = cellstr::make_appointment(first, kind_normal, QStringLiteral("Müller %1-%2").arg(w).arg(c),
                                                                         QString(), 30);
                    year_records(c, w, d, 2) = cellstr::make_appointment(first + 60 + w % 3 * 15, kind_double, QStringLiteral("Öz"));
                    if ((w + d) % 3 == 0)
                        year_records(c, w, d, 3) = cellstr::make_lock(first + 120);
                }
    }
    void TearDown() override
    {
        forms::runtime().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        forms::runtime().set_front_end(nullptr);
        PlannerTest::TearDown();
    }

    // The window's widgets brought up to date and what changed repainted, as after an event
    // (the posted events without timers).
    void repaint()
    {
        fe_->refresh();
        QCoreApplication::sendPostedEvents();
    }
    QImage shown() const
    {
        qtfe::FormWindow* w = fe_->window(main);
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage whole() const { return fe_->window(main)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    qtfe::QtFrontEnd* fe_ = nullptr;
};

TEST_F(Repaint, TheWindowShowsWhatAWholePaintGives)
{
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"week strip, a later week", [] { forms::user::click(main.Label6(12)); }},
        {"week strip, another month", [] { forms::user::click(main.Label6(33)); }},
        {"group 2", [] { main.Command2_Click(2); }},
        {"week strip with group 2", [] { forms::user::click(main.Label6(7)); }},
        {"group 1 again", [] { main.Command2_Click(1); }},
        {"back to this week", [] { forms::user::click(main.Label6(3)); }},
    };
    repaint();
    ASSERT_EQ(shown(), whole());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const QImage before = shown();
        s.act();
        repaint();
        const QImage now = shown();
        EXPECT_NE(now, before); // the step changed what is shown
        EXPECT_EQ(now, whole());
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace planner::test

// The main window in pixels, as the Qt front end places and letters it, in every screen
// format: collapsed days cover their cells to the last pixel, fixed captions fit their
// controls.
#include "qt/frontend.h"
#include "qt/views.h"
#include "qt_application.h"
#include "weekview/day_layout_fixture.h"

#include <QApplication>
#include <QFontMetrics>
#include <map>

namespace planner::test {
namespace {

const int formats[] = {15, 17, 18, 22, 24, 27};

class MainLook : public DayLayoutTest, public ::testing::WithParamInterface<int> {
protected:
    static void SetUpTestSuite()
    {
        ensure_qt_application();
    }
    void SetUp() override
    {
        DayLayoutTest::SetUp();
        // the largest format fits this screen
        forms::runtime().screen_width = 2560 * 15;
        forms::runtime().screen_height = 1440 * 15;
        for (const auto& c : main.controls())
            design_[c.get()] = caption_of(*c);
        main.show();
        answer_message(1);
        if (GetParam() != 18)
            main.mnubild_Click(GetParam());
        ASSERT_TRUE(errors.empty());
    }
    static QString caption_of(const forms::Control& c)
    {
        if (c.kind() == forms::Kind::Label)
            return static_cast<const forms::Label&>(c).caption;
        if (c.kind() == forms::Kind::CommandButton)
            return static_cast<const forms::CommandButton&>(c).caption;
        return {};
    }
    static QString name_of(const forms::Control& c)
    {
        return c.index() < 0 ? c.name() : QStringLiteral("%1(%2)").arg(c.name()).arg(c.index());
    }
    std::map<const forms::Control*, QString> design_;
};

TEST_P(MainLook, ACollapsedDaysStripCoversItsCellsToTheLastPixel)
{
    for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE(d);
        set_all_codes(QStringLiteral("1100"));
        day_code(d) = shown_day_code(d) = QStringLiteral("0100");
        einstell.tage_width();
        ASSERT_TRUE(main.Image12(d).visible);
        // The day frame clips its cells: their visible right edge is the frame's.
        const QRect frame = qtfe::control_rect(main.Frame1(d));
        const QRect strip = qtfe::control_rect(main.Image12(d));
        const int cells_right = std::min(qtfe::control_rect(main.Label3(20 * (d - 1) + 1)).right(), frame.width() - 1);
        EXPECT_EQ(strip.left(), 0);
        EXPECT_GE(strip.right(), cells_right);
    }
}

TEST_P(MainLook, EveryFixedCaptionFitsItsControl)
{
    for (const auto& c : main.controls()) {
        const QString caption = caption_of(*c);
        if (caption.trimmed().isEmpty() || caption != design_[c.get()])
            continue;
        const bool label = c->kind() == forms::Kind::Label;
        const QFont font = qtfe::screen_font(c->font_name, c->font_size, c->font_bold, c->font_italic);
        const QFontMetrics fm(font);
        const QRect r = qtfe::control_rect(*c);
        // a label's border takes a pixel on each side; a button's bevel two
        const int inset = label ? (static_cast<const forms::Label&>(*c).border_style != 0 ? 1 : 0) : 2;
        const int room = r.width() - 2 * inset;
        const int rows = std::max(1, (r.height() - 2 * inset) / fm.height());
        const QStringList lines = qtfe::wrap_lines(caption, fm, rows > 1 ? room : INT_MAX);
        int widest = 0;
        for (const QString& line : lines.mid(0, rows))
            widest = std::max(widest, fm.horizontalAdvance(line.trimmed()));
        EXPECT_LE(widest, room) << name_of(*c).toStdString() << " \"" << caption.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MainLook, ::testing::ValuesIn(formats),
                         [](const auto& info) { return QString::number(info.param).toStdString(); });

} // namespace
} // namespace planner::test

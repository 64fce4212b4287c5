// A window opened again draws from what the widget style cached at its first opening: the
// style sees the same palette for the same colours, whichever widget it draws.
#include "qt_fixture.h"

#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace qttest {
namespace {

// Under the program's style: notes the palette each button is drawn with, as Fusion's
// cache of drawings keys them.
class Probe : public QProxyStyle {
public:
    Probe() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (e == CE_PushButtonBevel)
            keys.push_back(o->palette.cacheKey());
        QProxyStyle::drawControl(e, o, p, w);
    }
    mutable std::vector<qint64> keys;
};

class StyleCache : public QtTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        ours_ = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_NE(ours_, nullptr);
        probe_ = new Probe;
        ours_->setBaseStyle(probe_);
    }
    void TearDown() override
    {
        ours_->setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QtTest::TearDown();
    }
    // Opens the window, draws its button of the given colour, closes it: the palette's key.
    qint64 open_draw_close(forms::Colour back)
    {
        place(f);
        f.Command1().style = 1;
        f.Command1().back_color = back;
        f.show();
        settle();
        probe_->keys.clear();
        const QPixmap shot = widget(f.Command1())->grab();
        f.unload();
        settle();
        return probe_->keys.empty() ? 0 : probe_->keys.front();
    }
    QProxyStyle* ours_ = nullptr;
    Probe* probe_ = nullptr;
};

TEST_F(StyleCache, AButtonOfANewWindowIsDrawnWithThePaletteOfTheFirst)
{
    const qint64 orange = open_draw_close(vb::rgb(255, 128, 0));
    ASSERT_NE(orange, 0);
    EXPECT_EQ(open_draw_close(vb::rgb(255, 128, 0)), orange);
    EXPECT_EQ(open_draw_close(vb::rgb(255, 128, 0)), orange);
    // other colours, another palette
    EXPECT_NE(open_draw_close(vb::rgb(0, 128, 255)), orange);
}

// The month calendar's arrows: one icon for every calendar, whose drawings the next calendar
// finds in the cache.
TEST_F(StyleCache, EveryCalendarHasTheSameArrows)
{
    for (const QStyle::StandardPixmap sp : {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight}) {
        const QIcon first = ours_->standardIcon(sp);
        EXPECT_EQ(ours_->standardIcon(sp).cacheKey(), first.cacheKey());
        EXPECT_EQ(ours_->standardIcon(sp).pixmap(16).cacheKey(), first.pixmap(16).cacheKey());
    }
}

} // namespace
} // namespace qttest

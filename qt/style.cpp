// The program's widget style: Fusion, whose arrow icons (the month calendar's buttons) read
// all three pictures of each arrow, 16, 32 and 128 pixels, as the calendar is made. Ours ask
// Fusion for the arrow when it is first drawn: its small picture alone where 16 pixels do,
// else Fusion's whole icon.
#include "qt/frontend.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>

#include <memory>

namespace qtfe {

namespace {

// An arrow of the base style, fetched when a size of it is first needed; what it draws is
// what the base style's icon draws.
class LateArrowIcon : public QIconEngine {
public:
    LateArrowIcon(QStyle* style, QStyle::StandardPixmap sp) : read_(std::make_shared<Read>(style, sp)) {}

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
        icon(rect.size() * dpr).paint(p, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon(QSize(large, large)).availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("LateArrowIcon"); }
    QIconEngine* clone() const override { return new LateArrowIcon(*this); }
    bool isNull() override { return false; }

private:
    static constexpr int small = 16, large = 128;
    struct Read {
        Read(QStyle* s, QStyle::StandardPixmap p) : style(s), sp(p) {}
        QPointer<QStyle> style;
        QStyle::StandardPixmap sp;
        QIcon small_icon, whole_icon;
    };
    // The icon a request of `size` draws from: the small picture alone when it is the one the
    // whole icon would pick (the smallest at least that big), else the whole icon.
    const QIcon& icon(QSize size)
    {
        Read& r = *read_;
        if (std::max(size.width(), size.height()) <= small) {
            if (r.small_icon.isNull() && r.style)
                r.small_icon = QIcon(r.style->standardPixmap(r.sp));
            return r.small_icon;
        }
        if (r.whole_icon.isNull() && r.style)
            r.whole_icon = r.style->standardIcon(r.sp);
        return r.whole_icon;
    }

    std::shared_ptr<Read> read_;
};

class PlannerStyle : public QProxyStyle {
public:
    PlannerStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override
    {
        if (sp == SP_ArrowLeft || sp == SP_ArrowRight)
            return QIcon(new LateArrowIcon(baseStyle(), sp));
        return QProxyStyle::standardIcon(sp, option, widget);
    }
};

} // namespace

QStyle* planner_style()
{
    return new PlannerStyle;
}

} // namespace qtfe

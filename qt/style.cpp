// The program's widget style: Fusion, whose arrow icons (the month calendar's buttons) read
// all three pictures of each arrow, 16, 32 and 128 pixels, as the calendar is made. Ours ask
// Fusion for the arrow when it is first drawn: its small picture alone where 16 pixels do,
// else Fusion's whole icon.
#include "qt/frontend.h"
#include "qt/shared_palettes.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <array>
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
        if (sp == SP_ArrowLeft || sp == SP_ArrowRight) {
            // one icon for every calendar, so that what it has read and drawn is found again
            QIcon& made = arrows_[sp == SP_ArrowLeft ? 0 : 1];
            if (made.isNull())
                made = QIcon(new LateArrowIcon(baseStyle(), sp));
            return made;
        }
        return QProxyStyle::standardIcon(sp, option, widget);
    }

    // Fusion caches its drawing under the palette: drawn with the shared palette of the same
    // colours (see shared_palettes.h).
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        Shared s(palettes_, o);
        QProxyStyle::drawPrimitive(e, o, p, w);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        Shared s(palettes_, o);
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p, const QWidget* w) const override
    {
        Shared s(palettes_, o);
        QProxyStyle::drawComplexControl(c, o, p, w);
    }

private:
    // The option carries the shared palette while it is drawn (options are the callers'
    // own objects, made for the call).
    class Shared {
    public:
        Shared(SharedPalettes& palettes, const QStyleOption* o) : o_(const_cast<QStyleOption*>(o))
        {
            if (!o_)
                return;
            own_ = o_->palette;
            o_->palette = palettes.shared(own_);
        }
        ~Shared()
        {
            if (o_)
                o_->palette = own_;
        }
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;

    private:
        QStyleOption* o_;
        QPalette own_;
    };
    mutable SharedPalettes palettes_;
    mutable std::array<QIcon, 2> arrows_; // left, right
};

} // namespace

QStyle* planner_style()
{
    return new PlannerStyle;
}

} // namespace qtfe

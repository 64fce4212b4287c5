// The program's widget style: Fusion, whose arrow icons (the month calendar's buttons) read
// only the picture of the size they are drawn at, when first drawn. Fusion reads all three
// sizes of each arrow as the calendar is made.
#include "qt/frontend.h"
#include "qt/shared_palettes.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

#include <array>
#include <memory>

namespace qtfe {

namespace {

// The pictures of one icon in their sizes, each read when a size needs it; what it draws is
// what an icon of all of them draws.
class SizedFilesIcon : public QIconEngine {
public:
    struct File {
        QString path;
        int size;
    };
    explicit SizedFilesIcon(std::array<File, 3> files) : files_(std::move(files)), icon_(std::make_shared<Read>()) {}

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
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const File& f : files_)
            sizes << QSize(f.size, f.size);
        return sizes;
    }
    QString key() const override { return QStringLiteral("SizedFilesIcon"); }
    QIconEngine* clone() const override { return new SizedFilesIcon(*this); }
    bool isNull() override { return false; }

private:
    struct Read {
        QIcon icon;
        std::array<bool, 3> added{};
    };
    // The icon holding the picture a request of `size` draws from: the smallest at least that
    // big, else the biggest; the one an icon of all the sizes would pick.
    const QIcon& icon(QSize size)
    {
        const int want = std::max(size.width(), size.height());
        std::size_t k = files_.size() - 1;
        for (std::size_t i = 0; i < files_.size(); ++i)
            if (files_[i].size >= want) {
                k = i;
                break;
            }
        if (!icon_->added[k]) {
            icon_->added[k] = true;
            icon_->icon.addFile(files_[k].path, QSize(files_[k].size, files_[k].size));
        }
        return icon_->icon;
    }

    std::array<File, 3> files_; // smallest first
    std::shared_ptr<Read> icon_;
};

class PlannerStyle : public QProxyStyle {
public:
    PlannerStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override
    {
        if (sp == SP_ArrowLeft || sp == SP_ArrowRight) {
            // one icon for every calendar, so that what it has read and drawn is found again
            QIcon& made = arrows_[sp == SP_ArrowLeft ? 0 : 1];
            if (!made.isNull())
                return made;
            const QString base = QStringLiteral(":/qt-project.org/styles/commonstyle/images/")
                                 + (sp == SP_ArrowLeft ? QStringLiteral("left-") : QStringLiteral("right-"));
            std::array<SizedFilesIcon::File, 3> files{{{base + QStringLiteral("16.png"), 16},
                                                      {base + QStringLiteral("32.png"), 32},
                                                      {base + QStringLiteral("128.png"), 128}}};
            bool all = true;
            for (const auto& f : files)
                all = all && QFile::exists(f.path);
            if (all)
                return made = QIcon(new SizedFilesIcon(files));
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

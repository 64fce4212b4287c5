/*
 * Draws labels, frames, images, shapes and lines on a plain canvas instead of using standard Qt
 * widgets. Each view copies the control's look in sync_kind, asks for a repaint only when
 * something changed, and paint draws from that copy. Labels and frames read the mouse; shapes and
 * lines let clicks pass through to whatever lies below. Labels split their caption into lines when
 * they sync and shape each line lazily at paint. Shaped lines are kept in a cache shared across
 * the application, keyed by font and screen resolution, so labels showing the same text reuse one
 * layout.
 */
#include "qt/view_kinds.h"

#include "platform/vb/cp1252.h"
#include "qt/window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextLayout>
#include <QStylePainter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <climits>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace qtfe {

using forms::Kind;

namespace {

// ---- painted controls: labels, frames and images take the mouse, shapes and lines let it
// through; they paint their own colours

class PaintedView : public View {
public:
    using View::View;
    // The canvas calls back into this view to paint. Views that take the mouse are watched for
    // input; the others are marked transparent so clicks reach the control underneath.
    void create(QWidget* parent) override
    {
        w_ = new Canvas(this, parent);
        if (takes_mouse())
            watch(w_, nullptr);
        else
            w_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Painted controls never take the keyboard focus.
    bool focusable() const override { return false; }
    bool click_on_release() const override { return true; }
    // Colours come from the control's own values at paint time, so palette colours are ignored.
    void apply_colours(QColor, QColor) override {}

protected:
    // Shapes and lines override this to return false.
    virtual bool takes_mouse() const { return true; }
    // Text of a disabled label or frame.
    static QColor grey() { return colour(qint32(0x80000011u)); }
};

// What a label or a frame shows.
struct TextLook {
    // Each field mirrors a control property, so the defaulted == tells whether anything shown has
    // changed.
    QString caption;
    qint32 back = 0, fore = 0;
    int back_style = 1, alignment = 0, border = 0;
    bool enabled = true;
    bool operator==(const TextLook&) const = default;
};

// A label is drawn as an optional background, then its caption lines, then an optional one-pixel
// black border.
class LabelView : public PaintedView {
public:
    using PaintedView::PaintedView;
    void sync_kind() override
    {
        const auto& l = static_cast<const forms::Label&>(*ctl_);
        const TextLook now{l.caption,   l.back_color,   l.fore_color, l.back_style,
                       l.alignment, l.border_style, l.enabled};
        // Uses |= rather than || so that every comparison runs even after one has already found a
        // change.
        bool changed = font_changed_;
        changed |= differs(look_, now);
        changed |= differs(width_, w_->width());
        changed |= differs(height_, w_->height());
        if (changed) {
            // A label one line high shows its first line whole, cut at its edge; a higher
            // one wraps at blanks.
            const QFontMetrics fm(font_);
            const QRect tr = text_rect();
            // For example, with a 13-pixel font a 20-pixel-high text area counts as one line,
            // while a 26-pixel one wraps.
            const bool one_line = tr.height() < 2 * fm.height();
            // A one-line label gets an unlimited width, so only the caption's own line breaks
            // split it.
            lines_ = wrap_lines(look_.caption, fm, one_line ? INT_MAX : tr.width());
            if (one_line && lines_.size() > 1)
                lines_.resize(1);
            laid_out_.clear(); // laid out again at the next paint
            win_.update_later(w_);
        }
    }
    void paint(QPainter& p) override
    {
        const QRect r = w_->rect();
        // A back_style of 0 leaves the background unfilled, so whatever lies behind the label
        // shows through.
        if (look_.back_style != 0)
            p.fillRect(r, colour(look_.back));
        paint_text(p);
        if (look_.border != 0) {
            // The one-pixel outline that drawRect draws, filled as four edges (far cheaper).
            // Drawn over the text: it covers what the text put beyond the inner area, so the
            // text needs no clip of its own (a painter clip builds a mask the window's height).
            const QColor black(0, 0, 0);
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), black);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), black);
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), black);
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), black);
        }
    }

private:
    // The caption in the inner area; the paint is clipped to the label already.
    void paint_text(QPainter& p)
    {
        // An empty caption draws nothing, and no layouts are built for it.
        if (look_.caption.isEmpty())
            return;
        p.setFont(font_);
        p.setPen(look_.enabled ? colour(look_.fore) : grey());
        const QRect tr = text_rect();
        const QFontMetrics fm(font_);
        int y = tr.top();
        for (qsizetype i = 0; i < lines_.size(); ++i) {
            // Shaped on demand; only the lines reached before the bottom edge are ever laid out.
            const Line& laid = laid_out(i, fm);
            const QTextLine line = laid.layout.lineAt(0);
            // A line wider than the label shows its start; the others are placed as drawText
            // places them.
            const Qt::Alignment align = laid.advance > tr.width() ? Qt::AlignLeft : horizontal(look_.alignment);
            qreal x = tr.left();
            if (align & Qt::AlignRight)
                x += tr.width() - line.horizontalAdvance();
            else if (align & Qt::AlignHCenter)
                x += (tr.width() - line.horizontalAdvance()) / 2;
            line.draw(&p, QPointF(x, y));
            y += fm.height();
            // Stops once the next line would start below the text area; lines further down are
            // neither shaped nor drawn.
            if (y > tr.bottom())
                break;
        }
    }

    QRect text_rect() const
    {
        // With a border, the text is inset by one pixel so that it stays inside the outline.
        const int inset = look_.border != 0 ? 1 : 0;
        return w_->rect().adjusted(inset, inset, -inset, -inset);
    }
    // A line shaped as drawText lays out one line, shared by every label that shows the same
    // text in the same font: the names and times of the grid come back week after week.
    struct Line {
        QTextLayout layout;
        // Because the Line object is shared between labels, the first label that centres or
        // right-aligns the text measures it, and later labels reuse that value.
        int advance = -1; // as the font metrics measure it; measured where a label centres it
        Line(const QString& text, const QFont& font, const QPaintDevice* device) : layout(text, font, device) {}
    };
    const Line& laid_out(qsizetype i, const QFontMetrics& fm)
    {
        // Extends laid_out_ in order up to index i, so it always lines up with lines_ entry by
        // entry.
        while (qsizetype(laid_out_.size()) <= i)
            laid_out_.push_back(shaped(lines_[qsizetype(laid_out_.size())]));
        Line& line = *laid_out_[std::size_t(i)];
        // Left-aligned labels never need the width, so it is measured only when another alignment
        // is used.
        if (line.advance < 0 && horizontal(look_.alignment) != Qt::AlignLeft)
            line.advance = fm.horizontalAdvance(lines_[i]);
        return line;
    }
    std::shared_ptr<Line> shaped(const QString& shown)
    {
        struct Shelf {
            QFont font;
            int dpi_x, dpi_y;
            QHash<QString, std::shared_ptr<Line>> lines;
        };
        // Allocated on the heap and freed when the application object is destroyed, so the cached
        // fonts and layouts do not outlive it.
        static std::vector<Shelf>* shelves = nullptr; // one a font and resolution
        if (!shelves) {
            shelves = new std::vector<Shelf>;
            // the fonts go with the application
            QObject::connect(qApp, &QObject::destroyed, [] {
                delete shelves;
                shelves = nullptr;
            });
        }
        // Layouts depend on the paint device's resolution, so a label on a screen with a different
        // DPI gets a shelf of its own.
        const int dpi_x = w_->logicalDpiX(), dpi_y = w_->logicalDpiY();
        Shelf* shelf = nullptr;
        for (Shelf& s : *shelves)
            if (s.dpi_x == dpi_x && s.dpi_y == dpi_y && s.font == font_)
                shelf = &s;
        if (!shelf) {
            shelves->push_back(Shelf{font_, dpi_x, dpi_y, {}});
            shelf = &shelves->back();
        }
        // When a shelf passes 8192 entries it is emptied; labels still hold their shared pointers,
        // so lines already shown stay valid.
        if (shelf->lines.size() > 8192) // bounded; labels keep the lines they show
            shelf->lines.clear();
        std::shared_ptr<Line>& line = shelf->lines[shown];
        if (!line) {
            QString text = shown;
            // Tabs are drawn as blanks, but the cache key is still the text with its tabs.
            text.replace(u'\t', u' ');
            line = std::make_shared<Line>(text, font_, w_);
            QTextLayout& layout = line->layout;
            // Caching lets the layout keep its shaped glyphs between paints instead of shaping
            // them again.
            layout.setCacheEnabled(true);
            QTextOption option;
            // Manual wrapping with one very wide line keeps the whole text on the first line,
            // which paint_text reads with lineAt(0).
            option.setWrapMode(QTextOption::ManualWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine first = layout.createLine();
            first.setLineWidth(0x01000000);
            first.setPosition(QPointF(0, 0));
            layout.endLayout();
        }
        return line;
    }

    // The label's look as of the last sync; paint draws from this copy, not from the control.
    TextLook look_;
    // Start at -1 so the first sync always counts as a size change and lays out the caption.
    int width_ = -1, height_ = -1;
    QStringList lines_;
    // Entry i is the shaped form of lines_[i]; it is cleared whenever lines_ is rebuilt.
    std::vector<std::shared_ptr<Line>> laid_out_;
};

class FrameView : public PaintedView {
public:
    using PaintedView::PaintedView;
    void sync_kind() override
    {
        const auto& f = static_cast<const forms::Frame&>(*ctl_);
        // The background is always filled, so back_style is fixed at 1; alignment is unused and
        // fixed at 0.
        const TextLook now{f.caption, f.back_color, f.fore_color, 1, 0, f.border_style, f.enabled};
        if (differs(look_, now) || font_changed_)
            w_->update();
    }
    void paint(QPainter& p) override
    {
        const QRect r = w_->rect();
        // The whole frame, caption strip included, is filled with the back colour on every paint.
        p.fillRect(r, colour(look_.back));
        if (look_.border == 0)
            return;
        const QFontMetrics fm(font_);
        // With a caption, the outline starts half a font height down, so its top edge passes
        // through the middle of the caption.
        const int top = look_.caption.isEmpty() ? 0 : fm.height() / 2;
        p.setPen(QColor(160, 160, 160));
        // A grey rectangle and a white one offset by one pixel make the two-tone edge.
        p.drawRect(r.adjusted(0, top, -2, -2));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(r.adjusted(1, top + 1, -1, -1));
        if (look_.caption.isEmpty())
            return;
        p.setFont(font_);
        // Every '&' is removed before the caption is measured and drawn.
        const QString text = QString(look_.caption).remove(QLatin1Char('&'));
        // The caption box starts 8 pixels in and is 4 pixels wider than the text; filling it with
        // the back colour hides the outline behind the caption.
        const QRect cr(8, 0, fm.horizontalAdvance(text) + 4, fm.height());
        p.fillRect(cr, colour(look_.back));
        p.setPen(look_.enabled ? colour(look_.fore) : grey());
        p.drawText(cr, Qt::AlignCenter, text);
    }

private:
    TextLook look_;
};

class ImageView : public PaintedView {
public:
    using PaintedView::PaintedView;
    void sync_kind() override
    {
        const auto& i = static_cast<const forms::Image&>(*ctl_);
        bool changed = differs(picture_, i.picture);
        changed |= differs(stretch_, i.stretch);
        if (changed)
            w_->update();
    }
    // Repaints come only from a change of the picture name or the stretch flag.
    void paint(QPainter& p) override
    {
        if (picture_.isEmpty())
            return;
        // Drawn pictures are made at the control's size; shipped ones are stretched or
        // drawn at their own size.
        const QPixmap pm = picture(picture_, w_->size(), w_->devicePixelRatioF());
        // When stretched, the pixmap is scaled to the whole control; otherwise it is drawn at the
        // top-left corner and cut off at the control's edge.
        if (stretch_)
            p.drawPixmap(w_->rect(), pm);
        else
            p.drawPixmap(0, 0, pm);
    }

private:
    QString picture_;
    bool stretch_ = false;
};

class ShapeView : public PaintedView {
public:
    using PaintedView::PaintedView;
    bool takes_mouse() const override { return false; }
    void sync_kind() override
    {
        const auto& s = static_cast<const forms::Shape&>(*ctl_);
        const Look now{s.shape,        s.fill_style,   s.fill_color,  s.border_color,
                       s.border_width, s.border_style, s.back_color};
        if (differs(look_, now))
            w_->update();
    }
    void paint(QPainter& p) override
    {
        // Antialiasing is used only for shapes 2 and 3, the ones drawn as ellipses; straight edges
        // stay crisp.
        p.setRenderHint(QPainter::Antialiasing, look_.shape == 2 || look_.shape == 3);
        // A border width below 1 is treated as 1.
        const int bw = std::max(1, look_.border_width);
        // The rectangle is moved in by half the pen width on each side so that the whole stroke
        // stays inside the widget; for example, a width of 4 moves each edge in by 2.
        QRectF r = QRectF(w_->rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        // Shapes 1, 3 and 5 are drawn in a square whose side is the shorter of the two sides,
        // centred in the area.
        if (look_.shape == 1 || look_.shape == 3 || look_.shape == 5) {
            const double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        // A fill_style of 0 fills with the fill colour; any other value leaves the inside empty.
        p.setBrush(look_.fill_style == 0 ? QBrush(colour(look_.fill)) : QBrush(Qt::NoBrush));
        // A border_style of 0 draws no outline; any other value draws a solid outline with square
        // corners.
        p.setPen(look_.border_style == 0 ? QPen(Qt::NoPen)
                                         : QPen(colour(look_.border), bw, Qt::SolidLine,
                                                Qt::SquareCap, Qt::MiterJoin));
        switch (look_.shape) {
        case 2:
        case 3: p.drawEllipse(r); break;
        case 4:
        // Rounded corners have radii of one eighth of each side.
        case 5: p.drawRoundedRect(r, r.width() / 8, r.height() / 8); break;
        default: p.drawRect(r); break;
        }
    }

private:
    struct Look {
        int shape = 0, fill_style = 1;
        qint32 fill = 0, border = 0;
        int border_width = 1, border_style = 1;
        qint32 back = 0;
        bool operator==(const Look&) const = default;
    } look_;
};

class LineView : public PaintedView {
public:
    using PaintedView::PaintedView;
    bool takes_mouse() const override { return false; }
    // The widget's area is the box around the two end points, widened by the pen width on every
    // side so that thick lines are not cut off.
    QRect geometry() const override
    {
        const auto& l = static_cast<const forms::Line&>(*ctl_);
        const int m = std::max(1, l.border_width);
        const QRect r = QRect(QPoint(px(std::min(l.x1, l.x2)), px(std::min(l.y1, l.y2))),
                              QPoint(px(std::max(l.x1, l.x2)), px(std::max(l.y1, l.y2))));
        return r.adjusted(-m, -m, m, m);
    }
    void sync_kind() override
    {
        const auto& l = static_cast<const forms::Line&>(*ctl_);
        const QRect g = geometry();
        const int m = std::max(1, l.border_width);
        // Moves the end points into widget coordinates. For example, points at pixels (10,40) and
        // (50,20) with width 1 give a geometry from (9,19) to (51,41), and the line runs from
        // (1,21) to (41,1).
        const QLine now(px(l.x1) - g.left(), px(l.y1) - g.top(), px(l.x2) - g.left(),
                        px(l.y2) - g.top());
        bool changed = differs(line_, now);
        changed |= differs(colour_, l.border_color);
        changed |= differs(width_, m);
        if (changed)
            w_->update();
    }
    void paint(QPainter& p) override
    {
        // Flat caps end the stroke exactly at the two points.
        p.setPen(QPen(colour(colour_), width_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line_);
    }

private:
    QLine line_;
    qint32 colour_ = 0;
    int width_ = 1;
};

} // namespace

// Returns nullptr for any kind this file does not draw.
View* make_painted_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    switch (c.kind()) {
    case Kind::Label: return new LabelView(fe, win, c);
    case Kind::Frame: return new FrameView(fe, win, c);
    case Kind::Image: return new ImageView(fe, win, c);
    case Kind::Shape: return new ShapeView(fe, win, c);
    case Kind::Line: return new LineView(fe, win, c);
    default: return nullptr;
    }
}

} // namespace qtfe

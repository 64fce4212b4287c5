#include "qt/views.h"

#include "platform/vb/cp1252.h"
#include "qt/window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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
#include <QStylePainter>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <utility>

namespace qtfe {

using forms::Kind;

int px(double twips)
{
    return int(std::lround(twips / twips_per_pixel));
}

QStringList wrap_lines(const QString& text, const QFontMetrics& fm, int width)
{
    // LF CR, CR LF, a lone LF and a lone CR each end a line once.
    QStringList paras{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r') {
            paras.last() += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == (c == u'\n' ? u'\r' : u'\n'))
            ++i;
        paras << QString();
    }
    // A line breaks after a run of blanks; the blanks stay at the end of the broken line,
    // where they take no room, and the next line starts with the next word.
    const auto fits = [&](const QString& line) {
        qsizetype n = line.size();
        while (n > 0 && line[n - 1] == u' ')
            --n;
        return fm.horizontalAdvance(line.left(n)) <= width;
    };
    QStringList out;
    for (const QString& para : paras) {
        if (fits(para)) {
            out << para;
            continue;
        }
        QString line;
        for (qsizetype i = 0; i < para.size();) {
            qsizetype end = i;
            while (end < para.size() && para[end] != u' ')
                ++end;
            while (end < para.size() && para[end] == u' ')
                ++end;
            const QString word = para.mid(i, end - i);
            i = end;
            if (line.isEmpty() || line.trimmed().isEmpty() || fits(line + word)) {
                line += word;
                continue;
            }
            while (line.endsWith(u' '))
                line.chop(1);
            out << line;
            line = word;
        }
        out << line;
    }
    return out;
}

namespace {

int button_code(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return forms::button_left;
    case Qt::RightButton: return forms::button_right;
    case Qt::MiddleButton: return forms::button_middle;
    default: return 0;
    }
}

int buttons_code(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? forms::button_left : 0) |
           (b & Qt::RightButton ? forms::button_right : 0) |
           (b & Qt::MiddleButton ? forms::button_middle : 0);
}

Qt::CursorShape cursor_shape(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 15: return Qt::SizeAllCursor;
    case 16: return Qt::WhatsThisCursor;
    case 99: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

Qt::Alignment horizontal(int alignment)
{
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

// A widget that a view paints itself.
class Canvas : public QWidget {
public:
    Canvas(View* v, QWidget* parent) : QWidget(parent), v_(v) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        v_->paint(p);
    }

private:
    View* v_;
};

QColor system_face()
{
    return colour(forms::button_face);
}

// Sets every colour role a widget paints with, so that none comes from its container:
// `face` behind it and on its buttons, `field` in what it edits or lists, `ink` for its text
// (disabled text keeps the system's grey).
void set_colours(QWidget* w, QColor face, QColor field, QColor ink)
{
    QPalette pal = QApplication::palette(w);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, face);
        pal.setColor(group, QPalette::Button, face);
        pal.setColor(group, QPalette::Base, field);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            pal.setColor(group, role, group == QPalette::Disabled ? pal.color(group, role) : ink);
    }
    w->setPalette(pal);
}

template <class T>
bool differs(T& drawn, const T& now)
{
    if (drawn == now)
        return false;
    drawn = now;
    return true;
}

// ---- painted controls: labels, frames and images take the mouse, shapes and lines let it
// through; they paint their own colours

class PaintedView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        w_ = new Canvas(this, parent);
        if (takes_mouse())
            watch(w_, nullptr);
        else
            w_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool focusable() const override { return false; }
    bool click_on_release() const override { return true; }
    void apply_colours(QColor, QColor) override {}

protected:
    virtual bool takes_mouse() const { return true; }
    // Text of a disabled label or frame.
    static QColor grey() { return colour(qint32(0x80000011u)); }
};

// What a label or a frame shows.
struct TextLook {
    QString caption;
    qint32 back = 0, fore = 0;
    int back_style = 1, alignment = 0, border = 0;
    bool enabled = true;
    bool operator==(const TextLook&) const = default;
};

class LabelView : public PaintedView {
public:
    using PaintedView::PaintedView;
    void sync_kind() override
    {
        const auto& l = static_cast<const forms::Label&>(*ctl_);
        const TextLook now{l.caption,   l.back_color,   l.fore_color, l.back_style,
                       l.alignment, l.border_style, l.enabled};
        bool changed = font_changed_;
        changed |= differs(look_, now);
        changed |= differs(width_, w_->width());
        if (changed) {
            lines_ = wrap_lines(look_.caption, QFontMetrics(font_), text_rect().width());
            w_->update();
        }
    }
    void paint(QPainter& p) override
    {
        const QRect r = w_->rect();
        if (look_.back_style != 0)
            p.fillRect(r, colour(look_.back));
        if (look_.border != 0) {
            p.setPen(QColor(0, 0, 0));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (look_.caption.isEmpty())
            return;
        p.setFont(font_);
        p.setPen(look_.enabled ? colour(look_.fore) : grey());
        const QRect tr = text_rect();
        p.setClipRect(tr);
        const QFontMetrics fm(font_);
        int y = tr.top();
        for (const QString& line : lines_) {
            p.drawText(QRect(tr.left(), y, tr.width(), fm.height()),
                       int(horizontal(look_.alignment) | Qt::AlignTop | Qt::TextDontClip), line);
            y += fm.height();
            if (y > tr.bottom())
                break;
        }
    }

private:
    QRect text_rect() const
    {
        const int inset = look_.border != 0 ? 1 : 0;
        return w_->rect().adjusted(inset, inset, -inset, -inset);
    }
    TextLook look_;
    int width_ = -1;
    QStringList lines_;
};

class FrameView : public PaintedView {
public:
    using PaintedView::PaintedView;
    void sync_kind() override
    {
        const auto& f = static_cast<const forms::Frame&>(*ctl_);
        const TextLook now{f.caption, f.back_color, f.fore_color, 1, 0, f.border_style, f.enabled};
        if (differs(look_, now) || font_changed_)
            w_->update();
    }
    void paint(QPainter& p) override
    {
        const QRect r = w_->rect();
        p.fillRect(r, colour(look_.back));
        if (look_.border == 0)
            return;
        const QFontMetrics fm(font_);
        const int top = look_.caption.isEmpty() ? 0 : fm.height() / 2;
        p.setPen(QColor(160, 160, 160));
        p.drawRect(r.adjusted(0, top, -2, -2));
        p.setPen(QColor(255, 255, 255));
        p.drawRect(r.adjusted(1, top + 1, -1, -1));
        if (look_.caption.isEmpty())
            return;
        p.setFont(font_);
        const QString text = QString(look_.caption).remove(QLatin1Char('&'));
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
    void paint(QPainter& p) override
    {
        if (picture_.isEmpty())
            return;
        // Drawn pictures are made at the control's size; shipped ones are stretched or
        // drawn at their own size.
        const QPixmap pm = picture(picture_, w_->size());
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
        p.setRenderHint(QPainter::Antialiasing, look_.shape == 2 || look_.shape == 3);
        const int bw = std::max(1, look_.border_width);
        QRectF r = QRectF(w_->rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
        if (look_.shape == 1 || look_.shape == 3 || look_.shape == 5) {
            const double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        p.setBrush(look_.fill_style == 0 ? QBrush(colour(look_.fill)) : QBrush(Qt::NoBrush));
        p.setPen(look_.border_style == 0 ? QPen(Qt::NoPen)
                                         : QPen(colour(look_.border), bw, Qt::SolidLine,
                                                Qt::SquareCap, Qt::MiterJoin));
        switch (look_.shape) {
        case 2:
        case 3: p.drawEllipse(r); break;
        case 4:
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
        p.setPen(QPen(colour(colour_), width_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(line_);
    }

private:
    QLine line_;
    qint32 colour_ = 0;
    int width_ = 1;
};

// ---- captions of buttons, check boxes and option buttons: wrapped at blanks, the lines
// centred one above the other in the height

// Draws `caption` into `r` beside `pm` (left of the text; none when null): the lines
// aligned by `align` within the text's width, the whole centred when `centred` or else at
// the left of `r`.
void draw_caption(QPainter& p, const QWidget& w, QRect r, const QString& caption,
                  const QPixmap& pm, Qt::Alignment align, bool centred)
{
    p.setClipRect(r);
    const QSize icon = pm.isNull() ? QSize() : pm.deviceIndependentSize().toSize();
    const int icon_room = pm.isNull() ? 0 : icon.width() + (caption.isEmpty() ? 0 : 4);
    const QFontMetrics fm = w.fontMetrics();
    const QStringList lines =
        caption.isEmpty() ? QStringList() : wrap_lines(caption, fm, r.width() - icon_room);
    int text_width = 0;
    for (const QString& line : lines)
        text_width = std::max(text_width, fm.horizontalAdvance(line));
    text_width = std::min(text_width, r.width() - icon_room);
    const int left = r.left() + (centred ? (r.width() - icon_room - text_width) / 2 : 0);
    if (!pm.isNull())
        p.drawPixmap(left, r.top() + (r.height() - icon.height()) / 2, pm);
    int y = r.top() + (r.height() - int(lines.size()) * fm.height()) / 2;
    for (const QString& line : lines) {
        w.style()->drawItemText(&p, QRect(left + icon_room, y, text_width, fm.height()),
                                int(align | Qt::AlignTop | Qt::TextShowMnemonic), w.palette(),
                                w.isEnabled(), line, w.foregroundRole());
        y += fm.height();
    }
}

class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        const QPixmap pm = opt.icon.isNull()
                               ? QPixmap()
                               : opt.icon.pixmap(iconSize(), isEnabled() ? QIcon::Normal
                                                                         : QIcon::Disabled);
        opt.text.clear();
        opt.icon = QIcon();
        p.drawControl(QStyle::CE_PushButtonBevel, opt);
        QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        if (isDown())
            r.translate(1, 1);
        draw_caption(p, *this, r, caption, pm, Qt::AlignHCenter, true);
    }
};

class ButtonView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        auto* b = new ButtonWidget(parent);
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, this, [this] {
            if (ctl_ && forms::runtime().accepts_input(*ctl_))
                raise_event([this] { ctl_->click(); });
        });
        w_ = b;
        watch(w_, w_);
    }
    bool dbl_click_on_double() const override { return false; }
    // A standard button keeps the system's face; a graphical one shows its back colour.
    void apply_colours(QColor back, QColor fore) override
    {
        const bool graphical = static_cast<const forms::CommandButton&>(*ctl_).style == 1;
        set_colours(w_, graphical ? back : system_face(), colour(forms::window_white), fore);
    }
    void sync_kind() override
    {
        const auto& b = static_cast<const forms::CommandButton&>(*ctl_);
        auto* pb = static_cast<QPushButton*>(w_);
        if (differs(caption_, b.caption))
            pb->setText(caption_);
        if (differs(picture_, b.style == 1 ? b.picture : QString())) {
            const int side = std::max(8, std::min(w_->width(), w_->height()) - 8);
            pb->setIcon(picture_.isEmpty() ? QIcon() : QIcon(picture(picture_, QSize(side, side))));
            pb->setIconSize(QSize(side, side));
        }
        if (differs(style_, b.style))
            apply_colours(colour(b.back_color), colour(b.fore_color));
        pb->setDefault(b.is_default);
    }

private:
    QString caption_, picture_;
    int style_ = 0;
};

// A check box in button style: a push button that stays down while checked.
class CheckButtonView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        auto* b = new ButtonWidget(parent);
        b->setAutoDefault(false);
        b->setCheckable(true);
        QObject::connect(b, &QPushButton::clicked, this, [this] {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            raise_event([this] {
                auto& c = static_cast<forms::CheckBox&>(*ctl_);
                c.set_value(c.value() == 1 ? 0 : 1);
            });
        });
        w_ = b;
        watch(w_, w_);
    }
    bool dbl_click_on_double() const override { return false; }
    void apply_colours(QColor back, QColor fore) override
    {
        set_colours(w_, back, colour(forms::window_white), fore);
    }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::CheckBox&>(*ctl_);
        auto* pb = static_cast<QPushButton*>(w_);
        if (differs(caption_, c.caption))
            pb->setText(caption_);
        pb->setChecked(c.value() == 1);
    }

private:
    QString caption_;
};

// ---- controls that edit or list: the back colour fills their field

class FieldView : public View {
public:
    using View::View;
    void apply_colours(QColor back, QColor fore) override
    {
        set_colours(w_, system_face(), back, fore);
    }
};

// ---- text boxes

// Positions in a multi-line box's text (CR LF line ends) and in its widget (LF alone).
int widget_position(const QString& text, int pos)
{
    return pos - int(QStringView(text).left(std::clamp(pos, 0, int(text.size()))).count(QStringLiteral("\r\n")));
}
int text_position(const QString& plain, int pos)
{
    return pos + int(QStringView(plain).left(std::clamp(pos, 0, int(plain.size()))).count(u'\n'));
}

class TextView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        const auto& t = static_cast<const forms::TextBox&>(*ctl_);
        multi_ = t.multi_line;
        if (multi_) {
            auto* e = new QPlainTextEdit(parent);
            e->setTabChangesFocus(true);
            e->setLineWrapMode(t.scroll_bars & 1 ? QPlainTextEdit::NoWrap
                                                 : QPlainTextEdit::WidgetWidth);
            e->setVerticalScrollBarPolicy((t.scroll_bars & 2) ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
            QObject::connect(e, &QPlainTextEdit::textChanged, this, [this, e] {
                if (!syncing_)
                    edited(e->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
            });
            QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, this, [this] { selected(); });
            QObject::connect(e, &QPlainTextEdit::selectionChanged, this, [this] { selected(); });
            w_ = e;
            watch(e->viewport(), e);
        } else {
            auto* e = new QLineEdit(parent);
            QObject::connect(e, &QLineEdit::textEdited, this, [this](const QString& s) {
                if (!syncing_)
                    edited(s);
            });
            QObject::connect(e, &QLineEdit::cursorPositionChanged, this, [this] { selected(); });
            QObject::connect(e, &QLineEdit::selectionChanged, this, [this] { selected(); });
            w_ = e;
            watch(e, e);
        }
    }
    bool click_on_release() const override { return true; }
    void sync_kind() override
    {
        const auto& t = static_cast<const forms::TextBox&>(*ctl_);
        bool text_changed = differs(text_, t.text());
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            if (text_changed)
                e->setPlainText(QString(text_).replace(QStringLiteral("\r\n"),
                                                       QStringLiteral("\n")));
            if (differs(locked_, t.locked))
                e->setReadOnly(locked_);
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            if (text_changed)
                e->setText(text_);
            if (differs(locked_, t.locked))
                e->setReadOnly(locked_);
            if (differs(max_length_, t.max_length))
                e->setMaxLength(max_length_ > 0 ? max_length_ : 32767);
            if (differs(password_, t.password_char))
                e->setEchoMode(password_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
            if (differs(alignment_, t.alignment))
                e->setAlignment(horizontal(alignment_) | Qt::AlignVCenter);
            if (differs(border_, t.border_style))
                e->setFrame(border_ != 0);
        }
        if (text_changed || sel_start_ != t.sel_start || sel_length_ != t.sel_length) {
            sel_start_ = t.sel_start;
            sel_length_ = t.sel_length;
            select(sel_start_, sel_length_);
        }
    }

private:
    // Characters typed go through the text box's own input, as a person's typing does.
    bool typed(int ascii) override
    {
        auto* t = static_cast<forms::TextBox*>(ctl_);
        if (ascii == 8)
            raise_event([t] { t->backspace(); });
        else if (ascii == 13 && multi_)
            raise_event([t] { t->input(QStringLiteral("\r\n")); });
        else if (ascii >= 32)
            raise_event([t, ascii] { t->input(QString(vb::cp1252_to_unicode(uchar(ascii)))); });
        else
            return false;
        return true;
    }
    // Other edits (delete, cut, paste) come from the widget; the caret stays where it is.
    void edited(const QString& s)
    {
        if (!ctl_)
            return;
        text_ = s;
        const int caret = multi_ ? text_position(static_cast<QPlainTextEdit*>(w_)->toPlainText(),
                                                 static_cast<QPlainTextEdit*>(w_)->textCursor().position())
                                 : static_cast<QLineEdit*>(w_)->cursorPosition();
        raise_event([this, s, caret] {
            auto& t = static_cast<forms::TextBox&>(*ctl_);
            t.set_text(s);
            if (t.text() == s && t.sel_start == 0 && t.sel_length == 0)
                t.sel_start = caret;
        });
    }
    void selected()
    {
        if (!ctl_ || syncing_)
            return;
        int start, length;
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            const QTextCursor c = e->textCursor();
            const QString plain = e->toPlainText();
            start = text_position(plain, c.selectionStart());
            length = text_position(plain, c.selectionEnd()) - start;
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            length = int(e->selectedText().size());
        }
        auto& t = static_cast<forms::TextBox&>(*ctl_);
        t.sel_start = sel_start_ = start;
        t.sel_length = sel_length_ = length;
    }
    void select(int start, int length)
    {
        if (multi_) {
            auto* e = static_cast<QPlainTextEdit*>(w_);
            QTextCursor c = e->textCursor();
            const int end = int(e->document()->characterCount()) - 1;
            c.setPosition(std::clamp(widget_position(text_, start), 0, end));
            c.setPosition(std::clamp(widget_position(text_, start + length), 0, end), QTextCursor::KeepAnchor);
            e->setTextCursor(c);
        } else {
            auto* e = static_cast<QLineEdit*>(w_);
            const int end = int(e->text().size());
            e->setSelection(std::clamp(start, 0, end), std::clamp(length, 0, end));
            if (length == 0)
                e->setCursorPosition(std::clamp(start, 0, end));
        }
    }
    bool multi_ = false;
    QString text_, password_;
    bool locked_ = false;
    int max_length_ = -1, alignment_ = -1, border_ = -1, sel_start_ = 0, sel_length_ = 0;
};

// ---- check boxes and option buttons: they fill their back colour

// The control decides the next state; the box is drawn by the style, the caption here.
template <class Box, QStyle::ControlElement element, QStyle::SubElement contents>
class BoxWidget : public Box {
public:
    using Box::Box;

protected:
    void nextCheckState() override {}
    // The whole control takes the click, caption lines included.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        this->initStyleOption(&opt);
        const QString caption = opt.text;
        opt.text.clear();
        p.drawControl(element, opt);
        const QRect r = this->style()->subElementRect(contents, &opt, this);
        draw_caption(p, *this, r, caption, QPixmap(), Qt::AlignLeft, false);
    }
};

using CheckWidget = BoxWidget<QCheckBox, QStyle::CE_CheckBox, QStyle::SE_CheckBoxContents>;
using RadioWidget =
    BoxWidget<QRadioButton, QStyle::CE_RadioButton, QStyle::SE_RadioButtonContents>;

class BoxView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        QAbstractButton* b;
        if (check()) {
            b = new CheckWidget(parent);
        } else {
            auto* r = new RadioWidget(parent);
            r->setAutoExclusive(false);
            b = r;
        }
        b->setAutoFillBackground(true);
        QObject::connect(b, &QAbstractButton::clicked, this, [this] {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            raise_event([this] {
                if (check()) {
                    auto& c = static_cast<forms::CheckBox&>(*ctl_);
                    c.set_value(c.value() == 1 ? 0 : 1); // grey becomes checked
                } else {
                    static_cast<forms::OptionButton&>(*ctl_).set_value(true);
                }
            });
        });
        w_ = b;
        watch(w_, w_);
    }
    bool dbl_click_on_double() const override { return false; }
    void sync_kind() override
    {
        auto* b = static_cast<QAbstractButton*>(w_);
        const bool is_check = check();
        const auto* c = is_check ? static_cast<const forms::CheckBox*>(ctl_) : nullptr;
        const auto* o = is_check ? nullptr : static_cast<const forms::OptionButton*>(ctl_);
        if (differs(caption_, c ? c->caption : o->caption))
            b->setText(caption_);
        if (differs(value_, c ? c->value() : int(o->value()))) {
            if (c)
                static_cast<QCheckBox*>(b)->setCheckState(value_ == 1   ? Qt::Checked
                                                          : value_ == 2 ? Qt::PartiallyChecked
                                                                        : Qt::Unchecked);
            else
                b->setChecked(value_ == 1);
        }
        // Alignment 1: the caption left of the box.
        if (differs(alignment_, c ? c->alignment : 0))
            b->setLayoutDirection(alignment_ == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    }

private:
    bool check() const { return ctl_->kind() == Kind::CheckBox; }
    QString caption_;
    int value_ = -1, alignment_ = -1;
};

QStringList items_of(const forms::ListControl& l)
{
    QStringList items;
    items.reserve(l.list_count());
    for (int i = 0; i < l.list_count(); ++i)
        items << l.list(i);
    return items;
}

// ---- combo boxes and drive lists

class ComboView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* b = new QComboBox(parent);
        const auto& c = static_cast<const forms::ComboBox&>(*ctl_);
        b->setEditable(c.style == 0);
        b->setMaxVisibleItems(8);
        QObject::connect(b, &QComboBox::activated, this, [this](int i) {
            if (ctl_ && forms::runtime().accepts_input(*ctl_))
                raise_event([this, i] { static_cast<forms::ComboBox*>(ctl_)->set_list_index(i); });
        });
        if (b->isEditable())
            QObject::connect(b, &QComboBox::editTextChanged, this, [this](const QString& s) {
                if (ctl_ && !syncing_) {
                    text_ = s;
                    raise_event([this, s] { static_cast<forms::ComboBox*>(ctl_)->set_text(s); });
                }
            });
        w_ = b;
        watch(w_, w_);
    }
    // A drop-down list shows its back colour on the whole box.
    void apply_colours(QColor back, QColor fore) override
    {
        const bool list = !static_cast<QComboBox*>(w_)->isEditable();
        set_colours(w_, list ? back : system_face(), back, fore);
    }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::ComboBox&>(*ctl_);
        auto* b = static_cast<QComboBox*>(w_);
        const bool items_changed = differs(items_, items_of(c));
        if (items_changed) {
            b->clear();
            b->addItems(items_);
        }
        if (differs(index_, c.list_index()) || items_changed)
            b->setCurrentIndex(index_);
        if (b->isEditable() && differs(text_, c.text()))
            b->setEditText(text_);
    }

private:
    QStringList items_;
    QString text_;
    int index_ = -2;
};

class DriveView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* b = new QComboBox(parent);
        QObject::connect(b, &QComboBox::activated, this, [this](int i) {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            auto& d = static_cast<forms::DriveListBox&>(*ctl_);
            if (i >= 0 && i < d.drives.size()) {
                const QString drive = d.drives[i];
                raise_event([&d, drive] { d.set_drive(drive); });
            }
        });
        w_ = b;
        watch(w_, w_);
    }
    void sync_kind() override
    {
        const auto& d = static_cast<const forms::DriveListBox&>(*ctl_);
        auto* b = static_cast<QComboBox*>(w_);
        const bool changed = differs(drives_, d.drives);
        if (changed) {
            b->clear();
            b->addItems(drives_);
        }
        if (differs(drive_, d.drive()) || changed)
            b->setCurrentIndex(int(drives_.indexOf(drive_)));
    }

private:
    QStringList drives_;
    QString drive_;
};

// ---- list boxes and file lists

class ListView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* l = new QListWidget(parent);
        if (ctl_->kind() == Kind::ListBox) {
            const int m = static_cast<const forms::ListBox&>(*ctl_).multi_select;
            l->setSelectionMode(m == 1   ? QAbstractItemView::MultiSelection
                                : m == 2 ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
            multi_ = m != 0;
        }
        QObject::connect(l, &QListWidget::currentRowChanged, this, [this](int row) {
            if (!ctl_ || syncing_ || multi_)
                return;
            index_ = row;
            raise_event([this, row] { static_cast<forms::ListControl*>(ctl_)->set_list_index(row); });
        });
        QObject::connect(l, &QListWidget::itemSelectionChanged, this, [this, l] {
            if (!ctl_ || syncing_ || !multi_)
                return;
            raise_event([this, l] {
                auto& b = static_cast<forms::ListBox&>(*ctl_);
                for (int i = 0; i < l->count() && i < b.list_count(); ++i)
                    b.set_selected(i, l->item(i)->isSelected());
                if (b.list_index() != l->currentRow())
                    b.set_list_index(l->currentRow());
                else
                    b.click();
            });
        });
        w_ = l;
        watch(l->viewport(), l);
    }
    void before_press(QPoint p) override
    {
        auto* l = static_cast<QListWidget*>(w_);
        const QModelIndex i = l->indexAt(l->viewport()->mapFrom(l, p));
        pressed_again_ = !multi_ && i.isValid() && i.row() == l->currentRow();
    }
    bool click_on_release() const override { return pressed_again_; }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::ListControl&>(*ctl_);
        auto* l = static_cast<QListWidget*>(w_);
        const bool items_changed = differs(items_, items_of(c));
        if (items_changed) {
            l->clear();
            l->addItems(items_);
        }
        if (differs(index_, c.list_index()) || items_changed) {
            if (index_ < 0)
                l->setCurrentRow(-1, QItemSelectionModel::Clear);
            else
                l->setCurrentRow(index_, multi_ ? QItemSelectionModel::NoUpdate
                                                : QItemSelectionModel::ClearAndSelect);
        }
        if (multi_) {
            const auto& b = static_cast<const forms::ListBox&>(*ctl_);
            for (int i = 0; i < l->count(); ++i)
                if (l->item(i)->isSelected() != b.selected(i))
                    l->item(i)->setSelected(b.selected(i));
        }
        if (ctl_->kind() == Kind::ListBox) {
            const int top = static_cast<const forms::ListBox&>(*ctl_).top_index;
            if (differs(top_, top) && top >= 0 && top < l->count())
                l->scrollToItem(l->item(top), QAbstractItemView::PositionAtTop);
        }
    }

private:
    QStringList items_;
    int index_ = -2, top_ = 0;
    bool multi_ = false;
    bool pressed_again_ = false;
};

// ---- folder lists: the path's folders from the top, then its sub-folders

class DirView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* l = new QListWidget(parent);
        QObject::connect(l, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            const QString path = item->data(Qt::UserRole).toString();
            raise_event([this, path] { static_cast<forms::DirListBox*>(ctl_)->set_path(path); });
        });
        w_ = l;
        watch(l->viewport(), l);
    }
    void sync_kind() override
    {
        const auto& d = static_cast<const forms::DirListBox&>(*ctl_);
        const QStringList subs = d.path().isEmpty() ? QStringList() : d.list();
        bool changed = differs(path_, d.path());
        changed |= differs(subs_, subs);
        if (!changed)
            return;
        auto* l = static_cast<QListWidget*>(w_);
        l->clear();
        QStringList chain;
        for (QDir dir(path_); !path_.isEmpty();) {
            chain.prepend(dir.absolutePath());
            if (!d.root.isEmpty() && QDir::cleanPath(dir.absolutePath()) == QDir::cleanPath(d.root))
                break;
            if (!dir.cdUp())
                break;
        }
        int depth = 0;
        for (const QString& p : chain) {
            const QString name = QDir(p).dirName().isEmpty() ? p : QDir(p).dirName();
            auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, l);
            item->setData(Qt::UserRole, p);
            ++depth;
        }
        l->setCurrentRow(int(chain.size()) - 1);
        for (const QString& s : subs_) {
            const QString name = s.contains(QLatin1Char('/')) ? QDir(s).dirName() : s;
            auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, l);
            item->setData(Qt::UserRole, QDir(path_).absoluteFilePath(name));
        }
    }

private:
    QString path_;
    QStringList subs_;
};

// ---- scroll bars: a maximum below the minimum turns the bar round

class ScrollView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        auto* s = new QScrollBar(Qt::Vertical, parent);
        QObject::connect(s, &QScrollBar::valueChanged, this, [this](int v) {
            if (!ctl_ || syncing_)
                return;
            value_ = v;
            raise_event([this, v] { static_cast<forms::VScrollBar*>(ctl_)->set_value(v); });
        });
        w_ = s;
        watch(w_, w_);
    }
    void sync_kind() override
    {
        const auto& c = static_cast<const forms::VScrollBar&>(*ctl_);
        auto* s = static_cast<QScrollBar*>(w_);
        bool range = differs(min_, c.min());
        range |= differs(max_, c.max());
        if (range) {
            const bool inverted = max_ < min_;
            s->setRange(std::min(min_, max_), std::max(min_, max_));
            s->setInvertedAppearance(inverted);
            s->setInvertedControls(inverted);
        }
        if (differs(value_, c.value()) || range)
            s->setValue(value_);
        s->setSingleStep(std::max(1, c.small_change));
        s->setPageStep(std::max(1, c.large_change));
    }

private:
    int min_ = 0, max_ = -1, value_ = -1;
};

// ---- month calendar

class CalendarView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        auto* c = new QCalendarWidget(parent);
        c->setFirstDayOfWeek(Qt::Monday);
        c->setGridVisible(false);
        c->setLocale(QLocale(QLocale::German, QLocale::Germany));
        QObject::connect(c, &QCalendarWidget::clicked, this, [this](QDate d) {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            value_ = d;
            raise_event([this, d] {
                auto& m = static_cast<forms::MonthView&>(*ctl_);
                if (m.value() != d)
                    m.set_value(d);
                m.date_click(d);
            });
        });
        QObject::connect(c, &QCalendarWidget::selectionChanged, this, [this, c] {
            if (!ctl_ || syncing_)
                return;
            const QDate d = c->selectedDate();
            auto& m = static_cast<forms::MonthView&>(*ctl_);
            if (m.value() != d) {
                value_ = d;
                raise_event([&m, d] { m.set_value(d); });
            }
        });
        w_ = c;
        auto* view = c->findChild<QTableView*>();
        watch(view ? view->viewport() : nullptr, c->focusProxy() ? c->focusProxy() : c);
    }
    void sync_kind() override
    {
        const auto& m = static_cast<const forms::MonthView&>(*ctl_);
        auto* c = static_cast<QCalendarWidget*>(w_);
        bool range = differs(min_, m.min_date);
        range |= differs(max_, m.max_date);
        if (range)
            c->setDateRange(min_.isValid() ? min_ : QDate(1753, 1, 1),
                            max_.isValid() ? max_ : QDate(9999, 12, 31));
        if ((differs(value_, m.value()) || range) && value_.isValid())
            c->setSelectedDate(value_);
        if (differs(weeks_, m.show_week_numbers))
            c->setVerticalHeaderFormat(weeks_ ? QCalendarWidget::ISOWeekNumbers
                                              : QCalendarWidget::NoVerticalHeader);
        if (differs(start_, m.start_of_week))
            c->setFirstDayOfWeek(start_ == 1 ? Qt::Sunday : Qt::DayOfWeek(start_ - 1));
    }

private:
    QDate value_, min_, max_;
    bool weeks_ = false;
    int start_ = 2;
};

// ---- flex grid

class GridView : public FieldView {
public:
    using FieldView::FieldView;
    void create(QWidget* parent) override
    {
        auto* t = new QTableWidget(parent);
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setWordWrap(false);
        w_ = t;
        watch(t->viewport(), t);
    }
    bool click_on_release() const override { return true; }
    void before_press(QPoint p) override
    {
        auto* t = static_cast<QTableWidget*>(w_);
        const QModelIndex i = t->indexAt(t->viewport()->mapFrom(t, p));
        if (!i.isValid())
            return;
        auto& g = static_cast<forms::FlexGrid&>(*ctl_);
        raise_event([&g, i] {
            g.set_row(i.row());
            g.set_col(i.column());
        });
    }
    void sync_kind() override
    {
        const auto& g = static_cast<const forms::FlexGrid&>(*ctl_);
        auto* t = static_cast<QTableWidget*>(w_);
        if (differs(rows_, g.rows()))
            t->setRowCount(rows_);
        if (differs(cols_, g.cols()))
            t->setColumnCount(cols_);
        if (differs(grid_, g.grid_color))
            t->setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                                 .arg(colour(grid_).name()));
        t->setHorizontalScrollBarPolicy(g.scroll_bars & 1 ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
        t->setVerticalScrollBarPolicy(g.scroll_bars & 2 ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
        widths_.resize(cols_);
        heights_.resize(rows_);
        for (int c = 0; c < cols_; ++c)
            if (differs(widths_[c], px(g.col_width(c))))
                t->setColumnWidth(c, widths_[c]);
        for (int r = 0; r < rows_; ++r)
            if (differs(heights_[r], px(g.row_height(r))))
                t->setRowHeight(r, heights_[r]);
        cells_.resize(qsizetype(rows_) * cols_);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c)
                sync_cell(t, g, r, c);
    }

private:
    struct Drawn {
        QString text;
        qint32 back = -2, fore = -2;
        int alignment = -2;
        bool bold = false;
        bool operator==(const Drawn&) const = default;
    };
    void sync_cell(QTableWidget* t, const forms::FlexGrid& g, int r, int c)
    {
        const auto& cell = g.cell(r, c);
        const bool fixed = r < g.fixed_rows || c < g.fixed_cols;
        Drawn now{cell.text,
                  cell.back >= 0 ? cell.back : fixed ? g.back_color_fixed : g.back_color,
                  cell.fore >= 0 ? cell.fore : g.fore_color,
                  cell.alignment >= 0 ? cell.alignment : g.col_alignment(c), cell.bold};
        if (!differs(cells_[qsizetype(r) * cols_ + c], now))
            return;
        auto* item = t->item(r, c);
        if (!item) {
            item = new QTableWidgetItem;
            t->setItem(r, c, item);
        }
        item->setText(now.text);
        item->setBackground(colour(now.back));
        item->setForeground(colour(now.fore));
        // Flex grid alignments: 0-2 left, 3-5 centre, 6-8 right; 9 general.
        const int a = now.alignment;
        item->setTextAlignment((a >= 6 && a <= 8   ? Qt::AlignRight
                                : a >= 3 && a <= 5 ? Qt::AlignHCenter
                                                   : Qt::AlignLeft) |
                               Qt::AlignVCenter);
        QFont f = font_;
        f.setBold(now.bold || font_.bold());
        item->setFont(f);
    }
    int rows_ = -1, cols_ = -1;
    qint32 grid_ = -1;
    std::vector<int> widths_, heights_;
    std::vector<Drawn> cells_;
};

} // namespace

// ---- the common part

View::View(QtFrontEnd& fe, FormWindow& win, forms::Control& c) : fe_(fe), win_(win), ctl_(&c) {}

View::~View() = default;

View* View::make(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    switch (c.kind()) {
    case Kind::Label: return new LabelView(fe, win, c);
    case Kind::CommandButton: return new ButtonView(fe, win, c);
    case Kind::TextBox: return new TextView(fe, win, c);
    case Kind::CheckBox:
        if (static_cast<forms::CheckBox&>(c).style == 1)
            return new CheckButtonView(fe, win, c);
        return new BoxView(fe, win, c);
    case Kind::OptionButton: return new BoxView(fe, win, c);
    case Kind::ComboBox: return new ComboView(fe, win, c);
    case Kind::ListBox:
    case Kind::FileListBox: return new ListView(fe, win, c);
    case Kind::Frame: return new FrameView(fe, win, c);
    case Kind::Image: return new ImageView(fe, win, c);
    case Kind::Shape: return new ShapeView(fe, win, c);
    case Kind::Line: return new LineView(fe, win, c);
    case Kind::VScrollBar: return new ScrollView(fe, win, c);
    case Kind::MonthView: return new CalendarView(fe, win, c);
    case Kind::FlexGrid: return new GridView(fe, win, c);
    case Kind::DriveListBox: return new DriveView(fe, win, c);
    case Kind::DirListBox: return new DirView(fe, win, c);
    case Kind::Timer:
    case Kind::Menu:
    case Kind::CommonDialog: return nullptr;
    }
    return nullptr;
}

bool View::lies_low() const
{
    switch (ctl_->kind()) {
    case Kind::Label:
    case Kind::Image:
    case Kind::Shape:
    case Kind::Line: return true;
    default: return false;
    }
}

QRect View::geometry() const
{
    const int l = px(ctl_->left), t = px(ctl_->top);
    return QRect(l, t, std::max(0, px(ctl_->left + ctl_->width) - l),
                 std::max(0, px(ctl_->top + ctl_->height) - t));
}

void View::apply_colours(QColor back, QColor fore)
{
    set_colours(w_, back, colour(forms::window_white), fore);
}

void View::watch(QObject* mouse_target, QObject* key_target)
{
    mouse_target_ = mouse_target;
    key_target_ = key_target;
    if (mouse_target) {
        mouse_target->installEventFilter(this);
        // MouseMove arrives without a held button.
        if (mouse_target->isWidgetType())
            static_cast<QWidget*>(mouse_target)->setMouseTracking(true);
        w_->setMouseTracking(true);
    }
    if (key_target && key_target != mouse_target)
        key_target->installEventFilter(this);
}

void View::build(QWidget* parent)
{
    create(parent);
    // The view lives as long as its widget.
    setParent(w_);
    w_->setFocusPolicy(focusable() ? Qt::StrongFocus : Qt::NoFocus);
}

void View::sync()
{
    if (!ctl_ || !w_)
        return;
    const forms::Control& c = *ctl_;
    syncing_ = true;
    const QSignalBlocker block(w_);
    Drawn& d = drawn_;
    const QRect g = geometry();
    if (d.first || g != d.geo) {
        d.geo = g;
        w_->setGeometry(g);
    }
    bool font = d.first;
    font |= differs(d.font_name, c.font_name);
    font |= differs(d.font_size, c.font_size);
    font |= differs(d.bold, c.font_bold);
    font |= differs(d.italic, c.font_italic);
    font |= differs(d.underline, c.font_underline);
    font_changed_ = font;
    if (font) {
        font_ = screen_font(c.font_name, c.font_size, c.font_bold, c.font_italic,
                            c.font_underline);
        w_->setFont(font_);
    }
    bool colours = d.first;
    colours |= differs(d.back, c.back_color);
    colours |= differs(d.fore, c.fore_color);
    if (colours)
        apply_colours(colour(c.back_color), colour(c.fore_color));
    if (differs(d.tip, c.tool_tip_text) || d.first)
        w_->setToolTip(d.tip);
    if (differs(d.pointer, c.mouse_pointer) || d.first) {
        if (d.pointer == 0)
            w_->unsetCursor();
        else
            w_->setCursor(cursor_shape(d.pointer));
    }
    // A frame's own flag blocks input without greying its children; custom-painted
    // controls grey themselves.
    const bool greys = c.kind() != Kind::Frame && c.kind() != Kind::Label;
    if ((differs(d.enabled, c.enabled) || d.first) && greys)
        w_->setEnabled(d.enabled);
    sync_kind();
    if (differs(d.visible, c.visible) || d.first)
        w_->setVisible(d.visible);
    d.first = false;
    font_changed_ = false;
    syncing_ = false;
}

void View::raise_event(const std::function<void()>& h)
{
    fe_.run(h);
}

bool View::eventFilter(QObject* o, QEvent* e)
{
    if (!ctl_)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return o == mouse_target_ && mouse(o, static_cast<QMouseEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return o == key_target_ && key(static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
        if (o == key_target_)
            focus_in();
        return false;
    default: return false;
    }
}

bool View::mouse(QObject* o, QMouseEvent* e)
{
    if (!forms::runtime().accepts_input(*ctl_))
        return true;
    const QPointF p = o == w_ ? e->position()
                              : QPointF(static_cast<QWidget*>(o)->mapTo(w_, e->position().toPoint()));
    const double x = p.x() * twips_per_pixel, y = p.y() * twips_per_pixel;
    const int shift = shift_state(e->modifiers());
    switch (e->type()) {
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is DblClick alone; its release raises MouseUp
        // but no second Click.
        if (dbl_click_on_double() && e->button() == Qt::LeftButton) {
            double_clicked_ = true;
            raise_event([this] { ctl_->dbl_click(); });
            break;
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        const int b = button_code(e->button());
        double_clicked_ = false;
        before_press(p.toPoint());
        if (ctl_)
            raise_event([&] { ctl_->mouse_down(b, shift, x, y); });
        break;
    }
    case QEvent::MouseMove: {
        const int b = buttons_code(e->buttons());
        raise_event([&] { ctl_->mouse_move(b, shift, x, y); });
        break;
    }
    case QEvent::MouseButtonRelease: {
        const int b = button_code(e->button());
        const bool second = std::exchange(double_clicked_, false) && b == forms::button_left;
        raise_event([&] { ctl_->mouse_up(b, shift, x, y); });
        if (ctl_ && b == forms::button_left && !second && click_on_release() &&
            w_->rect().contains(p.toPoint()))
            raise_event([this] { ctl_->click(); });
        break;
    }
    default: break;
    }
    return !ctl_;
}

bool View::key(QKeyEvent* e)
{
    if (resending_ || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    if (!forms::runtime().accepts_input(*ctl_))
        return true;
    const int code = key_code(e->key(), e->modifiers());
    const int shift = shift_state(e->modifiers());
    if (e->type() == QEvent::KeyRelease) {
        if (code && !e->isAutoRepeat()) {
            int k = code;
            raise_event([&] { ctl_->key_up(k, shift); });
        }
        return !ctl_;
    }
    int k = code;
    if (code) {
        raise_event([&] { ctl_->key_down(k, shift); });
        if (!ctl_)
            return true;
    }
    const QString text = e->text();
    if (text.size() == 1 && text[0].unicode() != 127) {
        const QChar ch = text[0];
        const int typed = ch.unicode() < 32 ? ch.unicode() : vb::unicode_to_cp1252(ch);
        int ascii = typed;
        raise_event([&] { ctl_->key_press(ascii); });
        if (!ctl_ || ascii == 0)
            return true;
        if (this->typed(ascii))
            return true;
        if (ascii != typed) {
            const QString t(ascii < 32 ? QChar(ascii) : vb::cp1252_to_unicode(uchar(ascii)));
            QKeyEvent other(e->type(), e->key(), e->modifiers(), t, e->isAutoRepeat());
            resending_ = true;
            QCoreApplication::sendEvent(key_target_, &other);
            resending_ = false;
            return true;
        }
    } else if (code && k == 0) {
        return true; // KeyDown took the key
    }
    if (ctl_->kind() == Kind::CommandButton && code == 13) {
        raise_event([this] { ctl_->click(); });
        return true;
    }
    return false;
}

void View::focus_in()
{
    if (!ctl_ || ctl_->has_focus())
        return;
    if (fe_.refreshing()) {
        // Focus moved while widgets were being updated: raise the events afterwards.
        QTimer::singleShot(0, this, [this] {
            if (w_->hasFocus())
                focus_in();
        });
        return;
    }
    if (!forms::runtime().accepts_input(*ctl_))
        return;
    raise_event([this] {
        if (!ctl_->has_focus())
            ctl_->set_focus();
    });
}

} // namespace qtfe

/*
 * Views for command buttons, check boxes and option buttons, whose captions are drawn by
 * draw_caption so long captions wrap at blanks and stay centred in the height. Each create makes
 * the widget and sends its clicked signal through raise_event to the control, and only while the
 * runtime accepts input for it. Each sync_kind copies the control's caption, value and picture
 * onto the widget, touching it only where differs reports a change against a cached copy. The
 * check state shown comes from the control's value, which the click handler changes and sync_kind
 * reads back. make_button_view picks the view for a control's kind and style.
 */
#include "qt/view_kinds.h"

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

namespace {

// ---- captions of buttons, check boxes and option buttons: wrapped at blanks, the lines
// centred one above the other in the height

// Draws `caption` into `r` beside `pm` (left of the text; none when null): the lines
// aligned by `align` within the text's width, the whole centred when `centred` or else at
// the left of `r`.
void draw_caption(QPainter& p, const QWidget& w, QRect r, const QString& caption,
                  const QPixmap& pm, Qt::Alignment align, bool centred)
{
    // Everything drawn is kept inside the contents rectangle; draw_focus_mark turns this clip off
    // again.
    p.setClipRect(r);
    QFont font = w.font();
    QFontMetrics fm(font);
    if (!pm.isNull() && !caption.isEmpty()) {
        // No room for the caption's longest word beside the picture: the picture stands
        // above the caption, made smaller where both would not fit the height.
        const QSize side = pm.deviceIndependentSize().toSize();
        // The longest blank-separated word decides the layout: with r 80 wide and a 32-pixel
        // picture, 80 - 32 - 4 = 44 pixels remain, so a 50-pixel word sends the picture above the
        // text.
        int word = 0;
        for (const QString& part : caption.split(u' ', Qt::SkipEmptyParts))
            word = std::max(word, fm.horizontalAdvance(part));
        if (word > r.width() - side.width() - 4) {
            const QStringList lines = wrap_lines(caption, fm, r.width());
            const int text_h = int(lines.size()) * fm.height();
            // The picture is drawn square, at most its own size and the height left after the text
            // and a 2-pixel gap: r 60 high, two 15-pixel lines and a 32-pixel picture give min(32,
            // 32, 28) = 28.
            const int pic = std::max(0, std::min({side.width(), side.height(), r.height() - text_h - 2}));
            // Picture, gap and lines are centred as one block; with the numbers above y starts at
            // r.top() + 0.
            int y = r.top() + (r.height() - pic - 2 - text_h) / 2;
            if (pic > 0)
                p.drawPixmap(QRect(r.left() + (r.width() - pic) / 2, y, pic, pic), pm);
            y += pic + 2;
            for (const QString& line : lines) {
                w.style()->drawItemText(&p, QRect(r.left(), y, r.width(), fm.height()),
                                        int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic),
                                        w.palette(), w.isEnabled(), line, w.foregroundRole());
                y += fm.height();
            }
            return;
        }
    }
    const QSize icon = pm.isNull() ? QSize() : pm.deviceIndependentSize().toSize();
    // Beside the text the picture takes its width plus a 4-pixel gap, or no gap when there is no
    // caption, and the text is wrapped in what remains.
    const int icon_room = pm.isNull() ? 0 : icon.width() + (caption.isEmpty() ? 0 : 4);
    QStringList lines = caption.isEmpty() ? QStringList() : wrap_lines(caption, fm, r.width() - icon_room);
    // Wrapped lines taller than the control would be cut at top and bottom: a smaller font
    // keeps the caption whole.
    while (lines.size() > 1 && int(lines.size()) * fm.height() > r.height() && font.pixelSize() > 9) {
        // Only a font sized in pixels shrinks, one pixel at a time down to 9: QFont::pixelSize()
        // is -1 for a font sized in points, which ends the loop at once, and a single line is
        // never shrunk.
        font.setPixelSize(font.pixelSize() - 1);
        fm = QFontMetrics(font);
        lines = wrap_lines(caption, fm, r.width() - icon_room);
    }
    p.setFont(font);
    int text_width = 0;
    for (const QString& line : lines)
        text_width = std::max(text_width, fm.horizontalAdvance(line));
    // The text block is no wider than its room: with r 100 wide, 20 pixels of icon room and 50 of
    // text, a centred caption starts (100 - 20 - 50) / 2 = 15 pixels in, and the picture sits at
    // that start.
    text_width = std::min(text_width, r.width() - icon_room);
    const int left = r.left() + (centred ? (r.width() - icon_room - text_width) / 2 : 0);
    if (!pm.isNull())
        p.drawPixmap(left, r.top() + (r.height() - icon.height()) / 2, pm);
    // Lines are centred as a block in the height; when they are still taller than r, y starts
    // above r.top() and the clip cuts both ends evenly.
    int y = r.top() + (r.height() - int(lines.size()) * fm.height()) / 2;
    for (const QString& line : lines) {
        // Each line gets the common text width, so `align` places it within the text block rather
        // than within the whole of r.
        w.style()->drawItemText(&p, QRect(left + icon_room, y, text_width, fm.height()),
                                int(align | Qt::AlignTop | Qt::TextShowMnemonic), w.palette(),
                                w.isEnabled(), line, w.foregroundRole());
        y += fm.height();
    }
}

// The focus mark of a focused button: a dotted frame inside the bevel in the caption's
// colour, whatever brought the focus there (a click, Tab, or the program itself).
void draw_focus_mark(QPainter& p, const QWidget& w)
{
    // Inset 3 pixels at the top left and 4 at the bottom right, because a 1-pixel pen draws a
    // rectangle one pixel wider and taller than its size.
    const QRect r = w.rect().adjusted(3, 3, -4, -4);
    // A button too small for the inset gets no mark.
    if (r.width() < 2 || r.height() < 2)
        return;
    // The caption's clip to the contents would cut the frame, which may lie outside the contents
    // rectangle.
    p.setClipping(false);
    p.setPen(QPen(w.palette().color(w.foregroundRole()), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// A push button whose style draws only the bevel; caption and picture go through draw_caption so
// they wrap and centre as in the box widgets.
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
        // The picture is taken at the icon size, in the disabled mode for a disabled button; text
        // and icon are then cleared from the option so the bevel carries neither.
        const QPixmap pm = opt.icon.isNull()
                               ? QPixmap()
                               : opt.icon.pixmap(iconSize(), isEnabled() ? QIcon::Normal
                                                                         : QIcon::Disabled);
        opt.text.clear();
        opt.icon = QIcon();
        p.drawControl(QStyle::CE_PushButtonBevel, opt);
        QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        // A pressed button shifts its contents one pixel right and down.
        if (isDown())
            r.translate(1, 1);
        draw_caption(p, *this, r, caption, pm, Qt::AlignHCenter, true);
        if (hasFocus())
            draw_focus_mark(p, *this);
    }
};

// Command buttons: Qt's clicked signal, from mouse or keyboard, becomes the control's click().
class ButtonView : public View {
public:
    using View::View;
    void create(QWidget* parent) override
    {
        auto* b = new ButtonWidget(parent);
        // Without auto-default a focused button does not turn into the default one; setDefault in
        // sync_kind follows the control's is_default alone.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, this, [this] {
            if (ctl_ && forms::runtime().accepts_input(*ctl_))
                raise_event([this] { ctl_->click(); });
        });
        w_ = b;
        watch(w_, w_);
    }
    // Clicks reach the control through clicked alone, so the view's double-click handling is
    // turned off for buttons.
    bool dbl_click_on_double() const override { return false; }
    // A standard button keeps the system's face; a graphical one shows its back colour.
    void apply_colours(QColor back, QColor fore) override
    {
        // Style 1 marks the graphical button, which alone also gets a picture in sync_kind.
        const bool graphical = static_cast<const forms::CommandButton&>(*ctl_).style == 1;
        set_colours(w_, graphical ? back : system_face(), colour(forms::window_white), fore);
    }
    void sync_kind() override
    {
        const auto& b = static_cast<const forms::CommandButton&>(*ctl_);
        auto* pb = static_cast<QPushButton*>(w_);
        // differs stores the control's value in the cached field and reports a change, so the
        // widget is set only when the value moved.
        if (differs(caption_, b.caption))
            pb->setText(caption_);
        if (differs(picture_, b.style == 1 ? b.picture : QString())) {
            // The picture is scaled to a square 8 pixels smaller than the button's shorter side,
            // at least 8: a 75 by 25 button gives 17 pixels.
            const int side = std::max(8, std::min(w_->width(), w_->height()) - 8);
            pb->setIcon(picture_.isEmpty() ? QIcon() : QIcon(picture(picture_, QSize(side, side), w_->devicePixelRatioF())));
            pb->setIconSize(QSize(side, side));
        }
        // A change of style switches between the system face and the back colour, so the colours
        // are applied again.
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
        // Qt toggles a checkable button itself before clicked; the handler below changes the
        // control and sync_kind then shows the control's value.
        b->setCheckable(true);
        QObject::connect(b, &QPushButton::clicked, this, [this] {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            raise_event([this] {
                auto& c = static_cast<forms::CheckBox&>(*ctl_);
                // Grey (2) and unchecked both become checked; checked becomes unchecked.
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
        // Set on every sync, so the state Qt flipped on the click gives way to the control's
        // value.
        pb->setChecked(c.value() == 1);
    }

private:
    QString caption_;
};

// ---- check boxes and option buttons: they fill their back colour

// The control decides the next state; the box is drawn by the style, the caption here.
template <class Box, QStyle::ControlElement element, QStyle::SubElement contents>
class BoxWidget : public Box {
public:
    using Box::Box;

protected:
    // The button keeps its state on a click; the clicked handler changes the control and sync_kind
    // shows the result.
    void nextCheckState() override {}
    // The whole control takes the click, caption lines included.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton opt;
        // The style draws only the box from an option without text; draw_caption then wraps the
        // caption in the contents rectangle, left-aligned and not centred.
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

// Check boxes and option buttons in their usual look, sharing one view that checks the control's
// kind at each step.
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
            // Qt's automatic exclusivity among sibling radio buttons is off, so which option is
            // set follows the controls' values only.
            r->setAutoExclusive(false);
            b = r;
        }
        // Lets the widget paint its back colour behind box and caption.
        b->setAutoFillBackground(true);
        QObject::connect(b, &QAbstractButton::clicked, this, [this] {
            if (!ctl_ || !forms::runtime().accepts_input(*ctl_))
                return;
            raise_event([this] {
                if (check()) {
                    auto& c = static_cast<forms::CheckBox&>(*ctl_);
                    c.set_value(c.value() == 1 ? 0 : 1); // grey becomes checked
                } else {
                    // Clicking an option sets it even when it is already set.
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
    // -1 is a value the control never gives, so the first sync applies value and alignment; an
    // option button always passes alignment 0.
    int value_ = -1, alignment_ = -1;
};

} // namespace

// Command buttons, check boxes (style 1 as a button that stays down) and option buttons get a
// view; any other kind gets null.
View* make_button_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    switch (c.kind()) {
    case Kind::CommandButton: return new ButtonView(fe, win, c);
    case Kind::CheckBox:
        if (static_cast<forms::CheckBox&>(c).style == 1)
            return new CheckButtonView(fe, win, c);
        return new BoxView(fe, win, c);
    case Kind::OptionButton: return new BoxView(fe, win, c);
    default: return nullptr;
    }
}

} // namespace qtfe

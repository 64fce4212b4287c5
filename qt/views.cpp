/*
 * Turns form controls into Qt widgets and keeps them in step. View::make picks the view for a
 * control's kind, and build creates its widget and ties the view's lifetime to it. Each sync
 * copies the control's geometry, font, colours, tip, cursor, enabled and visible state onto the
 * widget, where they differ from what was last applied. The filter installed by watch turns mouse,
 * key, focus and wheel events into the control's events, each run through the front end.
 * Twip-to-pixel conversion and text wrapping for the painted views live here too.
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
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <utility>

namespace qtfe {

using forms::Kind;

// std::lround rounds halves away from zero, so twips at exactly half a pixel round up.
int px(double twips)
{
    return int(std::lround(twips / twips_per_pixel));
}

// Splits text into lines at its breaks, then, unless width is INT_MAX, breaks each line too wide
// for the font at word boundaries; e.g. "a\r\nb\n\rc" gives three lines, not five.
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
    if (width == INT_MAX)
        return paras; // every line fits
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
            // Each word carries its trailing blanks, and leading blanks of a paragraph form a word
            // of their own.
            qsizetype end = i;
            while (end < para.size() && para[end] != u' ')
                ++end;
            while (end < para.size() && para[end] == u' ')
                ++end;
            const QString word = para.mid(i, end - i);
            i = end;
            // A word always joins an empty or blank-only line, even when too wide, so a word wider
            // than the width stands alone unbroken and the loop always advances.
            if (line.isEmpty() || line.trimmed().isEmpty() || fits(line + word)) {
                line += word;
                continue;
            }
            // Before output, a broken line has its trailing blanks dropped.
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

// Buttons other than left, right and middle give 0.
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

// 0, 1 and any number not listed give the arrow; sync unsets the cursor for 0 before reaching
// here.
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


} // namespace

Qt::Alignment horizontal(int alignment)
{
    // 1 is right, 2 is centre, anything else is left.
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

QColor system_face()
{
    return colour(forms::button_face);
}

void set_colours(QWidget* w, QColor face, QColor field, QColor ink)
{
    // Starts from the application palette for the widget, not its current one, so colours set by
    // an earlier call don't linger in roles set elsewhere.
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

// ---- the common part

View::View(QtFrontEnd& fe, FormWindow& win, forms::Control& c) : fe_(fe), win_(win), ctl_(&c) {}

View::~View() = default;

// Returns nullptr for the kinds without a widget, the same three that has_view rejects.
View* View::make(QtFrontEnd& fe, FormWindow& win, forms::Control& c)
{
    switch (c.kind()) {
    case Kind::Label:
    case Kind::Frame:
    case Kind::Image:
    case Kind::Shape:
    case Kind::Line: return make_painted_view(fe, win, c);
    case Kind::CommandButton:
    case Kind::CheckBox:
    case Kind::OptionButton: return make_button_view(fe, win, c);
    case Kind::TextBox: return make_text_view(fe, win, c);
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::FileListBox:
    case Kind::DriveListBox:
    case Kind::DirListBox: return make_list_view(fe, win, c);
    case Kind::VScrollBar: return make_scroll_view(fe, win, c);
    case Kind::MonthView: return make_calendar_view(fe, win, c);
    case Kind::FlexGrid: return make_grid_view(fe, win, c);
    case Kind::Timer:
    case Kind::Menu:
    case Kind::CommonDialog: return nullptr;
    }
    return nullptr;
}

bool View::has_view(Kind kind)
{
    return kind != Kind::Timer && kind != Kind::Menu && kind != Kind::CommonDialog;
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

// Offsets of enclosing frames are summed, and the first container that is not a frame ends the
// walk. At 15 twips per pixel, a control at left 10, width 20, in a frame at left 100: ox =
// px(100) = 7, l = px(110) = 7, right edge px(130) = 9, giving x 0 and width 2.
QRect control_rect(const forms::Control& ctl)
{
    // Edges are rounded where they lie in the window, so a control ends on the same pixel
    // as a container or a neighbour with the same edge in twips.
    double x = 0, y = 0;
    for (const forms::Control* c = ctl.container; c && c->kind() == Kind::Frame; c = c->container) {
        x += c->left;
        y += c->top;
    }
    const int ox = px(x), oy = px(y);
    const int l = px(x + ctl.left), t = px(y + ctl.top);
    // A negative size is clamped to zero, giving an empty rectangle.
    return QRect(l - ox, t - oy, std::max(0, px(x + ctl.left + ctl.width) - l),
                 std::max(0, px(y + ctl.top + ctl.height) - t));
}

QRect View::geometry() const
{
    return control_rect(*ctl_);
}

void View::apply_colours(QColor back, QColor fore)
{
    set_colours(w_, back, colour(forms::window_white), fore);
}

// The mouse and key targets may be inner widgets; when both are the same object, it gets the
// filter once.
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
    // create must set w_, which setParent and setFocusPolicy below use.
    create(parent);
    // The view lives as long as its widget.
    setParent(w_);
    w_->setFocusPolicy(focusable() ? Qt::StrongFocus : Qt::NoFocus);
}

// Only what changed since the last sync is applied, using the values kept in drawn_; the first
// sync applies everything.
void View::sync()
{
    if (!ctl_ || !w_)
        return;
    const forms::Control& c = *ctl_;
    // The signal blocker keeps the widget's change signals silent while values are written, and
    // syncing_ stays set until sync ends.
    syncing_ = true;
    const QSignalBlocker block(w_);
    Drawn& d = drawn_;
    const QRect g = geometry();
    if (d.first || g != d.geo) {
        d.geo = g;
        w_->setGeometry(g);
    }
    // Each field goes through differs with |=, which doesn't short-circuit, so every stored value
    // is updated even after an earlier one changed.
    bool font = d.first;
    font |= differs(d.font_name, c.font_name);
    font |= differs(d.font_size, c.font_size);
    font |= differs(d.bold, c.font_bold);
    font |= differs(d.italic, c.font_italic);
    font |= differs(d.underline, c.font_underline);
    // font_changed_ is true only while sync_kind runs and is cleared below.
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
    // differs runs before the d.first test, so the tip is stored even on the first sync.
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
    // Frames and labels never have their widget disabled, though their enabled value is still
    // recorded.
    if ((differs(d.enabled, c.enabled) || d.first) && greys)
        w_->setEnabled(d.enabled);
    // sync_kind runs after font and colours and before visibility, so a widget is shown already in
    // its final state.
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
    // Once the view has no control, every event passes through.
    if (!ctl_)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Mouse events count only from the mouse target and keys only from the key target; others
        // pass through.
        return o == mouse_target_ && mouse(o, static_cast<QMouseEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return o == key_target_ && key(static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
        if (o == key_target_)
            focus_in();
        return false;
    case QEvent::Wheel: return o == mouse_target_ && wheel_to_bar(static_cast<QWheelEvent*>(e));
    default: return false;
    }
}

bool View::mouse(QObject* o, QMouseEvent* e)
{
    // While the runtime refuses input to the control, mouse events are swallowed so the widget
    // doesn't act either.
    if (!forms::runtime().accepts_input(*ctl_))
        return true;
    // Positions from a child widget are mapped into the view's widget, then converted to twips.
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
        // std::exchange clears the flag whatever the button, so only the release right after a
        // double click's second press skips Click.
        const bool second = std::exchange(double_clicked_, false) && b == forms::button_left;
        raise_event([&] { ctl_->mouse_up(b, shift, x, y); });
        // Click needs a left release inside the widget, not ending a double click, on a kind that
        // clicks on release; ctl_ is tested again after MouseUp has run.
        if (ctl_ && b == forms::button_left && !second && click_on_release() &&
            w_->rect().contains(p.toPoint()))
            raise_event([this] { ctl_->click(); });
        break;
    }
    default: break;
    }
    // The event is swallowed only once the control is gone; otherwise the widget still handles it.
    return !ctl_;
}

bool View::wheel_to_bar(QWheelEvent* e)
{
    // Over a container with a scroll bar of its own (a grid and its time bar), or over one
    // of its controls, the wheel moves that bar as it does over the bar.
    const forms::Control* c = ctl_;
    // Walks up from this control, itself included, to the nearest one that names a wheel bar.
    while (c && !c->wheel_bar)
        c = c->container;
    const View* bar = c ? win_.view(c->wheel_bar) : nullptr;
    // False lets the widget scroll itself, when there is no such bar, the bar has no widget, or
    // this view is the bar.
    if (!bar || bar == this || !bar->widget())
        return false;
    QWidget* w = bar->widget();
    // The copy is aimed at the bar's centre with the original deltas, buttons and modifiers, and
    // the original is swallowed.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent moved(at, w->mapToGlobal(at), e->pixelDelta(), e->angleDelta(), e->buttons(), e->modifiers(), e->phase(),
                      e->inverted());
    QCoreApplication::sendEvent(w, &moved);
    return true;
}

forms::CommandButton* View::dialog_button(const QKeyEvent* e) const
{
    // Enter presses the window's default button, Esc its cancel button, before the focused
    // control sees the key; Enter stays a line break in a box of several lines, and a button
    // with the focus takes Enter itself.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter && e->key() != Qt::Key_Escape)
        return nullptr;
    if (enter && (ctl_->kind() == Kind::CommandButton ||
                  (ctl_->kind() == Kind::TextBox && static_cast<const forms::TextBox*>(ctl_)->multi_line)))
        return nullptr;
    // The first command button in the form's order that is default (for Enter) or cancel (for Esc)
    // and accepts input is chosen.
    for (const auto& c : ctl_->form().controls()) {
        if (c->kind() != Kind::CommandButton)
            continue;
        auto* b = static_cast<forms::CommandButton*>(c.get());
        if ((enter ? b->is_default : b->cancel) && forms::runtime().accepts_input(*b))
            return b;
    }
    return nullptr;
}

bool View::key(QKeyEvent* e)
{
    // Tab keys are left to Qt's focus movement, and a resent key passes straight to the widget so
    // it isn't handled twice.
    if (resending_ || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    if (!forms::runtime().accepts_input(*ctl_))
        return true;
    if (e->type() == QEvent::KeyPress) {
        // A key the kind claims ends here: done swallows it, and any other result besides none
        // lets the widget have it.
        if (const EditKey k = edit_key(e); k != EditKey::none)
            return k == EditKey::done;
        if (forms::CommandButton* b = dialog_button(e)) {
            raise_event([b] { b->click(); });
            return true;
        }
    }
    const int code = key_code(e->key(), e->modifiers());
    const int shift = shift_state(e->modifiers());
    if (e->type() == QEvent::KeyRelease) {
        // Auto-repeated releases and keys with code 0 raise no KeyUp.
        if (code && !e->isAutoRepeat()) {
            int k = code;
            raise_event([&] { ctl_->key_up(k, shift); });
        }
        return !ctl_;
    }
    int k = code;
    if (code) {
        // k is read again below, after KeyDown has run.
        raise_event([&] { ctl_->key_down(k, shift); });
        if (!ctl_)
            return true;
    }
    const QString text = e->text();
    // Only single-character text reaches KeyPress, and DEL (127) is left out.
    if (text.size() == 1 && text[0].unicode() != 127) {
        const QChar ch = text[0];
        // Control characters below 32 go as they are, and others become their code page 1252
        // value.
        const int typed = ch.unicode() < 32 ? ch.unicode() : vb::unicode_to_cp1252(ch);
        int ascii = typed;
        raise_event([&] { ctl_->key_press(ascii); });
        // When KeyPress leaves the code 0, the key is swallowed.
        if (!ctl_ || ascii == 0)
            return true;
        if (this->typed(ascii))
            return true;
        // When KeyPress changed the character, the widget gets a copy of the event carrying the
        // new one, and resending_ lets that copy through this filter; e.g. a handler turning 97
        // into 65 makes the widget type A.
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
    // Enter on a command button raises Click after KeyDown and KeyPress, and the widget never sees
    // the key.
    if (ctl_->kind() == Kind::CommandButton && code == 13) {
        raise_event([this] { ctl_->click(); });
        return true;
    }
    return false;
}

// Focus events are raised only when the control doesn't already hold the focus.
void View::focus_in()
{
    if (!ctl_ || ctl_->has_focus())
        return;
    if (fe_.refreshing()) {
        // Focus moved while widgets were being updated: raise the events afterwards.
        QTimer::singleShot(0, this, [this] {
            // The deferred call checks that the widget still has focus, since focus may have moved
            // on in between.
            if (w_->hasFocus())
                focus_in();
        });
        return;
    }
    if (!forms::runtime().accepts_input(*ctl_))
        return;
    raise_event([this] {
        // The focus is checked again inside the run, as an earlier event may already have moved it
        // there.
        if (!ctl_->has_focus())
            ctl_->set_focus();
    });
}

} // namespace qtfe

/*
 * Keeps a Qt top-level window in step with a forms::Form. sync() compares the form's caption,
 * colour, border, position, size, state, pointer and drawing with the values last applied in
 * drawn_, and changes only what differs. It also creates, syncs and discards the views of the
 * controls and the actions of the menus. A control's widget is made lazily, when the control is
 * first shown or asked for through built_view, with frame containers built before their children.
 * User moves, resizes, state changes, clicks, keys and closes go the other way: they write the
 * form's fields or run its handlers through fe_.run(). Once detach() clears form_, these handlers
 * do nothing beyond Qt's defaults.
 */
#include "qt/window.h"

#include "qt/views.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <algorithm>
#include <set>

namespace qtfe {

using forms::Kind;

// Fills its area with the form's background and drawn lines through the owning window, and passes
// mouse presses to it. layout_bar places it under the menu bar.
class ClientArea : public QWidget {
public:
    ClientArea(FormWindow* w) : QWidget(w), win_(w) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        win_->paint_drawing(p);
    }
    void mousePressEvent(QMouseEvent* e) override { win_->client_mouse_down(e); }

private:
    FormWindow* win_;
};

namespace {

// "^S" Ctrl+S, "+{F2}" Shift+F2, "%X" Alt+X.
QKeySequence shortcut_of(const QString& s)
{
    QString keys;
    int i = 0;
    // Leading ^, + and % become modifiers, in any order, and scanning stops at the first other
    // character. For example "^+{F2}" gives "Ctrl+Shift+F2" once the braces are removed.
    for (; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('^'))
            keys += QStringLiteral("Ctrl+");
        else if (s[i] == QLatin1Char('+'))
            keys += QStringLiteral("Shift+");
        else if (s[i] == QLatin1Char('%'))
            keys += QStringLiteral("Alt+");
        else
            break;
    }
    QString key = s.mid(i);
    key.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    // A prefix with no key after it, such as "^" alone, gives an empty sequence.
    return key.isEmpty() ? QKeySequence() : QKeySequence(keys + key);
}

} // namespace

FormWindow::FormWindow(QtFrontEnd& fe, forms::Form& form)
    : QWidget(nullptr), fe_(fe), form_(&form), client_(new ClientArea(this))
{
    // Closing never deletes this object: closeEvent refuses closes while a form is attached and
    // leaves them to request_close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(form.name());
    client_->setObjectName(QStringLiteral("client"));
    client_->setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

FormWindow::~FormWindow() = default;

// The views let go of their controls, but their widgets stay children of this window. Clearing
// menus_ only empties the map; the actions stay with their menus.
void FormWindow::detach()
{
    form_ = nullptr;
    for (auto& [c, v] : views_)
        v->detach();
    views_.clear();
    pending_.clear();
    known_.clear();
    menus_.clear();
}

View* FormWindow::view(const forms::Control* c) const
{
    auto it = views_.find(c);
    return it == views_.end() ? nullptr : it->second;
}

QWidget* FormWindow::client() const
{
    return client_;
}

QAction* FormWindow::menu_action(const forms::Menu* m) const
{
    auto it = menus_.find(m);
    return it == menus_.end() ? nullptr : it->second;
}

// With a border, the width loses two frame widths and the height also loses the title bar. The
// menu bar height then comes off the height, and each side is held to at least 1 pixel.
QSize FormWindow::client_size(double width, double height) const
{
    const bool framed = form_ && form_->border_style() != 0;
    const int w = px(width) - (framed ? 2 * frame_width : 0);
    const int h = px(height) - (framed ? 2 * frame_width + title_height : 0);
    return QSize(std::max(1, w), std::max(1, h - drawn_.bar_height));
}

void FormWindow::sync()
{
    // Nothing is done before the form is loaded or after detach.
    if (!form_ || !form_->loaded())
        return;
    sync_views();
    sync_menus();
    sync_window();
    forms::Control* focus = form_->focused();
    // A widget is focused only when the form's focus changes and its view exists and accepts
    // focus. build_view resets drawn_focus_, so a focused control whose widget comes later is
    // still focused on the next sync.
    if (focus != drawn_focus_) {
        drawn_focus_ = focus;
        if (View* v = view(focus); v && v->widget()->focusPolicy() != Qt::NoFocus)
            v->widget()->setFocus(Qt::OtherFocusReason);
    }
}

void FormWindow::sync_views()
{
    const auto& controls = form_->controls();
    // The controls are compared pointer by pointer with known_, so the rebuild below runs only
    // when controls were added, removed or reordered.
    bool same = controls.size() == known_.size();
    for (size_t i = 0; same && i < controls.size(); ++i)
        same = controls[i].get() == known_[i];
    if (!same) {
        std::set<const forms::Control*> now;
        for (const auto& c : controls)
            now.insert(c.get());
        // Views of controls no longer on the form are detached, hidden and deleted later by the
        // event loop. erase's returned iterator keeps the loop valid.
        for (auto it = views_.begin(); it != views_.end();) {
            if (now.count(it->first)) {
                ++it;
                continue;
            }
            it->second->detach();
            it->second->widget()->hide();
            it->second->widget()->deleteLater();
            it = views_.erase(it);
        }
        // A control gets its widget once it is shown: many never are in a session.
        pending_.clear();
        for (const auto& c : controls)
            if (!views_.count(c.get()) && View::has_view(c->kind()))
                pending_.push_back(c.get());
        known_.clear();
        for (const auto& c : controls)
            known_.push_back(c.get());
        // Menus are rebuilt on any change to the controls, because menu items are controls too.
        build_menus();
    }
    // Only pending controls that are shown now get widgets; the rest wait for a later sync or for
    // built_view.
    build_pending([this](const forms::Control& c) { return shown(c); });
    // While collecting_ is set, update_later queues widgets instead of repainting each at once.
    collecting_ = true;
    for (const auto& c : controls)
        if (View* v = view(c.get()))
            v->sync();
    collecting_ = false;
    std::map<QWidget*, std::vector<QWidget*>> by_parent;
    for (QWidget* w : updates_)
        by_parent[w->parentWidget()].push_back(w);
    updates_.clear();
    for (const auto& [parent, children] : by_parent) {
        // Widgets without a parent, or fewer than 16 under one parent, are repainted one by one.
        // With 16 or more, one update covers the union of their geometries; twenty changed labels
        // in a column give one rectangle spanning them.
        if (!parent || children.size() < 16) {
            for (QWidget* w : children)
                w->update();
            continue;
        }
        QRect area;
        for (QWidget* w : children)
            area |= w->geometry();
        parent->update(area);
    }
}

bool FormWindow::shown(const forms::Control& c) const
{
    if (!c.visible)
        return false;
    // Only frame containers are followed: a visible control inside any other kind of container
    // counts as shown.
    return !c.container || c.container->kind() != Kind::Frame || shown(*c.container);
}

// The view is parented to the widget of its frame container, or to the client area otherwise, and
// is registered in views_ only after build. Nested frames are built outward-in through the
// recursion.
View* FormWindow::build_view(forms::Control& c)
{
    View* v = View::make(fe_, *this, c);
    QWidget* parent = client_;
    if (c.container && c.container->kind() == Kind::Frame) {
        View* pv = view(c.container);
        if (!pv) // a frame's widget before those of its controls
            pv = build_view(*c.container);
        parent = pv->widget();
    }
    v->build(parent);
    views_[&c] = v;
    if (&c == form_->focused())
        drawn_focus_ = nullptr; // focus it once it exists
    return v;
}

// Every low-lying view is raised first, then the rest, each pass in design order. This leaves the
// rest above the low ones and later controls above earlier ones. Only widgets under parents that
// got new views are moved.
void FormWindow::order_views(const std::set<QWidget*>& parents)
{
    // Labels, images, shapes and lines under the rest, each group in design order.
    for (bool low : {true, false})
        for (forms::Control* c : known_)
            if (View* v = view(c); v && v->lies_low() == low && parents.count(v->widget()->parentWidget()))
                v->widget()->raise();
    // Tab order by tab_index.
    std::vector<std::pair<int, QWidget*>> chain;
    // The tab chain takes every focusable view on the form, not only those under the new parents.
    for (forms::Control* c : known_)
        if (View* v = view(c); v && v->focusable())
            chain.emplace_back(c->tab_index, v->widget());
    // stable_sort keeps design order among equal indexes. With indexes 2, 0, 2 on A, B, C in
    // design order, the chain is B, A, C.
    std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
}

std::vector<View*> FormWindow::build_pending(const std::function<bool(const forms::Control&)>& wanted)
{
    // build_view may also build a frame that is pending itself; the view check then skips it when
    // the loop reaches it.
    for (forms::Control* c : pending_)
        if (!view(c) && wanted(*c))
            build_view(*c);
    // those built, the frames built for them among them, leave the pending list
    std::vector<View*> made;
    std::set<QWidget*> parents;
    // Each pending control that now has a view leaves the list and is returned in pending order;
    // the others stay pending.
    std::erase_if(pending_, [&](forms::Control* c) {
        View* v = view(c);
        if (v) {
            made.push_back(v);
            parents.insert(v->widget()->parentWidget());
        }
        return v != nullptr;
    });
    if (!parents.empty())
        order_views(parents);
    return made;
}

View* FormWindow::built_view(const forms::Control* c)
{
    if (View* v = view(c))
        return v;
    // The views are synced straight away, so they show the controls' current state without waiting
    // for the next sync.
    for (View* v : build_pending([c](const forms::Control& p) { return &p == c; }))
        v->sync(); // a frame built for it, then the control
    return view(c);
}

void FormWindow::update_later(QWidget* w)
{
    if (collecting_)
        updates_.push_back(w);
    else
        w->update();
}

void FormWindow::build_menus()
{
    menus_.clear();
    // Deleting the bar deletes its menus and actions with it, which is why menus_ was emptied
    // first.
    delete bar_;
    bar_ = nullptr;
    for (const auto& c : form_->controls()) {
        // Only menu controls without a container go on the bar; their items are reached through
        // menu_item's recursion.
        if (c->kind() != Kind::Menu || c->container)
            continue;
        if (!bar_) {
            bar_ = new QMenuBar(this);
            bar_->setNativeMenuBar(false);
        }
        bar_->addAction(menu_item(static_cast<forms::Menu&>(*c), bar_));
    }
    drawn_.bar_height = -1; // lay out again
}

QAction* FormWindow::menu_item(forms::Menu& m, QWidget* parent)
{
    QAction* a;
    const auto items = m.items();
    auto* self = this;
    // A menu with items becomes a submenu built recursively, and its action is the submenu's own.
    // A menu without items becomes a plain action.
    if (!items.isEmpty()) {
        auto* sub = new QMenu(parent);
        for (forms::Menu* item : items)
            sub->addAction(menu_item(*item, sub));
        // Opening a menu is its Click; the items are brought up to date before they show.
        QObject::connect(sub, &QMenu::aboutToShow, this, [self, &m] {
            // form_ is checked when the signal fires, so after detach the lambda does nothing.
            if (self->form_)
                self->fe_.run([&m] { m.click(); });
        });
        a = sub->menuAction();
    } else {
        a = new QAction(parent);
        QObject::connect(a, &QAction::triggered, this, [self, &m] {
            // A leaf's click also needs the runtime to accept input for its form, which opening a
            // submenu does not check.
            if (self->form_ && forms::runtime().accepts_input(m.form()))
                self->fe_.run([&m] { m.click(); });
        });
    }
    // Every menu, leaf or not, is recorded so that sync_menus can update its action.
    menus_[&m] = a;
    return a;
}

void FormWindow::sync_menus()
{
    bool any = false;
    for (auto& [m, a] : menus_) {
        a->setSeparator(m->is_separator());
        if (!m->is_separator())
            a->setText(m->caption);
        a->setEnabled(m->enabled);
        a->setVisible(m->visible);
        // A menu is checkable only while checked, so an unchecked item shows no check mark.
        a->setCheckable(m->checked);
        a->setChecked(m->checked);
        if (!m->shortcut.isEmpty())
            a->setShortcut(shortcut_of(m->shortcut));
        // The bar shows only if some menu without a container is visible.
        any |= !m->container && m->visible;
    }
    if (bar_)
        bar_->setVisible(any);
    const int bar = bar_ && any ? bar_->sizeHint().height() : 0;
    // A new bar height changes the client size. Resetting drawn_.width makes sync_window, which
    // runs right after, size the window again.
    if (bar != drawn_.bar_height) {
        drawn_.bar_height = bar;
        drawn_.width = -1; // size again
    }
}

void FormWindow::apply_flags()
{
    const int border = drawn_.border;
    // Border styles 4 and 5 get a tool window, the others a normal one. Style 0 then drops the
    // frame. A form without a control box gets a title only, and any other style except 2 gets a
    // title and close button. Style 2 keeps Qt's default decorations.
    Qt::WindowFlags flags = border == 4 || border == 5 ? Qt::Tool : Qt::Window;
    if (border == 0)
        flags |= Qt::FramelessWindowHint;
    else if (!drawn_.control_box)
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    else if (border != 2) // only a sizable window can be minimised and maximised
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    // setWindowFlags hides a visible window, so it is shown again afterwards.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

void FormWindow::layout_bar()
{
    // A bar height of -1 counts as 0 here; the client area fills the window below the bar.
    const int bar = std::max(0, drawn_.bar_height);
    if (bar_)
        bar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width(), height() - bar);
}

void FormWindow::sync_window()
{
    forms::Form& f = *form_;
    // Each property is applied only when it differs from drawn_, or on the first sync for all of
    // them.
    if (first_ || f.caption() != drawn_.caption) {
        drawn_.caption = f.caption();
        // Qt titles a window without a title after the program; a blank shows nothing.
        setWindowTitle(drawn_.caption.isEmpty() ? QStringLiteral(" ") : drawn_.caption);
    }
    if (first_ || f.back_color() != drawn_.back) {
        drawn_.back = f.back_color();
        client_->update();
    }
    if (first_ || f.border_style() != drawn_.border || f.control_box() != drawn_.control_box) {
        drawn_.border = f.border_style();
        drawn_.control_box = f.control_box();
        apply_flags();
    }
    if (first_ || f.left() != drawn_.left || f.top() != drawn_.top) {
        drawn_.left = f.left();
        drawn_.top = f.top();
        // applying_ makes moveEvent and resizeEvent ignore this move and resize, so they are not
        // written back into the form.
        applying_ = true;
        move(px(drawn_.left), px(drawn_.top));
        applying_ = false;
    }
    if (first_ || f.width() != drawn_.width || f.height() != drawn_.height) {
        drawn_.width = f.width();
        drawn_.height = f.height();
        const QSize c = client_size(drawn_.width, drawn_.height);
        // The window is the client size plus the menu bar.
        const QSize s(c.width(), c.height() + std::max(0, drawn_.bar_height));
        applying_ = true;
        const int border = drawn_.border;
        // These styles fix the size so the window can't be resized by hand; the others only
        // resize.
        if (border == 1 || border == 3 || border == 4 || border == 0)
            setFixedSize(s);
        else
            resize(s);
        layout_bar();
        applying_ = false;
    }
    if (first_ || f.window_state() != drawn_.state) {
        drawn_.state = f.window_state();
        // The state is applied only to a visible window, but drawn_.state records it either way.
        if (isVisible())
            setWindowState(drawn_.state == 2   ? Qt::WindowMaximized
                           : drawn_.state == 1 ? Qt::WindowMinimized
                                               : Qt::WindowNoState);
    }
    if (first_ || f.mouse_pointer() != drawn_.pointer) {
        drawn_.pointer = f.mouse_pointer();
        if (drawn_.pointer == 11)
            setCursor(Qt::WaitCursor);
        else
            unsetCursor();
    }
    const auto& lines = f.drawing();
    // Lines are compared field by field; the drawing is copied and repainted only if any field
    // differs.
    bool same = lines.size() == drawing_.size();
    for (qsizetype i = 0; same && i < lines.size(); ++i) {
        const auto &a = lines[i], &b = drawing_[i];
        same = a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
               a.colour == b.colour;
    }
    if (!same) {
        drawing_ = lines;
        client_->update();
    }
    first_ = false;
}

void FormWindow::paint_drawing(QPainter& p)
{
    p.fillRect(client_->rect(), colour(drawn_.back));
    for (const auto& l : drawing_) {
        p.setPen(colour(l.colour));
        // Twips become pixels by division: if twips_per_pixel is 15, an x1 of 1500 lands at pixel
        // 100.
        p.drawLine(QPointF(l.x1 / twips_per_pixel, l.y1 / twips_per_pixel),
                   QPointF(l.x2 / twips_per_pixel, l.y2 / twips_per_pixel));
    }
}

void FormWindow::client_mouse_down(QMouseEvent* e)
{
    if (!form_ || !forms::runtime().accepts_input(*form_))
        return;
    // Any button other than left and right counts as middle.
    const int button = e->button() == Qt::LeftButton    ? forms::button_left
                       : e->button() == Qt::RightButton ? forms::button_right
                                                        : forms::button_middle;
    const int shift = shift_state(e->modifiers());
    const double x = e->position().x() * twips_per_pixel, y = e->position().y() * twips_per_pixel;
    // Only the form pointer and plain values go into the deferred call, not this window.
    forms::Form* f = form_;
    fe_.run([=] { f->mouse_down_event(button, shift, x, y); });
}

void FormWindow::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // A person's maximise, restore or minimise: the form's WindowState follows.
    if (e->type() != QEvent::WindowStateChange || !form_ || !form_->loaded())
        return;
    const Qt::WindowStates s = windowState();
    // Minimised wins over maximised: a state with both flags set gives 1.
    const int state = s & Qt::WindowMinimized ? 1 : s & Qt::WindowMaximized ? 2 : 0;
    // drawn_.state is updated along with the form, so the next sync_window does not send the same
    // state back.
    if (state != drawn_.state)
        form_->window_state() = drawn_.state = state;
}

void FormWindow::closeEvent(QCloseEvent* e)
{
    if (!form_) {
        e->accept();
        return;
    }
    // With a form attached, the event is refused and request_close may ask the form, which then
    // decides.
    e->ignore();
    request_close();
}

void FormWindow::drop_native_window()
{
    // Hidden first: a widget without a native window would stay marked visible.
    hide();
    destroy(true, true);
}

void FormWindow::request_close()
{
    forms::Form* f = form_;
    // A window without a close button, or one that another (modal) window blocks, stays.
    if (!f || !f->control_box() || !forms::runtime().accepts_input(*f))
        return;
    fe_.run([f] { f->close_requested(); });
}

void FormWindow::keyPressEvent(QKeyEvent* e)
{
    // Enter reaches the default button, Esc the cancel button.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if (form_ && (enter || escape)) {
        // The first command button in design order with the matching flag that accepts input is
        // clicked. Other keys, or no such button, go to QWidget's handler.
        for (const auto& c : form_->controls()) {
            if (c->kind() != Kind::CommandButton)
                continue;
            auto* b = static_cast<forms::CommandButton*>(c.get());
            if ((enter ? b->is_default : b->cancel) && forms::runtime().accepts_input(*b)) {
                fe_.run([b] { b->click(); });
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

void FormWindow::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (applying_ || !form_ || !form_->loaded() || !isVisible())
        return;
    // The frame's top-left is the outer position, the same one that move() set from left and top.
    const QPoint p = frameGeometry().topLeft();
    // The comparison is in pixels, so a move that rounds to the stored twips does not overwrite
    // them.
    if (px(form_->left()) != p.x() || px(form_->top()) != p.y()) {
        form_->left() = drawn_.left = p.x() * twips_per_pixel;
        form_->top() = drawn_.top = p.y() * twips_per_pixel;
    }
}

void FormWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The bar and client area are laid out on every resize, including those made by sync_window.
    layout_bar();
    if (applying_ || !form_ || !form_->loaded() || !isVisible())
        return;
    const int bar = std::max(0, drawn_.bar_height);
    // Nothing is written back when the window already has the size the form's width and height
    // give.
    if (client_size(form_->width(), form_->height()) == QSize(width(), height() - bar))
        return;
    const bool framed = form_->border_style() != 0;
    // The pixel size goes back to twips with the frame added, the reverse of client_size.
    form_->width() = drawn_.width = (width() + (framed ? 2 * frame_width : 0)) * twips_per_pixel;
    form_->height() = drawn_.height =
        (height() + (framed ? 2 * frame_width + title_height : 0)) * twips_per_pixel;
    forms::Form* f = form_;
    // The form's resize handler runs only for resizes not made by sync_window.
    fe_.run([f] { f->resize_event(); });
}

} // namespace qtfe

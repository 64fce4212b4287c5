#pragma once
// A view per control: creates the control's widget, keeps it up to date with the control
// (comparing with what it drew last) and turns the widget's input into control events.
#include "qt/frontend.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QStringList>

class QFontMetrics;
class QMouseEvent;
class QKeyEvent;
class QPainter;

class QWheelEvent;

namespace qtfe {

class FormWindow;

// Lines of a caption: broken at each line break (CR LF, LF CR, a lone LF or CR) and, where
// a line is wider than `width`, after a run of blanks (code 32 only; code 160 holds words
// together). A word wider than `width` stays whole on its own line.
QStringList wrap_lines(const QString& text, const QFontMetrics& fm, int width);

// Pixel edges of a twips position (adjacent controls share their edges).
int px(double twips);
// Where a control sits in its container, in pixels.
QRect control_rect(const forms::Control& c);

class View : public QObject {
public:
    View(QtFrontEnd& fe, FormWindow& win, forms::Control& c);
    ~View() override;

    static View* make(QtFrontEnd& fe, FormWindow& win, forms::Control& c);
    // Controls of this kind have a view (timers, menus and common dialogs have none).
    static bool has_view(forms::Kind kind);

    forms::Control* control() const { return ctl_; }
    QWidget* widget() const { return w_; }
    // The form is gone: no more events, no more reading of the control.
    void detach() { ctl_ = nullptr; }

    // Creates the widget as a child of `parent`; the view goes with it.
    void build(QWidget* parent);
    // Brings the widget up to date with the control.
    void sync();
    // Paints a custom-drawn control (labels, frames, images, shapes, lines).
    virtual void paint(QPainter&) {}
    // Labels, images, shapes and lines lie under the other controls of their container.
    bool lies_low() const;
    virtual bool focusable() const { return true; }

protected:
    virtual void create(QWidget* parent) = 0;
    virtual void sync_kind() = 0;
    virtual QRect geometry() const;
    // Whether a left button release inside raises Click (the others have their own way).
    virtual bool click_on_release() const { return false; }
    virtual bool dbl_click_on_double() const { return true; }
    // Called on a press before MouseDown (the grid picks its cell here).
    virtual void before_press(QPoint) {}
    // A character that KeyPress let through; true when the view put it in itself.
    virtual bool typed(int /*ascii*/) { return false; }
    // A standard edit key (select all, copy, cut, paste, undo, redo): none, left to the
    // widget, or done by the view.
    enum class EditKey { none, widget, done };
    virtual EditKey edit_key(QKeyEvent*) { return EditKey::none; }
    virtual void apply_colours(QColor back, QColor fore);
    // Where the filter watches mouse and key events.
    void watch(QObject* mouse_target, QObject* key_target);
    void raise_event(const std::function<void()>& h);
    bool eventFilter(QObject* o, QEvent* e) override;
    bool mouse(QObject* o, QMouseEvent* e);
    bool key(QKeyEvent* e);
    forms::CommandButton* dialog_button(const QKeyEvent* e) const;
    bool wheel_to_bar(QWheelEvent* e);
    void focus_in();

    QtFrontEnd& fe_;
    FormWindow& win_;
    forms::Control* ctl_;
    QWidget* w_ = nullptr;
    QFont font_;
    bool font_changed_ = false;
    bool syncing_ = false;

private:
    QObject* mouse_target_ = nullptr;
    QObject* key_target_ = nullptr;
    bool resending_ = false;
    bool double_clicked_ = false; // the press being held was a double click's second
    struct Drawn {
        bool first = true;
        QRect geo;
        bool visible = false, enabled = true;
        QString tip, font_name;
        double font_size = 0;
        bool bold = false, italic = false, underline = false;
        qint32 back = 0, fore = 0;
        int pointer = 0;
    } drawn_;
};

} // namespace qtfe

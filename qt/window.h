#pragma once
// The top-level window of a shown form: menu bar, client area with the form's drawing, and
// a view per control.
#include "qt/frontend.h"

#include <QWidget>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace qtfe {

class View;
class ClientArea;

class FormWindow : public QWidget {
public:
    FormWindow(QtFrontEnd& fe, forms::Form& form);
    ~FormWindow() override;

    forms::Form* form() const { return form_; }
    // The form was unloaded: every view lets go of its control.
    void detach();
    // Brings the window and every control's widget up to date.
    void sync();
    View* view(const forms::Control* c) const;
    // The control's view, built now if the control has not been shown yet.
    View* built_view(const forms::Control* c);
    // Repaints w once the views are brought up to date: many changed widgets of one container
    // are repainted as one area, which the repaint manager handles far faster than each alone.
    void update_later(QWidget* w);
    QWidget* client() const;
    QMenuBar* menu_bar() const { return bar_; }
    QAction* menu_action(const forms::Menu* m) const;
    // Client size in pixels for an outer size in twips.
    QSize client_size(double width, double height) const;
    // Raises the form's MouseDown from its client area.
    void client_mouse_down(QMouseEvent* e);
    void paint_drawing(QPainter& p);
    // The close button: asks the form unless it has no close button or another window blocks
    // it.
    void request_close();
    // The native window is gone (destroyed by another client): Qt lets go of it, and the
    // window counts as hidden until it is shown again.
    void drop_native_window();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void sync_views();
    // Shown: visible, and so is the frame it sits in.
    bool shown(const forms::Control& c) const;
    View* build_view(forms::Control& c);
    // Builds the pending controls `wanted` picks (and the frames they sit in), sets stacking
    // and tab order again where widgets came, and gives the new views in design order.
    std::vector<View*> build_pending(const std::function<bool(const forms::Control&)>& wanted);
    // Stacking and tab order again after views were built under `parents`.
    void order_views(const std::set<QWidget*>& parents);
    void sync_window();
    void build_menus();
    QAction* menu_item(forms::Menu& m, QWidget* parent);
    void sync_menus();
    void apply_flags();
    void layout_bar();

    QtFrontEnd& fe_;
    forms::Form* form_;
    ClientArea* client_;
    QMenuBar* bar_ = nullptr;
    std::vector<forms::Control*> known_; // the controls last seen, in design order
    std::map<const forms::Control*, View*> views_;
    std::vector<forms::Control*> pending_; // controls without a view yet, in design order
    std::map<const forms::Menu*, QAction*> menus_;
    std::vector<QWidget*> updates_; // widgets to repaint after the views' sync
    bool collecting_ = false;
    forms::Control* drawn_focus_ = nullptr;
    bool first_ = true;
    bool applying_ = false;
    struct {
        QString caption;
        double left = 0, top = 0, width = 0, height = 0;
        int state = 0, border = -1, pointer = -1;
        bool control_box = true;
        qint32 back = 0;
        int bar_height = 0;
        int drawing = -1;
    } drawn_;
    QVector<forms::DrawnLine> drawing_;
};

} // namespace qtfe

#pragma once
// What the views of the different control kinds share; seen inside qt/ only.
#include "qt/views.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace qtfe {

Qt::Alignment horizontal(int alignment);
QColor system_face();

// Sets every colour role a widget paints with, so that none comes from its container:
// `face` behind it and on its buttons, `field` in what it edits or lists, `ink` for its text
// (disabled text keeps the system's grey).
void set_colours(QWidget* w, QColor face, QColor field, QColor ink);

template <class T>
bool differs(T& drawn, const T& now)
{
    if (drawn == now)
        return false;
    drawn = now;
    return true;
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

// Controls that edit or list: the back colour fills their field.
class FieldView : public View {
public:
    using View::View;
    void apply_colours(QColor back, QColor fore) override
    {
        set_colours(w_, system_face(), back, fore);
    }
};

// The views of each kind, made for a control of that kind.
View* make_painted_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c); // label, frame, image, shape, line
View* make_button_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c); // command button, check box, option button
View* make_text_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c);
View* make_list_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c); // combo, drive, list, file and folder lists
View* make_scroll_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c);
View* make_calendar_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c);
View* make_grid_view(QtFrontEnd& fe, FormWindow& win, forms::Control& c);

} // namespace qtfe

// Mouse-down and click on the week-grid cells, the day headers and the day popup.
#include "store/core/model.h"
#include "views/overview.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

// A cell is open in the entry panel (untouched or being typed into).
bool entry_open() { return form_call_mode == 1 || form_call_mode == 2; }

// Records the touched cell; the right button opens the field popup when idle. While an
// entry is open the selection stays on the open cell, which the store rule's own delete
// acts on.
void cell_mouse_down(int column, int index, int button)
{
    if (entry_open())
        return;
    selected_column = column;
    selected_cell = index;
    // a row below the day's last time holds no slot
    if (button == forms::button_right && form_call_mode == 0 && main.row_has_time(index))
        main.popmenu4();
}

// Opens the cell, or closes an open untouched entry without opening the cell.
void cell_click(int column, int index)
{
    MainForm& m = main;
    if (m.Frame12().visible || form_call_mode != 1) {
        // rows below the day's last time show no slot
        if (!m.row_has_time(index))
            return;
        if (station_role() == QStringLiteral("sub") && !m.week_cell(column, index).caption.isEmpty())
            return;
        int cell = index;
        m.lieszeit(column, cell);
    } else {
        m.Command4_Click(1);
    }
}

} // namespace

forms::Label& MainForm::week_cell(int column, int index)
{
    return column == 1 ? Label1(index) : column == 2 ? Label2(index) : Label3(index);
}

void MainForm::Label1_MouseDown(int index, int button, int, double, double) { cell_mouse_down(1, index, button); }
void MainForm::Label2_MouseDown(int index, int button, int, double, double) { cell_mouse_down(2, index, button); }
void MainForm::Label3_MouseDown(int index, int button, int, double, double) { cell_mouse_down(3, index, button); }
void MainForm::Label1_Click(int index) { cell_click(1, index); }
void MainForm::Label2_Click(int index) { cell_click(2, index); }
void MainForm::Label3_Click(int index) { cell_click(3, index); }

void MainForm::Label4_MouseDown(int index, int button, int, double, double)
{
    // the popup's only entry is the day overview, which lists names
    if (button != forms::button_right || names_hidden())
        return;
    // The popup's day is kept apart, so that an open cell is not lost.
    day_popup_day = index;
    if (!entry_open())
        state_flags(0) = index;
    popup_menu(mnumaus3(), 2);
}

void MainForm::maus3_Click()
{
    if (names_hidden())
        return;
    overview.shown_day = day_popup_day;
    overview.show(forms::modal);
}

void MainForm::wire_entry_panel()
{
    using Down = void (MainForm::*)(int, int, int, double, double);
    using Click = void (MainForm::*)(int);
    const struct {
        forms::ControlArray<forms::Label>& cells;
        Down down;
        Click click;
    } columns[] = {
        {Label1_, &MainForm::Label1_MouseDown, &MainForm::Label1_Click},
        {Label2_, &MainForm::Label2_MouseDown, &MainForm::Label2_Click},
        {Label3_, &MainForm::Label3_MouseDown, &MainForm::Label3_Click},
    };
    for (const auto& column : columns)
        for (const auto& [i, cell] : column.cells.items()) {
            cell->on_mouse_down = [this, i, down = column.down](int b, int s, double x, double y) {
                (this->*down)(i, b, s, x, y);
            };
            cell->on_click = [this, i, click = column.click] { (this->*click)(i); };
        }
    for (int d = 1; d <= 7; ++d)
        Label4_(d).on_mouse_down = [this, d](int b, int s, double x, double y) { Label4_MouseDown(d, b, s, x, y); };
    maus3_->on_click = [this] { maus3_Click(); };

    for (int i = 1; i <= 2; ++i) {
        forms::TextBox& field = Text20_(i);
        field.on_key_press = [this, i](int& key_ascii) { Text20_KeyPress(i, key_ascii); };
        field.on_key_up = [this, i](int& key_code, int shift) { Text20_KeyUp(i, key_code, shift); };
        field.on_change = [this, i] { Text20_Change(i); };
    }
    Combo1_->on_click = [this] { Combo1_Click(); };
    for (int i = 1; i <= 2; ++i)
        Command4_(i).on_click = [this, i] { Command4_Click(i); };
}

} // namespace planner

// Drawing the week grid: blank cells and the closed hours, the appointments of the shown
// week with their kinds, the colours by kind, and the redisplay chain its callers end.
#include "store/core/cell_string.h"
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

QString lock_word() { return ui_language == u"eng" ? QStringLiteral("locked") : QStringLiteral("gesperrt"); }

// Palette element of the lock text: white with lock marking, else the lock colour itself.
int lock_text_colour_index() { return lock_marking() != 0 ? 8 : 6; }

// The slot shown in row 1: (first minute - day start) / slot length + 1, to the nearest
// whole number (halves to even) when the first minute lies off the slot grid.
int first_slot() { return vb::cint((day_grid(4) - day_grid(2)) / day_grid(1) + 1); }

// sprechzeiten's picture of a cell: blank, and outside the opening hours the lock word on the
// lock colour (in the past-records view blank in the column colour).
void draw_hours(forms::Label& cell, int k, bool outside, const QString& word, Long fore)
{
    cell.caption.clear();
    cell.tag.clear();
    if (!outside)
        return;
    if (view_mode() == 1) {
        cell.back_color = column_colour(k);
        return;
    }
    cell.back_color = cell_palette(6);
    cell.tag = QStringLiteral("6");
    cell.caption = word;
    cell.fore_color = fore;
}

// termdarst's picture of a cell that holds the slot string c (more than four characters): the
// name alone, every name of a slot that two stations booked, its kind as the tag.
void draw_entry(forms::Label& cell, const QString& c, const QString& word, Long lock_fore, bool sub)
{
    const QString kind_char = vb::mid(c, 6, 1);
    QString text = vb::mid(c, 7);
    if (const int hash = vb::instr(text, QStringLiteral("#")); hash > 0)
        text = vb::left(text, hash - 1);
    if (const int bar = vb::instr(text, QStringLiteral("|")); bar > 0)
        text = vb::left(text, bar - 1);
    text = cellstr::without_stale_marker(int(vb::val(kind_char)), text);
    int kind = int(vb::val(kind_char));
    // appointments of one start (two stations booked it): every name, drawn as a double
    // appointment
    if (const QStringList names = cellstr::names_at_start(c); names.size() > 1) {
        text = names.join(QStringLiteral(" / "));
        kind = kind_double;
    }
    cell.caption = text;
    cell.tag = sub ? QStringLiteral("1") : QString::number(kind);
    cell.fore_color = text == word ? lock_fore : cell_palette(8);
}

} // namespace

void MainForm::sprechzeiten()
{
    trap(QStringLiteral(" sprechzeit"), [&] {
        const QString word = lock_word();
        const Long fore = cell_palette(lock_text_colour_index());
        const int first = first_slot();
        for (int d = 1; d <= 7; ++d)
            for (int r = 1; r <= visible_rows; ++r) {
                const int i = (d - 1) * 20 + r;
                const bool outside = slot_status(d, first + r - 1) == 6;
                for (int k = 1; k <= 3; ++k)
                    draw_hours(week_cell(k, i), k, outside, word, fore);
            }
    });
}

void MainForm::termdarst()
{
    trap(QStringLiteral(" termdarst"), [&] {
        const QString word = lock_word();
        const Long lock_fore = cell_palette(lock_text_colour_index());
        const int base = (current_group - 1) * 3;
        const int first = first_slot();
        const bool sub = station_role() == u"sub";
        for (int d = 1; d <= 7; ++d) {
            shown_day_code(d) = day_code(d);
            for (int r = 1; r <= visible_rows; ++r) {
                const int i = (d - 1) * 20 + r;
                for (int k = 1; k <= 3; ++k) {
                    const QString c = week_records(base + k, d, first + r - 1);
                    if (c.size() <= 4)
                        continue;
                    draw_entry(week_cell(k, i), c, word, lock_fore, sub);
                    if (vb::mid(c, 6, 1) != u"7")
                        vb::mid_assign(shown_day_code(d), k + 1, 1, QStringLiteral("1"));
                }
            }
        }
        dayopen();
    });
}

void MainForm::label_BC(int mode)
{
    trap(QStringLiteral(" label_bc"), [&] {
        if (mode != 2)
            for (int d = 1; d <= 7; ++d)
                for (int k = 1; k <= 3; ++k) {
                    forms::Label& header = column_header(d, k);
                    header.back_color = column_colour(k);
                    header.fore_color = einstell.Label3(column_colour_index(k)).fore_color;
                }
        for (int d = 0; d < 7; ++d)
            for (int r = 1; r <= visible_rows; ++r) {
                const int i = d * 20 + r;
                for (int k = 1; k <= 3; ++k)
                    week_cell(k, i).back_color = kind_colour(k, i);
            }
    });
}

forms::Colour MainForm::kind_colour(int column, int index)
{
    const int n = int(vb::val(week_cell(column, index).tag));
    return n == 0 || n == 9 ? column_colour(column) : cell_palette(n);
}

void MainForm::redraw_day(int column, int day)
{
    // a shown past week keeps its changes in the grid alone: drawn from there
    if (view_change_state() != 1 && view_change_state() != 2)
        tksubs.rebuild_day(day_grid(6), day, column);
    const int k = column - planner_column(current_group, 1) + 1;
    if (k < 1 || k > 3)
        return;
    const QString word = lock_word();
    const Long lock_fore = cell_palette(lock_text_colour_index());
    const bool sub = station_role() == u"sub";
    const int first = first_slot();
    for (int r = 1; r <= visible_rows; ++r) {
        const int i = (day - 1) * 20 + r;
        forms::Label& cell = week_cell(k, i);
        // the highlighted row stays highlighted; its saved colours take the new picture
        const bool highlighted = r == highlight_row && cell.back_color == cell_palette(11);
        draw_hours(cell, k, slot_status(day, first + r - 1) == 6, word, lock_fore);
        if (const QString c = week_records(column, day, first + r - 1); c.size() > 4)
            draw_entry(cell, c, word, lock_fore, sub);
        cell.back_color = kind_colour(k, i);
        if (r == highlight_row)
            colour_settings((day - 1) * 3 + k) = cell.back_color;
        if (highlighted)
            paint_highlight(cell);
    }
}

void MainForm::redisplay_chain(RedisplayEnd end)
{
    using E = RedisplayEnd;
    hide_hover();
    if (end == E::screen_format)
        tksubs.docnachpw(day_grid(6));
    sprechzeiten();
    termdarst();
    label_BC(end == E::week_buttons || end == E::week_strip || end == E::scrolling || end == E::merged_save ? 2 : 1);
    int row = highlight_row;
    if (end == E::week_buttons || end == E::screen_format)
        row = 101;
    else if (end == E::merged_save)
        row = highlight_row + 100;
    lies_qb(row);
}

void MainForm::wire_cell_drawing()
{
    for (auto* cells : {&Label1_, &Label2_, &Label3_})
        for (const auto& [i, cell] : cells->items()) {
            const int column = cells == &Label1_ ? 1 : cells == &Label2_ ? 2 : 3;
            cell->on_mouse_move = [this, column, i](int b, int s, double x, double y) {
                if (column == 1)
                    Label1_MouseMove(i, b, s, x, y);
                else if (column == 2)
                    Label2_MouseMove(i, b, s, x, y);
                else
                    Label3_MouseMove(i, b, s, x, y);
            };
        }
    for (const auto& [r, label] : Label5_.items())
        label->on_mouse_move = [this, r](int b, int s, double x, double y) { Label5_MouseMove(r, b, s, x, y); };
    VScroll1_->on_change = [this] { VScroll1_Change(); };

    // The popup's labels cover most of it: they dismiss it as the frame does.
    Frame15_->on_drag_over = [this](forms::Control& source, double x, double y, int state) {
        Frame15_DragOver(source, x, y, state);
    };
    const auto click = [this] { Frame15_Click(); };
    const auto move = [this](int b, int s, double x, double y) { Frame15_MouseMove(b, s, x, y); };
    Frame15_->on_click = click;
    Frame15_->on_mouse_move = move;
    for (const auto& [i, label] : Label28_.items()) {
        label->on_click = click;
        label->on_mouse_move = move;
    }
}

} // namespace planner

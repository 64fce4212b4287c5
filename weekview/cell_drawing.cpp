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

} // namespace

void MainForm::sprechzeiten()
{
    trap(QStringLiteral(" sprechzeit"), [&] {
        const QString word = lock_word();
        for (int d = 1; d <= 7; ++d)
            for (int r = 1; r <= visible_rows; ++r) {
                const int i = (d - 1) * 20 + r;
                for (forms::Label* cell : {&Label1(i), &Label2(i), &Label3(i)}) {
                    cell->caption.clear();
                    cell->tag.clear();
                }
            }
        const Long fore = cell_palette(lock_text_colour_index());
        const int first = first_slot();
        for (int d = 1; d <= 7; ++d)
            for (int r = 1; r <= visible_rows; ++r) {
                if (slot_status(d, first + r - 1) != 6)
                    continue;
                const int i = (d - 1) * 20 + r;
                forms::Label* cells[] = {&Label1(i), &Label2(i), &Label3(i)};
                for (int k = 0; k < 3; ++k) {
                    forms::Label& cell = *cells[k];
                    if (view_mode() == 1) { // past records: blank in the column colour
                        cell.back_color = column_colour(k + 1);
                        continue;
                    }
                    cell.back_color = cell_palette(6);
                    cell.tag = QStringLiteral("6");
                    cell.caption = word;
                    cell.fore_color = fore;
                }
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
                forms::Label* cells[] = {&Label1(i), &Label2(i), &Label3(i)};
                for (int k = 1; k <= 3; ++k) {
                    const QString c = week_records(base + k, d, first + r - 1);
                    if (c.size() <= 4)
                        continue;
                    const QString kind_char = vb::mid(c, 6, 1);
                    QString text = vb::mid(c, 7);
                    if (const int hash = vb::instr(text, QStringLiteral("#")); hash > 0)
                        text = vb::left(text, hash - 1);
                    if (const int bar = vb::instr(text, QStringLiteral("|")); bar > 0)
                        text = vb::left(text, bar - 1);
                    text = cellstr::without_stale_marker(int(vb::val(kind_char)), text);
                    int kind = int(vb::val(kind_char));
                    // appointments of one start (two stations booked it): every name, drawn
                    // as a double appointment
                    if (const QStringList names = cellstr::names_at_start(c); names.size() > 1) {
                        text = names.join(QStringLiteral(" / "));
                        kind = kind_double;
                    }
                    forms::Label& cell = *cells[k - 1];
                    cell.caption = text;
                    cell.tag = sub ? QStringLiteral("1") : QString::number(kind);
                    cell.fore_color = text == word ? lock_fore : cell_palette(8);
                    if (kind_char != u"7")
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
                forms::Label* cells[] = {&Label1(i), &Label2(i), &Label3(i)};
                for (int k = 1; k <= 3; ++k) {
                    forms::Label& cell = *cells[k - 1];
                    const int n = int(vb::val(cell.tag));
                    cell.back_color = n == 0 || n == 9 ? column_colour(k) : cell_palette(n);
                }
            }
    });
}

void MainForm::redisplay_chain(RedisplayEnd end)
{
    using E = RedisplayEnd;
    hide_hover();
    if (end == E::screen_format)
        tksubs.docnachpw(day_grid(6));
    sprechzeiten();
    termdarst();
    label_BC(end == E::week_buttons || end == E::week_strip || end == E::scrolling ? 2 : 1);
    int row = end == E::week_buttons || end == E::screen_format ? 101 : highlight_row;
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

// The row highlight across the seven days, the hover panel over appointments, the mouse-move
// handlers of the cells and time labels, and the last-appointment popup's dismissal.
#include "store/core/cell_string.h"
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/time_text.h"
#include "store/core/week_grid.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <cmath>

namespace planner {

namespace {

bool english() { return ui_language == u"eng"; }

} // namespace

// row is changed for the caller. Values above 100 mean save and paint row - 100, while others only
// save.
void MainForm::lies_qb(int& row)
{
    trap(QStringLiteral(" lies_qb"), [&] {
        const bool paint = row > 100;
        if (paint)
            row -= 100;
        int k = 1;
        // Saves the row's 21 back colours into colour_settings 1..21, in day-then-column order.
        // Example: row 5 reads cells 5, 25, ..., 125 into k = 1, 4, ..., 19 (plus 1 and 2).
        for (int i = row; i <= row + 120; i += 20, k += 3) {
            colour_settings(k) = Label1(i).back_color;
            colour_settings(k + 1) = Label2(i).back_color;
            colour_settings(k + 2) = Label3(i).back_color;
        }
        if (!paint)
            return;
        for (int i = row; i <= row + 120; i += 20)
            for (forms::Label* cell : {&Label1(i), &Label2(i), &Label3(i)})
                paint_highlight(*cell);
        Label5(highlight_row).back_style = 0;
        Label5(row).back_style = 1;
        highlight_row = row;
    });
}

// index comes back converted to a row number.
void MainForm::querbalken(int& index)
{
    trap(QStringLiteral(" querba"), [&] {
        if (form_call_mode > 0)
            return;
        index = cell_row(index);
        const bool sub = station_role() == u"sub";
        int k = 1;
        // Restores the old row's saved colours before lies_qb saves the new row. If the mouse is
        // still on the same row, saving first would store the highlight colour as the original.
        for (int i = highlight_row; i <= highlight_row + 120; i += 20)
            for (forms::Label* cell : {&Label1(i), &Label2(i), &Label3(i)}) {
                cell->back_color = colour_settings(k++);
                // In the sub role paint_highlight hides the text by setting fore to back, so the
                // text colour is put back too.
                if (sub)
                    cell->fore_color = cell_palette(8);
            }
        Label5(highlight_row).back_style = 0;
        int row = index;
        lies_qb(row);
        for (int i = index; i <= index + 120; i += 20)
            for (forms::Label* cell : {&Label1(i), &Label2(i), &Label3(i)})
                paint_highlight(*cell);
        Label5(index).back_style = 1;
        highlight_row = index;
    });
}

void MainForm::paint_highlight(forms::Label& cell)
{
    cell.back_color = cell_palette(11);
    if (station_role() == u"sub")
        cell.fore_color = cell.back_color;
}

void MainForm::tooltip(int column, int index, double x)
{
    trap(QStringLiteral(" tooltip"), [&] {
        const int day = cell_day(index);
        const int row = cell_row(index);
        QString time = Label5(row).caption;
        int minutes = 0;
        tksubs.timechange(time, minutes);
        // Example: slot length 15, day start 480 and a row time of 08:30 (510 minutes) give slot
        // (510 - 480) / 15 + 1 = 3.
        const int slot = vb::cint((minutes - day_grid(2)) / day_grid(1) + 1);
        const int pc = planner_column(current_group, column);
        QString c = week_records(pc, day, slot);
        if (c.endsWith(continuation_marker()) || vb::trim(c).isEmpty())
            return;

        // a slot two stations booked: the first appointment's details, every name, double
        QString others;
        // For a slot two stations booked, the details come from the first appointment, and every
        // other name is appended after " / ".
        const qsizetype joined = cellstr::joined_at(c);
        if (joined >= 0) {
            const QStringList entries = cellstr::slot_entries(c);
            for (qsizetype i = 1; i < entries.size(); ++i)
                others += QStringLiteral(" / ") + cellstr::name_without_marker(entries[i]);
            c = c.left(joined);
        }
        // one off the slot grid: its own start and text
        if (const QString own = weekgrid::own_first_entry(pc, day, slot); own != c) {
            c = own;
            time = planner::time_text(cellstr::start_minute(own));
        }
        QString duration = QString::number(int(day_grid(1)));
        QString short_line;
        // Text after "#" is the duration. Without it the duration is the slot length.
        if (const int hash = vb::instr(c, QStringLiteral("#")); hash > 0) {
            duration = vb::mid(c, hash + 1);
            c = vb::left(c, hash - 1);
            short_line = (english() ? QStringLiteral("     duration:  ") : QStringLiteral("     Dauer:  ")) + duration
                         + (english() ? QStringLiteral(" min.") : QStringLiteral(" Min."));
        }
        QString line = (english() ? QStringLiteral("duration of appointment:  ") : QStringLiteral("Termin-Dauer:  "))
                       + duration + (english() ? QStringLiteral(" min.") : QStringLiteral(" Min."));
        QString reason;
        // Text after "|" is the reason, shown on the panel's second line.
        if (const int bar = vb::instr(c, QStringLiteral("|")); bar > 0) {
            reason = vb::mid(c, bar + 1);
            c = vb::left(c, bar - 1);
        }
        // Reads the kind from the two characters at 5..6 with the sign dropped. Kinds 2 and 4, or
        // a joined slot, are labelled as double appointments.
        const int kind = int(std::abs(vb::val(vb::mid(c, 5, 2))));
        Label15(1).caption = QStringLiteral(" ") + time + QStringLiteral("    ")
                             + cellstr::without_stale_marker(kind, vb::mid(c, 7)) + others;
        Label15(2).caption = QStringLiteral(" ") + reason;
        if (kind == 2 || kind == 4 || joined >= 0)
            line = (english() ? QStringLiteral("double appointment") : QStringLiteral("Doppel-Termin")) + short_line;

        // The panel sits just below the row, and is moved up by 2800 if it would reach within 1900
        // of the bottom edge.
        double top = (row + 1) * layout_table(20, 2) + layout_table(14, 3) + 200;
        if (top > layout_table(14, 4) + layout_table(14, 2) - 1900)
            top -= 2800;
        // Starts at the previous day's right edge, or at the grid's left for day 1, then is
        // shifted by column and mouse x. Near the right edge it flips to the left.
        double left = day == 1 ? double(layout_table(14, 3)) : double(day_right_edge(day - 1));
        left += column * layout_table(20, 1) + 1.3 * x;
        if (left > layout_table(2, 1) - 4000)
            left -= 4200 + 2 * layout_table(20, 1);
        forms::Frame& panel = Frame5(0);
        panel.move(left, top);
        panel.visible = true;
        Label15(3).caption = line;
    });
}

bool MainForm::row_has_time(int index)
{
    // A row counts only if its time label is non-blank. Rows below a short day's last time are
    // excluded.
    const int row = cell_row(index);
    return row >= 1 && !vb::trim(Label5(row).caption).isEmpty();
}

namespace {

forms::Label& cell(MainForm& w, int column, int index)
{
    // Any column other than 1 or 2 maps to Label3.
    switch (column) {
    case 1: return w.Label1(index);
    case 2: return w.Label2(index);
    default: return w.Label3(index);
    }
}

// What a mouse move over cell index of column 1..3 does. Rows without a time (below a day
// shorter than the grid) are not part of the day and are ignored.
void hover(MainForm& w, int column, int index, double x)
{
    if (form_call_mode > 0 || !w.row_has_time(index))
        return;
    // Tags 1..5 are appointments and get the appointment panel, but only when info_mode is 1.
    // Other tags close it and show the time panel. The row highlight follows in both cases.
    const int k = int(vb::val(cell(w, column, index).tag));
    if (k > 0 && k < 6) {
        if (info_mode() == 1)
            w.tooltip(column, index, x);
        w.Frame5(1).visible = false;
    } else {
        w.Frame5(0).visible = false;
        w.tool_zeit(column, index, x);
    }
    w.querbalken(index);
}

} // namespace

void MainForm::Label1_MouseMove(int index, int, int, double x, double)
{
    trap(QStringLiteral(" ps_label1_mousemove"), [&] { hover(*this, 1, index, x); });
}

void MainForm::Label2_MouseMove(int index, int, int, double x, double) { hover(*this, 2, index, x); }

void MainForm::Label3_MouseMove(int index, int, int, double x, double) { hover(*this, 3, index, x); }

void MainForm::Label5_MouseMove(int index, int, int, double, double)
{
    // Moving over a time label highlights its row only if it shows a time. The time panel is
    // hidden either way.
    if (row_has_time(index))
        querbalken(index);
    Frame5(1).visible = false;
}

void MainForm::hide_hover()
{
    Frame5(0).visible = false;
    Frame5(1).visible = false;
}

void MainForm::Form_Deactivate() { hide_hover(); }

// A drag, click or mouse move over the popup each hide it.
void MainForm::Frame15_DragOver(forms::Control&, double, double, int) { Frame15().visible = false; }

void MainForm::Frame15_Click() { Frame15().visible = false; }

void MainForm::Frame15_MouseMove(int, int, double, double) { Frame15().visible = false; }

} // namespace planner

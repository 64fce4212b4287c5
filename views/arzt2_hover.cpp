// The weekday view's row highlight across the seven weeks, the hover panel over appointments,
// the mouse-move handlers of cells and time labels, and scrolling through the day.
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

#include <algorithm>
#include <cmath>

namespace planner {

namespace {

constexpr int weeks = 7;
constexpr int rows = 17;

// A cell index (or a row) reduced to its row.
int row_of(int index)
{
    while (index > rows)
        index -= 20;
    return index;
}

bool sub_station() { return station_role() == u"sub"; }

// Hides the hover panel over a free or locked cell, shows it over an appointment.
void hover(Arzt2Form& w, int column, int index)
{
    w.querbalken(index);
    const int kind = int(vb::val(w.cell(column, index).tag));
    if (kind > 0 && kind < 6)
        w.tooltip2(column, index);
    else
        w.Frame5(0).visible = false;
}

} // namespace

void Arzt2Form::querbalken(int index)
{
    if (form_call_mode > 0)
        return;
    const int row = row_of(index);
    if (last_highlight_row == 0)
        last_highlight_row = 1;
    const bool sub = sub_station();
    if (saved_row_colours(1) != 0)
        for (int w = 1; w <= weeks; ++w)
            for (int c = 1; c <= 3; ++c) {
                forms::Label& l = cell(c, last_highlight_row + 20 * (w - 1));
                l.back_color = saved_row_colours(3 * w - 3 + c);
                if (sub)
                    l.fore_color = cell_palette(8);
            }
    Label5(last_highlight_row).font_bold = false;
    for (int w = 1; w <= weeks; ++w)
        for (int c = 1; c <= 3; ++c)
            saved_row_colours(3 * w - 3 + c) = cell(c, row + 20 * (w - 1)).back_color;
    for (int w = 1; w <= weeks; ++w)
        for (int c = 1; c <= 3; ++c) {
            forms::Label& l = cell(c, row + 20 * (w - 1));
            l.back_color = cell_palette(11);
            if (sub)
                l.fore_color = l.back_color;
        }
    Label5(row).font_bold = true;
    last_highlight_row = row;
}

void Arzt2Form::tooltip2(int column, int index)
{
    if (sub_station())
        return;
    const int c = planner_column(weekday_view_group, column);
    const int w = vb::int_div(index, 20) + 1; // week frame
    const int row = row_of(index);
    const QString t = Label5(row).caption;
    // The slot the cell was drawn from; a row below the day's end has no time and no slot.
    if (vb::trim(t).isEmpty())
        return;
    const int slot = vb::cint((day_grid(4) - day_grid(2)) / day_grid(1) + 1) + row - 1;
    if (slot < 1 || slot > 150)
        return;
    QString s = week_records2(c, w, slot);
    if (s.endsWith(continuation_marker()) || vb::trim(s).isEmpty())
        return;
    // a slot two stations booked: the first appointment's details, every name, double
    QString others;
    const bool joined = cellstr::joined_at(s) >= 0;
    if (joined) {
        const QStringList entries = cellstr::slot_entries(s);
        for (qsizetype i = 1; i < entries.size(); ++i)
            others += QStringLiteral(" / ") + cellstr::name_without_marker(entries[i]);
        s = cellstr::first_entry(s);
    }

    QString duration = QLatin1Char(' ') + QString::number(int(day_grid(1)));
    QString double_line;
    if (const int hash = vb::instr(s, QStringLiteral("#")); hash > 0) {
        duration = vb::mid(s, hash + 1);
        s = vb::left(s, hash - 1);
        double_line = QStringLiteral("     Dauer:  ") + duration + QStringLiteral(" Min.");
    }
    QString line = QStringLiteral("Termin-Dauer:  ") + duration + QStringLiteral(" Min.");
    QString reason;
    if (const int bar = vb::instr(s, QStringLiteral("|")); bar > 0) {
        reason = vb::mid(s, bar + 1);
        s = vb::left(s, bar - 1);
    }
    const int kind = int(std::abs(vb::val(vb::mid(s, 5, 2))));
    Label15(1).caption = QLatin1Char(' ') + t + QStringLiteral("    ") + cellstr::without_stale_marker(kind, vb::mid(s, 7)) + others;
    Label15(2).caption = QLatin1Char(' ') + reason;
    if (kind == 2 || kind == 4 || joined)
        line = QStringLiteral("Doppel-Termin") + double_line;

    forms::Frame& panel = Frame5(0);
    panel.move(std::min(1000.0 + 2000 * w, 11000.0), 1960 + 300 * row);
    panel.visible = true;
    Label15(3).caption = line;
}

void Arzt2Form::Label1_MouseMove(int index, int, int, double, double) { hover(*this, 1, index); }
void Arzt2Form::Label2_MouseMove(int index, int, int, double, double) { hover(*this, 2, index); }
void Arzt2Form::Label3_MouseMove(int index, int, int, double, double) { hover(*this, 3, index); }
void Arzt2Form::Label5_MouseMove(int index, int, int, double, double) { querbalken(index); }

void Arzt2Form::VScroll1_Change()
{
    // Mode 7 keeps the row highlight off while the grid is redrawn; restored on every way out.
    struct Restore {
        vb::Integer kept = form_call_mode;
        ~Restore() { form_call_mode = kept; }
    } restore;
    form_call_mode = 7;
    const int start = day_grid(2) + (VScroll1().value() - 1) * day_grid(1);
    const bool moved_down = start > day_grid(4);
    zeitbalken(start);
    main.VScroll1_to_axis(moved_down);
    const int slots = vb::cint((day_grid(3) - day_grid(2)) / day_grid(1) + 1);
    VScroll1().set_max(slots - 16);
    sprechzeiten();
    termdarst();
    label_BC(2);
}

void Arzt2Form::VScroll1_to_axis()
{
    // Value v shows slot v first.
    MainForm::set_bar_quietly(VScroll1(), vb::cint((day_grid(4) - day_grid(2)) / double(day_grid(1))) + 1);
}

} // namespace planner

// The day overview: the grid of one day of the shown week, rebuilt on every activation,
// and its buttons.
#include "views/overview.h"

#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "settings/sprachen.h"
#include "store/core/time_text.h"
#include "store/error_trap.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "views/drucker.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

#include <algorithm>
#include <vector>

namespace planner {

namespace {

constexpr int centred = 4; // flex grid: centre, centre
constexpr forms::Colour black = 0;
constexpr forms::Colour white = 0xFFFFFF;

// The times of the time column of weekday d, row 1 first; `break_row` receives the row of
// the midday break (0 without one). A closed morning has no break: the day runs through. A
// morning close off the slot grid puts the break at the first slot time after it; the
// afternoon rows start at the first slot time at or after the opening.
std::vector<int> time_rows(int d, int& break_row)
{
    const int start = day_grid(2), end = day_grid(3), slot = day_grid(1);
    const int am_close = opening_hours(d, 6), pm_open = opening_hours(d, 7);
    const bool has_break = am_close > 0 && am_close != pm_open;
    std::vector<int> times;
    break_row = 0;
    if (slot <= 0)
        return times;
    for (int t = start; t <= end; t += slot) {
        times.push_back(t);
        if (has_break && t >= am_close) {
            break_row = int(times.size());
            break;
        }
    }
    if (break_row > 0 && pm_open >= 1)
        for (int t = start + std::max(0, (pm_open - start + slot - 1) / slot) * slot; t <= end; t += slot)
            times.push_back(t);
    return times;
}

} // namespace

int OverviewForm::day() const
{
    return shown_day >= 1 && shown_day <= 7 ? shown_day : int(day_grid(9));
}

void OverviewForm::Form_Load()
{
    height() = layout_table(2, 2);
    width() = layout_table(2, 1);
    if (layout_table(2, 1) < 16000) {
        Label1().width = 2040;
        Label1().font_size = 10;
    }
    double l = width(), t = height();
    resolut.fencent(l, t);
    move(l, t);
}

void OverviewForm::Form_Activate()
{
    // An error window opened by a step activates this window again when it closes.
    if (rebuilding_)
        return;
    rebuilding_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{rebuilding_};
    trap(QStringLiteral(" overview\\ovw_ein"), [this] { ovw_ein(); });
    trap(QStringLiteral(" overview\\zeitcol "), [this] { zeitcol(); });
    trap(QStringLiteral(" overview\\doc13 "), [this] { doc13(); });
    trap(QStringLiteral(" overview\\ovw_termine "), [this] { ovw_termine(); });
}

void OverviewForm::ovw_ein()
{
    const QString header = main.Label4(day()).caption;
    caption() = (ui_language == QStringLiteral("eng") ? QStringLiteral("    shedule overview    ")
                                                      : QStringLiteral("    Terminübersicht        "))
                + header;
    Label1().caption = header;
    if (ui_language != QStringLiteral("deu"))
        sprachen.sp_overview();

    int break_row = 0;
    rows = int(time_rows(day(), break_row).size()) + 1;
    const double w = double(layout_table(2, 1) - 1500) / column_count;
    const int h = std::clamp(int((layout_table(2, 2) - 1500) / rows), 200, 400);

    forms::FlexGrid& grid = MSFlexGrid1();
    grid.font_size = h < 260 ? 8 : 10;
    grid.set_rows(0); // a fresh grid: nothing of the last rebuild stays
    grid.set_rows(rows);
    grid.set_cols(column_count + 1);
    grid.set_col_alignment(0, centred);
    grid.width = column_count * w + 720;
    grid.height = rows * h + 100;
    if (grid.height > layout_table(2, 2) - 800)
        grid.height = layout_table(2, 2) - 900;
    grid.set_col_width(0, 600);
    for (int c = 1; c <= column_count; ++c)
        grid.set_col_width(c, w);
    for (int r = 0; r < rows; ++r)
        grid.set_row_height(r, h);
}

void OverviewForm::zeitcol()
{
    forms::FlexGrid& grid = MSFlexGrid1();
    const QString break_text = ui_language == QStringLiteral("eng") ? QStringLiteral("locked") : QStringLiteral("gesperrt");
    int break_row = 0;
    const std::vector<int> times = time_rows(day(), break_row);
    first_pm_row = break_row > 0 ? break_row + 1 : 0;
    for (int k = 0; k < int(times.size()); ++k) {
        const int r = k + 1;
        grid.set_text_matrix(r, 0, time_text(times[k]));
        grid.set_row(r);
        grid.set_col(0);
        grid.set_cell_fore_color(colour_settings(25));
        if (r != break_row)
            continue;
        for (int c = 0; c <= column_count; ++c) {
            grid.set_col(c);
            grid.set_cell_back_color(black);
            grid.set_cell_alignment(centred);
            if (c > 0) {
                grid.set_cell_fore_color(white);
                grid.set_text_matrix(r, c, break_text);
            }
        }
    }
}

void OverviewForm::doc13()
{
    forms::FlexGrid& grid = MSFlexGrid1();
    grid.set_row(0);
    for (int j = 1; j <= column_count; ++j) {
        const int c = (j - 1) % 3 + 1;
        grid.set_col(j);
        // the colours of the week view's column headers
        grid.set_cell_fore_color(einstell.Label3(column_colour_index(c)).fore_color);
        grid.set_cell_back_color(column_colour(c));
        grid.set_text_matrix(0, j, group_table((j + 2) / 3, c));
    }
}

void OverviewForm::ovw_termine()
{
    forms::FlexGrid& grid = MSFlexGrid1();
    const int d = day();
    // every grid column shows its own planner column, under its own name
    for (int j = 1; j <= column_count; ++j) {
        for (int s = 1; s <= 150; ++s) {
            const QString e = week_records(j, d, s);
            if (e.isEmpty())
                continue;
            const QString time = time_text(int(vb::val(vb::left(e, 4))));
            QString name = vb::mid(e, 7);
            if (const int hash = vb::instr(name, QStringLiteral("#")); hash > 0)
                name = vb::left(name, hash - 1);
            if (const int bar = vb::instr(name, QStringLiteral("|")); bar > 0)
                name = vb::left(name, bar - 1);
            // appointments of one start (two stations booked it): every name
            if (const QStringList names = cellstr::names_at_start(e); names.size() > 1)
                name = names.join(QStringLiteral(" / "));
            for (int r = 1; r < rows; ++r)
                if (grid.text_matrix(r, 0).contains(time)) {
                    grid.set_text_matrix(r, j, name);
                    break;
                }
        }
    }
}

void OverviewForm::Command1_Click()
{
    // the popup's day only: a cell open in the entry panel keeps its index there
    if (form_call_mode != 1 && form_call_mode != 2)
        state_flags(0) = 0;
    unload();
}

void OverviewForm::Command2_Click() { Drucker.druck_ovw(); }

} // namespace planner

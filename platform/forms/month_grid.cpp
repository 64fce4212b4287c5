// The month calendar and the flex grid of the forms layer.
#include "platform/forms/controls.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"

#include <algorithm>

namespace forms {

// ---------------------------------------------------------------------------- MonthView

MonthView::MonthView(Form& f, QString n, int i, Control* c)
    : Control(f, std::move(n), i, c), min_date(1753, 1, 1), max_date(9999, 12, 31), value_(cal::today())
{
}

// An invalid date, or one outside min_date..max_date (1753-01-01 to 9999-12-31 by default), raises
// 380 and leaves the value unchanged.
void MonthView::set_value(const QDate& d)
{
    if (!d.isValid() || d < min_date || d > max_date) vb::raise(380);
    value_ = d;
}

int MonthView::week() const { return cal::iso_week(value_); }
int MonthView::day_of_week() const { return cal::weekday_sun1(value_); }

void MonthView::set_year(int y)
{
    const QDate first(y, month(), 1);
    if (!first.isValid()) vb::raise(380);
    // The day is clamped to the new month's length: 29 Feb 2024 set to year 2023 gives 28 Feb
    // 2023. A year that QDate rejects raises 380 above.
    set_value(QDate(y, month(), std::min(day(), first.daysInMonth())));
}

void MonthView::set_month(int m)
{
    if (m < 1 || m > 12) vb::raise(380);
    const QDate first(year(), m, 1);
    // The day is clamped here too: 31 Jan set to month 4 gives 30 Apr.
    set_value(QDate(year(), m, std::min(day(), first.daysInMonth())));
}

// An impossible day, such as 31 in April, builds an invalid QDate, which set_value rejects with
// 380.
void MonthView::set_day(int d) { set_value(QDate(year(), month(), d)); }

void MonthView::set_day_of_week(int dow)
{
    if (dow < 1 || dow > 7) vb::raise(380);
    // The date moves by the difference of weekday numbers: from weekday 3 to 7 it adds 4 days.
    set_value(value_.addDays(dow - day_of_week()));
}

void MonthView::set_week(int w)
{
    // Week numbers run from 1 to the year's ISO week count, which is 52 or 53.
    if (w < 1 || w > cal::iso_weeks_in_year(year())) vb::raise(380);
    // Sunday before that Monday, then the same weekday
    set_value(cal::monday_of_iso_week(year(), w).addDays(day_of_week() - 2));
}

void MonthView::date_click(const QDate& d)
{
    // Without a handler nothing happens and no Busy is taken.
    if (!on_date_click) return;
    Runtime::Busy busy; // the control outlives the call even when its window unloads meanwhile
    on_date_click(d);
}

// ---------------------------------------------------------------------------- FlexGrid

FlexGrid::FlexGrid(Form& f, QString n, int i, Control* c) : Control(f, std::move(n), i, c)
{
    back_color = window_white;
}

// Every row or column index out of range raises this error 381 with its text.
[[noreturn]] static void grid_subscript() { throw vb::Error(381, QStringLiteral("Subscript out of range")); }

void FlexGrid::check(int r, int c) const
{
    // Indices are zero-based: with 3 rows, row 3 is already out of range.
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) grid_subscript();
}

void FlexGrid::set_rows(int r)
{
    if (r < 0) vb::raise(380);
    rows_ = r;
    // Shrinking drops stored cells past the new last row, so growing back shows them empty. The
    // current row is clamped into range and stays 0 when no rows are left.
    std::erase_if(cells_, [r](const auto& e) { return e.first.first >= r; });
    row_ = std::clamp(row_, 0, std::max(0, r - 1));
}

void FlexGrid::set_cols(int c)
{
    if (c < 0) vb::raise(380);
    cols_ = c;
    std::erase_if(cells_, [c](const auto& e) { return e.first.second >= c; });
    col_ = std::clamp(col_, 0, std::max(0, c - 1));
}

// Reading never stores a cell; writing goes through cell_ref, which creates one.
QString FlexGrid::text_matrix(int r, int c) const { return cell(r, c).text; }
void FlexGrid::set_text_matrix(int r, int c, const QString& t) { cell_ref(r, c).text = t; }

double FlexGrid::col_width(int c) const
{
    // The check uses row 0, so with no rows every column access raises 381.
    check(0, c);
    auto it = col_width_.find(c);
    // An unset column width reads 960 twips.
    return it == col_width_.end() ? 960 : it->second;
}

void FlexGrid::set_col_width(int c, double w)
{
    check(0, c);
    col_width_[c] = w;
}

double FlexGrid::row_height(int r) const
{
    check(r, 0);
    auto it = row_height_.find(r);
    // An unset row height reads 240 twips.
    return it == row_height_.end() ? 240 : it->second;
}

void FlexGrid::set_row_height(int r, double h)
{
    check(r, 0);
    row_height_[r] = h;
}

int FlexGrid::col_alignment(int c) const
{
    check(0, c);
    auto it = col_alignment_.find(c);
    return it == col_alignment_.end() ? 9 : it->second; // 9: general
}

void FlexGrid::set_col_alignment(int c, int a)
{
    check(0, c);
    col_alignment_[c] = a;
}

void FlexGrid::set_row(int r)
{
    check(r, 0);
    row_ = r;
}

void FlexGrid::set_col(int c)
{
    check(0, c);
    col_ = c;
}

// The cell properties act on the cell at the current row_ and col_.
Colour FlexGrid::cell_back_color() const { return cell(row_, col_).back; }
void FlexGrid::set_cell_back_color(Colour c) { cell_ref(row_, col_).back = c; }
Colour FlexGrid::cell_fore_color() const { return cell(row_, col_).fore; }
void FlexGrid::set_cell_fore_color(Colour c) { cell_ref(row_, col_).fore = c; }
int FlexGrid::cell_alignment() const { return cell(row_, col_).alignment; }
void FlexGrid::set_cell_alignment(int a) { cell_ref(row_, col_).alignment = a; }
bool FlexGrid::cell_font_bold() const { return cell(row_, col_).bold; }
void FlexGrid::set_cell_font_bold(bool b) { cell_ref(row_, col_).bold = b; }

const FlexGrid::Cell& FlexGrid::cell(int r, int c) const
{
    // This shared default is returned for cells never written, so reads don't grow cells_.
    static const Cell empty;
    check(r, c);
    auto it = cells_.find({r, c});
    return it == cells_.end() ? empty : it->second;
}

FlexGrid::Cell& FlexGrid::cell_ref(int r, int c)
{
    check(r, c);
    // operator[] inserts a default cell on the first write.
    return cells_[{r, c}];
}

} // namespace forms

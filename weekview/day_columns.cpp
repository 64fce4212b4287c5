// The day-column layout of the week view: the widths and Lefts of the seven day frames, the
// columns inside each day, the header captions, the column thirds and holiday labels.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

#include <algorithm>
#include <cmath>

namespace planner {

namespace {

// Days whose shown code starts with "0" get frames and strips this wide (tage_width), and
// open_day_width subtracts this same width per closed day.
constexpr int collapsed_day = 500; // a collapsed day frame and its strip
// Each closed column inside an open day gets a header this wide, so every closed header also shows
// "<" (below caption_limit).
constexpr int narrow_header = 250; // a closed column's header
constexpr int caption_limit = 300; // a narrower header shows "<"

Long floor_of(double v) { return Long(std::floor(v)); }

// Width of an open day frame. With no day open (only a settings file can hide all seven
// days) every frame is collapsed and the width of a single open day is used.
Long open_width() { return open_day_width(std::clamp<Long>(open_day_count(), 1, 7)); }

// Headers and cells of day d for the pattern of its last three code characters.
void layout_day(int d, Long D)
{
    // Widths and Lefts of one day's three headers and its cells. Column 1's Lefts are never set
    // here.
    struct Geometry {
        Long header[3];
        Long header_left2, header_left3;
        Long cell;
        Long cell_left2, cell_left3; // for the open columns 2 and 3
    } g{};
    // Each of the three characters stands for columns 1..3 and "1" means open. The first character
    // of the code, whether the day itself is open, is not read here.
    const QString pattern = vb::right(shown_day_code(d), 3);
    // Worked example, D = 1500: H = 625 (half of what one narrow header leaves), T = 500, c2 =
    // 720, c3 = 473. So "111" gives headers 500 at Lefts 0, 500 and 1000, and cells 473 at Lefts
    // 0, 513 and 1006.
    const Long H = floor_of((D - narrow_header) / 2.0);
    const Long T = floor_of(D / 3.0);
    const Long c2 = floor_of((D - 60) / 2.0);
    const Long c3 = floor_of((D - 80) / 3.0);
    const Long n = narrow_header;
    if (pattern == u"100")
        g = {{D - 500, n, n}, D - 500, D - 250, D - 40, 0, 0};
    else if (pattern == u"010")
        g = {{n, D - 500, n}, n, D - 250, D - 40, 0, 0};
    else if (pattern == u"001")
        g = {{n, n, D - 500}, n, 500, D - 40, 0, 0};
    else if (pattern == u"110")
        g = {{H, H, n}, H, 2 * H, c2, 40 + c2, 0};
    else if (pattern == u"101")
        g = {{H, n, H}, H, H + n, c2, 0, 40 + c2};
    else if (pattern == u"011")
        g = {{n, H, H}, n, H + n, c2, 20, 40 + c2};
    else if (pattern == u"111")
        g = {{T, T, T}, T, 2 * T, c3, 40 + c3, 60 + 2 * c3};
    else
        return; // "000" or anything else: the day stays as it is

    main.Label11(d).width = g.header[0];
    main.Label12(d).width = g.header[1];
    main.Label12(d).left = g.header_left2;
    main.Label13(d).width = g.header[2];
    main.Label13(d).left = g.header_left3;

    for (int r = 1; r <= visible_rows; ++r) {
        const int i = (d - 1) * 20 + r;
        forms::Label* cells[] = {&main.Label1(i), &main.Label2(i), &main.Label3(i)};
        for (int c = 0; c < 3; ++c) {
            forms::Label& cell = *cells[c];
            // Hidden cells keep their old width and Left. Only visible ones are laid out again.
            cell.visible = pattern[c] == u'1';
            if (!cell.visible)
                continue;
            cell.width = g.cell;
            if (c == 1)
                cell.left = g.cell_left2;
            else if (c == 2)
                cell.left = g.cell_left3;
        }
    }
}

} // namespace

// A header narrower than caption_limit shows "<" instead of the group's column name. This covers
// every closed column's 250-wide header.
void MainForm::header_captions()
{
    for (int d = 1; d <= 7; ++d)
        for (int c = 1; c <= 3; ++c) {
            forms::Label& h = column_header(d, c);
            h.caption = group_table(current_group, c);
            if (h.width < caption_limit)
                h.caption = QStringLiteral("<");
        }
}

void EinstellForm::tage_width()
{
    // Computed only while the first entry is still zero. For n open days, n open frames plus 7 - n
    // collapsed ones fill 7 * W. Example: W = 1000 and n = 5 give (7000 - 1000) / 5 = 1200, and 5
    // * 1200 + 2 * 500 = 7000.
    if (open_day_width(1) == 0) {
        const double W = layout_table(14, 1);
        for (int n = 1; n <= 7; ++n)
            open_day_width(n) = floor_of((7 * W - (7 - n) * double(collapsed_day)) / n);
    }
    // Frames are placed side by side from the grid's left edge. day_right_edge keeps each right
    // edge, which tooltip uses to place the hover panel.
    double x = layout_table(14, 3);
    const Long w_open = open_width();
    for (int d = 1; d <= 7; ++d) {
        forms::Image& strip = main.Image12(d);
        strip.visible = false;
        Long w = w_open;
        // A closed day shrinks to its strip, which is sized to the collapsed width and shown.
        if (vb::left(shown_day_code(d), 1) == u"0") {
            w = collapsed_day;
            strip.move(strip.left, 0, collapsed_day, layout_table(23, 2));
            strip.visible = true;
        }
        main.Frame1(d).width = w;
        day_right_edge(d) = Long(x) + w;
        main.Frame1(d).left = x;
        x += w;
    }
    // These get the open width on every day, collapsed or not.
    for (int d = 1; d <= 7; ++d) {
        main.Image4(d).width = w_open;
        main.Label4(d).width = w_open - 410;
    }
}

forms::Label& MainForm::column_header(int day, int column)
{
    switch (column) {
    case 1: return Label11(day);
    case 2: return Label12(day);
    case 3: return Label13(day);
    // Any other column raises vb error 9 instead of returning a label.
    default: vb::raise(9);
    }
}

// Finds the six-week table row whose week number equals the shown week, day_grid(6). A 0 means no
// row, and callers then store nothing (pe_save) or apply nothing (dayopen).
int MainForm::pattern_row()
{
    for (int k = 1; k <= 6; ++k)
        if (vb::val(pattern_week(k)) == day_grid(6))
            return k;
    return 0;
}

// Counts only a leading "1" as open, so any other first character counts as closed.
void MainForm::count_open_days()
{
    Long open = 0;
    for (int d = 1; d <= 7; ++d)
        if (vb::left(shown_day_code(d), 1) == u"1")
            ++open;
    open_day_count() = open;
    closed_day_count() = 7 - open;
}

// 99 lays out all seven days plus the Label16 third strips. Any other value lays out only that day
// and then refreshes every caption.
void MainForm::label_width(int day)
{
    trap(QStringLiteral(" label_width"), [&] {
        const Long D = open_width();
        if (day != 99) {
            layout_day(day, D);
            header_captions();
            return;
        }
        for (int d = 1; d <= 7; ++d)
            layout_day(d, D);
        header_captions();
        const Long T = floor_of(D / 3.0);
        for (int d = 1; d <= 7; ++d) {
            // Label16 holds three thirds per day at 3d-2..3d (1..21) and one wide strip at 23 + d
            // (24..30).
            Label16(3 * d - 2).width = T + 5;
            Label16(3 * d - 1).width = T;
            Label16(3 * d - 1).left = T;
            Label16(3 * d).width = T;
            Label16(3 * d).left = 2 * T;
            Label16(23 + d).width = D - 20;
        }
    });
}

void MainForm::dayopen()
{
    trap(QStringLiteral(" dayopen"), [&] {
        // A column with bookings (set in day_code's characters 2..4) is opened first. A stored
        // pattern for this week then replaces these flags.
        for (int d = 1; d <= 7; ++d)
            for (int c = 2; c <= 4; ++c)
                if (vb::mid(day_code(d), c, 1) == u"1")
                    vb::mid_assign(shown_day_code(d), c, 1, QStringLiteral("1"));
        const int k = pattern_row();
        if (k > 0 && view_change_state() != 3)
            for (int d = 1; d <= 7; ++d) {
                const QString p = week_column_pattern(d, k);
                if (p.isEmpty())
                    continue;
                // "000" collapses the whole day but keeps its column flags for when it is
                // reopened.
                if (p == u"000")
                    vb::mid_assign(shown_day_code(d), 1, 1, QStringLiteral("0"));
                else
                    shown_day_code(d) = QStringLiteral("1") + p;
            }
        // Must come first, because tage_width and label_width take their widths from
        // open_day_count.
        count_open_days();
        einstell.tage_width();
        label_width(99);
    });
}

} // namespace planner

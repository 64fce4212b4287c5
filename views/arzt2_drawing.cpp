// Drawing the weekday view's grid: the column layout shared by the seven week frames, the
// time labels, the closed slots, the appointment texts and the colours.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"

#include <algorithm>

namespace planner {

namespace {

constexpr int weeks = 7;
constexpr int rows = 17;
constexpr double frame_width = 1970;
constexpr double closed_width = 250;
constexpr double header_gap = 35;
constexpr double cell_margin = 20;
constexpr double open_threshold = 500;
constexpr double arrow_threshold = 300;

// The slot shown in row 1.
int first_slot() { return vb::cint((day_grid(4) - day_grid(2)) / day_grid(1) + 1); }

// The column patterns the layout knows ("1" open, "0" closed for columns 1..3).
bool known_pattern(const QString& p)
{
    // The pattern must be three characters, each '0' or '1'. "000" is rejected because the width
    // formulas below divide by the number of open columns.
    return p.size() == 3 && p != QStringLiteral("000")
           && std::all_of(p.begin(), p.end(), [](QChar c) { return c == u'0' || c == u'1'; });
}

} // namespace

forms::Label& Arzt2Form::cell(int column, int index)
{
    switch (column) {
    case 1: return Label1(index);
    case 2: return Label2(index);
    // Any column number other than 1 or 2 gives Label3.
    default: return Label3(index);
    }
}

forms::Label& Arzt2Form::header(int w, int column)
{
    switch (column) {
    case 1: return Label11(w);
    case 2: return Label12(w);
    default: return Label13(w);
    }
}

// With n = 99 the pattern comes from the chosen weekday's stored code. With n = 1..3 it comes from
// the current headers, with column n flipped. For example, with all three columns wide, clicking
// column 2 gives "101".
void Arzt2Form::label_width(int n)
{
    QString p;
    if (n != 99) {
        // from the layout on screen, not from the stored day_code
        p = QStringLiteral("111");
        for (int c = 1; c <= 3; ++c)
            if (header(1, c).width < open_threshold)
                p[c - 1] = u'0';
        // Only week 1's headers are read. The result is then applied to all seven weeks.
        p[n - 1] = header(1, n).width > open_threshold ? u'0' : u'1';
        // Closing the last open column is ignored.
        if (p == QStringLiteral("000"))
            return;
    } else {
        p = vb::mid(day_code(chosen_weekday), 2, 3);
    }

    if (known_pattern(p)) {
        const int k = int(p.count(u'1'));
        // With k = 3 this gives headers of 610 and cells of 630, the design sizes. With k = 2,
        // headers are int((1970−140−250)/2) = 790 and cells are int((1970−60)/2) = 955.
        const double open_header = vb::int_((frame_width - 4 * header_gap - (3 - k) * closed_width) / k);
        const double cell_width = vb::int_((frame_width - cell_margin * (k + 1)) / k);
        for (int w = 1; w <= weeks; ++w) {
            double header_left = header_gap;
            int j = 0; // open columns so far
            for (int c = 1; c <= 3; ++c) {
                const bool open = p[c - 1] == u'1';
                forms::Label& h = header(w, c);
                h.width = open ? open_header : closed_width;
                // Column 1's header keeps its design left edge.
                if (c > 1)
                    h.left = header_left;
                header_left += h.width + header_gap;

                double left = -1; // column 1's cells stay where they are
                if (open) {
                    ++j;
                    if (c > 1)
                        left = k == 1 ? 0 : cell_margin + (j - 1) * (cell_width + cell_margin);
                }
                for (int r = 1; r <= rows; ++r) {
                    forms::Label& l = cell(c, (w - 1) * 20 + r);
                    l.visible = open;
                    if (!open)
                        continue;
                    l.width = cell_width;
                    if (left >= 0)
                        l.left = left;
                }
            }
        }
    }

    // Captions are refreshed even when the pattern is not a known one.
    for (int w = 1; w <= weeks; ++w)
        for (int c = 1; c <= 3; ++c) {
            forms::Label& h = header(w, c);
            // A header narrower than 300 is a closed column, so it only shows "<".
            h.caption = h.width < arrow_threshold ? QStringLiteral("<") : group_table(weekday_view_group, c);
        }
}

void Arzt2Form::zeitbalken(int start) { tksubs.zeitbalken(start); }

// All captions and tags are cleared first, so the locks and appointments drawn after this start
// from empty cells.
void Arzt2Form::sprechzeiten()
{
    for (int w = 1; w <= weeks; ++w)
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 3; ++c) {
                forms::Label& l = cell(c, (w - 1) * 20 + r);
                l.caption.clear();
                l.tag.clear();
            }
    // Palette entry 8 or 6 is chosen for the lock text, depending on the lock marking setting.
    const Long fore = cell_palette(lock_marking() != 0 ? 8 : 6);
    const int s0 = first_slot();
    for (int w = 1; w <= weeks; ++w)
        for (int r = 1; r <= rows; ++r) {
            // The status depends only on the weekday and the slot, so a locked row is locked in
            // all seven weeks and all three columns.
            if (slot_status(chosen_weekday, s0 + r - 1) != 6)
                continue;
            for (int c = 1; c <= 3; ++c) {
                forms::Label& l = cell(c, (w - 1) * 20 + r);
                l.back_color = cell_palette(6);
                l.tag = QStringLiteral("6");
                l.caption = cellstr::lock_word();
                l.fore_color = fore;
            }
        }
}

void Arzt2Form::termdarst()
{
    // The group's first planner column is c1, and view columns 1..3 read planner columns c1..c1+2.
    const int c1 = planner_column(weekday_view_group, 1);
    const int s0 = first_slot();
    const bool sub = station_role() == u"sub";
    for (int w = 1; w <= weeks; ++w)
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 3; ++c) {
                const QString a = week_records2(c1 + c - 1, w, s0 + r - 1);
                // Records of four characters or fewer are empty slots and are skipped. Character 6
                // holds the kind.
                if (a.size() <= 4)
                    continue;
                int kind = int(vb::val(vb::mid(a, 6, 1)));
                forms::Label& l = cell(c, (w - 1) * 20 + r);
                l.caption = cellstr::without_stale_marker(kind, cellstr::name(a));
                // appointments of one start, as the week view draws them: every name, double
                if (const QStringList names = cellstr::names_at_start(a); names.size() > 1) {
                    l.caption = names.join(QStringLiteral(" / "));
                    kind = kind_double;
                }
                // On a sub station every appointment is tagged kind 1, whatever its real kind.
                l.tag = sub ? QStringLiteral("1") : QString::number(kind);
                // Cells showing the lock word keep the lock colour that sprechzeiten() set.
                if (l.caption != cellstr::lock_word())
                    l.fore_color = cell_palette(8);
            }
}

void Arzt2Form::label_BC(int mode)
{
    // Mode 2, used while scrolling, leaves the header colours alone and only recolours the cells.
    if (mode != 2)
        for (int w = 1; w <= weeks; ++w)
            for (int c = 1; c <= 3; ++c) {
                forms::Label& h = header(w, c);
                h.back_color = column_colour(c);
                h.fore_color = einstell.Label3(column_colour_index(c)).fore_color;
            }
    for (int w = 1; w <= weeks; ++w)
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 3; ++c) {
                forms::Label& l = cell(c, (w - 1) * 20 + r);
                const int kind = int(vb::val(l.tag));
                // A cleared tag reads as 0, so free cells and kind 9 take the column's colour.
                // Every other kind takes its palette entry.
                l.back_color = kind == 0 || kind == 9 ? column_colour(c) : cell_palette(kind);
            }
    // Every cell has its fresh colour: colours saved before would paint a changed cell
    // with what it showed before.
    saved_row_colours(1) = 0;
}

// Pressing a header toggles its column. The button, shift and position arguments are ignored.
void Arzt2Form::Label11_MouseDown(int, int, int, double, double) { label_width(1); }
void Arzt2Form::Label12_MouseDown(int, int, int, double, double) { label_width(2); }
void Arzt2Form::Label13_MouseDown(int, int, int, double, double) { label_width(3); }

} // namespace planner

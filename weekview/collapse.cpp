// Collapsing days and columns of the week view with the mouse, and the six-week pattern
// table that keeps the choice for single weeks.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

#include <algorithm>
#include <cstdlib>

namespace planner {

namespace {

constexpr int closed_header = 500; // a narrower header counts as a closed column
constexpr int open_header = 300;   // a wider header is stored as an open column

} // namespace

void MainForm::column_header_down(int column, int day, int button, const QString& tag)
{
    trap(tag, [&] {
        if (form_call_mode > 0 || view_change_state() > 0)
            return;
        if (button == 2) {
            if (vb::left(station_role(), 6) == u"client")
                return;
            selected_cell = day;
            selected_column = column;
            popup_menu(mnumaus2(), 4); // centred on the mouse
            return;
        }
        QString& code = shown_day_code(day);
        const bool closed = column_header(day, column).width < closed_header;
        vb::mid_assign(code, column + 1, 1, closed ? QStringLiteral("1") : QStringLiteral("0"));
        if (vb::right(code, 3) == u"000") {
            // the last open column stays open
            QString only = QStringLiteral("000");
            only[column - 1] = u'1';
            vb::mid_assign(code, 2, 3, only);
            return;
        }
        label_width(day);
        pe_save();
    });
}

void MainForm::Label11_MouseDown(int index, int button, int, double, double)
{
    column_header_down(1, index, button, QStringLiteral(" PS_Lab11_mousedown"));
}

void MainForm::Label12_MouseDown(int index, int button, int, double, double)
{
    column_header_down(2, index, button, QStringLiteral(" PS_lab12_mousedown"));
}

void MainForm::Label13_MouseDown(int index, int button, int, double, double)
{
    column_header_down(3, index, button, QStringLiteral(" PS_lab13_mousedown"));
}

void MainForm::Image4_MouseDown(int index, int button, int, double, double)
{
    trap(QStringLiteral(" PS_im4"), [&] {
        if (form_call_mode > 0 || button != 1)
            return;
        const int d = index > 7 ? index - 7 : index;
        QString& code = shown_day_code(d);
        const int open = int(vb::val(vb::left(code, 1)));
        // counted from the codes themselves, so the last open day can never be collapsed
        count_open_days();
        if (closed_day_count() >= 6 && open > 0)
            return;
        vb::mid_assign(code, 1, 1, QString::number(std::abs(open - 1)));
        count_open_days();
        einstell.tage_width();
        label_width(99);
        pe_save();
    });
}

void MainForm::Image12_MouseDown(int index, int button, int shift, double x, double y)
{
    Image4_MouseDown(index, button, shift, x, y);
}

void MainForm::pe_save()
{
    trap(QStringLiteral(" pe_save"), [&] {
        const int k = pattern_row();
        if (k == 0)
            return;
        for (int d = 1; d <= 7; ++d) {
            QString p = QStringLiteral("000");
            if (vb::left(shown_day_code(d), 1) != u"0")
                for (int c = 1; c <= 3; ++c)
                    if (column_header(d, c).width > open_header)
                        p[c - 1] = u'1';
            week_column_pattern(d, k) = p;
        }
        settings_changed_mark() = QStringLiteral("1");
    });
}

void MainForm::renew_pattern_weeks(const int (&weeks)[6])
{
    QString old_week[7];
    QString old_row[7][8];
    for (int k = 1; k <= 6; ++k) {
        old_week[k] = pattern_week(k);
        for (int d = 1; d <= 7; ++d) {
            old_row[k][d] = week_column_pattern(d, k);
            week_column_pattern(d, k).clear();
        }
        pattern_week(k) = QString::number(weeks[k - 1]);
    }
    // A row goes with its week; the first row of a week takes it, rows of weeks that left
    // the table are dropped.
    for (int k = 1; k <= 6; ++k) {
        if (std::count(weeks, weeks + k - 1, weeks[k - 1]) > 0)
            continue;
        for (int j = 1; j <= 6; ++j) {
            if (old_week[j].isEmpty() || vb::val(old_week[j]) != weeks[k - 1])
                continue;
            for (int d = 1; d <= 7; ++d)
                week_column_pattern(d, k) = old_row[j][d];
            break;
        }
    }
}

void MainForm::wire_day_columns()
{
    for (int d = 1; d <= 7; ++d) {
        Label11_(d).on_mouse_down = [this, d](int b, int s, double x, double y) { Label11_MouseDown(d, b, s, x, y); };
        Label12_(d).on_mouse_down = [this, d](int b, int s, double x, double y) { Label12_MouseDown(d, b, s, x, y); };
        Label13_(d).on_mouse_down = [this, d](int b, int s, double x, double y) { Label13_MouseDown(d, b, s, x, y); };
        Image12_(d).on_mouse_down = [this, d](int b, int s, double x, double y) { Image12_MouseDown(d, b, s, x, y); };
    }
    for (int i = 1; i <= 14; ++i)
        Image4_(i).on_mouse_down = [this, i](int b, int s, double x, double y) { Image4_MouseDown(i, b, s, x, y); };
}

} // namespace planner

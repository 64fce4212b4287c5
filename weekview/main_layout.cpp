// The main window's layout for a screen format: the first-layout screen measurement, the
// geometry of every item from `layout_table`, the window size and the format menu's check mark.
#include "platform/system/files.h"
#include "platform/vb/numbers.h"
#include "platform/vb/text.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "weekview/layout_profiles.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

#include <algorithm>

namespace planner {

namespace {

int lt(int item, int j) { return layout_table(item, j); }

// W, H, L, T of an item.
void place(forms::Control& c, int item)
{
    c.move(lt(item, 3), lt(item, 4), lt(item, 1), lt(item, 2));
}

} // namespace

int MainForm::format_threshold(int inches)
{
    // An entry is offered when the measured width exceeds the format's window width less
    // 300 twips (formats up to 18 inches) or 200 twips (the wider ones).
    switch (inches) {
    case 17: return 18000;
    case 18: return 18900;
    case 22: return 21800;
    case 24: return 27800;
    case 27: return 28600;
    default: return 0;
    }
}

int MainForm::fitting_format(int inches, double w, double h)
{
    for (int f : {27, 24, 22, 18, 17}) {
        const layout::Profile* p = layout::find_profile(f);
        const auto window = std::find_if(p->rows.begin(), p->rows.end(), [](const layout::Row& r) { return r.item == 2; });
        if (f <= inches && w > format_threshold(f) && window->h <= h)
            return f;
    }
    return 15;
}

void MainForm::measure_screen()
{
    double w = 0, h = 0;
    resolut.maxpixel(w, h);
    // No settings file and no other source (a client key file) gave a format: the largest
    // up to the default, kept. A stored format whose window does not fit this screen gives
    // way for this session only; the settings keep it (a station may share them).
    const bool first_start = screen_format() == QStringLiteral("180") && !sys::exists(sys::program_folder() + QStringLiteral("tk.ini"));
    const int stored = int(vb::val(vb::left(screen_format(), 2)));
    const int inches = fitting_format(first_start ? 18 : stored, w, h);
    stored_screen_format().clear();
    if (inches != stored) {
        if (!first_start)
            stored_screen_format() = screen_format();
        screen_format() = QString::number(inches) + vb::right(screen_format(), 1);
    }
    for (int f : {17, 18, 22, 24, 27})
        if (w > format_threshold(f))
            mnubild(f).enabled = true;
    w = vb::int_(w / 100) * 100;
    h = vb::int_(h / 100) * 100;
    mnubild(99).caption = QStringLiteral(">") + QString::number(qint64(w)) + QStringLiteral(" : ") +
                          QString::number(qint64(h)) + QStringLiteral("<") + vb::space(16) +
                          QStringLiteral("/dieser Monitor");
    screen_inches() = vb::left(screen_format(), 2);
    resolut.bildzoll();
    if (w > 22000) {
        w = 22000;
        h = 13200;
    }
    screen_size(1, 1) = float(w);
    screen_size(1, 2) = float(h);
}

void MainForm::check_format()
{
    // The measurement runs before the trap: its errors reach the caller.
    if (screen_inches() == QStringLiteral("start"))
        measure_screen();
    int old = 0;
    trap(QStringLiteral(" main/check_format"), [&] {
        old = int(vb::val(vb::left(screen_format(), 2)));
        if (old != int(vb::val(screen_inches())))
            resolut.bildzoll();
        apply_layout();
        if (window_state() == 2)
            window_state() = 0;
        width() = lt(2, 1);
        height() = lt(2, 2);
        screen_format() = screen_inches() + vb::right(screen_format(), 1);
        screen_inches() = QStringLiteral("changed");
        if (old > 1)
            mnubild(old).checked = false;
        mnubild(int(vb::val(vb::left(screen_format(), 2)))).checked = true;
    });
}

void MainForm::apply_layout()
{
    // Buttons and caption at the top of the week view.
    place(Frame5(4), 3);
    place(Command5(2), 4);
    place(Command5(1), 5);
    place(Command5(0), 6);
    place(Image17(), 7);
    place(Label8(), 8);
    place(Command5(4), 10);
    place(Command5(3), 11);
    double x = lt(12, 3);
    for (int g = 1; g <= 6; ++g) {
        Command2(g).move(x, lt(12, 4), lt(12, 1), lt(12, 2));
        x += lt(12, 1) + 40;
    }
    x = lt(14, 3);
    for (int d = 1; d <= 7; ++d) {
        Frame1(d).move(x, lt(14, 4), lt(14, 1), lt(14, 2));
        x += lt(14, 1);
    }

    // Headers of each day.
    const int gap = lt(18, 3), header_w = lt(18, 1);
    for (int d = 1; d <= 7; ++d) {
        place(Image4(d), 15);
        place(Label4(d), 17);
        forms::Label* headers[] = {&Label11(d), &Label12(d), &Label13(d)};
        for (int c = 0; c < 3; ++c)
            headers[c]->move((c + 1) * gap + c * header_w, lt(18, 4), header_w, lt(18, 2));
    }
    for (int d = 1; d <= 7; ++d)
        place(Image4(7 + d), 16);
    for (int d = 1; d <= 7; ++d)
        for (int k = 3 * d - 2; k <= 3 * d; ++k) {
            Label16(k).height = lt(19, 2);
            Label16(k).left = lt(19, 3);
            Label16(k).top = lt(19, 4);
        }
    for (int d = 1; d <= 7; ++d) {
        forms::Label& holiday = Label16(23 + d);
        holiday.height = lt(35, 2);
        holiday.left = lt(35, 3);
        holiday.top = lt(35, 4);
    }

    // Cells: row 1 from the table, every further row right below the one before.
    const int margin = lt(20, 3), cell_w = lt(20, 1), cell_h = lt(20, 2);
    auto cell_row = [&](int c, double top) {
        forms::Label* cells[] = {&Label1(c), &Label2(c), &Label3(c)};
        for (int k = 0; k < 3; ++k)
            cells[k]->move((k + 1) * margin + k * cell_w, top, cell_w, cell_h);
    };
    for (int d = 1; d <= 7; ++d)
        cell_row((d - 1) * 20 + 1, lt(20, 4));
    for (int r = 1; r <= visible_rows - 1; ++r) {
        const double y = Label1(r).top + cell_h;
        for (int d = 1; d <= 7; ++d)
            cell_row((d - 1) * 20 + r + 1, y);
    }

    // Time column.
    place(Frame6(), 13);
    VScroll1().height = lt(21, 2);
    VScroll1().top = lt(21, 4);
    place(Label5(1), 22);
    for (int r = 2; r <= visible_rows; ++r)
        Label5(r).move(lt(22, 3), Label5(r - 1).top + lt(22, 2), lt(22, 1), lt(22, 2));

    // Entry panel.
    const int font_size = lt(40, 0);
    for (int i : {2, 3, 4}) {
        Label20(i).width = lt(40, 1);
        Label20(i).left = lt(40, 3);
        Label20(i).font_size = font_size;
    }
    Label20(5).font_size = font_size;
    Label20(0).font_size = font_size;
    Label20(1).font_size = font_size;
    Text20(1).font_size = font_size;
    Text20(2).font_size = font_size;
    Label20(0).width = lt(41, 1);
    Label20(0).left = lt(41, 3);
    Text20(1).width = lt(42, 1);
    Text20(1).left = lt(41, 3);
    Text20(2).width = lt(43, 1);
    Text20(2).left = lt(41, 3);
    Label20(5).left = lt(44, 3);
    Label20(1).width = lt(45, 1);
    Label20(1).left = lt(45, 3);
    Check1().width = lt(46, 1);
    Check1().left = lt(46, 3);
    Label20(7).width = lt(47, 1);
    Label20(7).left = lt(47, 3);
    Label20(7).top = lt(47, 4);
    Label20(7).font_size = font_size;
    Combo1().width = lt(47, 1);
    Combo1().left = lt(47, 3);
    Combo1().top = lt(47, 4) + 300;
    Command4(2).width = lt(48, 1);
    Command4(2).left = lt(48, 3);
    Command4(1).width = lt(49, 1);
    Command4(1).left = lt(49, 3);

    // Bottom row and the panels.
    Frame3().width = lt(27, 1);
    Frame3().left = lt(27, 3);
    Frame3().top = lt(27, 4);
    Frame7().left = lt(28, 3);
    Frame7().top = lt(28, 4);
    Frame5(2).left = lt(33, 3);
    Frame5(2).top = lt(33, 4);
    Frame7().height = lt(27, 2);
    Frame3().height = lt(27, 2);
    place(Command10(), 50);
    Frame14().left = lt(51, 3);
    Frame14().top = lt(51, 4);
    Frame2(1).move(lt(29, 3), lt(29, 4), lt(29, 1), lt(27, 2));
    Frame12().left = lt(31, 3);
    Frame12().top = lt(31, 4);
    Frame8().left = lt(25, 3);
    Frame8().top = lt(25, 4);
    Frame4().left = lt(32, 3);
    Frame4().top = lt(32, 4);
    place(Frame20(), 36);
}

} // namespace planner

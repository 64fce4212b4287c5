/*
 * The resolut window is a single form, built on the first call to resolut_instance, whose design
 * shows only the stretched ordering picture. Its procedures turn screen measurements into window
 * sizes and positions in twips. fencent centres a window on screen_size, and wincenter rounds that
 * result down to 10 twips. bildzoll rebuilds the shared layout_table from the profile of the
 * diagonal named in screen_inches.
 */
#include "weekview/resolut.h"

#include "platform/forms/runtime.h"
#include "platform/vb/numbers.h"
#include "store/core/model.h"
#include "weekview/layout_profiles.h"
#include "weekview/main_form.h"
#include "weekview/pictures.h"

namespace planner {

ResolutForm::ResolutForm() : Form(QStringLiteral("resolut")) {}

ResolutForm& resolut_instance()
{
    // A function-local static, so every caller, including the header's `resolut` reference, shares
    // one form.
    static ResolutForm f;
    return f;
}

void ResolutForm::design()
{
    caption() = QStringLiteral("  Bezug");
    width() = 6900;
    height() = 5400;
    border_style() = 3;
    auto& img = make(Image1_, QStringLiteral("Image1"));
    img.move(0, 0, 6780, 4980);
    img.stretch = true;
    img.picture = pictures::ordering;
}

// --- screen and placement ---

void ResolutForm::maxpixel(double& w, double& h)
{
    // The usable screen stands in for the outer size of a maximised window.
    const forms::Runtime& rt = forms::runtime();
    w = vb::int_(rt.screen_width / 10) * 10;
    // For example, a height of 15360 gives 14899.2, then 1489 tens, so 14890.
    h = vb::int_(rt.screen_height * 0.97 / 10) * 10;
}

void ResolutForm::fencent(double& w, double& h)
{
    // For example, a screen 19200 wide and a window 6900 wide give 6150; a window wider than the
    // screen gives a negative value, which becomes 0 below.
    w = (screen_size(1, 1) - w) / 2;
    h = (screen_size(1, 2) - h) / 2;
    if (w < 0)
        w = 0;
    if (h < 0)
        h = 0;
}

void ResolutForm::wincenter(double& w, double& h)
{
    fencent(w, h);
    w = vb::int_(w / 10) * 10;
    h = vb::int_(h / 10) * 10;
}

void ResolutForm::position()
{
    const double l = main.left() + 1900;
    const double t = main.top() + 1400;
    left() = l;
    top() = t;
}

// --- layout table ---

void ResolutForm::bildzoll()
{
    // vb::val reads the leading number, so "24" gives 24.
    const int n = int(vb::val(screen_inches()));
    switch (n) {
    case 15: case 17: case 18: case 19: case 20: case 22: case 23: case 24: case 27:
        break;
    default:
        return; // "start", "changed" and unknown diagonals leave the table as it is
    }
    // The table is reset before the profile lookup, so an earlier profile's values are gone even
    // when no profile is found.
    layout_table.reset();
    const layout::Profile* p = layout::find_profile(n);
    if (!p)
        return; // 20 and 23: a table of zeros
    // Row 40, column 0 holds the font size; each profile row fills columns 1 to 4 of its item with
    // width, height, left and top.
    layout_table(40, 0) = p->font_size;
    for (const layout::Row& r : p->rows) {
        layout_table(r.item, 1) = r.w;
        layout_table(r.item, 2) = r.h;
        layout_table(r.item, 3) = r.l;
        layout_table(r.item, 4) = r.t;
    }
}

} // namespace planner

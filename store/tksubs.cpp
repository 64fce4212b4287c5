/*
 * Builds the single tksubs window and lays out its design: a green saving notice, two stretched
 * pictures, a disabled two-second timer and six hidden labels whose colours act as the cell
 * palette. tksubs_instance creates the form on first use, so every caller shares one instance.
 * design fills the control slots that the header declares, through make.
 */
#include "store/tksubs.h"

#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "store/pictures.h"

namespace planner {

TksubsForm& tksubs_instance()
{
    // A function-local static is built on the first call only, and every later call returns that
    // same form.
    static TksubsForm f;
    return f;
}

TksubsForm::TksubsForm() : Form(QStringLiteral("tksubs")) {}

void TksubsForm::design()
{
    caption() = QStringLiteral("  Büro & Praxis-Kolvana");
    border_style() = 1;
    width() = 9975;
    height() = 5520;
    mouse_pointer() = 11; // hourglass

    forms::Label& text = make(Label1_, QStringLiteral("Label1"));
    text.move(1680, 3480, 6495, 615);
    text.caption = QStringLiteral("Daten werden gespeichert !");
    text.alignment = 2;
    text.font_name = fonts::arial;
    text.font_size = 21.75;
    text.font_bold = true;
    text.fore_color = vb::rgb(255, 255, 255);
    text.back_color = vb::rgb(0, 128, 0);

    forms::Image& disk = make(Image1_, QStringLiteral("Image1"));
    disk.move(600, 600, 1935, 1935);
    disk.picture = pictures::save_disk;
    disk.stretch = true;
    forms::Image& logo = make(Image2_, QStringLiteral("Image2"));
    logo.move(3000, 600, 6255, 1935);
    logo.picture = pictures::save_logo;
    logo.stretch = true;

    forms::Timer& timer = make(Timer1_, QStringLiteral("Timer1"));
    // Stays off at design time, so nothing fires until it is enabled; 2000 ms gives the two-second
    // wait of the save window.
    timer.set_enabled(false);
    timer.set_interval(2000);

    // The cell palette: back and fore colours of Label30..Label35.
    const std::pair<forms::Label* TksubsForm::*, std::pair<forms::Colour, forms::Colour>> palette[] = {
        {&TksubsForm::Label30_, {vb::rgb(192, 0, 0), vb::rgb(255, 255, 255)}},
        {&TksubsForm::Label31_, {vb::rgb(255, 0, 255), vb::rgb(192, 192, 192)}},
        {&TksubsForm::Label32_, {vb::rgb(255, 128, 0), vb::rgb(128, 64, 0)}},
        {&TksubsForm::Label33_, {vb::rgb(128, 128, 128), vb::rgb(255, 255, 255)}},
        {&TksubsForm::Label34_, {vb::rgb(255, 255, 255), vb::rgb(64, 64, 64)}},
        {&TksubsForm::Label35_, {vb::rgb(0, 255, 0), vb::rgb(0, 0, 0)}},
    };
    // Starts at 30 so that the names run Label30..Label35 in palette order; the palette rows must
    // stay in that same order.
    int n = 30;
    for (const auto& [slot, colours] : palette) {
        // this->*slot picks the member that the row names, and make fills it.
        forms::Label& l = make(this->*slot, QStringLiteral("Label%1").arg(n++));
        l.visible = false;
        // The labels are never shown; only their back and fore colours are read as palette
        // entries.
        l.back_color = colours.first;
        l.fore_color = colours.second;
    }
}

} // namespace planner

// The design of the day overview `overview`: its controls with their design values and events.
#include "views/overview.h"

#include "platform/vb/vb.h"
#include "store/core/fonts.h"

namespace planner {

// One form for the program: built on first call and shared through the header's `overview`
// reference.
OverviewForm& overview_instance()
{
    static OverviewForm f;
    return f;
}

OverviewForm::OverviewForm() : Form(QStringLiteral("overview")) {}

void OverviewForm::design()
{
    // Design size only; Form_Load sets the size from layout_table.
    width() = 17160;
    height() = 11985;

    forms::Frame& bar = make(Frame2_, QStringLiteral("Frame2"));
    bar.move(60, 30, 9500, 500);
    bar.border_style = 0;

    forms::Label& day = make(Label1_, QStringLiteral("Label1"), &bar);
    day.move(120, 100, 4005, 315);
    day.back_color = 0xC0FFFF;
    day.fore_color = 0xFF0000;
    day.border_style = 1;
    day.alignment = 2;
    day.font_name = fonts::ms_sans_serif;
    day.font_size = 12;
    day.font_bold = true;

    forms::CommandButton& back = make(Command1_, QStringLiteral("Command1"), &bar);
    back.move(4410, 100, 2000, 300);
    back.caption = QStringLiteral("<< zurück");
    back.style = 1;
    back.back_color = 0x0080FF;
    back.cancel = true; // Esc
    forms::CommandButton& print = make(Command2_, QStringLiteral("Command2"), &bar);
    print.move(7000, 100, 2200, 300);
    print.caption = QStringLiteral(" d r u c k e n");
    print.style = 1;
    print.back_color = 0xFF8080;
    print.font_bold = true;

    // Design size only: ovw_ein resizes the grid and sets its rows and columns on each activation.
    // The fixed row holds the column names, the fixed column the times.
    forms::FlexGrid& grid = make(MSFlexGrid1_, QStringLiteral("MSFlexGrid1"));
    grid.move(60, 630, 12375, 9585);
    grid.back_color = 0xC0FFFF;
    grid.fixed_rows = 1;
    grid.fixed_cols = 1;
    grid.font_name = fonts::arial;
    grid.font_size = 9;

    // Back unloads the form; print hands over to Drucker.druck_ovw.
    back.on_click = [this] { Command1_Click(); };
    print.on_click = [this] { Command2_Click(); };
}

} // namespace planner

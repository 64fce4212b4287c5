// Renaming a group (right click on its button) or a column of the shown group (column
// popup "Name ändern") in the small box over the week view.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

constexpr forms::Colour black = 0;

// Places the box at left, top, moved left as far as needed to stay inside the week view.
void place_box(MainForm& m, double left, double top)
{
    forms::Frame& box = m.Frame11();
    const double room = m.Frame20().width - box.width;
    box.left = std::max(0.0, std::min(left, room));
    box.top = top;
}

// The old name shows selected, and typing replaces it.
void select_all(forms::TextBox& name)
{
    name.sel_start = 0;
    name.sel_length = vb::len(name.text());
}

} // namespace

void MainForm::Command2_MouseDown(int index, int button, int, double, double)
{
    trap(QStringLiteral(" PS_C2_mousedown"), [&] {
        if (button != forms::button_right || vb::left(station_role(), 6) == u"client")
            return;
        // a past week holds the window locked; the box's release would end that lock
        if (view_mode() != 0 || view_change_state() == 1 || view_change_state() == 2)
            return;
        frm_sperren(0);
        forms::TextBox& name = Text11();
        name.back_color = vb::vb_window_background;
        name.fore_color = black;
        const forms::CommandButton& group = Command2(index);
        place_box(*this, group.left, group.top + 300);
        Label19().caption = QStringLiteral("Name für Termingruppe ändern");
        Frame11().visible = true;
        name.set_text(group.caption);
        select_all(name);
        name.tag = QString::number(index);
        name.set_focus();
    });
}

void MainForm::changename()
{
    trap(QStringLiteral(" changename"), [&] {
        Label19().caption = ui_language == u"eng" ? QStringLiteral("enter name") : QStringLiteral("Name eingeben");
        place_box(*this, Frame1(selected_cell).left, 1660);
        forms::TextBox& name = Text11();
        name.back_color = column_colour(selected_column);
        name.fore_color = einstell.Label3(column_colour_index(selected_column)).fore_color;
        name.set_text(group_table(current_group, selected_column));
        select_all(name);
        Frame11().visible = true;
        name.tag = QStringLiteral("name");
        name.set_focus();
        frm_sperren(0);
    });
}

void MainForm::Command11_Click(int index)
{
    Frame11().visible = false;
    frm_sperren(1);
    if (index != 1)
        return;
    // as the settings file will hold it
    const QString name = vb::replace(vb::trim(Text11().text()), QStringLiteral("\""), QStringLiteral("'"));
    if (Text11().tag != u"name") {
        const int g = int(vb::val(Text11().tag));
        Command2(g).caption = name;
        Arzt2.Command2(g).caption = name;
        group_table(g, 0) = name;
    } else {
        group_table(current_group, selected_column) = name;
        tksubs.docinlabels();
    }
    settings_changed_mark() = QStringLiteral("1");
}

void MainForm::Text11_KeyPress(int& key_ascii)
{
    if (key_ascii == 13)
        Command11(1).set_focus();
}

void MainForm::wire_renaming()
{
    for (int g = 1; g <= 6; ++g)
        Command2_(g).on_mouse_down = [this, g](int b, int s, double x, double y) { Command2_MouseDown(g, b, s, x, y); };
    for (int i = 1; i <= 2; ++i)
        Command11_(i).on_click = [this, i] { Command11_Click(i); };
    Text11_->on_key_press = [this](int& key_ascii) { Text11_KeyPress(key_ascii); };
}

} // namespace planner

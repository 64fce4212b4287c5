// The colour tables from the palette labels and the colour swatches; the column names in the
// column headers; the group names on the group buttons of the main window and the weekday view.
#include "platform/vb/vb.h"
#include "settings/einstell.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

namespace planner {

void TksubsForm::farben()
{
    cell_palette(1) = Label30().back_color;
    cell_palette(2) = Label31().back_color;
    cell_palette(3) = Label30().back_color;
    cell_palette(4) = Label31().back_color;
    cell_palette(5) = cell_palette(4);
    cell_palette(6) = Label31().fore_color;
    cell_palette(7) = Label31().fore_color;
    cell_palette(8) = Label30().fore_color;
    cell_palette(9) = Label33().back_color;
    cell_palette(10) = Label34().back_color;
    cell_palette(11) = Label32().back_color;
    cell_palette(12) = Label35().back_color;

    // An index outside the 18 swatches takes the column's default swatch.
    const Long default_index[] = {4, 1, 6};
    for (int k = 1; k <= 3; ++k) {
        Long& index = column_colour_index(k);
        if (index < 1 || index > 18)
            index = default_index[k - 1];
        column_colour(k) = einstell.Label3(index).back_color;
    }

    continuation_marker() = vb::string_of(3, vb::chr(174));
    if (station_role() == u"sub")
        cell_palette(8) = Label30().back_color;
}

void TksubsForm::docinlabels()
{
    // a collapsed column's header keeps its "<"
    main.header_captions();
}

void TksubsForm::gruppen()
{
    for (int g = 1; g <= 6; ++g) {
        forms::CommandButton* buttons[] = {&main.Command2(g), &Arzt2.Command2(g)};
        for (forms::CommandButton* b : buttons) {
            b->enabled = false;
            b->caption.clear();
            b->caption = group_table(g, 0);
        }
        if (g <= column_count / 3.0)
            for (forms::CommandButton* b : buttons)
                b->enabled = true;
    }
}

} // namespace planner

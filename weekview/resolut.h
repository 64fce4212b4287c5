#pragma once
// The window `resolut`: the procedures of screen measurement, window placement and the
// layout table; the window itself shows only the ordering picture.
#include "platform/forms/form.h"
#include <QVariant>

namespace planner {

class ResolutForm : public forms::Form {
public:
    ResolutForm();

    // --- controls ---
    FORMS_CONTROL(Image, Image1)

    // --- procedures ---

    // --- screen and placement ---
    // The usable screen: w = its width rounded down to 10 twips, h = 97 % of its height
    // rounded down to 10 twips. The inputs are ignored.
    void maxpixel(double& w, double& h);
    // Given a window's Width and Height, gives back the Left and Top that centre it on
    // `screen_size`, each 0 when negative.
    void fencent(double& w, double& h);
    // As fencent, on the usable screen, each result rounded down to 10 twips.
    void wincenter(double& w, double& h);
    // Places this window at the main window's Left + 1900 and Top + 1400.
    void position();

    // --- layout table ---
    // Fills `layout_table` with the profile of the diagonal that `screen_inches` names.
    void bildzoll();

protected:
    void design() override;
};

ResolutForm& resolut_instance();
inline ResolutForm& resolut = resolut_instance();

} // namespace planner

#pragma once
// The version window `Version_tk`: product line, version, month of the program file and the
// years, over a colour gradient; a click anywhere closes it.
#include "platform/forms/form.h"


namespace planner {

class VersionTkForm : public forms::Form {
public:
    VersionTkForm();

    // --- controls ---
    // 1 "Projekt", 2 product line, 3 "Version", 0 month of the program file, 4 version
    // number, 5 heading of the years, 6 the years, 10 and 11 web addresses, 12 banner.
    FORMS_ARRAY(Label, Label1)
    FORMS_CONTROL(Image, Image1) // the program's icon

    // Draws the gradient on the window's surface when name is "Version": one line per twip
    // of height from the bottom up, the colour steps divided by the width.
    void farbverlauf(const QString& name, double r1, double r2, double g1, double g2, double b1, double b2);
    // "mm-yyyy" of the program file's time; empty when it cannot be read.
    void vdate(QString& text);

    void Label1_MouseDown(int index, int button, int shift, double x, double y);

protected:
    void design() override;
    void Form_Load() override;
    void Form_MouseDown(int button, int shift, double x, double y) override;
};

VersionTkForm& version_tk_instance();
inline VersionTkForm& Version_tk = version_tk_instance();

} // namespace planner

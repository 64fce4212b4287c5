#pragma once
// The backup help window `info`: a few lines on what the backup does, German or English.
#include "platform/forms/form.h"

namespace planner {

class InfoForm : public forms::Form {
public:
    InfoForm();

    FORMS_CONTROL(Label, Label1)          // the help text
    FORMS_CONTROL(CommandButton, Command1) // "schliessen"

    // Fills Label1 with page 1 in the language of ui_language.
    void infotext(int page);
    void Command1_Click() { unload(); }

protected:
    void design() override;
    void Form_Load() override { infotext(1); }
    void Form_Activate() override;
};

InfoForm& info_instance();
inline InfoForm& info = info_instance();

} // namespace planner

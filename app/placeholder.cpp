/*
 * Shows a small window holding one label captioned like the window; unloading it ends the program
 * with exit code 0. The form lives in a function-local static, so it is made once, on the first
 * call of start, and later calls only show it again.
 */
#include "app/placeholder.h"

#include "platform/forms/runtime.h"

namespace app {

namespace {

class Placeholder : public forms::Form {
public:
    Placeholder() : Form(QStringLiteral("placeholder")) {}
    FORMS_CONTROL(Label, Label1)

protected:
    void design() override
    {
        caption() = QStringLiteral("kolvana");
        move(1200, 1200, 4800, 2400);
        auto& l = make(Label1_, QStringLiteral("Label1"));
        l.move(240, 240, 4200, 600);
        l.caption = QStringLiteral("kolvana");
        l.font_name = QStringLiteral("Arial");
        l.font_size = 18;
        l.alignment = 2;
    }
    void Form_Unload(int&) override { forms::end_program(0); }
};

} // namespace

void start()
{
    static Placeholder placeholder;
    placeholder.show();
}

} // namespace app

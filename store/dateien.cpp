/*
 * Makes the window `dateien` once on first use and lays out its person list: two labels over a
 * marked-line list, a hint, two buttons, and three hidden controls that other windows use. design
 * fills the control handles and the arrays Label2 and Command1 by index, and hooks each button's
 * click to Command1_Click with that index; forget_controls sets every one of those handles back to
 * null or empty.
 */
#include "store/dateien.h"

#include "platform/vb/vb.h"
#include "store/core/fonts.h"

namespace planner {

DateienForm& dateien_instance()
{
    // A function-local static, so the form is built on the first call only; the inline reference
    // `dateien` in the header binds to this one object.
    static DateienForm f;
    return f;
}

DateienForm::DateienForm() : Form(QStringLiteral("dateien")) {}

void DateienForm::design()
{
    // the person list window; its other controls serve other windows hidden
    caption() = QStringLiteral("  Termine Ausdrucken");
    border_style() = 3; // fixed dialog
    width() = 8640;
    height() = 6495;
    back_color() = 0x8080; // dark yellow

    // Hidden: the header names it the autosave counter, so it starts at "0".
    forms::Label& counter = make(Label1_, QStringLiteral("Label1"));
    counter.move(120, 5880, 615, 255);
    counter.caption = QStringLiteral("0");
    counter.visible = false;

    // Entry 0 of the array Label2; the instruction below is entry 1 of the same array.
    forms::Label& heading = make(Label2_, QStringLiteral("Label2"), 0);
    heading.move(240, 180, 3735, 315);
    heading.caption = QStringLiteral("gefundene Termin-Einträge  für :");
    heading.back_color = vb::rgb(0, 255, 255);
    heading.font_bold = true;

    forms::Label& name = make(Label3_, QStringLiteral("Label3"));
    name.move(4080, 180, 4215, 315);
    name.caption = QStringLiteral("Name");
    name.back_color = vb::rgb(255, 255, 0);
    name.font_bold = true;

    forms::ListBox& list = make(List1_, QStringLiteral("List1"));
    list.move(240, 600, 8055, 3975);
    list.back_color = vb::rgb(255, 128, 0);
    list.font_name = fonts::courier_new;
    list.font_size = 11.25;
    // Several lines can be marked at once; per the hint below, marked entries are the ones left
    // out of the printout.
    list.multi_select = 1;

    forms::Label& hint = make(Label2_, QStringLiteral("Label2"), 1);
    hint.move(240, 4680, 8055, 435);
    hint.caption = QStringLiteral("nicht zutreffende Einträge markieren -damit diese nicht mit ausgedruckt werden !");
    hint.back_color = vb::rgb(255, 128, 0);
    hint.alignment = 2;
    hint.word_wrap = true;

    // Indices 1 and 2 of Command1 match the loop at the end that hooks up the clicks.
    forms::CommandButton& cancel = make(Command1_, QStringLiteral("Command1"), 1);
    cancel.move(1680, 5280, 2175, 495);
    cancel.caption = QStringLiteral("abbrechen");
    forms::CommandButton& print = make(Command1_, QStringLiteral("Command1"), 2);
    print.move(4800, 5280, 2175, 495);
    print.caption = QStringLiteral("drucken");
    print.style = 1;
    print.back_color = vb::rgb(0, 255, 0);

    forms::ListBox& lines = make(List2_, QStringLiteral("List2"));
    lines.move(7560, 5880, 735, 255);
    lines.visible = false;

    forms::FileListBox& files = make(File1_, QStringLiteral("File1"));
    files.move(840, 5880, 735, 255);
    files.visible = false;

    // Each handler captures its own index, so Command1_Click learns which button was pressed: 1
    // cancels, 2 prints.
    for (int i = 1; i <= 2; ++i)
        Command1_(i).on_click = [this, i] { Command1_Click(i); };
}

void DateienForm::forget_controls()
{
    Label1_ = Label3_ = nullptr;
    Label2_.clear();
    File1_ = nullptr;
    List1_ = List2_ = nullptr;
    Command1_.clear();
}

} // namespace planner

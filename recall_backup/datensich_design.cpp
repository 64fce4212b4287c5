// The backup window's controls: main screen with the group table, target panel, restore
// panel, hidden source and group lists, first screen.
#include "recall_backup/datensich.h"

#include "platform/vb/text.h"

namespace planner {

namespace {

// Colours are integers with red in the low byte and blue in the high byte: 255 is red and 16777215
// is white. 49344 is the olive that Form_Load also uses for unused group rows.
constexpr forms::Colour white = 16777215;
constexpr forms::Colour grey = 8421504;
constexpr forms::Colour orange = 33023;
constexpr forms::Colour olive = 49344;
constexpr forms::Colour red = 255;

} // namespace

// One instance for the program, built on the first call; the inline datensich reference in the
// header is bound to it.
DatensichForm& datensich_instance()
{
    static DatensichForm f;
    return f;
}

DatensichForm::DatensichForm() : Form(QStringLiteral("datensich")) {}
// The named constructor lets BackupForm build the same controls under the name "backup".
DatensichForm::DatensichForm(const QString& name) : Form(name) {}

void DatensichForm::design()
{
    caption() = QStringLiteral("  Datensicherung  //  Backup - Kolvana");
    width() = 10815;
    height() = 6330;
    border_style() = 3;
    back_color() = grey;

    // label creates element i of a label array in a container at left, top, width and height, with
    // a caption and back_style 0. Labels that need a white fill set back_style 1 afterwards.
    auto label = [this](forms::ControlArray<forms::Label>& array, const char* name, int i, forms::Control* in,
                        double l, double t, double w, double h, const QString& text) -> forms::Label& {
        forms::Label& c = make(array, QString::fromLatin1(name), i, in);
        c.move(l, t, w, h);
        c.caption = text;
        c.back_style = 0;
        return c;
    };

    // main screen
    forms::Frame& main_screen = make(Frame1_, QStringLiteral("Frame1"));
    main_screen.move(405, 210, 10000, 5985);
    main_screen.back_color = white;
    main_screen.border_style = 0;
    forms::Image& background = make(Image1_, QStringLiteral("Image1"), &main_screen);
    background.move(0, 0, 10000, 5985);
    background.stretch = true;
    forms::Label& title = label(Label20_, "Label20", 0, &main_screen, 300, 120, 6000, 400,
                                QStringLiteral("Datensicherung  zum Kolvana"));
    title.font_bold = true;
    title.font_size = 12;
    label(Label1_, "Label1", 30, &main_screen, 300, 600, 3000, 255, QStringLiteral("letzte Datensicherung erfolgt am :"));
    label(Label5_, "Label5", 1, &main_screen, 3400, 600, 3000, 255, QString()).font_bold = true;
    label(Label1_, "Label1", 31, &main_screen, 300, 930, 800, 255, QStringLiteral(" nach :"));
    forms::TextBox& last_folder = make(Text1_, QStringLiteral("Text1"), &main_screen);
    last_folder.move(1100, 900, 5200, 300);
    last_folder.locked = true;
    forms::Label& heads = label(Label20_, "Label20", 1, &main_screen, 300, 1350, 6600, 480,
                                vb::space(6) + QStringLiteral("vorhandene Daten") + vb::space(20) +
                                    QStringLiteral("Anzahl Dateien") + vb::space(12) + QStringLiteral("KW-Jahr") +
                                    vb::space(107) + QStringLiteral("von") + vb::space(15) + QStringLiteral("bis"));
    heads.word_wrap = true;

    // Rows 1 to 6 are the groups, 330 apart starting at 1900 (group 6 at 3550). Row 20, the
    // all-groups total, sits at 3960, below the rule at 3890.
    const int rows[] = {1, 2, 3, 4, 5, 6, 20};
    for (int g : rows) {
        const double top = g == 20 ? 3960 : 1900 + (g - 1) * 330;
        forms::CheckBox& box = make(Check1_, QStringLiteral("Check1"), g, &main_screen);
        box.move(300, top, 2200, 285);
        // Form_Load rewrites the all-groups caption with the real group count.
        box.caption = g == 20 ? QStringLiteral("alle Gruppen 1-6") : QStringLiteral("Gruppe-%1").arg(g);
        box.back_color = white;
        // All groups start checked, and Form_Activate passes this on to the group boxes.
        if (g == 20)
            box.set_value(1);
        // Each handler captures its own index, so one Check1_Click serves all seven boxes.
        box.on_click = [this, g] { Check1_Click(g); };
        // Label1 holds the row's count, and Label2 and Label3 hold the first and last week that
        // showfiles writes.
        forms::Label& count = label(Label1_, "Label1", g, &main_screen, 2700, top, 900, 255, QString());
        count.alignment = 2;
        count.back_style = 1;
        count.back_color = white;
        label(Label2_, "Label2", g, &main_screen, 3900, top, 1100, 255, QString()).alignment = 2;
        label(Label3_, "Label3", g, &main_screen, 5200, top, 1100, 255, QString()).alignment = 2;
    }
    forms::Line& rule = make(Line1_, QStringLiteral("Line1"), &main_screen);
    rule.x1 = 300;
    rule.x2 = 6300;
    rule.y1 = rule.y2 = 3890;

    const char16_t* options[] = {u"Alle Dateien übertragen ", u"nur Dateien seit letzter Sicherung übertragen",
                                 u"Daten vom  USB-Stick übernehmen"};
    for (int i = 1; i <= 3; ++i) {
        forms::OptionButton& o = make(Option1_, QStringLiteral("Option1"), i, &main_screen);
        o.move(300, 4450 + (i - 1) * 330, 4500, 285);
        o.caption = QString::fromUtf16(options[i - 1]);
        o.back_color = white;
        // The third option, taking data from a stick, starts disabled; Form_Load enables it when
        // search_stick leaves a drive in backup_paths(5).
        o.enabled = i != 3;
        o.on_click = [this, i] { Option1_Click(i); };
    }
    forms::CommandButton& close = make(Command1_, QStringLiteral("Command1"), &main_screen);
    close.move(7400, 5250, 2200, 450);
    close.caption = QStringLiteral("Fenster schliessen");
    close.on_click = [this] { Command1_Click(); };
    close.cancel = true; // Esc
    forms::CommandButton& choose = make(Command2_, QStringLiteral("Command2"), &main_screen);
    choose.move(7000, 4350, 2600, 650);
    choose.caption = QStringLiteral("gelistete Dateien übertragen u. Ziel wählen");
    choose.on_click = [this] { Command2_Click(); };
    // The info link, underlined and blue (16711680), opens the info window modally.
    forms::Label& help = label(Label4_, "Label4", 2, &main_screen, 9100, 150, 600, 300, QStringLiteral("info"));
    help.font_underline = true;
    help.fore_color = 16711680;
    help.on_click = [this] { Label4_Click(2); };

    // target panel
    forms::Frame& target = make(Frame3_, QStringLiteral("Frame3"));
    target.move(3740, 270, 6645, 4000);
    target.back_color = orange;
    target.visible = false;
    label(Label1_, "Label1", 32, &target, 200, 120, 6200, 300, QStringLiteral("Pfad zur Ablage der Backup- Dateien festlegen !"))
        .font_bold = true;
    forms::DriveListBox& drive2 = make(Drive2_, QStringLiteral("Drive2"), &target);
    drive2.move(200, 500, 3000, 315);
    drive2.on_change = [this] { Drive2_Change(); };
    forms::DirListBox& dir2 = make(Dir2_, QStringLiteral("Dir2"), &target);
    dir2.move(200, 900, 3000, 2600);
    dir2.on_change = [this] { Dir2_Change(); };
    make(File2_, QStringLiteral("File2"), &target).move(3400, 500, 3000, 3000);
    // single does what label does, for labels that are not in an array.
    auto single = [this](forms::Label*& slot, const char* name, forms::Control* in, double l, double t, double w,
                         double h, const QString& text) -> forms::Label& {
        forms::Label& c = make(slot, QString::fromLatin1(name), in);
        c.move(l, t, w, h);
        c.caption = text;
        c.back_style = 0;
        return c;
    };
    single(Label8_, "Label8", &target, 200, 3600, 6200, 300, QString()).font_bold = true;
    label(Label1_, "Label1", 0, &target, 200, 4000, 6200, 255, QStringLiteral("gewählter Pfad für Ablage der Backup-Dateien"));
    // The chosen folder is a white bordered label; clicking it lays the Text2 box over it at the
    // same top.
    forms::Label& chosen = single(Label6_, "Label6", &target, 200, 4300, 6200, 300, QString());
    chosen.back_style = 1;
    chosen.back_color = white;
    chosen.border_style = 1;
    chosen.on_click = [this] { Label6_Click(); };
    forms::TextBox& typing = make(Text2_, QStringLiteral("Text2"), &target);
    typing.move(90, 4300, 6300, 300);
    typing.visible = false;
    typing.on_lost_focus = [this] { Text2_LostFocus(); };
    const char* target_buttons[] = {"OK      Dateien kopieren", "abbrechen"};
    for (int i = 1; i <= 2; ++i) {
        forms::CommandButton& b = make(Command3_, QStringLiteral("Command3"), i, &target);
        b.move(i == 1 ? 600 : 3600, 4900, i == 1 ? 2600 : 2000, 450);
        b.caption = QString::fromUtf8(target_buttons[i - 1]);
        b.on_click = [this, i] { Command3_Click(i); };
    }
    // The copying notice sits where the two buttons are and replaces them while Timer1 is armed.
    forms::Label& copying = single(Label10_, "Label10", &target, 600, 4950, 5000, 350, QStringLiteral(" Daten werden kopiert"));
    copying.fore_color = red;
    copying.font_bold = true;
    copying.visible = false;
    // Timer1 starts disabled. Command3_Click(1) enables it, and its handler disables it before
    // copying, so it fires once half a second later.
    forms::Timer& timer = make(Timer1_, QStringLiteral("Timer1"));
    timer.set_interval(500);
    timer.set_enabled(false);
    timer.on_timer = [this] { Timer1_Timer(); };

    // restore panel
    forms::Frame& restore = make(Frame4_, QStringLiteral("Frame4"), &main_screen);
    restore.move(150, 870, 9770, 3000);
    restore.back_color = olive;
    restore.visible = false;
    label(Label1_, "Label1", 7, &restore, 200, 150, 5000, 300, QStringLiteral("Pfad der Quelldateien auf Stick wählen")).font_bold = true;
    forms::ComboBox& sticks = make(Combo1_, QStringLiteral("Combo1"), &restore);
    sticks.move(200, 500, 4000, 315);
    sticks.on_click = [this] { Combo1_Click(); };
    forms::DirListBox& dir3 = make(Dir3_, QStringLiteral("Dir3"), &restore);
    dir3.move(200, 900, 4000, 3000);
    dir3.on_change = [this] { Dir3_Change(); };
    forms::FileListBox& file3 = make(File3_, QStringLiteral("File3"), &restore);
    file3.move(4500, 500, 3000, 3400);
    file3.pattern = QStringLiteral("*.tkx");
    label(Label7_, "Label7", 0, &restore, 7700, 600, 1800, 255, QStringLiteral("gefundene Dateien:"));
    label(Label7_, "Label7", 1, &restore, 7700, 900, 900, 255, QStringLiteral("0")).font_bold = true;
    const char* restore_buttons[] = {"abbrechen", "Dateien vom Stick übernehmen"};
    for (int i = 1; i <= 2; ++i) {
        forms::CommandButton& b = make(Command4_, QStringLiteral("Command4"), i, &restore);
        // The cancel button sits at 7700, 3500 and the restore button at 4500, 4100. Both lie
        // below the panel's 3000 height here, which Form_Load raises to 4980.
        b.move(i == 1 ? 7700 : 4500, i == 1 ? 3500 : 4100, i == 1 ? 1800 : 3000, 450);
        b.caption = QString::fromUtf8(restore_buttons[i - 1]);
        b.on_click = [this, i] { Command4_Click(i); };
    }

    // hidden source lists and group lists
    forms::Frame& source = make(Frame2_, QStringLiteral("Frame2"));
    // Starts at top 6450, below the form's 6330 height, and hidden; BackupForm shows this frame
    // and the group lists in its taller window.
    source.move(4320, 6450, 4845, 3555);
    source.visible = false;
    forms::DriveListBox& drive1 = make(Drive1_, QStringLiteral("Drive1"), &source);
    drive1.move(100, 100, 4600, 315);
    drive1.on_change = [this] { Drive1_Change(); };
    forms::DirListBox& dir1 = make(Dir1_, QStringLiteral("Dir1"), &source);
    dir1.move(100, 500, 2200, 2900);
    dir1.on_change = [this] { Dir1_Change(); };
    forms::FileListBox& file1 = make(File1_, QStringLiteral("File1"), &source);
    file1.move(2400, 500, 2300, 2900);
    // File1 lists only "*.tkx" names, the files showfiles sorts into groups.
    file1.pattern = QStringLiteral("*.tkx");
    for (int g = 1; g <= 6; ++g) {
        // The group lists have no container and are stacked 990 apart from 6330, also outside the
        // visible form.
        forms::ListBox& l = make(List1_, QStringLiteral("List1"), g);
        l.move(660, 6330 + (g - 1) * 990, 3000, 960);
        l.visible = false;
    }

    // first screen
    forms::Frame& first = make(Frame5_, QStringLiteral("Frame5"));
    // The first screen starts hidden. Its buttons continue the Command3 array at indices 10 and
    // 11, so Command3_Click can tell them from the target panel's 1 and 2.
    first.move(1600, 1200, 7300, 600);
    first.visible = false;
    label(Label9_, "Label9", 0, &first, 200, 100, 4000, 255, QStringLiteral("Welche Aktion soll durchgeführt werden ?"));
    const char* actions[] = {"Datensicherung", "Backup "};
    for (int i = 1; i <= 2; ++i) {
        forms::OptionButton& o = make(Option2_, QStringLiteral("Option2"), i, &first);
        o.move(300, 500 + (i - 1) * 330, 3000, 285);
        o.caption = QString::fromUtf8(actions[i - 1]);
        o.on_click = [this, i] { Option2_Click(i); };
    }
    for (int i = 10; i <= 11; ++i) {
        forms::CommandButton& b = make(Command3_, QStringLiteral("Command3"), i, &first);
        b.move(i == 10 ? 3800 : 5600, 500, 1600, 400);
        b.caption = i == 10 ? QStringLiteral("OK      ") : QStringLiteral("abbrechen");
        b.on_click = [this, i] { Command3_Click(i); };
    }
    make(Image2_, QStringLiteral("Image2"), &first).move(6500, 100, 600, 400);
}

} // namespace planner

#pragma once
// The backup window `datensich`: the week files per group, the copy of the chosen groups to
// a chosen folder with the backup info file, the removable-drive search and the restore panel.
#include "platform/forms/form.h"
#include "platform/vb/array.h"

#include <QDateTime>

namespace planner {

class DatensichForm : public forms::Form {
public:
    DatensichForm();

    // --- main screen ---
    FORMS_CONTROL(Frame, Frame1)
    FORMS_CONTROL(Image, Image1)
    FORMS_ARRAY(Label, Label20)           // 0 title, 1 heads of the group table
    FORMS_ARRAY(Label, Label1)            // 1..6, 20 counts; 0, 7, 30, 31, 32 captions
    FORMS_ARRAY(Label, Label2)            // 1..6, 20 first week
    FORMS_ARRAY(Label, Label3)            // 1..6, 20 last week
    FORMS_ARRAY(Label, Label5)            // 1 time of the last backup
    FORMS_CONTROL(TextBox, Text1)         // folder of the last backup
    FORMS_ARRAY(CheckBox, Check1)         // 1..6 groups, 20 all groups
    FORMS_CONTROL(Line, Line1)
    FORMS_ARRAY(OptionButton, Option1)    // 1 all files, 2 newer only, 3 restore
    FORMS_CONTROL(CommandButton, Command1) // "Fenster schliessen"
    FORMS_CONTROL(CommandButton, Command2) // choose and open the target panel
    FORMS_ARRAY(Label, Label4)            // 2 "info"

    // --- target panel ---
    FORMS_CONTROL(Frame, Frame3)
    FORMS_CONTROL(DriveListBox, Drive2)
    FORMS_CONTROL(DirListBox, Dir2)
    FORMS_CONTROL(FileListBox, File2)
    FORMS_CONTROL(Label, Label8)          // the removable drive found
    FORMS_CONTROL(Label, Label6)          // the chosen folder
    FORMS_CONTROL(TextBox, Text2)         // typing the folder
    FORMS_ARRAY(CommandButton, Command3)  // 1 copy, 2 "abbrechen"; 10, 11 first screen
    FORMS_CONTROL(Label, Label10)         // " Daten werden kopiert"
    FORMS_CONTROL(Timer, Timer1)

    // --- restore panel ---
    FORMS_CONTROL(Frame, Frame4)
    FORMS_CONTROL(ComboBox, Combo1)       // removable drives
    FORMS_CONTROL(DirListBox, Dir3)
    FORMS_CONTROL(FileListBox, File3)
    FORMS_ARRAY(Label, Label7)            // 0 "gefundene Dateien:", 1 the count
    FORMS_ARRAY(CommandButton, Command4)  // 1 "abbrechen", 2 restore

    // --- hidden source lists and group lists ---
    FORMS_CONTROL(Frame, Frame2)
    FORMS_CONTROL(DriveListBox, Drive1)
    FORMS_CONTROL(DirListBox, Dir1)
    FORMS_CONTROL(FileListBox, File1)
    FORMS_ARRAY(ListBox, List1)           // 1..6

    // --- first screen ---
    FORMS_CONTROL(Frame, Frame5)
    FORMS_ARRAY(Label, Label9)
    FORMS_ARRAY(OptionButton, Option2)    // 1 "Datensicherung", 2 "Backup "
    FORMS_CONTROL(Image, Image2)

    // --- fields ---
    QString auswahl;
    QDateTime lastdate; // invalid: none
    int busy_flag = 0;
    vb::Array<QString, 1> first_week{{0, 20}}, last_week{{0, 20}};
    vb::Array<QString, 1> backup_paths{{0, 5}};

    // --- procedures ---
    void showfiles(int mode);
    void oldversion();
    void lastback();
    void fileskopieren();
    void search_stick();
    // Restores the week files of the chosen source folder; false when nothing was restored
    // because the edited weeks could not be written first.
    bool filesvomstick();
    // The failed files message 10 names before the count of the rest: its box holds twelve
    // lines above its button (it grows 200 twips a line, a line of its text takes 225), three
    // of the message, eight names and the count.
    static constexpr int failed_files_named = 8;
    // The drive search of the main window's drive view: the window is left unloaded when
    // it was.
    void search_for_drive_view();
    // The current name of a week file: two-digit column, ".tkx" in lower case.
    static QString week_file_name(const QString& name);
    void message(int& n, const QString& x);
    // The group (1..) of a week-file name of the current form; 0 for another name.
    static int group_of(const QString& name);

    // --- handlers ---
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Command1_Click() { unload(); }
    void Command2_Click();
    void Command3_Click(int index);
    void Check1_Click(int index);
    void Drive1_Change();
    void Dir1_Change();
    void Drive2_Change();
    void Dir2_Change();
    void Label4_Click(int index);
    void Combo1_Click();
    void Dir3_Change();
    void Command4_Click(int index);
    void Label6_Click();
    void Text2_LostFocus();
    void Timer1_Timer();

protected:
    explicit DatensichForm(const QString& name);
    void design() override;
    void Form_Load() override;
    void Form_Activate() override;

    // The older window `backup` shares this code.
    virtual bool older() const { return false; }

private:
protected:
    // Confines Dir3 to `drive`, opens its root and lists it.
    void open_source(const QString& drive, bool table = true);
    // File3, its count and the restore button from the folder of Dir3; with `table` also the
    // group table from it.
    void list_source(bool table = true);

private:
    // The target folder is refused (message shown): "" 1, relative 8, in the data folder 9.
    bool target_refused(const QString& target);
};

DatensichForm& datensich_instance();
inline DatensichForm& datensich = datensich_instance();

} // namespace planner

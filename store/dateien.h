#pragma once
// The window `dateien`: mainly a container of procedures that other windows call.
#include "platform/forms/form.h"
#include <QVariant>

namespace planner {

class DateienForm : public forms::Form {
public:
    DateienForm();

    // --- controls ---
    FORMS_CONTROL(Label, Label1)           // hidden: the autosave counter (design "0")
    FORMS_ARRAY(Label, Label2)             // 0 heading, 1 instruction of the person list
    FORMS_CONTROL(Label, Label3)           // the person's name
    FORMS_CONTROL(FileListBox, File1)      // hidden: week files of the past-records view
    FORMS_CONTROL(ListBox, List1)          // the person's appointments; lines can be marked
    FORMS_CONTROL(ListBox, List2)          // hidden: the lines handed to the printout
    FORMS_ARRAY(CommandButton, Command1)   // 1 "abbrechen", 2 "drucken"

    // --- procedures ---

    // --- settings file ---
    // Writes "tk.ini" from the variables and then the password file; on a client station only
    // the client key file. A failed write is reported and keeps settings_changed_mark.
    void inispeichern();

    // --- week files ---
    // key "": erases year_records and loads the 52 weeks from last week on out of the data
    // folder; key "yyyy-ww": loads that past week from the folder listed by main.File1 into
    // the slot of its week number, which is then lent to the past-records view (a slot lent
    // before is given back first). When the slot's unsaved weeks cannot be written first
    // (reported), nothing is loaded and lent_week_slot stays 0.
    void datladen(const QString& key);
    // After a load: one message box listing the week files that could not be read whole
    // (each copied unchanged into the data folder's "beschädigt"), and one listing the week
    // files an interrupted save was not finished over; nothing when there were none.
    void report_damaged_files();
    // After a save that met a save left by a crash: what became of it (its new content kept
    // aside, or its commit file set aside as damaged); with `in_the_way`, the commit file (its
    // path) that kept the save of several week files from being written.
    void report_left_commit(const QString& in_the_way);
    // Fills the past-records view's week lists from main.File1.
    void Lbox1();
    // Empties the week slot lent to the past-records view and fills it again with the
    // one-year window's week of that number from the data folder.
    void give_back_lent_slot();

    // --- person list ---
    // Lists every stored appointment whose name contains the name of the selected cell.
    void patdruck();
    void Command1_Click(int index); // 1 "abbrechen", 2 "drucken"
    // --- station messages (network edition) ---
    // Appends the message as one record to "qzinfo.txt" of the program folder; a failure is
    // shown in the system message box.
    void sendinfo(QString& message);
    // text: every record, each followed by CR LF CR LF; last: the last record, trimmed.
    void loadinfo(QString& text, QString& last);
    // Deletes "qzinfo.txt" when it is stale (another day of the month, more than 8 hours on).
    void kill_qz();

protected:
    void design() override;
    void forget_controls() override;
};

DateienForm& dateien_instance();
inline DateienForm& dateien = dateien_instance();

} // namespace planner

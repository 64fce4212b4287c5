#pragma once
// The recall window `erinner`: the recall list with its file "reco.tkz", the recall week of
// a new entry, the due check of the start-up, and the window that shows and edits the list.
#include "platform/forms/form.h"
#include "platform/vb/array.h"

#include <QDate>

namespace planner {

class ErinnerForm : public forms::Form {
public:
    ErinnerForm();

    // --- controls ---
    FORMS_ARRAY(Label, Label2)            // 0 title over the calendar, 1 column heading
    FORMS_CONTROL(Shape, Shape1)          // frame around the list
    FORMS_CONTROL(ListBox, List1)         // the recall list lines
    FORMS_CONTROL(ListBox, List2)         // marking list of the delete mode
    FORMS_CONTROL(MonthView, MonthView1)
    FORMS_CONTROL(CommandButton, Command1) // "Erinnerungs-Datum übernehmen"
    FORMS_ARRAY(CommandButton, Command2)  // 1 delete, 2 "abbrechen", 5 "Fenster schliessen"
    FORMS_CONTROL(CommandButton, Command3) // "info"
    FORMS_CONTROL(Frame, Frame1)
    FORMS_CONTROL(Label, Label1)          // the selected line
    FORMS_CONTROL(TextBox, Text1)         // extra text of the selected entry
    FORMS_CONTROL(Label, Label4)          // "zus. Text eingeben -->"

    // --- the list and its file ---
    // Rows 0..100, fields 0..6; (0, 0) the number of entries. Kept while the program runs.
    vb::Array<QString, 2> recall_list{{0, 100}, {0, 6}};
    int entry_count() const;
    // Reads "reco.tkz" when it exists: every complete entry up to the 100th.
    void recoload();
    // Writes "reco.tkz" through a temporary file; false (reported) when it failed.
    bool recosave();
    // result = 1 when an entry is due this week or earlier; unchanged otherwise.
    void erinnercheck(int& result);
    // mode 5: duplicate check (mode = the listed entry or 0); other: future check (99 refused).
    void proofweek(int& mode);
    // "YYWW" of the recall week of an appointment on `date`: ISO week of four days before.
    static QString recall_week(const QDate& date);
    // "YYWW" of the ISO week holding `date`.
    static QString week_of(const QDate& date);
    // "dd.mm.yy" as a date of this century.
    static QDate date_of(const QString& ddmmyy);

    // --- the window ---
    void List1_Click();
    void MonthView1_DateClick(const QDate& date);
    void Command1_Click();
    void Text1_LostFocus();
    void Command2_Click(int index);
    void Command3_Click();
    // Appends one line per entry 1..n to List1; each line's item data is its entry number.
    void reconachlist();
    // Takes the entries of List1's lines, in line order, as the new list.
    void listnachreco();
    // As listnachreco (a new line on top becomes entry 1), then the lines anew.
    void sort1();
    // Orders the entries by recall week (selection sort), then the lines anew.
    void sort2();
    // Recall message n (1 in the past, 2 already listed); n receives the answer.
    void message(int& n, const QString& x);

    // The entry panel's appointment's start as "hh:mm": its own (one off the slot grid keeps
    // its own), that of the open slot for a free slot.
    static QString open_time();

    // The line shown for entry fields (week, date, time, group column, text) and number.
    static QString line_of(const QString (&f)[7], int number);

    bool changed = false;    // an entry was added, moved, deleted or got a new extra text
    int selected_entry = 0;  // 0: none

protected:
    void design() override;
    void Form_Load() override;

private:
    void load_steps();
    void place_window();
    void leave_delete_mode();
    // Entry fields of the line with item data k (0: the entry being added).
    void take_lines_as_entries(bool rebuild);
    QString new_entry_[7];     // the entry being added (fields 1..6)
    QString proposed_week_;    // recall week of the last calendar click; "" none
    bool quiet_ = false;       // List1_Click does nothing
};

ErinnerForm& erinner_instance();
inline ErinnerForm& erinner = erinner_instance();

} // namespace planner

#pragma once
// The main window `main`: the week view with its time column, day frames and cells, the
// navigation and group buttons, the week strip, the calendar, the entry panel, the panels
// that open over the bottom row, the menu bar, the popup menus and the timers.
#include "platform/forms/form.h"
#include <QVariant>

namespace planner {

class MainForm : public forms::Form {
public:
    MainForm();

    // --- controls ---

    // Week view frame and what sits directly in it.
    FORMS_CONTROL(Frame, Frame20)         // week_view
    FORMS_ARRAY(Frame, Frame5)            // 0 cell_info_panel, 1 time_tip, 2 lock_range_frame,
                                          // 3 its scope options, 4 navigation buttons
    FORMS_ARRAY(CommandButton, Command5)  // 0 "Heute", 1 "<<  zurück", 2 "vor  >>",
                                          // 3 " Suche Term/Name", 4 "Termin über Wochentag"
    FORMS_CONTROL(Image, Image17)         // banner behind the week caption
    FORMS_CONTROL(Label, Label8)          // week_caption
    FORMS_ARRAY(CommandButton, Command2)  // group_buttons 1..6

    // Time column.
    FORMS_CONTROL(Frame, Frame6)          // time_column
    FORMS_CONTROL(VScrollBar, VScroll1)
    FORMS_ARRAY(Label, Label5)            // time labels 1..17
    FORMS_ARRAY(Label, Label10)           // clock: 0 box, 1 hours, 2 colon, 3 minutes; 6 "Zeit"

    // Day frames 1..7 and their contents.
    FORMS_ARRAY(Frame, Frame1)            // day_frame
    FORMS_ARRAY(Image, Image4)            // 1..7 header pictures, 8..14 collapse buttons,
                                          // 0 and 15 today's pictures (hidden)
    FORMS_ARRAY(Label, Label4)            // day_header
    FORMS_ARRAY(Label, Label11)           // column_header of columns 1, 2, 3
    FORMS_ARRAY(Label, Label12)
    FORMS_ARRAY(Label, Label13)
    FORMS_ARRAY(Label, Label16)           // 1..21 column thirds, 24..30 holiday labels
    FORMS_ARRAY(Label, Label1)            // week_grid cells of columns 1, 2, 3 by cell_index
    FORMS_ARRAY(Label, Label2)
    FORMS_ARRAY(Label, Label3)
    FORMS_ARRAY(Image, Image12)           // strip of a collapsed day

    // Panels over the week view.
    FORMS_ARRAY(Label, Label15)           // 0 time tip text; 1..3 cell info lines
    FORMS_CONTROL(Frame, Frame15)         // last_appointment_popup
    FORMS_ARRAY(Label, Label28)           // 0 heading, 1 time
    FORMS_CONTROL(Frame, Frame11)         // group_rename_box
    FORMS_CONTROL(Shape, Shape7)
    FORMS_CONTROL(Label, Label19)
    FORMS_CONTROL(TextBox, Text11)
    FORMS_ARRAY(CommandButton, Command11) // 1 "übernehmen", 2 "abbrechen"

    // Week strip.
    FORMS_CONTROL(Frame, Frame7)
    FORMS_ARRAY(Label, Label6)            // 1..60 week boxes, 0 the selection keeper
    FORMS_ARRAY(Label, Label50)           // month_labels 1..12
    FORMS_ARRAY(Label, Label9)            // year_digits 1..8
    FORMS_CONTROL(Image, Image10)         // vertical title

    // Calendar.
    FORMS_CONTROL(Frame, Frame3)
    FORMS_CONTROL(MonthView, MonthView2)
    FORMS_CONTROL(MonthView, MonthView1)  // hidden, for date arithmetic

    // Entry panel.
    FORMS_ARRAY(Frame, Frame2)            // 1 entry_panel
    FORMS_ARRAY(Label, Label20)           // 0 time, 1 date, 2..4 captions, 5 "für", 7 duration
    FORMS_ARRAY(TextBox, Text20)          // 1 name, 2 reason
    FORMS_CONTROL(CheckBox, Check1)
    FORMS_CONTROL(ComboBox, Combo1)
    FORMS_ARRAY(CommandButton, Command4)  // 1 "Abbrechen", 2 "Übernehmen"
    FORMS_CONTROL(CommandButton, Command10)
    FORMS_CONTROL(Label, Label21)         // hidden preview of the name
    FORMS_CONTROL(Frame, Frame12)         // refresh_panel
    FORMS_CONTROL(CommandButton, Command3)
    FORMS_CONTROL(Label, Label26)
    FORMS_CONTROL(Label, Label24)

    // Search panel.
    FORMS_CONTROL(Frame, Frame8)
    FORMS_CONTROL(Image, Image18)
    FORMS_CONTROL(Image, Image19)
    FORMS_CONTROL(Shape, Shape5)
    FORMS_CONTROL(Shape, Shape6)
    FORMS_ARRAY(OptionButton, Option1)    // 1 begins with, 2 contains
    FORMS_CONTROL(TextBox, Text1)
    FORMS_CONTROL(CommandButton, Command8)
    FORMS_CONTROL(ListBox, List3)
    FORMS_CONTROL(Label, Label17)

    // Past-records view.
    FORMS_CONTROL(Frame, Frame4)
    FORMS_CONTROL(Image, Image3)
    FORMS_CONTROL(Shape, Shape3)
    FORMS_CONTROL(Line, Line14)
    FORMS_ARRAY(Label, Label14)           // 0 "Anzahl Termin-Dateien :", 1 the number
    FORMS_CONTROL(DirListBox, Dir1)
    FORMS_CONTROL(FileListBox, File1)
    FORMS_CONTROL(ListBox, List2)
    FORMS_CONTROL(ListBox, List1)
    FORMS_CONTROL(Label, Label7)
    FORMS_ARRAY(CommandButton, Command1)  // 1 "Löschen", 2 "Öffnen", 3 "Schliessen"

    // Lock-range frame (Frame5 2) and its scope options (Frame5 3).
    FORMS_ARRAY(Label, Label22)           // 0 title, 1 "von ", 2 "bis", 3 "permanent  für:",
                                          // 4..6 explanations of the scopes
    FORMS_ARRAY(Label, Label23)           // 1 start time
    FORMS_ARRAY(ComboBox, Combo2)         // 1 end times, 2 week count
    FORMS_ARRAY(OptionButton, Option2)    // 1 "Wochen", 2 "  immer"
    FORMS_ARRAY(OptionButton, Option3)    // 1 this column, 2 the group's columns, 3 all groups
    FORMS_ARRAY(CommandButton, Command6)  // 1 confirm, 0 close

    // Message panel.
    FORMS_CONTROL(Frame, Frame14)
    FORMS_CONTROL(Label, Label27)
    FORMS_ARRAY(TextBox, Text5)           // 0 the log, 1 the message being written
    FORMS_ARRAY(CommandButton, Command12) // 1 send, 2 close

    // Timers.
    FORMS_CONTROL(Timer, Timer1)          // clock and autosave, 60000 ms
    FORMS_CONTROL(Timer, Timer2)          // recall check, then search-hit blinking
    FORMS_CONTROL(Timer, Timer3)          // blinking colon, 600 ms

    // Menu bar.
    FORMS_CONTROL(Menu, mnudatei)
    FORMS_CONTROL(Menu, mnuspeichern)
    FORMS_CONTROL(Menu, mnudruck)
    FORMS_CONTROL(Menu, mnuende)
    FORMS_CONTROL(Menu, mnuextras)
    FORMS_CONTROL(Menu, mnuex_erinner)
    FORMS_CONTROL(Menu, mnuex_overview)
    FORMS_CONTROL(Menu, mnuex_mess)
    FORMS_CONTROL(Menu, mnuex_ein)
    FORMS_CONTROL(Menu, mnusuchen)
    FORMS_CONTROL(Menu, mnuex_twoch)
    FORMS_CONTROL(Menu, Trennlinie1)
    FORMS_CONTROL(Menu, mnuex_praxis)
    FORMS_CONTROL(Menu, mnuex_passwort)
    FORMS_CONTROL(Menu, Trennlinie2)
    FORMS_CONTROL(Menu, mnualte)
    FORMS_CONTROL(Menu, mnuusb)
    FORMS_CONTROL(Menu, mnubackup)
    FORMS_CONTROL(Menu, trennlinie3)
    FORMS_CONTROL(Menu, mnu_up)
    FORMS_CONTROL(Menu, mnubezug)
    FORMS_CONTROL(Menu, mnu_bv1)
    FORMS_CONTROL(Menu, mnu_bv2)
    FORMS_ARRAY(Menu, mnu_5)              // 0 "         Bild"
    FORMS_ARRAY(Menu, mnubild)            // 1, 15, 17, 18, 22, 24, 27, 99
    FORMS_CONTROL(Menu, mnuhilfe)
    FORMS_CONTROL(Menu, mnuhilfe_hb)
    FORMS_CONTROL(Menu, mnuhilfe_kurz)
    FORMS_CONTROL(Menu, mnuhilfe_feat)
    FORMS_CONTROL(Menu, mnu_soft)

    // Popup menus (hidden top-level menus).
    FORMS_CONTROL(Menu, mnumaus)          // field_popup
    FORMS_ARRAY(Menu, maus)               // 1..10
    FORMS_CONTROL(Menu, mnumaus2)         // column_popup
    FORMS_ARRAY(Menu, maus2)              // 0..5
    FORMS_CONTROL(Menu, mnumaus3)         // day_popup
    FORMS_CONTROL(Menu, maus3)

public:
    // --- layout ---
    // Lays the window out for the format that `screen_inches` names ("start": measure the
    // screen first and apply the saved format, or for this session the largest smaller one
    // that fits when the saved one's window does not).
    void check_format();
    // The measured width above which a screen-format entry is offered; 0 for entries that
    // are always offered or never.
    static int format_threshold(int inches);
    // The diagonal of the largest format up to `inches` whose entry is offered for a
    // measured screen of w x h twips and whose window is no higher than h; 15 when none.
    static int fitting_format(int inches, double w, double h);

    // --- week display ---
    // weeks 99: renumbers the six-week pattern table from the current week. Otherwise
    // writes into key the week_key of the week `weeks` weeks after the shown one.
    void ber_kw(int weeks, QString& key);
    // Sets last_week_key, the upper bound of the navigation window.
    void grenzen();
    // Shows the week of key ("" the current week); writes "999" into key when the week lies
    // outside the navigation window.
    void anzeigen_kw(QString& key);
    // Fills the week strip, month labels, year digits, duration list and cell fonts.
    void anzeigen_rest();
    void Label6_Click(int index);  // 1..60 a strip box; 101 and above a search jump
    void Label50_Click(int index); // month label 1..12

    // --- day columns ---
    // Lays out the columns of day 1..7 from its shown_day_code, or with 99 of all seven days
    // with the column thirds and holiday labels; then the header captions of every day.
    void label_width(int day);
    // The current group's column names in the headers; "<" in a header too narrow for one.
    void header_captions();
    // Completes shown_day_code for the shown week (day_code, then the week's row of the
    // six-week pattern table), recounts the open days and lays out frames and columns.
    void dayopen();
    // Column headers: a click opens or closes the column, a right click opens the column popup.
    void Label11_MouseDown(int index, int button, int shift, double x, double y);
    void Label12_MouseDown(int index, int button, int shift, double x, double y);
    void Label13_MouseDown(int index, int button, int shift, double x, double y);
    // Day button (header picture d or collapse button 7 + d): collapses or restores day d.
    void Image4_MouseDown(int index, int button, int shift, double x, double y);
    // The strip of a collapsed day: as its day button.
    void Image12_MouseDown(int index, int button, int shift, double x, double y);
    // Stores the displayed state of the seven days into the shown week's pattern-table row.
    void pe_save();
    // Gives the pattern table the week numbers `weeks`; each stored row moves with its week,
    // rows of weeks that left the table are dropped.
    void renew_pattern_weeks(const int (&weeks)[6]);
    // Column header of column 1..3 of day d (Label11, Label12, Label13).
    forms::Label& column_header(int day, int column);
    // First row of the pattern table whose week is the shown week; 0 when none.
    int pattern_row();
    // open_day_count and closed_day_count from character 1 of the shown_day_codes.
    void count_open_days();
    // Hands the mouse events of the column headers and day buttons to their handlers.
    void wire_day_columns();
    void column_header_down(int column, int day, int button, const QString& tag);

    // --- cell drawing ---
    // Clears the visible cells and marks the slots outside the opening hours.
    void sprechzeiten();
    // Writes the shown week of current_group into the cells with their kinds, opens the
    // columns that show entries, then lays the day columns out (dayopen).
    void termdarst();
    // Colours every cell by its kind; any mode but 2 also colours the column headers.
    void label_BC(int mode);
    // The back colour label_BC gives cell `index` of group column 1..3 by its tag.
    forms::Colour kind_colour(int column, int index);
    // After a command changed day 1..7 of planner column `column` in the shown week: that day
    // column built again from the store (continuation slots included) and, in the shown
    // group, its cells drawn as the redisplay chain draws them. The highlighted row keeps
    // its highlight; its saved colours take the new picture.
    void redraw_day(int column, int day);
    // How a caller ends the redisplay chain (sprechzeiten, termdarst, label_BC, lies_qb).
    // Every end leaves the saved colours those of the highlighted row's fresh cells.
    enum class RedisplayEnd {
        week_buttons,    // also group change, network refresh: label_BC(2), highlight on row 1
        week_strip,      // also month labels, search jump: label_BC(2), highlighted row saved
        scrolling,       // label_BC(2), highlighted row saved
        full,            // past week, reload, start-up: label_BC(1), highlighted row saved
                         // (the start-up and reload put the highlight on row 1 first)
        settings_change, // neustart: label_BC(1), highlighted row saved
        screen_format,   // the shown week's grid rebuilt from the store, label_BC(1),
                         // highlight on row 1
        merged_save,     // a command's save that took in another station's week file:
                         // label_BC(2), the highlight stays on its row
    };
    void redisplay_chain(RedisplayEnd end);

    // Row highlight and hover panel.
    int highlight_row = 1; // grid row 1..visible_rows carrying the row highlight
    // row <= 100 saves the back colours of that row's 21 cells into colour_settings(1..21);
    // row > 100 writes row - 100 back, saves that row and paints it as the highlighted row.
    void lies_qb(int& row);
    // Moves the highlight to the row of index (a cell_index or a row; reduced in place).
    void querbalken(int& index);
    // A cell of the highlighted row in the highlight colour; on a sub station, whose grid
    // hides names, its text in that colour too.
    void paint_highlight(forms::Label& cell);
    // Fills and places the hover panel for cell index of column 1..3; x in twips in the cell.
    void tooltip(int column, int index, double x);
    // The row of cell_index (or row) index has a time on the axis (rows below a short day
    // have none and take no hover or click).
    bool row_has_time(int index);
    void Label1_MouseMove(int index, int button, int shift, double x, double y);
    void Label2_MouseMove(int index, int button, int shift, double x, double y);
    void Label3_MouseMove(int index, int button, int shift, double x, double y);
    void Label5_MouseMove(int index, int button, int shift, double x, double y);
    // The last-appointment popup goes away when a drag passes over it, when it is clicked
    // and when the mouse moves over it.
    void Frame15_DragOver(forms::Control& source, double x, double y, int state);
    void Frame15_Click();
    void Frame15_MouseMove(int button, int shift, double x, double y);

    // Time axis: turns the scroll bar's position into the first minute shown and redraws.
    void VScroll1_Change();
    // The two views share the time axis: when the other view moved it, the scroll bar goes
    // to the value at which its own scrolling shows day_grid(4) first, the value the bar
    // reaches moving down or up as the axis moved, without a change event of its own.
    void VScroll1_to_axis(bool moved_down);
    // Puts `bar` at `value` (its maximum raised when below) without its change event.
    static void set_bar_quietly(forms::VScrollBar& bar, int value);
    // Hands the events of the cells, time labels, scroll bar and popup to their handlers.
    void wire_cell_drawing();


    // --- start-up ---
    // The program's start-up: defaults, password, holidays, settings, layout, the year of
    // week files, the first drawing of the current week, clock, placement.
    void Form_Load() override;
    // English captions when ui_language is not "deu".
    void Form_Activate() override;
    void Form_Deactivate() override;
    // Hides the hover panel and the time box: what they showed is no longer under them.
    void hide_hover();
    // Closing the main window saves and runs "Beenden"; it closes only in form_call_mode 99.
    void Form_Unload(int& cancel) override;
    // Rebuilds the week view after a settings change (the shown week's grid from the store).
    void neustart();
    // Loads the one-year window of week files again and shows the current week.
    void reload();
    // Menus and refresh panel for the single-user or the network edition.
    void typofliz();
    // Hides the lock scope "alle Gruppen" when fewer than 4 columns are in use.
    void gruppen_spez();
    // The lock-range panel: end times cleared, week counts 1..50 with the first selected.
    void frame_sperren();
    void anabmelden(int mode); // does nothing
    int search_mode = 1;           // name search: 1 begins with, 2 contains
    bool startup_finished = false; // Form_Load has returned (the recall check waits for it)
    // Connects the menu items and timers of this area to their handlers.
    void wire_startup();

    // --- past-records view ---
    void mnualte_Click(); // opens the view on the data folder
    void mnuusb_Click();  // opens the view on a removable drive
    void Dir1_Change();
    void Command1_Click(int index); // 2 "Öffnen", 3 "Schliessen"
    void List2_DblClick();
    // Loads the week selected in List2 into its (lent) week slot and shows it.
    void oldview();
    void open_past_week();
    void close_past_records();
    void wire_past_records();

    // --- entry panel ---
    // Opens cell `cell` of group column 1..3 in the entry panel (only while form_call_mode
    // is 0 or below and no past week of a drive is shown); cell is reduced to its row.
    void lieszeit(int column, int& cell);
    // Key filter of the name (1) and reason (2) fields; a refused key becomes 0.
    void Text20_KeyPress(int index, int& key_ascii);
    // Enter, Up, Down move between the fields; F1 and F2 bring back the last texts.
    void Text20_KeyUp(int index, int& key_code, int shift);
    // Text that reached an open field without the key filter (pasted) is cleaned as the
    // filter would have done and counts as typing.
    void Text20_Change(int index);
    void Combo1_Click();
    // 1 "Abbrechen" discards the open entry, 2 "Übernehmen" hands a changed one to the store.
    void Command4_Click(int index);
    // Empties, locks and closes the entry panel, paints the open row in the highlight colour
    // and gives the window back (only the time column while a past or search week is shown).
    void close_entry_panel();
    // Window lock: 1 enables the commands around the panels; 10 disables them but leaves the
    // day frames; any other value disables them all.
    void frm_sperren(int mode);
    // The week-grid cell `index` of group column 1..3 (Label1, Label2, Label3).
    forms::Label& week_cell(int column, int index);
    // Cell clicks and the day popup.
    void Label1_MouseDown(int index, int button, int shift, double x, double y);
    void Label2_MouseDown(int index, int button, int shift, double x, double y);
    void Label3_MouseDown(int index, int button, int shift, double x, double y);
    void Label1_Click(int index);
    void Label2_Click(int index);
    void Label3_Click(int index);
    void Label4_MouseDown(int index, int button, int shift, double x, double y);
    void maus3_Click();
    // Hands the events of the cells, day headers, day popup and entry panel to their handlers.
    void wire_entry_panel();
    bool entry_changed = false; // the open entry was edited
    int day_popup_day = 0;      // the day 1..7 whose header opened the day popup

    // --- delete ---
    // The field popup: enables its entries for the kind of the selected cell and opens it.
    void popmenu4();
    void maus_Click(int index);   // entry 1..10 of the field popup
    void maus_lupe();             // hover information off or on
    void maus_abbrechen();        // closes an open entry, drops a pending move
    // Shows the time of row `cell` next to the mouse (x in twips inside the cell).
    void tool_zeit(int column, int cell, double x);
    // Deletes the appointment of the selected cell (with the confirmation when it is on).
    void maus_löschen();
    // Hands the Click of the field popup's entries to maus_Click.
    void wire_field_popup();

    // --- navigation, name search, person list, help menus ---
    void Command5_Click(int index); // 0 "Heute", 1 back, 2 forward, 3 search, 4 weekday view
    void Command2_Click(int index); // group button 1..6
    // Hands the Click of the week and group buttons to their handlers.
    void wire_navigation();
    // Name search panel.
    void mnusuchen_Click();          // opens it
    void Option1_Click(int index);   // 1 begins with, 2 contains
    void Text1_KeyPress(int& key_ascii);
    void Text1_Change();             // trims the letters and searches again
    void patfind();                  // appends the hits to List3
    void List3_Click();              // shows the clicked hit
    void Command8_Click();           // "schliessen"
    void stop_hit_blinking();        // the blinking hit cell gets its saved colour back
    bool hit_cell_blinking = false;
    // Entry 9 of the field popup: the person list of the selected cell, centred over this window.
    void show_person_list();
    void wire_name_search();
    // Menu entries: the ordering picture, the help documents, the weekday view.
    void mnu_bv2_Click();
    void mnuhilfe_hb_Click();
    void mnuhilfe_kurz_Click();
    void mnuhilfe_feat_Click();
    void mnu_soft_Click();
    void mnuex_twoch_Click();
    // Opens the document `file` of the program folder (name without regard to case) through
    // the desktop; nothing when it is missing.
    void help_document(const QString& file);
    // What "Beenden" compares: whether the start-up found a settings file, and the screen
    // format with the window state at the end of the start-up.
    void remember_startup_settings();
    bool settings_changed_since_startup() const;
    bool settings_file_found = false;
    QString startup_screen_format;
    void wire_menu_bar();
    // --- move and insert, locks, renaming ---
    // "Termin verschieben": the appointment of the selected cell into move_buffer.
    void maus_verschieben();
    // "Termin verschieben/einsetzen": the buffered appointment into the selected cell.
    void maus_einsetzen();
    // Locks of scope 1 the selected field, 2 a column's day, 3 a day in all columns, 5 the
    // lock-range frame's range; flag 0 locks, 1 unlocks and comes back holding the planner
    // column of the selection.
    void feldsperren(int scope, int& flag);
    void sperre_f5(int mode);       // opens the lock-range frame: 0 lock, 1 unlock
    void Command6_Click(int index); // the frame's buttons: 1 confirm, 0 close
    void maus2_Click(int index);    // the column popup's entries 0..5
    int lock_frame_mode = 0;        // the frame was opened for locking (0) or unlocking (1)
    QList<int> lock_changed_columns; // planner columns whose shown day the last lock changed
    // Hands the column popup's entries and the frame's buttons to their handlers.
    void wire_locks();
    // Renaming: a right click on a group button opens the name box for the group; changename
    // for the column selected_column of the shown group over day column selected_cell.
    void Command2_MouseDown(int index, int button, int shift, double x, double y);
    void changename();
    void Command11_Click(int index); // 1 "übernehmen", 2 "abbrechen"
    void Text11_KeyPress(int& key_ascii); // Enter moves on to "übernehmen"
    void wire_renaming();

    // --- menus and timers ---
    void mnuspeichern_Click(); // "Daten  speichern"
    void mnuende_Click();      // "Beenden"
    void mnu_up_Click();       // ">>Updaten<<"
    void mnubild_Click(int index); // screen format
    // Window captions of the main window and the weekday view.
    void formname();
    // Menus of a client (and a "sub") station.
    void einstellsub();
    // Main message n (1 run-time error with text, 2 display mode changed, 3 recall due);
    // n receives the answer.
    void message(int& n, const QString& text);
    void Timer1_Timer(); // clock, autosave counter, autosave
    void Timer2_Timer(); // recall check on the first tick, then the search hit blinks
    void Timer3_Timer(); // the clock's colon
    bool blink_toggle = false;

    // --- network edition: refresh button and message panel ---
    void Command3_Click();     // "Termine aktualisieren": netz.routine1
    void mnuex_mess_Click();   // "Nachricht absetzen": opens the message panel
    void Text5_KeyDown(int index, int& key_code, int shift); // leaves the grey "Text"
    void Command12_Click(int index); // 1 sends the message, 2 closes the panel
    void wire_network();

    // --- weekday view ---
    // "Termin über Wochentag": the weekday view shown for the current group, this window hidden.
    void open_weekday_view();
    // --- printing and day overview ---
    void mnudruck_Click(); // "Termindaten  drucken": the print dialog, loaded afresh
    void mnuex_overview_Click(); // "Terminübersicht  Heute": the day overview of today's weekday
    void wire_printing();  // connects the menu entries of this area
    // --- settings dialog, password dialog and version window (menus) ---
    void mnuex_ein_Click();      // "Einstellungen"
    void mnuex_praxis_Click();   // "Firmenname / Praxisnamen ändern"
    void mnuex_passwort_Click(); // "Passwort ändern"
    void mnu_bv1_Click();        // "Version"
    void wire_settings_menus();

    // --- recall list and backup (recall_backup/) ---
    void Command10_Click();      // "erinnern": the open appointment onto the recall list
    void mnuex_erinner_Click();  // "Erinnerungsliste öffnen"
    void mnubackup_Click();      // "Datensicherung / Backup"
    // Connects the entry panel's recall button, the recall and backup menu items, the
    // start-up's recall check and the drive view's search.
    void wire_recall_backup();

protected:
    void design() override;

private:
    void wire_events(); // connects the controls' events to their handlers
    void measure_screen();
    void apply_layout();
};

MainForm& main_instance();
inline MainForm& main = main_instance();

} // namespace planner

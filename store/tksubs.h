#pragma once
// The window `tksubs`: mainly a container of procedures that other windows call.
#include "platform/forms/form.h"
#include "platform/vb/integer.h"
#include <QVariant>
#include <array>
#include <functional>

namespace planner {

class TksubsForm : public forms::Form {
public:
    TksubsForm();

    // --- controls ---
    FORMS_CONTROL(Label, Label1) // "Daten werden gespeichert !"
    FORMS_CONTROL(Image, Image1)
    FORMS_CONTROL(Image, Image2)
    FORMS_CONTROL(Timer, Timer1) // 2000 ms, disabled
    // Hidden labels whose design colours are the cell palette.
    FORMS_CONTROL(Label, Label30)
    FORMS_CONTROL(Label, Label31)
    FORMS_CONTROL(Label, Label32)
    FORMS_CONTROL(Label, Label33)
    FORMS_CONTROL(Label, Label34)
    FORMS_CONTROL(Label, Label35)

    // --- procedures ---

    // --- messages and time text ---
    // Shows planner message `number` modally; p is the caller's text (message 11: the time
    // in its first five characters, the count after them). number receives the answer.
    void message(int& number, const QString& p);
    // Line slots 1..8 of a planner message (0 unused).
    using MessageLines = std::array<QString, 9>;
    // Time text and minutes: an empty text receives the "hh:mm" of the minutes; a non-empty
    // text sets the minutes. The text is trimmed of blanks either way.
    void timechange(QString& text, int& minutes);
    void timechange(QString& text, vb::Integer& minutes);
    void timechange(QString& text, double& minutes);
    void timechange(QString& text, float& minutes);
    // Stacks the month labels of the week strip (main.Label50), beginning with `month`.
    void sortmon(int month);

    // --- week files and grids ---
    // Writes week files from year_records: with column 0 and week 0 every dirty (column,
    // week slot) of the store, otherwise the file of that one column and week slot. The year
    // is always the week-year the store holds in that slot (the given year only for a slot
    // outside the loaded window). A failed write is reported with the file name and leaves
    // the dirty mark and data_changed set.
    void docsave(int column, int week, int year);
    // Builds week_records for week slot `week` (all columns).
    void docnachpw(int week);
    // Adds weekday `day` of week slot `week` to week_records2 under view week `view_week`
    // for the three columns of weekday_view_group.
    void docnachpw2(int week, int day, int view_week);
    // Writes week_records(column, day, .) back into year_records(column, week, day, .).
    void pwnachdoc(int week, int day, int column);
    // Builds week_records(column, day, .) again from year_records(column, week, day, .), as
    // docnachpw builds it.
    void rebuild_day(int week, int day, int column);
    // Makes the day list of (column, week, day) dense from entry 1 again.
    void doc_aufrücken(int column, int week, int day);
    // Rebuilds slot_status from the opening hours and the time model.
    void write_sz();

    // --- settings file ---
    // Reads "tk.ini" into the variables (each record checked by itself; a damaged or missing
    // record takes its default); without the file shows planner message 1 and sets the
    // defaults. Creates the data folder when missing, then refreshes the week view's column
    // headers, time axis and time-axis scroll bars (only once main is loaded).
    void iniladen();
    // The defaults of the settings file.
    void init_basic();
    // A screen format as read from a file: one the menu offers ("15", "17", "18", "22",
    // "24", "27", optionally followed by the window-state digit), else "180".
    static QString valid_screen_format(const QString& text);

    // --- time axis ---
    // Sets the first minute shown (day_grid(4)) and labels the 17 rows of the time axis of
    // the main window and of the weekday view from it, up to the day end.
    void zeitbalken(int start);

    // --- group captions and colours ---
    // cell_palette(1..12) from the palette labels, column_colour from the swatches
    // einstell.Label3(column_colour_index), the continuation marker.
    void farben();
    // The column names of current_group in the column headers of all seven days.
    void docinlabels();
    // The group names on the group buttons of the main window and the weekday view; the
    // buttons of the groups in use enabled.
    void gruppen();

    // --- loading a cell ---
    // Fills the entry panel from the slot of open_cell in week_records: time box, name,
    // reason, duration list, "Doppel-Termin"; starts from the panel's reset state and
    // unlocks both text fields.
    void eingabe(const QString& time_text);
    // The appointment of the open slot that the entry panel loads and stores back: the slot's
    // first entry as its own entry (one off the slot grid with its own start and text).
    QString open_entry() const;
    // The start minute the panel's appointment keeps: an appointment's own, otherwise (a
    // free slot, a lock, a continuation) the open slot's.
    static int own_start(const QString& entry);

    // --- storing an appointment ---
    // Stores what the entry panel holds into the open cell (open_cell) of the shown week:
    // refuses a reason without a name (message 10, result 2: the panel stays open), deletes
    // when the name was cleared, checks the slots a long entry covers (messages 9, 11, 12,
    // 13; 13 refuses with result 1), writes continuation slots, shortens and lengthens long
    // appointments, writes the day back and draws the day column as a rebuild does (redraw_day).
    // The caller passes result empty; it is left empty when the entry was stored.
    void termsave(QVariant& result);

    // The entry termsave is storing: the open cell's place and what the panel holds.
    struct StoreEntry {
        int column = 0;        // planner column
        int day = 0;           // 1..7
        int slot = 0;          // the open cell's slot
        int start = 0;         // the start minute stored: the open appointment's own
        int last_day_slot = 0; // the slot that starts at the day end
        int slots = 1;         // slots the entry covers
        int kind = 1;          // entry kind 1..4
        QString text;          // name, "|" and the reason; "#" and the duration once added
        QString caption;       // the name as the cell shows it (no-break spaces)
        QString duration;      // the chosen duration text
        QString behind;        // appointments joined behind it, kept when it was deleted first
    };
    // Writes the open slot and the week's dirty mark; with write_back also writes the day back.
    // False when a shown past week ends the store there.
    bool store_first_slot(const StoreEntry& e, bool write_back);
    // Writes the entry's day back into the year store. While a past week is shown
    // (view_change_state 1 or 2) it only marks the view changed (2) and gives false: the store
    // ends there. A day that would hold more entries than a day list can is not written:
    // false and day_full set (termsave then puts the day back as it was and refuses).
    bool write_day_back(const StoreEntry& e);
    bool day_full = false;
    // Span check over slots first..last of the entry's day: messages 9, 11, 12 (warnings)
    // and 13 (false: refused). No message while quiet_flag is set.
    bool span_walk(const StoreEntry& e, int first, int last);
    // Continuation slots over first..last (not past the day's last slot): a free slot becomes
    // a pure continuation, a one-slot appointment the second appointment of a kind-4 slot,
    // any other slot stays; the day is written back. False when a shown past week ends the
    // store there.
    bool write_continuations(const StoreEntry& e, int first, int last);
    // The open long appointment `cell` with the entry's duration: the same (first slot
    // rewritten), shorter (deleted quietly and written again) or longer (the added slots
    // walked, then continued). Sets result 1 when the walk refuses. False when nothing more
    // is to be done.
    bool change_duration(StoreEntry& e, const QString& cell, QVariant& result);
    // Deletes the open cell's appointment through the delete rule without a confirmation.
    // Appointments joined behind it (two stations booked the slot) go into e.behind, and the
    // slot is left free for the entry stored in its place.
    void quiet_delete(StoreEntry& e, QVariant& result);

    // --- save window ---
    // Acts only in form_call_mode 66, 88 and 199: saves the dirty weeks and the settings,
    // then starts the 2-second timer. When the save failed the window says so; on the way
    // to the end the user chooses to save again or to end anyway.
    void Form_Load() override;
    // 199 starts the updater, 99 ends the program, otherwise the window closes.
    void Timer1_Timer();
    // The data as the save window writes them: the dirty weeks, then the settings file when
    // marked. False when something stayed unsaved.
    bool save_all();

protected:
    void design() override;
};

TksubsForm& tksubs_instance();
inline TksubsForm& tksubs = tksubs_instance();

} // namespace planner

#pragma once
// The planner's program-wide variables: the year store, the week grids, the time model,
// opening hours, day patterns, groups, run-time flags, colours and settings texts.
// Every window reads and writes them directly by name. Named single elements have an
// accessor of that name returning a reference to the element.
#include "platform/vb/vb.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <span>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace planner {

// Colours are colour numbers held in 32-bit elements.
using Long = std::int32_t;

// ---- year store ------------------------------------------------------------------------------

// year_records(column 0..18, week slot 0..53, day 0..7, entry 0..150): strings, indexed like a
// fixed array (an index outside raises error 9), kept compactly: per (column, week, day) only
// the elements up to the last non-empty one exist. Each day list is dense from entry 1;
// (c, w, 0, 0) = "1" is the dirty mark of column c in week slot w.
class YearRecords {
public:
    static constexpr int max_column = 18;
    static constexpr int max_week = 53;
    static constexpr int max_day = 7;
    static constexpr int max_entry = 150;

    // One element, read as QString and assigned like one. Take a copy as `QString s = ...`:
    // `auto` would keep the proxy, and assigning to it would write into the store.
    class Ref {
    public:
        operator QString() const { return store_.get(c_, w_, d_, e_); }
        QString value() const { return store_.get(c_, w_, d_, e_); }
        bool isEmpty() const { return value().isEmpty(); }
        Ref& operator=(const QString& s)
        {
            store_.set(c_, w_, d_, e_, s);
            return *this;
        }
        Ref& operator=(const Ref& other) { return *this = other.value(); }
        friend bool operator==(const Ref& a, const QString& b) { return a.value() == b; }

    private:
        friend class YearRecords;
        Ref(YearRecords& store, int c, int w, int d, int e) : store_(store), c_(c), w_(w), d_(d), e_(e) {}
        YearRecords& store_;
        int c_, w_, d_, e_;
    };

    YearRecords();

    Ref operator()(int c, int w, int d, int e)
    {
        check(c, w, d, e);
        return Ref(*this, c, w, d, e);
    }
    QString operator()(int c, int w, int d, int e) const { return get(c, w, d, e); }
    QString get(int c, int w, int d, int e) const;
    void set(int c, int w, int d, int e, const QString& s);

    // Bounds of dimension 1..4 (0 and 18, 53, 7, 150); another dimension raises error 9.
    int lbound(int dim) const;
    int ubound(int dim) const;

    // Erase: every element becomes "" (the week-slot years stay).
    void reset();
    // Every element of (c, w), the dirty mark included, becomes "".
    void clear_week(int c, int w);
    // Entries of the day list of (c, w, d): those before the first empty one, at most 150.
    int count(int c, int w, int d) const;
    // The dirty mark of (c, w) is not empty.
    bool is_dirty(int c, int w) const;

    // ISO week-year held in week slot w 1..53; 0 for a slot outside the loaded window.
    int slot_year(int w) const;
    void set_slot_year(int w, int year);
    // Fixes the slots for the 52 consecutive ISO weeks that start with the week holding
    // `first_day` (last week): each in the slot of its week number; other slots get 0.
    void set_slot_years(const QDate& first_day);
    void clear_slot_years();

    // Heap bytes held by the entries (for measurements).
    std::size_t memory_bytes() const;
    // Gives back the spare room that growing lists keep (after a load).
    void squeeze();
    // Where the loader writes an element's characters in place: as Latin-1 bytes into `bytes`
    // while the day list is kept one byte a character, otherwise as UTF-16 into `chars`.
    struct Place {
        char* bytes = nullptr;
        QChar* chars = nullptr;
        explicit operator bool() const { return bytes || chars; }
    };
    // Adds element e of (c, w, d), `size` characters long, after the last one there (e past the
    // last element; the elements between stay empty) and returns where its characters go: the
    // loader writes an entry in place. `latin1`: every character of the element is below
    // U+0100 (else the list turns wide). Error 9 outside the bounds; nothing (nothing added)
    // when e is not past the last element.
    Place add(int c, int w, int d, int e, qsizetype size, bool latin1);
    // Room for `entries` entries of (c, w, d) in all and `more` characters beyond those there.
    void reserve(int c, int w, int d, int entries, qsizetype more);
    // Elements of (c, w, d) held, the empty ones before the last included (0 when none).
    int held(int c, int w, int d) const;
    // `entries` new elements of (c, w, d) after its last one (after an empty element 0 when it
    // holds none), `chars` characters in all, taken in one go; `latin1` as for add(). The
    // loader writes them in place: their characters one after the other from `text`, and the
    // end of each, counted in characters from the start of the list's text (`base` is where
    // `text` begins), into ends[0..entries-1].
    struct Room {
        Place text;
        quint32* ends = nullptr;
        quint32 base = 0;
    };
    Room append(int c, int w, int d, int entries, qsizetype chars, bool latin1);
    // The day list of (c, w, d) as held, for reading many elements without copying them: its
    // characters (Latin-1 bytes, or UTF-16 when `wide`), shared, so that a later change to the
    // list leaves this copy as it was; and where each element ends, in characters (element e
    // runs from ends[e - 1], 0 for e = 0, to ends[e]), valid until the list next changes.
    struct Held {
        QByteArray text;
        std::span<const quint32> ends;
        bool wide = false;
    };
    Held held_list(int c, int w, int d) const;

private:
    static void check(int c, int w, int d, int e);
    static std::size_t slot(int c, int w, int d);
    // The elements of one (c, w, d): their texts one after the other, and where each ends (in
    // characters). The text is Latin-1, one byte a character, until a character at or above
    // U+0100 reaches the list; from then on (until the list is emptied) UTF-16.
    struct List {
        QByteArray text;
        std::vector<quint32> ends;
        bool wide = false;
        qsizetype unit() const { return wide ? 2 : 1; }
        qsizetype size() const { return text.size() / unit(); }
        qsizetype begin(std::size_t e) const { return e == 0 ? 0 : qsizetype(ends[e - 1]); }
        // `chars` more characters at the end (not yet written): where they go.
        Place grow(qsizetype chars);
        void widen();
    };
    std::vector<List> lists_;
    std::array<int, max_week + 1> slot_years_{};
};

extern YearRecords year_records;

inline int week_slot_year(int w) { return year_records.slot_year(w); }
inline void set_week_slot_year(int w, int year) { year_records.set_slot_year(w, year); }
inline void set_week_slot_years(const QDate& first_day) { year_records.set_slot_years(first_day); }

// planner_column 1..18 of column 1..3 of group 1..6.
inline int planner_column(int group, int column) { return (group - 1) * 3 + column; }

// ---- week grids ------------------------------------------------------------------------------

extern vb::Array<QString, 3> week_records;  // (column 0..18, day 0..7, slot 0..150)
extern vb::Array<QString, 3> week_records2; // (column 0..18, view week 0..7, slot 0..150)
extern vb::Integer weekday_view_group;      // group 1..6 of the weekday view; 0 until chosen

// ---- time model, opening hours, slot status, day patterns -------------------------------------

// (1) slot length, (2) day start, (3) day end, (4) first minute shown, (5) current week,
// (6) shown week, (7) current year, (8) year of the shown week, (9) today's weekday 1..7.
extern vb::Array<vb::Integer, 1> day_grid; // 0..20

// (d, 5..8) morning open/close, afternoon open/close of weekday d; layout values below.
extern vb::Array<Long, 2> opening_hours; // (0..7, 0..10)
inline Long& open_day_count() { return opening_hours(0, 1); }
inline Long& closed_day_count() { return opening_hours(0, 2); }
inline Long& open_day_width(int n) { return opening_hours(n, 0); }
inline Long& day_right_edge(int d) { return opening_hours(d, 2); }

extern vb::Array<vb::Integer, 2> slot_status; // (day 0..7, slot 0..150): 6 outside, 0 inside

extern vb::Array<QString, 2> day_patterns; // (0..7, 0..10)
inline QString& settings_changed_mark() { return day_patterns(0, 0); }
inline QString& day_code(int d) { return day_patterns(d, 9); }
inline QString& shown_day_code(int d) { return day_patterns(d, 8); }
inline QString& pattern_week(int k) { return day_patterns(0, k); }
inline QString& week_column_pattern(int d, int k) { return day_patterns(d, k); }

// ---- groups, flags, texts ----------------------------------------------------------------------

// (g, 0) name of group g, (g, 1..3) its column names; (0, 0) the number of groups as text.
extern vb::Array<QString, 2> group_table; // (0..6, 0..3)

extern vb::Array<vb::Integer, 1> state_flags; // 0..20
// (0) cell_index of the open cell, (1) its column, (2) its day, (3) its start minute.
vb::Integer& open_cell(int i);
inline vb::Integer& info_mode() { return state_flags(4); }
inline vb::Integer& view_mode() { return state_flags(5); }
inline vb::Integer& view_change_state() { return state_flags(7); }
inline vb::Integer& quiet_flag() { return state_flags(10); }
inline vb::Integer& delete_warning() { return state_flags(11); }
inline vb::Integer& lock_marking() { return state_flags(12); }
inline vb::Integer& move_pending() { return state_flags(15); }
inline vb::Integer& recall_add_mode() { return state_flags(20); }

extern vb::Array<QString, 1> string_settings; // 0..20
inline QString& practice_name() { return string_settings(0); }
// i = 1 the name text (element 11), i = 2 the reason text (element 12).
QString& last_entry_texts(int i);
inline QString& continuation_marker() { return string_settings(15); }
inline QString& font_size_code() { return string_settings(16); }
inline QString& shown_monday() { return string_settings(17); }

extern vb::Array<QString, 1> network_settings; // 0..10
inline QString& edition_flag() { return network_settings(0); }
inline QString& last_sync_time() { return network_settings(1); }
inline QString& station_role() { return network_settings(2); }
// A "sub" station shows no name of a booking already made, only what its own user types.
inline bool names_hidden() { return station_role() == u"sub"; }
// The hover panel switched back on after a change of view; it stays off where names are hidden.
inline void hover_info_on() { info_mode() = names_hidden() ? 0 : 1; }
inline QString& message_log() { return network_settings(10); }

extern vb::Array<QString, 1> run_marks; // 0..10
inline QString& first_week_key() { return run_marks(2); }
inline QString& last_week_key() { return run_marks(3); }
inline QString& view_only_mark() { return run_marks(5); }
// The week slot that the past-records view borrowed for a past week (0 none): no save writes
// it until it is given back (dateien.give_back_lent_slot).
extern int lent_week_slot;

// ---- run-time words ------------------------------------------------------------------------------

extern vb::Integer form_call_mode;
extern vb::Integer data_changed; // true -1, false 0
extern vb::Integer message_answer;
extern vb::Integer column_count;
extern vb::Integer visible_rows;
// (0) source group, (1) week slot, (2) day, (3) planner column 1..18, (4) cell_index,
// (5) number of slots, (6) first slot, (7) the first slot as the source held it,
// (11..160) the moved cell strings (room for a day's 150 slots).
extern vb::Array<QString, 1> move_buffer; // 0..160

extern vb::Integer current_group;   // 1..6
extern vb::Integer selected_cell;   // cell_index of the last clicked cell
extern vb::Integer selected_column; // 1..3

// The week view's cell_index: (day - 1) * 20 + row, day 1..7, row 1..visible_rows.
inline int cell_index(int day, int row) { return (day - 1) * 20 + row; }
// Day 1..7 of a cell_index: Int(index / 20) + 1.
inline int cell_day(int index) { return vb::int_div(index, 20) + 1; }
// Row of a cell_index (or of a row): reduced by 20 while above visible_rows.
inline int cell_row(int index)
{
    while (index > visible_rows)
        index -= 20;
    return index;
}

// ---- colours ---------------------------------------------------------------------------------------

extern vb::Array<Long, 1> cell_palette;    // 0..15, by kind digit
extern vb::Array<Long, 1> colour_settings; // 0..35
// i = 1..3: elements 25..27 and 28..30.
Long& column_colour(int i);
Long& column_colour_index(int i);

// ---- holidays, files, language ---------------------------------------------------------------------

extern vb::Array<QString, 2> holiday_list; // (0..25, 0..1): (k, 0) date, (k, 1) name

extern QString program_folder;
extern QString data_folder;
extern QString ui_language; // "deu" or "eng"

// ---- screen --------------------------------------------------------------------------------------

extern vb::Array<QString, 1> screen_settings; // 0..20
inline QString& last_search_line() { return screen_settings(1); }
inline QString& screen_inches() { return screen_settings(2); }
inline QString& screen_format() { return screen_settings(3); }
// The stored screen format while this session shows a smaller one, because the stored one's
// window does not fit the screen; empty when the session shows the stored one.
inline QString& stored_screen_format() { return screen_settings(4); }
// The screen format the settings are written with: the stored diagonal while the session
// shows a smaller one, followed by the session's window-state digit.
QString screen_format_to_store();

extern vb::Array<float, 2> screen_size;        // (0..5, 0..2): (1, 1) width, (1, 2) height
extern vb::Array<vb::Integer, 2> layout_table; // (0..60, 0..5)

// ---- lifecycle -----------------------------------------------------------------------------------

// Every variable empty or 0, the year store erased and its slot years cleared: the state
// before the start-up sets anything.
void clear_model();
// clear_model() and then the defaults: the basic settings (time model 15/480/1020/480,
// opening hours 480/720/720/1020, day codes "1100", group 1 names, screen format "180",
// column colour indexes 4/1/6, lock marking 1, 7 shown days) and the start-up values
// (ui_language "deu", 18 columns, 6 groups, station "master", group 1, 17 rows, info mode 1,
// practice name "Praxisname", the continuation marker, screen_inches "start",
// last_sync_time "01.01.2000").
void reset_model();

} // namespace planner

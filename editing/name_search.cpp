// The name search panel: opening, the letters box and its filter, the search over the year
// store, the jump to a hit with its blinking cell, and closing.
#include "editing/year_search.h"
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/time_text.h"
#include "store/core/week_grid.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"

#include <algorithm>
#include <memory>

namespace planner {

namespace {

constexpr forms::Colour group_button_white = 16777215;
// List3_Click acts only on list lines of exactly this length; any other line just stops the
// blinking and returns.
constexpr int hit_line_length = 70;
// Colour given back to the group button that stops being current when a hit in another group is
// opened in List3_Click.
constexpr int hit_key_length = 11;

// The hit lines of a search, each made when the list shows or reads it.
class HitLines : public forms::LineSource {
public:
    // Runs the search once, then fills the date table for every week slot and weekday, so line()
    // only has to index it; row and column 0 stay unused.
    HitLines(const QString& letters, NameHits::Match how) : hits_(letters, how)
    {
        for (int w = 1; w <= YearRecords::max_week; ++w)
            for (int d = 1; d <= 7; ++d)
                dates_[w][d] = slot_date(w, d);
    }
    int count() const override { return hits_.count(); }
    // Builds each line on demand. The planner column splits into group and group column, so c = 5
    // gives "G 2,2" and c = 6 gives "G 2,3".
    QString line(int i) const override
    {
        const int c = hits_.column(i), w = hits_.week(i), d = hits_.weekday(i), start = hits_.start(i);
        const int group = (c - 1) / 3 + 1;
        const int column = c % 3 == 0 ? 3 : c % 3;
        const QDate date = dates_[w][d];
        return hit_name_field(hits_.name(i)) + QStringLiteral("G %1,%2  ").arg(group).arg(column)
               + cal::date_yy(date) + QLatin1Char(' ') + time_text(start) + QLatin1Char(' ')
               + hit_key(c, w, d, start, year_records.slot_year(w));
    }

private:
    NameHits hits_;
    // Sized max_week+1 by 8 so that 1-based week slots and weekdays index it directly.
    QDate dates_[YearRecords::max_week + 1][8]; // the days of the week slots when searched
};

// How the search of mode 1 (begins with) or 2 (contains) matches the letters.
NameHits::Match matching(int mode) { return mode == 2 ? NameHits::contains : NameHits::word_begins; }

// Slot of the first shown row, from the first minute the time axis shows.
int first_shown_slot() { return int(vb::cint((day_grid(4) - day_grid(2)) / day_grid(1))) + 1; }

} // namespace

// Does nothing while names are hidden. Opens the panel with its entry fields locked, so a hit is
// shown read-only; state_flags(9) and info_mode are set to 1 here, and Command8_Click sets both
// back to 0.
void MainForm::mnusuchen_Click()
{
    if (names_hidden())
        return;
    trap(QStringLiteral(" mnusuchen"), [&] {
        Frame8().visible = true;
        Text1().set_focus();
        frm_sperren(0);
        Text20(1).locked = true;
        Text20(2).locked = true;
        Combo1().locked = true;
        state_flags(9) = 1;
        info_mode() = 1;
        maus_lupe();
        Frame5(1).visible = false;
    });
}

// Stores the mode and reruns the filter at once, so the list already matches the new mode.
void MainForm::Option1_Click(int index)
{
    trap(QStringLiteral(" PS_option1"), [&] {
        search_mode = index;
        Text1_Change();
        Text1().set_focus();
    });
}

void MainForm::Text1_KeyPress(int& key_ascii)
{
    // The range check comes before vb::chr, so only codes 1..255 are looked up in the listed
    // characters.
    const bool listed = key_ascii > 0 && key_ascii <= 255 && QStringLiteral(" !%&€ÄÖÜäöü").contains(vb::chr(key_ascii));
    // Setting key_ascii to 0 drops the key. Backspace (8) and Enter (13) pass, as do codes 36..122
    // and the listed characters.
    if ((key_ascii < 36 || key_ascii > 122) && !listed && key_ascii != 8 && key_ascii != 13) {
        key_ascii = 0;
        return;
    }
    // A space passes the filter, because it is one of the listed characters, and empties the box.
    if (key_ascii == 32)
        Text1().set_text(QString());
}

void MainForm::Text1_Change()
{
    forms::TextBox& box = Text1();
    const QString letters = vb::trim(box.text());
    // set_text fires Change again, and that second pass does the search, so returning here keeps
    // it from running twice.
    if (letters != box.text()) {
        box.set_text(letters); // raises Change again
        return;
    }
    List3().clear();
    // Empty letters leave the list cleared, with no search.
    if (letters.isEmpty())
        return;
    patfind();
}

void MainForm::patfind()
{
    // Step is reported with any error: 400 while the hits are being found, 42 once the list is
    // being filled.
    int step = 400;
    try {
        const QString letters = vb::lcase(Text1().text());
        // The list takes shared ownership of the hit lines and asks for each line only when it
        // shows or reads it.
        auto hits = std::make_shared<HitLines>(letters, matching(search_mode));
        step = 42;
        List3().add_lines(std::move(hits));
    } catch (const vb::Error& e) {
        report_error(e.number(), QStringLiteral(" patfind  ec-%1").arg(step));
    }
}

void MainForm::List3_Click()
{
    trap(QStringLiteral(" PS_list3"), [&] {
        const QString line = List3().text();
        // Clicking the same line again does nothing; Command8_Click clears the remembered line.
        if (line == last_search_line())
            return;
        last_search_line() = line;
        stop_hit_blinking();

        const QString key = vb::right(line, hit_key_length);
        // The blink has already stopped, so a line of the wrong length leaves no cell blinking.
        if (line.size() != hit_line_length)
            return;
        const int year = 2000 + int(vb::val(vb::right(key, 2)));
        const int c = int(vb::val(vb::mid(key, 1, 2)));
        const int d = int(vb::val(vb::mid(key, 3, 1)));
        const int w = int(vb::val(vb::mid(key, 4, 2)));
        const int start = int(vb::val(vb::mid(key, 6, 4)));
        // Slot of the start minute, clamped so it is never below 1. For example, start 540, day
        // start 480 and slot length 30 give 60/30 = 2, so slot 3.
        const int slot = std::max(0, vb::int_div(start - day_grid(2), day_grid(1))) + 1;
        const int group = (c - 1) / 3 + 1;
        const int column = c % 3 == 0 ? 3 : c % 3;

        view_change_state() = 3;
        const int old_group = current_group;
        if (w != day_grid(6) || group != current_group) {
            current_group = group;
            // current_group is set first, so the week is shown in the hit's group; the key is
            // year%100*100 + week, so 2024 week 7 gives 2407.
            Label6_Click((year % 100) * 100 + w);
            // a week the display refuses leaves everything as it was
            if (cal::parse_date(shown_monday()) != monday_of_key(week_key(year, w))) {
                current_group = old_group;
                return;
            }
            // Swaps the group button colours the same way Command2_Click does.
            if (group != old_group) {
                Command2(old_group).back_color = group_button_white;
                Command2(group).back_color = cell_palette(12);
                tksubs.docinlabels();
            }
        }

        // the hit in the entry panel, read-only
        Frame12().visible = false;
        Frame5(0).visible = false;
        Label20(0).caption = time_text(start);
        const QString ten = vb::left(vb::trim(Label4(d).caption), 10);
        Label20(1).caption = ten + QLatin1Char('.')
                             + (ten.contains(QStringLiteral("Jan")) ? vb::right(Label8().caption, 4)
                                                                    : QString::number(day_grid(8)));
        // of a slot that holds several appointments, the one the hit names
        const QString cell = hit_entry(weekgrid::own_entries(week_records(c, d, slot), weekgrid::stored_day(c, w, d)), start,
                                       line, vb::lcase(Text1().text()), matching(search_mode));
        Text20(1).set_text(stored_name(cell));
        const qsizetype bar = cell.indexOf(QLatin1Char('|'));
        const qsizetype hash = cell.indexOf(QLatin1Char('#'));
        Text20(2).set_text(bar < 0 ? QString() : cell.mid(bar + 1, hash > bar ? hash - bar - 1 : -1));
        if (hash >= 0) {
            const QString minutes = cell.mid(hash + 1);
            // Every matching entry sets the index, so the last match wins.
            for (int i = 0; i < Combo1().list_count(); ++i)
                if (Combo1().list(i) == minutes)
                    Combo1().set_list_index(i);
        }
        const QString kind = vb::mid(cell, 6, 1);
        // The kind character at position 6 ticks the box for kinds 2 and 4.
        Check1().set_value(kind == QStringLiteral("2") || kind == QStringLiteral("4") ? 1 : 0);
        entry_changed = false;

        // the hit row into view
        int position = 1;
        // The scroll position steps by 10 for every 10 slots past 14. Slots up to 14 give 1, slots
        // 15–24 give 11, and slot 30 gives 21. It is then capped at the scrollbar's maximum.
        for (int v = slot; v > 14; v -= 10)
            position += 10;
        position = std::min(position, VScroll1().max());
        VScroll1().set_value(position);

        selected_column = column;
        const int row = slot - first_shown_slot() + 1;
        if (row < 1 || row > visible_rows)
            return; // below the rows the time axis can show: nothing to blink
        // Each day takes 20 cells, so day 3, row 4 gives cell 44.
        selected_cell = (d - 1) * 20 + row;
        // Saves the cell's colour so that stop_hit_blinking can put it back.
        colour_settings(31) = week_cell(column, selected_cell).back_color;
        hit_cell_blinking = true;
        blink_toggle = false;
        Timer2().set_enabled(true);
    });
}

// Always stops the timer, but restores the saved colour only while a hit is blinking, so a second
// call changes nothing.
void MainForm::stop_hit_blinking()
{
    Timer2().set_enabled(false);
    if (!hit_cell_blinking)
        return;
    hit_cell_blinking = false;
    week_cell(selected_column, selected_cell).back_color = colour_settings(31);
}

// Closes the search and returns the entry panel, the menus and the scroll position to their idle
// state.
void MainForm::Command8_Click()
{
    trap(QStringLiteral(" PS_C8"), [&] {
        view_change_state() = 0;
        Text1().set_text(QString());
        Frame8().visible = false;
        frm_sperren(1);

        // the entry panel idle, as its own close leaves it
        Label20(0).caption.clear();
        Label20(1).caption.clear();
        Label21().caption.clear();
        for (int i = 1; i <= 2; ++i) {
            Text20(i).set_text(QString());
            Text20(i).locked = true;
        }
        Check1().set_value(0);
        Combo1().locked = false;
        // Index 0 is selected only when Combo1 has entries.
        if (Combo1().list_count() > 0)
            Combo1().set_list_index(0);
        entry_changed = false;
        Frame12().visible = true;

        state_flags(9) = 0;
        // the saved colour goes back to the hit cell before scrolling shows other slots there
        stop_hit_blinking();
        VScroll1().set_value(1);
        info_mode() = 0;
        maus_lupe();
        Frame5(1).visible = true;
        last_search_line().clear();
        Command5(1).set_focus();
    });
}

// Option buttons 1 and 2 pass their index on as search_mode: 2 means contains, and any other value
// means word begins.
void MainForm::wire_name_search()
{
    mnusuchen_->on_click = [this] { mnusuchen_Click(); };
    for (int i = 1; i <= 2; ++i)
        Option1_(i).on_click = [this, i] { Option1_Click(i); };
    Text1_->on_key_press = [this](int& key_ascii) { Text1_KeyPress(key_ascii); };
    Text1_->on_change = [this] { Text1_Change(); };
    List3_->on_click = [this] { List3_Click(); };
    Command8_->on_click = [this] { Command8_Click(); };
}

} // namespace planner

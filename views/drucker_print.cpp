// The schedule printout of the print dialog (one day or one week of whole groups or single
// columns), its page header, and the appointment card.
#include "platform/calendar/calendar.h"
#include "platform/printer/printer.h"
#include "platform/vb/vb.h"
#include "store/core/fonts.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/drucker.h"

#include <functional>

namespace planner {

namespace {

// Tag handed to report_error with every error of both printouts here.
const QString print_tag = QStringLiteral(" Drucker_druck");

// Pages break once more than 55 lines have been counted since the page header, so a page can carry
// a few lines over 55.
constexpr int lines_per_page = 55;
// Names and reasons are cut to their first 25 characters.
constexpr int cut = 25;
constexpr int heading_column = 45;
// Print columns of time, duration and name for the three columns of a group.
constexpr int three_columns[3][3] = {{6, 15, 20}, {52, 61, 66}, {96, 105, 110}};

// A year_records entry as the schedule prints it.
struct PrintEntry {
    bool printable = false; // an appointment (not empty, not a lock)
    QString time;           // "hh:mm"
    QString duration;       // minutes as text
    QString name;
    QString reason;
};
PrintEntry parse_print_entry(const QString& s);

void set_font(double size)
{
    prn::printer().font_name = fonts::arial;
    prn::printer().font_size = size;
}

// One run of the schedule printout.
class Schedule {
public:
    explicit Schedule(DruckerForm& dialog) : dlg_(dialog), p_(prn::printer()) {}

    // Prints the header, then groups 1 to column_count / 3 in turn with an empty line between
    // them; box value 1 prints the whole group, 2 the chosen column, anything else skips it.
    // Returns whether any appointment line came out.
    bool run()
    {
        dlg_.druckkopf();
        set_font(9);
        week_ = dlg_.Option1(2).value();
        for (int g = 1; g <= column_count / 3; ++g) {
            if (g > 1)
                p_.print();
            const int value = dlg_.Check1(g).value();
            if (value == 1)
                whole_group(g);
            else if (value == 2)
                single_column(g);
        }
        return printed_;
    }

private:
    // The selected day (or the week's Monday) from the list item and its year list.
    void select()
    {
        // Week mode reads the week list and its year list, day mode the day list and its year
        // list, both at the same selected index.
        forms::ComboBox& list = week_ ? dlg_.Combo2() : dlg_.Combo1();
        forms::ListBox& years = week_ ? dlg_.List2() : dlg_.List1();
        const QString item = list.list(list.list_index());
        // the week number stands after "KW ": characters 4 to 6, blanks dropped
        week_number_ = int(vb::val(vb::trim(vb::mid(vb::left(item, 6), 4))));
        // Day items hold their date from character 13, week items from 9: two day digits, then two
        // month digits three characters on.
        const int at = week_ ? 9 : 13;
        date_ = QDate(int(vb::val(years.list(list.list_index()))), int(vb::val(vb::mid(item, at + 3, 2))),
                      int(vb::val(vb::mid(item, at, 2))));
        // An invalid date raises error 13, which druck catches: it kills the document and reports.
        if (!date_.isValid())
            vb::raise(13);
        // The period line of week printing: the item, three blanks, then its year.
        period_ = item + QStringLiteral("   ") + years.list(list.list_index());
        // The store's week slot holds this week only when its week-year is the date's.
        in_store_ = week_number_ >= 1 && week_number_ <= YearRecords::max_week
                    && year_records.slot_year(week_number_) == cal::iso_week_year(date_);
    }
    int day() const { return cal::weekday_mon1(date_); }

    // Starts a page with the header again and restarts the line count.
    void new_page()
    {
        p_.new_page();
        dlg_.druckkopf();
        set_font(9);
        p_.print();
        lines_ = 0;
    }

    // E.g. week 5 on a Wednesday gives "KW 05" and the two letters at position (3 - 1) * 3 + 1 = 7
    // of names, "Mi".
    void day_heading(const QString& name)
    {
        const QString names = QStringLiteral("Mo-Di-Mi-Do-Fr-Sa-So");
        p_.print({prn::tab(6),
                  QStringLiteral("KW %1   ").arg(week_number_, 2, 10, QLatin1Char('0'))
                      + vb::mid(names, (day() - 1) * 3 + 1, 2) + (week_ ? QStringLiteral(" ") : QStringLiteral("  "))
                      + cal::short_date(date_),
                  prn::tab(heading_column), name});
    }

    // A week not held in the store yields empty entries, which parse as not printable, so that day
    // prints no lines.
    QString entry(int column, int e) const
    {
        return in_store_ ? year_records.get(column, week_number_, day(), e) : QString();
    }

    // Prints the first column of group g whose button carries tag "1"; with none, the group prints
    // nothing and select() is not called.
    void single_column(int g)
    {
        int c = 0;
        for (int k = 1; k <= 3 && c == 0; ++k)
            if (dlg_.Command1((g - 1) * 3 + k).tag == QStringLiteral("1"))
                c = k;
        if (c == 0)
            return;
        const QString name = group_table(g, c);
        const int column = planner_column(g, c);
        select();
        if (week_) {
            p_.print({prn::tab(6), QStringLiteral("Zeitraum: ") + period_});
            p_.print();
        }
        day_heading(name);
        entry_lines(column);
        rest_of_week(name, true, [&] { entry_lines(column); });
    }

    // Week printing: Tuesday to Sunday, each under its heading (after an empty line).
    void rest_of_week(const QString& heading, bool empty_line, const std::function<void()>& day_body)
    {
        if (!week_)
            return;
        for (int d = 2; d <= 7; ++d) {
            if (lines_ > lines_per_page)
                new_page();
            // Moving date_ on also moves day(), so the next day's entries and heading are read;
            // each group's select() starts again from the Monday.
            date_ = date_.addDays(1);
            if (empty_line)
                p_.print();
            day_heading(heading);
            // The heading counts as two lines whether or not the empty line was printed.
            lines_ += 2;
            day_body();
        }
    }

    // Each printable entry gives a name line and a reason line, each only when not empty and each
    // counted; the page check follows every entry.
    void entry_lines(int column)
    {
        for (int e = 1; e <= YearRecords::max_entry; ++e) {
            const PrintEntry x = parse_print_entry(entry(column, e));
            if (!x.printable)
                continue;
            if (!x.name.isEmpty()) {
                p_.print({prn::tab(6), x.time, prn::tab(15), x.duration, prn::tab(20), vb::left(x.name, cut)});
                count_printed();
            }
            if (!x.reason.isEmpty()) {
                p_.print({prn::tab(20), vb::left(x.reason, cut)});
                count_printed();
            }
            if (lines_ > lines_per_page)
                new_page();
        }
    }

    void count_printed()
    {
        ++lines_;
        printed_ = true;
    }

    void column_heading(int g)
    {
        p_.print({prn::tab(6), group_table(g, 1), prn::tab(52), group_table(g, 2), prn::tab(96), group_table(g, 3)});
    }

    // Every group after one that printed anything starts on a new page, since printed_ holds for
    // the whole run.
    void whole_group(int g)
    {
        if (printed_)
            new_page();
        select();
        if (week_)
            p_.print({prn::tab(6), period_});
        column_heading(g);
        p_.print();
        day_heading(group_table(g, 0));
        day_rows(g);
        rest_of_week(group_table(g, 0), false, [&] { day_rows(g); });
    }

    // The three columns side by side, one appointment of each a line; reasons are left out.
    void day_rows(int g)
    {
        int next[3] = {0, 0, 0};
        bool finished[3] = {false, false, false};
        for (;;) {
            bool row_printed = false;
            for (int k = 0; k < 3; ++k) {
                if (finished[k])
                    continue;
                PrintEntry x;
                do {
                    ++next[k];
                    x = next[k] <= YearRecords::max_entry ? parse_print_entry(entry(planner_column(g, k + 1), next[k]))
                                                          : PrintEntry{};
                } while (next[k] <= YearRecords::max_entry && (!x.printable || x.name.isEmpty()));
                if (next[k] > YearRecords::max_entry) {
                    finished[k] = true;
                    continue;
                }
                const int* at = three_columns[k];
                p_.print({prn::tab(at[0]), x.time, prn::tab(at[1]), x.duration, prn::tab(at[2]), vb::left(x.name, cut)},
                         prn::semicolon);
                printed_ = row_printed = true;
            }
            p_.print();
            if (!(finished[0] && finished[1] && finished[2])) {
                if (row_printed)
                    ++lines_;
                continue;
            }
            ++lines_;
            if (lines_ > lines_per_page) {
                new_page();
                column_heading(g);
            }
            return;
        }
    }

    DruckerForm& dlg_;
    prn::Printer& p_;
    bool week_ = false;
    bool printed_ = false;
    bool in_store_ = false;
    int lines_ = 0;
    int week_number_ = 0;
    QDate date_;
    QString period_;
};

// " Do.04. Dezember": a day as the week view's day headers show it.
QString day_header_text(const QDate& d)
{
    return QLatin1Char(' ') + cal::weekday_short_de(cal::weekday_mon1(d)) + QLatin1Char('.')
           + vb::left(cal::short_date(d), 3) + QLatin1Char(' ') + cal::month_name_de(d.month());
}

// Reads an entry: the first four characters as minutes, character 6 as the kind, the text from
// character 7. E.g. text "Meier#45|Kontrolle" gives duration "45", name "Meier", reason
// "Kontrolle"; without '#' the duration is day_grid(1).
PrintEntry parse_print_entry(const QString& s)
{
    PrintEntry x;
    // locks (kinds 6 and 7) and empty entries are not printed
    if (s.size() <= 6 || vb::mid(s, 6, 1) == QStringLiteral("6") || vb::mid(s, 6, 1) == QStringLiteral("7"))
        return x;
    x.printable = true;
    int minutes = int(vb::val(vb::left(s, 4)));
    tksubs.timechange(x.time, minutes);
    x.duration = QString::number(day_grid(1));
    QString t = vb::trim(vb::mid(s, 7));
    if (const int hash = vb::instr(t, QStringLiteral("#")); hash > 0) {
        x.duration = vb::mid(t, hash + 1);
        t = vb::left(t, hash - 1);
    }
    // a second appointment behind the continuation marker is read as the week view reads it
    if (t.startsWith(continuation_marker()) && !continuation_marker().isEmpty())
        t = vb::mid(t, continuation_marker().size() + 1);
    x.name = t;
    if (const int bar = vb::instr(t, QStringLiteral("|")); bar > 0) {
        x.name = vb::left(t, bar - 1);
        x.reason = vb::mid(t, bar + 1);
    }
    // A name holding character 174 is cleared: day_rows then skips the entry, while entry_lines
    // still prints its reason.
    if (x.name.contains(QChar(174)))
        x.name.clear();
    return x;
}

} // namespace

// Prints an empty line, the product name at size 8, two empty lines, then the practice name and an
// empty line at size 9, leaving the font at 9.
void DruckerForm::druckkopf()
{
    prn::Printer& p = prn::printer();
    set_font(8);
    p.print();
    p.print({prn::tab(6), QStringLiteral("Kolvana")});
    p.print();
    p.print();
    set_font(9);
    p.print({prn::tab(6), practice_name()});
    p.print();
}

// result becomes 1 only when an appointment line printed and -1 on an error; with nothing printed
// it keeps its value and the document is killed before end_doc.
void DruckerForm::druck(int& result)
{
    prn::Printer& p = prn::printer();
    try {
        Schedule schedule(*this);
        if (schedule.run())
            result = 1;
        else
            p.kill_doc();
        p.end_doc();
    } catch (const vb::Error& e) {
        // a half document must not lead the next printout
        p.kill_doc();
        result = -1;
        report_error(e.number(), print_tag);
    }
}

// Shows the printer set-up first: a cancel (32755) ends quietly, any other set-up error is
// reported. Then prints the practice, today's date with its year, the name and one numbered line
// per List2 item.
void DruckerForm::druckterminliste()
{
    prn::Printer& p = prn::printer();
    try {
        printer_setup();
    } catch (const vb::Error& e) {
        p.kill_doc();
        if (e.number() != 32755)
            report_error(e.number(), print_tag);
        return;
    }
    try {
        set_font(10);
        for (int i = 0; i < 4; ++i)
            p.print();
        p.print({prn::tab(8), practice_name()});
        p.print();
        p.print();
        const QDate today = cal::today();
        p.print({prn::tab(8), QStringLiteral("Terminkarte vom:  "), day_header_text(today), QStringLiteral(" "),
                 today.year()});
        p.print();
        p.print({prn::tab(8), QStringLiteral("für :  "), dateien.Label3().caption});
        for (int i = 0; i < 3; ++i)
            p.print();
        forms::ListBox& list = dateien.List2();
        for (int i = 0; i < list.list_count(); ++i) {
            // Each item is printed from character 26 on; e.g. the third item prints as "Termin-3".
            p.print({prn::tab(8), QStringLiteral("Termin-") + QString::number(i + 1), prn::tab(23),
                     vb::mid(list.list(i), 26)});
            p.print();
        }
        p.end_doc();
    } catch (const vb::Error& e) {
        p.kill_doc();
        report_error(e.number(), print_tag);
    }
}

} // namespace planner

// The writer of the network edition on the windows' side: the core's locked save of a week
// file with its error window, the clash messages and the redraw of the shown week.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/core/network_save.h"
#include "store/core/time_text.h"
#include "store/core/week_file_names.h"
#include "store/core/week_file_state.h"
#include "weekview/main_form.h"

namespace planner::network {

namespace {

QString day_name(int d)
{
    static const char* de[] = {"", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    static const char* en[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QString::fromUtf8(ui_language == u"eng" ? en[d] : de[d]);
}


} // namespace

void report_clashes(const QList<Clash>& clashes)
{
    if (clashes.isEmpty())
        return;
    const bool en = ui_language == u"eng";
    QStringList lines;
    for (const Clash& c : clashes) {
        QString text;
        if (!c.changed_to.isEmpty())
            text = en ? QStringLiteral("%1 %2: your change of \"%3\" (\"%5\") was kept beside \"%4\": another station "
                                       "changed the appointment meanwhile; both stay.")
                      : QStringLiteral("%1 %2: Ihre Änderung von \"%3\" (\"%5\") wurde neben \"%4\" gespeichert: eine "
                                       "andere Station hat den Termin inzwischen geändert; beide bleiben.");
        else if (c.kept)
            text = en ? QStringLiteral("%1 %2: \"%3\" was not deleted: another station changed it meanwhile to \"%4\".")
                      : QStringLiteral("%1 %2: \"%3\" wurde nicht gelöscht: eine andere Station hat den Termin inzwischen "
                                       "in \"%4\" geändert.");
        else
            text = en ? QStringLiteral("%1 %2: \"%3\" was booked beside \"%4\", which another station entered meanwhile.")
                      : QStringLiteral("%1 %2: \"%3\" wurde neben \"%4\" eingetragen, das eine andere Station inzwischen gebucht hat.");
        // one pass: a "%2" typed into a name is never taken for a place of a later value
        const QString day = day_name(c.day), time = time_text(c.minute);
        lines << (c.changed_to.isEmpty() ? text.arg(day, time, c.ours, c.theirs)
                                         : text.arg(day, time, c.ours, c.theirs, c.changed_to));
    }
    // one message for all that one save or refresh met
    forms::msgbox(lines.join(u'\n'));
}

bool write_week_file(int column, int slot, int year, QList<Clash>* met)
{
    const QString dir = weekfiles::week_folder();
    const QString name = weekfiles::week_file_name(year, slot, column);
    const QString tag = QStringLiteral(" tksubs\\docsave ") + name;
    QList<Clash> clashes;
    bool merged = false, written = false;
    try {
        // a damaged file that could not be copied aside is never written over
        if (week_file_state().unread.contains(dir + name) || week_file_state().unread.contains(dir + weekfiles::old_week_file_name(year, slot, column)))
            vb::raise(75);
        if (!sys::dir_exists(dir))
            sys::make_dir(dir.chopped(1));
        save_week_file(dir, name, column, slot, year, clashes, merged);
        // written is clean, even with only its header: another station may need the file
        year_records(column, slot, 0, 0) = QString();
        written = true;
    } catch (const vb::Error& e) {
        report_error(e.number(), tag);
    }
    if (met)
        *met += clashes;
    else
        report_clashes(clashes);
    if (merged)
        redraw_shown_week_of(slot);
    return written;
}

void redraw_shown_week_of(int slot)
{
    if (slot != day_grid(6) || !main.loaded() || view_mode() != 0)
        return;
    // the highlight stays on its row, where the entry panel paints it when it closes
    tksubs.docnachpw(day_grid(6));
    main.redisplay_chain(MainForm::RedisplayEnd::merged_save);
}

void redraw_shown_week()
{
    tksubs.docnachpw(day_grid(6));
    main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
}

} // namespace planner::network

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
#include "store/core/week_file_lock.h"
#include "store/core/week_file_names.h"
#include "store/core/week_file_state.h"
#include "weekview/main_form.h"

#include <QDir>

#include <utility>

namespace planner::network {

namespace {

QString day_name(int d)
{
    static const char* de[] = {"", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    static const char* en[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QString::fromUtf8(ui_language == u"eng" ? en[d] : de[d]);
}

// What the data folder `dir` lacks for the week lock, and what the shared folder needs.
QString unfit_share_text(const UnfitShare& e, const QString& dir)
{
    const bool en = ui_language == u"eng";
    const QString folder = QDir::toNativeSeparators(dir);
    // the person at the station cannot change the share: whoever set it up can
    const QString ask = en ? QStringLiteral("\n\nPlease contact the person who set up the shared folder.")
                           : QStringLiteral("\n\nBitte wenden Sie sich an die Person, die den gemeinsamen Ordner "
                                            "eingerichtet hat.");
    if (e.lack() == UnfitShare::Lack::file_identity)
        return (en ? QStringLiteral("In the data folder %1 two links of one file carry different file numbers, so the "
                                    "network edition's lock cannot tell its files apart: nothing can be saved there.\n"
                                    "The shared folder must show the file server's own file numbers (a CIFS share "
                                    "mounted without \"noserverino\").")
                   : QStringLiteral("Im Datenordner %1 tragen zwei Verknüpfungen derselben Datei verschiedene "
                                    "Dateinummern, so kann die Sperre der Netzversion ihre Dateien nicht erkennen: dort "
                                    "kann nichts gespeichert werden.\nDer gemeinsame Ordner muss die Dateinummern des "
                                    "Servers zeigen (eine CIFS-Freigabe ohne \"noserverino\" eingebunden)."))
                   .arg(folder)
            + ask;
    return (en ? QStringLiteral("The data folder %1 cannot make the hard links that the network edition's lock needs: "
                                "nothing can be saved there.\nThe shared folder must be on a file system that makes hard "
                                "links, e.g. a Linux file system, NFS or an SMB/CIFS share; FAT and exFAT do not.")
               : QStringLiteral("Der Datenordner %1 kann keine festen Verknüpfungen (Hardlinks) anlegen, die die Sperre "
                                "der Netzversion braucht: dort kann nichts gespeichert werden.\nDer gemeinsame Ordner muss "
                                "auf einem Dateisystem liegen, das feste Verknüpfungen anlegt, z. B. einem "
                                "Linux-Dateisystem, NFS oder einer SMB/CIFS-Freigabe; FAT und exFAT tun das nicht."))
               .arg(folder)
        + ask;
}


} // namespace

bool& unfit_share_told()
{
    static bool told = false;
    return told;
}

bool tell_unfit_share(const UnfitShare& e, const QString& dir)
{
    if (std::exchange(unfit_share_told(), true))
        return false;
    forms::msgbox(unfit_share_text(e, dir));
    return true;
}

void report_clashes(const QList<Clash>& clashes)
{
    if (clashes.isEmpty())
        return;
    const bool en = ui_language == u"eng";
    // a sub station names only what its own user typed: no booking found in the file
    const bool hidden = names_hidden();
    QStringList lines;
    for (const Clash& c : clashes) {
        QString text;
        QStringList names;
        if (!c.changed_to.isEmpty() && hidden) {
            text = en ? QStringLiteral("%1 %2: your change (\"%3\") was kept beside the appointment: another station "
                                       "changed it meanwhile; both stay.")
                      : QStringLiteral("%1 %2: Ihre Änderung (\"%3\") wurde neben dem Termin gespeichert: eine andere "
                                       "Station hat den Termin inzwischen geändert; beide bleiben.");
            names = {c.changed_to};
        } else if (!c.changed_to.isEmpty()) {
            text = en ? QStringLiteral("%1 %2: your change of \"%3\" (\"%5\") was kept beside \"%4\": another station "
                                       "changed the appointment meanwhile; both stay.")
                      : QStringLiteral("%1 %2: Ihre Änderung von \"%3\" (\"%5\") wurde neben \"%4\" gespeichert: eine "
                                       "andere Station hat den Termin inzwischen geändert; beide bleiben.");
            names = {c.ours, c.theirs, c.changed_to};
        } else if (c.kept && hidden) {
            text = en ? QStringLiteral("%1 %2: the appointment was not deleted: another station changed it meanwhile.")
                      : QStringLiteral("%1 %2: der Termin wurde nicht gelöscht: eine andere Station hat ihn inzwischen "
                                       "geändert.");
        } else if (c.kept) {
            text = en ? QStringLiteral("%1 %2: \"%3\" was not deleted: another station changed it meanwhile to \"%4\".")
                      : QStringLiteral("%1 %2: \"%3\" wurde nicht gelöscht: eine andere Station hat den Termin inzwischen "
                                       "in \"%4\" geändert.");
            names = {c.ours, c.theirs};
        } else if (hidden) {
            text = en ? QStringLiteral("%1 %2: \"%3\" was booked beside an appointment that another station entered "
                                       "meanwhile.")
                      : QStringLiteral("%1 %2: \"%3\" wurde neben einem Termin eingetragen, den eine andere Station "
                                       "inzwischen gebucht hat.");
            names = {c.ours};
        } else {
            text = en ? QStringLiteral("%1 %2: \"%3\" was booked beside \"%4\", which another station entered meanwhile.")
                      : QStringLiteral("%1 %2: \"%3\" wurde neben \"%4\" eingetragen, das eine andere Station inzwischen gebucht hat.");
            names = {c.ours, c.theirs};
        }
        // one pass: a "%2" typed into a name is never taken for a place of a later value
        const QString day = day_name(c.day), time = time_text(c.minute);
        switch (names.size()) {
        case 0: lines << text.arg(day, time); break;
        case 1: lines << text.arg(day, time, names[0]); break;
        case 2: lines << text.arg(day, time, names[0], names[1]); break;
        default: lines << text.arg(day, time, names[0], names[1], names[2]); break;
        }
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
    } catch (const UnfitShare& e) {
        // told plainly once; every later failed save shows the error window, as any other
        if (!tell_unfit_share(e, dir))
            report_error(e.number(), tag);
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

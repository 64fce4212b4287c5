// The hidden window `netz` and the network refresh "Termine aktualisieren".
#include "store/netz.h"

#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/folders.h"
#include "store/core/model.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_state.h"
#include "weekview/main_form.h"

#include <QSet>

namespace planner {

namespace {

// Failures already reported, by path and the file's stamp: each is told once.
QSet<QString>& reported()
{
    static QSet<QString> s;
    return s;
}

} // namespace

NetzForm& netz_instance()
{
    static NetzForm f;
    return f;
}

NetzForm::NetzForm() : Form(QStringLiteral("netz")) {}

void NetzForm::design()
{
    caption() = QStringLiteral("netz");
    auto& files = make(File1_, QStringLiteral("File1"));
    files.pattern = QStringLiteral("*.tkx*");
    files.visible = false;
    make(List1_, QStringLiteral("List1")).visible = false;
}

void NetzForm::routine1()
{
    const QString folder = with_slash(data_folder.isEmpty() ? sys::data_folder() : data_folder);
    auto& files = File1();
    auto& list = List1();
    list.clear();
    try {
        files.set_path(folder);
    } catch (const vb::Error&) {
        files.clear(); // no data folder: nothing to read
    }
    // The week files of the window that may differ from what this station last read or wrote:
    // those whose time or size differs from the memo's, and those read too soon after their
    // time for a rewrite within the same tick of the file system's clock to show. They are
    // read; those whose bytes differ from the memo are taken into their slots.
    const qint64 read_ms = QDateTime::currentMSecsSinceEpoch(); // before any read
    QList<QByteArray> contents;
    QList<network::FileStamp> stamps;
    sys::FolderReader reader(folder);
    QByteArray bytes;
    for (int i = 0; i < files.list_count(); ++i) {
        const QString name = files.list(i);
        weekload::WeekName n;
        network::FileStamp now;
        // a past week or a restored copy never takes the slot of the window's week
        if (!weekload::parse_week_name(name, n) || week_slot_year(n.week) != n.year || n.week == lent_week_slot
            || (reader.stat(name, now.modified_ms, now.size) && network::unchanged(folder + name, now))
            || !reader.read(name, bytes, now.modified_ms))
            continue;
        now.size = bytes.size();
        list.add_item(name);
        contents << bytes;
        stamps << now;
    }
    main.Label24().caption = cal::hh_mm_ss(cal::now().time());
    if (list.list_count() == 0)
        return;

    bool shown = false;
    QDateTime newest = QDateTime::fromString(last_sync_time(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QList<network::Clash> clashes;
    QStringList damaged;
    for (int i = 0; i < list.list_count(); ++i) {
        const QString name = list.list(i);
        const QString path = folder + name;
        weekload::WeekName n;
        weekload::parse_week_name(name, n);
        const int week = n.week, column = n.column;
        const QByteArray hash = network::content_hash(contents[i]);
        if (hash == network::memo(path)) {
            network::stamped(path, stamps[i], read_ms); // the same bytes: only its stamp is new
            continue;
        }
        network::Days file;
        bool whole = true;
        try {
            file = network::take_week_file(folder, name, contents[i], &whole);
            const network::Days seen = network::seen(column, week);
            const network::Days now = network::slot_entries(column, week);
            // this station's unsaved change of the slot is kept over the file's content
            network::set_slot_entries(column, week, now == seen ? file : network::merge(file, seen, now, &clashes));
        } catch (const vb::Error& e) {
            // slot and memo stay as they were; the next refresh tries again
            if (!whole)
                damaged << name; // could not be copied aside: told below
            else if (!reported().contains(path + QString::fromLatin1(hash.toHex()))) {
                reported().insert(path + QString::fromLatin1(hash.toHex()));
                report_error(e.number(), QStringLiteral(" netz\\routine1 ") + name);
            }
            continue;
        }
        if (!whole)
            damaged << name;
        network::remember(path, hash, column, week, file);
        network::stamped(path, stamps[i], read_ms);
        if (week == day_grid(6))
            shown = true;
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(stamps[i].modified_ms);
        if (!newest.isValid() || time > newest) {
            newest = time;
            last_sync_time() = newest.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        }
    }
    if (!damaged.isEmpty()) {
        // told as the start-up tells of them: the readable entries taken, a copy kept
        WeekFileState& state = week_file_state();
        state.damaged = damaged;
        state.uncopied.clear();
        for (const QString& name : damaged)
            if (state.unread.contains(folder + name))
                state.uncopied << name;
        dateien.report_damaged_files();
    }
    network::report_clashes(clashes);
    if (shown && view_mode() == 0)
        network::redraw_shown_week();
}

} // namespace planner

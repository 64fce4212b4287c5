#include "store/core/network_save.h"

#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "store/core/week_file_commit.h"
#include "store/core/week_file_lock.h"
#include "store/core/model.h"
#include "store/core/week_file_names.h"

#include <QDateTime>
#include <QFile>

namespace planner::network {

std::function<void()>& before_rename_hook()
{
    static std::function<void()> hook;
    return hook;
}

namespace {

// `out` renamed over the week file `path`; a file of the older name form `old` would be read
// after it and overwrite it: it goes. The new file is written and synced beside the week file
// first, so that the last look at the lock comes right before the rename: a lock taken from
// this station meanwhile (it stood still, or its share was slow, past the stale age) fails the
// write, error 70, and its new file goes.
void put_in_place(const WeekFileLock& lock, const QString& dir, const QString& path, const QString& old,
                  const QByteArray& out)
{
    const QString temp = sys::write_beside(path, out);
    try {
        if (!lock.held())
            vb::raise(70);
        sys::rename_replacing(temp, path);
    } catch (const vb::Error&) {
        QFile::remove(temp);
        throw;
    }
    if (dir + old != path && sys::exists(dir + old))
        sys::remove_file(dir + old);
    sys::sync_folder(dir);
}

} // namespace

void save_week_file(const QString& dir, const QString& name, int column, int slot, int year, QList<Clash>& clashes,
                    bool& merged)
{
    const QString path = dir + name;
    WeekFileLock lock(path);
    QByteArray bytes;
    const bool there = sys::exists(path);
    if (there) {
        QDateTime unused;
        bytes = sys::read_file(path, unused);
    }
    const QByteArray hash = there ? content_hash(bytes) : missing_file();
    if (hash != memo(path)) {
        // a file that vanished is merged as empty: what this station holds is written
        const Days file = there ? take_week_file(dir, name, bytes) : Days{};
        const Days before = there ? seen(column, slot) : Days{};
        set_slot_entries(column, slot, merge(file, before, slot_entries(column, slot), &clashes));
        remember(path, hash, column, slot, file);
        merged = true;
    }
    const Days days = slot_entries(column, slot);
    const QByteArray out = weekfiles::week_bytes(year, slot, column, days);
    if (before_rename_hook())
        before_rename_hook()();
    put_in_place(lock, dir, path, weekfiles::old_week_file_name(year, slot, column), out);
    remember(path, content_hash(out), column, slot, days);
}

void restore_week_file(const QString& dir, const QString& name, int column, int week, int year,
                       const QByteArray& bytes, const std::function<void(const QString&)>& keep)
{
    const QString path = dir + name;
    const QString old = weekfiles::old_week_file_name(year, week, column);
    WeekFileLock lock(path);
    QStringList replaced{name};
    if (old != name)
        replaced << old;
    for (const QString& file : replaced)
        if (sys::exists(dir + file))
            keep(file);
    put_in_place(lock, dir, path, old, bytes);
    if (week_slot_year(week) != year || week == lent_week_slot)
        return;
    const Days days = take_week_file(dir, name, bytes);
    set_slot_entries(column, week, days);
    remember(path, content_hash(bytes), column, week, days);
}

} // namespace planner::network

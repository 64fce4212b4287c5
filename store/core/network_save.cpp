#include "store/core/network_save.h"

#include "platform/system/files.h"
#include "store/core/week_file_commit.h"
#include "store/core/week_file_lock.h"
#include "store/core/week_file_names.h"

#include <QDateTime>

namespace planner::network {

std::function<void()>& before_rename_hook()
{
    static std::function<void()> hook;
    return hook;
}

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
    sys::replace_file(path, out);
    // a file of the older name form would be read after this one and overwrite it
    const QString old = dir + weekfiles::old_week_file_name(year, slot, column);
    if (old != path && sys::exists(old))
        sys::remove_file(old);
    sys::sync_folder(dir);
    remember(path, content_hash(out), column, slot, days);
}

} // namespace planner::network

// The restore panel of the backup windows: the removable drives, the source folder confined
// to its drive, and the copy of its week files into the data folder.
#include "recall_backup/datensich.h"

#include "platform/calendar/calendar.h"
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/folders.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/network_save.h"
#include "store/core/week_file_lock.h"
#include "store/netz.h"
#include "store/tksubs.h"
#include "store/week_file_io.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_state.h"
#include "weekview/main_form.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <optional>

namespace planner {

QString DatensichForm::week_file_name(const QString& name)
{
    if (name.size() == 13 && vb::mid(name, 8, 1) == QStringLiteral("_") &&
        vb::right(name, 4).compare(QStringLiteral(".tkx"), Qt::CaseInsensitive) == 0)
        return vb::left(name, 7) + QStringLiteral("_0") + vb::mid(name, 9, 1) + QStringLiteral(".tkx");
    if (name.size() == 14 && vb::mid(name, 8, 1) == QStringLiteral("_") &&
        vb::right(name, 4).compare(QStringLiteral(".tkx"), Qt::CaseInsensitive) == 0)
        return vb::left(name, 10) + QStringLiteral(".tkx");
    return name;
}

void DatensichForm::Option1_Click(int index)
{
    if (index != 3)
        return;
    try {
        search_stick();
        if (backup_paths(5) == QStringLiteral("nousb")) {
            int n = 4;
            message(n, QString());
            return;
        }
        Dir1().set_path(backup_paths(5));
        Frame4().visible = true;
        if (Combo1().list_index() >= 0)
            open_source(Combo1().text());
    } catch (const vb::Error& e) {
        busy_flag = 0;
        if (!older())
            report_error(e.number(), QStringLiteral("  search_stick"));
    }
}

void DatensichForm::open_source(const QString& drive, bool table)
{
    busy_flag = 99;
    forms::DirListBox& dir = Dir3();
    dir.root = drive;
    dir.set_path(drive);
    busy_flag = 0;
    list_source(table);
}

void DatensichForm::Combo1_Click()
{
    if (busy_flag == 99 || Combo1().list_index() < 0 || !Frame4().visible)
        return;
    try {
        open_source(Combo1().text());
    } catch (const vb::Error&) {
        busy_flag = 0;
    }
}

void DatensichForm::Dir3_Change()
{
    if (busy_flag == 99)
        return;
    list_source();
}

void DatensichForm::list_source(bool table)
{
    forms::FileListBox& files = File3();
    try {
        files.set_path(Dir3().path());
    } catch (const vb::Error&) {
        files.clear();
    }
    const int count = files.list_count();
    Label7(1).caption = QString::number(count);
    // a program folder on the stick: its data folder is no source
    const bool usable = count > 0 && !same_folder(Dir3().path(), backup_paths(1));
    Command4(2).enabled = usable;
    backup_paths(3) = count > 0 ? Dir3().path() : QString();
    if (!table)
        return;
    for (int g = 1; g <= 6; ++g)
        List1(g).clear();
    showfiles(3);
}

void DatensichForm::Command4_Click(int index)
{
    if (index == 2) {
        int n = 13;
        message(n, QString());
        if (n == 8)
            return;
        if (!filesvomstick() || !loaded())
            return;
    }
    Frame4().visible = false;
    if (older())
        Option1(3).set_value(false);
    else
        Option1(2).set_value(true);
}

namespace {

// A new dated folder beside the copies of damaged files, for the week files a restore replaces.
QString replaced_folder(const QString& data)
{
    const QString stamp = data + QStringLiteral("ersetzt-") + cal::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString folder = stamp;
    for (int k = 2; QFileInfo::exists(folder); ++k)
        folder = stamp + u'-' + QString::number(k);
    sys::make_dir(folder);
    return folder + u'/';
}

} // namespace

bool DatensichForm::filesvomstick()
{
    // the edited weeks are written first; a failed save (reported) restores nothing
    tksubs.docsave(0, 0, 0);
    if (data_changed)
        return false;
    const QString source = backup_paths(3);
    if (source.isEmpty() || same_folder(source, backup_paths(1)))
        return false;
    File3().refresh();
    // one file per week under its current name; the current form wins over an older one
    QMap<QString, QString> by_target;
    for (int i = 0; i < File3().list_count(); ++i) {
        const QString name = File3().list(i);
        const QString target = week_file_name(name);
        if (!by_target.contains(target) || name == target)
            by_target[target] = name;
    }
    // Only files the start-up would read whole are copied. Every file they replace is kept
    // unchanged in a dated folder first. The single-user edition commits the copies together;
    // the network edition puts each week in place under its lock, as a station's save does.
    const QString data = backup_paths(1) + u'/';
    const bool network = network::edition();
    std::optional<sys::FolderCommit> commit;
    if (!network)
        commit.emplace(data, weekfiles::commit_file_name());
    QString kept_folder;
    auto keep = [&](const QString& name) {
        if (kept_folder.isEmpty())
            kept_folder = replaced_folder(data);
        sys::copy_file(data + name, kept_folder + name);
    };
    QStringList failed, staged, not_renamed;
    for (auto it = by_target.cbegin(); it != by_target.cend(); ++it) {
        const QString& target = it.key();
        try {
            const QByteArray bytes = sys::read_all(source + u'/' + it.value());
            weekload::WeekName n;
            if (!weekload::parse_week_name(target, n) || !weekload::whole_week_file(bytes, n)) {
                failed << it.value();
                continue;
            }
            staged << target;
            if (network) {
                network::restore_week_file(data, target, n.column, n.week, n.year, bytes, keep);
                continue;
            }
            // the week under its other name form would be read beside the restored file
            QStringList replaced{target};
            const QString old = weekfiles::old_week_file_name(n.year, n.week, n.column);
            if (old != target)
                replaced << old;
            for (const QString& name : replaced)
                if (sys::exists(data + name)) {
                    keep(name);
                    if (name != target)
                        commit->remove_with(name);
                }
            commit->stage(target, bytes);
        } catch (const vb::Error& e) {
            if (const auto* unfit = dynamic_cast<const network::UnfitShare*>(&e))
                network::tell_unfit_share(*unfit, data);
            if (staged.endsWith(target))
                staged.removeLast();
            failed << it.value();
        }
    }
    if (commit) {
        try {
            commit->commit(not_renamed);
        } catch (const vb::Error&) {
            not_renamed = staged;
        }
    }
    for (const QString& name : not_renamed)
        failed << by_target.value(name);
    const int copied = int(staged.size() - not_renamed.size());
    int n = 12;
    message(n, copied > 0 ? QString::number(copied) : QString());
    if (!failed.isEmpty()) {
        n = 10;
        message(n, QString::number(failed.size()) + listed(failed, QStringLiteral("\n\r"), failed_files_named));
    }
    // the restored weeks are shown at once, and no edited week can overwrite them later
    if (copied > 0)
        main.reload();
    return true;
}

void DatensichForm::search_for_drive_view()
{
    const bool was_loaded = loaded();
    search_stick();
    if (!was_loaded && loaded())
        unload();
}

} // namespace planner

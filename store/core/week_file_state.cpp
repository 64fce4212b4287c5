#include "store/core/week_file_state.h"

#include "platform/calendar/calendar.h"
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "store/core/model.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace planner {

WeekFileState& week_file_state()
{
    static WeekFileState state;
    return state;
}

QString damaged_folder(const QString& data_folder) { return data_folder + QStringLiteral("beschädigt/"); }

namespace {

// The damaged files' folder of `data_folder`, made when missing (raises vb::Error when it
// cannot be).
QString made_damaged_folder(const QString& data_folder)
{
    const QString folder = damaged_folder(data_folder);
    if (!sys::dir_exists(folder))
        sys::make_dir(folder.chopped(1));
    return folder;
}

// A free name in `folder` for a damaged file `name`: the name, the date and the time.
QString damaged_name(const QString& folder, const QString& name)
{
    const QString stamp = name + u'.' + cal::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = stamp;
    for (int k = 2; QFileInfo::exists(folder + target) || QFileInfo(folder + target).isSymLink(); ++k)
        target = stamp + u'-' + QString::number(k);
    return target;
}

// True when `folder` holds a copy of `name` with these bytes.
bool copy_there(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString prefix = name + u'.';
    for (const QString& copy : QDir(folder).entryList({prefix + u'*'}, QDir::Files)) {
        // only a copy of the same size is read; one that cannot be read is no copy
        if (!copy.startsWith(prefix) || QFileInfo(folder + copy).size() != bytes.size())
            continue;
        try {
            if (sys::read_at_most(folder + copy, bytes.size()) == bytes)
                return true;
        } catch (const vb::Error&) {
        }
    }
    return false;
}

} // namespace

bool keep_damaged_copy(const QString& data_folder, const QString& name, const QByteArray& bytes)
{
    try {
        const QString folder = made_damaged_folder(data_folder);
        if (copy_there(folder, name, bytes))
            return true;
        sys::write_all_atomic(folder + damaged_name(folder, name), bytes);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool holds_kept_copy(const QString& data_folder, const QString& name)
{
    const QString folder = damaged_folder(data_folder);
    try {
        if (!sys::dir_exists(folder) || !sys::exists(data_folder + name))
            return false;
        return copy_there(folder, name, sys::read_at_most(data_folder + name, sys::commit_read_limit));
    } catch (const vb::Error&) {
        return false;
    }
}

bool move_damaged_file(const QString& data_folder, const QString& name)
{
    try {
        const QString folder = made_damaged_folder(data_folder);
        // a rename, never a copy: the file may be of any size (the name was free a moment ago,
        // and the data folder is this planner's while it runs)
        sys::rename_replacing(data_folder + name, folder + damaged_name(folder, name));
        sys::sync_folder(data_folder);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

QStringList noted_aside(const QString& data_folder)
{
    QStringList names;
    try {
        // a note holds a line for each week file of a save at most, as a commit file does
        const QString path = data_folder + aside_note_name();
        if (sys::exists(path))
            for (const QString& line : QString::fromUtf8(sys::read_at_most(path, sys::commit_read_limit)).split(u'\n'))
                if (!line.isEmpty() && !names.contains(line))
                    names << line;
    } catch (const vb::Error&) {
    }
    return names;
}

void drop_aside_note(const QString& data_folder)
{
    const QString path = data_folder + aside_note_name();
    // a pipe or a device at its name is no note of the planner's: it stays
    if (!sys::plain_file(path) || !QFile::remove(path))
        return;
    try {
        sys::sync_folder(data_folder);
    } catch (const vb::Error&) {
        // back after a crash, it holds weeks whose file still holds their copy
    }
}

bool note_kept_aside(const QString& data_folder, const QString& name)
{
    QStringList names = noted_aside(data_folder);
    if (names.contains(name))
        return true;
    names << name;
    try {
        sys::write_all_atomic(data_folder + aside_note_name(), (names.join(u'\n') + u'\n').toUtf8());
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

QString listed(const QStringList& names, const QString& line_end, int shown)
{
    QString text;
    for (int i = 0; i < names.size() && i < shown; ++i)
        text += line_end + QStringLiteral("    ") + names[i];
    if (names.size() > shown)
        text += line_end + QStringLiteral("    ... (+%1)").arg(names.size() - shown);
    return text;
}

} // namespace planner

// The backup copy and the backup info file "kolvana_bini.txt".
#include "recall_backup/datensich.h"

#include "platform/system/files.h"
#include "platform/system/records.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "store/tksubs.h"

#include <QFileInfo>

namespace planner {

namespace {

const QString info_header = QStringLiteral("Datensicherung/Backup Kolvana");

// The info file lies in the folder passed in; both callers pass backup_paths(0).
QString info_path(const QString& program) { return program + QStringLiteral("/kolvana_bini.txt"); }

// "#yyyy-mm-dd hh:mm:ss#" or "#yyyy-mm-dd#"; invalid for anything else.
QDateTime date_item(const QString& item)
{
    if (!item.startsWith(u'#') || !item.endsWith(u'#'))
        return {};
    const QString inner = item.mid(1, item.size() - 2);
    // Date with time is tried first, then the date alone at midnight. A bad date inside the marks
    // gives an invalid result.
    QDateTime t = QDateTime::fromString(inner, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!t.isValid())
        t = QDateTime(QDate::fromString(inner, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return t;
}

QString date_time_text(const QDateTime& t, const QString& between)
{
    // between separates the date from the time; lastback uses one space or three depending on
    // older().
    return t.toString(QStringLiteral("dd.MM.yyyy")) + between + t.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

void DatensichForm::lastback()
{
    const QString f = info_path(backup_paths(0));
    // Option 1 is selected first, so with no info file, an unreadable one or a bad date, the
    // window stays at it. Only a valid last date selects option 2.
    Option1(1).set_value(true);
    if (!sys::exists(f))
        return;
    QString path;
    QDateTime when;
    try {
        sys::RecordReader in(f);
        // The records are read in the order fileskopieren writes them: header, target folder,
        // start time.
        in.input_item(); // header
        path = in.input_item();
        when = date_item(in.input_item());
    } catch (const vb::Error&) {
        return; // unreadable: as if there were none
    }
    if (!when.isValid())
        return;
    Option1(2).set_value(true);
    lastdate = when;
    Label5(1).caption = date_time_text(when, older() ? QStringLiteral(" ") : QStringLiteral("   "));
    Text1().set_text(QStringLiteral(" ") + path);
    backup_paths(2) = path;
    // Each of the six group check boxes gets its number and group_table's entry for it.
    for (int g = 1; g <= 6; ++g)
        Check1(g).caption = QStringLiteral("Grp-%1 | ").arg(g) + group_table(g, 0);
}

void DatensichForm::fileskopieren()
{
    // the changed weeks first, so that the backup holds what is shown
    tksubs.docsave(0, 0, 0);
    // Option 2 copies only files changed after the start time of the last backup.
    const bool newer_only = Option1(2).value();
    const QString data = backup_paths(1), target = backup_paths(3);

    // the data folder as it is now, not the window's lists
    QStringList names;
    // A listing error leaves names empty. With no failures counted, the info file is still
    // rewritten.
    try {
        const QStringList all = sys::list_files(data, QStringLiteral("*.tkx"));
        if (auswahl == QStringLiteral("alle")) {
            names = all;
        } else {
            // Otherwise each digit of auswahl picks the files group_of puts in that group; "13"
            // takes group 1's files, then group 3's.
            for (const QChar c : auswahl)
                for (const QString& name : all)
                    if (group_of(name) == c.digitValue())
                        names << name;
        }
    } catch (const vb::Error&) {
    }

    // the time the copying began, in whole seconds, as the file system keeps it
    QDateTime began;
    const QString stamp = backup_paths(0) + QStringLiteral("/kolvana_bini.stamp");
    // An empty stamp file yields the file system's own time, the same clock as the files'
    // modification times compared against later. If that fails, the local clock is used.
    try {
        sys::write_all_atomic(stamp, QByteArray());
        began = sys::mtime(stamp);
        sys::remove_file(stamp);
    } catch (const vb::Error&) {
        began = QDateTime::currentDateTime();
    }
    // Fractions of a second are dropped, so 10:15:07.850 becomes 10:15:07.
    began.setTime(QTime(began.time().hour(), began.time().minute(), began.time().second()));

    int copied = 0, failed = 0;
    QString first_failed;
    for (const QString& name : names) {
        const QString from = data + u'/' + name;
        try {
            // Files unchanged since the last start time count neither as copied nor as failed.
            if (newer_only && lastdate.isValid() && sys::mtime(from) <= lastdate)
                continue;
            sys::copy_file(from, target + u'/' + name);
            ++copied;
        } catch (const vb::Error& e) {
            // Error 52 ends the copy at once with message 2 when older() is false, and the info
            // file is not written.
            if (e.number() == 52 && !older()) {
                int n = 2;
                message(n, QString());
                return;
            }
            if (e.number() == 76 && !older() && !QFileInfo(target).exists()) {
                // a missing target folder is made; the next confirmation copies into it
                try {
                    sys::make_dir(target);
                } catch (const vb::Error&) {
                    int n = 8;
                    message(n, QString());
                }
                return;
            }
            // Other failures are counted, and the first failing name is kept for the message.
            if (failed++ == 0)
                first_failed = name;
        }
    }

    if (failed == 0) {
        // written once, whole: a crash leaves the old file
        sys::RecordWriter out;
        out.write_record({info_header});
        out.write_record({target});
        // The start time, not the end, is stored, so a file changed during the copy is newer and
        // is copied next time.
        out.write_record({began});
        try {
            out.commit(info_path(backup_paths(0)));
            lastdate = began;
        } catch (const vb::Error& e) {
            // A failed info write counts as one failure, named after the info file.
            failed = 1;
            first_failed = QFileInfo(info_path(backup_paths(0))).fileName();
        }
    }
    int n = 11;
    // The count is passed only if some file was copied, and is empty otherwise.
    message(n, copied > 0 ? QString::number(copied) : QString());
    if (failed > 0) {
        n = 10;
        message(n, QString::number(failed) + QStringLiteral("   ") + first_failed);
    }
    // The window's controls are updated only if the form is still loaded after the messages.
    if (!loaded())
        return;
    Frame3().visible = false;
    if (lastdate.isValid())
        Label5(1).caption = date_time_text(lastdate, QStringLiteral(" "));
    Text1().set_text(QStringLiteral(" ") + target);
}

} // namespace planner

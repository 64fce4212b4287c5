// The data folder's lock of the single-user edition: its entry, what is cleared beside it once it
// is held, and the messages of a refused start. The making of a lock is in lock_making.cpp, the
// judging of a file found at its name in lock_verdict.cpp; each states its rule at its top.
#include "store/core/instance_lock.h"

#include "platform/system/files.h"
#include "platform/system/staff_folder.h"
#include "platform/vb/error.h"
#include "store/core/lock_making.h"
#include "store/core/lock_verdict.h"
#include "store/core/model.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace planner {

namespace {

using namespace instance_lock;

// The lock file of this process, held with flock() for as long as it exists (as older builds
// hold theirs).
struct HeldLock {
    QString path;
    int fd = -1;

    // Removes the file while it is still this lock's (a folder removed meanwhile, a test's
    // temporary folder, leaves nothing to remove), then lets it go.
    void release()
    {
        if (fd < 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        if (still_at(fd, name))
            ::unlink(name.constData());
        ::close(fd);
        fd = -1;
        path.clear();
    }
    ~HeldLock() { release(); }
};

HeldLock& held()
{
    static HeldLock lock;
    return lock;
}

// Removes the plain file at `name` that no start making its lock holds. Anything else there (a
// FIFO, a folder, a link: nothing a start makes) stays, and is opened so that it cannot block.
void remove_if_left(const QByteArray& name)
{
    const int fd = open_to_lock(name);
    struct stat st {};
    if (fd < 0) {
        // one this user may not open (another user's, killed before its mode was given) is
        // removed as ever where it is a plain file
        if (errno != ENOENT && ::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(name.constData());
        return;
    }
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && still_at(fd, name);
    const bool making = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (plain && !making)
        ::unlink(name.constData());
    ::close(fd);
}

// Removes what a start killed while it made its lock left beside it ("kolvana.lock.~XXXXX"),
// and what an older build's removal of a left lock left when it was cut off (".rmlock").
void remove_left_temporaries(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath() + u'/');
    const QByteArray prefix = QFile::encodeName(QFileInfo(path).fileName()) + '.';
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QList<QByteArray> names{QFile::encodeName(path) + ".rmlock"};
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix) && sys::planners_temporary(name))
            names << folder + name;
    }
    ::closedir(dir);
    for (const QByteArray& name : names)
        remove_if_left(name);
}

QString age_text(const QString& path, bool english)
{
    const qint64 minutes = std::max<qint64>(0, QFileInfo(path).lastModified().secsTo(QDateTime::currentDateTime()) / 60);
    if (minutes < 120)
        return english ? QStringLiteral("%1 min").arg(minutes) : QStringLiteral("%1 Min.").arg(minutes);
    if (minutes < 48 * 60)
        return english ? QStringLiteral("%1 h").arg(minutes / 60) : QStringLiteral("%1 Std.").arg(minutes / 60);
    return english ? QStringLiteral("%1 days").arg(minutes / 1440) : QStringLiteral("%1 Tagen").arg(minutes / 1440);
}

} // namespace

bool lock_data_folder(QString& refusal, QString& title)
{
    const QString folder = sys::data_folder();
    const QString path = folder + QStringLiteral("kolvana.lock");
    HeldLock& lock = held();
    if (lock.fd >= 0 && lock.path == path)
        return true;
    lock.release();
    if (!sys::dir_exists(folder)) {
        try {
            sys::make_dir(folder.chopped(1));
        } catch (const vb::Error&) {
            // no folder can be made here; the start-up tells of the folder
        }
    }
    const QByteArray name = QFile::encodeName(path);
    constexpr int rounds = 20;
    Verdict verdict;
    int lock_error = 0;
    {
        Making making(name, sys::for_staff(path));
        for (int round = 0; round < rounds && verdict.kind == Verdict::again && lock_error == 0; ++round) {
            int fd = -1;
            const Making::Step step = making.step(fd);
            if (step == Making::held) {
                lock.path = path;
                lock.fd = fd;
                // nobody needs them while it is held
                remove_left_temporaries(path);
                return true;
            }
            if (step == Making::failed)
                return true; // no lock can be made here; the start-up tells of the folder
            if (step == Making::not_locked)
                lock_error = making.lock_error();
            if (step == Making::judge_it) {
                verdict = judge(name);
                if (verdict.kind == Verdict::no_lock)
                    return true; // the start-up tells of the folder
            }
        }
    }
    const bool english = ui_language == QStringLiteral("eng");
    const QString data = QDir::toNativeSeparators(folder), file = QDir::toNativeSeparators(path);
    // the refusal in the user's language, its %1, %2, ... filled with `args`
    const auto refuse = [&](const QString& in_english, const QString& in_german, const auto&... args) {
        refusal = (english ? in_english : in_german).arg(args...);
        return false;
    };
    title = english ? QStringLiteral("lock file") : QStringLiteral("Sperrdatei");
    if (lock_error != 0) {
        return refuse(QStringLiteral("The lock file\n    %1\ncould not be locked (system error %2). Whether a "
                                     "planner already runs with the data folder cannot be told so; the program "
                                     "ends now.\n\nStart the planner again. If it keeps failing, have an "
                                     "administrator check the data folder."),
                      QStringLiteral("Die Sperrdatei\n    %1\nließ sich nicht sperren (Systemfehler %2). Ob "
                                     "schon ein Terminplaner mit dem Datenordner läuft, lässt sich so nicht "
                                     "feststellen; das Programm wird beendet.\n\nStarten Sie den Terminplaner "
                                     "erneut. Gelingt es wiederholt nicht, lassen Sie den Datenordner von einem "
                                     "Verwalter prüfen."),
                      file, QString::fromLatin1(::strerrorname_np(lock_error)));
    }
    if (verdict.kind == Verdict::again) {
        // each round found the name taken or emptied by another start before this one settled
        return refuse(QStringLiteral("The lock file\n    %1\ncould not be made in %2 tries: each time another "
                                     "start made or removed it in between. Whether a planner already runs with "
                                     "the data folder cannot be told so; the program ends now.\n\nStart the "
                                     "planner again in a moment."),
                      QStringLiteral("Die Sperrdatei\n    %1\nließ sich in %2 Versuchen nicht anlegen: jedes "
                                     "Mal kam ein anderer Start dazwischen, der sie anlegte oder entfernte. Ob "
                                     "schon ein Terminplaner mit dem Datenordner läuft, lässt sich so nicht "
                                     "feststellen; das Programm wird beendet.\n\nStarten Sie den Terminplaner "
                                     "in einem Moment erneut."),
                      file, QString::number(rounds));
    }
    if (verdict.kind == Verdict::unjudged && verdict.type != S_IFREG && verdict.type != S_IFLNK) {
        // no planner makes a pipe, a device or a folder at the name; it is never removed either
        const bool pipe = verdict.type == S_IFIFO, socket = verdict.type == S_IFSOCK, folder = verdict.type == S_IFDIR;
        const QString what = english ? (pipe     ? QStringLiteral("a named pipe (FIFO)")
                                        : socket ? QStringLiteral("a socket")
                                        : folder ? QStringLiteral("a folder")
                                                 : QStringLiteral("a device"))
                                     : (pipe     ? QStringLiteral("eine benannte Pipe (FIFO)")
                                        : socket ? QStringLiteral("ein Socket")
                                        : folder ? QStringLiteral("ein Ordner")
                                                 : QStringLiteral("ein Gerät"));
        return refuse(QStringLiteral("In the place of the lock file\n    %1\nstands no file but %2 of the user "
                                     "\"%3\". No planner makes such a thing; the program leaves it where it is "
                                     "and ends now.\n\nHave it removed (as \"%3\" or as an administrator) and start "
                                     "the planner again."),
                      QStringLiteral("An der Stelle der Sperrdatei\n    %1\nsteht keine Datei, sondern %2 des "
                                     "Benutzers \"%3\". Kein Terminplaner legt so etwas an; das Programm lässt "
                                     "es, wo es ist, und wird beendet.\n\nLassen Sie es (als \"%3\" oder als "
                                     "Verwalter) entfernen und starten Sie den Terminplaner erneut."),
                      file, what, verdict.file_owner);
    }
    if (verdict.kind == Verdict::unjudged && verdict.type == S_IFREG && verdict.own) {
        // the user's own file whose rights shut out even its owner
        return refuse(QStringLiteral("The lock file\n    %1\nis your own, but its rights forbid even you to open "
                                     "it. Whether a planner still runs with it cannot be told so; the program ends "
                                     "now.\n\nIf no planner runs with it any more, give yourself the rights back, "
                                     "for example with\n    chmod u+rw %1\nor delete it, and start the planner "
                                     "again."),
                      QStringLiteral("Die Sperrdatei\n    %1\ngehört Ihnen, doch ihre Rechte verbieten auch Ihnen, "
                                     "sie zu öffnen. Ob mit ihr noch ein Terminplaner läuft, lässt sich so nicht "
                                     "feststellen; das Programm wird beendet.\n\nLäuft mit ihr kein Terminplaner "
                                     "mehr, geben Sie sich die Rechte zurück, zum Beispiel mit\n    chmod u+rw %1\n"
                                     "oder löschen Sie sie, und starten Sie den Terminplaner erneut."),
                      file);
    }
    if (verdict.kind == Verdict::unjudged) {
        // such a file is never removed: whether a planner still holds it cannot be told
        return refuse(QStringLiteral("The lock file\n    %1\nbelongs to the user \"%2\" and cannot be opened "
                                     "here. Whether a planner still runs with it cannot be told so; the program "
                                     "ends now.\n\nIf no planner runs with it any more, delete the lock file "
                                     "(as \"%2\" or as an administrator) and start the planner again."),
                      QStringLiteral("Die Sperrdatei\n    %1\ngehört dem Benutzer \"%2\" und kann hier nicht "
                                     "geöffnet werden. Ob mit ihr noch ein Terminplaner läuft, lässt sich so "
                                     "nicht feststellen; das Programm wird beendet.\n\nLäuft mit ihr kein "
                                     "Terminplaner mehr, löschen Sie die Sperrdatei (als \"%2\" oder als "
                                     "Verwalter) und starten Sie ihn erneut."),
                      file, verdict.file_owner);
    }
    if (verdict.kind == Verdict::kept) {
        // left, but in a folder where only its owner (or an administrator) may remove it
        return refuse(QStringLiteral("The lock file\n    %1\nbelongs to the user \"%2\". No planner runs with "
                                     "it any more, but it cannot be removed here: in the data folder only \"%2\" "
                                     "or an administrator may delete it. The program ends now.\n\nDelete the "
                                     "lock file (as \"%2\" or as an administrator) and start the planner again."),
                      QStringLiteral("Die Sperrdatei\n    %1\ngehört dem Benutzer \"%2\". Mit ihr läuft kein "
                                     "Terminplaner mehr, doch sie kann hier nicht gelöscht werden: im "
                                     "Datenordner darf nur \"%2\" oder ein Verwalter sie löschen. Das Programm "
                                     "wird beendet.\n\nLöschen Sie die Sperrdatei (als \"%2\" oder als "
                                     "Verwalter) und starten Sie den Terminplaner erneut."),
                      file, verdict.file_owner);
    }
    title = english ? QStringLiteral("already running") : QStringLiteral("Programm läuft bereits");
    if (verdict.kind == Verdict::running && verdict.pid > 0) {
        return refuse(QStringLiteral("The planner is already running with the data folder\n    %1\nas process "
                                     "%2 of the user \"%3\" on this computer. A second copy would overwrite its "
                                     "appointments; it ends now."),
                      QStringLiteral("Der Terminplaner läuft bereits mit dem Datenordner\n    %1\nals Prozess "
                                     "%2 des Benutzers \"%3\" auf diesem Rechner. Ein zweites Programm würde "
                                     "seine Termine überschreiben; es wird beendet."),
                      data, QString::number(verdict.pid), verdict.user);
    }
    if (verdict.kind == Verdict::running) {
        return refuse(QStringLiteral("The planner is already running with the data folder\n    %1\n"
                                     "A second copy would overwrite its appointments; it ends now."),
                      QStringLiteral("Der Terminplaner läuft bereits mit dem Datenordner\n    %1\n"
                                     "Ein zweites Programm würde seine Termine überschreiben; es wird beendet."),
                      data);
    }
    // another computer's lock is never taken over: the user learns where the planner runs and
    // which file to remove when it no longer runs there
    return refuse(QStringLiteral("The planner is already running on the computer \"%1\" (locked %2 ago) with the "
                                 "data folder\n    %3\nA second copy would overwrite its appointments; it ends now.\n\n"
                                 "Start the planner on the computer \"%1\". If the planner is no longer used there "
                                 "(for instance the computer was renamed or replaced), delete the lock file\n    %4\n"
                                 "and start it here again."),
                  QStringLiteral("Der Terminplaner läuft bereits auf dem Rechner \"%1\" (gesperrt vor %2) mit dem "
                                 "Datenordner\n    %3\nEin zweites Programm würde seine Termine überschreiben; es wird "
                                 "beendet.\n\nStarten Sie den Terminplaner auf dem Rechner \"%1\". Wird er dort nicht "
                                 "mehr benutzt (zum Beispiel weil der Rechner umbenannt oder ersetzt wurde), löschen Sie "
                                 "die Sperrdatei\n    %4\nund starten Sie ihn hier erneut."),
                  verdict.host, age_text(path, english), data, file);
}

} // namespace planner

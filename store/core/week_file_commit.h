#pragma once
// Building a week file's bytes from the year store, and the save of several week files written
// beside their targets and committed together (single-user edition).
#include "store/core/network_memo.h"
#include "store/core/week_file_names.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace planner::weekfiles {

// One week file to be written.
struct PlannedFile {
    int column = 0, slot = 0, year = 0;
    QByteArray bytes;
    bool any = false; // holds an entry line
    QString name() const { return week_file_name(year, slot, column); }
};

// The bytes of a week file holding `days` (days 1..7) of (column, slot) under `year`.
QByteArray week_bytes(int year, int slot, int column, const network::Days& days);
// The week file of (column, slot) under `year` as the store holds it.
PlannedFile plan_week_file(int column, int slot, int year);

// The files of one save: which failed, with the first failure's error number.
struct SaveRun {
    QString folder;
    QStringList failed;
    int error = 0;
    bool held = false; // a file waits for a failed one
    // The commit file of a save left by a crash, when it kept this save of several files from
    // writing its own (its path)
    QString left_commit;

    void fail(int number, const QString& name)
    {
        if (failed.isEmpty())
            error = number;
        failed << name;
    }
};

// A save into the data folder, which is made when it is missing.
SaveRun start_run();

// Writes the given files together: all of them are written beside their targets first, then
// committed at once, so that a crash leaves the old set or the new one. A file that lost an
// appointment which a failed file was to gain waits, marked, for that file: the appointment
// stays on disk in its old place. A save left by a crash whose commit file is still there is
// tried again first, putting nothing of it in place (what this program read stays as it is,
// the rest is kept aside); while it stays, a save that needs a commit file writes nothing.
// Failures are noted in `run`, not reported.
void write_files(std::vector<PlannedFile>& files, SaveRun& run);

} // namespace planner::weekfiles

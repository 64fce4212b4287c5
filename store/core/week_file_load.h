#pragma once
// Loading week files into the year store: one file of a listing at a time, and the files of
// the data folder for the one-year window, whose plain files are read on a few threads.
#include "platform/system/files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace planner::weekload {

// Year, week and column of a week file name "yyyy-ww_cc.tkx" or "yyyy-ww_c.tkx".
struct WeekName {
    int year = 0, week = 0, column = 0;
};
bool parse_week_name(const QString& name, WeekName& n);

// The bytes of a week file that the loader would take whole: a header naming the year and
// week of `n`, every line readable, days 1..7, no day past its room.
bool whole_week_file(const QByteArray& bytes, const WeekName& n);

// The day lists of one (column, slot) while a load fills them from one or more files.
struct SlotFill {
    std::array<int, 8> count{};
    int files = 0;
};

// The folder a load reads its files from.
struct Source {
    explicit Source(const QString& f) : folder(f), files(f) {}
    QString folder;
    sys::FolderReader files;
    QByteArray bytes; // the file being loaded, its room used again
};

// Loads a file of the listing into year_records(n.column, n.week, ...) after the entries there.
// For a file of the data folder (`own`): a file the loader could not take whole is copied aside
// first, one that cannot be read at all is noted and never written over, another name form of
// the week is noted for removal once the week is written under its own name, and a file that
// held a header and nothing else is deleted. False when the file could not be read;
// `modified_ms` receives the file's time otherwise.
bool load_listed_file(Source& source, const QString& name, const WeekName& n, bool own, SlotFill& fill,
                      qint64& modified_ms);

// The entries of a week file's bytes by day (1..7), with the loader's rules: lines of a day
// in file order wherever they stand, unreadable lines dropped, at most 150 a day. False when
// not every byte was taken (then the file wants the copy the loader keeps of damaged files).
bool read_entries(const QByteArray& bytes, std::array<QStringList, 8>& days);

// Entries of each day of (column, slot) in start order, those of one start in the order read.
void sort_by_start(int column, int slot);

// A week file of the data folder that the one-year window loads.
struct ListedFile {
    QString name;
    WeekName n;
};
// Loads `files` (in listing order) from the data folder `folder` into their slots, each as
// load_listed_file does, and gives the newest time of a file read (unchanged when none is
// newer than `newest`). The files of one slot are loaded in their order on one thread; the
// bookkeeping of every file runs on the calling thread in listing order. The store and the
// notes afterwards are those of loading the files one by one. An exception on a thread
// (memory running out) is thrown here once every thread has stopped.
void load_window_files(const QString& folder, const std::vector<ListedFile>& files, std::vector<SlotFill>& fills,
                       qint64& newest);
// Threads of load_window_files: 0 (the default) as many as pay (at most four, one for a few
// files or in the network edition); n > 0 exactly n, but one in the network edition.
int& load_threads();

} // namespace planner::weekload

#pragma once
// The network edition's save of one week file: read, merged with this station's change, written
// and renamed over it, under the week file's lock.
#include "store/core/network_memo.h"

#include <QList>
#include <QString>

#include <functional>

namespace planner::network {

// Test hook: runs inside the save of a week file, after the file was read and merged and
// before the new file is written beside it and renamed over it.
std::function<void()>& before_rename_hook();

// Reads, merges, writes and renames the week file `name` of the data folder `dir` for
// (column, slot) under `year`, under its lock: a file whose bytes differ from this station's
// memo is merged into the slot first (a file that vanished counts as empty). `merged`: the
// slot took what another station wrote; `clashes` receives what the merge met. Raises the
// error of a failed read or write.
void save_week_file(const QString& dir, const QString& name, int column, int slot, int year, QList<Clash>& clashes,
                    bool& merged);

// A restore's week file: `bytes` (read whole) replace the week file `name` of the data folder
// `dir` for (column, week) of `year` under its lock, as a save would; `keep` is handed each
// file it replaces (the one of the older name form too) before it goes. When the week is one
// of the store's window, the slot and this station's memo of the file are the restored ones.
// Raises the error of a failed copy, write or rename.
void restore_week_file(const QString& dir, const QString& name, int column, int week, int year,
                       const QByteArray& bytes, const std::function<void(const QString&)>& keep);

} // namespace planner::network

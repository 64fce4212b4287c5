#pragma once
// The station message file "qzinfo.txt" of the program folder, shared by the stations of the
// network edition: one quoted record per message, only ever appended.
#include <QString>

namespace planner {

// Appends one message; a run-time error when the file cannot be written.
void append_station_message(const QString& message);
// All messages, each followed by an empty line, and the last one trimmed; both empty when
// there is no file or it cannot be read.
void read_station_messages(QString& text, QString& last);
// Removes the file when it was last written on another day and more than 8 hours ago by the
// clock's hours; silently leaves it when that fails.
void remove_old_station_messages();

} // namespace planner

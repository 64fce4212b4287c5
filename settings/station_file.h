#pragma once
// The station file "kolvana_station.txt" of the program folder: one name=value a line, code
// page 1252; the program only reads it.
#include <QString>
#include <QStringList>

namespace planner {

// The value of `name` in the station file; "" when the file or the line is missing.
QString station_setting(const QString& name);

// The lines of the station file that name no known setting or give it a value it does not
// know (they change nothing), as they stand.
QStringList station_lines_not_understood();

// The station role given on the command line ("--role NAME"); "" keeps "master".
QString& station_role_argument();
// A role is "master", "sub", or "client" followed by letters a to z and A to Z, digits, "_" and
// "-", at most `longest_station_role` characters: a client role names the station's key file
// "<role>.key", written through a temporary "<role>.key.~XXXXX", and a file name has at most
// 255 bytes.
constexpr qsizetype longest_station_role = 255 - 11;
bool valid_station_role(const QString& role);
// The message that refuses a role that is none of those, naming it as given.
QString station_role_refused(const QString& role, bool english);

} // namespace planner

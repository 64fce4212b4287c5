#pragma once
// The station file "kolvana_station.txt" of the program folder: one name=value a line, code
// page 1252; the program only reads it.
#include <QString>

namespace planner {

// The value of `name` in the station file; "" when the file or the line is missing.
QString station_setting(const QString& name);

// The station role given on the command line ("--role NAME"); "" keeps "master".
QString& station_role_argument();
// A role is letters, digits, "_" and "-" only (it names the station's key file).
bool valid_station_role(const QString& role);

} // namespace planner

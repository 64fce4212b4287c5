// The planner's time text: minutes since midnight as "HH:MM", and a typed time as minutes.
#pragma once

#include <QString>

namespace planner {

// "HH:MM" of a minute count: the hours rounded down, the minutes (rounded half to even) taken
// modulo 60, each as the last two characters of a leading "0" and the number; 6000 minutes
// give "00:00". Raises run-time error 6 when the minutes do not fit a Long.
QString time_text(double minutes);

// The minutes of a time text, trimmed of blanks: 60 times the number its first two characters
// begin with plus the number its last two begin with ("08:30", "0830" and "8:30" are 510;
// "7" is 427; text that begins with no digit counts 0). Empty text gives 0.
int minutes_of(const QString& text);

} // namespace planner

#pragma once
// What the name search and the person list share: the name of a stored entry, the date of
// a week slot's day, and the walk over every stored entry of the one-year store.
#include <QDate>
#include <QString>

#include <functional>

namespace planner {

// The name of a cell string: the text from character 7, without a leading continuation
// marker, cut before the first "#" and then before the first "|".
QString stored_name(const QString& cell);

// Weekday d (1 Monday) of week slot w, in the week-year the store holds for the slot;
// invalid for a slot outside the loaded window.
QDate slot_date(int w, int d);

// Every entry of planner columns 1..column_count, week slots 1..53 and weekdays 1..7 up to
// the first empty one of its day, except locks (kind 7) and slots outside the loaded window.
// fn gets the planner column, week slot, weekday and the entry in lower case.
void for_each_stored_entry(const std::function<void(int c, int w, int d, const QString& entry)>& fn);

// The week-slot key of the search's hit lines: planner column (2 digits), weekday, week
// slot (2 digits), start minute (4 digits), year (2 digits).
QString hit_key(int c, int w, int d, int start_minute, int year);

} // namespace planner

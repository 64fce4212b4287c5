#pragma once
// What the name search and the person list share: the name of a stored entry, the date of
// a week slot's day, and the names of the one-year store that match typed letters.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace planner {

// The name of a cell string: the text from character 7, without a leading continuation
// marker, cut before the first "#" and then before the first "|".
QString stored_name(const QString& cell);

// The first 37 characters of a hit line: the matched name text, cut to 35 and padded.
QString hit_name_field(const QString& matched);

// Weekday d (1 Monday) of week slot w, in the week-year the store holds for the slot;
// invalid for a slot outside the loaded window.
QDate slot_date(int w, int d);

// Stored names that match typed letters, read from the store's characters in place. The walk
// takes every entry of planner columns 1..column_count, week slots 1..53 and weekdays 1..7 up
// to the first empty one of its day, except locks (kind 7) and slots outside the loaded
// window, in that order. A hit keeps the characters of its day list as they were when found.
class NameHits {
public:
    enum Match {
        word_begins, // the name, the text after one of its points (blanks trimmed) or after one
                     // of its word separators (code 160) begins with the letters: the first such
        contains,    // the letters occur anywhere in the name
    };
    // letters: in lower case; matched against the names in lower case.
    NameHits(const QString& letters, Match how);

    int count() const { return int(hits_.size()); }
    int column(int i) const { return days_[hits_[i].day].c; }
    int week(int i) const { return days_[hits_[i].day].w; }
    int weekday(int i) const { return days_[hits_[i].day].d; }
    // The entry's start minute (the number in its first four characters).
    int start(int i) const { return hits_[i].start; }
    // The text of the name that matched (from the matching word on), in lower case.
    QString name(int i) const;
    // That text for one entry; a null string when its name does not match.
    static QString matched(const QString& entry, const QString& letters, Match how);

private:
    struct Day {
        QByteArray text;
        bool wide;
        quint8 c, w, d;
    };
    struct Hit {
        quint32 day, from, to;
        int start;
    };
    std::vector<Day> days_;
    std::vector<Hit> hits_;
};

// The entry a hit line names among the appointments of its slot (each as its own entry): the
// one at the hit's start whose name gives the line's name text for the letters searched;
// failing that (the store changed since) the first at that start, else the slot's first.
QString hit_entry(const QStringList& entries, int start, const QString& line, const QString& letters,
                  NameHits::Match how);

// The week-slot key of the search's hit lines: planner column (2 digits), weekday, week
// slot (2 digits), start minute (4 digits), year (2 digits).
QString hit_key(int c, int w, int d, int start_minute, int year);

} // namespace planner

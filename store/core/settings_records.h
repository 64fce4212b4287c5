#pragma once
// The settings file "tk.ini" of the program folder: its defaults and the reading of its
// records into the program's variables. Messages and the windows' reactions are the caller's.
#include "platform/system/codec.h"
#include "platform/system/records.h"
#include "platform/vb/error.h"
#include "store/core/model.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace planner::inifile {

// The settings file's path.
QString ini_path();
// A file can be created in the folder (tried, not guessed from permission bits): one of the
// planner's own temporaries, made and removed at once.
bool folder_writable(const QString& folder);

// Line 11 of the defaults: the tag and seven days of 480, 720, 720, 1020, each value
// followed by a comma.
const QString default_hours_line = QStringLiteral("5,") + QStringLiteral("480,720,720,1020,").repeated(7);

// The values of a line 11, and those values set as the opening hours.
QVector<Long> scan_hours(const QString& line);
void apply_hours(const QVector<Long>& values);

// The defaults of the records, and the day codes' derived counts.
void default_group1();
void default_colour_indexes();
void default_time_model();
void default_day_codes();
void derive_day_codes();

// The lines of the file; a record whose line is missing or unreadable takes its default.
class IniRecords {
public:
    explicit IniRecords(QStringList lines) : lines_(std::move(lines)) {}

    // Line n (1-based); error 62 when the file ends before it.
    QString line(int n) const
    {
        if (n > lines_.size())
            vb::raise(62);
        return lines_[n - 1];
    }
    // The items of line n as Input # reads them, the tag first.
    sys::RecordReader items(int n) const { return sys::RecordReader::from_bytes(sys::encode_1252(line(n))); }

    // Runs read (which sets the variables and returns true only for a sound record);
    // otherwise, or on a run-time error, the default.
    template <class Read, class Default>
    void record(const QString& what, Read read, Default fallback)
    {
        bool sound = false;
        try {
            sound = read();
        } catch (const vb::Error&) {
        }
        if (!sound) {
            fallback();
            defaulted << what;
        }
    }

    // The settings that were not read and took their defaults (or stayed empty).
    QStringList defaulted;

private:
    QStringList lines_;
};

// Reads every record of the file; each record that is missing or unsound takes its default.
void read_records(IniRecords& ini);

// The screen format when it is one the program knows, else "180".
QString valid_screen_format(const QString& text);

} // namespace planner::inifile

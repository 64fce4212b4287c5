#pragma once
// A generated full year of week files for the benchmarks: 18 columns x 52 weeks x 7 days,
// ~28.6 entries a day (187,200 in all) of every kind, with durations, double appointments,
// locks, continuations with a second name, starts off the grid and before the day's start, and
// umlauts. The program folder gets the default settings file too.
#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/tksubs.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace bench {

using namespace planner;

const QStringList names = {QStringLiteral("Müller"), QStringLiteral("Jäger"), QStringLiteral("Schröder"),
                           QStringLiteral("Weiß"), QStringLiteral("Öztürk"), QStringLiteral("Meier"),
                           QStringLiteral("Bäcker-Groß"), QStringLiteral("Schulz")};
const QStringList reasons = {QStringLiteral("Kontrolle"), QStringLiteral("Befundbesprechung"), QString(),
                             QStringLiteral("Überweisung"), QStringLiteral("Impfung")};

// The entries of one day: ~28.6 on average, every kind.
QStringList day_entries(int seed, int count)
{
    QStringList out;
    int minute = 480;
    for (int i = 0; i < count; ++i, ++seed) {
        const QString name = names[seed % names.size()] + QString::number(seed % 97);
        const QString reason = reasons[seed % reasons.size()];
        switch (seed % 10) {
        case 0: out << cellstr::make_lock(minute); break;
        case 1: out << cellstr::make_appointment(minute, kind_double, name, reason); break;
        case 2: out << cellstr::make_continuation_double(minute, name, reason); break;
        case 3: out << cellstr::make_appointment(minute - 20, kind_normal, name, reason); break; // before the day's start
        case 4: out << cellstr::make_appointment(minute + 5, kind_normal, name, reason, 25); break; // off the grid
        default: out << cellstr::make_appointment(minute, kind_normal, name, reason, seed % 3 == 0 ? 45 : 0);
        }
        minute += 15;
    }
    return out;
}

struct Year {
    // today: 8 January 2027; the window runs from 2026 week 53 to 2027 week 51
    QTemporaryDir temp;
    QString folder;
    std::vector<std::string> paths; // the files the window loads
    qint64 disk_bytes = 0;
    int entries = 0;

    explicit Year(const QString& where)
    {
        reset_model();
        cal::set_now(QDateTime(QDate(2027, 1, 8), QTime(10, 0)));
        sys::set_program_folder(where.isEmpty() ? temp.path() : where);
        program_folder = sys::program_folder();
        data_folder = sys::data_folder();
        folder = data_folder;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        tksubs.init_basic();
        dateien.inispeichern();
        QDate monday = cal::monday_of(cal::today().addDays(-7));
        int seed = 0;
        for (int k = 0; k < 52; ++k, monday = monday.addDays(7)) {
            const int year = cal::iso_week_year(monday), week = cal::iso_week(monday);
            for (int c = 1; c <= 18; ++c) {
                sys::RecordWriter out;
                out.write_record({year, week, c});
                for (int d = 1; d <= 7; ++d) {
                    const int count = (seed % 7) < 4 ? 29 : 28;
                    for (const QString& s : day_entries(seed++, count)) {
                        out.write_record({week, d, cellstr::start_minute(s), s.mid(4)});
                        ++entries;
                    }
                }
                const QString path = folder + QStringLiteral("%1-%2_%3.tkx").arg(year).arg(week, 2, 10, QChar(u'0')).arg(c, 2, 10, QChar(u'0'));
                out.commit(path);
                paths.push_back(path.toStdString());
                disk_bytes += out.bytes().size();
            }
        }
    }
};

} // namespace bench

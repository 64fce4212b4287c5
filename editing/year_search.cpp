// The name of a stored entry, the dates of the week slots and the walk over the year store.
#include "editing/year_search.h"

#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/cell_string.h"
#include "store/model.h"

namespace planner {

QString stored_name(const QString& cell)
{
    QString name = vb::mid(cell, 7);
    if (vb::left(name, 1) == vb::chr(174))
        name = vb::mid(name, 4);
    for (const QChar stop : {QLatin1Char('#'), QLatin1Char('|')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    return name;
}

QDate slot_date(int w, int d)
{
    const int year = year_records.slot_year(w);
    if (year == 0)
        return {};
    return cal::monday_of_iso_week(year, w).addDays(d - 1);
}

void for_each_stored_entry(const std::function<void(int c, int w, int d, const QString& entry)>& fn)
{
    for (int c = 1; c <= column_count; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w) {
            if (year_records.slot_year(w) == 0)
                continue;
            for (int d = 1; d <= 7; ++d)
                for (int e = 1; e <= YearRecords::max_entry; ++e) {
                    const QString entry = vb::lcase(year_records.get(c, w, d, e));
                    if (entry.isEmpty())
                        break;
                    if (vb::mid(entry, 5, 2) == QStringLiteral("-7"))
                        continue;
                    fn(c, w, d, entry);
                }
        }
}

QString hit_key(int c, int w, int d, int start_minute, int year)
{
    const QLatin1Char zero('0');
    return QStringLiteral("%1%2%3%4%5")
        .arg(c, 2, 10, zero)
        .arg(d)
        .arg(w, 2, 10, zero)
        .arg(start_minute, 4, 10, zero)
        .arg(year % 100, 2, 10, zero);
}

} // namespace planner

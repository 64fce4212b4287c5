// Reading week files on the windows' call: the one-year window (after a save of what is dirty,
// with the message on a full folder), a past week from the folder main.File1 lists.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/folders.h"
#include "store/dateien.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "store/week_file_io.h"
#include "store/core/week_file_load.h"
#include "store/core/week_window.h"
#include "weekview/main_form.h"

namespace planner {

using namespace weekfiles;
using namespace weekload;

void DateienForm::datladen(const QString& key)
{
    const QString folder = week_folder();

    if (key.isEmpty()) {
        // Erasing the store would lose what is not saved yet: it is written first, and when
        // that fails (reported) the store stays as it is.
        if (data_changed) {
            bool homeless = false;
            if (!write_dirty_weeks(homeless))
                return;
            data_changed = 0;
        }
        const QDate last_week = cal::today().addDays(-7);
        first_week_key() = QStringLiteral("%1%2").arg(cal::iso_week_year(last_week)).arg(cal::iso_week(last_week), 2, 10, QChar(u'0'));
        const QStringList names = list_week_files(folder);
        if (names.size() > 3100) {
            int number = 45;
            tksubs.message(number, QStringLiteral("3.000"));
        }
        load_window(folder, names, last_week);
        return;
    }

    // one past week, from the folder that main.File1 lists
    WeekName past;
    if (!parse_week_name(key + QStringLiteral("_01.tkx"), past))
        return;
    const int w = past.week;
    give_back_lent_slot();
    // The slot's window week must neither be lost nor reach the past week's files: its
    // unsaved columns are written first, then the slot holds the past week under its year.
    if (week_slot_year(w) != 0) {
        for (int c = 1; c <= YearRecords::max_column; ++c)
            if (year_records.is_dirty(c, w) && !write_one_week(c, w, week_slot_year(w)))
                return;
    }
    for (int c = 1; c <= YearRecords::max_column; ++c)
        year_records.clear_week(c, w);
    set_week_slot_year(w, past.year);
    lent_week_slot = w;

    auto& file1 = main.File1();
    const QString from = with_slash(file1.path());
    QStringList names;
    for (int i = 0; i < file1.list_count(); ++i)
        names << file1.list(i);
    load_past_week(from, names, key, w, same_folder(from, folder));
}

void DateienForm::give_back_lent_slot()
{
    weekload::give_back_lent_slot();
}

} // namespace planner

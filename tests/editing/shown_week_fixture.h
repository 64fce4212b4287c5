#pragma once
// A shown week over the loaded one-year window, for the tests that book, move, lock and delete
// in the store: the data folder made, the colours read, the main window shown; a week loaded,
// entries booked straight into the store, the shown week drawn again, a day's entries listed.
#include "editing/entry_fixture.h"

#include <QDir>
#include <QStringList>

namespace planner::test {

class ShownWeekTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        QDir().mkpath(data_folder);
        tksubs.farben();
        main.show();
    }

    // Today d, the one-year window loaded, the week of key ("" today's) shown.
    static void load(const QDate& d, QString key = {})
    {
        show_week_of(d);
        dateien.datladen(QString());
        main.anzeigen_kw(key);
        tksubs.write_sz();
    }
    // The shown week's slot.
    static int week() { return day_grid(6); }
    // `entry` after the entries of (column, week slot w, day) in the store.
    static void book(int column, int w, int day, const QString& entry)
    {
        year_records(column, w, day, year_records.count(column, w, day) + 1) = entry;
    }
    // The shown week drawn again from the store.
    static void draw()
    {
        tksubs.docnachpw(week());
        main.redisplay_chain(MainForm::RedisplayEnd::full);
    }
    // The entries of (column, week slot w, day) in the store, in their order.
    static QStringList day_list(int column, int w, int day)
    {
        QStringList list;
        for (int e = 1; e <= year_records.count(column, w, day); ++e)
            list << year_records(column, w, day, e);
        return list;
    }
};

} // namespace planner::test

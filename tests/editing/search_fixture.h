#pragma once
// The entry fixture after a start-up (today Wednesday 3 December 2008), with appointments
// put straight into the year store and the shown week redrawn.
#include "editing/entry_fixture.h"

namespace planner::test {

class SearchTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        main.hit_cell_blinking = false;
        answer_message(1); // "tk.ini" missing
        start_program();
        main.Timer2().set_interval(500); // the recall check's first tick is over
    }

    // entry appended to the day list of planner column c, week slot w, weekday d.
    static void store(int c, int w, int d, const QString& entry)
    {
        int e = 1;
        while (!year_records(c, w, d, e).isEmpty())
            ++e;
        year_records(c, w, d, e) = entry;
        tksubs.docnachpw(day_grid(6));
        main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
    }

    static QStringList lines(const forms::ListBox& list)
    {
        QStringList out;
        for (int i = 0; i < list.list_count(); ++i)
            out << list.list(i);
        return out;
    }
};

} // namespace planner::test

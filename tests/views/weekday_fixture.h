#pragma once
// The program started as it runs (the main window's load, which loads the weekday view
// hidden), on a chosen day, with the default day of 15-minute slots from 08:00 to 17:00.
#include "platform/calendar/calendar.h"
#include "store/core/cell_string.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "views/arzt2.h"
#include "weekview/main_form.h"

namespace planner::test {

class WeekdayViewTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        forms::runtime().screen_width = 22000;
        forms::runtime().screen_height = 13200;
        answer_message(1); // "tk.ini" missing
    }

    void TearDown() override
    {
        main.startup_finished = false;
        forms::runtime().screen_width = 19200;
        forms::runtime().screen_height = 11520;
        PlannerTest::TearDown();
    }

    // The program's start on `day` at 10:00.
    static void start_on(const QDate& day)
    {
        set_today(QDateTime(day, QTime(10, 0)));
        reset_program_state();
        main.show();
    }

    // "Termin über Wochentag", then the weekday button 1 Monday .. 7 Sunday.
    static void open_on_weekday(int weekday)
    {
        ASSERT_TRUE(forms::user::click(main.Command5(4)));
        ASSERT_TRUE(forms::user::click(Arzt2.Command20(weekday)));
    }

    // A week file of planner column `column` for the ISO week of `day`, with one entry on that
    // day: start minute and the rest of the cell string ("-1Name|Reason#30").
    void write_entry(const QDate& day, int column, int minute, const QString& rest) const
    {
        const int week = cal::iso_week(day);
        const int year = cal::iso_week_year(day);
        if (!sys::dir_exists(path(QStringLiteral("daten"))))
            sys::make_dir(path(QStringLiteral("daten")));
        const QString name = QStringLiteral("daten/%1-%2_%3.tkx")
                                 .arg(year)
                                 .arg(week, 2, 10, QLatin1Char('0'))
                                 .arg(column, 2, 10, QLatin1Char('0'));
        const QString text = QStringLiteral("%1,%2,%3\r\n%2,%4,%5,\"%6\"\r\n")
                                 .arg(year)
                                 .arg(week)
                                 .arg(column)
                                 .arg(cal::weekday_mon1(day))
                                 .arg(minute)
                                 .arg(rest);
        sys::write_all_atomic(path(name), text.toLatin1());
    }

    // The view's cell of column 1..3 in week frame w, row r.
    static forms::Label& view_cell(int column, int w, int r) { return Arzt2.cell(column, (w - 1) * 20 + r); }
};

} // namespace planner::test

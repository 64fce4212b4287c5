#pragma once
// The week grid of the 18-inch layout with the colours of the start-up: group 1, week slot
// 10 shown, day 08:00-17:00 in 15-minute slots with the default opening hours, the time axis
// from 08:00. Appointments go into the year store and are drawn with the full chain.
#include "day_layout_fixture.h"
#include "store/tksubs.h"
#include "views/arzt2.h"

namespace planner::test {

constexpr int shown_week_slot = 10;

// Appends a cell string to the day list of column `column` on `day` of the shown week.
inline void book(int column, int day, const QString& cell)
{
    const int e = year_records.count(column, shown_week_slot, day) + 1;
    year_records(column, shown_week_slot, day, e) = cell;
}

class WeekGridTest : public DayLayoutTest {
protected:
    static constexpr int week = shown_week_slot;
    static constexpr forms::Colour blue = 16711680, cyan = 16776960, white = 16777215;
    static constexpr forms::Colour dark_red = 192, magenta = 16711935, light_grey = 12632256;
    static constexpr forms::Colour orange = 33023;

    void SetUp() override
    {
        DayLayoutTest::SetUp();
        tksubs.farben();
        set_all_codes(QStringLiteral("1111"));
        day_grid(6) = week;
        day_grid(9) = 3;
        main.highlight_row = 1;
        main.VScroll1().tag.clear();
        tksubs.write_sz();
        tksubs.zeitbalken(day_grid(2));
    }

    // The grid built from the store and drawn as the start-up does.
    static void draw()
    {
        tksubs.docnachpw(week);
        main.redisplay_chain(MainForm::RedisplayEnd::full);
    }

    static forms::Label& cell(int column, int index)
    {
        switch (column) {
        case 1: return main.Label1(index);
        case 2: return main.Label2(index);
        default: return main.Label3(index);
        }
    }
    static int index(int day, int row) { return (day - 1) * 20 + row; }

    // Back colours of the 21 cells of a row, day by day, column by column.
    static std::vector<forms::Colour> row_colours(int row)
    {
        std::vector<forms::Colour> out;
        for (int d = 1; d <= 7; ++d)
            for (int k = 1; k <= 3; ++k)
                out.push_back(cell(k, index(d, row)).back_color);
        return out;
    }

    static QStringList time_labels(forms::Form& window)
    {
        QStringList out;
        for (int r = 1; r <= 17; ++r)
            out << (&window == &main ? main.Label5(r).caption : Arzt2.Label5(r).caption);
        return out;
    }

    bool reported(const QString& text) const
    {
        for (const QString& line : errors)
            if (line.contains(text))
                return true;
        return false;
    }
};

} // namespace planner::test

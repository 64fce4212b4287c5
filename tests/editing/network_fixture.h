#pragma once
// A network station started as the program starts: the station file selects the network
// edition; today Monday 9 March 2026 (week 11), 10:00. Another station is simulated by
// week files written as the saver writes them.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "recall_backup/erinner.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "support/started_program.h"
#include "weekview/main_form.h"

#include <QFile>

namespace planner::test {

class NetworkStation : public StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "edition=netzversion\r\n");
        sys::make_dir(path(QStringLiteral("daten")));
    }

    // A week file of the data folder as a station's saver writes it: header and entry lines.
    void other_station(const QString& name, const QString& lines)
    {
        const int column = name.mid(8, name.size() - 12).toInt();
        const QString header = QStringLiteral("%1,%2,%3\r\n").arg(name.left(4).toInt()).arg(name.mid(5, 2).toInt()).arg(column);
        write_data(name, (header + lines).toLatin1());
    }
    void write_data(const QString& name, const QByteArray& bytes)
    {
        sys::write_all_atomic(path(QStringLiteral("daten/") + name), bytes);
    }
    QString data_text(const QString& name) const { return read_text(QStringLiteral("daten/") + name); }

    // A right click on cell `index` of group column 1 choosing `item` of the field popup.
    static void choose(int index, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.Label1(index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
    // Caption and tag of the cells of group column 1 from `index` on.
    static QString cells(int index, int count)
    {
        QStringList shown;
        for (int i = index; i < index + count; ++i)
            shown << main.Label1(i).caption + u':' + main.Label1(i).tag;
        return shown.join(QStringLiteral(", "));
    }

    // Books `name` into cell `index` of group column 1 through the entry panel.
    static void book(int index, const QString& name)
    {
        ASSERT_TRUE(forms::user::click(main.Label1(index)));
        ASSERT_TRUE(forms::user::type(main.Text20(1), name));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
    }

    // The line the recall list adds for the appointment of cell `index` of group column 1
    // ("Ja" to message 20).
    QString recall_entry(int index)
    {
        QString shown;
        answer(QStringLiteral("erinner"), [&shown](forms::Form&) {
            shown = erinner.List1().list(0).simplified();
            forms::user::click(erinner.Command2(5));
        });
        answer_message(2);
        EXPECT_TRUE(forms::user::click(main.Label1(index)));
        EXPECT_TRUE(forms::user::click(main.Command10()));
        answer_message(1);
        if (messages.size() == 1 && messages.front().text.contains(QStringLiteral("Erinnerungs-Liste")))
            messages.clear();
        return shown;
    }

    // What the cells of day 1..7 in the shown group show: caption, tag, text colour (of a
    // cell with text) and back colour of each row's three cells. The highlighted row's back
    // colour is the one it gets back once the highlight moves on; so is its text colour on a
    // sub station, whose highlight hides the text.
    static QString day_cells(int day)
    {
        QStringList shown;
        for (int row = 1; row <= visible_rows; ++row)
            for (int k = 1; k <= 3; ++k) {
                const forms::Label& cell = main.week_cell(k, (day - 1) * 20 + row);
                forms::Colour back = cell.back_color;
                forms::Colour fore = cell.fore_color;
                if (row == main.highlight_row && back == cell_palette(11)) {
                    back = colour_settings((day - 1) * 3 + k);
                    if (station_role() == u"sub")
                        fore = cell_palette(8);
                }
                const QString text_colour = cell.caption.isEmpty() ? QString() : QString::number(fore);
                shown << QStringLiteral("%1.%2 %3:%4:%5:%6").arg(row).arg(k).arg(cell.caption, cell.tag, text_colour).arg(back);
            }
        return shown.join(u'\n');
    }
    // day_cells after the shown week was built again from the store and redrawn.
    static QString rebuilt_day_cells(int day)
    {
        tksubs.docnachpw(day_grid(6));
        main.redisplay_chain(MainForm::RedisplayEnd::week_strip);
        return day_cells(day);
    }

    // cell_index of the 15-minute row starting at hh:mm (from 08:00) of day 1..7.
    static int cell(int day, int hour, int minute) { return (day - 1) * 20 + (hour * 60 + minute - 480) / 15 + 1; }
};

} // namespace planner::test

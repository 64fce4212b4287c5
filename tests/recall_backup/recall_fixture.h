#pragma once
// The recall list over a shown week: an appointment put into week_records and opened in the
// entry panel, message boxes answered with "Ja" (or "OK" where there is no "Ja"), the recall
// window's lines recorded when it closes.
#include "editing/entry_fixture.h"
#include "recall_backup/erinner.h"
#include "store/nachricht.h"

#include <QStringList>

namespace planner::test {

class RecallTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        erinner.recall_list.reset();
        answer(QStringLiteral("nachricht"), [this](forms::Form&) {
            messages.push_back({nachricht.caption(), nachricht.Label6().caption});
            forms::user::click(nachricht.Command1(nachricht.Command1(2).visible ? 2 : 1));
        });
        // the recall window closes at once; its lines are kept
        answer(QStringLiteral("erinner"), [this](forms::Form&) { close_recall_window(); });
        main.show();
    }

    void close_recall_window()
    {
        lines.clear();
        for (int j = 0; j < erinner.List1().list_count(); ++j)
            lines << erinner.List1().list(j);
        selected_line = erinner.List1().list_index();
        forms::user::click(erinner.Command2(5));
    }

    // Shows the week of `appointment` with today a week before it, puts `name` at `time` into
    // column 1..3 of `group` and opens it in the entry panel.
    static void open_appointment(const QDate& appointment, const QTime& time, int group, int column,
                                 const QString& name, int days_before = 7)
    {
        show_week_of(appointment);
        set_today(QDateTime(appointment.addDays(-days_before), QTime(9, 0)));
        current_group = group;
        const int minutes = time.hour() * 60 + time.minute();
        const int slot = (minutes - 480) / 15 + 1;
        const int day = appointment.dayOfWeek();
        week_records((group - 1) * 3 + column, day, slot) =
            QStringLiteral("%1-1").arg(minutes, 4, 10, QLatin1Char('0')) + name;
        ASSERT_TRUE(click(column, cell(day, slot)));
        ASSERT_TRUE(main.Command10().enabled);
    }

    // A recall file of the given entries (six fields each) after the header.
    void write_recall_file(const QList<QStringList>& entries, const QByteArray& header = "\"10-032017\"\r\n")
    {
        QByteArray bytes = header;
        for (const QStringList& e : entries) {
            QStringList quoted;
            for (const QString& f : e)
                quoted << QLatin1Char('"') + f + QLatin1Char('"');
            bytes += sys::encode_1252(quoted.join(QLatin1Char(','))) + "\r\n";
        }
        sys::write_all_atomic(path(QStringLiteral("reco.tkz")), bytes);
    }

    static QStringList entry(int i)
    {
        QStringList f;
        for (int k = 1; k <= 6; ++k)
            f << erinner.recall_list(i, k);
        return f;
    }

    QStringList lines;      // the recall window's lines when it closed
    int selected_line = -2; // its selected line then
};

} // namespace planner::test

// The appointment list of one person: every stored appointment whose name holds the name of
// the selected cell, listed in the person list window; its print and cancel buttons.
#include "editing/year_search.h"
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "views/drucker.h"
#include "weekview/main_form.h"

#include <QRegularExpression>

#include <memory>

namespace planner {

namespace {

constexpr int name_column = 25; // the date follows the first 25 characters of a line

// A name that begins with the time of an appointment off the slot grid ("06:07 Huber") is
// the name after it.
QString without_time_prefix(const QString& name)
{
    static const QRegularExpression time_prefix(QStringLiteral("^\\d\\d:\\d\\d "));
    return QString(name).remove(time_prefix);
}

// The lines of the appointments whose stored name holds the name, each made when read.
class PersonLines : public forms::LineSource {
public:
    explicit PersonLines(const QString& name) : hits_(name, NameHits::contains)
    {
        for (int w = 1; w <= YearRecords::max_week; ++w)
            for (int d = 1; d <= 7; ++d)
                dates_[w][d] = cal::date_yy(slot_date(w, d));
    }
    int count() const override { return hits_.count(); }
    QString line(int i) const override
    {
        QString time;
        int start = hits_.start(i);
        tksubs.timechange(time, start);
        return QStringLiteral("  ") + vb::left(hits_.name(i), 20).leftJustified(name_column)
               + dates_[hits_.week(i)][hits_.weekday(i)] + vb::space(5) + time;
    }

private:
    NameHits hits_;
    QString dates_[YearRecords::max_week + 1][8]; // the days of the week slots when searched
};

} // namespace

void DateienForm::patdruck()
{
    trap(QStringLiteral(" patfind"), [&] {
        int column = selected_column;
        int cell = selected_cell;
        main.lieszeit(column, cell);

        // day and slot of the clicked cell: lieszeit leaves open_cell alone where it opens nothing
        const int day = (selected_cell - 1) / 20 + 1;
        const int row = selected_cell - (day - 1) * 20;
        const int slot = int(vb::cint((day_grid(4) - day_grid(2)) / day_grid(1))) + row;
        const int pc = planner_column(current_group, selected_column);

        const QString clicked = stored_name(week_records(pc, day, slot));
        Label3().caption = clicked;
        const QString name = vb::lcase(without_time_prefix(clicked));
        if (name.isEmpty())
            return;

        List1().add_lines(std::make_shared<PersonLines>(name));
    });
}

void DateienForm::Command1_Click(int index)
{
    if (index == 2) {
        List2().clear();
        for (int i = 0; i < List1().list_count(); ++i)
            if (!List1().selected(i))
                List2().add_item(List1().list(i));
        Drucker.druckterminliste();
    }
    unload();
}

void MainForm::show_person_list()
{
    dateien.patdruck();
    dateien.left() = left() + (width() - dateien.width()) / 2;
    dateien.top() = top() + (height() - dateien.height()) / 2;
    dateien.show(forms::modal);
    maus_abbrechen();
}

} // namespace planner

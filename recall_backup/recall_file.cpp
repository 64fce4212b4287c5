// The recall file "reco.tkz", the recall week of a new entry and the checks of the list.
#include "recall_backup/erinner.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/model.h"
#include "weekview/main_form.h"

namespace planner {

namespace {

QString recall_path() { return program_folder + QStringLiteral("reco.tkz"); }

QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QDate ErinnerForm::date_of(const QString& ddmmyy)
{
    return QDate(2000 + int(vb::val(vb::mid(ddmmyy, 7, 2))), int(vb::val(vb::mid(ddmmyy, 4, 2))),
                 int(vb::val(vb::left(ddmmyy, 2))));
}

QString ErinnerForm::hh_mm(int minutes) { return two(minutes / 60) + QStringLiteral(":") + two(minutes % 60); }

int ErinnerForm::entry_count() const
{
    return std::clamp(int(vb::val(recall_list(0, 0))), 0, 100);
}

QString ErinnerForm::week_of(const QDate& date)
{
    return two(cal::iso_week_year(date) - 2000) + two(cal::iso_week(date));
}

QString ErinnerForm::recall_week(const QDate& date) { return week_of(cal::add_days(date, -4)); }

void ErinnerForm::recoload()
{
    if (!sys::exists(recall_path()))
        return;
    sys::RecordReader in(recall_path());
    if (in.eof())
        return;
    in.input_item(); // header
    int n = 0;
    // A cut last entry and entries past the 100th are left out.
    while (n < 100 && !in.eof()) {
        QString f[7];
        try {
            for (int k = 1; k <= 6; ++k)
                f[k] = in.input_item();
        } catch (const vb::Error& e) {
            if (e.number() != 62)
                throw;
            break;
        }
        ++n;
        for (int k = 1; k <= 6; ++k)
            recall_list(n, k) = f[k];
    }
    for (int i = n + 1; i <= 100; ++i)
        for (int k = 1; k <= 6; ++k)
            recall_list(i, k).clear();
    recall_list(0, 0) = QString::number(n);
}

bool ErinnerForm::recosave()
{
    const auto& app = forms::runtime().app;
    sys::RecordWriter out;
    out.write_record({QString::number(app.major) + QString::number(app.minor) + QStringLiteral("-032017")});
    for (int i = 1, n = entry_count(); i <= n; ++i)
        out.write_record({recall_list(i, 1), recall_list(i, 2), recall_list(i, 3), recall_list(i, 4),
                          recall_list(i, 5), recall_list(i, 6)});
    try {
        out.commit(recall_path());
    } catch (const vb::Error& e) {
        report_error(e.number(), QStringLiteral(" erinner\\recosave ") + recall_path());
        return false;
    }
    return true;
}

void ErinnerForm::erinnercheck(int& result)
{
    recoload();
    const QDate today = cal::today();
    const int now = (cal::iso_week_year(today) - 2000) * 100 + cal::iso_week(today);
    for (int i = 1, n = entry_count(); i <= n; ++i) {
        const QString& week = recall_list(i, 1);
        if (week.isEmpty())
            continue;
        if (int(vb::val(vb::left(week, 2))) * 100 + int(vb::val(vb::right(week, 2))) <= now) {
            result = 1;
            return;
        }
    }
}

void ErinnerForm::proofweek(int& mode)
{
    const QString date = main.Label4(state_flags(2)).tag;
    if (mode != 5) {
        if (date_of(date) <= cal::today()) {
            mode = 99;
            int n = 1;
            message(n, QString());
        }
        return;
    }
    mode = 0;
    const QString time = hh_mm(state_flags(3));
    for (int i = 1, n = entry_count(); i <= n; ++i) {
        if (recall_list(i, 2) == date && recall_list(i, 3) == time) {
            int m = 2;
            message(m, QString());
            mode = i;
            return;
        }
    }
}

} // namespace planner

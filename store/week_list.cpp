// The week lists of the past-records view: one line per calendar week of the listed files.
#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

namespace planner {

void DateienForm::Lbox1()
{
    trap(QStringLiteral(" dat\\lbox1"), [&] {
        const bool eng = ui_language == QLatin1String("eng");
        auto& files = main.File1();
        auto& list1 = main.List1();
        files.refresh();
        list1.clear();

        // the current week as a week key (ISO week-year and week)
        const QDate today = cal::today();
        // Zero-padded, so a plain string compare orders week keys: "2026-09" < "2026-11".
        const QString current = QStringLiteral("%1-%2").arg(cal::iso_week_year(today)).arg(cal::iso_week(today), 2, 10, QChar(u'0'));
        QString previous;
        int weeks = 0;
        for (int i = 0; i < files.list_count(); ++i) {
            // The first seven characters, such as "2026-11" of "2026-11_01.tkx", are the week key.
            const QString key = files.list(i).left(7);
            const bool counts = view_mode() == 0 || view_mode() == 2 || (view_mode() == 1 && key < current);
            // Only a key equal to the one just added is skipped, so one line per week relies on
            // the listing keeping a week's files together; view mode 1 lists only weeks before the
            // current one.
            if (!counts || key == previous)
                continue;
            previous = key;
            list1.add_item(u' ' + key.left(4) + QStringLiteral("......")
                           + (eng ? QStringLiteral("calendar week-") : QStringLiteral("Kalenderwoche-")) + key.mid(5, 2));
            ++weeks;
        }

        // With no week listed, filler lines and a message take the list's place and the two
        // commands are hidden; weeks stays 0.
        if (list1.list_count() == 0) {
            list1.add_item(QStringLiteral("  "));
            list1.add_item(QStringLiteral("  "));
            list1.add_item((eng ? QStringLiteral("No files in this directory before calendar week -")
                                : QStringLiteral("    Keine Dateien in diesem Verzeichnis vor KW-"))
                           + QString::number(int(day_grid(6))));
            main.Command1(1).visible = false;
            main.Command1(2).visible = false;
        }
        main.Label14(1).caption = QString::number(weeks);

        // List2 gets a copy of every line, filler included, with the first one selected.
        auto& list2 = main.List2();
        list2.clear();
        for (int i = 0; i < list1.list_count(); ++i)
            list2.add_item(list1.list(i));
        list2.set_list_index(0);
    });
}

} // namespace planner

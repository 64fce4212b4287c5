// Every lock and unlock command on a slot that holds a lock and an appointment together (as a
// network merge leaves it) or two appointments: only lock entries come and go, in both
// editions, in the shown week and in the following ones; the cell shows what a rebuild shows.
#include "editing/network_fixture.h"
#include "support/started_program.h"

#include <functional>

using namespace planner;

namespace {

constexpr int tuesday = 2;
constexpr int tuesday_0800 = 20 + 1;
const QString lock = QStringLiteral("-7gesperrt");
const QString gamma = QStringLiteral("-1Gamma|Termin");
const QString delta = QStringLiteral("-1Delta|Kontrolle");

class LockBesideAppointment : public test::NetworkStation {
public: // the table's commands reach them
    // A right click on cell `index` of group column 1..3 and `item` chosen in the field popup.
    static void field_popup(int column, int index, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.week_cell(column, index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
    // The field entries are greyed over a slot drawn double: the command as its entry runs it,
    // on the cell the right click selected.
    static void field_command(int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.Label1(tuesday_0800), QStringLiteral("mnumaus"), nullptr));
        main.maus_Click(item);
    }
    static void column_popup(int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.column_header(tuesday, 1), QStringLiteral("mnumaus2"), &main.maus2(item)));
    }
    // The lock-range frame over the group's three columns, opened on Tuesday 08:00 of column
    // 3 (free, lock) or 2 (a lock, unlock), for two weeks or "immer".
    static void frame(bool unlock, bool always)
    {
        // a column holding no appointment starts closed: a click on its header opens it
        if (const int column = unlock ? 2 : 3; !main.week_cell(column, tuesday_0800).visible) {
            ASSERT_TRUE(forms::user::click(main.column_header(tuesday, column)));
        }
        field_popup(unlock ? 2 : 3, tuesday_0800, unlock ? 4 : 2);
        if (!unlock)
            main.Combo2(1).set_list_index(0); // up to 08:15: the 08:00 slot alone
        ASSERT_TRUE(forms::user::click(main.Option3(2)));
        if (always) {
            ASSERT_TRUE(forms::user::click(main.Option2(2)));
        } else {
            main.Combo2(2).set_list_index(1); // 2 weeks
        }
        ASSERT_TRUE(forms::user::click(main.Command6(1)));
    }
};

// The week file of column 1 for week w: Tuesday 08:00 holding `slot`, then `more` lines.
QString week_file(int w, const QStringList& slot, const QStringList& more = {})
{
    QString text = QStringLiteral("2026,%1,1\r\n").arg(w);
    for (const QString& cell : slot + more)
        text += QStringLiteral("%1,2,%2\r\n").arg(w).arg(cell);
    return text;
}

// Each command against each slot, in both editions: the week files of column 1 afterwards
// (weeks 11 and 12) and the slot's cell against a fresh rebuild.
TEST_F(LockBesideAppointment, LockCommandsTouchOnlyLockEntries)
{
    struct Command {
        const char* what;
        std::function<void()> act;
        bool unlock;
        int weeks;        // 1 the shown week, 2 also the next one
        bool whole_day;   // every free slot of the day is locked as well
    } commands[] = {
        {"Feld sperren / einzel", [] { LockBesideAppointment::field_command(1); }, false, 1, false},
        {"Feld entsperren", [] { LockBesideAppointment::field_command(3); }, true, 1, false},
        {"Spalte sperren", [] { LockBesideAppointment::column_popup(1); }, false, 1, true},
        {"Spalte entsperren", [] { LockBesideAppointment::column_popup(2); }, true, 1, false},
        {"Tag sperren_alle Gruppen", [] { LockBesideAppointment::column_popup(3); }, false, 1, true},
        {"Tag entsperren_alle Gruppen", [] { LockBesideAppointment::column_popup(4); }, true, 1, false},
        {"Feld sperren / Dauer, 2 Wochen", [] { LockBesideAppointment::frame(false, false); }, false, 2, false},
        {"Feld entsperren / Dauer, 2 Wochen", [] { LockBesideAppointment::frame(true, false); }, true, 2, false},
        {"Feld sperren / Dauer, immer", [] { LockBesideAppointment::frame(false, true); }, false, 2, false},
        {"Feld entsperren / Dauer, immer", [] { LockBesideAppointment::frame(true, true); }, true, 2, false},
    };
    const struct {
        const char* what;
        QStringList slot; // the lines of Tuesday 08:00 in their order in the file
    } slots[] = {
        {"lock and appointment", {lock, gamma}},
        {"appointment and lock", {gamma, lock}},
        {"two appointments", {gamma, delta}},
    };
    QStringList day_locks; // every other slot of the day (08:15 .. 16:45, all open)
    for (int minute = 495; minute <= 1005; minute += 15)
        day_locks << QStringLiteral("%1,\"%2\"").arg(minute).arg(lock);
    const char* editions[] = {"edition=netzversion\r\n", ""};

    for (const char* edition : editions)
        for (const Command& command : commands)
            for (const auto& s : slots) {
                SCOPED_TRACE(std::string(*edition ? "network: " : "single-user: ") + command.what + " / " + s.what);
                QStringList lines;
                for (const QString& cell : s.slot)
                    lines << QStringLiteral("480,\"%1\"").arg(cell);
                for (const QString& name : QDir(path(QStringLiteral("daten"))).entryList({QStringLiteral("*.tkx")}))
                    QFile::remove(path(QStringLiteral("daten/") + name));
                sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), edition);
                for (int w : {11, 12}) {
                    other_station(QStringLiteral("2026-%1_01.tkx").arg(w), week_file(w, lines).section(u'\n', 1));
                    other_station(QStringLiteral("2026-%1_02.tkx").arg(w),
                                  QStringLiteral("%1,2,480,\"%2\"\r\n").arg(w).arg(lock));
                }
                start();
                messages.clear();
                errors.clear();

                command.act();
                const QString shown = day_cells(tuesday);
                EXPECT_EQ(shown.toStdString(), rebuilt_day_cells(tuesday).toStdString());
                if (*edition == '\0') {
                    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
                }

                QStringList after = lines;
                if (command.unlock)
                    after.removeAll(QStringLiteral("480,\"%1\"").arg(lock));
                for (int w : {11, 12}) {
                    const bool treated = w - 11 < command.weeks;
                    const QStringList more = treated && command.whole_day ? day_locks : QStringList{};
                    EXPECT_EQ(data_text(QStringLiteral("2026-%1_01.tkx").arg(w)).toStdString(),
                              week_file(w, treated ? after : lines, more).toStdString())
                        << "week " << w;
                }
                EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
            }
}

} // namespace

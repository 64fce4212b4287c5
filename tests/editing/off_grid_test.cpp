// An appointment whose start is off the slot grid (stored while the slots were 5 minutes, shown
// with 15): the entry panel loads and stores it with its own start, a write-back of its day
// keeps that start, a move stores it at the target slot's start with its own text, and the
// readers of its slot take its own name and start. Both editions, compared by the week file's
// bytes.
#include "editing/hinweiss.h"
#include "editing/network_fixture.h"
#include "recall_backup/erinner.h"

#include <functional>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");
const QString week12 = QStringLiteral("2026-12_01.tkx");
const QString single = QStringLiteral("\r\n");
const QString network = QStringLiteral("edition=netzversion\r\n");
// Tuesday 10 March: Beta at 08:00 for 30 minutes, Alpha at 08:05 for 45
const QString beta_alpha = QStringLiteral("11,2,480,\"-3Beta|Kontrolle#30\"\r\n11,2,485,\"-3Alpha|Massage#45\"\r\n");
const QString alpha = QStringLiteral("11,2,485,\"-3Alpha|Massage#45\"\r\n");

class OffGrid : public test::NetworkStation {
public: // the tables' commands reach them
    using NetworkStation::recall_entry;
    static constexpr int tuesday_0800 = 20 + 1;
    static constexpr int tuesday_1000 = 20 + 9;

    // The entry lines of a week file; none when the file is gone (a week left empty).
    QString lines(const QString& week = week11) const
    {
        return sys::exists(path(QStringLiteral("daten/") + week)) ? data_text(week).section(QStringLiteral("\r\n"), 1) : QString();
    }

    // Opens the 08:00 cell: time box, name, reason and duration as the panel shows them.
    static QString open()
    {
        EXPECT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
        return QStringList{main.Label20(0).caption, main.Text20(1).text(), main.Text20(2).text(), main.Combo1().text()}
            .join(u'|');
    }
    // Opens the 08:00 cell, replaces the reason and stores it with the duration of list entry
    // `entry` (-1: as loaded).
    static QString store_reason(const QString& reason, int entry = -1)
    {
        const QString shown = open();
        main.Text20(2).set_text(QString());
        EXPECT_TRUE(forms::user::type(main.Text20(2), reason));
        if (entry >= 0) {
            EXPECT_TRUE(forms::user::choose(main.Combo1(), entry));
        }
        EXPECT_TRUE(forms::user::click(main.Command4(2)));
        return shown;
    }
    static void delete_first()
    {
        delete_warning() = 0;
        choose(tuesday_0800, 7);
    }
    void set_edition(const QString& edition)
    {
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), edition.toLatin1());
    }
    // What the delete confirmation shows for the 08:00 cell, answered with "bestätigen".
    QString confirm_delete()
    {
        QString shown;
        delete_warning() = 1;
        answer(QStringLiteral("hinweiss"), [&shown](forms::Form&) {
            shown = QStringList{hinweiss.Label1(1).caption, hinweiss.Label1(3).caption, hinweiss.Label1(4).caption,
                                hinweiss.Text1().text()}
                        .join(u'|');
            forms::user::click(hinweiss.Command1(1));
        });
        choose(tuesday_0800, 7);
        return shown;
    }
    // The single-user edition writes its week files at "Daten  speichern".
    static void save_single(const QString& edition)
    {
        if (edition == single) {
            ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
        }
    }
};

TEST_F(OffGrid, TheEntryPanelAndAWriteBackKeepAnAppointmentsOwnStart)
{
    struct Case {
        const char* what;
        QString before;
        std::function<QString()> act; // gives what the entry panel showed
        QString shown, after;
    } cases[] = {
        {"left alone in the slot by a delete, a reason changed", beta_alpha,
         [] {
             delete_first();
             return store_reason(QStringLiteral("Nachsorge"));
         },
         QStringLiteral("08:05|Alpha|Massage|45"), QStringLiteral("11,2,485,\"-3Alpha|Nachsorge#45\"\r\n")},
        {"alone in the slot, a reason changed", alpha, [] { return store_reason(QStringLiteral("Nachsorge")); },
         QStringLiteral("08:05|Alpha|Massage|45"), QStringLiteral("11,2,485,\"-3Alpha|Nachsorge#45\"\r\n")},
        {"alone in the slot, cut to one slot", alpha, [] { return store_reason(QStringLiteral("Nachsorge"), 0); },
         QStringLiteral("08:05|Alpha|Massage|45"), QStringLiteral("11,2,485,\"-1Alpha|Nachsorge\"\r\n")},
        {"alone in the slot, made longer", alpha, [] { return store_reason(QStringLiteral("Nachsorge"), 3); },
         QStringLiteral("08:05|Alpha|Massage|45"), QStringLiteral("11,2,485,\"-3Alpha|Nachsorge#60\"\r\n")},
        {"alone in the slot, another booking that day", alpha,
         [] {
             book(tuesday_1000, QStringLiteral("Gamma"));
             const QString shown = open();
             EXPECT_TRUE(forms::user::click(main.Command4(1)));
             return shown;
         },
         QStringLiteral("08:05|Alpha|Massage|45"), alpha + QStringLiteral("11,2,600,\"-1Gamma\"\r\n")},
        // a stored name that begins with a time is a name, on the grid
        {"a name beginning with a time", QStringLiteral("11,2,480,\"-108:10 Meier\"\r\n"),
         [] { return store_reason(QStringLiteral("Nachsorge")); }, QStringLiteral("08:00|08:10 Meier||15"),
         QStringLiteral("11,2,480,\"-108:10 Meier|Nachsorge\"\r\n")},
    };
    for (const Case& c : cases)
        for (const QString& edition : {network, single}) {
            SCOPED_TRACE(std::string(c.what) + (edition == network ? " (network)" : " (single-user)"));
            set_edition(edition);
            other_station(week11, c.before);
            start();
            messages.clear();
            EXPECT_EQ(c.act().toStdString(), c.shown.toStdString());
            save_single(edition);
            EXPECT_EQ(lines().toStdString(), c.after.toStdString());
            EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
}

// Alpha, shown off the slot grid in the 08:00 slot, moved to 10:00: stored there as an ordinary
// appointment with her own name, reason, kind and duration, covering her own slots at once;
// nothing below her old place moves with her, and no entry without a text is written.
TEST_F(OffGrid, AMovedAppointmentStartsAtTheTargetSlotWithItsOwnText)
{
    const QString gamma = QStringLiteral("11,2,495,\"-1Gamma\"\r\n");
    const QString moved = QStringLiteral("11,2,600,\"-3Alpha|Massage#45\"\r\n");
    const QString target = QStringLiteral("Alpha:3, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3");
    const auto move_to = [](int index) {
        choose(tuesday_0800, 5);
        choose(index, 6);
    };
    struct Case {
        const char* what;
        QString before;
        std::function<void()> act;
        QString cells; // 08:00 to 08:30, then 10:00 to 10:30 of the shown week
        QString week11, week12;
    } cases[] = {
        {"alone in her slot", alpha, [&] { move_to(tuesday_1000); }, QStringLiteral(":, :, :, ") + target, moved, {}},
        {"beside Gamma at 08:15, as a merge leaves them", alpha + gamma, [&] { move_to(tuesday_1000); },
         QStringLiteral(":, Gamma:1, :, ") + target, gamma + moved, {}},
        {"stored with a one-slot kind and a duration", QStringLiteral("11,2,485,\"-1Alpha#30\"\r\n"),
         [&] { move_to(tuesday_1000); }, QStringLiteral(":, :, :, Alpha:1, \u00AE\u00AE\u00AE:3, :"),
         QStringLiteral("11,2,600,\"-1Alpha#30\"\r\n"), {}},
        {"to the next week",
         alpha,
         [&] {
             choose(tuesday_0800, 5);
             main.Label6_Click(2612);
             choose(tuesday_1000, 6);
         },
         QStringLiteral(":, :, :, ") + target, {}, QStringLiteral("12,2,600,\"-3Alpha|Massage#45\"\r\n")},
        // her own 45 minutes at the target are checked as a long appointment's are
        {"to 10:00 with Gamma at 10:15", alpha + QStringLiteral("11,2,615,\"-1Gamma\"\r\n"),
         [&] { move_to(tuesday_1000); }, QStringLiteral("08:05 Alpha:3, :, :, :, Gamma:1, :"),
         alpha + QStringLiteral("11,2,615,\"-1Gamma\"\r\n"), {}},
    };
    for (const Case& c : cases)
        for (const QString& edition : {network, single}) {
            SCOPED_TRACE(std::string(c.what) + (edition == network ? " (network)" : " (single-user)"));
            set_edition(edition);
            other_station(week11, c.before);
            other_station(week12, {});
            start();
            messages.clear();
            c.act();
            EXPECT_EQ((cells(tuesday_0800, 3) + QStringLiteral(", ") + cells(tuesday_1000, 3)).toStdString(),
                      c.cells.toStdString());
            save_single(edition);
            EXPECT_EQ(lines(week11).toStdString(), c.week11.toStdString());
            EXPECT_EQ(lines(week12).toStdString(), c.week12.toStdString());
            if (c.week11 == c.before) { // refused with message 30 (the single-user save: nothing to save)
                ASSERT_FALSE(messages.empty());
                EXPECT_TRUE(messages.front().text.contains(QStringLiteral("enthält bereits"))) << messages.front().text.toStdString();
            } else {
                EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            }
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
}

// Every reader of the 08:00 slot takes Alpha (08:05, shown off the slot grid there) with her own
// name and start: the delete confirmation, the hover panel and the recall entry.
TEST_F(OffGrid, TheReadersOfTheSlotTakeTheAppointmentsOwnNameAndStart)
{
    struct Case {
        const char* reader;
        std::function<QString(OffGrid&)> act; // gives what the reader shows
        QString shown, after;
        QByteArray recall_file = {}; // the recall list's file as written, when it is
    } cases[] = {
        {"the delete confirmation", [](OffGrid& t) { return t.confirm_delete(); },
         QStringLiteral("Alpha|08:05 h | 10.03.26|45|Massage"), {}},
        {"the hover panel",
         [](OffGrid&) {
             info_mode() = 1;
             EXPECT_TRUE(forms::user::mouse_move(main.Label1(tuesday_0800)));
             return main.Label15(1).caption + u'|' + main.Label15(2).caption + u'|' + main.Label15(3).caption;
         },
         QStringLiteral(" 08:05    Alpha| Massage|Termin-Dauer:  45 Min."), alpha},
        {"the recall entry",
         [](OffGrid& t) { return t.recall_entry(tuesday_0800); },
         QStringLiteral("26-10 10.03.26 08:05 G1,1 Alpha 1"), alpha,
         "\"10-032017\"\r\n\"2610\",\"10.03.26\",\"08:05\",\"G11\",\"Alpha\",\"\"\r\n"},
    };
    for (const Case& c : cases)
        for (const QString& edition : {network, single}) {
            SCOPED_TRACE(std::string(c.reader) + (edition == network ? " (network)" : " (single-user)"));
            set_edition(edition);
            other_station(week11, alpha);
            // no recall list, on disk or from the edition before
            if (sys::exists(path(QStringLiteral("reco.tkz"))))
                sys::remove_file(path(QStringLiteral("reco.tkz")));
            erinner.recall_list.reset();
            start();
            messages.clear();
            EXPECT_EQ(c.act(*this).toStdString(), c.shown.toStdString());
            if (c.after != alpha)
                save_single(edition);
            EXPECT_EQ(lines().toStdString(), c.after.toStdString());
            if (!c.recall_file.isEmpty()) {
                EXPECT_EQ(read_file(QStringLiteral("reco.tkz")).toStdString(), c.recall_file.toStdString());
            }
            EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
}

} // namespace

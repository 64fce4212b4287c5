// An appointment whose start is off the slot grid (stored while the slots were 5 minutes, shown
// with 15): the entry panel loads and stores it with its own start, and a write-back of its day
// keeps that start. Both editions, compared by the week file's bytes.
#include "editing/network_fixture.h"

#include <functional>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");
const QString single = QStringLiteral("\r\n");
const QString network = QStringLiteral("edition=netzversion\r\n");
// Tuesday 10 March: Beta at 08:00 for 30 minutes, Alpha at 08:05 for 45
const QString beta_alpha = QStringLiteral("11,2,480,\"-3Beta|Kontrolle#30\"\r\n11,2,485,\"-3Alpha|Massage#45\"\r\n");
const QString alpha = QStringLiteral("11,2,485,\"-3Alpha|Massage#45\"\r\n");

class OffGrid : public test::NetworkStation {
public:
    static constexpr int tuesday_0800 = 20 + 1;
    static constexpr int tuesday_1000 = 20 + 9;

    QString lines() const { return data_text(week11).section(QStringLiteral("\r\n"), 1); }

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
        ASSERT_TRUE(test::right_click_choosing(main.Label1(tuesday_0800), QStringLiteral("mnumaus"), &main.maus(7)));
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
            sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), edition.toLatin1());
            other_station(week11, c.before);
            start();
            messages.clear();
            EXPECT_EQ(c.act().toStdString(), c.shown.toStdString());
            if (edition == single) {
                ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
            }
            EXPECT_EQ(lines().toStdString(), c.after.toStdString());
            EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
            EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        }
}

} // namespace

// A slot that holds two appointments of one start (two stations booked it), each with its own
// duration and reason, through every command that reads a slot: what each shows and what the
// week file holds afterwards. And an appointment stored with a one-slot kind and a duration.
#include "editing/hinweiss.h"
#include "editing/network_fixture.h"
#include "store/dateien.h"
#include "support/started_program.h"
#include "views/arzt2.h"
#include "views/drucker.h"
#include "views/overview.h"
#include "views/printed_page.h"

#include <functional>

using namespace planner;

namespace {

// The week file that each case writes as the other station before start() and reads back through
// lines() afterwards; its minute field counts from midnight, so 480 is 08:00 and 495 is 08:15.
const QString week11 = QStringLiteral("2026-11_01.tkx");
// Beta first, then Alpha, both Tuesday 10 March 08:00
const QString both = QStringLiteral("11,2,480,\"-1Beta|Kontrolle#30\"\r\n11,2,480,\"-3Alpha|Massage#45\"\r\n");
// the same, Alpha first
const QString alpha_first = QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n11,2,480,\"-1Beta|Kontrolle#30\"\r\n");
// the same at 08:15
const QString later = QStringLiteral("11,2,495,\"-1Beta|Kontrolle#30\"\r\n11,2,495,\"-3Alpha|Massage#45\"\r\n");
// Beta gets a second, one-slot appointment on Wednesday at 600 minutes (10:00), so the person-list
// case has a row that is not in the joined Tuesday slot.
const QString wednesday_beta = QStringLiteral("11,3,600,\"-1Beta\"\r\n");

// Each case rewrites the station file and the week file, starts the program, then acts through the
// forms, so no case sees what an earlier one stored.
class JoinedSlot : public test::NetworkStation {
public: // the table's commands reach them
    using NetworkStation::recall_entry;
    // Indexes of main.Label1. Tuesday 08:00 and 10:00 are 8 indexes apart, one per 15-minute slot
    // (120 / 15 = 8), and Wednesday sits 20 indexes after Tuesday.
    static constexpr int tuesday_0800 = 20 + 1;
    static constexpr int tuesday_1000 = 20 + 9;
    static constexpr int wednesday_1000 = 40 + 9;

    // section() from field 1 drops everything up to the first CRLF, so the expectations compare
    // only the slot lines and leave out the file's first line.
    QString lines() const { return data_text(week11).section(QStringLiteral("\r\n"), 1); }

    static QString panel()
    {
        // Name, reason and duration joined with '|'; for Beta's slot this gives
        // "Beta|Kontrolle|30".
        return main.Text20(1).text() + u'|' + main.Text20(2).text() + u'|' + main.Combo1().text();
    }
    // Each cell becomes caption:tag, so an empty cell reads ":" and the cells of a joined slot
    // read "Beta / Alpha:2".
    static QString cells(std::initializer_list<int> indexes)
    {
        QStringList shown;
        for (int i : indexes)
            shown << main.Label1(i).caption + u':' + main.Label1(i).tag;
        return shown.join(QStringLiteral(", "));
    }
    // Books `name` into cell `index` for the duration of list entry `entry`: the messages it
    // met (taken off the list of messages) and the cells below.
    QString book_long(int index, const QString& name, int entry)
    {
        // The click selects the cell, and the typed name and the chosen Combo1 entry fill the
        // panel before Command4(2) stores it.
        EXPECT_TRUE(forms::user::click(main.Label1(index)));
        EXPECT_TRUE(forms::user::type(main.Text20(1), name));
        EXPECT_TRUE(forms::user::choose(main.Combo1(), entry));
        EXPECT_TRUE(forms::user::click(main.Command4(2)));
        QStringList shown;
        // The messages are gathered here and then cleared, because the test loop expects the list
        // to be empty after each act.
        for (const ShownMessage& m : messages)
            shown << m.text.simplified();
        messages.clear();
        // In the span case this yields the overlap message, followed by the cells at 08:00, 08:15
        // and 08:30.
        return shown.join(u'|') + u' ' + cells({index, index + 1, index + 2});
    }
    // What the confirmation shows, answered with "bestätigen".
    void confirm_delete(QString& shown)
    {
        // The handler is registered before choose() runs item 7 on the 08:00 cell, because the
        // confirmation form opens during that call.
        delete_warning() = 1;
        answer(QStringLiteral("hinweiss"), [&shown](forms::Form&) {
            // Reads the shown name, duration, reason and the note on the other appointment, for
            // example "Beta|30|Kontrolle|…: Alpha".
            shown = QStringList{hinweiss.Label1(1).caption, hinweiss.Label1(4).caption, hinweiss.Text1().text(),
                                hinweiss.Label1(5).caption}
                        .join(u'|');
            // Command1(1) answers the confirmation, so the delete goes ahead and only the first
            // appointment's line leaves the file.
            forms::user::click(hinweiss.Command1(1));
        });
        choose(tuesday_0800, 7);
    }
};

// Each command on the slot of Beta (kind 1, 30 minutes, a reason) and Alpha (kind 3, 45
// minutes, a reason): what it shows and the week file afterwards.
TEST_F(JoinedSlot, EveryCommandTakesEachAppointmentsOwnNameReasonAndDuration)
{
    // file_before defaults to both and station to the network edition. The cases that change the
    // order use alpha_first, and the English case adds language=eng.
    struct Case {
        const char* command;
        std::function<QString(JoinedSlot&)> act; // gives what the user sees
        QString shown, file;
        QString file_before = both;
        const char* station = "edition=netzversion\r\n";
    } cases[] = {
        {"the week view", [](JoinedSlot&) { return cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2, tuesday_0800 + 3}); },
         QStringLiteral("Beta / Alpha:2, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3, :"), both},
        {"the entry panel",
         [](JoinedSlot&) {
             // With Beta first in the file, the panel shows Beta's own reason and 30 minutes, not
             // Alpha's.
             EXPECT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
             return panel();
         },
         QStringLiteral("Beta|Kontrolle|30"), both},
        {"a reason changed in the entry panel",
         [](JoinedSlot&) {
             // The reason is cleared before typing, so "Nachsorge" replaces "Kontrolle" rather
             // than being appended to it. Beta's line is written back with kind 3 and #30, and
             // Alpha's line stays as it was.
             EXPECT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
             main.Text20(2).set_text(QString());
             EXPECT_TRUE(forms::user::type(main.Text20(2), QStringLiteral("Nachsorge")));
             EXPECT_TRUE(forms::user::click(main.Command4(2)));
             return cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2});
         },
         QStringLiteral("Beta / Alpha:2, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3"),
         QStringLiteral("11,2,480,\"-3Beta|Nachsorge#30\"\r\n11,2,480,\"-3Alpha|Massage#45\"\r\n")},
        {"a long first appointment cut to one slot",
         [](JoinedSlot&) {
             // Entry 0 is 15 minutes. With alpha_first this cuts Alpha to one slot, stored as kind
             // 1 with no #. The 08:30 cell is freed, and Beta's 30 minutes still keep 08:15 as a
             // continuation.
             EXPECT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
             EXPECT_TRUE(forms::user::choose(main.Combo1(), 0));
             EXPECT_TRUE(forms::user::click(main.Command4(2)));
             return cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2});
         },
         QStringLiteral("Alpha / Beta:2, \u00AE\u00AE\u00AE:3, :"),
         QStringLiteral("11,2,480,\"-1Alpha|Massage\"\r\n11,2,480,\"-1Beta|Kontrolle#30\"\r\n"), alpha_first},
        {"the name cleared in the entry panel",
         [](JoinedSlot&) {
             // Clearing both name and reason and storing removes only the first appointment, Beta.
             // Alpha is left alone and drawn with kind 3 over three cells.
             EXPECT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
             main.Text20(1).set_text(QString());
             main.Text20(2).set_text(QString());
             EXPECT_TRUE(forms::user::click(main.Command4(2)));
             return cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2});
         },
         QStringLiteral("Alpha:3, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3"),
         QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n")},
        {"the delete confirmation",
         [](JoinedSlot& t) {
             // The cells at 08:00 and 08:30 show that Alpha's 45 minutes still span the slot after
             // Beta is deleted.
             QString shown;
             t.confirm_delete(shown);
             return shown + u' ' + cells({tuesday_0800, tuesday_0800 + 2});
         },
         QStringLiteral("Beta|30|Kontrolle|Der andere Termin dieses Feldes bleibt bestehen: Alpha Alpha:3, \u00AE\u00AE\u00AE:3"),
         QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n")},
        {"the delete confirmation in English",
         [](JoinedSlot& t) {
             // Same delete as the German case; only the station's language line changes the note's
             // wording.
             QString shown;
             t.confirm_delete(shown);
             return shown;
         },
         QStringLiteral("Beta|30|Kontrolle|The other appointment of this field stays: Alpha"),
         QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n"), both, "edition=netzversion\r\nlanguage=eng\r\n"},
        {"the delete of a long first appointment",
         [](JoinedSlot& t) {
             // With alpha_first the confirmation names Alpha and deletes it. Beta's 30 minutes
             // then cover 08:15 only, so the 08:30 cell is empty.
             QString shown;
             t.confirm_delete(shown);
             return shown + u' ' + cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2});
         },
         QStringLiteral("Alpha|45|Massage|Der andere Termin dieses Feldes bleibt bestehen: Beta Beta:1, \u00AE\u00AE\u00AE:3, :"),
         QStringLiteral("11,2,480,\"-1Beta|Kontrolle#30\"\r\n"), alpha_first},
        {"the move of the first",
         [](JoinedSlot&) {
             // Item 5 picks up the first appointment at 08:00 and item 6 drops it at 10:00. Beta's
             // line moves to minute 600 with its reason and #30, and Alpha keeps the 08:00 slot.
             choose(tuesday_0800, 5);
             choose(tuesday_1000, 6);
             return cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2, tuesday_1000});
         },
         QStringLiteral("Alpha:3, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3, Beta:1"),
         QStringLiteral("11,2,480,\"-3Alpha|Massage#45\"\r\n11,2,600,\"-1Beta|Kontrolle#30\"\r\n")},
        {"the move of a long first appointment",
         [](JoinedSlot&) {
             // With alpha_first, Alpha moves and takes 10:00 through 10:30 with its 45 minutes,
             // while Beta stays at 08:00.
             choose(tuesday_0800, 5);
             choose(tuesday_1000, 6);
             return cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2, tuesday_1000, tuesday_1000 + 2});
         },
         QStringLiteral("Beta:1, \u00AE\u00AE\u00AE:3, :, Alpha:3, \u00AE\u00AE\u00AE:3"),
         QStringLiteral("11,2,480,\"-1Beta|Kontrolle#30\"\r\n11,2,600,\"-3Alpha|Massage#45\"\r\n"), alpha_first},
        {"the span of a long appointment booked over it",
         [](JoinedSlot& t) { return t.book_long(tuesday_0800, QStringLiteral("Gamma"), 1); },
         QStringLiteral("zur Zeit : 08:15 existiert bereits ein Langzeit- oder Doppel- Termin, der sich mit diesem Termin "
                        "überlappen würde ! Der Termin kann nicht angelegt werden !!! :, Beta / Alpha:2, \u00AE\u00AE\u00AE:3"),
         later, later},
        {"the hover panel",
         [](JoinedSlot&) {
             // info_mode() is set before the mouse move. The hover then shows the joined names and
             // the "Doppel-Termin" line with the first appointment's 30 minutes.
             info_mode() = 1;
             EXPECT_TRUE(forms::user::mouse_move(main.Label1(tuesday_0800)));
             return main.Label15(1).caption + u'|' + main.Label15(2).caption + u'|' + main.Label15(3).caption;
         },
         QStringLiteral(" 08:00    Beta / Alpha| Kontrolle|Doppel-Termin     Dauer:  30 Min."), both},
        {"the weekday view",
         [](JoinedSlot&) {
             // Command5(4) and then Arzt2's Command20(2) open the weekday view. Its cell (1,1) is
             // expected to carry the same joined caption and tag as the week view.
             EXPECT_TRUE(forms::user::click(main.Command5(4)));
             EXPECT_TRUE(forms::user::click(Arzt2.Command20(2)));
             forms::Label& cell = Arzt2.cell(1, 1);
             EXPECT_TRUE(forms::user::mouse_move(cell));
             return cell.caption + u':' + cell.tag + u'|' + Arzt2.Label15(1).caption + u'|' + Arzt2.Label15(3).caption;
         },
         QStringLiteral("Beta / Alpha:2| 08:00    Beta / Alpha|Doppel-Termin     Dauer:  30 Min."), both},
        {"the day overview",
         [](JoinedSlot&) {
             QString shown;
             // The popup is answered with maus3 before the right click on the day header opens it.
             // The overview handler reads rows 1 and 2 of column 1 and closes the form with
             // Command1.
             forms::headless().on_popup(QStringLiteral("mnumaus3"), [](forms::Menu&) { return &main.maus3(); });
             test::PlannerTest::answer(QStringLiteral("overview"), [&shown](forms::Form&) {
                 shown = overview.MSFlexGrid1().text_matrix(1, 1) + u'|' + overview.MSFlexGrid1().text_matrix(2, 1);
                 forms::user::click(overview.Command1());
             });
             EXPECT_TRUE(forms::user::right_click(main.Label4(2)));
             return shown;
         },
         QStringLiteral("Beta / Alpha|\u00AE\u00AE\u00AE"), both},
        {"the day's printout",
         [](JoinedSlot&) {
             // The dialog is answered before the print menu opens it. mid(7) skips the page's
             // first seven lines, so the result lists Beta and Alpha on their own rows, each with
             // its own reason, in file order.
             test::PlannerTest::answer(QStringLiteral("Drucker"), [](forms::Form&) {
                 forms::user::choose(Drucker.Combo1(), 8); // Tuesday
                 forms::user::click(Drucker.Command1(1));
                 forms::user::click(Drucker.Command5(1));
                 forms::user::click(Drucker.Command5(2));
             });
             EXPECT_TRUE(forms::user::menu(main.mnudruck()));
             return test::last_page().mid(7).join(u'|');
         },
         QStringLiteral("@6:08:00 @15:30 @20:Beta|@20:Kontrolle|@6:08:00 @15:45 @20:Alpha|@20:Massage"), both},
        {"the person list and the card",
         [](JoinedSlot&) {
             // The dateien handler reads the label and the first list entry, then clicks
             // Command1(2). The page read afterwards is filtered to its "Termin-" lines, so both
             // of Beta's appointments must appear.
             QString shown;
             test::PlannerTest::answer(QStringLiteral("dateien"), [&shown](forms::Form&) {
                 shown = dateien.Label3().caption + u'|' + dateien.List1().list(0).simplified();
                 forms::user::click(dateien.Command1(2));
             });
             // a slot of two appointments is drawn double, which offers no person list:
             // Beta's list from her appointment on Wednesday
             choose(wednesday_1000, 9);
             return shown + u'|' + test::last_page().filter(QStringLiteral("Termin-")).join(u'|');
         },
         QStringLiteral("Beta|beta 10.03.26 08:00|@8:Termin-1 @23:  10.03.26     08:00|@8:Termin-2 @23:  11.03.26     10:00"), both + wednesday_beta,
         both + wednesday_beta},
        {"a hit of the name search",
         [](JoinedSlot&) {
             // The search for "alp" hits Alpha, the second appointment of the slot, and the panel
             // loads Alpha's own reason and 45 minutes.
             EXPECT_TRUE(forms::user::click(main.Command5(3)));
             EXPECT_TRUE(forms::user::type(main.Text1(), QStringLiteral("alp")));
             EXPECT_TRUE(forms::user::choose(main.List3(), 0));
             return panel();
         },
         QStringLiteral("Alpha|Massage|45"), both},
        {"the recall entry", [](JoinedSlot& t) { return t.recall_entry(tuesday_0800); },
         QStringLiteral("26-10 10.03.26 08:00 G1,1 Beta 1"), both},
    };
    // The station file is rewritten before start() in every case, so a language line set by one
    // case does not carry over into the next.
    for (Case& c : cases) {
        SCOPED_TRACE(c.command);
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station);
        other_station(week11, c.file_before);
        start();
        // Messages and errors are cleared after start(), so only what the act produced is checked.
        messages.clear();
        errors.clear();
        EXPECT_EQ(c.act(*this).toStdString(), c.shown.toStdString());
        EXPECT_EQ(lines().toStdString(), c.file.toStdString());
        // The streamed message is only evaluated when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

// An appointment stored with kind 1 and a duration (another program's move writes it so) is
// edited like any long one: the same duration passes over its own slots, a longer one walks
// only the added slots, a shorter one frees what it no longer covers.
TEST_F(JoinedSlot, AOneSlotKindWithADurationIsEditedAsALongAppointment)
{
    // Each case starts from "-1Beta#30": kind 1 with a duration and no reason. The panel still
    // shows 30 minutes for it.
    const struct {
        const char* what;
        int duration_entry; // 0 15 minutes, 1 30, 2 45
        QString cells, file;
    } cases[] = {
        {"same duration", 1, QStringLiteral("Beta:3, \u00AE\u00AE\u00AE:3, :"), QStringLiteral("11,2,480,\"-3Beta|Kontrolle#30\"\r\n")},
        {"longer", 2, QStringLiteral("Beta:3, \u00AE\u00AE\u00AE:3, \u00AE\u00AE\u00AE:3"),
         QStringLiteral("11,2,480,\"-3Beta|Kontrolle#45\"\r\n")},
        {"shorter", 0, QStringLiteral("Beta:1, :, :"), QStringLiteral("11,2,480,\"-1Beta|Kontrolle\"\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The week file is written again for each case, so every case edits the same stored line.
        other_station(week11, "11,2,480,\"-1Beta#30\"\r\n");
        start();
        messages.clear();
        ASSERT_TRUE(forms::user::click(main.Label1(tuesday_0800)));
        EXPECT_EQ(main.Combo1().text(), QStringLiteral("30"));
        ASSERT_TRUE(forms::user::type(main.Text20(2), QStringLiteral("Kontrolle")));
        // Entry 1 keeps 30 minutes and writes kind 3 with #30 over two cells. Entry 2 adds the
        // 08:30 cell. Entry 0 writes kind 1 with no #, and the two later cells become empty.
        ASSERT_TRUE(forms::user::choose(main.Combo1(), c.duration_entry));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        EXPECT_EQ(cells({tuesday_0800, tuesday_0800 + 1, tuesday_0800 + 2}).toStdString(), c.cells.toStdString());
        EXPECT_EQ(lines().toStdString(), c.file.toStdString());
    }
}

} // namespace

// After a move, a delete, a cleared name, a lock command or a booking that met another station's
// the touched day columns show what a rebuild of the week shows: the continuation slots of an
// appointment's own duration, every appointment left in a shared slot; and the next booking is
// checked against that.
#include "editing/network_fixture.h"
#include "settings/station_file.h"
#include "support/started_program.h"

#include <functional>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");

class GridAfterChange : public test::NetworkStation {
public: // the table's commands reach them
    static constexpr int tuesday_0800 = 20 + 1;
    static constexpr int tuesday_0900 = 20 + 5;
    static constexpr int tuesday_1000 = 20 + 9;
    static constexpr int wednesday_1000 = 40 + 9;
    static constexpr int wednesday_1100 = 40 + 13;
    static constexpr int thursday_0800 = 60 + 1;
    static constexpr int friday_0800 = 80 + 1;
    static constexpr int friday_0945 = 80 + 8;
    static constexpr int friday_1000 = 80 + 9;

    QString lines() const { return data_text(week11).section(QStringLiteral("\r\n"), 1); }

    // The mouse over cell `index` of column 1 (the row takes the highlight), then a right
    // click choosing `item` of the field popup.
    static void choose(int index, int item)
    {
        ASSERT_TRUE(forms::user::mouse_move(main.Label1(index)));
        ASSERT_TRUE(test::right_click_choosing(main.Label1(index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
    static void move(int from, int to)
    {
        choose(from, 5);
        choose(to, 6);
    }
    // The name and reason of cell `index` cleared in the entry panel and taken over.
    static void clear(int index)
    {
        ASSERT_TRUE(forms::user::mouse_move(main.Label1(index)));
        ASSERT_TRUE(forms::user::click(main.Label1(index)));
        main.Text20(1).set_text(QString());
        main.Text20(2).set_text(QString());
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
    }
    // The reason of cell `index` replaced in the entry panel, the duration of list entry
    // `entry` chosen (-1: as loaded), and taken over.
    static void store(int index, const QString& reason, int entry = -1)
    {
        ASSERT_TRUE(forms::user::mouse_move(main.Label1(index)));
        ASSERT_TRUE(forms::user::click(main.Label1(index)));
        main.Text20(2).set_text(QString());
        ASSERT_TRUE(forms::user::type(main.Text20(2), reason));
        if (entry >= 0) {
            ASSERT_TRUE(forms::user::choose(main.Combo1(), entry));
        }
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
    }
    static QString cells(std::initializer_list<int> indexes)
    {
        QStringList shown;
        for (int i : indexes)
            shown << main.Label1(i).caption + u':' + main.Label1(i).tag;
        return shown.join(QStringLiteral(", "));
    }
    void start_with(const QString& file_lines, const char* station = "edition=netzversion\r\n")
    {
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), station);
        other_station(week11, file_lines);
        start();
        delete_warning() = 0;
        messages.clear();
        errors.clear();
    }
};

// Beta stored with kind 1 and 30 minutes covers Wednesday 10:00 and 10:15; moved to Friday
// 10:00 she leaves nothing behind and covers Friday 10:15 at once, so a 45-minute booking
// from 09:45 meets her there and is refused; the file keeps Beta alone.
TEST_F(GridAfterChange, AMovedAppointmentCoversItsOwnSlotsAtOnce)
{
    const char* editions[] = {"edition=netzversion\r\n", ""};
    for (const char* edition : editions) {
        SCOPED_TRACE(*edition ? "network" : "single-user");
        start_with(QStringLiteral("11,3,600,\"-1Beta#30\"\r\n"), edition);
        move(wednesday_1000, friday_1000);
        EXPECT_EQ(cells({wednesday_1000, wednesday_1000 + 1, friday_1000, friday_1000 + 1, friday_1000 + 2}).toStdString(),
                  ":, :, Beta:1, \u00AE\u00AE\u00AE:3, :");

        ASSERT_TRUE(forms::user::mouse_move(main.Label1(friday_0945)));
        ASSERT_TRUE(forms::user::click(main.Label1(friday_0945)));
        ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Delta")));
        ASSERT_TRUE(forms::user::choose(main.Combo1(), 2)); // 45 minutes
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text.simplified().toStdString(),
                  "zur Zeit : 10:15 existiert bereits ein Langzeit- oder Doppel- Termin, der sich mit diesem Termin "
                  "überlappen würde ! Der Termin kann nicht angelegt werden !!!");
        messages.clear();
        if (!*edition) {
            ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
        }
        EXPECT_EQ(lines().toStdString(), "11,5,600,\"-1Beta#30\"\r\n");
        EXPECT_EQ(cells({friday_0945, friday_1000, friday_1000 + 1}).toStdString(), ":, Beta:1, \u00AE\u00AE\u00AE:3");
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

// Three appointments booked at Tuesday 08:00: whichever way the first one leaves, the cell
// shows the two that stay.
TEST_F(GridAfterChange, ASlotOfThreeShowsTheTwoLeft)
{
    const QString three = QStringLiteral("11,2,480,\"-1Alpha\"\r\n11,2,480,\"-1Beta\"\r\n11,2,480,\"-1Gamma\"\r\n");
    const QString two = QStringLiteral("11,2,480,\"-1Beta\"\r\n11,2,480,\"-1Gamma\"\r\n");
    const struct {
        const char* command;
        std::function<void()> act;
        QString cells, file;
    } cases[] = {
        {"Termin löschen", [] { GridAfterChange::choose(tuesday_0800, 7); }, QStringLiteral("Beta / Gamma:2, :"), two},
        {"the name cleared", [] { GridAfterChange::clear(tuesday_0800); }, QStringLiteral("Beta / Gamma:2, :"), two},
        {"Termin verschieben", [] { GridAfterChange::move(tuesday_0800, tuesday_1000); },
         QStringLiteral("Beta / Gamma:2, Alpha:1"), two + QStringLiteral("11,2,600,\"-1Alpha\"\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        start_with(three);
        c.act();
        EXPECT_EQ(cells({tuesday_0800, tuesday_1000}).toStdString(), c.cells.toStdString());
        EXPECT_EQ(lines().toStdString(), c.file.toStdString());
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

// Each command that changes day columns: the touched days' cells (captions, tags, colours)
// against those of the week built again from the store and redrawn.
TEST_F(GridAfterChange, TheTouchedDaysShowWhatARebuildShows)
{
    const QString week = QStringLiteral("11,2,480,\"-1Alpha\"\r\n11,2,480,\"-1Beta|Kontrolle\"\r\n11,2,480,\"-1Gamma\"\r\n"
                                        "11,2,540,\"-7gesperrt\"\r\n11,2,540,\"-1Omega\"\r\n"
                                        "11,3,600,\"-1Beta#30\"\r\n"
                                        // Delta off the slot grid in the 08:00 slot
                                        "11,5,485,\"-3Delta|Massage#45\"\r\n");
    const struct {
        const char* command;
        std::function<void()> act;
        std::initializer_list<int> days;
        const char* station = "edition=netzversion\r\n";
    } cases[] = {
        {"a move to another day", [] { GridAfterChange::move(wednesday_1000, friday_1000); }, {3, 5}},
        {"a move within the day", [] { GridAfterChange::move(wednesday_1000, wednesday_1100); }, {3}},
        {"a move out of a shared slot", [] { GridAfterChange::move(tuesday_0800, thursday_0800); }, {2, 4}},
        {"a delete", [] { GridAfterChange::choose(wednesday_1000, 7); }, {3}},
        {"a delete in a shared slot", [] { GridAfterChange::choose(tuesday_0800, 7); }, {2}},
        {"a cleared name", [] { GridAfterChange::clear(wednesday_1000); }, {3}},
        {"a booking of a new reason", [] { GridAfterChange::store(friday_0800, QStringLiteral("Nachsorge")); }, {5}},
        {"a booking made longer", [] { GridAfterChange::store(friday_0800, QStringLiteral("Nachsorge"), 3); }, {5}},
        {"a booking cut to one slot", [] { GridAfterChange::store(wednesday_1000, QStringLiteral("Nachsorge"), 0); }, {3}},
        {"a booking in a shared slot", [] { GridAfterChange::store(tuesday_0800, QStringLiteral("Nachsorge")); }, {2}},
        {"a new long booking",
         [] {
             ASSERT_TRUE(forms::user::mouse_move(main.Label1(thursday_0800 + 8)));
             ASSERT_TRUE(forms::user::click(main.Label1(thursday_0800 + 8)));
             ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Epsilon")));
             ASSERT_TRUE(forms::user::choose(main.Combo1(), 2));
             ASSERT_TRUE(forms::user::click(main.Command4(2)));
         },
         {4}},
        {"Tag entsperren_alle Gruppen",
         [] {
             ASSERT_TRUE(test::right_click_choosing(main.column_header(2, 1), QStringLiteral("mnumaus2"), &main.maus2(4)));
         },
         {2}},
        {"Spalte sperren",
         [] {
             ASSERT_TRUE(test::right_click_choosing(main.column_header(3, 1), QStringLiteral("mnumaus2"), &main.maus2(1)));
         },
         {3}},
        {"Feld sperren / einzel in English", [] { GridAfterChange::choose(tuesday_0900 + 1, 1); }, {2},
         "edition=netzversion\r\nlanguage=eng\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        start_with(week, c.station);
        c.act();
        QStringList shown;
        for (int d : c.days)
            shown << day_cells(d);
        QStringList rebuilt;
        for (int d : c.days)
            rebuilt << rebuilt_day_cells(d);
        EXPECT_EQ(shown.join(u'\n').toStdString(), rebuilt.join(u'\n').toStdString());
        EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

// A command whose save met what another station wrote meanwhile (Beta, Monday 09:00 or 08:00),
// the mouse on the command's row: the save draws the week again, and the day shows what a rebuild
// shows. A sub station's grid shows no name, not in the highlighted row either.
TEST_F(GridAfterChange, ACommandThatMetAnotherStationsBookingShowsWhatARebuildShows)
{
    static constexpr int monday_0800 = 1, monday_0900 = 5, monday_0915 = 6, monday_1000 = 9;
    static const auto book_alpha = [](int index) {
        ASSERT_TRUE(forms::user::mouse_move(main.Label1(index)));
        book(index, QStringLiteral("Alpha"));
    };
    const QString omega = QStringLiteral("11,1,600,\"-1Omega\"\r\n");
    const struct {
        const char* role;
        const char* command;
        int beta; // Beta's minute
        QString before, file;
        std::function<void()> act;
    } cases[] = {
        {"sub", "a booking beside Beta", 540, {}, "11,1,540,\"-1Beta\"\r\n11,1,540,\"-1Alpha\"\r\n",
         [] { book_alpha(monday_0900); }},
        {"sub", "a booking in the first row beside Beta", 480, {}, "11,1,480,\"-1Beta\"\r\n11,1,480,\"-1Alpha\"\r\n",
         [] { book_alpha(monday_0800); }},
        {"master", "a booking beside Beta", 540, {}, "11,1,540,\"-1Beta\"\r\n11,1,540,\"-1Alpha\"\r\n",
         [] { book_alpha(monday_0900); }},
        {"master", "a move beside Beta", 540, omega, "11,1,540,\"-1Beta\"\r\n11,1,540,\"-1Omega\"\r\n",
         [] { GridAfterChange::move(monday_1000, monday_0900); }},
        {"master", "a delete", 540, omega, "11,1,540,\"-1Beta\"\r\n", [] { GridAfterChange::choose(monday_1000, 7); }},
        {"master", "Feld sperren / einzel", 540, omega,
         "11,1,540,\"-1Beta\"\r\n11,1,555,\"-7gesperrt\"\r\n11,1,600,\"-1Omega\"\r\n",
         [] { GridAfterChange::choose(monday_0915, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + ": " + c.command);
        station_role_argument() = QString::fromUtf8(c.role);
        start_with(c.before);
        station_role_argument().clear();
        other_station(week11, QStringLiteral("11,1,%1,\"-1Beta\"\r\n").arg(c.beta) + c.before);
        c.act();
        ASSERT_EQ(lines().toStdString(), c.file.toStdString());
        QStringList readable;
        if (station_role() == u"sub")
            for (int d = 1; d <= 7; ++d)
                for (int row = 1; row <= visible_rows; ++row)
                    for (int k = 1; k <= 3; ++k)
                        if (const forms::Label& l = main.week_cell(k, (d - 1) * 20 + row);
                            !l.caption.isEmpty() && l.fore_color != l.back_color)
                            readable << l.caption;
        EXPECT_EQ(readable.join(u'|').toStdString(), "");
        const QString shown = day_cells(1);
        EXPECT_EQ(shown.toStdString(), rebuilt_day_cells(1).toStdString());
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    }
}

} // namespace

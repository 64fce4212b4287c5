// Network stations changing one week file at the same time: a save that another station's
// write meets halfway, two appointments at one start or overlapping, a deletion of an
// appointment changed elsewhere, a week file that vanished, files the start-up reads.
#include "editing/network_fixture.h"
#include "platform/system/files.h"
#include "settings/station_file.h"
#include "store/netz.h"
#include "store/core/week_file_lock.h"
#include "support/started_program.h"

#include <QDir>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");

class NetworkClash : public test::NetworkStation {
protected:
    void TearDown() override
    {
        network::before_rename_hook() = nullptr;
        station_role_argument().clear();
        test::NetworkStation::TearDown();
    }
    static void choose(int index, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(main.Label1(index), QStringLiteral("mnumaus"), &main.maus(item)));
    }
    static void remove_at(int index)
    {
        delete_warning() = 0;
        choose(index, 7);
    }
    static void move(int from, int to)
    {
        choose(from, 5);
        choose(to, 6);
    }
    void refresh() { ASSERT_TRUE(forms::user::click(main.Command3())); }
    QString lines() const { return data_text(week11).section(QStringLiteral("\r\n"), 1); }
    QString boxes() const { return forms::headless().message_boxes.join(u'|'); }
};

// Another station saves while this one stands between reading the file and renaming its own:
// it waits for the lock, and both appointments stay.
TEST_F(NetworkClash, AStationStalledBeforeItsRenameKeepsTheOtherStationsBooking)
{
    start();
    const QString file = path(QStringLiteral("daten/") + week11);
    std::atomic<bool> other_done{false};
    std::thread other;
    bool stalled = false;
    network::before_rename_hook() = [&] {
        if (std::exchange(stalled, true))
            return;
        other = std::thread([&] {
            // the other station's save of "XB", as its writer does it
            network::WeekFileLock lock(file);
            const QByteArray bytes = sys::read_all(file);
            sys::write_all_atomic(file, bytes + "11,1,540,\"-1XB\"\r\n");
            other_done = true;
        });
        for (int i = 0; i < 30 && !other_done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    other_station(week11, "");
    book(cell(1, 8, 0), QStringLiteral("XA"));
    other.join();
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1XA\"\r\n11,1,540,\"-1XB\"\r\n"));
    // the next save of this station keeps XB as well
    book(cell(1, 10, 0), QStringLiteral("XC"));
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1XA\"\r\n11,1,540,\"-1XB\"\r\n11,1,600,\"-1XC\"\r\n"));
    EXPECT_TRUE(errors.empty());
}

// Two stations booked Monday 08:00: the cell shows both as a double appointment, and what
// this station does next on that day keeps each of them once, each on its own line.
TEST_F(NetworkClash, BothAppointmentsOfOneStartStayThroughTheNextEdits)
{
    const QString clash = QStringLiteral("11,1,480,\"-1Beta\"\r\n11,1,480,\"-1Alpha\"\r\n");
    struct Case {
        const char* then;
        QString file;
    } cases[] = {
        {"another booking that day", clash + "11,1,600,\"-1Gamma\"\r\n"},
        {"the cell deleted", "11,1,480,\"-1Alpha\"\r\n"},
        {"the other station deletes Beta, this station books", "11,1,480,\"-1Alpha\"\r\n11,1,600,\"-1Gamma\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then);
        other_station(week11, "");
        start();
        other_station(week11, "11,1,480,\"-1Beta\"\r\n");
        forms::headless().message_boxes.clear();
        book(cell(1, 8, 0), QStringLiteral("Alpha"));
        ASSERT_EQ(lines(), clash);
        EXPECT_EQ(main.Label1(cell(1, 8, 0)).caption, QStringLiteral("Beta / Alpha"));
        EXPECT_EQ(main.Label1(cell(1, 8, 0)).tag, QStringLiteral("2"));
        EXPECT_EQ(boxes(), QStringLiteral("Montag 08:00: \"Alpha\" wurde neben \"Beta\" eingetragen, das eine andere "
                                          "Station inzwischen gebucht hat."));
        const QByteArray then(c.then);
        if (then.startsWith("another"))
            book(cell(1, 10, 0), QStringLiteral("Gamma"));
        else if (then.startsWith("the cell"))
            remove_at(cell(1, 8, 0));
        else {
            other_station(week11, "11,1,480,\"-1Alpha\"\r\n");
            book(cell(1, 10, 0), QStringLiteral("Gamma"));
        }
        EXPECT_EQ(lines(), c.file);
        EXPECT_TRUE(errors.empty());
    }
}

// This station moves Alpha into the slot where another station booked Beta meanwhile; then
// it deletes Beta there: Alpha stays.
TEST_F(NetworkClash, AMoveIntoABookedSlotKeepsBothAndADeleteThereTakesOne)
{
    other_station(week11, "11,2,540,\"-1Alpha\"\r\n");
    start();
    other_station(week11, "11,1,480,\"-1Beta\"\r\n11,2,540,\"-1Alpha\"\r\n");
    move(cell(2, 9, 0), cell(1, 8, 0));
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Beta\"\r\n11,1,480,\"-1Alpha\"\r\n"));
    EXPECT_TRUE(boxes().contains(QStringLiteral("\"Alpha\" wurde neben \"Beta\"")));
    remove_at(cell(1, 8, 0));
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Alpha\"\r\n"));
    EXPECT_EQ(main.Label1(cell(1, 8, 0)).caption, QStringLiteral("Alpha"));
    EXPECT_TRUE(errors.empty());
}

// Moving the first of two appointments of one start (names of two letters) leaves the other.
TEST_F(NetworkClash, AMoveOutOfABookedTwiceSlotLeavesTheOtherAppointment)
{
    other_station(week11, "");
    start();
    other_station(week11, "11,1,480,\"-1Bo\"\r\n");
    book(cell(1, 8, 0), QStringLiteral("Al"));
    ASSERT_EQ(main.Label1(cell(1, 8, 0)).caption, QStringLiteral("Bo / Al"));
    move(cell(1, 8, 0), cell(1, 10, 0));
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Al\"\r\n11,1,600,\"-1Bo\"\r\n"));
    EXPECT_EQ(main.Label1(cell(1, 8, 0)).caption, QStringLiteral("Al"));
    EXPECT_EQ(main.Label1(cell(1, 10, 0)).caption, QStringLiteral("Bo"));
    EXPECT_TRUE(errors.empty());
}

// Overlapping appointments of two stations are both kept, both shown, and told.
TEST_F(NetworkClash, AnOverlapWithAnotherStationsBookingIsTold)
{
    start();
    other_station(week11, "11,1,480,\"-1Beta#45\"\r\n");
    forms::headless().message_boxes.clear();
    book(cell(1, 8, 15), QStringLiteral("Alpha"));
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Beta#45\"\r\n11,1,495,\"-1Alpha\"\r\n"));
    EXPECT_EQ(main.Label1(cell(1, 8, 0)).caption, QStringLiteral("Beta"));
    EXPECT_EQ(main.Label1(cell(1, 8, 15)).caption, QStringLiteral("Alpha"));
    EXPECT_EQ(boxes(), QStringLiteral("Montag 08:15: \"Alpha\" wurde neben \"Beta\" eingetragen, das eine andere "
                                      "Station inzwischen gebucht hat."));
}

// Deleting an appointment that another station renamed meanwhile keeps the renamed one.
TEST_F(NetworkClash, ADeleteOfAnAppointmentChangedElsewhereKeepsTheChangedOne)
{
    other_station(week11, "11,3,600,\"-1Gamma\"\r\n");
    start();
    other_station(week11, "11,3,600,\"-1Gamma-B\"\r\n");
    forms::headless().message_boxes.clear();
    remove_at(cell(3, 10, 0));
    EXPECT_EQ(lines(), QStringLiteral("11,3,600,\"-1Gamma-B\"\r\n"));
    EXPECT_EQ(main.Label1(cell(3, 10, 0)).caption, QStringLiteral("Gamma-B"));
    EXPECT_EQ(boxes(), QStringLiteral("Mittwoch 10:00: \"Gamma\" wurde nicht gelöscht: eine andere Station hat den "
                                      "Termin inzwischen in \"Gamma-B\" geändert."));
}

// This station renames Alpha while another station renamed it too: both stay, and the message
// tells of the change kept beside the other station's, in the station's language.
TEST_F(NetworkClash, ARenameMetByAnotherStationsRenameIsToldAsAChangeKeptBesideIt)
{
    const struct {
        const char* station;
        QString told;
    } cases[] = {
        {"edition=netzversion\r\n",
         QStringLiteral("Montag 08:00: Ihre Änderung von \"Alpha\" (\"Alpha-C\") wurde neben \"Alpha-B\" gespeichert: eine "
                        "andere Station hat den Termin inzwischen geändert; beide bleiben.")},
        {"edition=netzversion\r\nlanguage=eng\r\n",
         QStringLiteral("Monday 08:00: your change of \"Alpha\" (\"Alpha-C\") was kept beside \"Alpha-B\": another "
                        "station changed the appointment meanwhile; both stay.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station);
        other_station(week11, "11,1,480,\"-1Alpha\"\r\n");
        start();
        other_station(week11, "11,1,480,\"-1Alpha-B\"\r\n");
        forms::headless().message_boxes.clear();
        ASSERT_TRUE(forms::user::click(main.Label1(cell(1, 8, 0))));
        main.Text20(1).set_text(QString());
        ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Alpha-C")));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
        EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Alpha-B\"\r\n11,1,480,\"-1Alpha-C\"\r\n"));
        EXPECT_EQ(boxes().toStdString(), c.told.toStdString());
        EXPECT_TRUE(errors.empty());
    }
}

// Names typed with "%" and a digit (the key filter lets both through) are told as typed, in
// each kind of clash: never taken for a place of the day, the time or another name.
TEST_F(NetworkClash, NamesWithAPercentSignAreToldAsTyped)
{
    const struct {
        const char* what;
        const char* before; // the file when this station starts
        const char* other;  // the file another station writes then
        std::function<void()> act;
        QString told;
    } cases[] = {
        {"booked beside", "", "11,1,480,\"-1Raum %1#45\"\r\n", [] { book(cell(1, 8, 15), QStringLiteral("Raum %2")); },
         QStringLiteral("Montag 08:15: \"Raum %2\" wurde neben \"Raum %1\" eingetragen, das eine andere Station inzwischen "
                        "gebucht hat.")},
        {"not deleted", "11,1,480,\"-1Raum %2\"\r\n", "11,1,480,\"-1Raum %1\"\r\n", [] { remove_at(cell(1, 8, 0)); },
         QStringLiteral("Montag 08:00: \"Raum %2\" wurde nicht gelöscht: eine andere Station hat den Termin inzwischen in "
                        "\"Raum %1\" geändert.")},
        {"a change kept beside", "11,1,480,\"-1Raum %2\"\r\n", "11,1,480,\"-1Raum %1\"\r\n",
         [] {
             ASSERT_TRUE(forms::user::click(main.Label1(cell(1, 8, 0))));
             main.Text20(1).set_text(QString());
             ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Raum %5 %3")));
             ASSERT_TRUE(forms::user::click(main.Command4(2)));
         },
         QStringLiteral("Montag 08:00: Ihre Änderung von \"Raum %2\" (\"Raum %5 %3\") wurde neben \"Raum %1\" gespeichert: "
                        "eine andere Station hat den Termin inzwischen geändert; beide bleiben.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        other_station(week11, c.before);
        start();
        other_station(week11, c.other);
        forms::headless().message_boxes.clear();
        c.act();
        EXPECT_EQ(boxes().toStdString(), c.told.toStdString());
        EXPECT_TRUE(errors.empty());
    }
}

// One save that meets several appointments another station booked meanwhile tells of them
// in one message.
TEST_F(NetworkClash, SeveralClashesOfOneSaveAreToldInOneMessage)
{
    start();
    other_station(week11, "11,1,480,\"-1Beta\"\r\n11,1,495,\"-1Gamma\"\r\n");
    forms::headless().message_boxes.clear();
    ASSERT_TRUE(forms::user::click(main.Label1(cell(1, 8, 0))));
    ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Alpha")));
    ASSERT_TRUE(forms::user::choose(main.Combo1(), 1)); // 30 minutes
    ASSERT_TRUE(forms::user::click(main.Command4(2)));
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Beta\"\r\n11,1,480,\"-3Alpha#30\"\r\n11,1,495,\"-1Gamma\"\r\n"));
    EXPECT_EQ(forms::headless().message_boxes.size(), 1u);
    EXPECT_EQ(boxes().toStdString(),
              "Montag 08:00: \"Alpha\" wurde neben \"Beta\" eingetragen, das eine andere Station inzwischen gebucht hat.\n"
              "Montag 08:00: \"Alpha\" wurde neben \"Gamma\" eingetragen, das eine andere Station inzwischen gebucht hat.");
}

// A sub station's clash message tells what became of its own booking without naming the
// booking another station entered, nor either of two that start together; a master names it.
TEST_F(NetworkClash, ASubStationsClashMessageNamesNoOtherBooking)
{
    const QByteArray beta = "11,1,480,\"-1Beta\"\r\n", two = "11,1,480,\"-1Beta\"\r\n11,1,480,\"-1Gamma\"\r\n";
    const QString beside = QStringLiteral("Montag 08:00: \"Alpha\" wurde neben einem Termin eingetragen, den eine andere "
                                          "Station inzwischen gebucht hat.");
    const struct {
        const char* role;
        const char* station;
        QByteArray other;
        QString told;
    } cases[] = {
        {"master", "edition=netzversion\r\n", beta,
         QStringLiteral("Montag 08:00: \"Alpha\" wurde neben \"Beta\" eingetragen, das eine andere Station inzwischen "
                        "gebucht hat.")},
        {"sub", "edition=netzversion\r\n", beta, beside},
        {"sub", "edition=netzversion\r\nlanguage=eng\r\n", beta,
         QStringLiteral("Monday 08:00: \"Alpha\" was booked beside an appointment that another station entered "
                        "meanwhile.")},
        {"sub", "edition=netzversion\r\n", two, beside + u'\n' + beside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.station + c.other.constData());
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station);
        other_station(week11, "");
        station_role_argument() = QString::fromLatin1(c.role);
        start();
        station_role_argument().clear();
        other_station(week11, QString::fromLatin1(c.other));
        forms::headless().message_boxes.clear();
        book(cell(1, 8, 0), QStringLiteral("Alpha"));
        EXPECT_EQ(lines(), QString::fromLatin1(c.other) + QStringLiteral("11,1,480,\"-1Alpha\"\r\n"));
        EXPECT_EQ(boxes().toStdString(), c.told.toStdString());
        EXPECT_TRUE(errors.empty());
    }
}

// On a sub station no kind of clash names a booking of the file: only the text its own user
// typed is told.
TEST_F(NetworkClash, OnASubStationNoKindOfClashNamesABookingOfTheFile)
{
    const struct {
        const char* what;
        network::Clash clash;
        QString told;
    } cases[] = {
        {"booked beside", {1, 480, "Alpha", "Beta", false, {}},
         QStringLiteral("Montag 08:00: \"Alpha\" wurde neben einem Termin eingetragen, den eine andere Station "
                        "inzwischen gebucht hat.")},
        {"not deleted", {1, 480, "Alpha", "Beta", true, {}},
         QStringLiteral("Montag 08:00: der Termin wurde nicht gelöscht: eine andere Station hat ihn inzwischen "
                        "geändert.")},
        {"a change kept beside", {1, 480, "Alpha", "Beta", true, "Raum %1"},
         QStringLiteral("Montag 08:00: Ihre Änderung (\"Raum %1\") wurde neben dem Termin gespeichert: eine andere "
                        "Station hat den Termin inzwischen geändert; beide bleiben.")},
    };
    station_role() = QStringLiteral("sub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forms::headless().message_boxes.clear();
        network::report_clashes({c.clash});
        EXPECT_EQ(boxes().toStdString(), c.told.toStdString());
    }
}

// A week file removed after this station read it is written again with what it holds.
TEST_F(NetworkClash, AWeekFileThatVanishedIsWrittenAgain)
{
    other_station(week11, "11,1,480,\"-1Alpha\"\r\n");
    start();
    QFile::remove(path(QStringLiteral("daten/") + week11));
    book(cell(1, 9, 0), QStringLiteral("Beta"));
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(lines(), QStringLiteral("11,1,480,\"-1Alpha\"\r\n11,1,540,\"-1Beta\"\r\n"));
}

// Files another station (or a hand) left that the start-up reads whole: days not grouped, a
// lone CR as line end. A refresh reads them the same way, and the next save keeps every line.
TEST_F(NetworkClash, ARefreshReadsWeekFilesAsTheStartUpDoes)
{
    struct Case {
        const char* what;
        QByteArray lines;
        bool copied; // the start-up keeps a copy of a file it could not take whole
    } cases[] = {
        {"days not grouped", "11,1,480,\"-1A\"\r\n11,2,540,\"-1B\"\r\n11,1,600,\"-1C\"\r\n", false},
        {"a lone CR", "11,1,480,\"-1A\"\r11,2,540,\"-1B\"\r\n11,1,600,\"-1C\"\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path(QStringLiteral("daten/beschädigt"))).removeRecursively();
        other_station(week11, "");
        start();
        write_data(week11, "2026,11,1\r\n" + c.lines);
        refresh();
        EXPECT_EQ(main.Label1(cell(1, 8, 0)).caption, QStringLiteral("A"));
        EXPECT_EQ(main.Label1(cell(1, 10, 0)).caption, QStringLiteral("C"));
        EXPECT_EQ(main.Label1(cell(2, 9, 0)).caption, QStringLiteral("B"));
        EXPECT_EQ(QDir(path(QStringLiteral("daten/beschädigt"))).exists(), c.copied);
        book(cell(3, 8, 0), QStringLiteral("D"));
        const QString file = lines();
        for (const char* name : {"\"-1A\"", "\"-1B\"", "\"-1C\"", "\"-1D\""})
            EXPECT_EQ(file.count(QLatin1String(name)), 1) << name;
        EXPECT_TRUE(errors.empty());
    }
}

// A damaged file that cannot be copied aside is never written over.
TEST_F(NetworkClash, ADamagedFileThatCannotBeCopiedIsNotWrittenOver)
{
    other_station(week11, "");
    start();
    const QByteArray damaged = "2026,11,1\r\n11,1,480,\"-1A\"\r\n11,x,y\r\n";
    write_data(week11, damaged);
    sys::write_all_atomic(path(QStringLiteral("daten/beschädigt")), "a file where the folder goes");
    book(cell(1, 9, 0), QStringLiteral("B"));
    EXPECT_EQ(sys::read_all(path(QStringLiteral("daten/") + week11)), damaged);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(week11)) << errors[0].toStdString();
}

} // namespace

// The restore in the network edition: each restored week file is put in place under the
// week's lock, so that another station's save of that week, a real process, ends before the
// restore or merges into the restored file, and this station's next booking and refresh keep
// the restored appointments.
#include "recall_backup/backup_fixture.h"
#include "support/station_process.h"
#include "support/slow_share_rerun.h"

#include "platform/forms/runtime.h"
#include "store/core/model.h"
#include "weekview/main_form.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <thread>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");

// cell of group column 1 at hh:mm (rows of 15 minutes from 08:00) of day 1..7
int cell(int day, int hour, int minute) { return (day - 1) * 20 + (hour * 60 + minute - 480) / 15 + 1; }

class NetworkRestore : public test::BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        set_today(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "edition=netzversion\r\n");
        praxis = stick1 + QStringLiteral("/praxis");
        sys::make_dir(praxis);
        answer(QStringLiteral("tksubs"), [](forms::Form&) { forms::headless().advance(2000); });
    }

    static void start()
    {
        test::reset_program_state();
        forms::runtime().screen_width = 22000; // all rows from 08:00 on screen, as a station has them
        forms::runtime().screen_height = 13200;
        main.show();
    }
    static void refresh() { ASSERT_TRUE(forms::user::click(main.Command3())); }
    static void book(int index, const QString& name)
    {
        ASSERT_TRUE(forms::user::click(main.Label1(index)));
        ASSERT_TRUE(forms::user::type(main.Text20(1), name));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
    }
    void restore()
    {
        answer(QStringLiteral("datensich"), [this](forms::Form&) {
            ASSERT_TRUE(forms::user::click(datensich.Option1(3)));
            ASSERT_TRUE(forms::user::open_folder(datensich.Dir3(), praxis));
            ASSERT_TRUE(forms::user::click(datensich.Command4(2)));
            forms::user::click(datensich.Command1());
        });
        ASSERT_TRUE(forms::user::menu(main.mnubackup()));
    }
    // A station process booking and ending; true when it reported the booking saved.
    bool other_station_books(const QString& role, const QString& booking)
    {
        auto p = test::station_booking(path(QString()), role, booking);
        return p->waitForFinished(60000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    }
    QString lines() const { return read_text(QStringLiteral("daten/") + week11).section(QStringLiteral("\r\n"), 1); }

    QString praxis;
};

// Station B stands inside its save of week 11, the old file read, when this station restores
// week 11: the restore waits for B's rename and replaces B's file, as the user asked; B's
// next booking, this station's booking and refresh afterwards keep the restored entries.
TEST_F(NetworkRestore, AnotherStationsSaveInProgressEndsBeforeTheRestore)
{
    const QByteArray backup = "2026,11,1\r\n11,3,600,\"-1Schulz\"\r\n11,4,660,\"-1Lang\"\r\n";
    week_file(praxis, week11, backup);
    week_file(data(), week11, "2026,11,1\r\n11,1,540,\"-1Meier\"\r\n");
    start();
    ASSERT_EQ(main.Label1(cell(1, 9, 0)).caption, QStringLiteral("Meier"));

    const QString hold = path(QStringLiteral("bert.hold"));
    auto bert = test::station_booking(path(QString()), QStringLiteral("client_bert"), QStringLiteral("11,2,480,Bert1"), hold);
    ASSERT_TRUE(test::wait_for_file(hold, *bert)) << "station B never reached its rename";
    // B goes on a moment later, while this station's restore runs
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QFile::remove(hold);
    });
    restore();
    release.join();
    ASSERT_TRUE(bert->waitForFinished(60000));
    EXPECT_EQ(bert->exitCode(), 0) << "station B's booking was not reported saved";

    EXPECT_EQ(read_text(QStringLiteral("daten/") + week11), QString::fromLatin1(backup));
    // the file the restore replaced is kept: B's save, finished before it
    const QStringList kept = sys::list_files(data() + QStringLiteral("/ersetzt-20260309-100000/"), QStringLiteral("*"));
    ASSERT_EQ(kept, QStringList{week11});
    EXPECT_EQ(read_text(QStringLiteral("daten/ersetzt-20260309-100000/") + week11),
              QStringLiteral("2026,11,1\r\n11,1,540,\"-1Meier\"\r\n11,2,480,\"-1Bert1\"\r\n"));
    EXPECT_TRUE(shown(QStringLiteral("Anzahl  : 1")));
    EXPECT_EQ(main.Label1(cell(3, 10, 0)).caption, QStringLiteral("Schulz"));
    refresh();
    EXPECT_EQ(main.Label1(cell(3, 10, 0)).caption, QStringLiteral("Schulz"));
    EXPECT_EQ(main.Label1(cell(1, 9, 0)).caption, QString());

    // B's next booking merges into the restored file; so do this station's and C's
    ASSERT_TRUE(other_station_books(QStringLiteral("client_bert"), QStringLiteral("11,2,540,Bert2")));
    book(cell(5, 8, 0), QStringLiteral("Anna"));
    EXPECT_EQ(lines(), QStringLiteral("11,2,540,\"-1Bert2\"\r\n11,3,600,\"-1Schulz\"\r\n11,4,660,\"-1Lang\"\r\n"
                                      "11,5,480,\"-1Anna\"\r\n"));
    ASSERT_TRUE(other_station_books(QStringLiteral("client_carla"), QStringLiteral("11,4,480,Carla")));
    refresh();
    EXPECT_EQ(main.Label1(cell(3, 10, 0)).caption, QStringLiteral("Schulz"));
    EXPECT_EQ(main.Label1(cell(4, 11, 0)).caption, QStringLiteral("Lang"));
    EXPECT_EQ(main.Label1(cell(4, 8, 0)).caption, QStringLiteral("Carla"));
    EXPECT_EQ(main.Label1(cell(2, 9, 0)).caption, QStringLiteral("Bert2"));
    EXPECT_TRUE(errors.empty());
}

// The same where the stations share no flock() (the shim tests/station/slow_share.cpp), with
// every sync quick and with every sync slow: the restore and B's save meet on the lock's files
// alone, and B's renewed lock is waited for, not taken.
TEST(NetworkRestoreWithoutFlock, AnotherStationsSaveInProgressEndsBeforeTheRestore)
{
    for (const char* sync_ms : {"0", "300"}) {
        SCOPED_TRACE(sync_ms);
        test::expect_passes_on_slow_share(QStringLiteral("NetworkRestore.AnotherStationsSaveInProgressEndsBeforeTheRestore"),
                                          {{"KOLVANA_SLOW_SHARE_SYNC_MS", QString::fromLatin1(sync_ms)}});
    }
}

// On a data folder that cannot make hard links (made so by the shim tests/station/slow_share.cpp,
// in a process of its own), the restore says so plainly once, naming the folder, counts the week
// as not restored, and replaces nothing; no lock file or owner file is left.
TEST_F(NetworkRestore, ARestoreOnAFolderWithoutHardLinksSaysSoAndReplacesNothing)
{
    if (!qEnvironmentVariableIsSet("KOLVANA_SLOW_SHARE_NO_LINK")) {
        test::expect_passes_on_slow_share(test::current_test(), {{"KOLVANA_SLOW_SHARE_NO_LINK", QStringLiteral("1")}});
        return;
    }
    const QByteArray before = "2026,11,1\r\n11,1,540,\"-1Meier\"\r\n";
    week_file(praxis, week11, "2026,11,1\r\n11,3,600,\"-1Schulz\"\r\n");
    week_file(data(), week11, before);
    start();
    restore();
    EXPECT_EQ(read_file(QStringLiteral("daten/") + week11), before);
    EXPECT_TRUE(shown(QStringLiteral("2026-11_01.tkx"))) << "the week named as not restored";
    const QString told = forms::headless().message_boxes.join(u'|');
    EXPECT_EQ(forms::headless().message_boxes.size(), 1) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(data()))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Hardlinks"))) << told.toStdString();
    EXPECT_EQ(QDir(data()).entryList({QStringLiteral("*.lck*")}, QDir::Files).join(u' ').toStdString(), "");
}

} // namespace

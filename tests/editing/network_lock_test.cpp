// A station killed inside its week lock, a real process, and the files such kills leave: the
// next save of that week by another station goes on at once, long before the lock would be
// stale, without error 70. A station whose lock was taken from it writes nothing.
#include "editing/network_fixture.h"
#include "store/core/week_file_lock.h"
#include "support/station_process.h"
#include "support/slow_share_rerun.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace planner;

namespace {

const QString week11 = QStringLiteral("2026-11_01.tkx");

class NetworkLock : public test::NetworkStation {
protected:
    void SetUp() override
    {
        NetworkStation::SetUp();
        saved = network::WeekFileLock::timing();
        // never stale by its age here, and no save waits long for a lock
        network::WeekFileLock::timing().stale_ms = 3600 * 1000;
        network::WeekFileLock::timing().wait_ms = 5000;
    }
    void TearDown() override
    {
        network::WeekFileLock::timing() = saved;
        NetworkStation::TearDown();
    }
    network::WeekFileLock::Timing saved;
};

TEST_F(NetworkLock, ASaveAfterAStationKilledInsideTheLockGoesOnAtOnce)
{
    const QString lck = path(QStringLiteral("daten/2026-11_01.lck"));
    const QString rmlock = lck + QStringLiteral(".rmlock");
    struct Case {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"a station process killed between reading and renaming", [&] {
             const QString hold = path(QStringLiteral("bert.hold"));
             auto bert = test::station_booking(path(QString()), QStringLiteral("client_bert"), QStringLiteral("11,2,480,Bert"), hold);
             ASSERT_TRUE(test::wait_for_file(hold, *bert));
             bert->kill();
             bert->waitForFinished(10000);
             QFile::remove(hold);
             ASSERT_TRUE(QFileInfo(lck).size() > 0) << "the killed station's lock naming it";
         }},
        {"an older build's empty lock file and empty removal lock, left (seen for the stale age, short here)", [&] {
             write_data(QStringLiteral("2026-11_01.lck"), "");
             write_data(QStringLiteral("2026-11_01.lck.rmlock"), "");
             QFile f(lck);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
             network::WeekFileLock::timing().stale_ms = 300;
         }},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        other_station(week11, "11,1,540,\"-1Meier\"\r\n");
        start();
        c.leave();
        ASSERT_TRUE(QFile::exists(lck));
        const QString name = QStringLiteral("Anna%1").arg(++row);
        book(cell(1, 8, 0), name);
        EXPECT_EQ(data_text(week11), QStringLiteral("2026,11,1\r\n11,1,480,\"-1%1\"\r\n11,1,540,\"-1Meier\"\r\n").arg(name));
        EXPECT_FALSE(QFile::exists(lck));
        EXPECT_FALSE(QFile::exists(rmlock));
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        errors.clear();
        network::WeekFileLock::timing().stale_ms = 3600 * 1000;
    }
}

// A station stands still inside its save (a paused machine) until its lock is stale, and
// another station takes the lock over: when it goes on, it renames nothing over the week
// file, reports the save failed, and leaves the other station's lock alone.
TEST_F(NetworkLock, AStationWhoseLockWasTakenFromItWritesNothing)
{
    const QString lck = path(QStringLiteral("daten/2026-11_01.lck"));
    other_station(week11, "11,1,540,\"-1Meier\"\r\n");
    const QString hold = path(QStringLiteral("bert.hold"));
    auto bert = test::station_booking(path(QString()), QStringLiteral("client_bert"), QStringLiteral("11,2,480,Bert"), hold);
    ASSERT_TRUE(test::wait_for_file(hold, *bert));
    // taken over as a stale lock is: moved away, and another station's own lock in its place
    ASSERT_TRUE(QFile::rename(lck, lck + QStringLiteral(".taken")));
    const QByteArray others = "4242\nkolvana\npraxis-pc2\n\n\n";
    write_data(QStringLiteral("2026-11_01.lck"), others);
    QFile::remove(hold);
    ASSERT_TRUE(bert->waitForFinished(30000));
    EXPECT_NE(bert->exitCode(), 0) << "the save was reported saved";
    EXPECT_EQ(data_text(week11), QStringLiteral("2026,11,1\r\n11,1,540,\"-1Meier\"\r\n"));
    EXPECT_EQ(read_text(QStringLiteral("daten/2026-11_01.lck")), QString::fromLatin1(others));
}

// On a data folder that cannot make hard links (a FAT or exFAT volume), or that numbers two
// links of one file apart (CIFS with "noserverino"), both made so here by the shim
// tests/station/slow_share.cpp in a process of its own, the first save says so plainly, in
// German or English, names the folder and sends the person to whoever set up the shared
// folder; a later one shows the error window. Neither is counted as saved, nothing is
// written, and no lock file or owner file is left.
TEST_F(NetworkLock, ASaveOnAFolderWithoutHardLinksSaysSoOnceAndWritesNothing)
{
    const QString language = qEnvironmentVariable("KOLVANA_NO_LINK_LANGUAGE");
    if (language.isEmpty()) {
        for (const char* lack : {"KOLVANA_SLOW_SHARE_NO_LINK", "KOLVANA_SLOW_SHARE_SPLIT_IDS"})
            for (const char* l : {"deu", "eng"}) {
                SCOPED_TRACE(std::string(lack) + ' ' + l);
                test::expect_passes_on_slow_share(test::current_test(), {{lack, QStringLiteral("1")},
                                                                        {"KOLVANA_NO_LINK_LANGUAGE", QString::fromLatin1(l)}});
            }
        return;
    }
    const bool english = language == u"eng";
    const bool apart = qEnvironmentVariableIsSet("KOLVANA_SLOW_SHARE_SPLIT_IDS");
    if (english)
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "edition=netzversion\r\nlanguage=eng\r\n");
    const QString before = QStringLiteral("2026,11,1\r\n11,1,540,\"-1Meier\"\r\n");
    other_station(week11, "11,1,540,\"-1Meier\"\r\n");
    start();
    book(cell(1, 8, 0), QStringLiteral("Anna"));
    book(cell(1, 8, 15), QStringLiteral("Berta"));
    EXPECT_TRUE(year_records.is_dirty(1, 11)) << "counted as saved";
    EXPECT_EQ(data_text(week11), before);
    EXPECT_EQ(QDir(path(QStringLiteral("daten"))).entryList({QStringLiteral("*.lck*")}, QDir::Files).join(u' ').toStdString(),
              "");
    const QString told = forms::headless().message_boxes.join(u'|');
    EXPECT_EQ(forms::headless().message_boxes.size(), 1) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path(QStringLiteral("daten"))))) << told.toStdString();
    const QString what = apart ? english ? QStringLiteral("different file numbers") : QStringLiteral("verschiedene Dateinummern")
                               : english ? QStringLiteral("cannot make the hard links") : QStringLiteral("Hardlinks");
    EXPECT_TRUE(told.contains(what)) << told.toStdString();
    EXPECT_TRUE(told.endsWith(english ? QStringLiteral("\n\nPlease contact the person who set up the shared folder.")
                                      : QStringLiteral("\n\nBitte wenden Sie sich an die Person, die den gemeinsamen Ordner "
                                                       "eingerichtet hat.")))
        << told.toStdString();
    ASSERT_EQ(errors.size(), 1u) << "the second failed save only";
    EXPECT_TRUE(errors.front().contains(QStringLiteral("70"))) << errors.front().toStdString();
}

} // namespace

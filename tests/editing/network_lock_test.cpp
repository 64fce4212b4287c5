// A station killed inside its week lock, a real process, and the files such kills leave: the
// next save of that week by another station goes on at once, long before the lock would be
// stale, without error 70.
#include "editing/network_fixture.h"
#include "store/core/week_file_lock.h"
#include "support/station_process.h"

#include <QFileInfo>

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
             auto bert = test::station_booking(path(QString()), QStringLiteral("bert"), QStringLiteral("11,2,480,Bert"), hold);
             ASSERT_TRUE(test::wait_for_file(hold, *bert));
             bert->kill();
             bert->waitForFinished(10000);
             QFile::remove(hold);
             ASSERT_TRUE(QFileInfo(lck).size() > 0) << "the killed station's lock naming it";
         }},
        {"an empty lock file: killed before writing its owner", [&] { write_data(QStringLiteral("2026-11_01.lck"), ""); }},
        {"an empty lock file and an empty removal lock: killed removing it", [&] {
             write_data(QStringLiteral("2026-11_01.lck"), "");
             write_data(QStringLiteral("2026-11_01.lck.rmlock"), "");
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
    }
}

} // namespace

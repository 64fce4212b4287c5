// A second planner on the same program folder ends without touching a file; the lock of a
// planner that was killed is taken over.
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "support/started_program.h"

#include <QDir>
#include <QDirIterator>
#include <QLockFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {
namespace {

class SecondInstanceTest : public StartedProgramTest {
protected:
    void TearDown() override
    {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        StartedProgramTest::TearDown();
    }

    // Every file of the program folder with its size and time.
    QStringList snapshot() const
    {
        QStringList out;
        QDirIterator it(path(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo f = it.nextFileInfo();
            out << f.filePath() + u' ' + QString::number(f.size()) + u' '
                       + QString::number(f.lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }

    // Another planner: a process that holds the data folder's lock until it is killed.
    void start_other_planner()
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            QLockFile lock(path(QStringLiteral("daten/kolvana.lock")));
            const char ok = lock.tryLock(0) ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        ASSERT_EQ(::read(ready[0], &ok, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(ok, 'y');
    }

    bool start()
    {
        try {
            start_program();
        } catch (const vb::EndProgram&) {
        }
        return !forms::runtime().ended();
    }

    pid_t child_ = -1;
};

TEST_F(SecondInstanceTest, EndsWithAMessageAndTouchesNoFileThenTakesOverAKilledOnesLock)
{
    QDir().mkpath(path(QStringLiteral("daten")));
    sys::write_all_atomic(path(QStringLiteral("daten/2025-03_01.tkx")), "2025,3,1\r\n3,3,600,\"-1Meier\"\r\n");
    start_other_planner();
    const QStringList before = snapshot();

    EXPECT_FALSE(start());
    ASSERT_EQ(forms::headless().message_boxes.size(), 1);
    EXPECT_TRUE(forms::headless().message_boxes[0].startsWith(QStringLiteral("Der Terminplaner läuft bereits")));
    EXPECT_TRUE(messages.empty()); // not even the missing tk.ini was told
    EXPECT_EQ(snapshot(), before);

    // the other planner is killed: its lock is stale and this start takes it over
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
    forms::headless().message_boxes.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
    EXPECT_EQ(year_records(1, 3, 3, 1), QStringLiteral("0600-1Meier"));
    EXPECT_TRUE(main.loaded());
}

} // namespace
} // namespace planner::test

namespace planner::test {
namespace {

// The station file is read before the lock is taken: its language tells the second start,
// and network stations share the folder without the lock. A password prompt never comes
// before the lock's answer.
TEST_F(SecondInstanceTest, TheStationFileDecidesBeforeTheLock)
{
    struct Case {
        const char* station_file;
        bool starts;
        const char* message; // the system message box, if any
    } cases[] = {
        {"", false, "Der Terminplaner läuft bereits"},
        {"language=eng\r\n", false, "The planner is already running"},
        {"edition=netzversion\r\n", true, nullptr},
    };
    QDir().mkpath(path(QStringLiteral("daten")));
    passwoid.stored_password = QStringLiteral("geheim");
    passwoid.pwaschreiben();
    start_other_planner();
    bool prompted = false;
    answer(QStringLiteral("passwoid"), [&](forms::Form&) {
        prompted = true;
        forms::user::type(passwoid.Text6(), QStringLiteral("geheim"));
        forms::user::click(passwoid.Command6());
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station_file);
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), c.station_file);
        forms::headless().message_boxes.clear();
        prompted = false;
        EXPECT_EQ(start(), c.starts);
        EXPECT_EQ(prompted, c.starts);
        if (c.message) {
            ASSERT_EQ(forms::headless().message_boxes.size(), 1);
            EXPECT_TRUE(forms::headless().message_boxes[0].startsWith(QString::fromUtf8(c.message)));
        } else {
            EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
        }
    }
}

} // namespace
} // namespace planner::test

// A second planner on the same program folder ends without touching a file; the lock of a
// planner that was killed is taken over.
#include "settings/passwoid.h"
#include "store/dateien.h"
#include "support/started_program.h"

#include <QDir>
#include <QDirIterator>
#include <QLockFile>
#include <QSysInfo>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

    // The one message box of a start refused under the station file `station_file`.
    QString refusal_under(const char* station_file)
    {
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), station_file);
        forms::headless().message_boxes.clear();
        EXPECT_FALSE(start());
        EXPECT_EQ(forms::headless().message_boxes.size(), 1);
        return forms::headless().message_boxes.value(0);
    }

    bool start()
    {
        try {
            StartedProgramTest::start();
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

namespace planner::test {
namespace {

// A lock file of this computer (its name in any letter case, or none) is taken over when no
// process holds it, whatever its owner lines say; one held by a planner running here keeps the
// start out and says so without a computer's name; one of another computer keeps the start out
// and names it, held or not.
struct LeftLock {
    const char* what;
    // "%pid" stands for a process that is gone, "%self" and "%app" for this running process,
    // "%host" for this computer's name, "%HOST" for it in other letter case
    QByteArray bytes;
    bool starts;
    const char* named; // in the message when the start is refused
    bool held = false; // the file's flock() is held (by this test, as a running planner holds it)
};

// This computer's name in other letter case.
QByteArray other_case_host()
{
    const QString host = QSysInfo::machineHostName();
    const QString upper = host.toUpper();
    return (upper != host ? upper : host.toLower()).toUtf8();
}

class LeftLockTest : public SecondInstanceTest, public ::testing::WithParamInterface<LeftLock> {};

TEST_P(LeftLockTest, IsTakenOverOrNamed)
{
    const LeftLock& c = GetParam();
    QDir().mkpath(path(QStringLiteral("daten")));
    sys::write_all_atomic(path(QStringLiteral("daten/2025-03_01.tkx")), "2025,3,1\r\n3,3,600,\"-1Meier\"\r\n");
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    QByteArray bytes = c.bytes;
    ASSERT_NE(other_case_host(), QSysInfo::machineHostName().toUtf8()) << "a host name without letters";
    bytes.replace("%pid", QByteArray::number(gone))
        .replace("%self", QByteArray::number(::getpid()))
        .replace("%app", QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName().toUtf8())
        .replace("%host", QSysInfo::machineHostName().toUtf8())
        .replace("%HOST", other_case_host());
    const QString lock = path(QStringLiteral("daten/kolvana.lock"));
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600 - 60), QFileDevice::FileModificationTime));
    }
    const int holder = c.held ? ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (c.held) {
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EQ(start(), c.starts);
    if (holder >= 0)
        ::close(holder);
    if (c.starts) {
        EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
        EXPECT_EQ(year_records(1, 3, 3, 1), QStringLiteral("0600-1Meier"));
    } else {
        ASSERT_EQ(forms::headless().message_boxes.size(), 1);
        const QString& text = forms::headless().message_boxes[0];
        EXPECT_TRUE(text.startsWith(QStringLiteral("Der Terminplaner läuft bereits"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.named))) << text.toStdString();
        EXPECT_EQ(sys::read_all(lock), bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LeftLockTest,
    ::testing::Values(LeftLock{"empty", "", true, nullptr},
                      LeftLock{"blanks and line ends", "  \r\n\n", true, nullptr},
                      LeftLock{"garbage", QByteArray("\x01\xff" "kaputt\0\0\0", 11), true, nullptr},
                      LeftLock{"process gone", "%pid\nkolvana\n%host\n", true, nullptr},
                      LeftLock{"process gone host in other case", "%pid\nkolvana\n%HOST\n", true, nullptr},
                      LeftLock{"planner running here", "%self\n%app\n%host\n", false,
                               "läuft bereits mit dem Datenordner", true},
                      LeftLock{"planner running here host in other case", "%self\n%app\n%HOST\n", false,
                               "läuft bereits mit dem Datenordner", true},
                      LeftLock{"planner running here without a host", "%self\n%app\n\n", false,
                               "läuft bereits mit dem Datenordner", true},
                      LeftLock{"empty held", "", false, "läuft bereits mit dem Datenordner", true},
                      LeftLock{"live planner named but the file held by nobody", "%self\n%app\n%host\n", true, nullptr},
                      LeftLock{"number given to another program", "%self\nkolvana\n%HOST\n", true, nullptr},
                      LeftLock{"other computer", "4711\nkolvana\nempfang-pc\n", false,
                               "auf dem Rechner \"empfang-pc\" (gesperrt vor 3 Std.)"},
                      LeftLock{"other computer held", "4711\nkolvana\nempfang-pc\n", false,
                               "auf dem Rechner \"empfang-pc\" (gesperrt vor 3 Std.)", true},
                      LeftLock{"other computer in capitals", "4711\nkolvana\nEMPFANG-PC\n", false,
                               "auf dem Rechner \"EMPFANG-PC\" (gesperrt vor 3 Std.)"}),
    [](const ::testing::TestParamInfo<LeftLock>& info) {
        QString name = QString::fromUtf8(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// Another computer's lock is never taken over, at any age: the message says where the
// planner runs and which file to delete when it no longer runs there; deleting it lets the
// planner start.
TEST_F(SecondInstanceTest, AnotherComputersLockSaysHowToGetIn)
{
    struct Case {
        const char* station_file;
        QString message; // %1 the data folder, %2 the lock file
    } cases[] = {
        {"", QStringLiteral("Der Terminplaner läuft bereits auf dem Rechner \"Empfang\" (gesperrt vor 1095 Tagen) mit dem "
                            "Datenordner\n    %1\nEin zweites Programm würde seine Termine überschreiben; es wird beendet.\n\n"
                            "Starten Sie den Terminplaner auf dem Rechner \"Empfang\". Wird er dort nicht mehr benutzt "
                            "(zum Beispiel weil der Rechner umbenannt oder ersetzt wurde), löschen Sie die Sperrdatei\n"
                            "    %2\nund starten Sie ihn hier erneut.")},
        {"language=eng\r\n",
         QStringLiteral("The planner is already running on the computer \"Empfang\" (locked 1095 days ago) with the data "
                        "folder\n    %1\nA second copy would overwrite its appointments; it ends now.\n\n"
                        "Start the planner on the computer \"Empfang\". If the planner is no longer used there (for "
                        "instance the computer was renamed or replaced), delete the lock file\n    %2\n"
                        "and start it here again.")},
    };
    QDir().mkpath(path(QStringLiteral("daten")));
    const QString lock = path(QStringLiteral("daten/kolvana.lock"));
    const QByteArray bytes = "4711\nkolvana\nEmpfang\n";
    {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1095).addSecs(-60), QFileDevice::FileModificationTime));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station_file);
        EXPECT_EQ(refusal_under(c.station_file), c.message.arg(path(QStringLiteral("daten/")), lock));
        EXPECT_EQ(sys::read_all(lock), bytes);
    }

    // as the message says: the lock file deleted, the planner starts and takes the folder
    ASSERT_TRUE(QFile::remove(lock));
    forms::headless().message_boxes.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
    qint64 pid = 0;
    QString host, app;
    EXPECT_TRUE(QLockFile(lock).getLockInfo(&pid, &host, &app));
    EXPECT_EQ(pid, qint64(::getpid()));
}

// A lock file that cannot be opened to judge it (here a link at its name) is never removed: the
// message names it and its owner, and says how to get in; deleting it lets the planner start.
TEST_F(SecondInstanceTest, ALockFileThatCannotBeOpenedIsNamedWithItsOwnerAndStays)
{
    struct Case {
        const char* station_file;
        QString message; // %1 the lock file, %2 its owner
    } cases[] = {
        {"", QStringLiteral("Die Sperrdatei\n    %1\ngehört dem Benutzer \"%2\" und kann hier nicht geöffnet werden. "
                            "Ob mit ihr noch ein Terminplaner läuft, lässt sich so nicht feststellen; das Programm wird "
                            "beendet.\n\nLäuft mit ihr kein Terminplaner mehr, löschen Sie die Sperrdatei (als \"%2\" "
                            "oder als Verwalter) und starten Sie ihn erneut.")},
        {"language=eng\r\n",
         QStringLiteral("The lock file\n    %1\nbelongs to the user \"%2\" and cannot be opened here. Whether a planner "
                        "still runs with it cannot be told so; the program ends now.\n\nIf no planner runs with it any "
                        "more, delete the lock file (as \"%2\" or as an administrator) and start the planner again.")},
    };
    QDir().mkpath(path(QStringLiteral("daten")));
    const QString lock = path(QStringLiteral("daten/kolvana.lock"));
    ASSERT_TRUE(QFile::link(QStringLiteral("kolvana.lock.elsewhere"), lock));
    const passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station_file);
        EXPECT_EQ(refusal_under(c.station_file), c.message.arg(lock, QString::fromLocal8Bit(me->pw_name)));
        EXPECT_EQ(QFileInfo(lock).symLinkTarget(), path(QStringLiteral("daten/kolvana.lock.elsewhere")));
    }

    ASSERT_TRUE(QFile::remove(lock));
    forms::headless().message_boxes.clear();
    EXPECT_TRUE(start());
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
}

// An editor's byte order mark before the first name changes nothing; lines the program does
// not take are named at the start.
TEST_F(SecondInstanceTest, TheStationFileTakesAByteOrderMarkAndNamesWhatItDoesNotUnderstand)
{
    QDir().mkpath(path(QStringLiteral("daten")));
    start_other_planner();
    sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "\xEF\xBB\xBF" "edition=netzversion\r\n");
    EXPECT_TRUE(start()); // the network edition, beside the other planner
    EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
    EXPECT_EQ(edition_flag(), QStringLiteral("netzversion"));

    sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")),
                          "\xEF\xBB\xBF" "language=eng\r\n\r\neditn=netzversion\r\nedition=netz\r\nsprache\r\n");
    forms::headless().message_boxes.clear();
    EXPECT_FALSE(start());
    ASSERT_EQ(forms::headless().message_boxes.size(), 2);
    EXPECT_EQ(forms::headless().message_boxes[0],
              QStringLiteral("These lines of the file kolvana_station.txt are not understood and change nothing:\n"
                             "    editn=netzversion\n    edition=netz\n    sprache"));
    EXPECT_TRUE(forms::headless().message_boxes[1].startsWith(QStringLiteral("The planner is already running")));
}

} // namespace
} // namespace planner::test

// A save's commit file left in the data folder that cannot be read or carried out, and a left
// commit naming a target too large to be a week file: the program starts under a memory
// limit, loads the weeks, carries out nothing of the commit, and says so once. A left commit
// kept aside beside earlier copies that cannot be read, or not at all when beschädigt cannot
// be written, or whose rename fails: then it stays, each start says where, and no save writes
// over it. New contents kept aside are told once, though the start that kept them ended first.
#include "platform/system/files.h"
#include "support/started_program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {
namespace {

class LeftCommitFileTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2024, 3, 6), QTime(10, 0))); // week 10 of 2024
        QDir(data_folder).removeRecursively();
        QDir().mkpath(data_folder);
    }

    // A file of the data folder, written two minutes ago.
    void put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(data_folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    }
    // A sparse file of 1 TiB: no disk used.
    void put_huge(const QString& name) const
    {
        QFile f(data_folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 40));
    }
    // The files of `folder`, but the data-folder lock.
    QStringList files(const QString& folder) const
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::System, QDir::Name);
        names.removeAll(QStringLiteral("kolvana.lock"));
        return names;
    }
    QString copies() const { return data_folder + QStringLiteral("beschädigt/"); }
    void fresh_folder(bool english) const;
    void put_weeks_and_temporaries() const;
    void leave_a_commit_over_a_changed_week() const;

    struct Started {
        QString outcome; // "started", or how the start failed
        QStringList told; // the message boxes shown
        QString week_10, week_11; // the first entry of column 1, Monday, of weeks 10 and 11
    };

    // The program's start in a child process that may take 1 GiB more memory than this one.
    Started start_under_memory_limit()
    {
        const QString result = path(QStringLiteral("started.txt"));
        QFile::remove(result);
        const pid_t child = ::fork();
        if (child == 0) {
            QStringList lines;
            try {
                qint64 vm_kb = 0;
                for (const QByteArray& line : sys::read_all(QStringLiteral("/proc/self/status")).split('\n'))
                    if (line.startsWith("VmSize:"))
                        vm_kb = line.mid(7).trimmed().split(' ').first().toLongLong();
                rlimit low{};
                getrlimit(RLIMIT_AS, &low);
                low.rlim_cur = rlim_t(vm_kb * 1024 + (qint64(1) << 30));
                setrlimit(RLIMIT_AS, &low);
                start();
                lines << QStringLiteral("started") << year_records(1, 10, 1, 1) << year_records(1, 11, 1, 1)
                      << forms::headless().message_boxes;
            } catch (const std::exception& e) {
                lines = QStringList{QStringLiteral("escaped: ") + QString::fromUtf8(e.what())};
            } catch (...) {
                lines = QStringList{QStringLiteral("escaped")};
            }
            QFile f(result);
            if (f.open(QIODevice::WriteOnly))
                f.write(lines.join(QChar(0)).toUtf8());
            f.close();
            ::_exit(0);
        }
        Started s;
        if (child < 0) {
            s.outcome = QStringLiteral("no child");
            return s;
        }
        int status = 0;
        for (int waited = 0; ::waitpid(child, &status, WNOHANG) == 0; waited += 10) {
            if (waited > 20000) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                s.outcome = QStringLiteral("hung");
                return s;
            }
            ::usleep(10000);
        }
        QFile f(result);
        const QStringList lines = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QChar(0)) : QStringList();
        s.outcome = lines.value(0, QStringLiteral("ended without a word, status %1").arg(status));
        if (lines.size() >= 3) {
            s.week_10 = lines[1];
            s.week_11 = lines[2];
            s.told = lines.mid(3);
        }
        return s;
    }
};

QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(); }

// A file made immutable (chattr +i: no rename over it, even by root) while this lives, where
// the process may do so.
class Immutable {
public:
    explicit Immutable(const QString& path) : path_(path) { made = set(true); }
    ~Immutable() { release(); }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    void release()
    {
        if (made)
            set(false);
        made = false;
    }
    bool made = false;

private:
    bool set(bool on) const
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    QString path_;
};

const QByteArray week_10 = "2024,10,1\r\n10,1,480,\"-1Alt\"\r\n", week_11 = "2024,11,1\r\n11,1,480,\"-1Elf\"\r\n";
const QByteArray new_week_11 = "2024,11,1\r\n11,1,480,\"-1Neu\"\r\n";

// A fresh data folder; the station file of the English texts, or none.
void LeftCommitFileTest::fresh_folder(bool english) const
{
    QDir(data_folder).removeRecursively();
    QDir().mkpath(data_folder);
    QFile::remove(path(QStringLiteral("kolvana_station.txt")));
    if (english)
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "language=eng\r\n");
}

// Weeks 10 and 11, and the new contents of a save of both that a crash left.
void LeftCommitFileTest::put_weeks_and_temporaries() const
{
    put(QStringLiteral("2024-10_01.tkx"), week_10);
    put(QStringLiteral("2024-11_01.tkx"), week_11);
    put(QStringLiteral("2024-10_01.tkx.Ab12Cd"), "2024,10,1\r\n");
    put(QStringLiteral("2024-11_01.tkx.Ef34Gh"), new_week_11);
}

// The commit file is moved into beschädigt whole (however large), named in one message in the
// user's language, its temporaries go as stale ones, and nothing of it is done; the next start
// says nothing more.
TEST_F(LeftCommitFileTest, ACommitFileThatCannotBeReadOrCarriedOutIsSetAsideOnce)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        bool english;
    } cases[] = {
        {"1 TiB, sparse", [this] { put_huge(QStringLiteral("kolvana.commit")); }, false},
        {"cut before its end",
         [this] { put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t-\n"); },
         true},
        {"a target name holding a NUL byte",
         [this] {
             put(QStringLiteral("kolvana.commit"), QByteArray("kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t")
                                                       + sha1(week_10) + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx"
                                                       + QByteArray(1, '\0') + "\t" + sha1("2024,11,1\r\n") + "\nend\n");
         },
         false},
        {"a pipe in its place", [this] { ASSERT_EQ(::mkfifo(QFile::encodeName(data_folder + "kolvana.commit").constData(), 0644), 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_folder(c.english);
        put_weeks_and_temporaries();
        c.make();
        const qint64 size = QFileInfo(data_folder + QStringLiteral("kolvana.commit")).size();

        const Started s = start_under_memory_limit();
        EXPECT_EQ(s.outcome.toStdString(), "started");
        if (s.outcome != QStringLiteral("started"))
            continue;
        EXPECT_EQ(s.week_10, QStringLiteral("0480-1Alt"));
        EXPECT_EQ(s.week_11, QStringLiteral("0480-1Elf"));
        EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
        const QStringList kept = files(copies());
        EXPECT_EQ(kept.join(u' ').left(24).toStdString(), "kolvana.commit.20240306-");
        EXPECT_EQ(kept.size() == 1 ? QFileInfo(copies() + kept[0]).size() : -1, size);
        const QString told = s.told.join(u'\n');
        EXPECT_EQ(s.told.size(), 1) << told.toStdString();
        EXPECT_TRUE(told.contains(c.english ? QStringLiteral("Some appointment files could not be read completely:")
                                            : QStringLiteral("Einige Termindateien konnten nicht vollständig gelesen werden:")))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("    kolvana.commit"))) << told.toStdString();

        forms::headless().message_boxes.clear();
        start();
        EXPECT_TRUE(forms::headless().message_boxes.isEmpty()) << forms::headless().message_boxes.join(u'\n').toStdString();
        EXPECT_EQ(files(copies()), kept);
    }
}

// A target of a left commit larger than any week file can be is not read whole: it counts as
// changed, so nothing of the commit is done; both new contents are kept aside and told once.
TEST_F(LeftCommitFileTest, ATargetLargerThanAWeekFileCountsAsChanged)
{
    put_huge(QStringLiteral("2024-10_01.tkx"));
    put(QStringLiteral("2024-11_01.tkx"), week_11);
    put(QStringLiteral("2024-10_01.tkx.Ab12Cd"), "2024,10,1\r\n");
    put(QStringLiteral("2024-11_01.tkx.Ef34Gh"), new_week_11);
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t" + sha1(week_10)
                                              + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t" + sha1(week_11) + "\nend\n");

    const Started s = start_under_memory_limit();
    ASSERT_EQ(s.outcome.toStdString(), "started");
    EXPECT_EQ(s.week_11, QStringLiteral("0480-1Elf"));
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
    EXPECT_EQ(QFileInfo(data_folder + QStringLiteral("2024-10_01.tkx")).size(), qint64(1) << 40);
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
    EXPECT_EQ(files(copies()).size(), 2);
    ASSERT_EQ(s.told.size(), 1) << s.told.join(u'\n').toStdString();
    EXPECT_TRUE(s.told[0].contains(QStringLiteral("unterbrochene Speicherung"))) << s.told[0].toStdString();
    EXPECT_TRUE(s.told[0].contains(QStringLiteral("2024-10_01.tkx")) && s.told[0].contains(QStringLiteral("2024-11_01.tkx")));
}

// A left commit of weeks 10 and 11 that the start must keep aside whole: week 10 was written
// after it.
void LeftCommitFileTest::leave_a_commit_over_a_changed_week() const
{
    put_weeks_and_temporaries();
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t"
                                              + sha1("2024,10,1\r\n10,1,480,\"-1Vorher\"\r\n") + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t"
                                              + sha1(week_11) + "\nend\n");
}

// Earlier copies in beschädigt are compared by size before they are read: one far too large to
// read stops nothing, and an identical one still counts as the copy.
TEST_F(LeftCommitFileTest, EarlierCopiesThatCannotBeReadDoNotStopTheSetAside)
{
    leave_a_commit_over_a_changed_week();
    QDir().mkpath(copies());
    put_huge(QStringLiteral("beschädigt/2024-10_01.tkx.20240101-080000"));
    put(QStringLiteral("beschädigt/2024-11_01.tkx.20240101-080000"), new_week_11);

    const Started s = start_under_memory_limit();
    ASSERT_EQ(s.outcome.toStdString(), "started");
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-10_01.tkx")), week_10);
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
    ASSERT_EQ(s.told.size(), 1) << s.told.join(u'\n').toStdString();
    EXPECT_TRUE(s.told[0].contains(QStringLiteral("2024-10_01.tkx")) && s.told[0].contains(QStringLiteral("2024-11_01.tkx")))
        << s.told[0].toStdString();
    ASSERT_EQ(files(copies()).join(u' ').toStdString(),
              "2024-10_01.tkx.20240101-080000 2024-10_01.tkx.20240306-100000 2024-11_01.tkx.20240101-080000");
    EXPECT_EQ(sys::read_all(copies() + QStringLiteral("2024-10_01.tkx.20240306-100000")), "2024,10,1\r\n");
}

// When the new content cannot be kept aside (beschädigt cannot be made), nothing of the left
// save is done and it stays for the next start, and each start says so once, in the user's
// language; once beschädigt can be written, the next start finishes it as usual.
TEST_F(LeftCommitFileTest, ALeftSaveThatCannotBeKeptAsideIsToldAtEachStart)
{
    struct Case {
        bool english;
        const char* text;
    } cases[] = {
        {false, "Eine unterbrochene Speicherung (das Programm wurde währenddessen beendet) konnte nicht zu Ende geführt "
                "werden"},
        {true, "A save that was interrupted (the program ended during it) could not be completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        fresh_folder(c.english);
        leave_a_commit_over_a_changed_week();
        put(QStringLiteral("beschädigt"), "a file in the folder's place");
        const QString left = files(data_folder).join(u' ');
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            forms::headless().message_boxes.clear();
            start();
            EXPECT_EQ(files(data_folder).join(u' '), left);
            EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-10_01.tkx")), week_10);
            EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
            EXPECT_EQ(year_records(1, 10, 1, 1), QStringLiteral("0480-1Alt"));
            const QStringList& told = forms::headless().message_boxes;
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.text))) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(data_folder + QStringLiteral("kolvana.commit"))))
                << told[0].toStdString();
        }

        QFile::remove(data_folder + QStringLiteral("beschädigt"));
        forms::headless().message_boxes.clear();
        start();
        EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
        EXPECT_EQ(files(copies()).size(), 2);
        ASSERT_EQ(forms::headless().message_boxes.size(), 1);
        EXPECT_TRUE(forms::headless().message_boxes[0].contains(c.english ? QStringLiteral("interrupted") : QStringLiteral("unterbrochene")));
    }
}

// A left save that cannot be kept aside stays in the data folder. A save of several weeks in
// the session never writes its own commit file over it (the left one's temporary files would
// go as stale ones): it tries the left one again, and while that still stays, it writes
// nothing, says so naming the left commit file and keeps the changes; once beschädigt can be
// written, the next save keeps the left one aside, says so, and saves.
TEST_F(LeftCommitFileTest, ASaveOfSeveralWeeksNeverWritesItsCommitFileOverALeftOne)
{
    leave_a_commit_over_a_changed_week();
    put(QStringLiteral("beschädigt"), "a file in the folder's place");
    start();
    const QString commit = data_folder + QStringLiteral("kolvana.commit");
    auto commit_file = [&] { return QFile::exists(commit) ? sys::read_all(commit) : QByteArray("<none>"); };
    const QByteArray left = commit_file();
    const QStringList left_files = files(data_folder);
    auto book = [](int week, const QString& cell) {
        year_records(1, week, 2, year_records.count(1, week, 2) + 1) = cell;
        year_records(1, week, 0, 0) = QStringLiteral("1");
        data_changed = -1;
    };
    book(10, QStringLiteral("0540-1Zehn"));
    book(12, QStringLiteral("0540-1Zwölf"));

    forms::headless().message_boxes.clear();
    tksubs.docsave(0, 0, 0);
    EXPECT_EQ(commit_file().toStdString(), left.toStdString());
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), left_files.join(u' ').toStdString());
    EXPECT_NE(data_changed, 0);
    const QStringList& told = forms::headless().message_boxes;
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(commit))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("nicht gespeichert"))) << told[0].toStdString();

    QFile::remove(data_folder + QStringLiteral("beschädigt"));
    forms::headless().message_boxes.clear();
    tksubs.docsave(0, 0, 0);
    EXPECT_EQ(data_changed, 0);
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx 2024-12_01.tkx");
    EXPECT_EQ(files(copies()).size(), 2);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("unterbrochene Speicherung"))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("2024-10_01.tkx")) && told[0].contains(QStringLiteral("2024-11_01.tkx")));

    forms::headless().message_boxes.clear();
    start();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(year_records(1, 10, 1, 1), QStringLiteral("0480-1Alt"));
    EXPECT_EQ(year_records(1, 10, 2, 1), QStringLiteral("0540-1Zehn"));
    EXPECT_EQ(year_records(1, 12, 2, 1), QStringLiteral("0540-1Zwölf"));
}

// A left save begun before its crash (week 10 renamed), with week 11 written after it and week
// 12 not yet renamed, whose start could not keep week 11 aside: the program has read week 12
// as it is, so the save in the session that tries the left one again puts nothing of it in
// place; week 12's new content is kept aside with week 11's, and the session's week 12 saved.
TEST_F(LeftCommitFileTest, ASaveInTheSessionPutsNothingOfALeftSaveUnderWhatItRead)
{
    const QByteArray week_12 = "2024,12,1\r\n12,1,480,\"-1Alt12\"\r\n", new_week_12 = "2024,12,1\r\n12,1,480,\"-1Neu12\"\r\n";
    put(QStringLiteral("2024-10_01.tkx"), "2024,10,1\r\n10,1,480,\"-1Neu10\"\r\n");
    put(QStringLiteral("2024-11_01.tkx"), week_11);
    put(QStringLiteral("2024-12_01.tkx"), week_12);
    put(QStringLiteral("2024-11_01.tkx.Ef34Gh"), new_week_11);
    put(QStringLiteral("2024-12_01.tkx.Ij56Kl"), new_week_12);
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t" + sha1(week_10)
                                              + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t" + sha1("2024,11,1\r\n")
                                              + "\nR\t2024-12_01.tkx.Ij56Kl\t2024-12_01.tkx\t" + sha1(week_12) + "\nend\n");
    put(QStringLiteral("beschädigt"), "a file in the folder's place");
    start();
    ASSERT_TRUE(QFile::exists(data_folder + QStringLiteral("kolvana.commit")));
    ASSERT_EQ(year_records(1, 12, 1, 1), QStringLiteral("0480-1Alt12"));
    year_records(1, 12, 2, 1) = QStringLiteral("0540-1Zwoelf");
    year_records(1, 12, 0, 0) = QStringLiteral("1");
    year_records(1, 13, 2, 1) = QStringLiteral("0540-1Dreizehn");
    year_records(1, 13, 0, 0) = QStringLiteral("1");
    data_changed = -1;

    QFile::remove(data_folder + QStringLiteral("beschädigt"));
    forms::headless().message_boxes.clear();
    tksubs.docsave(0, 0, 0);
    EXPECT_EQ(data_changed, 0);
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx 2024-12_01.tkx 2024-13_01.tkx");
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
    const QByteArray saved_12 = sys::read_all(data_folder + QStringLiteral("2024-12_01.tkx"));
    EXPECT_TRUE(saved_12.contains("-1Alt12") && saved_12.contains("-1Zwoelf") && !saved_12.contains("-1Neu12")) << saved_12.toStdString();
    QStringList kept = files(copies());
    ASSERT_EQ(kept.size(), 2) << kept.join(u' ').toStdString();
    EXPECT_EQ(sys::read_all(copies() + kept[0]), new_week_11);
    EXPECT_EQ(sys::read_all(copies() + kept[1]), new_week_12);
    const QStringList& told = forms::headless().message_boxes;
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("2024-11_01.tkx")) && told[0].contains(QStringLiteral("2024-12_01.tkx")))
        << told[0].toStdString();
}

// A left save whose rename fails at the start (an immutable week file) stays as it is for the
// next start, told at each with its commit file's place; once the rename works, a start
// finishes it and says nothing.
TEST_F(LeftCommitFileTest, ALeftSaveWhoseRenameFailsIsToldAtEachStart)
{
    const QByteArray new_week_10 = "2024,10,1\r\n10,1,540,\"-1Neu\"\r\n";
    put_weeks_and_temporaries();
    put(QStringLiteral("2024-10_01.tkx.Ab12Cd"), new_week_10);
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t" + sha1(week_10)
                                              + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t" + sha1(week_11) + "\nend\n");
    Immutable fixed(data_folder + QStringLiteral("2024-11_01.tkx"));
    if (!fixed.made)
        GTEST_SKIP() << "no immutable file can be made here (chattr +i needs root on ext4, xfs, tmpfs)";
    const QStringList& told = forms::headless().message_boxes;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        forms::headless().message_boxes.clear();
        start();
        EXPECT_TRUE(QFile::exists(data_folder + QStringLiteral("kolvana.commit")));
        EXPECT_TRUE(QFile::exists(data_folder + QStringLiteral("2024-11_01.tkx.Ef34Gh")));
        EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
        ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("konnte nicht zu Ende geführt werden"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(data_folder + QStringLiteral("kolvana.commit"))))
            << told[0].toStdString();
    }

    fixed.release();
    forms::headless().message_boxes.clear();
    start();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-10_01.tkx")), new_week_10);
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), new_week_11);
}

// A start killed when it is to tell of the new contents it kept aside (its commit file gone)
// leaves that message to the next start, which shows it once.
TEST_F(LeftCommitFileTest, ContentsKeptAsideAreToldThoughTheStartThatKeptThemEndedFirst)
{
    leave_a_commit_over_a_changed_week();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        forms::headless().on_message_box = [](const QString&, const QString&) { ::raise(SIGKILL); };
        start();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the start showed no message";
    ASSERT_FALSE(QFile::exists(data_folder + QStringLiteral("kolvana.commit")));
    ASSERT_EQ(files(copies()).size(), 2);

    const QStringList& told = forms::headless().message_boxes;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        forms::headless().message_boxes.clear();
        start();
        if (run == 2) {
            EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(told.size(), 1) << "not told";
        EXPECT_TRUE(told[0].contains(QStringLiteral("unterbrochene Speicherung"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("2024-10_01.tkx")) && told[0].contains(QStringLiteral("2024-11_01.tkx")));
    }
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
}

} // namespace
} // namespace planner::test

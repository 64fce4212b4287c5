#pragma once
// The fixture of the tests of a save's commit file left in the data folder: the program
// started for real (under a memory limit, in a child, where a test needs it), the week files
// and a left commit laid out in the data folder.
#include "platform/system/files.h"
#include "support/started_program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {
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
    void leave_a_commit_of_new_weeks() const;
    void expect_new_weeks_in_place() const;
    void leave_a_begun_commit_the_start_cannot_keep_aside() const;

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

inline QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(); }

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

inline const QByteArray week_10 = "2024,10,1\r\n10,1,480,\"-1Alt\"\r\n", week_11 = "2024,11,1\r\n11,1,480,\"-1Elf\"\r\n";
inline const QByteArray new_week_10 = "2024,10,1\r\n10,1,540,\"-1Neu\"\r\n";
inline const QByteArray new_week_11 = "2024,11,1\r\n11,1,480,\"-1Neu\"\r\n";

// A fresh data folder; the station file of the English texts, or none.
inline void LeftCommitFileTest::fresh_folder(bool english) const
{
    QDir(data_folder).removeRecursively();
    QDir().mkpath(data_folder);
    QFile::remove(path(QStringLiteral("kolvana_station.txt")));
    if (english)
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "language=eng\r\n");
}

// Weeks 10 and 11, and the new contents of a save of both that a crash left.
inline void LeftCommitFileTest::put_weeks_and_temporaries() const
{
    put(QStringLiteral("2024-10_01.tkx"), week_10);
    put(QStringLiteral("2024-11_01.tkx"), week_11);
    put(QStringLiteral("2024-10_01.tkx.Ab12Cd"), "2024,10,1\r\n");
    put(QStringLiteral("2024-11_01.tkx.Ef34Gh"), new_week_11);
}

// A left commit of weeks 10 and 11 that the start must keep aside whole: week 10 was written
// after it.
inline void LeftCommitFileTest::leave_a_commit_over_a_changed_week() const
{
    put_weeks_and_temporaries();
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t"
                                              + sha1("2024,10,1\r\n10,1,480,\"-1Vorher\"\r\n") + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t"
                                              + sha1(week_11) + "\nend\n");
}

// A left save of weeks 10 and 11 (new_week_10, new_week_11), begun on neither, over weeks
// that did not change since.
inline void LeftCommitFileTest::leave_a_commit_of_new_weeks() const
{
    put_weeks_and_temporaries();
    put(QStringLiteral("2024-10_01.tkx.Ab12Cd"), new_week_10);
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t" + sha1(week_10)
                                              + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t" + sha1(week_11) + "\nend\n");
}

// That save is in place, whole, and nothing else is left of it in the data folder.
inline void LeftCommitFileTest::expect_new_weeks_in_place() const
{
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx");
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-10_01.tkx")), new_week_10);
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), new_week_11);
}

inline const QByteArray week_12 = "2024,12,1\r\n12,1,480,\"-1Alt12\"\r\n", new_week_12 = "2024,12,1\r\n12,1,480,\"-1Neu12\"\r\n";

// A left save begun before its crash (week 10 renamed), with week 11 written after it and week
// 12 not yet renamed (the commit file names week 12 before week 11), that the start cannot keep
// aside (beschädigt cannot be made).
inline void LeftCommitFileTest::leave_a_begun_commit_the_start_cannot_keep_aside() const
{
    put(QStringLiteral("2024-10_01.tkx"), "2024,10,1\r\n10,1,480,\"-1Neu10\"\r\n");
    put(QStringLiteral("2024-11_01.tkx"), week_11);
    put(QStringLiteral("2024-12_01.tkx"), week_12);
    put(QStringLiteral("2024-11_01.tkx.Ef34Gh"), new_week_11);
    put(QStringLiteral("2024-12_01.tkx.Ij56Kl"), new_week_12);
    put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\t" + sha1(week_10)
                                              + "\nR\t2024-12_01.tkx.Ij56Kl\t2024-12_01.tkx\t" + sha1(week_12)
                                              + "\nR\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\t" + sha1("2024,11,1\r\n") + "\nend\n");
    put(QStringLiteral("beschädigt"), "a file in the folder's place");
}

} // namespace planner::test

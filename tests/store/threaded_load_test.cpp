// The load of the one-year window on several threads leaves exactly what a load on one thread
// leaves: the store, the notes on the files, the newest time, the files and their copies.
#include "store/dateien.h"
#include "store/core/week_file_load.h"
#include "store/core/week_file_state.h"
#include "support/planner_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <new>

#include <unistd.h>

namespace planner::test {
namespace {

class ThreadedLoadTest : public PlannerTest {
protected:
    // Plain week files in many slots, and odd ones between them: a slot whose second file is
    // damaged, one whose first file is odd and second plain, header-only, empty and unreadable
    // files, a day overfilled by two files, three name forms of one week, bytes 0x80..0x9F.
    void write_folder()
    {
        QDir(data_folder).removeRecursively();
        QDir().mkpath(data_folder);
        int seconds = 0;
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(data_folder + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.flush();
            // times of 2024, each its own; the last file written is not the newest
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0)).addSecs((++seconds * 37) % 500),
                                      QFileDevice::FileModificationTime));
        };
        for (int week = 10; week <= 21; ++week)
            for (int c = 1; c <= 18; ++c) {
                QByteArray b = QByteArray::number(2024) + ',' + QByteArray::number(week) + ',' + QByteArray::number(c) + "\r\n";
                for (int e = 0; e < (week * c) % 9; ++e)
                    b += QByteArray::number(week) + ',' + QByteArray::number(1 + (e * c) % 7) + ','
                         + QByteArray::number(480 + ((e * 7 + c) % 5) * 15) + ",\"-1P" + QByteArray::number(c * 100 + e) + "|Größe\"\r\n";
                put(QStringLiteral("2024-%1_%2.tkx").arg(week, 2, 10, QChar(u'0')).arg(c, 2, 10, QChar(u'0')), b);
            }
        // one start in several files of a slot: their order shows in the day
        put("2024-11_03.Tkx", "2024,11,3\r\n11,1,480,\"-1first\"\r\n");
        put("2024-11_03.tkx", "2024,11,3\r\n11,1,480,\"-1A\"\r11,2,480,\"-1B\"\r\n"); // a lone CR
        put("2024-11_3.tkx", "2024,11,3\r\n11,1,480,\"-1last\"\r\n");
        put("2024-12_04.TKX", "2024,12,4\r\n12,1, 480,\"-1odd\"\r\n12,1,400,\"-1C\"\r\n"); // whole, not plain
        put("2024-12_04.tkx", "2024,12,4\r\n12,1,480,\"-1plain\"\r\n");
        put("2024-13_05.tkx", "2024,13,5\r\n");                                                    // header only
        put("2024-14_06.tkx", "");
        QFile::remove(data_folder + "2024-15_07.tkx");
        ASSERT_EQ(::symlink("/nonexistent/x", QFile::encodeName(data_folder + "2024-15_07.tkx").constData()), 0);
        QByteArray full = "2024,16,8\r\n", more = "2024,16,8\r\n";
        for (int e = 0; e < 100; ++e) {
            full += "16,2," + QByteArray::number(480 + e) + ",\"-1F" + QByteArray::number(e) + "\"\r\n";
            more += "16,2," + QByteArray::number(400 + e) + ",\"-1M" + QByteArray::number(e) + "\"\r\n";
        }
        put("2024-16_08.tkx", full);
        put("2024-16_8.tkx", more);                                                                // 200 on one day
        put("2024-17_09.tkx", "17,1,480,\"-1no header\"\r\n");
        put("2024-18_10.tkx", "2024,18,10\r\n18,1,480,\"-1\x80\x84\x9f\xe4\"\r\n18,1,495,\"-1two\r\nlines\"\r\n");
        put("2024-19_02.Tkx", "2024,19,2\r\n19,3,500,\"-1T\"\r\n19,3,470,\"-1U\"\r\n");
        put("2024-19_2.tkx", "2024,19,2\r\n19,3,450,\"-1V\"\r\n");
    }

    // What a load leaves behind, as lines.
    QStringList outcome() const
    {
        QStringList out;
        for (int c = 0; c <= YearRecords::max_column; ++c)
            for (int w = 0; w <= YearRecords::max_week; ++w)
                for (int d = 0; d <= YearRecords::max_day; ++d)
                    for (int e = 0; e <= YearRecords::max_entry; ++e)
                        if (const QString s = year_records(c, w, d, e); !s.isEmpty())
                            out << QStringLiteral("%1,%2,%3,%4 %5").arg(c).arg(w).arg(d).arg(e).arg(s);
        const WeekFileState& state = week_file_state();
        QStringList unread(state.unread.begin(), state.unread.end());
        unread.sort();
        out << QStringLiteral("unread ") + unread.join(u' ') << QStringLiteral("damaged ") + state.damaged.join(u' ')
            << QStringLiteral("uncopied ") + state.uncopied.join(u' ') << QStringLiteral("newest ") + last_sync_time();
        for (auto it = state.other_names.begin(); it != state.other_names.end(); ++it)
            out << QStringLiteral("other ") + it.key() + u' ' + it.value().join(u' ');
        QDirIterator files(data_folder, QDir::Files | QDir::System, QDirIterator::Subdirectories);
        QStringList listed;
        while (files.hasNext()) {
            const QString path = files.next();
            QFile f(path);
            const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
            listed << path.mid(data_folder.size()) + u' ' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
        }
        listed.sort();
        return out + listed;
    }
};

TEST_F(ThreadedLoadTest, LeavesWhatALoadOnOneThreadLeaves)
{
    set_today(QDateTime(QDate(2024, 3, 6), QTime(10, 0))); // week 10 of 2024
    write_folder();
    weekload::load_threads() = 1;
    dateien.datladen(QString());
    const QStringList one = outcome();
    // the odd files were met: copies, an unread file, two name forms, a deleted header-only file
    EXPECT_EQ(week_file_state().damaged,
              QStringList({"2024-11_03.tkx", "2024-14_06.tkx", "2024-16_8.tkx", "2024-17_09.tkx"}));
    EXPECT_EQ(week_file_state().unread.size(), 1);
    EXPECT_EQ(year_records.count(8, 16, 2), 150);
    EXPECT_EQ(year_records(2, 19, 3, 1), QStringLiteral("0450-1V")); // three name forms, in start order
    EXPECT_EQ(year_records(2, 19, 3, 2), QStringLiteral("0470-1U"));
    EXPECT_EQ(year_records.count(2, 19, 3), 4);
    EXPECT_FALSE(QFile::exists(data_folder + "2024-13_05.tkx"));
    EXPECT_EQ(year_records(3, 11, 1, 1), QStringLiteral("0480-1first"));
    EXPECT_EQ(year_records(3, 11, 1, 2), QStringLiteral("0480-1A"));
    EXPECT_EQ(year_records(3, 11, 1, 3), QStringLiteral("0480-1last"));
    EXPECT_EQ(year_records(4, 12, 1, 2), QStringLiteral("0480-1odd"));
    EXPECT_EQ(year_records(4, 12, 1, 3), QStringLiteral("0480-1plain"));

    for (const int threads : {2, 4}) {
        SCOPED_TRACE(threads);
        write_folder();
        weekload::load_threads() = threads;
        dateien.datladen(QString());
        EXPECT_EQ(outcome(), one);
    }
}

// A file too big to hold in memory (1 PiB, sparse, where the file system allows it) is a file
// that cannot be read: on a loader thread as on one thread the other files load, it is kept
// from being written over, and no file stays open.
TEST_F(ThreadedLoadTest, AFileTooBigForMemoryIsLeftUnreadAndTheOthersLoad)
{
    QTemporaryDir dir(QStringLiteral("/dev/shm/kolvana-load-XXXXXX"));
    if (!dir.isValid())
        GTEST_SKIP() << "no /dev/shm";
    const QString folder = dir.path() + u'/';
    std::vector<weekload::ListedFile> files;
    for (int week = 10; week <= 13; ++week) {
        const QString name = QStringLiteral("2024-%1_01.tkx").arg(week);
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (week == 12) {
            if (!f.resize(qint64(1) << 50))
                GTEST_SKIP() << "no sparse file of 1 PiB";
        } else {
            f.write(QByteArray::number(2024) + ',' + QByteArray::number(week) + ",1\r\n" + QByteArray::number(week)
                    + ",1,480,\"-1A\"\r\n");
        }
        weekload::WeekName n;
        ASSERT_TRUE(weekload::parse_week_name(name, n));
        files.push_back({name, n});
    }
    auto open_files = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(); };
    const qsizetype open_before = open_files();
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        weekload::load_threads() = threads;
        std::vector<weekload::SlotFill> fills(std::size_t(YearRecords::max_column + 1) * (YearRecords::max_week + 1));
        qint64 newest = 0;
        week_file_state().unread.clear();
        EXPECT_NO_THROW(weekload::load_window_files(folder, files, fills, newest));
        for (const weekload::ListedFile& f : files)
            EXPECT_EQ(fills[std::size_t(f.n.column) * (YearRecords::max_week + 1) + std::size_t(f.n.week)].files,
                      f.n.week == 12 ? 0 : 1)
                << f.name.toStdString();
        EXPECT_EQ(week_file_state().unread, QSet<QString>({folder + QStringLiteral("2024-12_01.tkx")}));
        EXPECT_EQ(open_files(), open_before);
    }
}

} // namespace
} // namespace planner::test

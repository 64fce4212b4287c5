// A save in the session that meets a save left by a crash: it never writes its own commit file
// over the left one, puts nothing of it under what the program read and tells why; and a
// start after such a save was killed while it kept the left one aside tells only of the weeks
// it did not put in place.
#include "platform/system/commit.h"
#include "store/left_commit_fixture.h"

namespace planner::test {
namespace {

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

// The left save above: the program has read week 12 as it is, so the save in the session that
// tries the left one again puts nothing of it in place; week 12's new content is kept aside
// with week 11's, the session's week 12 saved, and the message gives that reason, in the
// user's language.
TEST_F(LeftCommitFileTest, ASaveInTheSessionPutsNothingOfALeftSaveUnderWhatItRead)
{
    struct Case {
        bool english;
        const char *reason, *not_reason;
    } cases[] = {
        {false, "weil dieses Programm die Termindateien schon gelesen hatte", "weil danach Termindateien geändert wurden"},
        {true, "because this program had already read the appointment files",
         "because appointment files were changed after it began"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        fresh_folder(c.english);
        leave_a_begun_commit_the_start_cannot_keep_aside();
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
        EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.reason))) << told[0].toStdString();
        EXPECT_FALSE(told[0].contains(QString::fromUtf8(c.not_reason))) << told[0].toStdString();
    }
}

// The left save above, tried again by a save in the session that is killed right after it kept
// week 12's new content aside. The next start puts that content in place (week 12 did not
// change) and keeps week 11's aside: it tells of week 11 only, and week 12's copy stays.
TEST_F(LeftCommitFileTest, AWeekASessionKeptAsideAndTheNextStartPutInPlaceIsNotToldAsLeftOut)
{
    leave_a_begun_commit_the_start_cannot_keep_aside();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        start();
        if (!QFile::exists(data_folder + QStringLiteral("kolvana.commit")))
            ::_exit(2);
        QFile::remove(data_folder + QStringLiteral("beschädigt"));
        year_records(1, 13, 2, 1) = QStringLiteral("0540-1Dreizehn");
        year_records(1, 13, 0, 0) = QStringLiteral("1");
        data_changed = -1;
        sys::after_set_aside_hook() = [] { ::raise(SIGKILL); };
        tksubs.docsave(0, 0, 0);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed at its set-aside, status " << status;
    ASSERT_TRUE(QFile::exists(data_folder + QStringLiteral("kolvana.commit")));
    ASSERT_EQ(files(copies()).size(), 1);
    ASSERT_EQ(sys::read_all(copies() + files(copies())[0]), new_week_12);

    const QStringList& told = forms::headless().message_boxes;
    forms::headless().message_boxes.clear();
    start();
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-12_01.tkx")), new_week_12);
    EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
    EXPECT_EQ(year_records(1, 12, 1, 1), QStringLiteral("0480-1Neu12"));
    EXPECT_EQ(files(data_folder).join(u' ').toStdString(), "2024-10_01.tkx 2024-11_01.tkx 2024-12_01.tkx");
    const QStringList kept = files(copies());
    ASSERT_EQ(kept.size(), 2) << kept.join(u' ').toStdString();
    EXPECT_EQ(sys::read_all(copies() + kept[0]), new_week_11);
    EXPECT_EQ(sys::read_all(copies() + kept[1]), new_week_12);
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("2024-11_01.tkx"))) << told[0].toStdString();
    EXPECT_FALSE(told[0].contains(QStringLiteral("2024-12_01.tkx"))) << told[0].toStdString();

    forms::headless().message_boxes.clear();
    start();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

// The folder as a save in the session leaves it when it is killed right after it kept the
// first new content of a left save aside (the copy and the note written, the commit file and
// its temporaries still there), when no week file changed: the next start puts both weeks in
// place, says nothing, and the copy stays.
TEST_F(LeftCommitFileTest, ALeftSaveCompletedAfterASessionKeptPartOfItAsideIsNotTold)
{
    leave_a_commit_of_new_weeks();
    QDir().mkpath(copies());
    put(QStringLiteral("beschädigt/2024-10_01.tkx.20240306-093000"), new_week_10);
    put(QStringLiteral("kolvana.beiseite"), "2024-10_01.tkx\n");

    const QStringList& told = forms::headless().message_boxes;
    forms::headless().message_boxes.clear();
    start();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    expect_new_weeks_in_place();
    EXPECT_EQ(files(copies()).join(u' ').toStdString(), "2024-10_01.tkx.20240306-093000");

    // a later save of week 10 is never told as left out
    year_records(1, 10, 2, 1) = QStringLiteral("0540-1Zehn");
    year_records(1, 10, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
    forms::headless().message_boxes.clear();
    start();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
}

} // namespace
} // namespace planner::test

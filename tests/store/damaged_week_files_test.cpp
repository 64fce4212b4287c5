// Week files the loader cannot take whole, two files of one week, and saves where a file
// cannot be written: nothing of them is lost.
#include "platform/system/commit.h"
#include "platform/system/files.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "store/core/week_file_state.h"
#include "store/core/cell_string.h"
#include "support/planner_fixture.h"
#include "support/slow_share_rerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace planner::test {
namespace {

class DamagedWeekFilesTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        QDir().mkpath(data_folder);
        set_today(QDateTime(QDate(2024, 3, 6), QTime(10, 0))); // week 10 of 2024
    }

    void put(const QString& name, const QByteArray& bytes) { sys::write_all_atomic(data_folder + name, bytes); }
    QByteArray bytes_of(const QString& name) const { return sys::read_all(data_folder + name); }
    QStringList files(const QString& folder) const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QString copies() const { return data_folder + QStringLiteral("beschädigt/"); }
    // Everything in the data folder, by name.
    std::string entries() const
    {
        QStringList names = QDir(data_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        sys::sort_names(names);
        return names.join(u' ').toStdString();
    }
    // The entries `names` of the data folder last changed `seconds` before the share's time,
    // read from a file written there for it.
    void age(const QStringList& names, int seconds)
    {
        put(QStringLiteral("jetzt"), "");
        const qint64 then_s = QFileInfo(data_folder + QStringLiteral("jetzt")).lastModified().toSecsSinceEpoch() - seconds;
        QFile::remove(data_folder + QStringLiteral("jetzt"));
        const timespec then[2] = {{then_s, 0}, {then_s, 0}};
        for (const QString& name : names)
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(data_folder + name).constData(), then, AT_SYMLINK_NOFOLLOW), 0)
                << name.toStdString();
    }

    // The changed weeks of the store saved by a process killed right after its commit file was
    // written; true when it ended there. This process is then the next start.
    static bool save_killed_after_commit_file()
    {
        data_changed = -1;
        const pid_t child = ::fork();
        if (child == 0) {
            sys::after_commit_file_hook() = [] { ::_exit(0); };
            tksubs.docsave(0, 0, 0);
            ::_exit(1);
        }
        int status = 0;
        const bool ended = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        data_changed = 0;
        return ended;
    }

    // Start minutes of the entries of (column 1, week 10, day).
    static QList<int> starts(int day)
    {
        QList<int> s;
        for (int e = 1; e <= year_records.count(1, 10, day); ++e)
            s << cellstr::start_minute(year_records(1, 10, day, e));
        return s;
    }
};

QByteArray entries_of_one_day(int n)
{
    QByteArray b = "2024,10,1\r\n";
    for (int e = 0; e < n; ++e)
        b += "10,1," + QByteArray::number(480 + e) + ",\"-1P" + QByteArray::number(e) + "\"\r\n";
    return b;
}

TEST_F(DamagedWeekFilesTest, WhatLoadsWhatIsSavedAndWhatIsKeptAside)
{
    struct File {
        const char* name;
        QByteArray bytes;
    };
    struct Case {
        const char* what;
        std::vector<File> files;
        QList<int> day1; // starts loaded into day 1
        QList<int> day2;
        bool damaged; // copied aside and named in the message
        const char* saved; // the week's file after an edit of day 3 and a save
    };
    const QByteArray good = "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r\n";
    const Case cases[] = {
        {"unreadable number", {{"2024-10_01.tkx", "2024,10,1\r\n10,1,480,\"-1A\"\r\n3,1e999,480,\"-1X\"\r\n10,1,540,\"-1C\"\r\n"}},
         {480, 540}, {}, true,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {"lone CR", {{"2024-10_01.tkx", "2024,10,1\r10,1,480,\"-1A\"\r10,1,540,\"-1C\"\r10,2,500,\"-1D\"\r"}},
         {480, 540}, {500}, true,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r\n10,2,500,\"-1D\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {"mixed line ends", {{"2024-10_01.tkx", "2024,10,1\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r10,2,500,\"-1D\"\n"}},
         {480, 540}, {500}, true,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r\n10,2,500,\"-1D\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {"LF only", {{"2024-10_01.tkx", "2024,10,1\n10,1,480,\"-1A\"\n10,1,540,\"-1C\"\n"}}, {480, 540}, {}, false,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {"old and new name", {{"2024-10_1.tkx", "2024,10,1\r\n10,1,510,\"-1B\"\r\n10,2,500,\"-1D\"\r\n"}, {"2024-10_01.tkx", good}},
         {480, 510, 540}, {500}, false,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,510,\"-1B\"\r\n10,1,540,\"-1C\"\r\n10,2,500,\"-1D\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {".TKX and .tkx", {{"2024-10_01.TKX", "2024,10,1\r\n10,1,510,\"-1B\"\r\n"}, {"2024-10_01.tkx", good}},
         {480, 510, 540}, {}, false,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,510,\"-1B\"\r\n10,1,540,\"-1C\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {"line cut after its start", {{"2024-10_01.tkx", "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,2,600,\r\n10,1,540,\"-1C\"\r\n"}},
         {480, 540}, {}, true,
         "2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,540,\"-1C\"\r\n10,3,600,\"-1Neu\"\r\n"},
        {"200 entries on one day", {{"2024-10_01.tkx", entries_of_one_day(200)}}, {}, {}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(data_folder).removeRecursively();
        QDir().mkpath(data_folder);
        forms::headless().message_boxes.clear();
        for (const File& f : c.files)
            put(QString::fromUtf8(f.name), f.bytes);

        dateien.datladen(QString());
        if (c.saved)
            EXPECT_EQ(starts(1), c.day1);
        else
            EXPECT_EQ(year_records.count(1, 10, 1), 150);
        EXPECT_EQ(starts(2), c.day2);

        // each damaged file lies unchanged in beschädigt, once, and the message names it
        const QStringList kept = files(copies());
        dateien.report_damaged_files();
        if (c.damaged) {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_TRUE(kept[0].startsWith(QStringLiteral("2024-10_01.tkx.20240306-100000")));
            EXPECT_EQ(sys::read_all(copies() + kept[0]), c.files[0].bytes);
            ASSERT_EQ(forms::headless().message_boxes.size(), 1);
            EXPECT_TRUE(forms::headless().message_boxes[0].contains(QStringLiteral("2024-10_01.tkx")));
            dateien.datladen(QString()); // the next start makes no second copy
            EXPECT_EQ(files(copies()).size(), 1);
        } else {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(forms::headless().message_boxes.isEmpty());
        }

        year_records(1, 10, 3, 1) = QStringLiteral("0600-1Neu");
        year_records(1, 10, 0, 0) = QStringLiteral("1");
        data_changed = -1;
        tksubs.docsave(0, 0, 0);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(files(data_folder), QStringList{QStringLiteral("2024-10_01.tkx")});
        if (c.saved) {
            EXPECT_EQ(bytes_of(QStringLiteral("2024-10_01.tkx")), QByteArray(c.saved));
        }
        if (c.damaged) { // the copy outlives the rewrite
            EXPECT_EQ(sys::read_all(copies() + files(copies())[0]), c.files[0].bytes);
        }
        dateien.datladen(QString());
        EXPECT_TRUE(week_file_state().damaged.isEmpty());
    }
}

TEST_F(DamagedWeekFilesTest, AFileThatCannotBeWrittenKeepsItsMarkAndTheOthersAreSaved)
{
    dateien.datladen(QString());
    QDir().mkpath(data_folder + QStringLiteral("2024-11_01.tkx/x")); // a folder in its place
    for (int w : {10, 11, 12}) {
        year_records(1, w, 1, 1) = QStringLiteral("0480-1Meier");
        year_records(1, w, 0, 0) = QStringLiteral("1");
    }
    data_changed = -1;
    tksubs.docsave(0, 0, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2024-11_01.tkx"))) << errors[0].toStdString();
    EXPECT_EQ(bytes_of(QStringLiteral("2024-10_01.tkx")), QByteArray("2024,10,1\r\n10,1,480,\"-1Meier\"\r\n"));
    EXPECT_EQ(bytes_of(QStringLiteral("2024-12_01.tkx")), QByteArray("2024,12,1\r\n12,1,480,\"-1Meier\"\r\n"));
    EXPECT_FALSE(year_records.is_dirty(1, 10));
    EXPECT_TRUE(year_records.is_dirty(1, 11));
    EXPECT_FALSE(year_records.is_dirty(1, 12));
    EXPECT_EQ(data_changed, -1);
    EXPECT_TRUE(files(data_folder).filter(QStringLiteral(".tkx.")).isEmpty()); // no temporary file left
}

// What a kill left of the planner's own making, in its name form "<name>.~XXXXX": a save's
// temporary of a week file, of the commit file or of the note of the contents it kept aside,
// what a station killed while making or removing a week lock leaves beside it (an owner file,
// a lock set aside), a look at the share's time, the settings reader's probe, a folder cut
// before it was put in place; never the lock itself, nor the note, nor a link, a folder that
// holds something, or an administrator's file or folder of a name alike. A minute by the
// share's time, which stamps the files: the same again in a process of its own whose clock is
// two minutes ahead of it or behind it (the shim's KOLVANA_SLOW_SHARE_CLOCK_S), where other
// stations' fresh files stay.
TEST_F(DamagedWeekFilesTest, TemporaryFilesOfAnInterruptedSaveGoAfterAMinute)
{
    if (qEnvironmentVariableIsEmpty("KOLVANA_SLOW_SHARE_CLOCK_S"))
        for (const char* clock_s : {"120", "-120"}) {
            SCOPED_TRACE(std::string("KOLVANA_SLOW_SHARE_CLOCK_S=") + clock_s);
            test::expect_passes_on_slow_share(test::current_test(),
                                              {{"KOLVANA_SLOW_SHARE_CLOCK_S", QString::fromLatin1(clock_s)}});
        }
    put(QStringLiteral("kolvana.commit.~Ij56K"), "kolvana commit 2\nR\t2024-10_03.tkx.~Qr");
    put(QStringLiteral("kolvana.commit.~Mn78O"), "kolvana commit 2\n");
    const QByteArray owner = "4242\nkolvana\npraxis-pc2\n\n\n";
    put(QStringLiteral("2024-10_01.lck.~Qr90S"), owner);
    put(QStringLiteral("2024-10_01.lck.rmlock.~Uv12W"), owner);
    put(QStringLiteral("2024-10_02.lck.~Yz34A"), owner);
    put(QStringLiteral("2024-10_03.lck"), owner);
    put(QStringLiteral("kolvana.beiseite"), "2024-10_04.tkx\n");
    put(QStringLiteral("kolvana.beiseite.~Cd56E"), "2024-10_04.tkx\n2024-10_05.tkx\n");
    put(QStringLiteral("kolvana.zeit.~Gh78I"), "");
    put(QStringLiteral("2024-10_04.tkx.~Ab12C"), "2024,10,4\r\n");
    put(QStringLiteral(".probe.~Cd34E"), "");
    put(QStringLiteral("2024-10_05.tkx.~Ef56G"), "2024,10,5\r\n");
    put(QStringLiteral("notiz.backup"), "kept");
    ASSERT_EQ(::symlink("notiz.backup", QFile::encodeName(data_folder + QStringLiteral("2024-10_06.tkx.~Mn34O")).constData()), 0);
    for (const char* folder : {"beschädigt.~Gh78I", "ersetzt-20240301-120000.~Ij90K", "Archiv.202601", "beschädigt.~Kl12M"})
        ASSERT_TRUE(QDir().mkdir(data_folder + QString::fromUtf8(folder)));
    put(QStringLiteral("ersetzt-20240301-120000.~Ij90K/2024-10_01.tkx"), "2024,10,1\r\n");
    age({"kolvana.commit.~Ij56K", "2024-10_01.lck.~Qr90S", "2024-10_01.lck.rmlock.~Uv12W", "2024-10_03.lck",
         "kolvana.beiseite", "kolvana.beiseite.~Cd56E", "kolvana.zeit.~Gh78I", "2024-10_04.tkx.~Ab12C", ".probe.~Cd34E",
         "notiz.backup", "2024-10_06.tkx.~Mn34O", "beschädigt.~Gh78I", "ersetzt-20240301-120000.~Ij90K", "Archiv.202601"},
        120);
    dateien.datladen(QString());
    // those still being written stay, and all that is not the planner's own
    EXPECT_EQ(entries(), "2024-10_02.lck.~Yz34A 2024-10_03.lck 2024-10_05.tkx.~Ef56G 2024-10_06.tkx.~Mn34O Archiv.202601 "
                         "beschädigt.~Kl12M ersetzt-20240301-120000.~Ij90K kolvana.beiseite kolvana.commit.~Mn78O "
                         "notiz.backup");
}

// A person's copy in the data folder may bear any name: one alike to an older build's
// temporary ("<name>.XXXXXX", a dot and six characters after a week file, the commit file, its
// note, the time look or a week lock), and such a leftover of an older build itself, which
// cannot be told from a copy, outlast every load however old they are; what is known to be the
// planner's own goes beside them.
TEST_F(DamagedWeekFilesTest, APersonsCopiesOutlastEveryLoad)
{
    const char* kept[] = {
        "2026-11_01.tkx.backup", "2026-11_01.tkx.sicher", "2026-11_01.tkx.kopie1", "2026-11_01.tkx.Januar",
        "2026-51_01.tkx.orig12", "2025-03_01.tkx.alt 01", "Woche 3.tkx.(alt1)", "2026-11_01.TKX.backup",
        "kolvana.commit.backup", "kolvana.beiseite.kopie1", "kolvana.zeit.sicher", "2026-11_01.lck.backup",
        "2026-11_01.lck.rmlock.kopie1",
        // an older build's, killed in a save, a lock's making or removal, a time look
        "2024-10_01.tkx.Ab12Cd", "kolvana.commit.Ij56Kl", "kolvana.beiseite.Cd56Ef", "kolvana.zeit.Gh78Ij",
        "2024-10_01.lck.Qr90St", "2024-10_01.lck.rmlock.Uv12Wx",
    };
    const char* planners[] = {"2026-11_01.tkx.~Ab3x9", "kolvana.commit.~Cd4y0", "kolvana.beiseite.~Ef5z1",
                              "kolvana.zeit.~Gh6a2", "2026-11_01.lck.~Ij7b3", "2026-11_01.lck.rmlock.~Kl8c4"};
    QStringList names, own;
    for (const char* name : kept) {
        names << QString::fromUtf8(name);
        put(names.back(), QByteArray("a copy: ") + name);
    }
    for (const char* name : planners) {
        own << QString::fromUtf8(name);
        put(own.back(), "");
    }
    own << QStringLiteral("beschädigt.~Mn9d5");
    ASSERT_TRUE(QDir().mkdir(data_folder + own.back()));
    QStringList left = names;
    sys::sort_names(left);
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        age(names + own, 240 + 60 * load); // five minutes old, then six
        dateien.datladen(QString());
        EXPECT_EQ(entries(), left.join(u' ').toStdString());
        for (const QString& name : names)
            EXPECT_EQ(bytes_of(name), "a copy: " + name.toUtf8()) << name.toStdString();
        own.clear();
    }
}

// A save of several files interrupted after its commit file was on disk: the next load does
// the renames and removals first; its temporary files are never taken for stale ones. A cut
// commit file was never acted on and changes nothing: an older build's temporaries it left
// stay, as they cannot be told from a person's copies. The network edition leaves it alone.
TEST_F(DamagedWeekFilesTest, AnInterruptedCommitIsFinishedBeforeTheLoad)
{
    const QByteArray commit = "kolvana commit 1\nR\t2024-10_01.tkx.Ab12Cd\t2024-10_01.tkx\n"
                              "R\t2024-11_01.tkx.Ef34Gh\t2024-11_01.tkx\nD\t2024-12_1.tkx\nend\n";
    const QDateTime old_time = QDateTime::currentDateTime().addSecs(-120);
    auto prepare = [&](const QByteArray& commit_bytes) {
        QDir(data_folder).removeRecursively();
        QDir().mkpath(data_folder);
        put(QStringLiteral("2024-10_01.tkx"), "2024,10,1\r\n10,1,480,\"-1Meier\"\r\n");
        put(QStringLiteral("2024-12_1.tkx"), "2024,12,1\r\n12,1,480,\"-1Alt\"\r\n");
        put(QStringLiteral("2024-12_01.tkx"), "2024,12,1\r\n12,1,480,\"-1Alt\"\r\n");
        put(QStringLiteral("2024-10_01.tkx.Ab12Cd"), "2024,10,1\r\n");
        put(QStringLiteral("2024-11_01.tkx.Ef34Gh"), "2024,11,1\r\n11,1,480,\"-1Meier\"\r\n");
        put(QStringLiteral("kolvana.commit"), commit_bytes);
        for (const QString& name : files(data_folder)) {
            QFile f(data_folder + name);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(old_time, QFileDevice::FileModificationTime);
        }
    };
    prepare(commit);
    dateien.datladen(QString());
    EXPECT_EQ(files(data_folder), QStringList({"2024-11_01.tkx", "2024-12_01.tkx"}));
    EXPECT_EQ(year_records.count(1, 10, 1), 0);
    EXPECT_EQ(year_records(1, 11, 1, 1), QStringLiteral("0480-1Meier"));
    EXPECT_EQ(year_records.count(1, 12, 1), 1);

    prepare(commit.left(commit.size() - 4)); // cut before "end"
    dateien.datladen(QString());
    EXPECT_EQ(files(data_folder), QStringList({"2024-10_01.tkx", "2024-10_01.tkx.Ab12Cd", "2024-11_01.tkx.Ef34Gh",
                                               "2024-12_01.tkx", "2024-12_1.tkx"}));
    EXPECT_EQ(year_records(1, 10, 1, 1), QStringLiteral("0480-1Meier"));

    prepare(commit);
    network_settings(0) = QStringLiteral("netzversion");
    dateien.datladen(QString());
    network_settings(0).clear();
    EXPECT_TRUE(files(data_folder).contains(QStringLiteral("kolvana.commit")));
    EXPECT_TRUE(files(data_folder).contains(QStringLiteral("2024-11_01.tkx.Ef34Gh")));
}

// A save of two weeks killed right after its commit file was written; then a station of the
// network edition wrote one of the two weeks. The next start replaces neither week (one alone
// could take an appointment out of one file without putting it into the other), keeps what
// the killed save wrote in beschädigt and says so once, in the user's language.
TEST_F(DamagedWeekFilesTest, ASaveLeftByACrashIsNotFinishedOverAWeekWrittenAfterIt)
{
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {
        {"deu", "Eine unterbrochene Speicherung (das Programm wurde währenddessen beendet) wurde nicht zu Ende geführt, "
                "weil danach Termindateien geändert wurden."},
        {"eng", "A save that was interrupted (the program ended during it) was not completed, because appointment files "
                "were changed after it began."},
    };
    const QByteArray week_10 = "2024,10,1\r\n10,1,480,\"-1Meier\"\r\n";
    const QByteArray of_a_station = "2024,11,1\r\n11,1,480,\"-1Station\"\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        QDir(data_folder).removeRecursively();
        QDir().mkpath(data_folder);
        put(QStringLiteral("2024-10_01.tkx"), week_10);
        dateien.datladen(QString());
        // Meier moved from week 10 into week 11, saved by a process killed after its commit file
        year_records(1, 10, 1, 1) = QString();
        year_records(1, 11, 1, 1) = QStringLiteral("0480-1Meier");
        year_records(1, 10, 0, 0) = year_records(1, 11, 0, 0) = QStringLiteral("1");
        ASSERT_TRUE(save_killed_after_commit_file());
        ASSERT_TRUE(files(data_folder).contains(QStringLiteral("kolvana.commit")));
        put(QStringLiteral("2024-11_01.tkx"), of_a_station);

        ui_language = QString::fromLatin1(c.language);
        forms::headless().message_boxes.clear();
        dateien.datladen(QString());
        dateien.report_damaged_files();
        ui_language = QStringLiteral("deu");
        EXPECT_EQ(files(data_folder), QStringList({"2024-10_01.tkx", "2024-11_01.tkx"}));
        EXPECT_EQ(bytes_of(QStringLiteral("2024-10_01.tkx")), week_10);
        EXPECT_EQ(bytes_of(QStringLiteral("2024-11_01.tkx")), of_a_station);
        const QStringList kept = files(copies());
        ASSERT_EQ(kept.size(), 2);
        EXPECT_EQ(sys::read_all(copies() + kept[0]), "2024,10,1\r\n");
        EXPECT_EQ(sys::read_all(copies() + kept[1]), "2024,11,1\r\n11,1,480,\"-1Meier\"\r\n");
        ASSERT_EQ(forms::headless().message_boxes.size(), 1);
        const QString told = forms::headless().message_boxes[0];
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.text))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("2024-10_01.tkx")) && told.contains(QStringLiteral("2024-11_01.tkx")));
        dateien.report_damaged_files(); // told once
        EXPECT_EQ(forms::headless().message_boxes.size(), 1);
    }
}

// A save of three weeks, one of them written back as it was (a booking made and deleted again),
// the others an appointment moved between them, killed after its commit file and then cut
// after the first rename the commit file names: the next start finishes the save, keeps
// nothing aside and says nothing.
TEST_F(DamagedWeekFilesTest, ASaveCutAfterItsFirstRenameIsFinishedThoughAWeekWasWrittenBackAsItWas)
{
    const QByteArray week_10 = "2024,10,1\r\n10,1,480,\"-1Alt\"\r\n";
    put(QStringLiteral("2024-10_01.tkx"), week_10);
    put(QStringLiteral("2024-11_01.tkx"), "2024,11,1\r\n11,1,480,\"-1Meier\"\r\n");
    dateien.datladen(QString());
    year_records(1, 11, 1, 1) = QString();
    year_records(1, 12, 1, 1) = QStringLiteral("0480-1Meier");
    year_records(1, 10, 0, 0) = year_records(1, 11, 0, 0) = year_records(1, 12, 0, 0) = QStringLiteral("1");
    ASSERT_TRUE(save_killed_after_commit_file());
    const QList<QByteArray> first = bytes_of(QStringLiteral("kolvana.commit")).split('\n').value(1).split('\t');
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(first[0], "R");
    sys::rename_replacing(data_folder + QString::fromUtf8(first[1]), data_folder + QString::fromUtf8(first[2]));

    forms::headless().message_boxes.clear();
    dateien.datladen(QString());
    dateien.report_damaged_files();
    EXPECT_EQ(forms::headless().message_boxes, QStringList()) << forms::headless().message_boxes.join(u'\n').toStdString();
    EXPECT_EQ(files(copies()), QStringList());
    // week 11 left empty: its file goes with the load
    ASSERT_EQ(files(data_folder), QStringList({"2024-10_01.tkx", "2024-12_01.tkx"}));
    EXPECT_EQ(bytes_of(QStringLiteral("2024-10_01.tkx")), week_10);
    EXPECT_EQ(bytes_of(QStringLiteral("2024-12_01.tkx")), "2024,12,1\r\n12,1,480,\"-1Meier\"\r\n");
}

} // namespace
} // namespace planner::test

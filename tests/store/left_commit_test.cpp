// A save's commit file left in the data folder that cannot be read or carried out, and a left
// commit naming a target too large to be a week file: the program starts under a memory
// limit, loads the weeks, carries out nothing of the commit, and says so once. A left commit
// kept aside beside earlier copies that cannot be read, or not at all when beschädigt cannot
// be written, or whose rename fails: then it stays, and each start says where and what must be
// made writable. New contents kept aside are told once, though the start that kept them ended
// first.
#include "store/left_commit_fixture.h"

namespace planner::test {
namespace {

// The commit file is moved into beschädigt whole (however large), named in one message in the
// user's language, its temporaries go as stale ones (those of the planner's own name form: an
// older build's cannot be told from a person's copy and stays), and nothing of it is done; the
// next start says nothing more.
TEST_F(LeftCommitFileTest, ACommitFileThatCannotBeReadOrCarriedOutIsSetAsideOnce)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        bool english;
    } cases[] = {
        {"1 TiB, sparse", [this] { put_huge(QStringLiteral("kolvana.commit")); }, false},
        {"cut before its end",
         [this] { put(QStringLiteral("kolvana.commit"), "kolvana commit 2\nR\t2024-10_01.tkx.~Ab12C\t2024-10_01.tkx\t-\n"); },
         true},
        {"a target name holding a NUL byte",
         [this] {
             put(QStringLiteral("kolvana.commit"), QByteArray("kolvana commit 2\nR\t2024-10_01.tkx.~Ab12C\t2024-10_01.tkx\t")
                                                       + sha1(week_10) + "\nR\t2024-11_01.tkx.~Ef34G\t2024-11_01.tkx"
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
        put(QStringLiteral("2024-10_01.tkx.~Ab12C"), "2024,10,1\r\n");
        put(QStringLiteral("2024-11_01.tkx.~Ef34G"), new_week_11);
        c.make();
        const qint64 size = QFileInfo(data_folder + QStringLiteral("kolvana.commit")).size();

        const Started s = start_under_memory_limit();
        EXPECT_EQ(s.outcome.toStdString(), "started");
        if (s.outcome != QStringLiteral("started"))
            continue;
        EXPECT_EQ(s.week_10, QStringLiteral("0480-1Alt"));
        EXPECT_EQ(s.week_11, QStringLiteral("0480-1Elf"));
        const std::string left = "2024-10_01.tkx 2024-10_01.tkx.Ab12Cd 2024-11_01.tkx 2024-11_01.tkx.Ef34Gh";
        EXPECT_EQ(files(data_folder).join(u' ').toStdString(), left);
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
        EXPECT_EQ(files(data_folder).join(u' ').toStdString(), left);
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

// A left save whose rename fails at the start (an immutable week file) stays as it is for the
// next start, told at each, in the user's language, with its commit file's place and the file
// that must be made writable; once the rename works, a start finishes it and says nothing.
TEST_F(LeftCommitFileTest, ALeftSaveWhoseRenameFailsIsToldAtEachStart)
{
    struct Case {
        bool english;
        const char *text, *ask, *not_ask;
    } cases[] = {
        {false, "konnte nicht zu Ende geführt werden", "Bitte sorgen Sie dafür, dass sich die Datei\n    %1\nschreiben lässt.",
         "in den Datenordner geschrieben"},
        {true, "could not be completed", "Please make sure that the file\n    %1\ncan be written.", "data folder can be written"},
    };
    const QStringList& told = forms::headless().message_boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        fresh_folder(c.english);
        leave_a_commit_of_new_weeks();
        Immutable fixed(data_folder + QStringLiteral("2024-11_01.tkx"));
        if (!fixed.made)
            GTEST_SKIP() << "no immutable file can be made here (chattr +i needs root on ext4, xfs, tmpfs)";
        const QString ask = QString::fromUtf8(c.ask).arg(QDir::toNativeSeparators(data_folder + QStringLiteral("2024-11_01.tkx")));
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            forms::headless().message_boxes.clear();
            start();
            EXPECT_TRUE(QFile::exists(data_folder + QStringLiteral("kolvana.commit")));
            EXPECT_TRUE(QFile::exists(data_folder + QStringLiteral("2024-11_01.tkx.Ef34Gh")));
            EXPECT_EQ(sys::read_all(data_folder + QStringLiteral("2024-11_01.tkx")), week_11);
            ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(c.text))) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(data_folder + QStringLiteral("kolvana.commit"))))
                << told[0].toStdString();
            EXPECT_TRUE(told[0].endsWith(ask)) << told[0].toStdString();
            EXPECT_FALSE(told[0].contains(QString::fromUtf8(c.not_ask))) << told[0].toStdString();
        }

        fixed.release();
        forms::headless().message_boxes.clear();
        start();
        EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
        expect_new_weeks_in_place();
    }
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

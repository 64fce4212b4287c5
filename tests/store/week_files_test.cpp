// Week files: saving, loading, the one-year window at the turn of the year, the past-week
// load and the week list of the past-records view.
#include "store/core/cell_string.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/planner_fixture.h"
#include "weekview/main_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <unistd.h>

namespace planner::test {
namespace {

// Fixture that creates the data folder and fixes today as Wednesday 6 March 2024, so the window
// starts at week 9 of 2024 unless a test changes the date.
class WeekFilesTest : public PlannerTest {
protected:
    void SetUp() override
    {
        PlannerTest::SetUp();
        QDir().mkpath(data_folder);
        today(QDate(2024, 3, 6)); // Wednesday of week 10 of 2024
    }

    // The time is fixed at 10:00, so only the date varies between tests.
    void today(const QDate& d) { set_today(QDateTime(d, QTime(10, 0))); }

    void put(const QString& name, const QString& text, const QString& folder = {})
    {
        // Writes the text atomically as code page 1252. An empty folder means the data folder, so
        // the past-week tests can place files in another folder.
        sys::write_all_atomic((folder.isEmpty() ? data_folder : folder) + name, sys::encode_1252(text));
    }
    // Decodes from code page 1252, so expected texts can contain umlauts and the euro sign.
    QString content(const QString& name) const { return sys::decode_1252(sys::read_all(data_folder + name)); }
    bool has(const QString& name) const { return QFile::exists(data_folder + name); }
    // Only .tkx files, sorted by name, so the list can be compared with a sorted expected list.
    QStringList files() const { return QDir(data_folder).entryList({QStringLiteral("*.tkx")}, QDir::Files, QDir::Name); }

    // An empty argument loads the one-year window. A "yyyy-ww" key loads that past week instead,
    // as the past-week tests show.
    static void load() { dateien.datladen(QString()); }
    // Zeros save every changed week. A column and week save only that one week, as in the
    // single-week tests.
    static void save_all() { tksubs.docsave(0, 0, 0); }
    // Stores `cell` in the grid of the shown week and writes the day column back.
    static void enter(int column, int week, int day, int slot, const QString& cell)
    {
        // The week is copied into the grid first, so the day's other cells survive the write back.
        tksubs.docnachpw(week);
        week_records(column, day, slot) = cell;
        // Writing the day column back marks the change. The first test checks that data_changed
        // becomes -1.
        tksubs.pwnachdoc(week, day, column);
    }
};

// --- golden bytes ---------------------------------------------------------------------------

TEST_F(WeekFilesTest, AppointmentSavesHeaderAndEntryLine)
{
    load();
    // The cell holds the start minute in four digits and then the text. In the file the start
    // becomes its own field and the rest is quoted.
    enter(planner_column(1, 1), 10, 1, 1, QStringLiteral("0480-1Meier|Kontrolle"));
    ASSERT_EQ(data_changed, -1);
    save_all();
    // The name is year-week_column, with week and column in two digits. Lines end in CR LF and
    // begin with a year,week,column header.
    EXPECT_EQ(read_file(QStringLiteral("daten/2024-10_01.tkx")), QByteArray("2024,10,1\r\n10,1,480,\"-1Meier|Kontrolle\"\r\n"));
    // A successful save clears the week's dirty mark and data_changed, and Label1 shows the saving
    // message.
    EXPECT_FALSE(year_records.is_dirty(1, 10));
    EXPECT_EQ(data_changed, 0);
    EXPECT_EQ(tksubs.Label1().caption, QStringLiteral("Daten werden gespeichert !"));
}

TEST_F(WeekFilesTest, LongAppointmentStoresOneLineWhileGridHoldsContinuations)
{
    load();
    year_records(1, 10, 1, 1) = QStringLiteral("0510-3Schulz#45");
    // Copying into the grid puts the entry at slot 3, followed by continuation cells for 525 and
    // 540, 15 minutes apart. The file still gets only one line.
    tksubs.docnachpw(10);
    EXPECT_EQ(week_records(1, 1, 3), QStringLiteral("0510-3Schulz#45"));
    EXPECT_EQ(week_records(1, 1, 4), cellstr::make_continuation(525));
    EXPECT_EQ(week_records(1, 1, 5), cellstr::make_continuation(540));
    EXPECT_TRUE(week_records(1, 1, 6).isEmpty());
    tksubs.pwnachdoc(10, 1, 1);
    save_all();
    EXPECT_EQ(content(QStringLiteral("2024-10_01.tkx")), QStringLiteral("2024,10,1\r\n10,1,510,\"-3Schulz#45\"\r\n"));
}

TEST_F(WeekFilesTest, OlderNameFormLoadsIntoItsColumn)
{
    // The one-digit form "_3" is read into column 3, while "_13" is column 13.
    put(QStringLiteral("2024-10_3.tkx"), QStringLiteral("2024,10,3\r\n10,2,45,\"-1Frühstück\"\r\n"));
    put(QStringLiteral("2024-10_13.tkx"), QStringLiteral("2024,10,13\r\n10,4,600,\"-1Weber\"\r\n"));
    load();
    EXPECT_EQ(year_records(3, 10, 2, 1), QStringLiteral("0045-1Frühstück"));
    EXPECT_EQ(year_records(13, 10, 4, 1), QStringLiteral("0600-1Weber"));
    EXPECT_TRUE(has(QStringLiteral("2024-10_3.tkx"))); // read, not renamed
}

// Saving a week of column 3 retires its older one-digit file together with the write (a
// commit file makes the two one step); without such a file the save is one durable replace:
// one data sync and one folder sync.
TEST_F(WeekFilesTest, SavingTheTwoDigitNameRetiresTheOlderFormAndWithoutOneSyncsOnce)
{
    // Both variants run in one test. The folder is rebuilt each time, so the second run has no
    // older file.
    for (const bool older_form : {true, false}) {
        SCOPED_TRACE(older_form);
        QDir(data_folder).removeRecursively();
        QDir().mkpath(data_folder);
        if (older_form)
            put(QStringLiteral("2024-10_3.tkx"), QStringLiteral("2024,10,3\r\n10,2,480,\"-1Alt\"\r\n"));
        load();
        enter(3, 10, 2, 1, QStringLiteral("0480-1Neu"));
        // The counts are taken around the save only, so syncs made while loading are not counted.
        const sys::SyncCount before = sys::sync_count();
        save_all();
        const sys::SyncCount after = sys::sync_count();
        // The older file costs one extra data sync and one extra folder sync: 2 each instead of 1.
        EXPECT_EQ(after.data - before.data, older_form ? 2 : 1);
        EXPECT_EQ(after.folders - before.folders, older_form ? 2 : 1);
        EXPECT_EQ(files(), QStringList{QStringLiteral("2024-10_03.tkx")});
        // Reloading shows the new entry, not the older file's "-1Alt", is what remains.
        load();
        EXPECT_EQ(year_records(3, 10, 2, 1), QStringLiteral("0480-1Neu"));
    }
}

TEST_F(WeekFilesTest, EmptiedWeekKeepsHeaderAndMarkAndIsDeletedAtNextStart)
{
    put(QStringLiteral("2024-10_01.tkx"), QStringLiteral("2024,10,1\r\n10,1,480,\"-1Meier\"\r\n"));
    load();
    tksubs.docnachpw(10);
    // Clearing the only entry leaves a file holding just the header.
    week_records(1, 1, 1).clear();
    tksubs.pwnachdoc(10, 1, 1);
    save_all();
    EXPECT_EQ(content(QStringLiteral("2024-10_01.tkx")), QStringLiteral("2024,10,1\r\n"));
    // The week keeps its dirty mark even though data_changed returns to 0.
    EXPECT_TRUE(year_records.is_dirty(1, 10));
    EXPECT_EQ(data_changed, 0);
    // The next load deletes the header-only file.
    load();
    EXPECT_FALSE(has(QStringLiteral("2024-10_01.tkx")));
}

TEST_F(WeekFilesTest, NothingChangedWritesNothing)
{
    load();
    // A "1" in the week's day-0 cell with no entries writes no file, and Label1 shows the closing
    // message instead of the saving one.
    year_records(1, 10, 0, 0) = QStringLiteral("1");
    save_all();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(tksubs.Label1().caption, QStringLiteral("Programm wird beendet !"));
}

// --- loading --------------------------------------------------------------------------------

TEST_F(WeekFilesTest, LoaderKeepsWhatItCannotReadAndDeletesOnlyCleanEmptyFiles)
{
    // kept tells whether the file survives loading. entries counts the day-1 entries of week 10,
    // column 1.
    struct Case {
        const char* text;
        bool kept;
        int entries; // of day 1
    };
    const Case cases[] = {
        {"2024,10,1\r\n", false, 0},                                         // header only
        {"2024,10,1\r\n\r\n", false, 0},                                     // and a blank line
        {"", true, 0},                                                       // no header
        {"kaputt\r\n", true, 0},                                             // unreadable header
        {"2024,10,1\r\nkaputt\r\n", true, 0},                                // unreadable line
        // a start that is no number is read as Input # reads it (0): the entry is kept
        {"2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,x,\"-1B\"\r\n10,1,510,\"-1C\"\r\n", true, 3},
        {"2024,10,1\r\n10,9,480,\"-1A\"\r\n", true, 0},                      // day outside 1..7
        {"2024,10,1\r\n10,1,480,\"-1A\",7\r\n10,1,495,\"-1B\"\r\n", true, 2}, // a fifth item is ignored
        {"10,1,480,\"-1A\"\r\n10,1,495,\"-1B\"\r\n", true, 2},               // no header line
        {"2024,10,1\r\n10,1,480,\"-1A|Zeile\r\nzwei\"\r\n", true, 1},         // text over two lines
    };
    // Each case rewrites the same file and reloads, and each load erases the previous case's
    // store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        put(QStringLiteral("2024-10_01.tkx"), QString::fromUtf8(c.text));
        load();
        EXPECT_EQ(has(QStringLiteral("2024-10_01.tkx")), c.kept);
        EXPECT_EQ(year_records.count(1, 10, 1), c.entries);
    }
    // After the last case, the text spanning two lines keeps its CR LF inside the entry.
    EXPECT_EQ(year_records(1, 10, 1, 1), QStringLiteral("0480-1A|Zeile\r\nzwei"));
}

TEST_F(WeekFilesTest, UngroupedDaysAppendInsteadOfOverwriting)
{
    // A day-2 line interrupts day 1. The later 510 line is appended as day 1's third entry rather
    // than overwriting the first.
    put(QStringLiteral("2024-10_01.tkx"),
        QStringLiteral("2024,10,1\r\n10,1,480,\"-1A\"\r\n10,1,495,\"-1B\"\r\n10,2,480,\"-1X\"\r\n10,1,510,\"-1C\"\r\n"));
    load();
    EXPECT_EQ(year_records(1, 10, 1, 1), QStringLiteral("0480-1A"));
    EXPECT_EQ(year_records(1, 10, 1, 2), QStringLiteral("0495-1B"));
    EXPECT_EQ(year_records(1, 10, 1, 3), QStringLiteral("0510-1C"));
    EXPECT_EQ(year_records(1, 10, 2, 1), QStringLiteral("0480-1X"));
}

TEST_F(WeekFilesTest, LoadErasesTheStoreAndNotesTheNewestFile)
{
    // Set before loading, this entry must be gone afterwards, because loading erases the whole
    // store.
    year_records(5, 20, 3, 1) = QStringLiteral("0480-1Alt");
    put(QStringLiteral("2024-12_02.tkx"), QStringLiteral("2024,12,2\r\n12,1,480,\"-1A\"\r\n"));
    QFile f(data_folder + QStringLiteral("2024-12_02.tkx"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A fixed modification time gives last_sync_time a known value.
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(17, 30, 12)), QFileDevice::FileModificationTime));
    f.close();
    load();
    EXPECT_TRUE(year_records(5, 20, 3, 1).isEmpty());
    // The time is shown as dd.MM.yyyy hh:mm:ss. The first key is week 9, the week before today's
    // week 10.
    EXPECT_EQ(last_sync_time(), QStringLiteral("05.03.2024 17:30:12"));
    EXPECT_EQ(first_week_key(), QStringLiteral("202409"));
}

TEST_F(WeekFilesTest, MoreThan3100FilesShowMessage45AndLoadingGoesOn)
{
    // 3100 empty files with non-week names plus one real week file make 3101, over the limit.
    for (int i = 0; i < 3100; ++i) {
        QFile f(data_folder + QStringLiteral("x%1.tkx").arg(i, 4, 10, QChar(u'0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    put(QStringLiteral("2024-10_01.tkx"), QStringLiteral("2024,10,1\r\n10,1,480,\"-1A\"\r\n"));
    // The message is answered with 1 in advance. Loading continues and still reads the real week.
    answer_message(1);
    load();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].caption.contains(QStringLiteral("Daten Archivierung")));
    EXPECT_EQ(year_records(1, 10, 1, 1), QStringLiteral("0480-1A"));
}

// --- the one-year window ---------------------------------------------------------------------

struct WindowCase {
    QDate today;
    // Key of the window's first week, written yyyyww.
    const char* first_week_key;
    std::vector<const char*> loaded;     // "yyyy-ww" keys whose files land in their slot
    std::vector<const char*> not_loaded;
};

// Parameterised over WindowCase. Each case sets its own today on top of the fixture's date.
class WindowTest : public WeekFilesTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, EachSlotHoldsOneWeekAndSavesUnderItsYear)
{
    const WindowCase& c = GetParam();
    today(c.today);
    // Both lists are written alike with a 0,0,0 header, so only the file name and today decide
    // where a file lands.
    for (const char* key : c.loaded)
        put(QString::fromLatin1(key) + QStringLiteral("_01.tkx"),
            QStringLiteral("0,0,0\r\n1,1,480,\"-1%1\"\r\n").arg(QString::fromLatin1(key)));
    for (const char* key : c.not_loaded)
        put(QString::fromLatin1(key) + QStringLiteral("_01.tkx"),
            QStringLiteral("0,0,0\r\n1,1,480,\"-1%1\"\r\n").arg(QString::fromLatin1(key)));
    load();
    EXPECT_EQ(first_week_key(), QString::fromLatin1(c.first_week_key));
    for (const char* key : c.loaded) {
        // Characters 5 and 6 of "yyyy-ww" are the week, which is also the slot. For example,
        // "2025-08" goes to slot 8 with week-year 2025.
        const int week = QString::fromLatin1(key).mid(5, 2).toInt();
        EXPECT_EQ(year_records(1, week, 1, 1), QStringLiteral("0480-1") + QString::fromLatin1(key)) << key;
        EXPECT_EQ(week_slot_year(week), QString::fromLatin1(key).left(4).toInt()) << key;
    }

    // every slot changed and saved: each file goes to the slot's own week-year
    for (const QString& name : files())
        QFile::remove(data_folder + name);
    // All 53 slots get an entry and a "1" mark, and data_changed is -1. Yet the expected list has
    // only the window's 52 files.
    for (int w = 1; w <= 53; ++w)
        year_records(1, w, 1, 1) = QStringLiteral("0480-1X");
    for (int w = 1; w <= 53; ++w)
        year_records(1, w, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    save_all();
    QStringList expected;
    // Builds 52 names starting from last week's Monday, each with its ISO week-year. For 30 Dec
    // 2024 that Monday is 23 Dec, in week 52 of 2024, followed by 2025 weeks 1 to 51.
    QDate monday = cal::monday_of(c.today.addDays(-7));
    for (int k = 0; k < 52; ++k, monday = monday.addDays(7))
        expected << QStringLiteral("%1-%2_01.tkx").arg(cal::iso_week_year(monday)).arg(cal::iso_week(monday), 2, 10, QChar(u'0'));
    expected.sort();
    EXPECT_EQ(files(), expected);
    for (const char* key : c.not_loaded)
        EXPECT_FALSE(has(QString::fromLatin1(key) + QStringLiteral("_01.tkx"))) << key;
}

// Dates around the turn of the year, including 2026, which has 53 ISO weeks.
INSTANTIATE_TEST_SUITE_P(
    Years, WindowTest,
    ::testing::Values(
        // Wednesday of week 10: 2024 weeks 9..52 and 2025 weeks 1..8
        WindowCase{QDate(2024, 3, 6), "202409", {"2024-09", "2024-52", "2025-08"}, {"2024-08", "2025-09"}},
        // Monday 30 Dec 2024 is week 1 of 2025: last week is week 52 of 2024
        WindowCase{QDate(2024, 12, 30), "202452", {"2024-52", "2025-01", "2025-51"}, {"2024-51", "2025-52", "2026-01"}},
        // Friday 1 Jan 2027 is week 53 of 2026: 2026 weeks 52, 53 and 2027 weeks 1..50
        WindowCase{QDate(2027, 1, 1), "202652", {"2026-52", "2026-53", "2027-01", "2027-50"},
                   {"2026-51", "2027-51", "2027-52", "2028-01"}},
        // week 1 of 2027: week 53 of 2026 is last week
        WindowCase{QDate(2027, 1, 6), "202653", {"2026-53", "2027-01", "2027-51"}, {"2027-52", "2028-01"}}));

TEST_F(WeekFilesTest, SingleWeekSaveUsesTheSlotsWeekYear)
{
    // On 30 Dec 2024, slot 1 holds week 1 of 2025.
    today(QDate(2024, 12, 30));
    load();
    enter(2, 1, 1, 1, QStringLiteral("0480-1Meier"));
    tksubs.docsave(2, 1, 2024); // the calendar year of that week's Monday
    // The name uses the slot's week-year 2025, not the 2024 passed in.
    EXPECT_TRUE(has(QStringLiteral("2025-01_02.tkx")));
    EXPECT_FALSE(has(QStringLiteral("2024-01_02.tkx")));
    EXPECT_EQ(data_changed, 0);
}

TEST_F(WeekFilesTest, SingleWeekSaveKeepsDataChangedWhileOtherWeeksAreUnsaved)
{
    load();
    enter(1, 11, 1, 1, QStringLiteral("0480-1A"));
    enter(2, 12, 1, 1, QStringLiteral("0480-1B"));
    // Saving only week 11 leaves week 12 unsaved, so data_changed stays -1 until save_all.
    tksubs.docsave(1, 11, 0);
    EXPECT_EQ(data_changed, -1);
    save_all();
    EXPECT_TRUE(has(QStringLiteral("2024-12_02.tkx")));
}

// --- failed writes --------------------------------------------------------------------------

TEST_F(WeekFilesTest, SaveIntoReadOnlyFolderReportsAndKeepsTheMarks)
{
    load();
    enter(1, 10, 1, 1, QStringLiteral("0480-1Meier"));
    enter(2, 11, 1, 1, QStringLiteral("0480-1Weber"));
    // Read and execute only for the owner, so no file can be created there.
    QFile::setPermissions(data_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() == 0) // permissions do not stop root: a folder nobody may create files in
        data_folder = QStringLiteral("/proc/self/fdinfo/");
    save_all();
    // Permissions are restored through path("daten"), because data_folder may now name another
    // folder.
    QFile::setPermissions(path(QStringLiteral("daten")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // One error, naming week 10's file. Neither week loses its mark, and data_changed stays -1.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2024-10_01.tkx"))) << errors[0].toStdString();
    EXPECT_TRUE(year_records.is_dirty(1, 10));
    EXPECT_TRUE(year_records.is_dirty(2, 11));
    EXPECT_EQ(data_changed, -1);
}

TEST_F(WeekFilesTest, ReloadWritesUnsavedChangesBeforeItErasesTheStore)
{
    load();
    enter(1, 12, 3, 1, QStringLiteral("0480-1Meier"));
    // The second load first writes the unsaved entry and then reads it back from that file.
    load();
    EXPECT_EQ(content(QStringLiteral("2024-12_01.tkx")), QStringLiteral("2024,12,1\r\n12,3,480,\"-1Meier\"\r\n"));
    EXPECT_EQ(year_records(1, 12, 3, 1), QStringLiteral("0480-1Meier"));
    EXPECT_EQ(data_changed, 0);
}

TEST_F(WeekFilesTest, ReloadWhoseSaveFailsKeepsTheStore)
{
    load();
    enter(1, 12, 3, 1, QStringLiteral("0480-1Meier"));
    QFile::setPermissions(data_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (geteuid() == 0)
        data_folder = QStringLiteral("/proc/self/fdinfo/");
    // The save at the start of this load fails, so the store is not erased and the entry and marks
    // remain.
    load();
    QFile::setPermissions(path(QStringLiteral("daten")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(year_records(1, 12, 3, 1), QStringLiteral("0480-1Meier"));
    EXPECT_TRUE(year_records.is_dirty(1, 12));
    EXPECT_EQ(data_changed, -1);
}

TEST_F(WeekFilesTest, AFileThatCouldNotBeReadIsNeitherWrittenOverNorRetired)
{
    // a listed week file whose bytes cannot be read (this process's memory at address 0), in
    // the older name form that saving the two-digit name would retire
    const QString unread = QStringLiteral("2024-12_1.tkx");
    // Listed like a week file, but reading it fails.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), data_folder + unread));
    load();
    enter(1, 12, 1, 1, QStringLiteral("0480-1Neu"));
    // Neither the two-digit file is written nor the unread file retired. The week stays dirty.
    save_all();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2024-12_01.tkx"))) << errors[0].toStdString();
    EXPECT_TRUE(QFileInfo(data_folder + unread).isSymLink());
    EXPECT_FALSE(has(QStringLiteral("2024-12_01.tkx")));
    EXPECT_TRUE(year_records.is_dirty(1, 12));
    EXPECT_EQ(data_changed, -1);

    // read cleanly at the next start, it is saved with the new entry
    QFile::remove(data_folder + unread);
    put(unread, QStringLiteral("2024,12,1\r\n12,1,495,\"-1Alt\"\r\n"));
    // Cleared so the next load does not first try to save the dirty week, as a load with
    // data_changed -1 does.
    data_changed = 0;
    load();
    enter(1, 12, 1, 1, QStringLiteral("0480-1Neu"));
    save_all();
    // The new 480 entry and the old 495 entry are saved together, and the one-digit file is
    // retired.
    EXPECT_EQ(content(QStringLiteral("2024-12_01.tkx")), QStringLiteral("2024,12,1\r\n12,1,480,\"-1Neu\"\r\n12,1,495,\"-1Alt\"\r\n"));
    EXPECT_FALSE(has(unread));
}

TEST_F(WeekFilesTest, AWeekFileTooLargeForMemoryIsOneThatCouldNotBeRead)
{
    put(QStringLiteral("2024-11_01.tkx"), QStringLiteral("2024,11,1\r\n11,1,480,\"-1Alt\"\r\n"));
    const QString big = QStringLiteral("2024-12_01.tkx");
    const qint64 size = qint64(4) << 30;
    {
        QFile f(data_folder + big);
        // A 4 GiB sparse file, so it takes no disk space.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size)); // sparse: no disk used
    }
    // this process may take 1 GiB more than it has: the file's 4 GiB cannot be had
    qint64 vm_kb = 0;
    // VmSize is in kB. A line such as "VmSize:   123456 kB" gives 123456.
    for (const QByteArray& line : sys::read_all(QStringLiteral("/proc/self/status")).split('\n'))
        if (line.startsWith("VmSize:"))
            vm_kb = line.mid(7).trimmed().split(' ').first().toLongLong();
    ASSERT_GT(vm_kb, 0);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit low = before;
    // The limit is the current size plus 1 GiB, so the 4 GiB read cannot be allocated.
    low.rlim_cur = rlim_t(vm_kb * 1024 + (qint64(1) << 30));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
    bool escaped = false;
    try {
        load();
    } catch (...) {
        escaped = true;
    }
    // Restored before any assertion, so a failure does not leave the process limited.
    setrlimit(RLIMIT_AS, &before);
    ASSERT_FALSE(escaped);
    EXPECT_EQ(year_records(1, 11, 1, 1), QStringLiteral("0480-1Alt")); // the other weeks load

    enter(1, 12, 1, 1, QStringLiteral("0480-1Neu"));
    save_all();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(big)) << errors[0].toStdString();
    // The big file keeps its 4 GiB size, so it was not overwritten.
    EXPECT_EQ(QFileInfo(data_folder + big).size(), size);
    EXPECT_TRUE(year_records.is_dirty(1, 12));
}

TEST_F(WeekFilesTest, DoubleQuoteInACellIsWrittenAsApostropheAndReadsBack)
{
    load();
    // The saved line turns each double quote into an apostrophe, and the reload returns the
    // apostrophe form.
    enter(1, 12, 1, 1, QStringLiteral("0480-1Meier \"Jun.\"|Kontrolle"));
    save_all();
    EXPECT_EQ(content(QStringLiteral("2024-12_01.tkx")), QStringLiteral("2024,12,1\r\n12,1,480,\"-1Meier 'Jun.'|Kontrolle\"\r\n"));
    load();
    EXPECT_EQ(year_records(1, 12, 1, 1), QStringLiteral("0480-1Meier 'Jun.'|Kontrolle"));
}

// --- past weeks -------------------------------------------------------------------------------

TEST_F(WeekFilesTest, PastWeekTakesItsSlotWithoutReachingTheWindowsFile)
{
    // A second folder, outside the data folder, for the past week's files.
    QTemporaryDir stick;
    const QString other = stick.path() + QStringLiteral("/");
    put(QStringLiteral("2023-11_01.tkx"), QStringLiteral("2023,11,1\r\n11,1,480,\"-1Alt\"\r\n"), other);
    put(QStringLiteral("2023-11_02.tkx"), QStringLiteral("2023,11,2\r\n"), other);
    put(QStringLiteral("2024-11_01.tkx"), QStringLiteral("2024,11,1\r\n11,3,480,\"-1Fenster\"\r\n"));
    load();
    enter(1, 11, 2, 1, QStringLiteral("0480-1Neu")); // unsaved change of the window's week 11

    // File1's path selects the folder the past week is read from.
    main.File1().set_path(other);
    dateien.datladen(QStringLiteral("2023-11"));
    // the window's week was written before the slot was handed over
    EXPECT_EQ(content(QStringLiteral("2024-11_01.tkx")),
              QStringLiteral("2024,11,1\r\n11,2,480,\"-1Neu\"\r\n11,3,480,\"-1Fenster\"\r\n"));
    // Slot 11 now holds only 2023 week 11's entries.
    EXPECT_EQ(year_records(1, 11, 1, 1), QStringLiteral("0480-1Alt"));
    EXPECT_TRUE(year_records(1, 11, 2, 1).isEmpty());
    EXPECT_TRUE(year_records(1, 11, 3, 1).isEmpty());
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("2023-11_02.tkx"))); // never deleted there

    // the slot is lent to the past week: no save writes it, into neither year's file
    EXPECT_EQ(lent_week_slot, 11);
    // A further entry in the lent slot. Saving writes no 2023 file and leaves the 2024 file
    // unchanged.
    enter(1, 11, 1, 2, QStringLiteral("0495-1Nachtrag"));
    save_all();
    EXPECT_FALSE(has(QStringLiteral("2023-11_01.tkx")));
    EXPECT_EQ(content(QStringLiteral("2024-11_01.tkx")),
              QStringLiteral("2024,11,1\r\n11,2,480,\"-1Neu\"\r\n11,3,480,\"-1Fenster\"\r\n"));
}

TEST_F(WeekFilesTest, PastWeekFromTheDataFolderDeletesItsEmptyFile)
{
    // A header-only past week in the data folder itself is deleted when loaded, unlike in the
    // other folder.
    put(QStringLiteral("2023-11_02.tkx"), QStringLiteral("2023,11,2\r\n"));
    load();
    main.File1().set_path(data_folder);
    dateien.datladen(QStringLiteral("2023-11"));
    EXPECT_FALSE(has(QStringLiteral("2023-11_02.tkx")));
}

// --- week list --------------------------------------------------------------------------------

class WeekListTest : public WeekFilesTest {
protected:
    QStringList list1()
    {
        QStringList l;
        for (int i = 0; i < main.List1().list_count(); ++i)
            l << main.List1().list(i);
        return l;
    }
    void list(int mode)
    {
        // view_mode chooses the weeks listed. Mode 1 lists only weeks before the current one, per
        // the tests below.
        view_mode() = mode;
        day_grid(6) = 10;
        main.File1().pattern = QStringLiteral("*.tkx");
        main.File1().set_path(data_folder);
        // Lbox1 fills List1, List2 and Label14 from File1's listing.
        dateien.Lbox1();
    }
};

TEST_F(WeekListTest, OneLinePerWeek)
{
    // Three files but two weeks, because both columns of week 5 share one line.
    for (const char* n : {"2024-05_01.tkx", "2024-05_02.tkx", "2024-06_01.tkx"})
        put(QString::fromLatin1(n), QStringLiteral("2024,5,1\r\n"));
    list(0);
    EXPECT_EQ(list1(), QStringList({QStringLiteral(" 2024......Kalenderwoche-05"), QStringLiteral(" 2024......Kalenderwoche-06")}));
    // Label14(1) holds the number of listed weeks.
    EXPECT_EQ(main.Label14(1).caption, QStringLiteral("2"));
    EXPECT_EQ(main.List2().list_count(), 2);
    EXPECT_EQ(main.List2().list_index(), 0);
}

TEST_F(WeekListTest, PastRecordsViewListsWeeksBeforeTheCurrentOne)
{
    for (const char* n : {"2023-52_01.tkx", "2024-01_01.tkx", "2024-09_03.tkx", "2024-10_01.tkx", "2024-11_01.tkx"})
        put(QString::fromLatin1(n), QStringLiteral("2024,5,1\r\n"));
    // With today in week 10 of 2024, weeks 10 and 11 are left out.
    list(1);
    EXPECT_EQ(list1(), QStringList({QStringLiteral(" 2023......Kalenderwoche-52"), QStringLiteral(" 2024......Kalenderwoche-01"),
                                    QStringLiteral(" 2024......Kalenderwoche-09")}));
    list(3);
    EXPECT_EQ(main.Label14(1).caption, QStringLiteral("0"));

    // Monday 30 Dec 2024 lies in week 1 of 2025: week 52 of 2024 is past
    today(QDate(2024, 12, 30));
    put(QStringLiteral("2024-52_01.tkx"), QStringLiteral("2024,52,1\r\n"));
    put(QStringLiteral("2025-01_01.tkx"), QStringLiteral("2025,1,1\r\n"));
    list(1);
    EXPECT_EQ(list1().last(), QStringLiteral(" 2024......Kalenderwoche-52"));
    // Past weeks are now 2023-52, 2024-01, 2024-09, 2024-10, 2024-11 and 2024-52, which makes 6.
    // 2025-01 is left out.
    EXPECT_EQ(main.Label14(1).caption, QStringLiteral("6"));
}

TEST_F(WeekListTest, EmptyFolderShowsTheMessageAndHidesTheButtons)
{
    // An empty folder gives two blank lines and a message naming week 10.
    list(0);
    EXPECT_EQ(list1(), QStringList({QStringLiteral("  "), QStringLiteral("  "),
                                    QStringLiteral("    Keine Dateien in diesem Verzeichnis vor KW-10")}));
    EXPECT_FALSE(main.Command1(1).visible);
    EXPECT_FALSE(main.Command1(2).visible);
    EXPECT_EQ(main.Label14(1).caption, QStringLiteral("0"));
}

} // namespace
} // namespace planner::test

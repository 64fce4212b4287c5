// The past-records view over a real start-up: the week list, a past week shown read-only in a
// lent week slot, the saves that leave it alone, and the way back to the one-year window.
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/started_program.h"
#include "weekview/main_form.h"

#include <QDir>

using namespace planner;

namespace {

const QByteArray old_week = "2025,12,1\r\n12,1,480,\"-1Alt|Kontrolle\"\r\n";
const QByteArray window_week = "2026,12,1\r\n12,1,540,\"-1Neu\"\r\n";

// Monday of the shown week, rows from 08:00 in 15-minute slots.
constexpr int monday_0800 = 1, monday_0900 = 5, monday_1000 = 9;

// Each test starts on a program folder holding one week from 2025 and the same week number from
// 2026, with today fixed in 2026, so the 2025 week is the only one the view lists and its week
// number collides with a week the program already holds in memory.
class PastRecordsTest : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // Start-up reads the clock, so today is set first; in 2026, week 12 is the week after the
        // shown week 11, while 2025 week 12 lies a year back.
        set_today(QDateTime(QDate(2026, 3, 11), QTime(8, 0))); // Wednesday, week 11
        put(QStringLiteral("daten/2025-12_01.tkx"), old_week);
        put(QStringLiteral("daten/2026-12_01.tkx"), window_week);
        // The files are put before start(), so start-up loads the 2026 week; the messages start-up
        // leaves are cleared so each test checks only its own.
        start();
        messages.clear();
    }

    void put(const QString& name, const QByteArray& bytes, const QString& folder = QString()) const
    {
        // An empty folder means the program folder itself; a name such as "daten/..." may carry a
        // subfolder, which mkpath creates first.
        const QString target = (folder.isEmpty() ? path(QString()) : folder) + name;
        QDir().mkpath(QFileInfo(target).path());
        sys::write_all_atomic(target, bytes);
    }

    static void show_week(const char* key)
    {
        // anzeigen_kw takes the key ("yyyyww", e.g. "202612") by reference, and the assert treats
        // a key that comes back as "999" as a week that could not be shown.
        QString k = QString::fromLatin1(key);
        main.anzeigen_kw(k);
        ASSERT_NE(k, QStringLiteral("999"));
        tksubs.docnachpw(day_grid(6));
        main.redisplay_chain(MainForm::RedisplayEnd::week_buttons);
    }

    // "Neu2" on Monday 10:00 of the shown week, as a person books it.
    static void book_neu2()
    {
        // The rows run in 15-minute slots from 1 at 08:00, so 10:00 is 1 + 4 × 2 = 9.
        ASSERT_TRUE(forms::user::click(main.Label1(monday_1000)));
        ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Neu2")));
        ASSERT_TRUE(forms::user::click(main.Command4(2)));
    }

    static void open_view() { ASSERT_TRUE(forms::user::menu(main.mnualte())); }
    static void open_line(int i)
    {
        // The double click opens whichever line the list index points at.
        main.List2().set_list_index(i);
        ASSERT_TRUE(forms::user::dbl_click(main.List2()));
    }
    static void close_view() { ASSERT_TRUE(forms::user::click(main.Command1(3))); }

    QByteArray file(const QString& name) const { return read_file(QStringLiteral("daten/") + name); }
    QStringList files_of(const QString& prefix) const
    {
        // Lists only the files of "daten" whose names begin with the prefix, such as every file of
        // the year "2025".
        return QDir(path(QStringLiteral("daten"))).entryList({prefix + QStringLiteral("*")}, QDir::Files);
    }
};

TEST_F(PastRecordsTest, OpeningListsThePastWeeksAndLocksTheWeekView)
{
    open_view();
    // Only the 2025 file is listed: the 2026 file of the same week number is not a past week.
    ASSERT_EQ(main.List2().list_count(), 1);
    EXPECT_EQ(main.List2().list(0), QStringLiteral(" 2025......Kalenderwoche-12"));
    EXPECT_EQ(main.List2().list_index(), 0);
    EXPECT_EQ(main.Label14(1).caption, QStringLiteral("1"));
    EXPECT_EQ(QDir(main.Dir1().path()).canonicalPath(), QDir(path(QStringLiteral("daten"))).canonicalPath());
    EXPECT_TRUE(main.Frame4().visible);
    EXPECT_TRUE(main.Command1(2).visible);
    EXPECT_TRUE(main.Command1(3).visible);
    EXPECT_FALSE(main.Command1(1).visible);
    EXPECT_FALSE(main.List1().visible);
    EXPECT_FALSE(main.Label7().visible);
    // The five week buttons stay disabled while the view is open, so the shown week cannot be
    // changed behind it.
    for (int i = 0; i <= 4; ++i)
        EXPECT_FALSE(main.Command5(i).enabled) << i;
    EXPECT_EQ(int(view_mode()), 1);
}

TEST_F(PastRecordsTest, APastWeekIsShownReadOnly)
{
    open_view();
    open_line(0);

    EXPECT_EQ(main.Label8().caption,
              QStringLiteral("12.  Kalenderwoche  vom  17. März 2025  bis   23. März 2025"));
    EXPECT_EQ(main.Label1(monday_0800).caption, QStringLiteral("Alt"));
    EXPECT_TRUE(main.Label1(monday_0900).caption.isEmpty());
    EXPECT_EQ(int(view_change_state()), 1);
    // The past week is loaded into the in-memory slot of its own week number, 12, which the 2026
    // week held before.
    EXPECT_EQ(lent_week_slot, 12);
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(main.maus(i).visible) << i;
    EXPECT_FALSE(main.mnuspeichern().enabled);
    EXPECT_TRUE(main.mnudruck().enabled);
    for (int g = 1; g <= 6; ++g)
        EXPECT_TRUE(main.Command2(g).enabled) << g;
    EXPECT_TRUE(main.Frame6().enabled);

    // a click on a cell opens nothing
    forms::user::click(main.Label1(monday_0900));
    // With form_call_mode still 0, no entry panel was opened for the cell.
    EXPECT_EQ(int(form_call_mode), 0);
    EXPECT_FALSE(main.Text20(1).enabled && !main.Text20(1).locked);
}

TEST_F(PastRecordsTest, UnsavedEditsOfTheWindowSurviveAndThePastWeekReachesNoFile)
{
    show_week("202612");
    book_neu2();
    ASSERT_EQ(main.Label1(monday_1000).caption, QStringLiteral("Neu2"));

    open_view();
    open_line(0);
    // the window's week was written before its slot was lent
    EXPECT_EQ(sys::decode_1252(file(QStringLiteral("2026-12_01.tkx"))),
              QStringLiteral("2026,12,1\r\n12,1,540,\"-1Neu\"\r\n12,1,600,\"-1Neu2\"\r\n"));
    EXPECT_EQ(main.Label1(monday_0800).caption, QStringLiteral("Alt"));
    EXPECT_TRUE(main.Label1(monday_0900).caption.isEmpty());
    EXPECT_TRUE(main.Label1(monday_1000).caption.isEmpty());

    // Marks the lent slot changed and data_changed set, so the automatic save after 31 minutes has
    // something to write and must still skip the 2025 week.
    year_records(1, 12, 0, 0) = QStringLiteral("1"); // what a stray change of the lent slot would leave
    data_changed = -1;
    forms::headless().advance(31 * 60000LL); // the automatic save
    close_view();
    // Closing brings the display back to week 11 and frees the slot; the 2026 week must then be
    // read from disk again with both bookings.
    EXPECT_EQ(int(day_grid(6)), 11);
    EXPECT_EQ(lent_week_slot, 0);
    show_week("202612");
    EXPECT_EQ(main.Label1(monday_0900).caption, QStringLiteral("Neu"));
    EXPECT_EQ(main.Label1(monday_1000).caption, QStringLiteral("Neu2"));

    EXPECT_EQ(file(QStringLiteral("2025-12_01.tkx")), old_week);
    // No second 2025 file is made by the save.
    EXPECT_EQ(files_of(QStringLiteral("2025")), QStringList{QStringLiteral("2025-12_01.tkx")});
    const QByteArray before = file(QStringLiteral("2026-12_01.tkx"));
    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    // The save window appears instead of a message, yet the 2026 file stays byte for byte as it
    // was.
    EXPECT_TRUE(messages.empty()); // the save window, not "nothing to save"
    EXPECT_EQ(file(QStringLiteral("2026-12_01.tkx")), before);
}

TEST_F(PastRecordsTest, NoSaveWritesTheLentSlot)
{
    open_view();
    open_line(0);
    year_records(1, 12, 2, 1) = QStringLiteral("0480-1Fremd");
    year_records(1, 12, 0, 0) = QStringLiteral("1");
    data_changed = -1;

    // Both calls of docsave, with zero arguments and with the lent slot's week and year 2026, must
    // leave both files as they were.
    tksubs.docsave(0, 0, 0);
    tksubs.docsave(1, 12, 2026);
    EXPECT_EQ(file(QStringLiteral("2025-12_01.tkx")), old_week);
    EXPECT_EQ(file(QStringLiteral("2026-12_01.tkx")), window_week);

    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    // Two seconds let the program end before the files are compared.
    forms::headless().advance(2000);
    EXPECT_TRUE(forms::runtime().ended());
    EXPECT_EQ(file(QStringLiteral("2025-12_01.tkx")), old_week);
    EXPECT_EQ(file(QStringLiteral("2026-12_01.tkx")), window_week);
}

TEST_F(PastRecordsTest, AWindowWeekThatCannotBeWrittenKeepsTheViewWhereItWas)
{
    show_week("202612");
    book_neu2();
    QFile::remove(path(QStringLiteral("daten/2026-12_01.tkx")));
    // A folder in the file's place makes the write that comes before lending the slot fail.
    QDir().mkdir(path(QStringLiteral("daten/2026-12_01.tkx"))); // a folder where the file goes
    const QString caption = main.Label8().caption;

    open_view();
    open_line(0);
    // The error is reported and the past week is not opened: caption, unsaved booking, slot owner
    // and the slot's year all stay.
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(main.Label8().caption, caption);
    EXPECT_EQ(main.Label1(monday_1000).caption, QStringLiteral("Neu2"));
    EXPECT_EQ(lent_week_slot, 0);
    EXPECT_EQ(week_slot_year(12), 2026);
    EXPECT_NE(year_records(1, 12, 1, 1), QStringLiteral("0480-1Alt|Kontrolle"));
}

TEST_F(PastRecordsTest, AWeekFromAnotherFolderLeavesBothFilesAlone)
{
    QTemporaryDir stick;
    const QString folder = stick.path() + QStringLiteral("/");
    const QByteArray stick_week = "2026,13,1\r\n13,1,480,\"-1Stick\"\r\n";
    const QByteArray practice_week = "2026,13,1\r\n13,1,480,\"-1Praxis\"\r\n";
    put(QStringLiteral("2026-13_01.tkx"), stick_week, folder);
    put(QStringLiteral("daten/2026-13_01.tkx"), practice_week);
    // Started again so the new practice week of week 13 is read at start-up.
    start();

    // what "Daten von USB-Stick einsehen" does once the drive search found the stick
    view_mode() = 2;
    main.Dir1().set_path(stick.path());
    main.mnualte_Click();
    ASSERT_EQ(main.List2().list(0), QStringLiteral(" 2026......Kalenderwoche-13"));
    open_line(0);
    EXPECT_EQ(main.Label1(monday_0800).caption, QStringLiteral("Stick"));
    forms::headless().advance(31 * 60000LL);
    close_view();
    // Neither the stick's file nor the practice file of the same week is written, even after the
    // automatic save.
    EXPECT_EQ(sys::read_all(folder + QStringLiteral("2026-13_01.tkx")), stick_week);
    EXPECT_EQ(file(QStringLiteral("2026-13_01.tkx")), practice_week);
    show_week("202613");
    EXPECT_EQ(main.Label1(monday_0800).caption, QStringLiteral("Praxis"));
}

TEST_F(PastRecordsTest, OpeningAnotherWeekGivesTheFirstSlotBack)
{
    put(QStringLiteral("daten/2025-20_01.tkx"), "2025,20,1\r\n20,1,480,\"-1Mai\"\r\n");
    open_view();
    ASSERT_EQ(main.List2().list_count(), 2);
    open_line(0);
    EXPECT_EQ(lent_week_slot, 12);
    // Opening a second past week returns slot 12 to 2026 with its own records before slot 20 is
    // lent.
    open_line(1);
    EXPECT_EQ(lent_week_slot, 20);
    EXPECT_EQ(main.Label1(monday_0800).caption, QStringLiteral("Mai"));
    EXPECT_EQ(week_slot_year(12), 2026);
    EXPECT_EQ(year_records(1, 12, 1, 1), QStringLiteral("0540-1Neu"));
    close_view();
    show_week("202612");
    EXPECT_EQ(main.Label1(monday_0900).caption, QStringLiteral("Neu"));
}

} // namespace

// Saving, exit, renaming, moves and the settings dialog of one started program together: no
// appointment is lost, the settings are written once, a failed file keeps its mark.
#include "settings/slot_length.h"
#include "store/dateien.h"
#include "store/tksubs.h"
#include "support/started_program.h"
#include "views/arzt2.h"

#include <QDir>
#include <QFile>

using namespace planner;
using forms::user::click;

namespace {

// Rows of the 15-minute grid from 08:00: Monday 10:00 is cell 9, Wednesday 11:00 cell 53.
constexpr int monday_1000 = 9;
constexpr int wednesday_1100 = 53;

class SavingTogether : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        set_today(QDateTime(QDate(2008, 12, 3), QTime(10, 0))); // Wednesday, week 49
        QDir().mkpath(path(QStringLiteral("daten")));
    }

    // A start after an earlier one ended the program.
    static void restart()
    {
        forms::runtime().clear_ended();
        start();
    }
    // "Beenden" and the two seconds the save window stays.
    static void quit()
    {
        ASSERT_TRUE(forms::user::menu(main.mnuende()));
        forms::headless().advance(2000);
        ASSERT_TRUE(forms::runtime().ended());
    }

    static void rename_group_1(const QString& text)
    {
        ASSERT_TRUE(forms::user::right_click(main.Command2(1)));
        main.Text11().sel_start = 0;
        main.Text11().sel_length = int(main.Text11().text().size());
        ASSERT_TRUE(forms::user::type(main.Text11(), text));
        ASSERT_TRUE(click(main.Command11(1)));
    }
    // `name` booked into cell `index` of column 1 of the shown week.
    static void book(int index, const QString& name)
    {
        ASSERT_TRUE(click(main.Label1(index)));
        ASSERT_TRUE(forms::user::type(main.Text20(1), name));
        ASSERT_TRUE(click(main.Command4(2)));
    }
    static void show_week(int w) { main.Label6_Click(800 + w); }
    static void choose(forms::Label& cell, int item)
    {
        ASSERT_TRUE(test::right_click_choosing(cell, QStringLiteral("mnumaus"), &main.maus(item)));
    }

    QString week_file(const char* name) const { return read_text(QStringLiteral("daten/") + QString::fromLatin1(name)); }
    QByteArray bytes_or_none(const QString& name) const
    {
        return QFile::exists(path(name)) ? read_file(name) : QByteArray("none");
    }
    QStringList ini_lines() const { return read_text(QStringLiteral("tk.ini")).split(QStringLiteral("\r\n")); }
};

// However the renamed group reached tk.ini, the exit after it writes neither tk.ini nor
// pwa.key again, and the next start shows the name.
TEST_F(SavingTogether, RenamedNamesAreSavedOnceAndTheExitLeavesThemAlone)
{
    start();
    quit(); // the first start writes its defaults
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("tk.ini"))));

    struct Case {
        const char* how;
        std::function<void()> save;
    } cases[] = {
        {"automatic save", [] { forms::headless().advance(31 * 60000LL); }},
        {"Daten  speichern", [] { ASSERT_TRUE(forms::user::menu(main.mnuspeichern())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        restart();
        const QString name = QStringLiteral("Praxis ") + QString::fromLatin1(c.how).left(4);
        rename_group_1(name);
        c.save();
        EXPECT_EQ(settings_changed_mark(), "");
        EXPECT_EQ(ini_lines().value(1), QStringLiteral("2,\"%1\",\"Gruppe\",\"Gruppe-2\",\"Gruppe-3\"").arg(name));
        const QByteArray ini = read_file(QStringLiteral("tk.ini")), key = read_file(QStringLiteral("pwa.key"));
        quit();
        EXPECT_EQ(read_file(QStringLiteral("tk.ini")), ini);
        EXPECT_EQ(read_file(QStringLiteral("pwa.key")), key);
        restart();
        EXPECT_EQ(main.Command2(1).caption, name);
        EXPECT_EQ(Arzt2.Command2(1).caption, name);
        quit();
    }
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// A save that cannot write one week still writes the other week and the renamed names; the
// failed week keeps its mark and a later automatic save writes it.
TEST_F(SavingTogether, AFailedWeekKeepsItsMarkWhileTheOtherWeekAndTheSettingsAreWritten)
{
    start();
    book(monday_1000, QStringLiteral("Heute"));
    show_week(50);
    book(monday_1000, QStringLiteral("Später"));
    rename_group_1(QStringLiteral("Praxis Nord"));
    QDir().mkpath(path(QStringLiteral("daten/2008-50_01.tkx"))); // a folder where the file goes

    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    ASSERT_EQ(save_window_texts.size(), 1u);
    EXPECT_EQ(save_window_texts[0], "Daten nicht gespeichert !");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("2008-50_01.tkx"))) << errors[0].toStdString();
    EXPECT_EQ(week_file("2008-49_01.tkx"), "2008,49,1\r\n49,1,600,\"-1Heute\"\r\n");
    EXPECT_EQ(ini_lines().value(1), "2,\"Praxis Nord\",\"Gruppe\",\"Gruppe-2\",\"Gruppe-3\"");
    EXPECT_TRUE(year_records.is_dirty(1, 50));
    EXPECT_TRUE(data_changed);

    QDir(path(QStringLiteral("daten/2008-50_01.tkx"))).removeRecursively();
    errors.clear();
    forms::headless().advance(31 * 60000LL);
    EXPECT_EQ(week_file("2008-50_01.tkx"), "2008,50,1\r\n50,1,600,\"-1Später\"\r\n");
    EXPECT_FALSE(data_changed);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// An appointment moved into a week whose file cannot be written stays in the file of its old
// week until the new one is written; a deletion elsewhere is saved meanwhile.
TEST_F(SavingTogether, AMovedAppointmentKeepsItsOldFileWhileTheNewOneCannotBeWritten)
{
    sys::write_all_atomic(path(QStringLiteral("daten/2008-49_01.tkx")),
                          "2008,49,1\r\n49,1,600,\"-1Meier\"\r\n49,2,600,\"-1Huber\"\r\n");
    sys::write_all_atomic(path(QStringLiteral("daten/2008-49_02.tkx")), "2008,49,2\r\n49,1,480,\"-1Weg\"\r\n");
    start();
    choose(main.Label1(monday_1000), 5);
    show_week(50);
    choose(main.Label1(monday_1000), 6);
    show_week(49);
    answer_message(1); // the delete warning
    choose(main.Label2(1), 7);
    ASSERT_EQ(main.Label2(1).caption, "");
    QDir().mkpath(path(QStringLiteral("daten/2008-50_01.tkx"))); // a folder where the file goes

    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    EXPECT_EQ(week_file("2008-49_01.tkx"), "2008,49,1\r\n49,1,600,\"-1Meier\"\r\n49,2,600,\"-1Huber\"\r\n");
    EXPECT_EQ(week_file("2008-49_02.tkx"), "2008,49,2\r\n");
    EXPECT_TRUE(year_records.is_dirty(1, 49));
    EXPECT_TRUE(data_changed);

    QDir(path(QStringLiteral("daten/2008-50_01.tkx"))).removeRecursively();
    errors.clear();
    quit();
    EXPECT_EQ(week_file("2008-49_01.tkx"), "2008,49,1\r\n49,2,600,\"-1Huber\"\r\n");
    EXPECT_EQ(week_file("2008-50_01.tkx"), "2008,50,1\r\n50,1,600,\"-1Meier\"\r\n");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// Closing the main window while a past week is lent to the past-records view writes the
// window's weeks and the renamed names, and nothing of the past week.
TEST_F(SavingTogether, ClosingTheWindowWithAPastWeekShownWritesTheWindowOnly)
{
    const QByteArray past = "2007,50,1\r\n50,1,480,\"-1Alt\"\r\n";
    sys::write_all_atomic(path(QStringLiteral("daten/2007-50_01.tkx")), past);
    start();
    rename_group_1(QStringLiteral("Praxis Nord"));
    book(monday_1000, QStringLiteral("Heute"));
    show_week(50);
    book(monday_1000, QStringLiteral("Später"));
    ASSERT_TRUE(forms::user::menu(main.mnualte()));
    const int line = main.List2().list_count() - 1;
    ASSERT_GE(line, 0);
    main.List2().set_list_index(line);
    ASSERT_TRUE(forms::user::dbl_click(main.List2()));
    ASSERT_EQ(lent_week_slot, 50);
    ASSERT_EQ(main.Label1(1).caption, "Alt");
    year_records(1, 50, 0, 0) = QStringLiteral("1"); // what a stray change of the lent slot would leave

    ASSERT_TRUE(forms::user::close(main));
    forms::headless().advance(2000);
    EXPECT_TRUE(forms::runtime().ended());
    EXPECT_EQ(read_file(QStringLiteral("daten/2007-50_01.tkx")), past);
    EXPECT_EQ(week_file("2008-49_01.tkx"), "2008,49,1\r\n49,1,600,\"-1Heute\"\r\n");
    EXPECT_EQ(week_file("2008-50_01.tkx"), "2008,50,1\r\n50,1,600,\"-1Später\"\r\n");
    EXPECT_EQ(ini_lines().value(1), "2,\"Praxis Nord\",\"Gruppe\",\"Gruppe-2\",\"Gruppe-3\"");
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// A move taken in a week that is then lent to the past-records view and given back: the view
// ends the move (its insert is no longer offered) and the appointment stays in its own week's
// file; the past week's file is untouched.
TEST_F(SavingTogether, AMoveWhoseSourceWeekWasLentInBetween)
{
    const QByteArray past = "2007,50,1\r\n50,1,480,\"-1Alt\"\r\n";
    sys::write_all_atomic(path(QStringLiteral("daten/2007-50_01.tkx")), past);
    start();
    show_week(50);
    book(monday_1000, QStringLiteral("Meier"));
    choose(main.Label1(monday_1000), 5);
    ASSERT_TRUE(forms::user::menu(main.mnualte()));
    main.List2().set_list_index(main.List2().list_count() - 1);
    ASSERT_TRUE(forms::user::dbl_click(main.List2()));
    ASSERT_EQ(lent_week_slot, 50);
    ASSERT_TRUE(click(main.Command1(3))); // "Schliessen"
    ASSERT_EQ(int(day_grid(6)), 49);

    EXPECT_FALSE(main.maus(6).enabled);
    choose(main.Label1(wednesday_1100), 6);
    EXPECT_EQ(main.Label1(wednesday_1100).caption, "");
    ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("daten/2008-49_01.tkx"))));
    EXPECT_EQ(week_file("2008-50_01.tkx"), "2008,50,1\r\n50,1,600,\"-1Meier\"\r\n");
    EXPECT_EQ(read_file(QStringLiteral("daten/2007-50_01.tkx")), past);
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
}

// A slot length changed in the settings dialog while a move is pending: the insert on the new
// grid either moves the appointment or drops the move; it is never lost nor doubled.
TEST_F(SavingTogether, AMovePendingOverASlotLengthChangeNeverLosesTheAppointment)
{
    struct Case {
        const char* interval;
        int target; // Wednesday 11:00 on the new grid
    } cases[] = {{"30", 40 + 7}, {"20", 40 + 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        QFile::remove(path(QStringLiteral("tk.ini")));
        sys::write_all_atomic(path(QStringLiteral("daten/2008-49_01.tkx")), "2008,49,1\r\n49,1,600,\"-1Meier\"\r\n");
        restart();
        ASSERT_EQ(main.Label1(monday_1000).caption, "Meier");
        choose(main.Label1(monday_1000), 5);
        ASSERT_EQ(int(move_pending()), 1);

        test::store_slot_length(QString::fromLatin1(c.interval));
        ASSERT_EQ(main.Label5(c.target - 40).caption, "11:00");

        choose(main.Label1(c.target), 6);
        int found = 0;
        for (int d = 1; d <= 7; ++d)
            for (int e = 1; e <= year_records.count(1, 49, d); ++e)
                found += QString(year_records(1, 49, d, e)).contains(QStringLiteral("Meier"));
        EXPECT_EQ(found, 1);
        ASSERT_TRUE(forms::user::menu(main.mnuspeichern()));
        EXPECT_EQ(week_file("2008-49_01.tkx").count(QStringLiteral("Meier")), 1);
        quit();
    }
}

} // namespace

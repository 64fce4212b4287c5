// English texts: the station file's choice, the main window's caption table on activation,
// the delete confirmation's table and the English planner messages.
#include "editing/hinweiss.h"
#include "recall_backup/backup_window.h"
#include "recall_backup/datensich.h"
#include "recall_backup/erinner.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "settings/sprachen.h"
#include "settings/version_tk.h"
#include "settings/station_file.h"
#include "store/tksubs.h"
#include "support/started_program.h"
#include "views/overview.h"
#include "weekview/main_form.h"
#include "weekview/pictures.h"

using namespace planner;

namespace {

// Fixture on top of StartedProgramTest with two helpers. Both write files under path(), which a
// test must call before start() so the started program reads them.
class EnglishTest : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // Pins today to Wednesday 3 December 2008, 9:00. That day lies in the week the 2008-49
        // week file below covers, so the main window opens on those bookings.
        set_today(QDateTime(QDate(2008, 12, 3), QTime(9, 0)));
    }

    void station_file(const QByteArray& bytes) const
    {
        // Written atomically. A later call in the same test replaces the whole station file rather
        // than appending to it.
        sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), bytes);
    }

    void week_file(const QString& name, const QByteArray& bytes) const
    {
        // Only the one folder "daten" is made, so a name with further subfolders would need them
        // created first.
        if (!sys::dir_exists(path(QStringLiteral("daten"))))
            sys::make_dir(path(QStringLiteral("daten")));
        sys::write_all_atomic(path(QStringLiteral("daten/") + name), bytes);
    }
};

TEST_F(EnglishTest, TheStationFileChoosesTheLanguage)
{
    const struct {
        const char* file; // nullptr: no station file
        const char* language;
    } cases[] = {
        {nullptr, "deu"},
        {"language=eng\r\n", "eng"},
        {"edition=netzversion\nlanguage = eng\n", "eng"},
        {"language=fra\r\n", "deu"},
        {"sprache=eng\r\n", "deu"},
    };
    // Each case starts the program again. With no file given, the old station file is removed so
    // an earlier case's "eng" cannot carry over. The cases show the key takes spaces around "="
    // and either LF or CRLF, while an unknown value ("fra") or another key ("sprache") leaves
    // "deu".
    for (const auto& c : cases) {
        // Cleared per case so messages from an earlier start do not pile up across the loop.
        messages.clear();
        if (c.file)
            station_file(c.file);
        else
            QFile::remove(path(QStringLiteral("kolvana_station.txt")));
        start();
        EXPECT_EQ(ui_language, QString::fromLatin1(c.language)) << (c.file ? c.file : "no file");
    }
}

// With no station file the texts stay German, down to the day strip picture without the English
// flag.
TEST_F(EnglishTest, GermanKeepsEveryDesignText)
{
    start();
    EXPECT_EQ(main.mnudatei().caption, QStringLiteral("   Datei"));
    EXPECT_EQ(main.Command5(0).caption, QStringLiteral("Heute"));
    EXPECT_EQ(main.maus2(0).caption, QStringLiteral("Name ändern"));
    EXPECT_EQ(main.Label50(7).caption, QStringLiteral("Juli"));
    EXPECT_EQ(main.Image12(3).picture, pictures::day_strip(3));
    // The one message at a first start is the notice about the missing tk.ini ("fehlt"), which the
    // English test shows in English.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("fehlt")));
}

TEST_F(EnglishTest, AFirstEnglishStartShowsTheMainWindowInEnglish)
{
    station_file("language=eng\r\n");
    start();

    // The missing tk.ini notice still comes first, now in English, with its caption padded by
    // seven blanks.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("       tk.ini"));
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral(" the file   >>tk.ini<<   is missing\n\r Settings must be retyped ! ")));
    EXPECT_EQ(group_table(1, 0), QStringLiteral("group-1"));
    bool english_holiday = false;
    // "christmas day" is looked for in any of the rows 1 to 25 of column 1, so the test does not
    // depend on its row.
    for (int k = 1; k <= 25; ++k)
        english_holiday |= holiday_list(k, 1) == QStringLiteral("christmas day");
    EXPECT_TRUE(english_holiday);

    EXPECT_EQ(main.mnudatei().caption, QStringLiteral("file"));
    EXPECT_EQ(main.mnuhilfe().caption, QStringLiteral("        help \\ manual"));
    // These captions stay German in English mode; the test pins that they are left as they are.
    EXPECT_EQ(main.mnuhilfe_hb().caption, QStringLiteral("Handbuch einsehen"));
    EXPECT_TRUE(main.mnuex_overview().caption.startsWith(QStringLiteral("Terminübersicht")));
    EXPECT_TRUE(main.mnubild(17).caption.contains(QStringLiteral(" : ")));
    EXPECT_EQ(main.mnubild(15).caption, QStringLiteral("   15300:09000"));
    const char* const column_popup[] = {"change name", "lock column", "unlock column", "lock day_all groups",
                                        "unlock day_all groups", "abort"};
    // Popup items 0 to 5 map one to one onto the six English entries, with "abort" last.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(main.maus2(i).caption, QString::fromLatin1(column_popup[i]));
    EXPECT_EQ(main.maus(5).caption, QStringLiteral("shift shedule"));
    EXPECT_EQ(main.maus3().caption, QStringLiteral("Terminübersicht aufrufen"));
    EXPECT_EQ(main.Label50(7).caption, QStringLiteral("July"));
    EXPECT_EQ(main.Image12(3).picture, pictures::day_strip(3, true));
    EXPECT_EQ(main.Image10().picture, pictures::week_strip_title_en);
    EXPECT_EQ(main.Image19().picture, pictures::search_banner_en);
    EXPECT_EQ(main.Label4(1).tool_tip_text, QStringLiteral("schedule overview day - mouse right"));
    EXPECT_EQ(main.Command5(3).caption, QStringLiteral("search entry-name"));
    EXPECT_EQ(main.Label7().caption, QStringLiteral("multiple selection  by  pressing                          "
                                                    "<Strg>    or   <Shift>  "));
}

// Group names written at run time reach the buttons through tksubs.gruppen(). Form_Activate then
// keeps them instead of putting back the English design captions. Group 3, left empty, falls back
// to "schedule group-3".
TEST_F(EnglishTest, ActivationKeepsWhatTheProgramWroteAtRunTime)
{
    station_file("language=eng\r\n");
    start();
    group_table(1, 0) = QStringLiteral("Physio");
    group_table(2, 0) = QStringLiteral("Labor");
    group_table(3, 0) = QString();
    tksubs.gruppen();
    main.maus_lupe(); // info off: the entry now switches it on
    main.Form_Activate();

    EXPECT_EQ(main.Command2(1).caption, QStringLiteral("Physio"));
    EXPECT_EQ(main.Command2(2).caption, QStringLiteral("Labor"));
    EXPECT_EQ(main.Command2(3).caption, QStringLiteral("schedule group-3"));
    EXPECT_TRUE(main.caption().startsWith(QStringLiteral("  Office  and  practical  organizer")));
    EXPECT_TRUE(main.caption().endsWith(QStringLiteral("master")));
    EXPECT_EQ(main.maus(8).caption, QStringLiteral("schedule info  ON"));
    // Toggling again and activating shows OFF, so the caption follows the current state on each
    // activation.
    main.maus_lupe();
    main.Form_Activate();
    EXPECT_EQ(main.maus(8).caption, QStringLiteral("schedule info  OFF"));
}

TEST_F(EnglishTest, PlannerMessagesInEnglish)
{
    station_file("language=eng\r\n");
    start();
    messages.clear();

    // For number 11 the extra text holds the time in its first five characters and the entry count
    // after them. "10:152" gives 10:15 and 2, while "10:1512" gives 10:15 and 12.
    const struct {
        int number;
        const char* extra;
        const char* text;  // the box text, lines joined by LF CR
        const char* title; // the caption after six blanks
    } cases[] = {
        {30, "",
         " The selected area already\n\r contains data.\n\r\n\r        move not possible !\n\r\n\r"
         "  select a new area   >OK<\n\r  or   >abort<   to cancel this action ",
         "shift shedule"},
        {9, "10:15", "caution:    the time:    10:15\n\ris beyond the treatment times", "stopband"},
        {11, "10:152",
         "by the time :      10:15\n\ris already a schedule !\n\r\n\rThe appointment will be enterd as double "
         "appointment !\n\r\n\rNumber of entries in the planned period :  2",
         "double occupancy "},
        {11, "10:1512",
         "by the time :      10:15\n\ris already a schedule !\n\r\n\rThe appointment will be enterd as double "
         "appointment !\n\r\n\rNumber of entries in the planned period :  12",
         "double occupancy "},
        {15, "Mo  -  Vormittag",
         " between the appointments  >begin/end<\n\r must be at least 2 schedule intervals.\n\r The |End-Time| "
         "must be greater than the|Start-Time| !\n\r\n\r                         Mo  -  Vormittag",
         "Input Error  appointment times"},
    };
    for (const auto& c : cases) {
        messages.clear();
        int n = c.number;
        tksubs.message(n, QString::fromLatin1(c.extra));
        ASSERT_EQ(messages.size(), 1u) << c.number;
        EXPECT_EQ(messages[0].text, QString::fromLatin1(c.text)) << c.number;
        // Every title is shown with six leading blanks, so "double occupancy " keeps its own
        // trailing blank after them.
        EXPECT_EQ(messages[0].caption, QStringLiteral("      ") + QString::fromLatin1(c.title)) << c.number;
    }

    // a number without an English entry: empty lines under the German title
    TksubsForm::MessageLines lines;
    lines[1] = QStringLiteral("deutsch");
    QString title = QStringLiteral("Titel");
    // Number 77 has no English entry: all seven lines come back empty, even the one set to
    // "deutsch", and the German title is left untouched.
    sprachen.tksubs_message(77, QString(), lines, title);
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(lines[i].isEmpty());
    EXPECT_EQ(title, QStringLiteral("Titel"));
}

TEST_F(EnglishTest, TheDeleteConfirmationInEnglish)
{
    // No start() here. Setting the language is enough for sprachen.hinweis() to put English
    // captions on the delete confirmation.
    ui_language = QStringLiteral("eng");
    sprachen.hinweis();
    EXPECT_EQ(hinweiss.Label1(11).caption, QStringLiteral("name/schedule"));
    EXPECT_EQ(hinweiss.Label1(13).caption, QStringLiteral("time | date"));
    EXPECT_EQ(hinweiss.Command1(1).caption, QStringLiteral("confirm"));
    EXPECT_EQ(hinweiss.Command1(2).caption, QStringLiteral("cancel"));
}

TEST_F(EnglishTest, ALongAppointmentOverTwoBookingsGivesTheEnglishDoubleBookingMessage)
{
    station_file("language=eng\r\n");
    // Wednesday 3 December 2008: one-slot appointments at 10:15 and 10:30 in column 1
    week_file(QStringLiteral("2008-49_01.tkx"), "2008,49,1\r\n49,3,615,\"-1Huber\"\r\n49,3,630,\"-1Schulz\"\r\n");
    start();
    messages.clear();

    // Day index 2 (Monday is 0) times 20 rows per day, plus row 9, which the next line checks is
    // 10:00. 2 * 20 + 9 = 49.
    const int wednesday_1000 = 2 * 20 + 9;
    ASSERT_EQ(main.Label5(9).caption, QStringLiteral("10:00"));
    ASSERT_TRUE(forms::user::click(main.Label1(wednesday_1000)));
    ASSERT_TRUE(forms::user::type(main.Text20(1), QStringLiteral("Meier")));
    // Item 3 gives 60 minutes, so 10:00 to 11:00 covers both bookings. The message therefore names
    // the first clash, 10:15, and a count of 2.
    ASSERT_TRUE(forms::user::choose(main.Combo1(), 3)); // 60 minutes
    ASSERT_TRUE(forms::user::click(main.Command4(2)));

    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].caption, QStringLiteral("      double occupancy "));
    const QStringList lines = messages[0].text.split(QStringLiteral("\n\r"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("by the time :      10:15"));
    EXPECT_EQ(lines[5], QStringLiteral("Number of entries in the planned period :  2"));

    // Writes the week back to daten. The file is read as Windows-1252, and the new entry must
    // appear with its 60-minute length after "#".
    tksubs.docsave(0, 0, 0);
    const QString saved = sys::decode_1252(read_file(QStringLiteral("daten/2008-49_01.tkx")));
    EXPECT_TRUE(saved.contains(QStringLiteral("\"-3Meier#60\""))) << saved.toStdString();
}

} // namespace

namespace {

class EnglishDialogs : public EnglishTest {
protected:
    void SetUp() override
    {
        EnglishTest::SetUp();
        station_file("language=eng\r\n");
        start();
        messages.clear();
    }
};

TEST_F(EnglishDialogs, SettingsDialog)
{
    // Unloaded first so the next access finds a freshly loaded dialog. delete_warning is set to 0
    // as the known starting value.
    einstell.unload();
    delete_warning() = 0;
    ASSERT_TRUE(einstell.caption().startsWith(vb::space(12) + QStringLiteral("Office and practical organizer  -  settings")));
    EXPECT_EQ(einstell.Command1(2).caption, QStringLiteral("OK"));
    EXPECT_EQ(einstell.Command1(1).caption, QStringLiteral("cancel"));
    const char* const days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    // Each weekday label appears three times, at indices 30-d, 1+d and 21-d. Monday is at 30, 1
    // and 21; Sunday at 24, 7 and 15.
    for (int d = 0; d < 7; ++d)
        for (int i : {30 - d, 1 + d, 21 - d})
            EXPECT_EQ(einstell.Label1(i).caption, QString::fromLatin1(days[d])) << i;
    EXPECT_EQ(einstell.Label14(1).caption, QStringLiteral("Off"));
    einstell.Label14_Click(1);
    EXPECT_EQ(einstell.Label14(1).caption, QStringLiteral("On"));
    // Two clicks return the switch to Off. So einok must leave delete_warning at 0, showing the
    // English captions did not break the On/Off reading.
    einstell.Label14_Click(1);
    int status = 0;
    einstell.einok(status);
    EXPECT_EQ(int(delete_warning()), 0);
}

TEST_F(EnglishDialogs, PasswordVersionAndOverview)
{
    EXPECT_EQ(passwoid.Command6().caption, QStringLiteral("accept"));
    EXPECT_EQ(passwoid.Command7().caption, QStringLiteral("abort"));
    EXPECT_TRUE(passwoid.Text2().text().startsWith(QStringLiteral(" The password must be at least  3 characters long.\r\n")));
    EXPECT_EQ(Version_tk.Label1(1).caption, QStringLiteral("project"));
    Version_tk.unload();

    // The handler runs when the "overview" form opens from the menu click below. It checks the
    // captions there and clicks "back" to close the form, so the click can return.
    answer(QStringLiteral("overview"), [](forms::Form&) {
        EXPECT_EQ(overview.Command1().caption, QStringLiteral("back"));
        EXPECT_EQ(overview.Command2().caption, QStringLiteral("p r i n t"));
        // The overview caption ends with the day heading of day_grid(9) from the main window.
        EXPECT_EQ(overview.caption(), QStringLiteral("    shedule overview    ") + main.Label4(day_grid(9)).caption);
        forms::user::click(overview.Command1());
    });
    main.mnuex_overview_Click();
}

} // namespace

namespace {

TEST_F(EnglishDialogs, RecallListAndBackupWindows)
{
    erinner.unload();
    // Reloaded so the English captions are applied on load rather than kept from the earlier
    // start.
    erinner.load();
    EXPECT_EQ(erinner.Command2(5).caption, QStringLiteral("close"));
    EXPECT_EQ(erinner.Label2(0).caption, QStringLiteral("reminder list"));
    EXPECT_EQ(erinner.Label4().caption, QStringLiteral("additional text  -->"));
    QString help;
    sprachen.sp_erinner(help);
    EXPECT_TRUE(help.startsWith(QStringLiteral(" click on an element of the list-box, shows in the\r\n")));
    EXPECT_TRUE(help.endsWith(QStringLiteral("    >>take memorial date<<\r\n\r\n")));
    // The help has eight CRLF line ends, the last two forming the blank line after "take memorial
    // date".
    EXPECT_EQ(help.count(QStringLiteral("\r\n")), 8);
    erinner.unload();

    datensich.load();
    EXPECT_EQ(datensich.Option2(2).caption, QStringLiteral("restoring data"));
    EXPECT_EQ(datensich.Check1(3).caption, QStringLiteral("Group-3"));
    EXPECT_TRUE(datensich.Check1(20).caption.startsWith(QStringLiteral("all groups")));
    EXPECT_EQ(datensich.Label1(31).caption, QStringLiteral("to path"));
    datensich.unload();

    backup.load();
    EXPECT_EQ(backup.Label1(30).caption, QStringLiteral("last backup was performed on"));
    EXPECT_EQ(backup.Label20(0).caption, QStringLiteral("data backup for personal organizer"));
    // The backup window shares only some rows with datensich. Its Option2(2) does not get the
    // "restoring data" caption.
    EXPECT_NE(backup.Option2(2).caption, QStringLiteral("restoring data")); // only the shared rows
    backup.unload();
}

} // namespace

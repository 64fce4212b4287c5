// The backup window: the group table, the older name form, the backup info file, the copy
// with its failures, the target checks, the removable drives.
#include "recall_backup/backup_fixture.h"

#include "platform/forms/runtime.h"
#include "store/core/model.h"

#include <QRegularExpression>

using namespace planner;

namespace {

// Adds the two steps every backup test needs: getting into the window through the menu, and
// starting a copy. The handler is registered before the menu call because the handler is what acts
// inside the window while that call is under way.
class Backup : public test::BackupTest {
protected:
    // Opens the window from the menu; `fn` acts in it, then it closes.
    void open(std::function<void()> fn)
    {
        // When the window is shown, fn does the test's work. The window is then closed by its
        // Command1 unless fn already closed it.
        answer(QStringLiteral("datensich"), [fn](forms::Form&) {
            fn();
            // An ASSERT that fails inside fn only returns from fn, so this check still runs.
            // loaded() skips the click when the window is already gone.
            if (datensich.loaded())
                forms::user::click(datensich.Command1());
        });
        ASSERT_TRUE(forms::user::menu(main.mnubackup()));
    }

    // The chosen folder typed into the target panel, then "OK      Dateien kopieren" and the
    // half second of the waiting label.
    static void copy_to(const QString& folder)
    {
        // The path goes straight into the label after one blank, as the window shows it, instead
        // of being picked in the folder list. An empty folder leaves just the blank, which the
        // window reports as no path given (the first case of TheTargetIsChecked).
        datensich.Label6().caption = QStringLiteral(" ") + folder;
        ASSERT_TRUE(forms::user::click(datensich.Command3(1)));
        // The copy waits on the headless clock behind the waiting label. Advancing it 500 ms lets
        // the copy finish before copy_to returns, so files and messages can be checked straight
        // after.
        forms::headless().advance(500);
    }

    // The backup info file in the program folder: a quoted title line, the quoted target and the
    // last backup time between hash signs, each line ended by CR LF.
    QByteArray info_file() const { return read_file(QStringLiteral("kolvana_bini.txt")); }
};

TEST_F(Backup, TheGroupTableCountsWeekFilesByGroupAndWeekRange)
{
    // Six names, one with an upper-case extension. The expected rows show which ones the window
    // counts: four in the total row 20, whose range runs from 52-2023 to 05-2024, written week
    // first.
    for (const char* name : {"2023-52_01.tkx", "2024-01_02.tkx", "2024-05_00.tkx", "2024-05_16.tkx",
                             "2024-05_19.tkx", "2024-05_03.TKX"})
        week_file(data(), QString::fromLatin1(name), "x");
    open([] {
        const struct {
            int row;
            const char *count, *from, *to;
        } rows[] = {
            {1, "3", "52-2023", "05-2024"}, {2, "0", "", ""}, {3, "0", "", ""}, {4, "0", "", ""},
            {5, "0", "", ""},               {6, "1", "05-2024", "05-2024"}, {20, "4", "52-2023", "05-2024"},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.row);
            EXPECT_EQ(datensich.Label1(r.row).caption, QString::fromLatin1(r.count));
            EXPECT_EQ(datensich.Label2(r.row).caption, QString::fromLatin1(r.from));
            EXPECT_EQ(datensich.Label3(r.row).caption, QString::fromLatin1(r.to));
        }
        // Neither panel is open until a button in the window is pressed.
        EXPECT_FALSE(datensich.Frame3().visible);
        EXPECT_FALSE(datensich.Frame5().visible);
    });
}

TEST_F(Backup, AnEmptyDataFolderAndTheOlderNameForm)
{
    // With no week files every group row and the total show 0. The total row shows "-" for its
    // range, where the empty group rows of the first test show blanks.
    open([] {
        for (int g = 1; g <= 6; ++g)
            EXPECT_EQ(datensich.Label1(g).caption, QStringLiteral("0"));
        EXPECT_EQ(datensich.Label1(20).caption, QStringLiteral("0"));
        EXPECT_EQ(datensich.Label2(20).caption, QStringLiteral("-"));
        EXPECT_EQ(datensich.Label3(20).caption, QStringLiteral("-"));
    });

    // Opening renames an older one-digit group name: 2023-45_1 becomes 2023-45_01. 2023-46_2 is
    // left as it is because 2023-46_02 already exists, and that file keeps its own bytes "neu".
    week_file(data(), QStringLiteral("2023-45_1.tkx"), "alt");
    week_file(data(), QStringLiteral("2023-46_2.tkx"), "alt");
    week_file(data(), QStringLiteral("2023-46_02.tkx"), "neu");
    open([] { EXPECT_EQ(datensich.Label1(1).caption, QStringLiteral("2")); });
    EXPECT_EQ(sys::list_files(data(), QStringLiteral("*")),
              QStringList({"2023-45_01.tkx", "2023-46_02.tkx", "2023-46_2.tkx"}));
    EXPECT_EQ(read_file(QStringLiteral("daten/2023-46_02.tkx")), QByteArray("neu"));
}

TEST_F(Backup, NewerOnlyCopiesWhatChangedSinceTheLastBackup)
{
    // The info file records the last backup at 10.01.2025 12:00:00 to this target. That makes the
    // window preselect Option1(2) and preset the target folder.
    const QString target = path(QStringLiteral("ziel"));
    sys::make_dir(target);
    sys::write_all_atomic(path(QStringLiteral("kolvana_bini.txt")),
                          "\"Datensicherung/Backup Kolvana\"\r\n\"" + target.toUtf8() + "\"\r\n#2025-01-10 12:00:00#\r\n");
    group_table(1, 0) = QStringLiteral("Praxis");
    // Only files changed strictly after the recorded time are copied. 9 Jan 09:00 and exactly
    // 12:00:00 stay behind; 12:00:01 and 12 Jan are copied, which gives "Anzahl  : 2" and the two
    // names listed below.
    week_file(data(), QStringLiteral("2025-01_01.tkx"), "a", QDateTime(QDate(2025, 1, 9), QTime(9, 0)));
    week_file(data(), QStringLiteral("2025-02_01.tkx"), "b", QDateTime(QDate(2025, 1, 10), QTime(12, 0)));
    week_file(data(), QStringLiteral("2025-03_01.tkx"), "c", QDateTime(QDate(2025, 1, 10), QTime(12, 0, 1)));
    week_file(data(), QStringLiteral("2025-03_04.tkx"), "d", QDateTime(QDate(2025, 1, 12), QTime(9, 0)));
    open([&] {
        EXPECT_TRUE(datensich.Option1(2).value());
        EXPECT_EQ(datensich.Label5(1).caption, QStringLiteral("10.01.2025   12:00:00"));
        // The check box caption takes the group name from group_table(1, 0).
        EXPECT_EQ(datensich.Check1(1).caption, QStringLiteral("Grp-1 | Praxis"));
        // Command2 opens the target panel, with the folder list already on the target read from
        // the info file.
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        EXPECT_EQ(datensich.Dir2().path(), target);
        copy_to(target);
        EXPECT_FALSE(datensich.Frame3().visible);
        // After a successful copy the label shows a new backup time in place of 10.01.2025. Only
        // its form is checked.
        EXPECT_TRUE(datensich.Label5(1).caption.contains(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:"))));
    });
    EXPECT_EQ(sys::list_files(target, QStringLiteral("*")), QStringList({"2025-03_01.tkx", "2025-03_04.tkx"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Anzahl  : 2")));
    // The info file is rewritten with the same title and target, followed by a new time.
    EXPECT_TRUE(info_file().startsWith("\"Datensicherung/Backup Kolvana\"\r\n\"" + target.toUtf8() + "\"\r\n#"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Backup, AFailedCopyIsReportedAndLeavesTheInfoFile)
{
    const QString target = path(QStringLiteral("ziel"));
    sys::make_dir(target);
    // A folder under the name of one copied file makes just that copy fail, while the other two
    // still go through.
    sys::make_dir(target + QStringLiteral("/2025-03_01.tkx"));
    sys::write_all_atomic(path(QStringLiteral("kolvana_bini.txt")),
                          "\"Datensicherung/Backup Kolvana\"\r\n\"" + target.toUtf8() + "\"\r\n#2020-01-10#\r\n");
    const QByteArray before = info_file();
    for (const char* name : {"2025-02_01.tkx", "2025-03_01.tkx", "2025-04_01.tkx"})
        week_file(data(), QString::fromLatin1(name), "w");
    open([&] {
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        copy_to(target);
    });
    // The first message counts the two files written; the second lists the one failure by name.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Anzahl  : 2")));
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral(" Dateien konnten nicht kopiert werden !")));
    EXPECT_TRUE(messages[1].text.contains(QStringLiteral("Anzahl  : 1   2025-03_01.tkx")));
    // A failed copy keeps the old info file, so the next newer-only backup tries all three files
    // again.
    EXPECT_EQ(info_file(), before);
}

TEST_F(Backup, TheTargetIsChecked)
{
    week_file(data(), QStringLiteral("2025-02_01.tkx"), "w");
    // The sub folder exists so that "/sub/../sub" leads back to a real folder inside the data
    // folder.
    sys::make_dir(data() + QStringLiteral("/sub"));
    // Each case is refused. An empty path asks for one; a relative name and the root are invalid.
    // The data folder itself, a path that reaches it only through "..", and a folder below it that
    // does not exist yet are all refused as lying inside the data folder.
    const struct {
        QString target;
        const char* message;
    } cases[] = {
        {QString(), "Bitte Pfad zur Datensicherung vorgeben"},
        {QStringLiteral("praxis"), "ungültiger Pfadname"},
        {QStringLiteral("/"), "ungültiger Pfadname"},
        {data(), "Das Sicherungs-Verzeichnis darf nicht im"},
        {data() + QStringLiteral("/sub/../sub"), "Das Sicherungs-Verzeichnis darf nicht im"},
        {data() + QStringLiteral("/neu"), "Das Sicherungs-Verzeichnis darf nicht im"},
    };
    open([&] {
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.target.toStdString());
            // Cleared for each case, so each refusal must give exactly one message.
            messages.clear();
            copy_to(c.target);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.startsWith(QString::fromUtf8(c.message))) << messages[0].text.toStdString();
            // After a refusal the target panel stays open for another try.
            EXPECT_TRUE(datensich.Frame3().visible);
        }
        // a missing folder: the first confirmation makes it, the second copies
        messages.clear();
        // A folder outside the data folder that does not exist yet.
        const QString fresh = path(QStringLiteral("neu"));
        copy_to(fresh);
        EXPECT_TRUE(sys::dir_exists(fresh));
        // The first confirmation only makes the folder: no message, and the copy button stays
        // shown for the second.
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(datensich.Command3(1).visible);
        copy_to(fresh);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral("Anzahl  : 1")));
    });
    // The refused folder below data was never made, so nothing was copied into it.
    EXPECT_FALSE(sys::exists(data() + QStringLiteral("/neu/2025-02_01.tkx")));
}

TEST_F(Backup, RemovableDrivesAreFound)
{
    // The view mode before opening; the first open keeps it, the second changes it.
    view_mode() = 2;
    open([&] {
        // sdb1 counts through its removable flag and sdc1 through its USB path; sda2 and the tmpfs
        // are left out. stick1 comes first, then stick2.
        EXPECT_EQ(datensich.Combo1().list_count(), 2);
        EXPECT_EQ(datensich.Combo1().list(0), stick1);
        EXPECT_EQ(datensich.Combo1().list(1), stick2);
        EXPECT_EQ(datensich.backup_paths(5), stick1);
        EXPECT_EQ(datensich.Drive2().drive(), stick2);
        EXPECT_TRUE(datensich.Option1(3).enabled);
        week_file(data(), QStringLiteral("2025-02_01.tkx"), "w");
        datensich.Dir1_Change();
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        EXPECT_EQ(datensich.Label8().caption, QStringLiteral("  USB-Stick:   ") + stick1);
    });
    // With sticks present the view mode set before opening is unchanged.
    EXPECT_EQ(int(view_mode()), 2);

    // The mount table is rewritten without the two sticks before the second open.
    sticks(false);
    open([&] {
        // With no stick found, backup_paths(5) holds "nousb" and the stick option is disabled.
        EXPECT_EQ(datensich.backup_paths(5), QStringLiteral("nousb"));
        EXPECT_FALSE(datensich.Option1(3).enabled);
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        EXPECT_EQ(datensich.Label8().caption, QStringLiteral("  kein USB-Stick gefunden"));
    });
    // Without a stick the window moved view_mode from 2 to 3.
    EXPECT_EQ(int(view_mode()), 3);
    // Counted over both opens: the notice that no stick is there appears exactly once.
    int fours = 0;
    for (const auto& m : messages)
        fours += m.text.startsWith(QStringLiteral("Es ist kein USB-Stick zur Daten-"));
    EXPECT_EQ(fours, 1);
}

} // namespace

namespace {

// message(n, x) shows message n in the language of ui_language, with x appended. The German count
// message 11 with an empty x ends at "Anzahl  : ", while the English 12 with "3" ends "number  :
// 3". Titles are compared trimmed, and case 7 has none.
TEST_F(Backup, MessagesInBothLanguages)
{
    const struct {
        const char* language;
        int n;
        QString x, text, title;
    } cases[] = {
        {"deu", 8, QString(),
         QStringLiteral("ungültiger Pfadname\n\rgeben Sie einen gültigen Pfad ein !\n\rBsp. E:\\praxis\n\r\n\r"
                        "(evtl. zu viele Unterverzeichnisse !)"),
         QStringLiteral("Datensicherung")},
        {"eng", 8, QString(), QStringLiteral("invalid pathname\n\r\n\rpossibly too many sub-directories"),
         QStringLiteral("data backup")},
        {"eng", 7, QString(),
         QStringLiteral("the path of the last backup\n\rwas not found or is empty !!!\n\r\n\rplease select new backup path "),
         QString()},
        {"deu", 11, QString(),
         QStringLiteral(" Dateien wurden in das Sicherungs- \n\r Verzeichnis geschrieben !\n\r\n\rAnzahl  : "),
         QStringLiteral("Datensicherung")},
        {"eng", 12, QStringLiteral("3"), QStringLiteral(" files has been transfered \n\r to the PC \n\r\n\rnumber  : 3"),
         QStringLiteral("data transfer")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.n));
        ui_language = QString::fromLatin1(c.language);
        QString text;
        // Registered again for each case, so the handler reads this case's c and text.
        answer(QStringLiteral("nachricht"), [&](forms::Form&) {
            text = nachricht.Label6().caption;
            EXPECT_EQ(nachricht.caption().trimmed(), c.title);
            forms::user::click(nachricht.Command1(1));
        });
        int n = c.n;
        datensich.message(n, c.x);
        EXPECT_EQ(text, c.text);
        // n is passed by reference; after the box is answered with button 1, it holds 1 whatever
        // message number went in.
        EXPECT_EQ(n, 1);
    }
    // The loop ends on English, so the language is set back to German here.
    ui_language = QStringLiteral("deu");
}

TEST_F(Backup, TheHelpWindowIsCentredOnTheScreen)
{
    // The main window is moved far off, so a window centred on it would land somewhere else. 19200
    // by 11520 is the screen the help window is expected to centre in.
    main.move(3000, 2000);
    screen_size(1, 1) = 19200; // the usable screen the start-up measured
    screen_size(1, 2) = 11520;
    double left = -1, top = -1;
    answer(QStringLiteral("info"), [&](forms::Form&) {
        left = info.left();
        top = info.top();
        EXPECT_TRUE(info.Label1().caption.contains(QStringLiteral("frei wählbares  Verzeichnis")));
        forms::user::click(info.Command1());
    });
    open([] { ASSERT_TRUE(forms::user::click(datensich.Label4(2))); });
    // (19200 − 5835) / 2 = 6682.5 and (11520 − 3105) / 2 = 4207.5: the help window centred in the
    // measured screen, whatever the main window's place.
    EXPECT_EQ(left, (19200 - 5835) / 2.0);
    EXPECT_EQ(top, (11520 - 3105) / 2.0);
}

} // namespace

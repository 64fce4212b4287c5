// The restore from a removable drive: the edited weeks written first, the copy under the
// current names, failures reported, the source folder confined to its drive, the drive
// search of the main window's drive view, and the round trip backup - damage - restore.
#include "recall_backup/backup_fixture.h"

#include "platform/forms/runtime.h"
#include "store/dateien.h"
#include "store/nachricht.h"
#include "store/core/model.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"
#include "weekview/week_keys.h"
#include "support/ends_within.h"

#include <sys/stat.h>

using namespace planner;

namespace {

// Today Wednesday 15 January 2025 (week 3); Wednesday 10:00 is row 9 of column 1.
constexpr int wednesday_1000 = 2 * 20 + 9;

class Restore : public test::BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        praxis = stick1 + QStringLiteral("/praxis");
        sys::make_dir(praxis);
    }

    // The start-up's steps that load and draw the current week.
    static void start_program()
    {
        const QDate today = cal::today();
        first_week_key() = first_week_key_for(today);
        main.grenzen();
        QString key;
        main.anzeigen_kw(key);
        main.anzeigen_rest();
        tksubs.zeitbalken(day_grid(2));
        tksubs.farben();
        dateien.datladen(QString());
        tksubs.docnachpw(day_grid(6));
        tksubs.write_sz();
        main.highlight_row = 1;
        main.redisplay_chain(MainForm::RedisplayEnd::full);
    }

    // An appointment at Wednesday 10:00 of `week` in column 1, as its week file holds it.
    static QByteArray week_of(int week, const char* name)
    {
        return QStringLiteral("2025,%1,1\r\n%1,3,600,\"-1%2\"\r\n").arg(week).arg(QString::fromLatin1(name)).toLatin1();
    }

    // The restore panel on `folder`, "Dateien vom Stick übernehmen"; `fn` runs afterwards in
    // the window.
    void restore_from(const QString& folder, std::function<void()> fn = [] {})
    {
        answer(QStringLiteral("datensich"), [folder, fn](forms::Form&) {
            ASSERT_TRUE(forms::user::click(datensich.Option1(3)));
            ASSERT_TRUE(datensich.Frame4().visible);
            ASSERT_TRUE(forms::user::open_folder(datensich.Dir3(), folder));
            ASSERT_TRUE(forms::user::click(datensich.Command4(2)));
            fn();
            forms::user::click(datensich.Command1());
        });
        ASSERT_TRUE(forms::user::menu(main.mnubackup()));
    }

    QString praxis;
};

TEST_F(Restore, EditedWeeksAreWrittenFirstAndRestoredWeeksShowAtOnce)
{
    week_file(data(), QStringLiteral("2025-03_01.tkx"), week_of(3, "Meier"));
    week_file(praxis, QStringLiteral("2025-03_01.tkx"), week_of(3, "Schulz"));
    week_file(praxis, QStringLiteral("2025-05_01.tkx"), week_of(5, "Weber"));
    start_program();
    ASSERT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Meier"));
    year_records(1, 4, 3, 1) = QStringLiteral("0600-1Huber");
    year_records(1, 4, 0, 0) = QStringLiteral("1");
    data_changed = -1;

    reply = 4; // "abbrechen" to the question
    restore_from(praxis, [] { EXPECT_TRUE(datensich.Frame4().visible); });
    EXPECT_EQ(read_file(QStringLiteral("daten/2025-03_01.tkx")), week_of(3, "Meier"));
    EXPECT_FALSE(sys::exists(data() + QStringLiteral("/2025-05_01.tkx")));

    reply = 1;
    messages.clear();
    restore_from(praxis, [] {
        EXPECT_FALSE(datensich.Frame4().visible);
        EXPECT_TRUE(datensich.Option1(2).value());
    });
    EXPECT_TRUE(read_text(QStringLiteral("daten/2025-04_01.tkx")).contains(QStringLiteral("Huber")));
    EXPECT_EQ(read_file(QStringLiteral("daten/2025-03_01.tkx")), week_of(3, "Schulz"));
    EXPECT_EQ(read_file(QStringLiteral("daten/2025-05_01.tkx")), week_of(5, "Weber"));
    ASSERT_EQ(messages.size(), 2u); // the question and the count
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral("Anzahl  : 2")));
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Schulz"));
    EXPECT_FALSE(data_changed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Restore, AFailedSaveRestoresNothing)
{
    week_file(praxis, QStringLiteral("2025-03_01.tkx"), week_of(3, "Schulz"));
    sys::make_dir(data() + QStringLiteral("/2025-04_01.tkx"));
    start_program();
    year_records(1, 4, 3, 1) = QStringLiteral("0600-1Huber");
    year_records(1, 4, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    restore_from(praxis, [] { EXPECT_TRUE(datensich.Frame4().visible); });
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(sys::exists(data() + QStringLiteral("/2025-03_01.tkx")));
    EXPECT_EQ(year_records(1, 4, 3, 1), QStringLiteral("0600-1Huber"));
    EXPECT_TRUE(data_changed);
}

TEST_F(Restore, AWeekNotYetSavedIsWrittenFirstAndBackedUp)
{
    // a first booking, before any save: the data folder holds no week file yet
    start_program();
    year_records(1, 3, 3, 1) = QStringLiteral("0600-1Huber");
    year_records(1, 3, 0, 0) = QStringLiteral("1");
    data_changed = -1;
    const QString target = path(QStringLiteral("ziel"));
    sys::make_dir(target);
    answer(QStringLiteral("datensich"), [target](forms::Form&) {
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        EXPECT_EQ(datensich.Label1(1).caption, QStringLiteral("1"));
        datensich.Label6().caption = QStringLiteral(" ") + target;
        ASSERT_TRUE(forms::user::click(datensich.Command3(1)));
        forms::headless().advance(500);
        forms::user::click(datensich.Command1());
    });
    ASSERT_TRUE(forms::user::menu(main.mnubackup()));
    EXPECT_TRUE(read_text(QStringLiteral("ziel/2025-03_01.tkx")).contains(QStringLiteral("Huber")));
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().text.endsWith(QStringLiteral("Anzahl  : 1"))) << messages.back().text.toStdString();
    EXPECT_FALSE(data_changed);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Restore, WeekFilesLandUnderTheirCurrentNames)
{
    auto file = [](int week, int column, const char* name) {
        return QStringLiteral("2024,%1,%2\r\n%1,3,600,\"-1%3\"\r\n").arg(week).arg(column).arg(QString::fromLatin1(name)).toLatin1();
    };
    week_file(praxis, QStringLiteral("2024-10_3.tkx"), file(10, 3, "stick 10"));
    week_file(praxis, QStringLiteral("2024-11_04.TKX"), file(11, 4, "stick 11"));
    week_file(praxis, QStringLiteral("2024-12_5.tkx"), file(12, 5, "old form"));
    week_file(praxis, QStringLiteral("2024-12_05.tkx"), file(12, 5, "current form"));
    week_file(data(), QStringLiteral("2024-10_03.tkx"), file(10, 3, "data 10"));
    week_file(data(), QStringLiteral("2024-11_04.tkx"), file(11, 4, "data 11"));
    restore_from(praxis);
    EXPECT_EQ(sys::list_files(data(), QStringLiteral("*")),
              QStringList({"2024-10_03.tkx", "2024-11_04.tkx", "2024-12_05.tkx"}));
    EXPECT_EQ(read_file(QStringLiteral("daten/2024-10_03.tkx")), file(10, 3, "stick 10"));
    EXPECT_EQ(read_file(QStringLiteral("daten/2024-11_04.tkx")), file(11, 4, "stick 11"));
    EXPECT_EQ(read_file(QStringLiteral("daten/2024-12_05.tkx")), file(12, 5, "current form"));
    EXPECT_EQ(sys::list_files(praxis, QStringLiteral("*")),
              QStringList({"2024-10_3.tkx", "2024-11_04.TKX", "2024-12_05.tkx", "2024-12_5.tkx"}));
}

TEST_F(Restore, AFileThatCannotBeReplacedIsReported)
{
    sys::make_dir(data() + QStringLiteral("/2025-07_02.tkx"));
    week_file(praxis, QStringLiteral("2025-07_02.tkx"), "2025,7,2\r\n");
    week_file(praxis, QStringLiteral("2025-08_02.tkx"), "2025,8,2\r\n8,1,480,\"-1b\"\r\n");
    restore_from(praxis);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral("Anzahl  : 1")));
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("Anzahl  : 1\n\r    2025-07_02.tkx")));
}

// Message 10 names as many files as its box holds above the OK button: the box grows 200
// twips a line, a line of its text takes 225 (Arial 9.75 at 15 twips a pixel).
TEST_F(Restore, TheMessageOfManyFailedFilesFitsItsBox)
{
    constexpr double line_height = 225;
    for (int failing : {9, 15, 40}) {
        SCOPED_TRACE(failing);
        QStringList names;
        for (int w = 3; w < 3 + failing; ++w) {
            names << QStringLiteral("2025-%1_02.tkx").arg(w, 2, 10, QChar(u'0'));
            week_file(praxis, names.back(), ""); // no whole week file
        }
        struct Box {
            QString text;
            double text_top = 0, button_top = 0;
        };
        std::vector<Box> boxes;
        answer(QStringLiteral("nachricht"), [&](forms::Form&) {
            boxes.push_back({nachricht.Label6().caption, nachricht.Label6().top, nachricht.Command1(1).top});
            forms::user::click(nachricht.Command1(1));
        });
        restore_from(praxis);
        ASSERT_EQ(boxes.size(), 3u);
        const Box& box = boxes[2];
        const QStringList lines = box.text.split(QStringLiteral("\n\r"));
        EXPECT_LE(box.text_top + line_height * lines.size(), box.button_top) << box.text.toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("Anzahl  : ") + QString::number(failing));
        // the names in order, then the count of the rest
        const int shown = std::min(failing, 8);
        for (int i = 0; i < shown; ++i)
            EXPECT_EQ(lines[3 + i], QStringLiteral("    ") + names[i]);
        if (shown < failing) {
            EXPECT_EQ(lines.back(), QStringLiteral("    ... (+%1)").arg(failing - shown));
        }
        for (const QString& name : names)
            sys::remove_file(praxis + u'/' + name);
    }
}

TEST_F(Restore, TheSourceFolderStaysOnItsDrive)
{
    week_file(stick2, QStringLiteral("2025-02_01.tkx"), "x");
    week_file(data(), QStringLiteral("2025-03_01.tkx"), "y");
    QFile::link(QDir(path(QString())).absolutePath(), stick2 + QStringLiteral("/prog"));
    answer(QStringLiteral("datensich"), [this](forms::Form&) {
        ASSERT_TRUE(forms::user::click(datensich.Option1(3)));
        EXPECT_EQ(datensich.Dir3().path(), stick1);
        EXPECT_EQ(datensich.Label7(1).caption, QStringLiteral("0"));
        EXPECT_FALSE(datensich.Command4(2).enabled);
        EXPECT_FALSE(forms::user::open_folder(datensich.Dir3(), stick1 + QStringLiteral("/..")));
        EXPECT_EQ(datensich.Dir3().path(), stick1);

        ASSERT_TRUE(forms::user::choose(datensich.Combo1(), 1));
        EXPECT_EQ(datensich.Dir3().path(), stick2);
        EXPECT_EQ(datensich.File3().list(0), QStringLiteral("2025-02_01.tkx"));
        EXPECT_EQ(datensich.Label7(1).caption, QStringLiteral("1"));
        EXPECT_TRUE(datensich.Command4(2).enabled);

        // the data folder of a program folder on the stick
        ASSERT_TRUE(forms::user::open_folder(datensich.Dir3(), stick2 + QStringLiteral("/prog/daten")));
        EXPECT_EQ(datensich.Label7(1).caption, QStringLiteral("1"));
        EXPECT_FALSE(datensich.Command4(2).enabled);
        forms::user::click(datensich.Command1());
    });
    ASSERT_TRUE(forms::user::menu(main.mnubackup()));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Restore, TheDriveViewSearchOfTheMainWindow)
{
    main.mnuusb().enabled = true; // as the start-up leaves it
    sticks(false);
    ASSERT_TRUE(forms::user::menu(main.mnuusb()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("Es ist kein USB-Stick zur Daten-")));
    EXPECT_EQ(int(view_mode()), 0);
    EXPECT_FALSE(main.Frame4().visible);
    EXPECT_FALSE(datensich.loaded());

    sticks(true);
    ASSERT_TRUE(forms::user::menu(main.mnuusb()));
    EXPECT_EQ(main.Dir1().path(), stick1);
    EXPECT_TRUE(main.Frame4().visible);
    EXPECT_FALSE(datensich.loaded());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Restore, ABackupRestoresEveryWeekByteForByte)
{
    const char* names[] = {"2025-03_01.tkx", "2025-04_01.tkx", "2025-05_01.tkx", "2025-05_04.tkx"};
    for (int i = 0; i < 4; ++i)
        week_file(data(), QString::fromLatin1(names[i]), week_of(QString::fromLatin1(names[i]).mid(5, 2).toInt(), i == 0 ? "Meier" : "Andere"));
    start_program();
    // one booking not saved yet
    year_records(1, 4, 2, 1) = QStringLiteral("0540-1Neu");
    year_records(1, 4, 0, 0) = QStringLiteral("1");
    data_changed = -1;

    answer(QStringLiteral("datensich"), [this](forms::Form&) {
        ASSERT_TRUE(forms::user::click(datensich.Command2()));
        ASSERT_TRUE(forms::user::open_folder(datensich.Dir2(), praxis));
        ASSERT_TRUE(forms::user::click(datensich.Command3(1)));
        forms::headless().advance(500);
        forms::user::click(datensich.Command1());
    });
    ASSERT_TRUE(forms::user::menu(main.mnubackup()));
    EXPECT_TRUE(read_text(QStringLiteral("daten/2025-04_01.tkx")).contains(QStringLiteral("Neu")));
    QMap<QString, QByteArray> before;
    for (const char* n : names) {
        const QString name = QString::fromLatin1(n);
        before[name] = read_file(QStringLiteral("daten/") + name);
        EXPECT_EQ(sys::read_all(praxis + u'/' + name), before[name]) << n;
    }
    // opened again, the window shows this backup
    answer(QStringLiteral("datensich"), [this](forms::Form&) {
        EXPECT_EQ(datensich.Text1().text(), QStringLiteral(" ") + praxis);
        EXPECT_TRUE(datensich.Option1(2).value());
        forms::user::click(datensich.Command1());
    });
    ASSERT_TRUE(forms::user::menu(main.mnubackup()));

    sys::remove_file(data() + QStringLiteral("/2025-03_01.tkx"));
    sys::remove_file(data() + QStringLiteral("/2025-04_01.tkx"));
    sys::write_all_atomic(data() + QStringLiteral("/2025-05_01.tkx"), "kaputt");
    restore_from(praxis);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(read_file(QStringLiteral("daten/") + it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(main.Label1(wednesday_1000).caption, QStringLiteral("Meier"));
    EXPECT_TRUE(messages.back().text.endsWith(QStringLiteral("Anzahl  : 4")));
    EXPECT_TRUE(errors.empty());
}

// A stick folder of damaged and sound week files: only the sound ones are copied, the damaged
// ones are named and leave their weeks as they were, and every file the restore replaced is
// kept byte for byte in a dated folder.
TEST_F(Restore, OnlyWholeWeekFilesAreCopiedAndReplacedFilesAreKept)
{
    // column 1, weeks 3..10: three appointments on each day
    auto sound = [](int week, const char* name) {
        QByteArray bytes = QStringLiteral("2025,%1,1\r\n").arg(week).toLatin1();
        for (int d = 1; d <= 7; ++d)
            for (int k = 0; k < 3; ++k)
                bytes += QStringLiteral("%1,%2,%3,\"-1%4 %5\"\r\n").arg(week).arg(d).arg(480 + 60 * k).arg(QString::fromLatin1(name)).arg(d * 10 + k).toLatin1();
        return bytes;
    };
    auto name = [](int week) { return QStringLiteral("2025-%1_01.tkx").arg(week, 2, 10, QChar(u'0')); };
    for (int w = 3; w <= 9; ++w)
        week_file(data(), name(w), sound(w, "Praxis"));
    // week 10 under the older name form (the backup window's listing gives it the current one)
    week_file(data(), QStringLiteral("2025-10_1.tkx"), sound(10, "Alt"));
    const QByteArray stick = sound(3, "Stick");
    const QList<QByteArray> damaged{
        "",                                                           // week 3: nothing
        QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20).repeated(30), // 4: binary junk
        sound(5, "Stick").left(sound(5, "Stick").size() / 2 + 5),       // 5: cut in half
        sound(6, "Stick").replace("\r\n", "\r"),                        // 6: lone CRs
        sound(7, "Stick").replace("7,3,540,", "7,3,1e999,"),            // 7: a number too big
        QByteArray(300, '\0'),                                           // 8: NULs
    };
    for (int i = 0; i < damaged.size(); ++i)
        week_file(praxis, name(3 + i), damaged[i]);
    week_file(praxis, name(9), sound(9, "Stick"));
    week_file(praxis, name(10), sound(10, "Stick"));
    // a file naming another week in its header is no file of its own week
    week_file(praxis, QStringLiteral("2025-11_01.tkx"), sound(12, "Stick"));
    start_program();

    restore_from(praxis);
    for (int w = 3; w <= 8; ++w)
        EXPECT_EQ(read_file(QStringLiteral("daten/") + name(w)), sound(w, "Praxis")) << w;
    EXPECT_EQ(read_file(QStringLiteral("daten/") + name(9)), sound(9, "Stick"));
    EXPECT_EQ(read_file(QStringLiteral("daten/") + name(10)), sound(10, "Stick"));
    EXPECT_FALSE(sys::exists(data() + QStringLiteral("/2025-11_01.tkx")));
    // the one file replaced, unchanged, in a folder of today's restore
    const QString kept = data() + QStringLiteral("/ersetzt-20250115-100000/");
    EXPECT_EQ(sys::list_files(kept, QStringLiteral("*")), QStringList({name(9), name(10)}));
    EXPECT_EQ(sys::read_all(kept + name(9)), sound(9, "Praxis"));
    EXPECT_EQ(sys::read_all(kept + name(10)), sound(10, "Alt"));
    EXPECT_FALSE(sys::exists(data() + QStringLiteral("/2025-10_1.tkx")));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral("Anzahl  : 2")));
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("Anzahl  : 7")));
    for (int w = 3; w <= 8; ++w)
        EXPECT_TRUE(messages[2].text.contains(name(w))) << w;
    EXPECT_TRUE(messages[2].text.contains(QStringLiteral("2025-11_01.tkx")));
    // every appointment of the weeks is there after the reload the restore ran
    for (int w = 3; w <= 10; ++w) {
        int held = 0;
        for (int d = 1; d <= 7; ++d)
            held += year_records.count(1, w, d);
        EXPECT_EQ(held, 21) << w;
    }
    EXPECT_TRUE(errors.empty());

    // a second restore keeps what it replaces in a folder of its own
    set_today(QDateTime(QDate(2025, 1, 15), QTime(10, 5)));
    restore_from(praxis);
    EXPECT_EQ(sys::read_all(data() + QStringLiteral("/ersetzt-20250115-100500/") + name(9)), sound(9, "Stick"));
    EXPECT_EQ(sys::read_all(kept + name(9)), sound(9, "Praxis"));
}

} // namespace

namespace {

// A pipe among the files a backup copies, a restore copies, or a restore replaces (planted by
// root or by another user): each ends with its messages and the pipe stays. A source folder's
// pipe is passed by, as a folder of that name is (the lists hold files only); one the restore
// would replace is named among the files it could not take. Each runs in a child process, so that a hang fails the test.
TEST_F(Restore, APipeAmongItsFilesIsReportedAndStays)
{
    struct Case {
        const char* what;
        bool backup;  // else a restore
        bool in_data; // the pipe in the data folder, else in the stick's folder
        bool named;   // among the files that failed
    } cases[] = {
        {"the backup's source", true, true, false},
        {"the restore's source", false, false, false},
        {"a file the restore replaces", false, true, true},
    };
    const QString target = stick2 + QStringLiteral("/ziel");
    sys::make_dir(target);
    for (const Case& c : cases)
        for (const uid_t owner : {uid_t(0), uid_t(61001)}) {
            SCOPED_TRACE(std::string(c.what) + (owner == 0 ? " (root's)" : " (another user's)"));
            const QString fifo = (c.in_data ? data() : praxis) + QStringLiteral("/2025-07_01.tkx");
            QFile::remove(data() + QStringLiteral("/2025-07_01.tkx"));
            QFile::remove(praxis + QStringLiteral("/2025-07_01.tkx"));
            for (const QString& folder : {data(), praxis}) {
                week_file(folder, QStringLiteral("2025-08_01.tkx"), week_of(8, "b"));
                if (!c.in_data || folder == praxis)
                    week_file(folder, QStringLiteral("2025-07_01.tkx"), week_of(7, "a"));
            }
            QFile::remove(fifo);
            ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
            ASSERT_EQ(::chown(QFile::encodeName(fifo).constData(), owner, owner), 0);
            const std::optional<QString> told = test::ended_within(20, [&] {
                if (c.backup) {
                    answer(QStringLiteral("datensich"), [&](forms::Form&) {
                        forms::user::click(datensich.Command2());
                        datensich.Label6().caption = QStringLiteral(" ") + target;
                        forms::user::click(datensich.Command3(1));
                        forms::headless().advance(500);
                        if (datensich.loaded())
                            forms::user::click(datensich.Command1());
                    });
                    forms::user::menu(main.mnubackup());
                } else {
                    restore_from(praxis);
                }
                QString text;
                for (const auto& m : messages)
                    text += m.text + u'\n';
                return text;
            });
            ASSERT_TRUE(told) << "it hung";
            EXPECT_EQ(told->contains(QStringLiteral("2025-07_01.tkx")), c.named) << told->toStdString();
            struct stat st;
            EXPECT_TRUE(::lstat(QFile::encodeName(fifo).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
            if (c.backup) {
                EXPECT_EQ(sys::read_all(target + QStringLiteral("/2025-08_01.tkx")), week_of(8, "b"));
                EXPECT_FALSE(QFile::exists(target + QStringLiteral("/2025-07_01.tkx")));
            }
            QFile::remove(target + QStringLiteral("/2025-08_01.tkx"));
            QFile::remove(path(QStringLiteral("kolvana_bini.txt"))); // the next backup copies all
        }
}

} // namespace

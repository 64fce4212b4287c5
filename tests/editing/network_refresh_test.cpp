// The network edition: the refresh "Termine aktualisieren", saves that keep what other
// stations wrote, edition and role of a station.
#include "editing/network_fixture.h"
#include "settings/passwoid.h"
#include "settings/station_file.h"
#include "store/netz.h"
#include "store/tksubs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace planner;

namespace {

using File = std::pair<QString, QString>; // name, entry lines

class NetworkRefresh : public test::NetworkStation {
protected:
    void refresh_at(const QTime& t)
    {
        set_today(QDateTime(cal::today(), t));
        ASSERT_TRUE(forms::user::click(main.Command3()));
    }
    static void set_mtime(const QString& file, const QDateTime& t)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
};

TEST_F(NetworkRefresh, ReadsTheWindowsWeekFilesOfOtherStationsIntoTheirColumns)
{
    struct Case {
        std::vector<File> files;
        QString column1, column2, column3; // Mon 08:00 of the shown group's three columns
    } cases[] = {
        {{{"2026-11_01.tkx", "11,1,480,\"-1Beta\"\r\n"}}, "Beta", "", ""},
        // a past year's week of the same number keeps out of the window's slot
        {{{"2025-11_01.tkx", "11,1,480,\"-1Beta\"\r\n"}}, "", "", ""},
        // the older one-digit name form; a copy with another ending is no week file
        {{{"2026-11_3.tkx", "11,1,480,\"-1Gamma\"\r\n"}, {"2026-11_02.tkx.bak", "11,1,480,\"-1Beta\"\r\n"}}, "", "", "Gamma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front().first.toStdString());
        start();
        const QString caption = main.Label8().caption;
        for (const auto& [name, lines] : c.files)
            other_station(name, lines);
        refresh_at(QTime(10, 5, 30));
        EXPECT_EQ(main.Label1(1).caption, c.column1);
        EXPECT_EQ(main.Label2(1).caption, c.column2);
        EXPECT_EQ(main.Label3(1).caption, c.column3);
        EXPECT_EQ(main.Label8().caption, caption);
        EXPECT_EQ(main.Label24().caption, QStringLiteral("10:05:30"));
        for (const auto& [name, lines] : c.files)
            QFile::remove(path(QStringLiteral("daten/") + name));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetworkRefresh, ARewriteIsSeenWhenItsTimeOrSizeDiffersAndADamagedFileIsReadAsAtStartUp)
{
    start();
    other_station("2026-11_01.tkx", "11,1,480,\"-1Beta\"\r\n");
    const QString file = path(QStringLiteral("daten/2026-11_01.tkx"));
    const QDateTime first = QDateTime(QDate(2026, 3, 9), QTime(10, 1, 0));
    set_mtime(file, first);
    refresh_at(QTime(10, 2));
    ASSERT_EQ(main.Label1(1).caption, QStringLiteral("Beta"));

    // the same second as the file read before, and a station whose clock runs behind (a
    // rewrite of the same size and time: ARefreshReadsOnlyTheFilesThatMayHaveChanged)
    const std::pair<QString, QDateTime> rewrites[] = {
        {"11,1,480,\"-1Betty\"\r\n", first},
        {"11,1,480,\"-1Bella\"\r\n", first.addSecs(-3600)},
    };
    for (const auto& [lines, time] : rewrites) {
        other_station("2026-11_01.tkx", lines);
        set_mtime(file, time);
        refresh_at(QTime(10, 3));
        EXPECT_EQ(main.Label1(1).caption, lines.mid(12, 5));
    }

    // a damaged file is read as the start-up reads it: what can be read, a copy kept aside
    write_data("2026-11_01.tkx", "2026,11,1\r\n11,1,480,\"-1Cut off");
    forms::headless().message_boxes.clear();
    refresh_at(QTime(10, 4));
    refresh_at(QTime(10, 5));
    EXPECT_EQ(main.Label1(1).caption, QStringLiteral("Cut off"));
    ASSERT_EQ(forms::headless().message_boxes.size(), 1);
    EXPECT_TRUE(forms::headless().message_boxes[0].contains(QStringLiteral("2026-11_01.tkx")));
    EXPECT_EQ(QDir(path(QStringLiteral("daten/beschädigt"))).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(errors.empty());
}

// Bytes this process has read so far: the kernel's count of every read.
qint64 bytes_read()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The refresh reads a week file only when its time or size differs from what this station
// read, or when that read came so soon after the file's time that a rewrite within the same
// second (of the same size) could carry the same time. A file read whole at start-up an hour
// after its time is not read again until it changes.
TEST_F(NetworkRefresh, ARefreshReadsOnlyTheFilesThatMayHaveChanged)
{
    const QString file = path(QStringLiteral("daten/2026-11_01.tkx"));
    const QDateTime hour_ago = QDateTime::currentDateTime().addSecs(-3600);
    other_station("2026-11_01.tkx", "11,1,480,\"-1Beta\"\r\n");
    set_mtime(file, hour_ago);
    // a full week of another column beside it, never read again
    QString lines;
    for (int d = 1; d <= 7; ++d)
        for (int e = 0; e < 150; ++e)
            lines += QStringLiteral("12,%1,%2,\"-1Patient %3|%4\"\r\n").arg(d).arg(480 + e).arg(e).arg(QString(80, u'x'));
    other_station("2026-12_02.tkx", lines);
    const QString full = path(QStringLiteral("daten/2026-12_02.tkx"));
    set_mtime(full, hour_ago);
    const qint64 full_size = QFileInfo(full).size();
    start();
    ASSERT_EQ(main.Label1(1).caption, QStringLiteral("Beta"));

    enum class Time { kept, minute_ago, two_minutes_ago, this_second };
    struct Step {
        const char* what;
        const char* name; // written with this name (5 letters: one size), or nothing written
        Time time;
        bool read;        // the refresh reads the file
        const char* shown;
    } steps[] = {
        {"nothing changed", nullptr, Time::kept, false, "Beta"},
        {"another size, the same time", "Betty", Time::kept, true, "Betty"},
        {"the same size, another time", "Bella", Time::minute_ago, true, "Bella"},
        {"the same bytes, another time", nullptr, Time::two_minutes_ago, true, "Bella"},
        {"nothing changed since", nullptr, Time::kept, false, "Bella"},
        {"written in this second", "Berta", Time::this_second, true, "Berta"},
        {"the same size again within that second", "Berti", Time::kept, true, "Berti"},
        {"nothing changed, its time still too recent", nullptr, Time::kept, true, "Berti"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QDateTime before = QFileInfo(file).lastModified();
        if (step.name)
            other_station("2026-11_01.tkx", QStringLiteral("11,1,480,\"-1%1\"\r\n").arg(QString::fromUtf8(step.name)));
        const QDateTime now = QDateTime::currentDateTime();
        switch (step.time) {
        case Time::kept: set_mtime(file, before); break;
        case Time::minute_ago: set_mtime(file, now.addSecs(-60)); break;
        case Time::two_minutes_ago: set_mtime(file, now.addSecs(-120)); break;
        // a file system that keeps whole seconds
        case Time::this_second: set_mtime(file, QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch())); break;
        }
        const qint64 read_before = bytes_read();
        refresh_at(QTime(10, 5));
        const qint64 read = bytes_read() - read_before;
        EXPECT_LT(read, full_size / 2); // the full week is never read again
        if (!step.read) {
            EXPECT_LT(read, 1000);
        }
        EXPECT_EQ(netz.List1().list_count(), step.read ? 1 : 0);
        EXPECT_EQ(main.Label1(1).caption, QString::fromUtf8(step.shown));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetworkRefresh, ASaveKeepsWhatAnotherStationWroteMeanwhile)
{
    struct Case {
        QString at_start, other, file; // entry lines of 2026-11_01.tkx
        int other_cell;
        QString other_caption, message;
    } cases[] = {
        {"", "11,2,540,\"-1Beta\"\r\n", "11,1,480,\"-1Alpha\"\r\n11,2,540,\"-1Beta\"\r\n", cell(2, 9, 0), "Beta", ""},
        {"", "11,1,480,\"-1Beta\"\r\n", "11,1,480,\"-1Beta\"\r\n11,1,480,\"-1Alpha\"\r\n", 1, "Beta",
         "Montag 08:00: \"Alpha\" wurde neben \"Beta\" eingetragen, das eine andere Station inzwischen gebucht hat."},
        // another station deleted Wednesday's "Gamma"
        {"11,3,600,\"-1Gamma\"\r\n", "", "11,1,480,\"-1Alpha\"\r\n", cell(3, 10, 0), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.toStdString());
        forms::headless().message_boxes.clear();
        other_station("2026-11_01.tkx", c.at_start);
        start();
        other_station("2026-11_01.tkx", c.other);
        book(1, QStringLiteral("Alpha"));
        EXPECT_EQ(data_text("2026-11_01.tkx"), QStringLiteral("2026,11,1\r\n") + c.file);
        EXPECT_TRUE(main.Label1(1).caption.startsWith(c.other_cell == 1 ? c.other_caption : QStringLiteral("Alpha")));
        EXPECT_EQ(main.Label1(c.other_cell).caption.left(c.other_caption.size()), c.other_caption);
        EXPECT_EQ(forms::headless().message_boxes.join(u'|'), c.message);
        EXPECT_FALSE(year_records.is_dirty(1, 11));
        EXPECT_FALSE(data_changed);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetworkRefresh, ARefreshKeepsThisStationsUnsavedChange)
{
    start();
    // the immediate save fails: a folder stands where the file goes
    const QString blocker = path(QStringLiteral("daten/2026-11_01.tkx"));
    sys::make_dir(blocker);
    book(1, QStringLiteral("Alpha"));
    QDir(blocker).removeRecursively();
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_TRUE(year_records.is_dirty(1, 11));

    other_station("2026-11_01.tkx", "11,2,540,\"-1Beta\"\r\n");
    refresh_at(QTime(10, 5));
    EXPECT_EQ(main.Label1(1).caption, QStringLiteral("Alpha"));
    EXPECT_EQ(main.Label1(cell(2, 9, 0)).caption, QStringLiteral("Beta"));
    EXPECT_TRUE(year_records.is_dirty(1, 11));
}

TEST_F(NetworkRefresh, TheLoaderLeavesAHeaderOnlyFileToTheStationRewritingIt)
{
    other_station("2026-12_01.tkx", "");
    start();
    EXPECT_TRUE(sys::exists(path(QStringLiteral("daten/2026-12_01.tkx"))));
}

TEST_F(NetworkRefresh, ASettingsWriteKeepsThePasswordAnotherStationSet)
{
    start();
    // the other station's new password and practice name in the shared file
    passwoid.stored_password = QStringLiteral("geheim");
    practice_name() = QStringLiteral("Praxis Neu");
    passwoid.pwaschreiben();
    passwoid.stored_password.clear();
    practice_name() = QStringLiteral("Praxisname");

    settings_changed_mark() = QStringLiteral("1"); // as renaming a group leaves it
    ASSERT_TRUE(forms::user::menu(main.mnuende()));
    forms::headless().advance(2000);

    QString pw;
    passwoid.pwalesen(pw);
    EXPECT_EQ(pw, QStringLiteral("geheim"));
    EXPECT_EQ(practice_name(), QStringLiteral("Praxis Neu"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(NetworkRefresh, TheRoleComesFromTheCommandLineAndTheEditionFromTheStationFile)
{
    // master, sub, or client followed by letters, digits, "_" and "-"; nothing that looks like
    // sub runs as a master
    const std::pair<QString, bool> roles[] = {
        {"master", true},      {"sub", true},          {"client", true},        {"client1", true},
        {"client_empfang", true}, {"client-2", true},  {"sub2", false},         {"Sub", false},
        {"SUB", false},        {"sub-empfang", false}, {"master2", false},      {"Master", false},
        {"empfang", false},    {"a_B9", false},        {"", false},             {"../x", false},
        {"a b", false},        {"ä", false},           {"clientä", false},      {"client/x", false},
        {" sub", false},       {"sub\n", false}};
    for (const auto& [role, valid] : roles)
        EXPECT_EQ(valid_station_role(role), valid) << role.toStdString();

    station_role_argument() = QStringLiteral("sub");
    start();
    station_role_argument().clear();
    EXPECT_EQ(station_role(), QStringLiteral("sub"));
    EXPECT_EQ(edition_flag(), QStringLiteral("netzversion"));
    EXPECT_TRUE(main.caption().endsWith(QStringLiteral("sub  / sub"))) << main.caption().toStdString();
    EXPECT_FALSE(main.mnuspeichern().visible);
    EXPECT_TRUE(main.mnuex_mess().visible);
    EXPECT_TRUE(main.Frame12().visible);
}

} // namespace

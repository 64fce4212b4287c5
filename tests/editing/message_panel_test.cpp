// The network edition's message panel and the station message file "qzinfo.txt".
#include "editing/network_fixture.h"
#include "store/dateien.h"
#include "support/ends_within.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

using namespace planner;

namespace {

class MessagePanel : public test::NetworkStation {
protected:
    void send(const QTime& t, const QString& text)
    {
        set_today(QDateTime(cal::today(), t));
        ASSERT_TRUE(forms::user::type(main.Text5(1), text));
        ASSERT_TRUE(forms::user::click(main.Command12(1)));
    }
};

TEST_F(MessagePanel, SendsStampedMessagesToTheLogAndTheStationFile)
{
    start();
    using forms::user::click;
    ASSERT_TRUE(forms::user::menu(main.mnuex_mess()));
    ASSERT_TRUE(main.Frame14().visible);
    // the grey prompt is no message
    ASSERT_TRUE(click(main.Command12(1)));
    EXPECT_FALSE(sys::exists(path(QStringLiteral("qzinfo.txt"))));
    EXPECT_EQ(message_log(), QString());

    send(QTime(10, 15, 2), QStringLiteral("Hallo"));
    send(QTime(10, 16, 40), QStringLiteral("Zimmer 2 frei"));
    const QString log = QStringLiteral("\r\n\r\n10:15:02\r\nHallo\r\n\r\n10:16:40\r\nZimmer 2 frei");
    EXPECT_EQ(message_log(), log);
    EXPECT_EQ(main.Text5(0).text(), log);
    EXPECT_EQ(main.Text5(0).sel_start, log.size() - 13);
    EXPECT_EQ(main.Text5(0).sel_length, 13);
    EXPECT_EQ(main.Text5(1).text(), QString());
    EXPECT_EQ(read_text(QStringLiteral("qzinfo.txt")),
              QStringLiteral("\"10:15:02\r\nHallo\"\r\n\"10:16:40\r\nZimmer 2 frei\"\r\n"));

    QString all, last = QStringLiteral("unchanged");
    dateien.loadinfo(all, last);
    EXPECT_EQ(all, QStringLiteral("10:15:02\r\nHallo\r\n\r\n10:16:40\r\nZimmer 2 frei\r\n\r\n"));
    EXPECT_EQ(last, QStringLiteral("10:16:40\r\nZimmer 2 frei"));

    // a double quote would end the record
    send(QTime(10, 17), QStringLiteral("Raum \"A\""));
    EXPECT_TRUE(read_text(QStringLiteral("qzinfo.txt")).endsWith(QStringLiteral("\"10:17:00\r\nRaum 'A'\"\r\n")));

    ASSERT_TRUE(click(main.Command12(2)));
    EXPECT_FALSE(main.Frame14().visible);
    ASSERT_TRUE(forms::user::menu(main.mnuex_mess()));
    EXPECT_EQ(main.Text5(1).text(), QStringLiteral("Text"));
    EXPECT_EQ(main.Text5(1).fore_color, 8421504);
    EXPECT_TRUE(main.Text5(0).text().startsWith(log));
}

TEST_F(MessagePanel, AFailedAppendIsReportedAndTheMessageStaysInTheLog)
{
    start();
    sys::make_dir(path(QStringLiteral("qzinfo.txt"))); // a folder where the file goes
    ASSERT_TRUE(forms::user::menu(main.mnuex_mess()));
    send(QTime(10, 15, 2), QStringLiteral("Hallo"));
    EXPECT_EQ(message_log(), QStringLiteral("\r\n\r\n10:15:02\r\nHallo"));
    ASSERT_EQ(forms::headless().message_boxes.size(), 1);
    EXPECT_TRUE(forms::headless().message_boxes[0].contains(QStringLiteral("Nachricht")));
}

TEST_F(MessagePanel, AStaleMessageFileGoesWhenAStationStarts)
{
    struct Case {
        QDateTime now, written;
        bool stays;
    } cases[] = {
        {{{2026, 3, 10}, {5, 0}}, {{2026, 3, 9}, {20, 0}}, false},
        {{{2026, 3, 10}, {6, 0}}, {{2026, 3, 9}, {23, 0}}, true},
        {{{2026, 3, 10}, {6, 0}}, {{2026, 3, 10}, {1, 0}}, true},
        {{{2026, 3, 10}, {5, 0}}, {{2026, 3, 7}, {22, 0}}, true}, // the rule reads day and hour only
    };
    const QString file = path(QStringLiteral("qzinfo.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toString().toStdString());
        sys::write_all_atomic(file, "\"10:15:02\r\nHallo\"\r\n");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.written, QFileDevice::FileModificationTime));
        f.close();
        set_today(c.now);
        start();
        EXPECT_EQ(sys::exists(file), c.stays);
    }
}

} // namespace

namespace {

// A pipe at the message file's name, a day old, is no message file of the planner's: a start
// leaves it, and a message sent is not appended to it (which would wait for a reader) but
// reported as one that could not be written. The sending runs in a child process, so that a
// hang fails the test.
TEST_F(MessagePanel, APipeAtTheMessageFilesNameStays)
{
    const QByteArray file = QFile::encodeName(path(QStringLiteral("qzinfo.txt")));
    ASSERT_EQ(::mkfifo(file.constData(), 0666), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, {QDateTime(QDate(2026, 3, 9), QTime(20, 0)).toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    set_today(QDateTime(QDate(2026, 3, 10), QTime(5, 0)));
    start();
    const std::optional<QString> told = test::ended_within(20, [this] {
        forms::user::menu(main.mnuex_mess());
        send(QTime(10, 15, 2), QStringLiteral("Hallo"));
        return forms::headless().message_boxes.join(u'\n');
    });
    ASSERT_TRUE(told) << "the sending hung";
    EXPECT_TRUE(told->contains(QStringLiteral("Nachricht"))) << told->toStdString();
    struct stat st;
    EXPECT_TRUE(::lstat(file.constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}

} // namespace

// A program folder shared by the staff of a computer, set up as the README's "Installing for a
// practice" says: two users of its group book and end their sessions, one after the other and,
// in the network edition, at once, and each one's save keeps what the other saved.
#include "installed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using installed::bytes;
using installed::install_into;

constexpr gid_t staff = 61000;              // the staff group
constexpr uid_t anna = 61001, bert = 61002; // each with a group of their own, as users have

class StaffGroup : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs the planner as two other users: needs root";
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + u'/';
        ASSERT_EQ(::chmod(QFile::encodeName(root_).constData(), 0755), 0); // the users pass through
        prefix_ = root_ + QStringLiteral("opt/kolvana/");
        ASSERT_EQ(install_into(prefix_).toStdString(), "");
        // the README's steps for the program folder
        const QString group = QString::number(staff);
        const QList<QStringList> steps{
            {QStringLiteral("chgrp"), QStringLiteral("-R"), group, prefix_},
            {QStringLiteral("chmod"), QStringLiteral("-R"), QStringLiteral("g+rwX"), prefix_},
            {QStringLiteral("find"), prefix_, QStringLiteral("-type"), QStringLiteral("d"), QStringLiteral("-exec"),
             QStringLiteral("chmod"), QStringLiteral("g+s"), QStringLiteral("{}"), QStringLiteral("+")},
        };
        for (const QStringList& step : steps)
            ASSERT_EQ(QProcess::execute(step[0], step.mid(1)), 0) << step.join(u' ').toStdString();
        // the screenshot tool drives the planner's windows as its user would; the users meet in
        // a folder of their own, outside the program folder
        tool_ = root_ + QStringLiteral("screenshot");
        ASSERT_TRUE(QFile::copy(QStringLiteral(SCREENSHOT_TOOL), tool_));
        meet_ = root_ + QStringLiteral("meet/");
        ASSERT_TRUE(QDir().mkdir(meet_));
        ASSERT_EQ(::chmod(QFile::encodeName(meet_).constData(), 0777), 0);
    }

    // The planner as `user` (in the staff group, with the umask most users have) on the
    // installed program folder, running `script` at `now` as station `role`.
    void start(QProcess& p, uid_t user, const QString& role, const QString& now, const QByteArray& script)
    {
        const QString name = QStringLiteral("%1-%2").arg(user).arg(++sessions_);
        QFile f(meet_ + name + QStringLiteral(".txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString home = meet_ + QString::number(user);
        if (!QFileInfo::exists(home)) {
            ASSERT_TRUE(QDir().mkdir(home));
            ASSERT_EQ(::chown(QFile::encodeName(home).constData(), user, gid_t(user)), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
        }
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.remove(QStringLiteral("KOLVANA_QUIT_WHEN_SHOWN"));
        p.setProcessEnvironment(env);
        p.setChildProcessModifier([user] {
            const gid_t groups[] = {staff};
            if (::setgroups(1, groups) != 0 || ::setgid(gid_t(user)) != 0 || ::setuid(user) != 0)
                ::_exit(126);
            ::umask(022);
        });
        p.start(tool_, {QStringLiteral("--form"), QStringLiteral("main"), QStringLiteral("--out"),
                        meet_ + name + QStringLiteral(".png"), QStringLiteral("--program-folder"), prefix_,
                        QStringLiteral("--now"), now, QStringLiteral("--script"), f.fileName(), QStringLiteral("--role"),
                        role});
    }

    // Waits for a session that ends with "Beenden": the tool ends once it has run its script, or
    // when the planner ends first.
    static void ended(QProcess& p)
    {
        ASSERT_TRUE(p.waitForFinished(120000)) << "still running";
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(p.exitCode() == 0 || (p.exitCode() == 1 && err.contains(QStringLiteral("the program ended"))))
            << p.exitCode() << ' ' << err.toStdString();
    }

    void session(uid_t user, const QString& role, const QString& now, const QByteArray& script)
    {
        QProcess p;
        start(p, user, role, now, script);
        ended(p);
    }

    // What in the program folder the staff could not change: every file and folder the planner
    // made is its group's and writable by it (the station file is the administrator's).
    QString not_shared() const
    {
        QStringList odd;
        QDirIterator it(prefix_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName() == QLatin1String("kolvana_station.txt"))
                continue;
            struct stat st;
            if (::lstat(QFile::encodeName(it.filePath()).constData(), &st) != 0 || st.st_gid != staff ||
                !(st.st_mode & S_IWGRP))
                odd << it.filePath().mid(prefix_.size());
        }
        return odd.join(u' ');
    }

    QByteArray week(const char* name) const { return bytes(prefix_ + QStringLiteral("daten/") + QLatin1String(name)); }

    QTemporaryDir dir_;
    QString root_, prefix_, tool_, meet_;
    int sessions_ = 0;
};

// A booking: the first slot row `row` of Monday, the name, "eintragen".
QByteArray book(int row, const char* name)
{
    return "click Label1 " + QByteArray::number(row) + "\ntype Text20 1 " + name + "\nclick Command4 2\n";
}

TEST_F(StaffGroup, TwoUsersOfTheGroupKeepEachOthersAppointments)
{
    // the single-user edition, one after the other; the first start finds no settings file
    const QString monday = QStringLiteral("2026-03-09 10:00");
    session(anna, QStringLiteral("master"), monday, "click nachricht.Command1 1\n" + book(1, "Anna") + "menu mnuende\n");
    session(bert, QStringLiteral("master"), monday, book(5, "Bert") + "menu mnuende\n");
    session(anna, QStringLiteral("master"), monday, book(9, "Anna2") + "menu mnuende\n");
    EXPECT_EQ(week("2026-11_01.tkx"),
              QByteArray("2026,11,1\r\n11,1,480,\"-1Anna\"\r\n11,1,540,\"-1Bert\"\r\n11,1,600,\"-1Anna2\"\r\n"));
    EXPECT_TRUE(QFileInfo::exists(prefix_ + QStringLiteral("tk.ini")));
    EXPECT_TRUE(QFileInfo::exists(prefix_ + QStringLiteral("pwa.key")));
    EXPECT_EQ(not_shared().toStdString(), "");

    // the network edition, both stations at once, each booking before it has seen the other's
    QFile station(prefix_ + QStringLiteral("kolvana_station.txt"));
    ASSERT_TRUE(station.open(QIODevice::WriteOnly));
    station.write("edition=netzversion\n");
    station.close();
    const QString next_monday = QStringLiteral("2026-03-16 10:00");
    const QByteArray meet = meet_.toUtf8();
    QProcess a, b;
    start(a, anna, QStringLiteral("client_anna"), next_monday,
          "touch " + meet + "a_loaded\nwait " + meet + "b_loaded\n" + book(1, "Anna") + "touch " + meet +
              "a_booked\nwait " + meet + "b_booked\nmenu mnuende\n");
    start(b, bert, QStringLiteral("client_bert"), next_monday,
          "touch " + meet + "b_loaded\nwait " + meet + "a_loaded\nwait " + meet + "a_booked\n" + book(5, "Bert") +
              "touch " + meet + "b_booked\nmenu mnuende\n");
    ended(a);
    ended(b);
    EXPECT_EQ(week("2026-12_01.tkx"), QByteArray("2026,12,1\r\n12,1,480,\"-1Anna\"\r\n12,1,540,\"-1Bert\"\r\n"));
    EXPECT_EQ(week("2026-11_01.tkx").count('\n'), 4);
    EXPECT_EQ(not_shared().toStdString(), "");
}

} // namespace

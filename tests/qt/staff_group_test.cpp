// A program folder shared by the staff of a computer, set up with the commands of the README's
// "Installing for a practice": two users of its group book and end their sessions, one after
// the other and, in the network edition, at once, and each one's save keeps what the other
// saved; a user outside the group lists and reads nothing of it.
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
constexpr uid_t guest = 61003;              // an account outside the staff
constexpr gid_t users = 61100;              // a primary group that every account shares, as on some systems

// The README's commands for the staff's group after it is made and its users are in it, as
// they stand there (a line ending in "\" goes on in the next).
QStringList readme_steps()
{
    QFile readme(QStringLiteral(README_FILE));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    QStringList steps;
    bool in_block = false;
    QString step;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
        if (line.trimmed() == QLatin1String("sudo groupadd praxis"))
            in_block = true;
        else if (in_block && !line.startsWith(QLatin1String("    ")))
            break;
        if (!in_block)
            continue;
        step += line.trimmed();
        if (step.endsWith(u'\\')) {
            step.chop(1);
            continue;
        }
        if (!step.startsWith(QLatin1String("sudo groupadd")) && !step.startsWith(QLatin1String("sudo usermod")))
            steps << step;
        step.clear();
    }
    return steps;
}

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
        ASSERT_EQ(readme_steps().size(), 4) << readme_steps().join(u'\n').toStdString();
        readme_steps_for_the_folder();
        // the screenshot tool drives the planner's windows as its user would; the users meet in
        // a folder of their own, outside the program folder
        tool_ = root_ + QStringLiteral("screenshot");
        ASSERT_TRUE(QFile::copy(QStringLiteral(SCREENSHOT_TOOL), tool_));
        meet_ = root_ + QStringLiteral("meet/");
        ASSERT_TRUE(QDir().mkdir(meet_));
        ASSERT_EQ(::chmod(QFile::encodeName(meet_).constData(), 0777), 0);
    }

    // The README's steps for the program folder, run by a shell as root.
    void readme_steps_for_the_folder()
    {
        for (QString step : readme_steps()) {
            step.remove(0, 5); // "sudo "
            step.replace(QStringLiteral("/opt/kolvana"), prefix_.chopped(1));
            step.replace(QStringLiteral("praxis"), QString::number(staff));
            ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), step}), 0) << step.toStdString();
        }
    }

    // The planner as `user` (in the staff group, with the umask 022 most users have, or 077) on
    // the installed program folder, running `script` at `now` as station `role`.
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
        const gid_t primary = shared_primary_group_ ? users : gid_t(user);
        p.setChildProcessModifier([user, primary] {
            const gid_t groups[] = {staff};
            if (::setgroups(1, groups) != 0 || ::setgid(primary) != 0 || ::setuid(user) != 0)
                ::_exit(126);
            ::umask(user == bert ? 077 : 022);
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

    // What in the program folder is not as it should be: every file and folder the planner made
    // is its group's, writable by it and nothing for others; the executable, the help documents
    // and the station file the group may read but not change.
    QString not_shared() const
    {
        QStringList odd;
        QDirIterator it(prefix_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const bool administrators = it.filePath() == prefix_ + it.fileName() &&
                                        (it.fileName() == QLatin1String("kolvana") || it.fileName().endsWith(QLatin1String(".pdf")) ||
                                         it.fileName() == QLatin1String("kolvana_station.txt"));
            struct stat st;
            if (::lstat(QFile::encodeName(it.filePath()).constData(), &st) != 0 || st.st_gid != staff ||
                !(st.st_mode & S_IRGRP) || bool(st.st_mode & S_IWGRP) == administrators ||
                (!administrators && (st.st_mode & S_IRWXO)))
                odd << it.filePath().mid(prefix_.size()) + u' ' + QString::number(st.st_mode & 07777, 8);
        }
        return odd.join(u' ');
    }

    // What of the program folder `guest` lists or reads: the folder, the data folder, and every
    // file in them; the program folder itself where others may pass through it.
    QString seen_by_a_guest() const
    {
        QStringList paths{prefix_, prefix_ + QStringLiteral("daten/")};
        QDirIterator it(prefix_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        QProcess p;
        const gid_t primary = shared_primary_group_ ? users : gid_t(guest);
        p.setChildProcessModifier([primary] {
            const gid_t groups[] = {primary};
            if (::setgroups(1, groups) != 0 || ::setgid(primary) != 0 || ::setuid(guest) != 0)
                ::_exit(126);
        });
        // prints each path it could list or read
        p.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("for p; do if [ -d \"$p\" ]; then ls -a \"$p\"; else cat \"$p\"; fi "
                                           ">/dev/null 2>&1 && echo \"$p\"; done; exit 0"),
                            QStringLiteral("sh")} +
                    paths);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return QStringLiteral("the guest's shell failed");
        if (paths.size() < 5)
            return QStringLiteral("too few files to look at");
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    QByteArray week(const char* name) const { return bytes(prefix_ + QStringLiteral("daten/") + QLatin1String(name)); }

    QTemporaryDir dir_;
    QString root_, prefix_, tool_, meet_;
    int sessions_ = 0;
    bool shared_primary_group_ = false; // the users' and the guest's primary group is `users`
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
    EXPECT_EQ(seen_by_a_guest().toStdString(), "");

    // a week copied in as root, and the README's steps run again: the staff go on with it, the
    // guest reads nothing
    const QString copied = prefix_ + QStringLiteral("daten/2026-13_01.tkx");
    {
        QFile f(copied);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("2026,13,1\r\n13,1,480,\"-1Kopie\"\r\n");
    }
    ASSERT_EQ(::chown(QFile::encodeName(copied).constData(), 0, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(copied).constData(), 0644), 0);
    readme_steps_for_the_folder();
    session(bert, QStringLiteral("master"), QStringLiteral("2026-03-23 10:00"), book(5, "Bert") + "menu mnuende\n");
    EXPECT_EQ(week("2026-13_01.tkx"), QByteArray("2026,13,1\r\n13,1,480,\"-1Kopie\"\r\n13,1,540,\"-1Bert\"\r\n"));
    EXPECT_EQ(not_shared().toStdString(), "");
    EXPECT_EQ(seen_by_a_guest().toStdString(), "");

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
    EXPECT_EQ(seen_by_a_guest().toStdString(), "");
}

// An administrator who left out the g+s line, in a program folder others may pass through: a
// user whose primary group every account shares (and whose umask is 077) books and ends; what the
// planner made is the staff's group's, and an account of that primary group reads nothing of it.
TEST_F(StaffGroup, WithoutGsAnAccountOfAUsersPrimaryGroupReadsNothingThePlannerMade)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), QStringLiteral("find \"$0\" -type d -exec chmod g-s {} + && chmod 0775 \"$0\""),
                                 prefix_}),
              0);
    shared_primary_group_ = true;
    session(bert, QStringLiteral("master"), QStringLiteral("2026-03-09 10:00"),
            "click nachricht.Command1 1\n" + book(1, "Bert") + "menu mnuende\n");
    EXPECT_EQ(week("2026-11_01.tkx"), QByteArray("2026,11,1\r\n11,1,480,\"-1Bert\"\r\n"));
    EXPECT_EQ(not_shared().toStdString(), "");
    EXPECT_EQ(seen_by_a_guest().toStdString(), prefix_.toStdString());
}

} // namespace

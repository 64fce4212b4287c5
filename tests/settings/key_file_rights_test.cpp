// The key files as a user meets them whose rights differ from the file's owner's: one this user
// may not read is told with its place and owner, never taken for a damaged one; a read-only one
// is saved over. Each case runs in a child process as another user.
#include "support/as_user.h"
#include "support/started_program.h"

#include "settings/passwoid.h"
#include "settings/scrambler.h"
#include "settings/station_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace planner;

namespace {

constexpr uid_t starter = 61002, other = 61001;

class KeyFileRights : public test::StartedProgramTest {
protected:
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "starts the program as users other than the files' owner: needs root";
        // every user may work in the program folder; the key file's rights alone decide
        ASSERT_EQ(::chmod(QFile::encodeName(path(QString())).constData(), 0777), 0);
    }

    void put(const QString& name, const QByteArray& bytes, uid_t owner, mode_t mode) const
    {
        sys::write_all_atomic(path(name), bytes);
        const QByteArray file = QFile::encodeName(path(name));
        ASSERT_EQ(::chown(file.constData(), owner, gid_t(owner)), 0);
        ASSERT_EQ(::chmod(file.constData(), mode), 0);
    }

    // The system message boxes shown while `fn` runs: title, a tab and text, one after another.
    static QString boxes_while(const std::function<void()>& fn)
    {
        QString boxes;
        forms::headless().on_message_box = [&](const QString& text, const QString& title) {
            boxes += QStringLiteral("[") + title + QStringLiteral("]\t") + text + u'\n';
        };
        fn();
        forms::headless().on_message_box = nullptr;
        return boxes;
    }
};

QByteArray good_password_file()
{
    return sys::encode_1252(QStringLiteral("\"") + scrambler::scramble(QStringLiteral("15.01.2025 10:00")) +
                            QStringLiteral("\"\r\n\"") + scrambler::scramble(QStringLiteral("Praxis")) +
                            QStringLiteral("\"\r\n"));
}

const QByteArray good_client_file = "\"client1\"\r\n1,\"\"\r\n2,\"1\"\r\n3,\"180\"\r\n";

struct StartCase {
    const char* what;
    const char* role;
    const char* file;
    QByteArray bytes;
    uid_t owner;
    mode_t mode;
    // expected: the start runs on, or ends with this code and a box of this title naming the
    // file and `named_owner`
    bool starts;
    int exit_code;
    const char* title;
    const char* named_owner;
};

// The start as `starter`: what it showed and how it ended.
TEST_F(KeyFileRights, AKeyFileTheStarterMayNotReadIsToldWithItsPlaceAndOwnerAndEndsWithOne)
{
    const StartCase cases[] = {
        {"pwa.key of another user, 0600", "master", "pwa.key", good_password_file(), other, 0600, false, 1,
         "Passwort-Datei nicht lesbar", "61001"},
        {"pwa.key of root, 0600", "master", "pwa.key", good_password_file(), 0, 0600, false, 1,
         "Passwort-Datei nicht lesbar", "root"},
        {"a client key file of another user, 0600", "client1", "client1.key", good_client_file, other, 0600, false, 1,
         "Passwort-Datei nicht lesbar", "61001"},
        {"a damaged pwa.key", "master", "pwa.key", QByteArray("\"geheim\"\r\n"), starter, 0600, false, 0,
         "Zugriff verweigert", nullptr},
        {"a damaged client key file", "client1", "client1.key", QByteArray("\"client1\"\r\n"), starter, 0600, false, 0,
         "Zugriff verweigert", nullptr},
        {"pwa.key of the starter", "master", "pwa.key", good_password_file(), starter, 0600, true, 0, nullptr, nullptr},
        {"pwa.key of another user that all may read", "master", "pwa.key", good_password_file(), other, 0644, true, 0,
         nullptr, nullptr},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path(QStringLiteral("pwa.key")));
        QFile::remove(path(QStringLiteral("client1.key")));
        put(QString::fromLatin1(c.file), c.bytes, c.owner, c.mode);

        const std::optional<QString> seen = test::as_user(starter, [&] {
            station_role_argument() = QString::fromLatin1(c.role);
            const QString boxes = boxes_while([] {
                try {
                    start();
                } catch (const vb::EndProgram&) {
                }
            });
            return QStringLiteral("%1 %2 %3\n")
                       .arg(int(forms::runtime().ended()))
                       .arg(forms::runtime().exit_code())
                       .arg(int(main.loaded()))
                + boxes;
        });
        ASSERT_TRUE(seen.has_value());
        const QString status = seen->section(u'\n', 0, 0), boxes = seen->section(u'\n', 1);
        if (c.starts) {
            EXPECT_EQ(status.toStdString(), "0 0 1");
            EXPECT_TRUE(boxes.isEmpty()) << boxes.toStdString();
            continue;
        }
        EXPECT_EQ(status.section(u' ', 0, 1).toStdString(), "1 " + std::to_string(c.exit_code));
        EXPECT_TRUE(boxes.startsWith(QStringLiteral("[%1]\t").arg(QString::fromUtf8(c.title)))) << boxes.toStdString();
        EXPECT_EQ(boxes.count(u'['), 1) << boxes.toStdString();
        if (c.named_owner) {
            EXPECT_TRUE(boxes.contains(QStringLiteral("\n    ") + QDir::toNativeSeparators(path(QString::fromLatin1(c.file))) + u'\n'))
                << boxes.toStdString();
            EXPECT_TRUE(boxes.contains(QStringLiteral("kann nicht gelesen werden"))) << boxes.toStdString();
            EXPECT_TRUE(boxes.contains(QStringLiteral("Benutzer \"%1\",").arg(QString::fromLatin1(c.named_owner))))
                << boxes.toStdString();
        } else {
            // a damaged file keeps its message
            EXPECT_TRUE(boxes.contains(QStringLiteral("Ihre Passwort-Datei ist beschädigt, - \n\roder wurde manipuliert!")))
                << boxes.toStdString();
        }
    }
}

// After the start-up a key file that can no longer be read is told as at the start, and like a
// damaged one there closes the password dialog: the program runs on and saves.
TEST_F(KeyFileRights, AKeyFileThatCanNoLongerBeReadAfterTheStartUpIsToldAndTheProgramRunsOn)
{
    start();
    ASSERT_FALSE(forms::runtime().ended());
    put(QStringLiteral("pwa.key"), good_password_file(), other, 0600);
    year_records(1, 3, 1, 1) = QStringLiteral("0480-1Meier");
    year_records(1, 3, 0, 0) = QStringLiteral("1"); // the week's dirty mark
    data_changed = -1;
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("daten"))).constData(), 0777), 0);

    const std::optional<QString> seen = test::as_user(starter, [] {
        answer(QStringLiteral("passwoid"), [](forms::Form&) { forms::user::click(passwoid.Command7()); });
        const QString boxes = boxes_while([] { (void)forms::user::menu(main.mnuex_passwort()); });
        const QString after = QStringLiteral("%1 %2\n").arg(int(forms::runtime().ended())).arg(int(passwoid.loaded()));
        (void)forms::user::menu(main.mnuende());
        forms::headless().advance(2000);
        return after + boxes;
    });
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->startsWith(QStringLiteral("0 0\n[Passwort-Datei nicht lesbar]\t"))) << seen->toStdString();
    EXPECT_TRUE(seen->contains(QDir::toNativeSeparators(path(QStringLiteral("pwa.key"))))) << seen->toStdString();
    EXPECT_FALSE(seen->contains(QStringLiteral("Das Programm wird beendet"))) << seen->toStdString();
    EXPECT_TRUE(read_text(QStringLiteral("daten/2025-03_01.tkx")).contains(QStringLiteral("Meier")));
}

// A read-only client key file is saved over where its folder may be written, and keeps its
// mode, as every file the program replaces; where the folder may not be written the save is
// reported as failed and the file stays as it was, its mode too.
TEST_F(KeyFileRights, AReadOnlyClientKeyFileIsSavedWhereItsFolderMayBeWrittenAndKeepsItsMode)
{
    const QString shut = path(QStringLiteral("shut/"));
    ASSERT_TRUE(QDir().mkdir(shut));
    const struct {
        const char* what;
        QString folder;
        mode_t folder_mode;
        bool saved;
    } cases[] = {
        {"a folder the user may write", path(QString()), 0777, true},
        {"a folder the user may not write", shut, 0555, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray folder = QFile::encodeName(c.folder), file = QFile::encodeName(c.folder + "client1.key");
        ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
        sys::write_all_atomic(c.folder + "client1.key", good_client_file);
        ASSERT_EQ(::chown(file.constData(), starter, starter), 0);
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
        ASSERT_EQ(::chown(folder.constData(), starter, starter), 0);
        ASSERT_EQ(::chmod(folder.constData(), c.folder_mode), 0);

        const std::optional<QString> seen = test::as_user(starter, [&] {
            sys::set_program_folder(c.folder);
            station_role() = QStringLiteral("client1");
            passwoid.stored_password = QStringLiteral("neu");
            font_size_code() = QStringLiteral("2");
            screen_format() = QStringLiteral("170");
            passwoid.pw_status.clear();
            errors.clear();
            passwoid.clientschreiben();
            return passwoid.pw_status + u'\n' + (errors.empty() ? QString() : errors[0]);
        });
        ASSERT_TRUE(seen.has_value());
        struct stat st {};
        ASSERT_EQ(::stat(file.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(st.st_uid, starter);
        const QByteArray now = sys::read_all(c.folder + "client1.key");
        if (c.saved) {
            EXPECT_EQ(*seen, QStringLiteral("neu\n"));
            EXPECT_TRUE(now.contains("1,\"" + sys::encode_1252(scrambler::scramble(QStringLiteral("neu"))) + "\""));
            EXPECT_TRUE(now.contains("3,\"170\""));
        } else {
            EXPECT_TRUE(seen->startsWith(u'\n')) << seen->toStdString(); // not counted as written
            EXPECT_TRUE(seen->contains(QStringLiteral("70 pass\\clientschreiben"))) << seen->toStdString();
            EXPECT_EQ(now, good_client_file);
        }
        ::chmod(folder.constData(), 0755);
    }
}

} // namespace

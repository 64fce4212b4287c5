// The key files as a user meets them whose rights differ from the file's owner's, or that cannot
// be read at all: one this user may not read is told with its place, its owner and what to do,
// one whose read fails or that is no file with its place and why, never taken for a damaged one;
// a read-only one is saved over. Each case runs in a child process as another user.
#include "support/as_user.h"
#include "support/started_program.h"

#include "settings/passwoid.h"
#include "settings/scrambler.h"
#include "settings/station_file.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace planner;

namespace {

constexpr uid_t starter = 61002, other = 61001;

// Fixture for the rights cases; each case needs root in the parent, so that it can chown files to
// other users and start the child processes as `starter`.
class KeyFileRights : public test::StartedProgramTest {
protected:
    // The base set-up runs first, and only then the root check, so a skipped run still leaves the
    // fixture as the base class expects.
    void SetUp() override
    {
        StartedProgramTest::SetUp();
        // Both chown to another owner and running a child as `starter` need an effective uid of 0;
        // without it every case is skipped rather than failed.
        if (::geteuid() != 0)
            GTEST_SKIP() << "starts the program as users other than the files' owner: needs root";
        // every user may work in the program folder; the key file's rights alone decide
        ASSERT_EQ(::chmod(QFile::encodeName(path(QString())).constData(), 0777), 0);
    }

    // Writes the file first and only then sets its owner and mode, so that the write cannot be
    // stopped by the rights under test. The group is the owner's uid number: for `starter` that is
    // group 61002, the group that Folder::staff_member gives the program folder.
    void put(const QString& name, const QByteArray& bytes, uid_t owner, mode_t mode) const
    {
        sys::write_all_atomic(path(name), bytes);
        // The encoded local path serves both system calls, since chown and chmod take bytes rather
        // than a QString.
        const QByteArray file = QFile::encodeName(path(name));
        ASSERT_EQ(::chown(file.constData(), owner, gid_t(owner)), 0);
        ASSERT_EQ(::chmod(file.constData(), mode), 0);
    }

    // The system message boxes shown while `fn` runs: title, a tab and text, one after another.
    static QString boxes_while(const std::function<void()>& fn)
    {
        QString boxes;
        // Each box adds one line "[title]\ttext\n", so two boxes give two lines in order;
        // StartCase::box strings are written in this form without the trailing newline.
        forms::headless().on_message_box = [&](const QString& text, const QString& title) {
            boxes += QStringLiteral("[") + title + QStringLiteral("]\t") + text + u'\n';
        };
        fn();
        // The hook is cleared after `fn`, so boxes shown later in the same process are no longer
        // collected.
        forms::headless().on_message_box = nullptr;
        return boxes;
    }
};

// A readable pwa.key: two quoted, scrambled fields with CRLF endings, encoded as Windows-1252. The
// first field is the 16-character stamp "15.01.2025 10:00" with no password after it, and the
// second is the practice name "Praxis".
QByteArray good_password_file()
{
    return sys::encode_1252(QStringLiteral("\"") + scrambler::scramble(QStringLiteral("15.01.2025 10:00")) +
                            QStringLiteral("\"\r\n\"") + scrambler::scramble(QStringLiteral("Praxis")) +
                            QStringLiteral("\"\r\n"));
}

// A readable client key file: the quoted role, then numbered fields. The save test below finds the
// scrambled password in field 1 and the screen format in field 3, and field 1 here is empty.
const QByteArray good_client_file = "\"client1\"\r\n1,\"\"\r\n2,\"1\"\r\n3,\"180\"\r\n";

// What stands at a key file's name; nothing, beside a recall list that tells it was there.
enum class Put { file, pipe, link_to_failing_read, nothing_beside_recalls };

// Who the program folder is: one every user may write, or a staff's folder (group-writable,
// no rights for others) of which the starter is a member, or one of another group that the
// starter owns.
enum class Folder { everyone, staff_member, owner_no_member };

// One start of the program as `starter`: what to put at the key file's name, with which owner and
// rights, in which kind of folder and language, and what the start must end with.
struct StartCase {
    // Shown through SCOPED_TRACE, so a failing EXPECT names its case.
    const char* what;
    // Passed as the station role argument: "master" goes with pwa.key and "client1" with
    // client1.key.
    const char* role;
    const char* file;
    Put put;
    QByteArray bytes;
    // Also used as the group id when the file or pipe is chowned.
    uid_t owner;
    // Used by chmod for a file and by mkfifo for a pipe; for the link to a failing read it is not
    // used.
    mode_t mode;
    Folder folder;
    // True writes kolvana_station.txt with language=eng; false removes that file, so the start
    // runs in German.
    bool english;
    // expected: the start runs on (no box), or ends with this code and the one box `box`, in
    // which %1 stands for the file's path and %2 for the system's text of EIO
    int exit_code;
    const char* box;
};

// The damaged and missing boxes carry no %1; their "\n\r" pairs are part of the expected text and
// must match exactly.
const char* const damaged_de = "[Zugriff verweigert]\tIhre Passwort-Datei ist beschädigt, - \n\roder wurde "
                               "manipuliert!\n\r\n\rSie haben keinen Zugriff !!!\n\r\n\r";
const char* const damaged_en = "[access denied]\tpassword file is corrupted !\n\r\n\r\n\rNo Access !\n\r\n\r";
const char* const missing_de = "[ kein Zugriff]\t       Zugriffsdatei wurde manipuliert\n\r\n\r                    kein "
                               "Zugriff !\n\r\n\rDie Software muss neu installiert werden !      \n\r";
// The owner is named by its number "61001" because the expected text names `other` that way.
// Without staff membership, the advice is to ask an administrator of the staff group or to start
// as one of the staff.
const char* const others_de = "[Passwort-Datei nicht lesbar]\tDie Passwort-Datei\n    %1\nkann nicht gelesen werden: "
                              "sie gehört dem Benutzer \"61001\", und Ihr Benutzerkonto darf sie nicht lesen.\n\n"
                              "Bitte lassen Sie einen Administrator der Gruppe der Praxismitarbeiter das Recht geben, "
                              "diese Datei zu lesen und zu schreiben, oder starten Sie den Terminplaner als ein Benutzer "
                              "der Praxismitarbeiter.\n\nDas Programm wird beendet.";
// Expected when the folder belongs to group 61002 and `starter` is in it. The group's number
// stands both in the text and in the suggested chgrp line, and %1 appears three times.
const char* const staff_de = "[Passwort-Datei nicht lesbar]\tDie Passwort-Datei\n    %1\nkann nicht gelesen werden: "
                             "sie gehört dem Benutzer \"61001\", und Ihr Benutzerkonto darf sie nicht lesen.\n\n"
                             "Sie gehören zur Gruppe \"61002\" der Praxismitarbeiter, der dieser Programmordner gehört. "
                             "Bitte lassen Sie einen Administrator diese Datei der Gruppe mit den Rechten der "
                             "Mitarbeiter geben, wie es die Schritte für die Mitarbeiter in der README tun (\"Installing "
                             "for a practice\"):\n    sudo chgrp 61002 %1\n    sudo chmod g+rw,o= %1\n\n"
                             "Das Programm wird beendet.";
const char* const staff_en = "[password file not readable]\tThe password file\n    %1\ncannot be read: it belongs to the "
                             "user \"61001\", and your account may not read it.\n\nYou belong to the practice staff's "
                             "group \"61002\", whose program folder this is. Please have an administrator give this "
                             "file to that group with the staff's rights, as the README's steps for the staff do "
                             "(\"Installing for a practice\"):\n    sudo chgrp 61002 %1\n    sudo chmod g+rw,o= %1\n\n"
                             "The program ends now.";
const char* const own_de = "[Passwort-Datei nicht lesbar]\tDie Passwort-Datei\n    %1\nkann nicht gelesen werden: sie "
                           "gehört Ihnen, aber ihre Rechte verbieten auch Ihnen, sie zu lesen.\n\nSie können sich die "
                           "Rechte selbst zurückgeben, zum Beispiel mit\n    chmod u+rw %1\n\nDas Programm wird beendet.";
// Differs from own_de only in the suggested chmod, "ug+rw,o=" instead of "u+rw", because the
// folder is the staff's.
const char* const own_staff_de = "[Passwort-Datei nicht lesbar]\tDie Passwort-Datei\n    %1\nkann nicht gelesen werden: "
                                 "sie gehört Ihnen, aber ihre Rechte verbieten auch Ihnen, sie zu lesen.\n\nSie können "
                                 "sich die Rechte selbst zurückgeben, zum Beispiel mit\n    chmod ug+rw,o= %1\n\nDas "
                                 "Programm wird beendet.";
const char* const own_en = "[password file not readable]\tThe password file\n    %1\ncannot be read: it is your own, but "
                           "its rights forbid even you to read it.\n\nYou can give yourself the rights back, for example "
                           "with\n    chmod u+rw %1\n\nThe program ends now.";
// %2 is replaced with strerror(EIO) at comparison time, so the expected text follows the system's
// own wording.
const char* const failing_de = "[Passwort-Datei nicht lesbar]\tDie Passwort-Datei\n    %1\nkann nicht gelesen werden: "
                               "das System meldet \"%2\".\n\nBitte lassen Sie einen Administrator diese Datei und ihren "
                               "Datenträger prüfen.\n\nDas Programm wird beendet.";
const char* const failing_en = "[password file not readable]\tThe password file\n    %1\ncannot be read: the system "
                               "reports \"%2\".\n\nPlease have an administrator check this file and its drive.\n\nThe "
                               "program ends now.";
const char* const pipe_de = "[Passwort-Datei nicht lesbar]\tDie Passwort-Datei\n    %1\nkann nicht gelesen werden: sie "
                            "ist keine Datei, sondern eine benannte Pipe (FIFO).\n\nBitte lassen Sie einen Administrator "
                            "nachsehen; das Programm lässt sie, wo sie ist.\n\nDas Programm wird beendet.";
const char* const pipe_en = "[password file not readable]\tThe password file\n    %1\ncannot be read: it is no file but a "
                            "named pipe (FIFO).\n\nPlease have an administrator look at it; the program leaves it where "
                            "it is.\n\nThe program ends now.";

// The start as `starter`: what it showed and how it ended; what stood at the key file's name
// stays.
TEST_F(KeyFileRights, AKeyFileThatCannotBeReadIsToldWithItsPlaceAndWhyAndARefusedStartEndsWithOne)
{
    // `damaged` is one quoted plain field with no second line, and `damaged_client` is the role
    // line alone; both are readable files whose content is wrong.
    const QByteArray good = good_password_file(), damaged = "\"geheim\"\r\n", client = good_client_file,
                     damaged_client = "\"client1\"\r\n";
    // Short local names keep each row of the table on one or two lines.
    const Put file = Put::file, pipe = Put::pipe, failing = Put::link_to_failing_read;
    const Folder open = Folder::everyone, member = Folder::staff_member, no_member = Folder::owner_no_member;
    // Cases with exit code 0 must show no box and leave the main window loaded. The root-owned
    // case has a null box because its owner name is checked separately below. The last pipe case
    // is 0666 in the staff folder, which shows that a pipe is told as a pipe whoever owns it and
    // whatever its rights.
    const StartCase cases[] = {
        {"pwa.key of another user, 0600", "master", "pwa.key", file, good, other, 0600, open, false, 1, others_de},
        {"a client key file of another user, 0600", "client1", "client1.key", file, client, other, 0600, open, false,
         1, others_de},
        {"pwa.key of root, 0600", "master", "pwa.key", file, good, 0, 0600, open, false, 1, nullptr},
        {"pwa.key of another user, 0600, read by a member of the staff", "master", "pwa.key", file, good, other, 0600,
         member, false, 1, staff_de},
        {"the same in English", "master", "pwa.key", file, good, other, 0600, member, true, 1, staff_en},
        {"a client key file of another user read by a member of the staff", "client1", "client1.key", file, client,
         other, 0600, member, false, 1, staff_de},
        {"pwa.key of another user read by the staff folder's owner, no member", "master", "pwa.key", file, good, other,
         0600, no_member, false, 1, others_de},
        {"the starter's own pwa.key, 0000", "master", "pwa.key", file, good, starter, 0000, open, false, 1, own_de},
        {"the same in English", "master", "pwa.key", file, good, starter, 0000, open, true, 1, own_en},
        {"the starter's own pwa.key, 0000, in the staff's folder", "master", "pwa.key", file, good, starter, 0000,
         member, false, 1, own_staff_de},
        {"the starter's own client key file, 0000", "client1", "client1.key", file, client, starter, 0000, open,
         false, 1, own_de},
        {"pwa.key whose read fails (EIO)", "master", "pwa.key", failing, {}, starter, 0, open, false, 1, failing_de},
        {"the same in English", "master", "pwa.key", failing, {}, starter, 0, open, true, 1, failing_en},
        {"a client key file whose read fails (EIO)", "client1", "client1.key", failing, {}, starter, 0, open, false,
         1, failing_de},
        {"a pipe at pwa.key", "master", "pwa.key", pipe, {}, starter, 0600, open, false, 1, pipe_de},
        {"the same in English", "master", "pwa.key", pipe, {}, starter, 0600, open, true, 1, pipe_en},
        {"another user's pipe at pwa.key", "master", "pwa.key", pipe, {}, other, 0600, open, false, 1, pipe_de},
        {"a pipe at the client key file", "client1", "client1.key", pipe, {}, starter, 0600, open, false, 1, pipe_de},
        {"another user's pipe at the client key file", "client1", "client1.key", pipe, {}, other, 0666, member, false,
         1, pipe_de},
        {"a damaged pwa.key", "master", "pwa.key", file, damaged, starter, 0600, open, false, 1, damaged_de},
        {"the same in English", "master", "pwa.key", file, damaged, starter, 0600, open, true, 1, damaged_en},
        {"a damaged client key file", "client1", "client1.key", file, damaged_client, starter, 0600, open, false, 1,
         damaged_de},
        {"pwa.key missing beside a recall list", "master", "pwa.key", Put::nothing_beside_recalls, {}, starter, 0,
         open, false, 1, missing_de},
        {"pwa.key of the starter", "master", "pwa.key", file, good, starter, 0600, open, false, 0, nullptr},
        {"pwa.key of another user that all may read", "master", "pwa.key", file, good, other, 0644, open, false, 0,
         nullptr},
    };
    // The same program folder serves every case; its owner, group and mode are set per case and
    // reset after each one.
    const QByteArray folder = QFile::encodeName(path(QString()));
    // Each case starts from a folder without pwa.key, client1.key or reco.tkz, so nothing from a
    // previous case decides the outcome.
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromLatin1(c.file), key = path(name);
        const QByteArray key_name = QFile::encodeName(key);
        QFile::remove(path(QStringLiteral("pwa.key")));
        QFile::remove(path(QStringLiteral("client1.key")));
        QFile::remove(path(QStringLiteral("reco.tkz")));
        // Only a recall list is written here, so pwa.key is absent beside it.
        if (c.put == Put::nothing_beside_recalls) {
            sys::write_all_atomic(path(QStringLiteral("reco.tkz")), "\"x\"\r\n");
        } else if (c.put == Put::file) {
            put(name, c.bytes, c.owner, c.mode);
        } else if (c.put == Put::pipe) {
            // mkfifo applies c.mode through the umask, and chown then gives the pipe to c.owner
            // and that uid's group, as put does for files.
            ASSERT_EQ(::mkfifo(key_name.constData(), c.mode), 0);
            ASSERT_EQ(::chown(key_name.constData(), c.owner, gid_t(c.owner)), 0);
        } else {
            // a plain file to fstat whose read at its start fails with EIO
            ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), key));
        }
        // The language is chosen through the station file, so it must be written or removed before
        // each start.
        if (c.english)
            sys::write_all_atomic(path(QStringLiteral("kolvana_station.txt")), "language=eng\r\n");
        else
            QFile::remove(path(QStringLiteral("kolvana_station.txt")));
        // For example, everyone gives root:root 0777; staff_member gives root:61002 02770, so
        // `starter` reaches the folder only through its group; owner_no_member gives starter:61003
        // 02770, a folder that `starter` owns without being in its group.
        const uid_t folder_owner = c.folder == Folder::owner_no_member ? starter : 0;
        const gid_t folder_group = c.folder == Folder::everyone ? 0 : c.folder == Folder::staff_member ? starter : 61003;
        ASSERT_EQ(::chown(folder.constData(), folder_owner, folder_group), 0);
        // 02770 sets the set-group-id bit and denies others everything; 0777 opens the folder to
        // all.
        ASSERT_EQ(::chmod(folder.constData(), c.folder == Folder::everyone ? 0777 : 02770), 0);
        // Recorded with lstat, so a link is compared as the link itself and not as /proc/self/mem.
        // After the start, the inode and mode must be the same, which means nothing was replaced
        // or re-moded.
        struct stat before {};
        const bool there = ::lstat(key_name.constData(), &before) == 0;

        // Runs in a child process as `starter`; the result is empty when that child hangs or
        // fails, which the check after the loop reports.
        const std::optional<QString> seen = test::as_user(starter, [&] {
            // a start that hangs ends here, and the case fails
            ::alarm(20);
            // as a process the user started: /proc/self/mem is its own to open
            ::prctl(PR_SET_DUMPABLE, 1);
            // The role picks which key file the start reads: pwa.key for "master" and client1.key
            // for "client1".
            station_role_argument() = QString::fromLatin1(c.role);
            const QString boxes = boxes_while([] {
                // A refused start ends by throwing vb::EndProgram; catching it lets the child
                // still report the end state and the boxes.
                try {
                    start();
                } catch (const vb::EndProgram&) {
                }
            });
            // First line "ended exit_code main_loaded" as numbers, e.g. "1 1 0" for a refused
            // start or "0 0 1" for one that runs on, followed by the box lines.
            return QStringLiteral("%1 %2 %3\n")
                       .arg(int(forms::runtime().ended()))
                       .arg(forms::runtime().exit_code())
                       .arg(int(main.loaded()))
                + boxes;
        });
        ::chown(folder.constData(), 0, 0);
        ::chmod(folder.constData(), 0777);
        // The rights and the key file are checked even when the child gave no result, so that a
        // hang still shows whether the file was touched.
        EXPECT_TRUE(seen.has_value()) << "the start hung or failed";
        struct stat after {};
        // When nothing stood at the name before, lstat must still fail afterwards; then `after`
        // stays zeroed and equals `before` field by field.
        EXPECT_EQ(::lstat(key_name.constData(), &after) == 0, there);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (!seen)
            continue;
        // section(u'\n', 1) keeps everything after the first line, so every box line stays in
        // `boxes` with its trailing newline.
        const QString status = seen->section(u'\n', 0, 0), boxes = seen->section(u'\n', 1);
        if (c.exit_code == 0) {
            // Not ended, exit code 0, and main window loaded.
            EXPECT_EQ(status.toStdString(), "0 0 1");
            EXPECT_TRUE(boxes.isEmpty()) << boxes.toStdString();
            continue;
        }
        // Only the first two numbers are compared, because a refused start may or may not have
        // loaded the main window.
        EXPECT_EQ(status.section(u' ', 0, 1).toStdString(), "1 " + std::to_string(c.exit_code));
        if (c.box) {
            // %1 becomes the key's path with native separators; %2 becomes the system text of EIO.
            // Rows whose box has no %2 are left unchanged by the second replace.
            const QString box = QString::fromUtf8(c.box)
                                    .replace(QStringLiteral("%1"), QDir::toNativeSeparators(key))
                                    .replace(QStringLiteral("%2"), QString::fromLocal8Bit(std::strerror(EIO)));
            EXPECT_EQ(boxes.toStdString(), box.toStdString() + '\n');
        } else {
            // The root-owned file is matched only by its title and by the owner named "root", not
            // by its full text.
            EXPECT_TRUE(boxes.startsWith(QStringLiteral("[Passwort-Datei nicht lesbar]\t"))) << boxes.toStdString();
            EXPECT_TRUE(boxes.contains(QStringLiteral("Benutzer \"root\","))) << boxes.toStdString();
        }
    }
}

// After the start-up a key file that can no longer be read is told as at the start, and like a
// damaged one there closes the password dialog: the program runs on and saves.
TEST_F(KeyFileRights, AKeyFileThatCanNoLongerBeReadAfterTheStartUpIsToldAndTheProgramRunsOn)
{
    // The program starts as root with the fixture's readable files, and only afterwards is pwa.key
    // given to `other` with 0600.
    start();
    ASSERT_FALSE(forms::runtime().ended());
    put(QStringLiteral("pwa.key"), good_password_file(), other, 0600);
    // A changed week record, marked dirty, with data_changed set, so the end of the program has
    // something to save into daten.
    year_records(1, 3, 1, 1) = QStringLiteral("0480-1Meier");
    year_records(1, 3, 0, 0) = QStringLiteral("1"); // the week's dirty mark
    data_changed = -1;
    // Opens the data folder to every user, so `starter` can save there when the program ends.
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("daten"))).constData(), 0777), 0);

    const std::optional<QString> seen = test::as_user(starter, [] {
        // If the dialog opens at all, it is cancelled with Command7; the check below then finds it
        // not loaded.
        answer(QStringLiteral("passwoid"), [](forms::Form&) { forms::user::click(passwoid.Command7()); });
        const QString boxes = boxes_while([] { (void)forms::user::menu(main.mnuex_passwort()); });
        // Taken right after the menu: "0 0" means the program did not end and the dialog is not
        // loaded.
        const QString after = QStringLiteral("%1 %2\n").arg(int(forms::runtime().ended())).arg(int(passwoid.loaded()));
        (void)forms::user::menu(main.mnuende());
        // Moves the headless clock on by 2000 ms so the timed end of the program runs inside the
        // child.
        forms::headless().advance(2000);
        return after + boxes;
    });
    ASSERT_TRUE(seen.has_value());
    // The program runs on, the dialog is closed, and the first box is the not-readable one.
    EXPECT_TRUE(seen->startsWith(QStringLiteral("0 0\n[Passwort-Datei nicht lesbar]\t"))) << seen->toStdString();
    EXPECT_TRUE(seen->contains(QDir::toNativeSeparators(path(QStringLiteral("pwa.key"))))) << seen->toStdString();
    // The box is the not-readable one but without the start's closing sentence, since the program
    // runs on.
    EXPECT_FALSE(seen->contains(QStringLiteral("Das Programm wird beendet"))) << seen->toStdString();
    // The save after the refused read still wrote the week record.
    EXPECT_TRUE(read_text(QStringLiteral("daten/2025-03_01.tkx")).contains(QStringLiteral("Meier")));
}

// A read-only client key file is saved over where its folder may be written, and keeps its
// mode, as every file the program replaces; where the folder may not be written the save is
// reported as failed and the file stays as it was, its mode too.
TEST_F(KeyFileRights, AReadOnlyClientKeyFileIsSavedWhereItsFolderMayBeWrittenAndKeepsItsMode)
{
    // A second folder that the loop makes read-only for `starter` in the second case.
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
        // The key file path is built by appending, so both folder strings must end in a slash, as
        // path(QString()) and shut do.
        const QByteArray folder = QFile::encodeName(c.folder), file = QFile::encodeName(c.folder + "client1.key");
        // Reset to 0755 before root writes the file, because the previous round may have left the
        // folder at 0555.
        ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
        sys::write_all_atomic(c.folder + "client1.key", good_client_file);
        ASSERT_EQ(::chown(file.constData(), starter, starter), 0);
        // The file is read-only for everyone, including its owner `starter`.
        ASSERT_EQ(::chmod(file.constData(), 0444), 0);
        // The folder is given to `starter` after the file is in place, and only then gets the
        // case's mode, so write rights come from the folder alone.
        ASSERT_EQ(::chown(folder.constData(), starter, starter), 0);
        ASSERT_EQ(::chmod(folder.constData(), c.folder_mode), 0);

        const std::optional<QString> seen = test::as_user(starter, [&] {
            // The save runs against the case's folder instead of the fixture's program folder.
            sys::set_program_folder(c.folder);
            station_role() = QStringLiteral("client1");
            // These values are what clientschreiben writes: the stored password is scrambled into
            // field 1 and the screen format goes into field 3.
            passwoid.stored_password = QStringLiteral("neu");
            font_size_code() = QStringLiteral("2");
            screen_format() = QStringLiteral("170");
            passwoid.pw_status.clear();
            errors.clear();
            passwoid.clientschreiben();
            // Returns pw_status, a newline, and the first error if there is one: "neu\n" for a
            // save with no error.
            return passwoid.pw_status + u'\n' + (errors.empty() ? QString() : errors[0]);
        });
        ASSERT_TRUE(seen.has_value());
        struct stat st {};
        ASSERT_EQ(::stat(file.constData(), &st), 0);
        // Mode 0444 and owner `starter` must hold in both cases, whether the file was replaced or
        // left in place.
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(st.st_uid, starter);
        const QByteArray now = sys::read_all(c.folder + "client1.key");
        if (c.saved) {
            EXPECT_EQ(*seen, QStringLiteral("neu\n"));
            // The password is checked scrambled and in 1252, the same way good_password_file
            // encodes its fields.
            EXPECT_TRUE(now.contains("1,\"" + sys::encode_1252(scrambler::scramble(QStringLiteral("neu"))) + "\""));
            EXPECT_TRUE(now.contains("3,\"170\""));
        } else {
            // An empty pw_status before the newline means the save was not counted as written.
            EXPECT_TRUE(seen->startsWith(u'\n')) << seen->toStdString(); // not counted as written
            // The error entry names clientschreiben; its number is matched literally.
            EXPECT_TRUE(seen->contains(QStringLiteral("70 pass\\clientschreiben"))) << seen->toStdString();
            EXPECT_EQ(now, good_client_file);
        }
        ::chmod(folder.constData(), 0755);
    }
}

} // namespace

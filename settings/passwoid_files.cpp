#include "settings/passwoid.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "platform/system/staff_folder.h"
#include "platform/vb/vb.h"
#include "settings/scrambler.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/tksubs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace planner {

PasswoidForm& passwoid_instance()
{
    static PasswoidForm f;
    return f;
}

PasswoidForm::PasswoidForm() : Form(QStringLiteral("passwoid")) {}

namespace {

// Six line slots (1..6) and a title, German and English.
struct PasswordMessage {
    int number;
    QString de[7];
    QString de_title;
    QString en[7];
    QString en_title;
};

const PasswordMessage& password_message(int number)
{
    static const PasswordMessage table[] = {
        {1,
         {{}, QStringLiteral("Das Passwort muß mindestens"), QStringLiteral("-3-   Zeichen  lang   sein!")},
         QStringLiteral("Zugangsdaten ändern"),
         {{}, QStringLiteral("The password  must be at least "), QStringLiteral("-3-  characters long !")},
         QStringLiteral("access")},
        {4,
         {{}, QStringLiteral("       Zugriffsdatei wurde manipuliert"), {}, QStringLiteral("                    kein Zugriff !"), {},
          QStringLiteral("Die Software muss neu installiert werden !      ")},
         QStringLiteral(" kein Zugriff"),
         {{}, QStringLiteral("     password file has been changed"), {}, QStringLiteral("          no  access !"), {},
          QStringLiteral("The software must be installed new !")},
         QStringLiteral("no access")},
        {5, {{}, QStringLiteral("eingegebenes Passwort ist falsch !")}, QStringLiteral("ID-Prüfung"),
         {{}, QStringLiteral("entered password is wrong !")}, QStringLiteral("ID-check ")},
        {6, {{}, QStringLiteral("Passwort wurde geändert ! ")}, QStringLiteral("ID-Prüfung"),
         {{}, QStringLiteral("password is changed !")}, QStringLiteral("ID check")},
        {7,
         {{}, QStringLiteral("Passwort wurde gelöscht !"), QStringLiteral("Die Software ist jetzt ohne Passwort zugänglich !")},
         QStringLiteral("ID-Prüfung"),
         {{}, QStringLiteral("password is deleted"), QStringLiteral("software is now accessible without password")},
         QStringLiteral("ID check")},
        {9,
         {{}, QStringLiteral("Ihre Passwort-Datei ist beschädigt, - "), QStringLiteral("oder wurde manipuliert!"), {},
          QStringLiteral("Sie haben keinen Zugriff !!!")},
         QStringLiteral("Zugriff verweigert"),
         {{}, QStringLiteral("password file is corrupted !"), {}, {}, QStringLiteral("No Access !")},
         QStringLiteral("access denied")},
    };
    for (const PasswordMessage& m : table)
        if (m.number == number)
            return m;
    static const PasswordMessage none{0, {}, {}, {}, {}};
    return none;
}

// `path` as one word of a shell command.
QString shell_word(const QString& path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    return u'\'' + quoted.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// Why the key file `path`, which is there, could not be read (`error`), and what to do: a file
// this user may not open (its owner named; where it is the user's own, that its rights forbid
// it; a member of the staff is told the administrator's steps), anything but a plain file (what
// it is), or the system's reason. At the start-up it tells that the program ends.
QString unreadable_message(const QString& path, int error, bool ending, bool english)
{
    const QString shown = QDir::toNativeSeparators(path);
    struct stat st {};
    const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
    QString text = english ? QStringLiteral("The password file\n    %1\ncannot be read: ").arg(shown)
                           : QStringLiteral("Die Passwort-Datei\n    %1\nkann nicht gelesen werden: ").arg(shown);
    if (found && !S_ISREG(st.st_mode)) {
        const bool pipe = S_ISFIFO(st.st_mode), socket = S_ISSOCK(st.st_mode);
        text += english ? QStringLiteral("it is no file but %1.\n\nPlease have an administrator look at it; the "
                                         "program leaves it where it is.")
                              .arg(pipe     ? QStringLiteral("a named pipe (FIFO)")
                                   : socket ? QStringLiteral("a socket")
                                            : QStringLiteral("a device"))
                        : QStringLiteral("sie ist keine Datei, sondern %1.\n\nBitte lassen Sie einen "
                                         "Administrator nachsehen; das Programm lässt sie, wo sie ist.")
                              .arg(pipe     ? QStringLiteral("eine benannte Pipe (FIFO)")
                                   : socket ? QStringLiteral("ein Socket")
                                            : QStringLiteral("ein Gerät"));
    } else if (found && (error == EACCES || error == EPERM) && st.st_uid == ::geteuid()) {
        const QString command = QStringLiteral("    chmod %1 %2")
                                    .arg(sys::for_staff(path) ? QStringLiteral("ug+rw,o=") : QStringLiteral("u+rw"),
                                         shell_word(path));
        text += english ? QStringLiteral("it is your own, but its rights forbid even you to read it.\n\nYou can give "
                                         "yourself the rights back, for example with\n")
                        : QStringLiteral("sie gehört Ihnen, aber ihre Rechte verbieten auch Ihnen, sie zu lesen.\n\n"
                                         "Sie können sich die Rechte selbst zurückgeben, zum Beispiel mit\n");
        text += command;
    } else if (found && (error == EACCES || error == EPERM)) {
        const QString owner = sys::user_name(st.st_uid);
        text += english ? QStringLiteral("it belongs to the user \"%1\", and your account may not read it.").arg(owner)
                        : QStringLiteral("sie gehört dem Benutzer \"%1\", und Ihr Benutzerkonto darf sie nicht lesen.")
                              .arg(owner);
        if (const QString group = sys::staff_group_of_member(); !group.isEmpty()) {
            const QString commands = QStringLiteral("    sudo chgrp %1 %2\n    sudo chmod g+rw,o= %2")
                                         .arg(shell_word(group), shell_word(path));
            text += english ? QStringLiteral("\n\nYou belong to the practice staff's group \"%1\", whose program folder "
                                             "this is. Please have an administrator give this file to that group "
                                             "with the staff's rights, as the README's steps for the staff do "
                                             "(\"Installing for a practice\"):\n")
                                  .arg(group)
                            : QStringLiteral("\n\nSie gehören zur Gruppe \"%1\" der Praxismitarbeiter, der dieser "
                                             "Programmordner gehört. Bitte lassen Sie einen Administrator diese Datei "
                                             "der Gruppe mit den Rechten der Mitarbeiter geben, wie es die Schritte "
                                             "für die Mitarbeiter in der README tun (\"Installing for a practice\"):\n")
                                  .arg(group);
            text += commands;
        } else {
            text += english ? QStringLiteral("\n\nPlease have an administrator give the practice staff's group the "
                                             "right to read and write this file, or start the planner as a user of "
                                             "the practice staff.")
                            : QStringLiteral("\n\nBitte lassen Sie einen Administrator der Gruppe der "
                                             "Praxismitarbeiter das Recht geben, diese Datei zu lesen und zu "
                                             "schreiben, oder starten Sie den Terminplaner als ein Benutzer der "
                                             "Praxismitarbeiter.");
        }
    } else {
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        text += english ? QStringLiteral("the system reports \"%1\".\n\nPlease have an administrator check this file "
                                         "and its drive.")
                              .arg(reason)
                        : QStringLiteral("das System meldet \"%1\".\n\nBitte lassen Sie einen Administrator diese "
                                         "Datei und ihren Datenträger prüfen.")
                              .arg(reason);
    }
    if (ending)
        text += english ? QStringLiteral("\n\nThe program ends now.") : QStringLiteral("\n\nDas Programm wird beendet.");
    return text;
}

// A refusal after the start-up: the caller goes on without the key file's content.
struct AccessRefused {};

// Ends the program with `code` (after the start-up: see keep_running_on_refusal).
[[noreturn]] void refuse(int code)
{
    if (passwoid.keep_running_on_refusal)
        throw AccessRefused{};
    forms::end_program(code);
}

// Shows password message 9 or 4 and ends the program with 1: a refused start is no success.
[[noreturn]] void refuse_access(int number)
{
    passwoid.message(number);
    refuse(1);
}

// Tells that the key file `path` cannot be read (`error`) and ends the program with 1.
[[noreturn]] void refuse_unreadable(const QString& path, int error)
{
    const bool english = ui_language == QStringLiteral("eng");
    forms::msgbox(unreadable_message(path, error, !passwoid.keep_running_on_refusal, english),
                  english ? QStringLiteral("password file not readable") : QStringLiteral("Passwort-Datei nicht lesbar"));
    refuse(1);
}

// Runs a reader; a refusal after the start-up sets access_refused.
template <class F>
void refusable(F&& read)
{
    try {
        read();
    } catch (const AccessRefused&) {
        passwoid.access_refused = true;
    }
}

// The quoted fields of a key file in order; nullopt when a field lacks its closing quote or
// anything but line ends and blanks stands between fields.
std::optional<QStringList> quoted_fields(const QString& text)
{
    QStringList fields;
    qsizetype i = 0;
    for (;;) {
        while (i < text.size() && (text[i] == u'\r' || text[i] == u'\n' || text[i] == u' '))
            ++i;
        if (i == text.size())
            return fields;
        if (text[i] != u'"')
            return std::nullopt;
        const qsizetype close = text.indexOf(u'"', i + 1);
        if (close < 0)
            return std::nullopt;
        fields << text.mid(i + 1, close - i - 1);
        i = close + 1;
    }
}

// A key file as read.
struct KeyFile {
    std::optional<QString> text; // nullopt when it is empty, damaged or cannot be read
    int unreadable = 0;          // why it cannot be read; 0 when it was read or is damaged
};

// Reads a key file, never waiting on a pipe at its name. One that is there and cannot be read
// (no permission, an I/O error, not a plain file) is told apart from a damaged one; a folder, a
// link leading nowhere or anything else that cannot be looked at is damaged whatever its rights.
KeyFile read_key_file(const QString& path)
{
    QByteArray bytes;
    const int e = sys::read_plain(path, bytes);
    if (e == 0)
        return {bytes.isEmpty() ? std::nullopt : std::optional<QString>(sys::decode_1252(bytes)), 0};
    struct stat st;
    if (e == EISDIR || e == ENOENT || e == ENOTDIR || ::stat(QFile::encodeName(path).constData(), &st) != 0 ||
        S_ISDIR(st.st_mode))
        return {};
    return {std::nullopt, e};
}

// The three fields of a client key file (password, font size code, screen format) as the
// program writes it: the station line, then the lines 1, 2 and 3 with their quoted field; a
// font size code "0".."3" (or none yet) and a screen format of digits. nullopt otherwise.
std::optional<QStringList> client_fields(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    static const QRegularExpression station(QStringLiteral("^\"[^\"]*\"$"));
    static const QRegularExpression field(QStringLiteral("^([123]),\"([^\"]*)\"$"));
    if (lines.size() != 4 || !station.match(lines[0]).hasMatch())
        return std::nullopt;
    QStringList fields;
    for (int k = 1; k <= 3; ++k) {
        const QRegularExpressionMatch m = field.match(lines[k]);
        if (!m.hasMatch() || m.captured(1).toInt() != k)
            return std::nullopt;
        fields << m.captured(2);
    }
    static const QRegularExpression font(QStringLiteral("^[0-3]?$"));
    static const QRegularExpression format(QStringLiteral("^[0-9]{0,3}$"));
    if (!font.match(fields[1]).hasMatch() || !format.match(fields[2]).hasMatch())
        return std::nullopt;
    return fields;
}

// Something stands at the path: a file, a folder or a link, even a broken one.
bool present(const QString& path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

constexpr int prefix_length = 16;

QString password_path() { return sys::program_folder() + QStringLiteral("pwa.key"); }

} // namespace

void PasswoidForm::message(int& number, const QString& /*extra*/)
{
    const PasswordMessage& m = password_message(number);
    if (m.number == 0)
        return;
    const bool english = ui_language == QStringLiteral("eng");
    QStringList slots;
    for (int i = 1; i <= 6; ++i)
        slots << (english ? m.en[i] : m.de[i]);
    forms::msgbox(slots.join(QStringLiteral("\n\r")), english ? m.en_title : m.de_title);
    number = 1;
}

bool PasswoidForm::is_client() { return vb::left(station_role(), 6) == QStringLiteral("client"); }

QString PasswoidForm::client_key_path()
{
    const QString& role = station_role();
    for (const QChar c : role)
        if (!c.isLetter() && !(c >= u'0' && c <= u'9') && c != u'_' && c != u'-')
            vb::raise(52);
    return sys::program_folder() + role + QStringLiteral(".key");
}

void PasswoidForm::key_make(QString& text, int mode)
{
    if (mode == 1) {
        text = scrambler::scramble(text);
        return;
    }
    const std::optional<QString> plain = scrambler::unscramble(text);
    if (!plain)
        vb::raise(5);
    text = *plain;
}

void PasswoidForm::pwalesen(QString& pw)
{
    access_refused = false;
    if (is_client()) {
        clientlesen(pw);
        return;
    }
    refusable([&] { trap(QStringLiteral(" pass\\pwalesen"), [&] {
        const QString path = password_path();
        // a folder, a broken link or a file that cannot be read is never a first start
        if (!present(path)) {
            if (sys::exists(sys::program_folder() + QStringLiteral("reco.tkz")))
                refuse_access(4);
            // first start: no password
            stored_password.clear();
            practice_name() = QStringLiteral("Praxisname");
            pwaschreiben();
            return;
        }
        // One that cannot be read is told so. Damaged (empty, cut off, shorter than the prefix,
        // not our scrambler's text): no access. A missing second line leaves the practice name
        // empty.
        const KeyFile file = read_key_file(path);
        if (file.unreadable)
            refuse_unreadable(path, file.unreadable);
        const std::optional<QStringList> fields = file.text ? quoted_fields(*file.text) : std::nullopt;
        if (!fields || fields->isEmpty())
            refuse_access(9);
        const std::optional<QString> line1 = scrambler::unscramble(fields->at(0));
        const std::optional<QString> line2 =
            fields->size() > 1 ? scrambler::unscramble(fields->at(1)) : std::optional<QString>(QString());
        if (!line1 || line1->size() < prefix_length || !line2)
            refuse_access(9);

        stored_password = line1->mid(prefix_length);
        Text1().set_text(*line2);
        practice_name() = *line2;
        pw = stored_password;
        string_settings(4) = stored_password;
    }); });
}

void PasswoidForm::pwaschreiben()
{
    if (is_client()) {
        clientschreiben();
        return;
    }
    const bool written = trap(QStringLiteral(" pass\\pwaschreiben"), [&] {
        // The prefix is the settings file's time; before the first settings file, the clock's.
        const QString ini = sys::program_folder() + QStringLiteral("tk.ini");
        const QDateTime time = sys::exists(ini) ? sys::mtime(ini) : cal::now();
        const QString prefix = time.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        sys::RecordWriter w;
        w.write_record({scrambler::scramble(prefix) + scrambler::scramble(stored_password)});
        w.write_record({scrambler::scramble(practice_name())});
        w.commit(password_path());
    });
    if (written)
        pw_status = QStringLiteral("neu");
}

void PasswoidForm::take_shared_password()
{
    const std::optional<QString> text = read_key_file(password_path()).text;
    const std::optional<QStringList> fields = text ? quoted_fields(*text) : std::nullopt;
    if (!fields || fields->size() < 2)
        return;
    const std::optional<QString> line1 = scrambler::unscramble(fields->at(0));
    const std::optional<QString> line2 = scrambler::unscramble(fields->at(1));
    if (!line1 || line1->size() < prefix_length || !line2)
        return;
    stored_password = line1->mid(prefix_length);
    string_settings(4) = stored_password;
    practice_name() = *line2;
}

void PasswoidForm::clientlesen(QString& pw)
{
    refusable([&] { trap(QStringLiteral(" pass\\Clientlesen"), [&] {
        const QString path = client_key_path();
        if (!present(path))
            return;
        // One that cannot be read is told so. Damaged (empty, items missing, password not our
        // scrambler's): no access.
        const KeyFile file = read_key_file(path);
        if (file.unreadable)
            refuse_unreadable(path, file.unreadable);
        if (!file.text)
            refuse_access(9);
        const std::optional<QStringList> fields = client_fields(*file.text);
        if (!fields)
            refuse_access(9);
        const std::optional<QString> password = scrambler::unscramble(fields->at(0));
        if (!password)
            refuse_access(9);

        stored_password = *password;
        pw = stored_password;
        font_size_code() = fields->at(1);
        // below 15 means the smallest format; a format the menu does not offer, the default
        const QString format = fields->at(2);
        screen_format() = TksubsForm::valid_screen_format(vb::val(format) < 15 ? QStringLiteral("15") : format);
    }); });
}

void PasswoidForm::clientschreiben()
{
    const bool written = trap(QStringLiteral(" pass\\clientschreiben"), [&] {
        const QString path = client_key_path();
        sys::RecordWriter w;
        w.write_record({station_role()});
        w.write_record({1, scrambler::scramble(stored_password)});
        w.write_record({2, font_size_code()});
        w.write_record({3, screen_format_to_store()});
        // a read-only key file is replaced as any other file, keeping its mode
        w.commit(path);
    });
    if (!written)
        return;
    pw_status = QStringLiteral("neu");
    settings_changed_mark().clear();
}

} // namespace planner

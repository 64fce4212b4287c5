// Reading the station file.
#include "settings/station_file.h"

#include "platform/system/codec.h"
#include "platform/system/files.h"
#include "store/core/model.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace planner {

namespace {

// The lines of the station file; none when there is no file. A leading UTF-8 byte order mark
// (an editor's) is no part of the first name.
QStringList station_lines()
{
    // the start-up reads it before the settings reader sets program_folder
    // one that cannot be read, or is no plain file, is as none
    const QString path = (program_folder.isEmpty() ? sys::program_folder() : program_folder) + QStringLiteral("kolvana_station.txt");
    const int fd = sys::open_plain(AT_FDCWD, QFile::encodeName(path).constData(), O_RDONLY);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    QByteArray bytes = file.read(64 * 1024);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return sys::decode_1252(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// The names the station file knows, each with the values it understands.
const QList<std::pair<QString, QStringList>>& known_settings()
{
    static const QList<std::pair<QString, QStringList>> known{
        {QStringLiteral("language"), {QStringLiteral("deu"), QStringLiteral("eng")}},
        {QStringLiteral("edition"), {QStringLiteral("netzversion")}},
    };
    return known;
}

} // namespace

QString station_setting(const QString& name)
{
    for (const QString& line : station_lines()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QStringList station_lines_not_understood()
{
    QStringList odd;
    for (const QString& line : station_lines()) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        bool understood = false;
        if (eq > 0)
            for (const auto& [name, values] : known_settings())
                if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    understood = values.contains(line.mid(eq + 1).trimmed(), Qt::CaseInsensitive);
        if (!understood)
            odd << line;
    }
    return odd;
}

QString& station_role_argument()
{
    static QString role;
    return role;
}

bool valid_station_role(const QString& role)
{
    // letter case counts: "Sub" or "SUB" is no sub station and must not run as a master either
    static const QRegularExpression allowed(
        QRegularExpression::anchoredPattern(QStringLiteral("master|sub|client[A-Za-z0-9_-]*")));
    return role.size() <= longest_station_role && allowed.match(role).hasMatch();
}

QString station_role_refused(const QString& role, bool english)
{
    return english ? QStringLiteral("There is no station role \"%1\". A station role is master, sub or client, the "
                                    "last also followed by letters (a to z, A to Z), digits, \"_\" and \"-\" (such "
                                    "as client1), at most %2 characters in all; letter case counts. The program was "
                                    "not started.")
                                 .arg(role, QString::number(longest_station_role))
                   : QStringLiteral("Die Stationsrolle \"%1\" gibt es nicht. Eine Stationsrolle ist master, sub oder "
                                    "client, die letzte auch mit Buchstaben (a bis z, A bis Z), Ziffern, \"_\" und "
                                    "\"-\" dahinter (etwa client1), höchstens %2 Zeichen insgesamt; Groß- und "
                                    "Kleinschreibung werden unterschieden. Das Programm wurde nicht gestartet.")
                         .arg(role, QString::number(longest_station_role));
}

} // namespace planner

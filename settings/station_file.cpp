// Reading the station file.
#include "settings/station_file.h"

#include "platform/system/codec.h"
#include "platform/system/files.h"
#include "store/model.h"

#include <QFile>
#include <QRegularExpression>

namespace planner {

QString station_setting(const QString& name)
{
    // the start-up reads it before the settings reader sets program_folder
    QFile file((program_folder.isEmpty() ? sys::program_folder() : program_folder) + QStringLiteral("kolvana_station.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = sys::decode_1252(file.read(64 * 1024));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

QString& station_role_argument()
{
    static QString role;
    return role;
}

bool valid_station_role(const QString& role)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return allowed.match(role).hasMatch();
}

} // namespace planner

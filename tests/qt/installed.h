#pragma once
// This build folder installed as a practice installs it, for the tests of the install.
#include <QFile>
#include <QProcess>
#include <QString>

namespace installed {

// Installs this build folder into `prefix`, or where an install goes without one (under
// `destdir` when given); "" when it went well.
inline QString install_into(const QString& prefix, const QString& destdir = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--install"), QStringLiteral(KOLVANA_BUILD_DIR)};
    if (!prefix.isEmpty())
        args << QStringLiteral("--prefix") << prefix;
    if (!destdir.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), destdir);
        p.setProcessEnvironment(env);
    }
    p.start(QStringLiteral(CMAKE_COMMAND), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("the install failed: ") + QString::fromUtf8(p.readAll());
    return {};
}

inline QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace installed

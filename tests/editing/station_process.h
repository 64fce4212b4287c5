/*
 * Starts the station program whose path the NETWORK_STATION macro gives as a child process,
 * passing folder, role, seed and operation count as options followed by any extra arguments; the
 * caller owns the returned QProcess.
 */
#pragma once
// The network station process (tests/station/network_station.cpp) started on a program folder.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace stations {

inline QString station_program() { return QStringLiteral(NETWORK_STATION); }

inline std::unique_ptr<QProcess> start_station(const QString& folder, const QString& role, int seed, int ops,
                                               const QStringList& more = {})
{
    auto p = std::make_unique<QProcess>();
    // The child's error output goes straight to this process's error output, while its standard
    // output stays readable through the QProcess.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(station_program(), QStringList{QStringLiteral("--folder"), folder, QStringLiteral("--role"), role,
                                            QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--ops"),
                                            QString::number(ops)}
                                    + more);
    return p;
}

} // namespace stations

#pragma once
// The network station of tests/station (NETWORK_STATION) as a process of its own on a shared
// program folder.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <memory>

namespace planner::test {

inline QString station_program() { return QStringLiteral(NETWORK_STATION); }

// The station with `args`, in `env` when one is given; started through the command `through`
// (a program and its arguments before the station's) when one is given.
inline std::unique_ptr<QProcess> start_station_process(const QStringList& args,
                                                       const QProcessEnvironment& env = QProcessEnvironment(),
                                                       const QStringList& through = {})
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!env.isEmpty())
        p->setProcessEnvironment(env);
    if (through.isEmpty())
        p->start(station_program(), args);
    else
        p->start(through.front(), through.mid(1) + QStringList{station_program()} + args);
    return p;
}

// A station on `folder` as `role` making `ops` changes at random from `seed`; `more`
// arguments, in the environment `env` when one is given.
inline std::unique_ptr<QProcess> start_station(const QString& folder, const QString& role, int seed, int ops,
                                               const QStringList& more = {},
                                               const QProcessEnvironment& env = QProcessEnvironment())
{
    return start_station_process(QStringList{QStringLiteral("--folder"), folder, QStringLiteral("--role"), role,
                                             QStringLiteral("--seed"), QString::number(seed), QStringLiteral("--ops"),
                                             QString::number(ops)}
                                     + more,
                                 env);
}

// A station on `folder` as `role` that books one appointment ("WEEK,DAY,MINUTE,NAME") and
// ends; with `hold` it stops inside its save, after reading the week file and before renaming
// its own over it, makes the file `hold` and waits there until that file is removed.
inline std::unique_ptr<QProcess> station_booking(const QString& folder, const QString& role, const QString& booking,
                                                 const QString& hold = QString())
{
    QStringList args{QStringLiteral("--folder"), folder, QStringLiteral("--role"), role, QStringLiteral("--book"), booking};
    if (!hold.isEmpty())
        args << QStringLiteral("--hold") << hold;
    return start_station_process(args);
}

// True once `path` exists; false after `ms` or when `process` ended first.
inline bool wait_for_file(const QString& path, QProcess& process, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms || process.state() == QProcess::NotRunning || process.waitForFinished(5))
            return false;
    }
    return true;
}

} // namespace planner::test

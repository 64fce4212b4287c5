// The making of the application where Qt may fail to start a platform.
#include "app/platform_start.h"

#include "platform/system/files.h"
#include "settings/station_file.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace platform_start {

namespace {

// The platforms asked for, first to last: -platform (the last one given), else QT_QPA_PLATFORM;
// each without its arguments after ':', as Qt names them.
QStringList platforms_asked(const Asked& asked)
{
    QString names = asked.platform_variable;
    for (qsizetype i = 1; i + 1 < asked.args.size(); ++i)
        if (asked.args[i] == QLatin1String("-platform") || asked.args[i] == QLatin1String("--platform"))
            names = asked.args[i + 1];
    QStringList platforms;
    for (const QString& name : names.split(u';'))
        if (const QString plugin = name.section(u':', 0, 0).trimmed().toLower(); !plugin.isEmpty())
            platforms << plugin;
    return platforms;
}

} // namespace

planner::NoPlatform what_failed(const QList<QtMessage>& messages, const Asked& asked)
{
    static const QRegularExpression plugin(QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    planner::NoPlatform failure;
    QStringList words;
    bool not_found = false, unreached = false;
    for (const QtMessage& m : messages) {
        const QString text = m.text.simplified();
        if (m.type == QtFatalMsg) {
            // the generic one's advice to reinstall is no reason; the platforms it has are worth
            // naming. Any other is the platform's own.
            if (!text.contains(QLatin1String("no Qt platform plugin could be initialized")))
                words << text;
            else if (const qsizetype at = text.indexOf(QLatin1String("Available platform plugins are:")); at >= 0)
                words << text.mid(at);
            continue;
        }
        if (!m.category.startsWith(QLatin1String("qt.qpa"))) {
            // a plugin's own warnings; QStandardPaths' notices are about the runtime folder
            const bool uncategorized = m.category.isEmpty() || m.category == QLatin1String("default");
            if (uncategorized && (m.type == QtWarningMsg || m.type == QtCriticalMsg) &&
                !text.startsWith(QLatin1String("QStandardPaths:")))
                words << text;
            continue;
        }
        words << text;
        if (const QRegularExpressionMatch match = plugin.match(text); match.hasMatch()) {
            if (!failure.not_started.contains(match.captured(2)))
                failure.not_started << match.captured(2);
            not_found = not_found || match.captured(1) == QLatin1String("find");
        }
        unreached = unreached || text.contains(QLatin1String("could not connect to display"));
    }
    failure.qt_says = words.join(QStringLiteral("; "));
    // the one Qt was starting, else the first one asked for that Qt does not name itself
    QString starting = asked.platform_name;
    for (const QString& p : platforms_asked(asked))
        if (starting.isEmpty() && !failure.not_started.contains(p))
            starting = p;
    if (!starting.isEmpty() && !failure.not_started.contains(starting))
        failure.not_started << starting;
    // a platform that is not there is the fault, whatever another one reached
    if (!unreached || not_found)
        return failure;
    failure.display_unreached = true;
    // -display NAME, as the X platform takes it (the last one given)
    for (qsizetype i = 1; i + 1 < asked.args.size(); ++i)
        if (asked.args[i] == QLatin1String("-display") || asked.args[i] == QLatin1String("--display")) {
            failure.display = asked.args[i + 1];
            failure.named_by = QStringLiteral("-display");
        }
    if (failure.display.isEmpty() && !asked.display_variable.isEmpty()) {
        failure.display = asked.display_variable;
        failure.named_by = QStringLiteral("DISPLAY");
    }
    if (failure.display.isEmpty())
        failure.named_by.clear();
    return failure;
}

namespace {

QByteArray one_line(const QString& s) { return s.simplified().toUtf8(); }

// What failed, in the value's second line; the fifth names the platform Qt started where it
// lacks something, else those it could not start.
constexpr char not_started = '0', unreached = '1', no_screen = '2', no_windows = '3';

} // namespace

QByteArray again_value(const planner::NoPlatform& failure, pid_t pid)
{
    using Lacks = planner::NoPlatform::Lacks;
    const char what = failure.display_unreached         ? unreached
                      : failure.lacks == Lacks::screen  ? no_screen
                      : failure.lacks == Lacks::windows ? no_windows
                                                        : not_started;
    const QString platforms = failure.lacks != Lacks::nothing ? failure.started : failure.not_started.join(u' ');
    return QByteArray::number(qint64(pid)) + '\n' + what + '\n' + one_line(failure.display) + '\n' +
           one_line(failure.named_by) + '\n' + one_line(platforms) + '\n' + one_line(failure.qt_says);
}

std::optional<planner::NoPlatform> read_again_value(const QByteArray& value, pid_t pid)
{
    const QList<QByteArray> lines = value.split('\n');
    if (lines.size() != 6 || lines[0] != QByteArray::number(qint64(pid)) || lines[1].size() != 1 ||
        lines[1][0] < not_started || lines[1][0] > no_windows)
        return std::nullopt; // not of this process: from outside
    planner::NoPlatform failure;
    failure.display_unreached = lines[1][0] == unreached;
    if (lines[1][0] == no_screen)
        failure.lacks = planner::NoPlatform::Lacks::screen;
    else if (lines[1][0] == no_windows)
        failure.lacks = planner::NoPlatform::Lacks::windows;
    failure.display = QString::fromUtf8(lines[2]);
    failure.named_by = QString::fromUtf8(lines[3]);
    if (failure.lacks != planner::NoPlatform::Lacks::nothing)
        failure.started = QString::fromUtf8(lines[4]);
    else
        failure.not_started = QString::fromUtf8(lines[4]).split(u' ', Qt::SkipEmptyParts);
    failure.qt_says = QString::fromUtf8(lines[5]);
    return failure;
}

bool station_file_english()
{
    return planner::station_setting(QStringLiteral("language")).compare(QStringLiteral("eng"), Qt::CaseInsensitive) == 0;
}

void say_cannot_start(const planner::NoPlatform& failure)
{
    // the application may be half made: the folder is the executable's
    sys::set_program_folder(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath());
    std::fprintf(stderr, "kolvana: %s\n",
                 qPrintable(planner::command_line_cannot_start(failure, station_file_english())));
    std::fflush(stderr);
}

std::atomic<PlatformStart*> PlatformStart::making_{nullptr};
std::atomic<QtMessageHandler> PlatformStart::earlier_{nullptr};

PlatformStart::PlatformStart(int& argc, char** argv) : argc_(argc), argv_(argv)
{
    for (int i = 0; i < argc; ++i)
        given_ << QString::fromLocal8Bit(argv[i]);
    const QByteArray again = qgetenv(again_variable);
    qunsetenv(again_variable); // nothing the program starts gets it
    failed_before_ = read_again_value(again, ::getpid());
    making_.store(this, std::memory_order_release);
    earlier_.store(qInstallMessageHandler(&PlatformStart::hold_back), std::memory_order_release);
}

PlatformStart::~PlatformStart() { made(); }

void PlatformStart::made()
{
    if (making_.load(std::memory_order_acquire) != this)
        return;
    if (const planner::NoPlatform::Lacks lacking = lacks(); lacking != planner::NoPlatform::Lacks::nothing) {
        planner::NoPlatform failure = what_failed(held_messages(), asked());
        failure.lacks = lacking;
        failure.started = QGuiApplication::platformName();
        failure.not_started.clear(); // those not found before it are not named
        run_again(failure);
    }
    std::vector<Held> held;
    {
        std::lock_guard lock(mutex_);
        held.swap(held_);
        making_.store(nullptr, std::memory_order_release);
    }
    const QtMessageHandler earlier = earlier_.load(std::memory_order_acquire);
    qInstallMessageHandler(earlier);
    for (const Held& h : held) {
        const auto text = [](const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; };
        const QMessageLogContext context(text(h.file), h.line, text(h.function), text(h.category));
        if (earlier)
            earlier(h.type, context, h.message);
    }
}

void PlatformStart::hold_back(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (PlatformStart* m = making_.load(std::memory_order_acquire)) {
        if (type == QtFatalMsg) {
            QList<QtMessage> seen = m->held_messages();
            seen.append({type, QString::fromUtf8(context.category), message});
            m->run_again(what_failed(seen, m->asked()));
        }
        const auto copy = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
        std::lock_guard lock(m->mutex_);
        if (making_.load(std::memory_order_relaxed) == m) {
            m->held_.push_back(
                {type, copy(context.file), copy(context.function), copy(context.category), context.line, message});
            return;
        }
    }
    // made meanwhile
    if (const QtMessageHandler earlier = earlier_.load(std::memory_order_acquire))
        earlier(type, context, message);
}

planner::NoPlatform::Lacks PlatformStart::lacks()
{
    using Lacks = planner::NoPlatform::Lacks;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Lacks::nothing; // no application that shows windows
    if (QGuiApplication::screens().isEmpty())
        return Lacks::screen; // the first window would abort the program
    // these draw raster windows wherever they start; on X the window below costs a few round
    // trips to the server
    static const QStringList raster{QStringLiteral("xcb"), QStringLiteral("wayland"), QStringLiteral("offscreen"),
                                    QStringLiteral("minimal"), QStringLiteral("vnc")};
    if (raster.contains(QGuiApplication::platformName()))
        return Lacks::nothing;
    // A window of the program's kind, never shown: a platform that cannot draw it says so (about
    // its surface type) or makes none.
    std::size_t before = 0;
    {
        std::lock_guard lock(mutex_);
        before = held_.size();
    }
    QWindow probe;
    probe.setSurfaceType(QSurface::RasterSurface);
    probe.create();
    bool shows = probe.handle() != nullptr;
    std::lock_guard lock(mutex_);
    for (std::size_t i = before; i < held_.size(); ++i)
        shows = shows && !held_[i].message.contains(QLatin1String("surfaceType"));
    return shows ? Lacks::nothing : Lacks::windows;
}

QList<QtMessage> PlatformStart::held_messages()
{
    QList<QtMessage> seen;
    std::lock_guard lock(mutex_);
    for (const Held& h : held_)
        seen.append({h.type, h.category ? QString::fromUtf8(h.category->c_str()) : QString(), h.message});
    return seen;
}

Asked PlatformStart::asked() const
{
    return {given_, qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("QT_QPA_PLATFORM"),
            QGuiApplication::platformName()};
}

void PlatformStart::run_again(const planner::NoPlatform& failure)
{
    if (failed_before_) {
        // the offscreen platform failed too: what failed first is what keeps the windows away
        say_cannot_start(*failed_before_);
        std::_Exit(1);
    }
    // The arguments as Qt has left them: it took out its own options and those of the
    // platform that failed (such as -display NAME), as it does where that platform starts, so
    // the next run reads the same rest. A -platform that failed is taken out too; the one added
    // here is the only one left.
    std::vector<char*> argv(argv_, argv_ + argc_);
    std::string platform = "-platform", offscreen = "offscreen";
    argv.push_back(platform.data());
    argv.push_back(offscreen.data());
    argv.push_back(nullptr);
    ::setenv(again_variable, again_value(failure, ::getpid()).constData(), 1);
    ::execv("/proc/self/exe", argv.data());
    say_cannot_start(failure);
    std::_Exit(1);
}

} // namespace platform_start

#pragma once
// The making of the application, where Qt may fail to start a platform (no display, one that
// cannot be reached, a platform that cannot be loaded or started). Qt ends the program with a
// fatal message there, or starts a platform that has no screen or cannot show the program's
// windows; instead the program runs itself again on the offscreen platform, telling that run
// what failed, and that run reads the command line as any run does: the help and a refusal are
// told, a start as a station says what could not be started.
#include "settings/command_line.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace platform_start {

// A message Qt gave while the application was being made.
struct QtMessage {
    QtMsgType type = QtDebugMsg;
    QString category;
    QString text;
};

// Where Qt was asked to start a platform, and the one it had started when it failed.
struct Asked {
    QStringList args;          // the command line as given (before Qt took its options out)
    QString display_variable;  // DISPLAY
    QString platform_variable; // QT_QPA_PLATFORM
    QString platform_name;     // QGuiApplication::platformName() then: "" before one is loaded
};

// What failed, from Qt's messages while it tried to start a platform.
planner::NoPlatform what_failed(const QList<QtMessage>& messages, const Asked& asked);

// The variable that tells the run the program makes of itself what failed in the run before;
// it counts only in a process of the same process id (a run that execv() made).
inline constexpr const char* again_variable = "KOLVANA_PLATFORM_FAILED";
QByteArray again_value(const planner::NoPlatform& failure, pid_t pid);
std::optional<planner::NoPlatform> read_again_value(const QByteArray& value, pid_t pid);

// The station file's language, the only thing read of the program folder before the command
// line is taken.
bool station_file_english();

// Prints the line of a start that cannot show its windows, in the station file's language.
void say_cannot_start(const planner::NoPlatform& failure);

// Lives while QApplication is being made. Qt's messages meanwhile are held back and passed on
// once it is made (`made`); a fatal one runs the program again on the offscreen platform, and
// so does a platform made without a screen or that cannot show the program's windows.
class PlatformStart {
public:
    // `argc` and `argv` are those QApplication is made with.
    PlatformStart(int& argc, char** argv);
    ~PlatformStart();
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

    // The application is made: unless its platform cannot show the program's windows, Qt's
    // messages go where they went before, those held back first.
    void made();

    // In the run the program made of itself: what the run before could not start.
    const std::optional<planner::NoPlatform>& failed_before() const { return failed_before_; }

private:
    static void hold_back(QtMsgType type, const QMessageLogContext& context, const QString& message);
    planner::NoPlatform::Lacks lacks();
    QList<QtMessage> held_messages();
    Asked asked() const;
    [[noreturn]] void run_again(const planner::NoPlatform& failure);

    struct Held {
        QtMsgType type;
        std::optional<std::string> file, function, category;
        int line;
        QString message;
    };

    // The one being made, and where Qt's messages went before it; Qt's threads read both in the
    // message handler.
    static std::atomic<PlatformStart*> making_;
    static std::atomic<QtMessageHandler> earlier_;

    int& argc_;
    char** argv_;
    QStringList given_;
    std::optional<planner::NoPlatform> failed_before_;
    std::mutex mutex_;
    std::vector<Held> held_;
};

} // namespace platform_start

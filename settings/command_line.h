#pragma once
// The command line of the planner and of the tools that start its windows: --role NAME (or
// --role=NAME), -h or --help, and a tool's own options. Anything else is refused, never
// ignored: a spelling that looks right must not run a master that shows every name.
#include <QCommandLineOption>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace planner {

struct CommandLine {
    enum class Outcome { run, help, refused };
    enum class Fault {
        none,
        unknown,       // an option the program does not know (or a value given to --help)
        no_value,      // an option without its value
        not_an_option, // a word that is no option
        twice,         // the role given more than once
        role,          // a role of no known form
    };
    Outcome outcome = Outcome::run;
    Fault fault = Fault::none;
    QString given;                 // what was refused, as it stands
    QString role;                  // the role given; "" when none was (a master)
    QHash<QString, QString> values; // a tool's own options: the first name, and the last value
};

// Reads `args` (the program first, Qt's own options already taken out by QApplication).
// `tool_options` are a tool's own options, each with a value.
CommandLine read_command_line(const QStringList& args, const QList<QCommandLineOption>& tool_options = {});

// The message that refuses the command line: it names what was given and what the program takes.
QString command_line_refused(const CommandLine& line, bool english);

// What kept Qt from starting a platform, as the run that failed saw it.
struct NoPlatform {
    // what the platform Qt started lacks: a screen, or windows of the program's kind
    enum class Lacks { nothing, screen, windows };
    QStringList not_started;        // the platforms Qt could not start, as it names them
    QString started;                // with `lacks`: the platform Qt started
    bool display_unreached = false; // Qt could not connect to a display
    Lacks lacks = Lacks::nothing;
    QString display;                // the display it could not reach; "" where none was named
    QString named_by;               // what named it: "-display" or "DISPLAY"
    QString qt_says;                // Qt's own words on what failed
};

// The line of a start as a station where Qt could not start a platform: the display that could
// not be reached (none at all: a text console), or the platform with Qt's words (also one that
// Qt starts, but without a screen or unable to show the program's windows).
QString command_line_cannot_start(const NoPlatform& failure, bool english);

// The planner's usage for --help, German and then English; `program_folder` ends with '/'.
QString command_line_usage(const QString& program_folder);

} // namespace planner

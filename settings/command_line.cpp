// Reading the command line.
#include "settings/command_line.h"

#include "settings/station_file.h"

#include <QCommandLineParser>

namespace planner {

namespace {

// One name serves both to declare the option and to read its values.
const QString role_name = QStringLiteral("role");

// The first argument the parser would not take, and why. The parser tells only an option's
// name without its dashes ("-role" gives "r", "o", "l", "e"), so the arguments are walked as it
// walks them to name the one given.
CommandLine not_understood(const QStringList& args, const QList<QCommandLineOption>& options)
{
    // An option is found by any of its names, short or long.
    const auto find = [&](const QString& name) -> const QCommandLineOption* {
        for (const QCommandLineOption& o : options)
            if (o.names().contains(name))
                return &o;
        return nullptr;
    };
    // A refusal built here carries no role and no tool values.
    const auto refused = [](CommandLine::Fault fault, const QString& given) {
        return CommandLine{CommandLine::Outcome::refused, fault, given, {}, {}};
    };
    // Starts at 1 because args[0] is the program.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Everything after "--" is positional, so the first word after it is named. A bare "--" at
        // the end passes this walk.
        if (a == QLatin1String("--")) {
            if (i + 1 < args.size())
                return refused(CommandLine::Fault::not_an_option, args[i + 1]);
            break;
        }
        // The name lies between "--" and any "=": "--role=x" looks up "role". A flag given a
        // value, such as "--help=1", counts as unknown.
        if (a.startsWith(QLatin1String("--"))) {
            const qsizetype eq = a.indexOf(u'=');
            const QCommandLineOption* o = find(eq < 0 ? a.mid(2) : a.mid(2, eq - 2));
            if (!o || (o->valueName().isEmpty() && eq >= 0))
                return refused(CommandLine::Fault::unknown, a);
            // An option that takes a value, given without "=", consumes the next argument. A final
            // "--role" therefore gives no_value.
            if (!o->valueName().isEmpty() && eq < 0 && ++i >= args.size())
                return refused(CommandLine::Fault::no_value, a);
        } else if (a.startsWith(u'-') && a.size() > 1) {
            // short options are compacted ("-hh"); none takes a value
            for (const QChar c : a.mid(1)) {
                // Each character after "-" is looked up as a short option. "-role" fails at 'r',
                // and the whole "-role" is named. A short option that takes a value is also
                // refused here.
                const QCommandLineOption* o = find(QString(c));
                if (!o || !o->valueName().isEmpty())
                    return refused(CommandLine::Fault::unknown, a);
            }
        } else {
            // A word without a dash, or a lone "-", is named as not an option.
            return refused(CommandLine::Fault::not_an_option, a);
        }
    }
    // If the walk finds nothing to blame, all the arguments after the program, joined by spaces,
    // are named as unknown.
    return refused(CommandLine::Fault::unknown, args.mid(1).join(u' '));
}

} // namespace

CommandLine read_command_line(const QStringList& args, const QList<QCommandLineOption>& tool_options)
{
    QList<QCommandLineOption> options{
        QCommandLineOption(role_name, QString(), QStringLiteral("NAME")),
        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}),
    };
    options += tool_options;
    QCommandLineParser parser;
    // With compacted short options, "-role" is read as -r -o -l -e and refused, rather than being
    // taken as --role.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    // Options after a positional word are still parsed, so a stray word cannot hide them.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions(options);
    // The parser's own error does not name the argument, so the walk above finds it.
    if (!parser.parse(args))
        return not_understood(args, options);

    CommandLine line;
    // The lambda fills the shared line and returns a copy of it. A role read before the refusal
    // stays in that copy.
    const auto refuse = [&line](CommandLine::Fault fault, const QString& given) {
        line.outcome = CommandLine::Outcome::refused;
        line.fault = fault;
        line.given = given;
        return line;
    };
    // Only the first positional word is named.
    if (!parser.positionalArguments().isEmpty())
        return refuse(CommandLine::Fault::not_an_option, parser.positionalArguments().front());
    // --help is answered before the role is checked, so a bad role given beside --help still shows
    // the help.
    if (parser.isSet(QStringLiteral("help"))) {
        line.outcome = CommandLine::Outcome::help;
        return line;
    }
    const QStringList roles = parser.values(role_name);
    // Both values are quoted in the message: "--role a --role=b" becomes "a", "b" once the message
    // adds its outer quotes.
    if (roles.size() > 1)
        return refuse(CommandLine::Fault::twice, roles.join(QStringLiteral("\", \"")));
    if (!roles.isEmpty()) {
        line.role = roles.front();
        if (!valid_station_role(line.role))
            return refuse(CommandLine::Fault::role, line.role);
    }
    // A repeated tool option keeps only its last value, stored under its first name. Only the role
    // is refused when given twice.
    for (const QCommandLineOption& o : tool_options)
        if (parser.isSet(o))
            line.values.insert(o.names().front(), parser.values(o).back());
    return line;
}

QString command_line_refused(const CommandLine& line, bool english)
{
    using Fault = CommandLine::Fault;
    // The rules for a role's form belong to the station file code, so its message is used as it
    // stands.
    if (line.fault == Fault::role)
        return station_role_refused(line.given, english);
    struct Text {
        const char* de;
        const char* en;
    };
    // Fault none, unknown and not_an_option all take the third text.
    const Text what = line.fault == Fault::no_value
                          ? Text{"Nach \"%1\" fehlt die Angabe dazu.", "\"%1\" is not followed by its value."}
                      : line.fault == Fault::twice
                          ? Text{"Die Stationsrolle ist mehr als einmal angegeben (\"%1\").",
                                 "The station role is given more than once (\"%1\")."}
                          : Text{"Die Angabe \"%1\" auf der Befehlszeile kennt das Programm nicht.",
                                 "The program does not know \"%1\" on its command line."};
    // one option a line, and short lines: a box breaks a line after a "-" too
    const QString takes =
        english ? QStringLiteral("kolvana takes only these:\n"
                                 "    --role NAME  or  --role=NAME\n"
                                 "        the station role: master, sub or client, after client\n"
                                 "        also letters a to z, A to Z, digits, \"_\" and \"-\"\n"
                                 "        (such as client1), at most %1 characters in all\n"
                                 "    -h  or  --help\n"
                                 "The program was not started.")
                : QStringLiteral("kolvana nimmt nur diese Angaben:\n"
                                 "    --role NAME  oder  --role=NAME\n"
                                 "        die Stationsrolle: master, sub oder client, hinter client\n"
                                 "        auch Buchstaben a bis z, A bis Z, Ziffern, \"_\" und \"-\"\n"
                                 "        (etwa client1), höchstens %1 Zeichen insgesamt\n"
                                 "    -h  oder  --help\n"
                                 "Das Programm wurde nicht gestartet.");
    // given is placed into the first text before the two texts are joined, so a "%1" typed on the
    // command line is not replaced by the length.
    return QString::fromUtf8(english ? what.en : what.de).arg(line.given) + u' ' + takes.arg(longest_station_role);
}

QString command_line_cannot_start(const NoPlatform& failure, bool english)
{
    // When no display was named at all, the message blames both environment variables.
    if (failure.display_unreached && failure.display.isEmpty())
        return english ? QStringLiteral("The program needs a display: neither DISPLAY nor WAYLAND_DISPLAY names one it "
                                        "can reach. Start it from the desktop.")
                       : QStringLiteral("Das Programm braucht eine Anzeige: weder DISPLAY noch WAYLAND_DISPLAY nennt "
                                        "eine, die es erreicht. Starten Sie es vom Desktop aus.");
    if (failure.display_unreached)
        return (english ? QStringLiteral("The program cannot reach the display \"%1\" named by %2. Start it from the "
                                         "desktop.")
                        : QStringLiteral("Das Programm erreicht die Anzeige \"%1\" nicht, die %2 nennt. Starten Sie es "
                                         "vom Desktop aus."))
            .arg(failure.display, failure.named_by);
    const QString started = u'"' + failure.started + u'"';
    // Gives "xcb", "wayland" for two platforms; with none, the text is just "".
    const QString not_started = u'"' + failure.not_started.join(QStringLiteral("\", \"")) + u'"';
    QString text;
    // A platform that started but lacks a screen or windows is reported before any list of
    // platforms that failed.
    if (failure.lacks == NoPlatform::Lacks::screen)
        text = (english ? QStringLiteral("The program cannot show its windows: Qt starts the platform %1, but it has no "
                                         "screen.")
                        : QStringLiteral("Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform %1, "
                                         "aber sie hat keinen Bildschirm."))
                   .arg(started);
    else if (failure.lacks == NoPlatform::Lacks::windows)
        text = (english ? QStringLiteral("The program cannot show its windows: Qt starts the platform %1, but it cannot "
                                         "show the program's windows.")
                        : QStringLiteral("Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform %1, "
                                         "aber sie kann die Fenster des Programms nicht zeigen."))
                   .arg(started);
    else if (failure.not_started.isEmpty())
        text = english ? QStringLiteral("The program cannot show its windows: Qt cannot start a platform.")
                       : QStringLiteral("Das Programm kann seine Fenster nicht zeigen: Qt startet keine Plattform.");
    else
        text = (english ? QStringLiteral("The program cannot show its windows: Qt cannot start the platform %1.")
                        : QStringLiteral("Das Programm kann seine Fenster nicht zeigen: Qt startet die Plattform %1 "
                                         "nicht."))
                   .arg(not_started);
    // Qt's own words are added after any of the texts above.
    if (!failure.qt_says.isEmpty())
        text += QStringLiteral(" Qt: ") + failure.qt_says;
    return text;
}

QString command_line_usage(const QString& program_folder)
{
    const QString station_file = program_folder + QStringLiteral("kolvana_station.txt");
    // The multi-argument arg puts the station file's path in %1 and the role length in %2. It does
    // not rescan what it inserts, so a "%" in the path stays as it is.
    return QStringLiteral(
               "Aufruf: kolvana [--role NAME]\n"
               "  --role NAME, --role=NAME  die Rolle dieser Station, ohne Angabe master:\n"
               "                            master, sub (zeigt die Namen gebuchter Termine\n"
               "                            nicht) oder client, auch mit Buchstaben\n"
               "                            (a bis z, A bis Z), Ziffern, \"_\" und \"-\" dahinter\n"
               "                            (etwa client1; dessen Schlüsseldatei ist\n"
               "                            client1.key), höchstens %2 Zeichen insgesamt;\n"
               "                            Groß- und Kleinschreibung werden unterschieden\n"
               "  -h, --help                zeigt diese Hilfe, ohne das Programm zu starten\n"
               "Dazu die Optionen von Qt, etwa -platform und -display (-style ändert die\n"
               "Fenster des Programms nicht). Jede andere Angabe wird abgewiesen.\n"
               "Das Programmverzeichnis ist das Verzeichnis des Programms, die Termine liegen\n"
               "in dessen Unterverzeichnis daten/. Die Stationsdatei\n"
               "  %1\n"
               "(eine Zeile name=wert je Einstellung, vom Programm nie geschrieben) legt fest:\n"
               "  edition=netzversion  die Netzversion: mehrere Stationen teilen das\n"
               "                       Programmverzeichnis\n"
               "  language=eng         die englische Oberfläche\n"
               "\n"
               "Usage: kolvana [--role NAME]\n"
               "  --role NAME, --role=NAME  this station's role, master when none is given:\n"
               "                            master, sub (does not show the names of booked\n"
               "                            appointments) or client, also followed by letters\n"
               "                            (a to z, A to Z), digits, \"_\" and \"-\" (such as\n"
               "                            client1, whose key file is client1.key),\n"
               "                            at most %2 characters in all; letter case counts\n"
               "  -h, --help                shows this help without starting the program\n"
               "Qt's own options are taken too, such as -platform and -display (-style does\n"
               "not change the program's windows). Anything else is refused.\n"
               "The program folder is the program's own folder; the appointments are kept in\n"
               "its subfolder daten/. The station file\n"
               "  %1\n"
               "(one line name=value for each setting, never written by the program) sets:\n"
               "  edition=netzversion  the network edition: several stations share the\n"
               "                       program folder\n"
               "  language=eng         the English user interface\n")
        .arg(station_file, QString::number(longest_station_role));
}

} // namespace planner

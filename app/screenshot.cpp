// Renders a window offscreen to a PNG:
//   screenshot --form NAME --out file.png [--program-folder DIR] [--now "yyyy-mm-dd hh:mm"]
//              [--script FILE] [--role NAME]   (also --name=VALUE)
// A script holds one gesture a line, on the shown window or on "Form.Control":
//   click C [i]   dblclick C [i]   rightclick C [i]   type C [i] text   key C [i] code
//   choose C [i] n   mark C [i] n   pickdate C [i] yyyy-mm-dd   menu C [i]   move C [i]
//   drive C [i] root   folder C [i] path   show FORM   close FORM   grab FORM   advance ms
//   touch FILE (creates it)   wait FILE (goes on once it exists; two processes take turns)
// Each line runs from a timer of the event loop, so a modal window that a gesture opens
// keeps its own loop while the script goes on inside it.
#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "qt/frontend.h"
#include "qt/window.h"
#include "store/core/model.h"
#include "settings/command_line.h"
#include "settings/station_file.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process at once with _Exit, after flushing stderr, so no destructor or event loop runs.
// The default code 2 marks a bad command line or script line; callers pass 1 for failures while
// the script runs, such as a wait that times out or a window that cannot be saved.
[[noreturn]] void fail(const QString& message, int code = 2)
{
    std::fprintf(stderr, "screenshot: %s\n", qPrintable(message));
    std::fflush(stderr);
    std::_Exit(code);
}

// Case-insensitive search of the runtime's forms: the first match is returned, and null when none
// matches.
forms::Form* find_form(const QString& name)
{
    for (forms::Form* f : forms::runtime().forms())
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

// Plays the script's lines one at a time, each from its own timer, then saves the target window as
// a PNG. form_ is where unqualified control names are looked up; target_ starts as that form and
// changes only through grab.
class Script {
public:
    Script(qtfe::QtFrontEnd& fe, forms::Form& form, QString out, QStringList lines)
        : fe_(fe), form_(&form), target_(&form), out_(std::move(out)), lines_(std::move(lines))
    {
    }

    void step()
    {
        // Blank lines and lines starting with # are skipped, so the line read below always has at
        // least one word and w[0] exists.
        while (pos_ < lines_.size() && (lines_[pos_].trimmed().isEmpty() ||
                                        lines_[pos_].trimmed().startsWith(QLatin1Char('#'))))
            ++pos_;
        if (pos_ == lines_.size()) {
            finish();
            return;
        }
        const QString line = lines_[pos_++].trimmed();
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A wait whose file is missing retries the same line every 50 ms. The timer starts on the
        // first try and is reset only once a line goes ahead, so the 120 s limit counts the whole
        // wait.
        if (w[0] == QLatin1String("wait") && !QFile::exists(w.value(1))) {
            if (!waiting_.isValid())
                waiting_.start();
            if (waiting_.elapsed() > 120000)
                fail(QStringLiteral("waited too long: ") + line, 1);
            // Steps back onto the wait line so the retry reads it again.
            --pos_;
            QTimer::singleShot(50, [this] { step(); });
            return;
        }
        waiting_.invalidate();
        int delay = 0;
        // The milliseconds go to cal::advance_ms and are also the delay before the next line, so
        // advance 500 holds the script for half a second of real time.
        if (w[0] == QLatin1String("advance")) {
            delay = number(w.value(1), line);
            cal::advance_ms(delay);
        }
        // The next line is due before this one runs: a modal loop opened here runs it.
        QTimer::singleShot(delay, [this] { step(); });
        run(line, w);
    }

private:
    // The whole word must parse as an int. A word past the end of the line comes back empty and
    // fails too, with code 2.
    int number(const QString& s, const QString& line) const
    {
        bool ok = false;
        const int n = s.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("a number is missing: ") + line);
        return n;
    }

    // The control named by w[1] (and its index when it is an array); `next` gets the
    // position of the first word after it.
    forms::Control& control(const QStringList& w, const QString& line, int& next) const
    {
        QString name = w.value(1);
        forms::Form* f = form_;
        // Only a dot after at least one character splits off a form name; that form must exist.
        if (const int dot = int(name.indexOf(QLatin1Char('.'))); dot > 0) {
            f = find_form(name.left(dot));
            if (!f)
                fail(QStringLiteral("no window ") + name.left(dot));
            name = name.mid(dot + 1);
        }
        bool array = false;
        // A name counts as an array when any control of that name has an index of 0 or more. Then
        // the word after the name is the index: click Cmd 2 takes index 2 with next = 3, while
        // click Cmd for a single control looks up index -1 with next = 2.
        for (const auto& c : f->controls())
            array |= c->name().compare(name, Qt::CaseInsensitive) == 0 && c->index() >= 0;
        const int index = array ? number(w.value(2), line) : -1;
        next = array ? 3 : 2;
        for (const auto& c : f->controls())
            if (c->name().compare(name, Qt::CaseInsensitive) == 0 && c->index() == index)
                return *c;
        // fail never returns, so no return is needed after it.
        fail(QStringLiteral("no control ") + w.value(1) + QStringLiteral(" in ") + f->name());
    }

    // The rest of the line after `words` words.
    static QString rest(const QString& line, int words)
    {
        // Passes `words` words, each with the spaces before it, then skips one more character as
        // the separator. For example, rest("type Text1 hello world", 2) stops at 10 and returns
        // "hello world", keeping the inner spaces.
        int i = 0;
        for (int n = 0; n < words; ++n) {
            while (i < line.size() && line[i] == QLatin1Char(' '))
                ++i;
            while (i < line.size() && line[i] != QLatin1Char(' '))
                ++i;
        }
        return line.mid(i + 1);
    }

    void run(const QString& line, const QStringList& w)
    {
        using namespace forms;
        const QString& cmd = w[0];
        // advance and wait have already done their work in step.
        if (cmd == QLatin1String("advance") || cmd == QLatin1String("wait"))
            return;
        if (cmd == QLatin1String("touch")) {
            // Opening for append creates a missing file and leaves an existing one's contents as
            // they are; the file closes when f goes out of scope.
            QFile f(w.value(1));
            if (!f.open(QIODevice::Append))
                fail(QStringLiteral("cannot write ") + w.value(1));
            return;
        }
        if (cmd == QLatin1String("show") || cmd == QLatin1String("close") ||
            cmd == QLatin1String("grab")) {
            Form* f = find_form(w.value(1));
            if (!f)
                fail(QStringLiteral("no window ") + w.value(1));
            // grab only changes which window finish saves; it does not show it. show and close go
            // through fe_.run.
            if (cmd == QLatin1String("grab"))
                target_ = f;
            else if (cmd == QLatin1String("show"))
                fe_.run([f] { f->show(); });
            else
                fe_.run([f] { user::close(*f); });
            return;
        }
        int next = 0;
        Control& c = control(w, line, next);
        // The control is captured by reference into fe_.run. A command whose kind check fails,
        // such as type on a control that is not a TextBox, falls through to the final fail.
        if (cmd == QLatin1String("click"))
            fe_.run([&c] { user::click(c); });
        else if (cmd == QLatin1String("dblclick"))
            fe_.run([&c] { user::dbl_click(c); });
        else if (cmd == QLatin1String("move"))
            fe_.run([&c] { user::mouse_move(c); });
        else if (cmd == QLatin1String("rightclick"))
            fe_.run([&c] { user::right_click(c); });
        else if (cmd == QLatin1String("type") && c.kind() == Kind::TextBox) {
            const QString text = rest(line, next);
            fe_.run([&c, text] { user::type(static_cast<TextBox&>(c), text); });
        } else if (cmd == QLatin1String("key")) {
            const int code = number(w.value(next), line);
            fe_.run([&c, code] { user::key(c, code); });
        } else if (cmd == QLatin1String("choose")) {
            const int n = number(w.value(next), line);
            fe_.run([&c, n] { user::choose(static_cast<ListControl&>(c), n); });
        } else if (cmd == QLatin1String("mark") && c.kind() == Kind::ListBox) {
            const int n = number(w.value(next), line);
            fe_.run([&c, n] { user::mark(static_cast<ListBox&>(c), n); });
        } else if (cmd == QLatin1String("pickdate") && c.kind() == Kind::MonthView) {
            const QDate d = QDate::fromString(w.value(next), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                fail(QStringLiteral("a date yyyy-mm-dd is missing: ") + line);
            fe_.run([&c, d] { user::pick_date(static_cast<MonthView&>(c), d); });
        } else if (cmd == QLatin1String("drive") && c.kind() == Kind::DriveListBox) {
            const QString d = rest(line, next);
            fe_.run([&c, d] { user::choose_drive(static_cast<DriveListBox&>(c), d); });
        } else if (cmd == QLatin1String("folder") && c.kind() == Kind::DirListBox) {
            const QString d = rest(line, next);
            fe_.run([&c, d] { user::open_folder(static_cast<DirListBox&>(c), d); });
        } else if (cmd == QLatin1String("menu") && c.kind() == Kind::Menu)
            fe_.run([&c] { user::menu(static_cast<Menu&>(c)); });
        else
            fail(QStringLiteral("cannot do: ") + line);
    }

    void finish()
    {
        // Pending refreshes and events are handled first, so the grab sees the window as drawn. A
        // form that has no window or is no longer loaded fails with code 1.
        fe_.refresh();
        QCoreApplication::processEvents();
        qtfe::FormWindow* w = fe_.window(*target_);
        if (!w || !target_->loaded())
            fail(QStringLiteral("the window ") + target_->name() + QStringLiteral(" is not shown"),
                 1);
        if (!w->grab().save(out_, "PNG"))
            fail(QStringLiteral("cannot write ") + out_, 1);
        // _Exit skips the flushing that a normal exit would do, so stdout is flushed here.
        std::fflush(stdout);
        std::_Exit(0);
    }

    qtfe::QtFrontEnd& fe_;
    forms::Form* form_;
    forms::Form* target_;
    QString out_;
    QStringList lines_;
    qsizetype pos_ = 0;
    QElapsedTimer waiting_;
};

} // namespace

int main(int argc, char** argv)
{
    // A platform set by the caller is kept; otherwise the offscreen platform is used, so no
    // display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* const usage = "usage: screenshot --form NAME --out file.png [--program-folder DIR] "
                              "[--now \"yyyy-mm-dd hh:mm\"] [--script FILE] [--role NAME]";
    // form, out, program-folder, now and script each take a value. The role is not among these
    // options; it comes back as line.role.
    QList<QCommandLineOption> options;
    for (const char* name : {"form", "out", "program-folder", "now", "script"})
        options << QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("VALUE"));
    const planner::CommandLine line = planner::read_command_line(QCoreApplication::arguments(), options);
    if (line.outcome == planner::CommandLine::Outcome::help) {
        std::printf("%s\n", usage);
        return 0;
    }
    // A refused role gets the station's own message; any other refused word is quoted, followed by
    // the usage.
    if (line.outcome == planner::CommandLine::Outcome::refused)
        fail(line.fault == planner::CommandLine::Fault::role
                 ? planner::station_role_refused(line.given, true)
                 : QStringLiteral("\"%1\" is not understood; %2").arg(line.given, QString::fromLatin1(usage)));
    const QString form_name = line.values.value(QStringLiteral("form")), out = line.values.value(QStringLiteral("out")),
                  folder = line.values.value(QStringLiteral("program-folder")),
                  now = line.values.value(QStringLiteral("now")), script = line.values.value(QStringLiteral("script"));
    if (form_name.isEmpty() || out.isEmpty())
        fail(QStringLiteral("--form and --out are needed"));
    planner::station_role_argument() = line.role;

    auto& fe = qtfe::QtFrontEnd::install();
    fe.language = [] { return planner::ui_language; };
    // The program ending before the picture is saved counts as a failure, with code 1.
    fe.on_end = [](int) { fail(QStringLiteral("the program ended"), 1); };
    sys::set_program_folder(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
    forms::runtime().app.path = sys::program_folder();
    if (!now.isEmpty()) {
        // The value must match the pattern exactly, with a two-digit hour and minute; otherwise
        // the run fails with code 2.
        const QDateTime t = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd hh:mm"));
        if (!t.isValid())
            fail(QStringLiteral("--now wants \"yyyy-mm-dd hh:mm\""));
        cal::set_now(t);
    }
    QStringList lines;
    if (!script.isEmpty()) {
        QFile f(script);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read ") + script);
        // A trailing \r from CRLF line ends stays in each line, but step trims it away.
        lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
    forms::Form* form = find_form(form_name);
    if (!form) {
        // The message lists every known window name, to help correct --form.
        QStringList names;
        for (forms::Form* f : forms::runtime().forms())
            names << f->name();
        fail(QStringLiteral("no window ") + form_name + QStringLiteral("; known: ") +
             names.join(QStringLiteral(", ")));
    }
    // run and fe live on main's stack, which the timers' reference captures rely on; main does not
    // return before exec ends, and finish and fail end the process with _Exit.
    Script run(fe, *form, out, lines);
    // The script starts from its own timer, so it also runs inside a modal window that
    // showing the form opens (the start-up's messages).
    QTimer::singleShot(0, [&] { fe.run([form] { form->show(); }); });
    // Queued after the show at the same 0 ms, so the first step comes once the show has begun, or
    // from inside the modal loop that the show opens.
    QTimer::singleShot(0, [&] { run.step(); });
    return app.exec();
}

// The recall file "reco.tkz", the recall week of a new entry and the checks of the list.
#include "recall_backup/erinner.h"

#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "platform/vb/vb.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/core/time_text.h"
#include "store/core/week_file_state.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QDir>

namespace planner {

namespace {

// The recall file sits directly in the program folder: program_folder is joined without a
// separator, so it must already end with one.
QString recall_path() { return program_folder + QStringLiteral("reco.tkz"); }

// Pads to two decimal digits with a leading zero: 7 gives "07" and 12 gives "12". A value of three
// or more digits is not cut.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The recall file as recosave writes it: a header of one quoted string, then lines of six
// quoted strings, at most 100 of them. Anything else was not read as it was meant.
bool as_written(const QString& t)
{
    // p walks the text, and records counts the lines accepted so far, the header included.
    qsizetype p = 0;
    int records = 0;
    for (;;) {
        // Blank lines, and spaces or tabs before a line, are skipped, so a trailing line end or an
        // empty line between entries still passes.
        while (p < t.size() && (t[p] == u'\r' || t[p] == u'\n' || t[p] == u' ' || t[p] == u'\t'))
            ++p;
        // An empty text gives zero records and passes the check.
        if (p >= t.size())
            break;
        int items = 0;
        for (;;) {
            // Each item must open with a quote. An item cannot hold a quote itself, because the
            // next quote closes it.
            if (t[p] != u'"')
                return false;
            const qsizetype close = t.indexOf(u'"', p + 1);
            if (close < 0)
                return false;
            ++items;
            p = close + 1;
            // Only a comma directly after the closing quote continues the line. A space before the
            // comma fails the check.
            if (p < t.size() && t[p] == u',') {
                ++p;
                continue;
            }
            // After the last item only the end of the text or a line end may follow.
            if (p >= t.size() || t[p] == u'\r' || t[p] == u'\n')
                break;
            return false;
        }
        // The first line is the header with one item, and each later line needs exactly six items.
        if (items != (records == 0 ? 1 : 6))
            return false;
        ++records;
    }
    // 101 lines are the header plus at most 100 entries.
    return records <= 101;
}

// A recall file that was not read whole: its bytes until a copy of them is kept.
QByteArray& uncopied_recall_file()
{
    // The bytes outlive the load, so recosave can still copy them before it writes over the file.
    static QByteArray bytes;
    return bytes;
}

// Keeps an unchanged copy of a recall file not read whole and names it, once for each content.
void note_damaged_recall_file(const QByteArray& bytes)
{
    // This holds the content last reported, so loading the same damaged file again tries the copy
    // but does not show the message twice. A different content is reported anew.
    static QByteArray named;
    const QString folder = data_folder.isEmpty() ? sys::data_folder() : data_folder;
    const bool copied = keep_damaged_copy(folder, QStringLiteral("reco.tkz"), bytes);
    // Bytes are held only when the copy failed. recosave then refuses to write until it can keep a
    // copy itself.
    uncopied_recall_file() = copied ? QByteArray() : bytes;
    if (named == bytes)
        return;
    named = bytes;
    const bool english = ui_language == QStringLiteral("eng");
    QString text = english ? QStringLiteral("The recall list reco.tkz could not be read completely.")
                           : QStringLiteral("Die Erinnerungsliste reco.tkz konnte nicht vollständig gelesen werden.");
    if (copied)
        text += (english ? QStringLiteral("\n\nAn unchanged copy is kept in the folder\n    ")
                         : QStringLiteral("\n\nEine unveränderte Kopie liegt im Ordner\n    "))
                + QDir::toNativeSeparators(damaged_folder(folder));
    else
        text += english ? QStringLiteral("\n\nIt could not be copied; it is not overwritten.")
                        : QStringLiteral("\n\nSie konnte nicht kopiert werden; sie wird nicht überschrieben.");
    text += english ? QStringLiteral("\n\nPlease check the recall list.") : QStringLiteral("\n\nBitte prüfen Sie die Erinnerungsliste.");
    forms::msgbox(text, english ? QStringLiteral("damaged file") : QStringLiteral("beschädigte Datei"));
}

} // namespace

// Reads "dd.mm.yy" by position, with vb::mid counting from 1: "05.03.24" gives 5 March 2024. Years
// are always taken as 2000 to 2099.
QDate ErinnerForm::date_of(const QString& ddmmyy)
{
    return QDate(2000 + int(vb::val(vb::mid(ddmmyy, 7, 2))), int(vb::val(vb::mid(ddmmyy, 4, 2))),
                 int(vb::val(vb::left(ddmmyy, 2))));
}

int ErinnerForm::entry_count() const
{
    // The count is kept as text in row 0. Clamping to 0..100 keeps every loop over the rows in
    // bounds, even on a value that is not a number.
    return std::clamp(int(vb::val(recall_list(0, 0))), 0, 100);
}

QString ErinnerForm::week_of(const QDate& date)
{
    // Gives YYWW from the ISO week-year, not the calendar year: 30 Dec 2024 lies in week 1 of 2025
    // and gives "2501".
    return two(cal::iso_week_year(date) - 2000) + two(cal::iso_week(date));
}

// Uses the week of the date four days earlier. Friday 7 June 2024 goes back to 3 June and gives
// "2423". Monday 3 June goes back to 30 May and gives "2422".
QString ErinnerForm::recall_week(const QDate& date) { return week_of(cal::add_days(date, -4)); }

void ErinnerForm::recoload()
{
    // Without a file, the list in memory is left as it stands.
    if (!sys::exists(recall_path()))
        return;
    const QByteArray bytes = sys::read_all(recall_path());
    sys::RecordReader in = sys::RecordReader::from_bytes(bytes);
    // The check runs on the same bytes the reader uses. A file that passes drops any copy still
    // pending from an earlier damaged load.
    if (!as_written(sys::decode_1252(bytes)))
        note_damaged_recall_file(bytes);
    else
        uncopied_recall_file().clear();
    int n = 0;
    // The header is read and discarded.
    if (!in.eof() && !bytes.trimmed().isEmpty()) // a file of blanks and line ends is an empty list
        in.input_item(); // header
    // A cut last entry and entries past the 100th are left out.
    while (n < 100 && !in.eof()) {
        QString f[7];
        try {
            // The six fields go to a scratch array first, so a cut entry never overwrites a row.
            for (int k = 1; k <= 6; ++k)
                f[k] = in.input_item();
        } catch (const vb::Error& e) {
            // Error 62 is VB's input past end of file, and it ends the list. Any other error
            // reaches the caller.
            if (e.number() != 62)
                throw;
            break;
        }
        ++n;
        for (int k = 1; k <= 6; ++k)
            recall_list(n, k) = f[k];
    }
    // Rows past the last entry read are emptied, so entries from an earlier load do not linger.
    for (int i = n + 1; i <= 100; ++i)
        for (int k = 1; k <= 6; ++k)
            recall_list(i, k).clear();
    recall_list(0, 0) = QString::number(n);
}

bool ErinnerForm::recosave()
{
    const auto& app = forms::runtime().app;
    sys::RecordWriter out;
    // The header is the major and minor version run together, then a fixed suffix. recoload reads
    // it and discards it.
    out.write_record({QString::number(app.major) + QString::number(app.minor) + QStringLiteral("-032017")});
    for (int i = 1, n = entry_count(); i <= n; ++i)
        out.write_record({recall_list(i, 1), recall_list(i, 2), recall_list(i, 3), recall_list(i, 4),
                          recall_list(i, 5), recall_list(i, 6)});
    try {
        // a file not read whole is written over only once a copy of it is kept
        if (!uncopied_recall_file().isEmpty()
            && !keep_damaged_copy(data_folder.isEmpty() ? sys::data_folder() : data_folder, QStringLiteral("reco.tkz"),
                                  uncopied_recall_file()))
            vb::raise(75);
        uncopied_recall_file().clear();
        out.commit(recall_path());
    } catch (const vb::Error& e) {
        report_error(e.number(), QStringLiteral(" erinner\\recosave ") + recall_path());
        return false;
    }
    return true;
}

void ErinnerForm::erinnercheck(int& result)
{
    recoload();
    const QDate today = cal::today();
    // The week as a number YY*100+WW: week 23 of 2024 gives 2423.
    const int now = (cal::iso_week_year(today) - 2000) * 100 + cal::iso_week(today);
    for (int i = 1, n = entry_count(); i <= n; ++i) {
        const QString& week = recall_list(i, 1);
        if (week.isEmpty())
            continue;
        // The entry's YYWW is compared as a number, so "2422" is due in week 2423. Because the
        // year is the high part, the comparison also holds across a year end.
        if (int(vb::val(vb::left(week, 2))) * 100 + int(vb::val(vb::right(week, 2))) <= now) {
            // result is set only when an entry is due. Otherwise it keeps the caller's value.
            result = 1;
            return;
        }
    }
}

QString ErinnerForm::open_time() { return time_text(TksubsForm::own_start(tksubs.open_entry())); }

void ErinnerForm::proofweek(int& mode)
{
    // The date text comes from the main window's label selected by state_flags(2).
    const QString date = main.Label4(state_flags(2)).tag;
    if (mode != 5) {
        // Outside mode 5, a day up to today sets mode 99 and shows message 1.
        if (date_of(date) <= cal::today()) {
            mode = 99;
            int n = 1;
            message(n, QString());
        }
        return;
    }
    // In mode 5, mode ends as the index of the first entry with the same date and start time, or 0
    // when there is none.
    mode = 0;
    const QString time = open_time();
    for (int i = 1, n = entry_count(); i <= n; ++i) {
        if (recall_list(i, 2) == date && recall_list(i, 3) == time) {
            int m = 2;
            message(m, QString());
            mode = i;
            return;
        }
    }
}

} // namespace planner

// The backup window: opening, the group table and the older name form, the group boxes, the
// target panel, the removable-drive search, the first screen and the messages.
#include "recall_backup/datensich.h"

#include "platform/forms/runtime.h"
#include "platform/system/drives.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "recall_backup/backup_window.h"
#include "recall_backup/info.h"
#include "settings/sprachen.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace planner {

namespace {

// One entry of the message table: its number n, up to five text lines (unused slots stay null and
// give empty lines), the title, and the button and icon codes that are passed unchanged to
// nachricht.messein.
struct BackupMessage {
    int n;
    const char16_t* lines[5];
    const char16_t* title;
    int buttons, icon;
};

// message() looks entries up by number. There is no entry 3, and a number without an entry gives a
// box with empty text, no title, button code 1 and icon 0. Messages 10, 11 and 12 get a count
// appended after their "Anzahl" line.
const BackupMessage backup_messages[] = {
    {1, {u"Bitte Pfad zur Datensicherung vorgeben"}, u"Datensicherung", 1, 1},
    {2, {u"unzulässiger Dateiname !!"}, u"Datensicherung", 1, 2},
    {4, {u"Es ist kein USB-Stick zur Daten-", u"Übertragung angeschlossen !"}, u"Datensicherung", 1, 4},
    {5, {u"markieren Sie ein Kästchen für die", u"zu sichernden Dateien !"}, u"Datensicherung", 1, 4},
    {6, {u"Es sind keine Daten zur", u"Übertragung vorhanden !"}, u"Datensicherung", 1, 3},
    {7, {u"Der Pfad der letzten Sicherung", u"ist nicht auffindbar !!!", u"", u"Bitte neuen Sicherungs-Pfad vorgeben "},
     u"Datensicherung", 1, 3},
    {8, {u"ungültiger Pfadname", u"geben Sie einen gültigen Pfad ein !", u"Bsp. E:\\praxis", u"",
         u"(evtl. zu viele Unterverzeichnisse !)"},
     u"Datensicherung", 1, 3},
    {9, {u"Das Sicherungs-Verzeichnis darf nicht im", u"Daten-Verzeichnis liegen !"}, u"Datensicherung", 1, 3},
    {10, {u" Dateien konnten nicht kopiert werden !", u"", u"Anzahl  : "}, u"Datensicherung", 1, 2},
    {11, {u" Dateien wurden in das Sicherungs- ", u" Verzeichnis geschrieben !", u"", u"Anzahl  : "}, u"Datensicherung", 1, 4},
    {12, {u" Dateien wurden vom USB-Stick ", u" zum PC übertragen !", u"", u"Anzahl  : "}, u"Daten-Transfer", 1, 4},
    {13, {u" Daten werden vom Stick zum PC übertragen !", u" Evt. auf dem PC vorhandene Dateien werden",
          u"dabei überschrieben !!!"},
     u"Daten-Transfer", 9, 4},
};

// Cleaned with QDir::cleanPath so it compares equal to other cleaned paths, whatever trailing
// slash or dot segments the data folder path has.
QString data_path() { return QDir::cleanPath(sys::data_folder()); }

} // namespace

int DatensichForm::group_of(const QString& name)
{
    // Only a 14-character name ending in "tkx" has a group; any other name gives 0, which
    // showfiles skips.
    if (name.size() != 14 || !name.endsWith(QStringLiteral("tkx")))
        return 0;
    // cc is the two characters just before the last four, read as a number. For a name ending
    // "07.tkx" the last six are "07.tkx" and their left two are "07", so cc is 7 and the group is
    // floor(7 / 3.1) + 1 = 3. Values 0 to 3 give group 1, 4 to 6 group 2, and so on up to 16 to 18
    // for group 6; 19 and above give 7 or more, outside the six lists.
    const int cc = int(vb::val(vb::left(vb::right(name, 6), 2)));
    return int(std::floor(cc / 3.1)) + 1;
}

void DatensichForm::Form_Load()
{
    // The window is one static instance reused by every opening, so whatever a previous opening
    // left behind is cleared first.
    auswahl.clear();
    lastdate = QDateTime();
    for (int i = 0; i <= 5; ++i)
        backup_paths(i).clear();
    move(main.left() + 100, main.top() + 800);
    // n, the number of groups in use, comes from the group table's first cell. The group rows
    // above n are disabled and coloured 49344, the design's olive, so they cannot be chosen.
    const int n = int(vb::val(group_table(0, 0)));
    for (int g = n + 1; g <= 6; ++g) {
        Check1(g).enabled = false;
        Label1(g).back_color = 49344;
    }
    if (ui_language == QStringLiteral("eng"))
        sprachen.sdatensich();
    Check1(20).caption = (ui_language == QStringLiteral("eng") ? QStringLiteral("all groups 1-") : QStringLiteral("alle Gruppen 1-")) +
                         QString::number(n);
    // With fewer than two groups, the all-groups row, its count and its week range are hidden.
    if (n < 2) {
        Check1(20).visible = false;
        Label1(20).visible = false;
        Label2(20).visible = false;
        Label3(20).visible = false;
    }
    // 66 marks that Dir1_Change has not run yet. If setting Dir1's path fires Dir1's change
    // handler, Dir1_Change resets the flag to 0 and the direct call below is skipped. If the path
    // did not change or set_path failed, the flag is still 66 and the direct call fills the group
    // lists.
    busy_flag = 66;
    QString folder = sys::program_folder();
    // The program folder's last character is dropped when the path is longer than one.
    // backup_paths(0) becomes that shortened path, and backup_paths(1) is it plus "/daten".
    if (folder.size() > 1)
        folder.chop(1);
    backup_paths(0) = folder;
    backup_paths(1) = folder + QStringLiteral("/daten");
    try {
        Dir1().set_path(backup_paths(1));
    } catch (const vb::Error&) {
    }
    if (busy_flag != 0)
        Dir1_Change();
    lastback();
    // These sizes replace the ones design() gave (Frame3 was 4000 high, Frame4 9770 by 3000).
    Frame3().height = 5900;
    Frame4().height = 4980;
    Frame4().width = 9770;
    search_stick();
    // search_stick leaves backup_paths(5) as "nousb" when no drive was taken. Any other value
    // enables the restore option, which design() creates disabled.
    if (backup_paths(5) != QStringLiteral("nousb"))
        Option1(3).enabled = true;
    // without a stick the target's folder list starts on the drive the drive list shows
    if (!older() && Dir2().path().isEmpty()) {
        try {
            Dir2().set_path(Drive2().drive());
        } catch (const vb::Error&) {
        }
    }
}

// Runs the all-groups handler on each activation, so the group boxes follow Check1(20). design()
// checks that box, which selects groups 1 to n at the first showing.
void DatensichForm::Form_Activate() { Check1_Click(20); }

void DatensichForm::showfiles(int mode)
{
    // Old-style names in the data folder are renamed before any listing is read.
    oldversion();
    for (int g = 1; g <= 6; ++g) {
        Label1(g).caption.clear();
        Label2(g).caption.clear();
        Label3(g).caption.clear();
    }
    first_week.reset();
    last_week.reset();
    // Mode 3 reads the restore panel's File3; any other mode reads the hidden File1. The group
    // lists are only appended to here, which is why Dir1_Change clears them first.
    forms::FileListBox& files = mode == 3 ? File3() : File1();
    for (int i = 0; i < files.list_count(); ++i) {
        const QString name = files.list(i);
        const int g = group_of(name);
        if (g < 1 || g > 6)
            continue; // no list and no row for it
        List1(g).add_item(name);
        // The key is the name's first four characters followed by its characters 6 and 7
        // (1-based), compared as numbers. Each group keeps its smallest and largest key.
        const QString key = vb::left(name, 4) + vb::mid(name, 6, 2);
        if (first_week(g).isEmpty() || vb::val(key) < vb::val(first_week(g)))
            first_week(g) = key;
        if (last_week(g).isEmpty() || vb::val(key) > vb::val(last_week(g)))
            last_week(g) = key;
    }
    const auto weeks = [](const QString& key) {
        // A key like "201507" is shown as "07-2015": its last two characters, a dash, then its
        // first four. A group without files shows an empty caption.
        return key.isEmpty() ? QString() : vb::right(key, 2) + QStringLiteral("-") + vb::left(key, 4);
    };
    for (int g = 1; g <= 6; ++g) {
        Label2(g).caption = weeks(first_week(g));
        Label3(g).caption = weeks(last_week(g));
    }
    for (int g = 1; g <= 6; ++g) {
        // Row 20 takes the smallest first key and the largest last key among the groups that have
        // one. An empty group key never replaces a set one.
        if (first_week(20).isEmpty() || (!first_week(g).isEmpty() && vb::val(first_week(20)) > vb::val(first_week(g))))
            first_week(20) = first_week(g);
        if (last_week(20).isEmpty() || (!last_week(g).isEmpty() && vb::val(last_week(20)) < vb::val(last_week(g))))
            last_week(20) = last_week(g);
    }
    // Unlike the group rows, row 20 has no empty check, so with no files at all its captions are a
    // lone dash.
    Label2(20).caption = vb::right(first_week(20), 2) + QStringLiteral("-") + vb::left(first_week(20), 4);
    Label3(20).caption = vb::right(last_week(20), 2) + QStringLiteral("-") + vb::left(last_week(20), 4);
    // Counts come from the group lists, so a file whose name has no group is counted nowhere.
    int sum = 0;
    for (int g = 1; g <= 6; ++g) {
        Label1(g).caption = QString::number(List1(g).list_count());
        sum += List1(g).list_count();
    }
    Label1(20).caption = QString::number(sum);
}

void DatensichForm::oldversion()
{
    // only in the data folder, by absolute path, never over an existing name
    forms::FileListBox& files = File1();
    // Both sides are cleaned paths, so only a listing of exactly the data folder is touched.
    if (QDir::cleanPath(files.path()) != data_path())
        return;
    bool renamed = false;
    for (int i = 0; i < files.list_count(); ++i) {
        const QString name = files.list(i);
        // An old name has 13 characters, ends in "tkx" and has an underscore as its eighth
        // character; week_file_name gives its new name.
        if (name.size() != 13 || !name.endsWith(QStringLiteral("tkx")) || vb::mid(name, 8, 1) != QStringLiteral("_"))
            continue;
        const QString renamed_to = week_file_name(name);
        try {
            // A rename that fails is skipped without a message and the remaining files are still
            // tried. The listing is refreshed only when at least one rename went through.
            sys::rename_no_replace(data_path() + u'/' + name, data_path() + u'/' + renamed_to);
            renamed = true;
        } catch (const vb::Error&) {
        }
    }
    if (renamed)
        files.refresh();
}

void DatensichForm::Check1_Click(int index)
{
    // Setting box values below may raise the boxes' click handlers. While busy_flag is 1 those
    // nested calls return at once, so only the outer click decides.
    if (busy_flag == 1)
        return;
    busy_flag = 1;
    // Choosing a single group unchecks the all-groups box. Unchecking all-groups clears every
    // group. Checking it sets groups 1 to n, with n held to 0..6, and leaves the other boxes as
    // they were.
    if (index != 20) {
        Check1(20).set_value(0);
    } else if (Check1(20).value() == 0) {
        for (int g = 1; g <= 6; ++g)
            Check1(g).set_value(0);
    } else {
        const int n = std::clamp(int(vb::val(group_table(0, 0))), 0, 6);
        for (int g = 1; g <= n; ++g)
            Check1(g).set_value(1);
    }
    // The flag ends at 0 whatever value it had on entry.
    busy_flag = 0;
}

void DatensichForm::Command2_Click()
{
    // the changed weeks first: a week not yet saved is listed and copied too
    if (data_changed) {
        // docsave is called with all-zero arguments, and Dir1_Change then rebuilds the group lists
        // from the files now on disk.
        tksubs.docsave(0, 0, 0);
        Dir1_Change();
    }
    auswahl.clear();
    // auswahl becomes the checked group digits in order, e.g. "135" for groups 1, 3 and 5.
    for (int g = 1; g <= 6; ++g)
        if (Check1(g).value() == 1)
            auswahl += QString::number(g);
    if (auswahl.isEmpty()) {
        // message takes n by reference and writes the answer back into it, so a variable is passed
        // rather than a literal.
        int n = 5;
        message(n, QString());
        return;
    }
    bool any = false;
    for (const QChar c : auswahl)
        any |= List1(c.digitValue()).list_count() > 0;
    if (!any) {
        int n = 6;
        message(n, QString());
        return;
    }
    // A checked all-groups box, or column_count 3, replaces the digit list with "alle".
    if (Check1(20).value() == 1 || column_count == 3)
        auswahl = QStringLiteral("alle");
    // The target panel is shown before the folder checks, so it stays open even when message 7
    // follows.
    Frame3().visible = true;
    if (older()) {
        try {
            // The older window needs the last backup folder to exist and hold files. Otherwise it
            // shows message 7, which message() words as "missing or empty" for this window.
            if (backup_paths(2).isEmpty() || !sys::dir_exists(backup_paths(2)) ||
                QDir(backup_paths(2)).entryList(QDir::Files).isEmpty()) {
                int n = 7;
                message(n, QString());
                return;
            }
            Dir2().set_path(backup_paths(2));
            Dir2_Change();
            Label6().caption = QStringLiteral("  ") + backup_paths(2);
            Label8().caption = backup_paths(5).startsWith(QStringLiteral("no"))
                                   ? QStringLiteral("  kein USB-Stick gefunden")
                                   : QStringLiteral("  USB-Stick:   ") + backup_paths(5);
        } catch (const vb::Error&) {
            Label8().caption = QStringLiteral("  kein USB-Stick gefunden");
        }
        return;
    }
    try {
        // With backup_paths(2) empty, Dir2 keeps its folder, but Dir2_Change still refreshes File2
        // and the chosen folder from it.
        bool found = true;
        // no last backup: the list keeps its folder
        if (!backup_paths(2).isEmpty()) {
            try {
                Dir2().set_path(backup_paths(2));
            } catch (const vb::Error& e) {
                // Error number 76 from set_path gives message 7 and no refresh. Any other error
                // falls to the outer catch, which only sets the no-drive caption.
                if (e.number() != 76)
                    throw;
                found = false;
                int n = 7;
                message(n, QString());
            }
        }
        if (found)
            Dir2_Change();
        Label8().caption = backup_paths(5) == QStringLiteral("nousb")
                               ? (ui_language == QStringLiteral("eng") ? QStringLiteral("no USB-Stick found !")
                                                                       : QStringLiteral("  kein USB-Stick gefunden"))
                               : QStringLiteral("  USB-Stick:   ") + backup_paths(5);
    } catch (const vb::Error&) {
        Label8().caption = QStringLiteral("  kein USB-Stick gefunden");
    }
}

bool DatensichForm::target_refused(const QString& target)
{
    int n = 0;
    // The checks run in order, and the first that applies picks the message: empty, then not
    // absolute or only the root, then inside the data folder. The older window shows 7 for the
    // first two, because message() skips 1 and 8 for it.
    if (target.isEmpty()) {
        n = older() ? 7 : 1;
    } else if (!target.startsWith(u'/') || QDir::cleanPath(target) == QStringLiteral("/")) {
        n = older() ? 7 : 8;
    } else {
        // links resolved as far as the path exists
        QString path = QDir::cleanPath(target), rest;
        // The path is walked up until a part exists, collecting the missing tail in rest. For
        // "/mnt/x/new/sub" with only "/mnt/x" present, path ends as "/mnt/x" and rest as
        // "/new/sub". Canonicalising the existing part resolves symbolic links, so a link into the
        // data folder is caught even for a folder not yet made.
        while (!QFileInfo::exists(path) && path != QStringLiteral("/")) {
            rest = u'/' + QFileInfo(path).fileName() + rest;
            path = QFileInfo(path).absolutePath();
        }
        const QString resolved = QDir::cleanPath(QFileInfo(path).canonicalFilePath() + rest);
        QString data = QFileInfo(data_path()).canonicalFilePath();
        // canonicalFilePath is empty when the data folder does not exist; the cleaned path is
        // compared instead.
        if (data.isEmpty())
            data = data_path();
        // Comparing against data plus "/" keeps a sibling such as "/a/daten2" from matching
        // "/a/daten".
        if (resolved == data || resolved.startsWith(data + u'/'))
            n = 9;
    }
    if (n == 0)
        return false;
    message(n, QString());
    return true;
}

void DatensichForm::Command3_Click(int index)
{
    // Index 1 copies and 2 closes the target panel; 10 and 11 are the first screen's buttons.
    if (index == 1 || index == 2)
        Text2().visible = false;
    if (index == 2) {
        Frame3().visible = false;
        return;
    }
    if (index == 1) {
        // The target is the chosen-folder caption without its leading spaces; a folder typed in
        // Text2 reaches that caption through Text2_LostFocus.
        backup_paths(3) = vb::trim(Label6().caption);
        if (older()) {
            // nothing chosen yet, or a target the copy must not use
            if (auswahl.isEmpty()) {
                int n = 5;
                message(n, QString());
            } else if (!target_refused(backup_paths(3))) {
                fileskopieren();
            }
            return;
        }
        if (target_refused(backup_paths(3)))
            return;
        // The newer window only shows the copying notice and hides both buttons here. The copy
        // runs in Timer1_Timer about 500 ms later, and the buttons come back there.
        Label10().visible = true;
        Command3(1).visible = false;
        Command3(2).visible = false;
        Timer1().set_enabled(true);
        return;
    }
    if (index == 10) {
        Frame5().visible = false;
        // Option 1 shows the main screen. Option 2 closes this window and opens the older backup
        // window modally. With neither chosen, only the first screen is hidden.
        if (Option2(1).value()) {
            Frame1().visible = true;
        } else if (Option2(2).value()) {
            unload();
            backup.show(forms::modal);
        }
        return;
    }
    if (index == 11)
        unload();
}

void DatensichForm::Option2_Click(int index)
{
    const bool eng = ui_language == QStringLiteral("eng");
    const QString s1 = index == 2 ? QStringLiteral("Backup  ") : eng ? QStringLiteral("data backup  ") : QStringLiteral("Datensicherung  ");
    Command3(10).caption = QStringLiteral("OK  ") + s1 + (eng ? QStringLiteral("start") : QStringLiteral("starten"));
}

void DatensichForm::Drive1_Change()
{
    try {
        // Dir1 follows the hidden drive list; a drive that cannot be opened leaves Dir1 where it
        // was.
        Dir1().set_path(Drive1().drive());
    } catch (const vb::Error&) {
    }
}

void DatensichForm::Dir1_Change()
{
    // Resetting busy_flag tells Form_Load that this handler ran.
    busy_flag = 0;
    for (int g = 1; g <= 6; ++g)
        List1(g).clear();
    try {
        File1().set_path(Dir1().path());
    } catch (const vb::Error&) {
    }
    showfiles(1);
}

void DatensichForm::Drive2_Change()
{
    try {
        Dir2().set_path(Drive2().drive());
    } catch (const vb::Error&) {
    }
    Text2().visible = false;
}

void DatensichForm::Dir2_Change()
{
    try {
        File2().set_path(Dir2().path());
    } catch (const vb::Error&) {
    }
    QString p = Dir2().path();
    // Upper-cases the first character, e.g. a drive letter.
    if (!p.isEmpty())
        p[0] = p[0].toUpper();
    Label6().caption = QStringLiteral(" ") + p;
    // backup_paths(3), the target, follows every Dir2 change. Label6 gets the same path with one
    // leading space, which Command3_Click trims.
    backup_paths(3) = p;
    Text2().visible = false;
}

void DatensichForm::Label4_Click(int) { info.show(forms::modal); }

void DatensichForm::Label6_Click()
{
    forms::TextBox& box = Text2();
    // The typing box is laid over the chosen-folder label and filled with the current target, and
    // the caption above it becomes a prompt.
    box.left = 90;
    box.top = Label6().top;
    box.set_text(backup_paths(3));
    box.visible = true;
    Label1(0).caption = ui_language == QStringLiteral("eng") ? QStringLiteral("enter path for data backup !")
                                                            : QStringLiteral("Pfad für Datenspeicherung eingeben !!");
    box.set_focus();
}

void DatensichForm::Text2_LostFocus()
{
    Label1(0).caption = ui_language == QStringLiteral("eng") ? QStringLiteral("selected path for storage of backup-files ")
                                                            : QStringLiteral("gewählter Pfad für Ablage der Backup-Dateien");
    Text2().visible = false;
    // Only a text longer than two characters replaces the chosen folder; a shorter one is dropped
    // and the label keeps its folder.
    if (Text2().text().size() > 2)
        Label6().caption = Text2().text();
}

void DatensichForm::Timer1_Timer()
{
    // The timer is disabled before copying so it fires once per copy click.
    Timer1().set_enabled(false);
    fileskopieren();
    // When the window is no longer loaded after the copy, its controls are left untouched.
    if (!loaded())
        return;
    Label10().visible = false;
    Command3(1).visible = true;
    Command3(2).visible = true;
}

void DatensichForm::search_stick()
{
    if (older()) {
        // the last drive found; the target list stays, the drive view is not served
        forms::ComboBox& sticks = Combo1();
        sticks.clear();
        backup_paths(5) = QStringLiteral("nousb");
        // Every drive of type 2 is added, and backup_paths(5) ends as the last one found, or
        // "nousb" if there is none.
        for (const QString& d : Drive1().drives)
            if (sys::drive_type(d) == 2) {
                sticks.add_item(d);
                backup_paths(5) = d;
            }
        if (sticks.list_count() > 0) {
            busy_flag = 99;
            sticks.set_list_index(0);
            busy_flag = 0;
        }
        return;
    }
    try {
        forms::ComboBox& sticks = Combo1();
        sticks.clear();
        const QStringList roots = Drive1().drives;
        for (const QString& d : roots) {
            if (sys::drive_type(d) != 2)
                continue;
            sticks.add_item(d);
            // Each candidate is tried on Drive2. Error 68 removes it from the list again; any
            // other error ends the search through report_error. Drive2 is left on the last drive
            // that opened.
            try {
                Drive2().set_drive(d);
            } catch (const vb::Error& e) {
                if (e.number() != 68)
                    throw;
                sticks.remove_item(sticks.list_count() - 1);
            }
        }
        if (sticks.list_count() == 0) {
            backup_paths(5) = QStringLiteral("nousb");
            // In view mode 2, finding no drive switches the view to 3 and shows message 4;
            // otherwise the search ends without a message.
            if (view_mode() == 2) {
                view_mode() = 3;
                int n = 4;
                message(n, QString());
            }
            return;
        }
        busy_flag = 99; // the restore panel's lists follow only when it is opened
        sticks.set_list_index(0);
        busy_flag = 0;
        // The first listed drive becomes backup_paths(5), and in view mode 2 the main window's
        // folder list moves to it.
        backup_paths(5) = sticks.list(0);
        if (view_mode() == 2)
            main.Dir1().set_path(backup_paths(5));
    } catch (const vb::Error& e) {
        // Cleared so that an error between setting 99 and the reset cannot leave the flag set.
        busy_flag = 0;
        report_error(e.number(), QStringLiteral("  search_stick"));
    }
}

void DatensichForm::message(int& n, const QString& x)
{
    QString lines[5], title;
    int buttons = 1, icon = 0;
    for (const BackupMessage& m : backup_messages) {
        // The older window skips entries below 4 and entry 8, leaving their text empty.
        if (m.n != n || (older() && (n < 4 || n == 8)))
            continue;
        for (int i = 0; i < 5; ++i)
            if (m.lines[i])
                lines[i] = QString::fromUtf16(m.lines[i]);
        title = QString::fromUtf16(m.title);
        buttons = m.buttons;
        icon = m.icon;
    }
    if (older() && n == 7)
        lines[1] = QStringLiteral("ist nicht auffindbar oder leer !!!");
    // x goes after "Anzahl  : ": on the third line for message 10, and on the fourth for 11 and
    // 12.
    if (n == 10)
        lines[2] += x;
    if (n == 11 || n == 12)
        lines[3] += x;
    if (ui_language == QStringLiteral("eng") && !older()) {
        sprachen.datensichmessage(n, x, lines[0], lines[1], lines[2], lines[3], title);
        lines[4].clear();
    }
    // The five lines are joined with "\n\r" and trailing separators are then stripped, so a
    // one-line message ends as that line alone.
    const QString lf_cr = QStringLiteral("\n\r");
    QString text = lines[0];
    for (int i = 1; i < 5; ++i)
        text += lf_cr + lines[i];
    text += lf_cr + lf_cr;
    while (vb::right(vb::rtrim(text), 2) == lf_cr) {
        text = vb::rtrim(text);
        text.chop(2);
    }
    // The box is placed at this window's left and top, and the answer left in message_answer is
    // returned through n.
    double x_pos = left(), y_pos = top();
    QString layout = QStringLiteral("210");
    nachricht.messein(text, buttons, title, x_pos, y_pos, icon, layout);
    nachricht.show(forms::modal);
    n = message_answer;
}

} // namespace planner

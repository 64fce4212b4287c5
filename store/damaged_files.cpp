// The messages after a load that met damaged week files or an interrupted save it could not finish.
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "store/core/model.h"
#include "store/core/week_file_state.h"
#include "store/dateien.h"

#include <QDir>
#include <QFile>

namespace planner {

namespace {

// The messages of an interrupted save: the weeks whose new content was kept aside (told once,
// then their note goes), or the save that stays for the next start.
void report_commit(const QString& folder, bool english)
{
    // Reads what finish_left_commit and note_left_out in week_window.cpp left in the state. Up to
    // three boxes can appear, and each clears the fields it tells of, so no part is told twice.
    WeekFileState& state = week_file_state();
    if (!state.commit_left_out.isEmpty()) {
        QString text;
        // Set when the finish ran as sys::Finish::aside, during a save. The files on disk then
        // match what the program shows. Otherwise, at a start, the files were saved after the
        // interrupted save began and their content won.
        if (state.commit_left_read)
            // a save of this program: it had read those files, and shows what they hold
            text = english ? QStringLiteral("A save that was interrupted earlier (the program ended during it) was not "
                                            "completed, because this program had already read the appointment files: it "
                                            "would have written over what the program shows. The appointment files stay as "
                                            "the program shows them.\n\nThe unsaved version of these files is kept in the "
                                            "folder\n    ")
                           : QStringLiteral("Eine früher unterbrochene Speicherung (das Programm wurde währenddessen "
                                            "beendet) wurde nicht zu Ende geführt, weil dieses Programm die Termindateien "
                                            "schon gelesen hatte: sie hätte überschrieben, was das Programm anzeigt. Die "
                                            "Termindateien bleiben, wie das Programm sie anzeigt.\n\nDie nicht "
                                            "gespeicherte Fassung dieser Dateien liegt im Ordner\n    ");
        else
            text = english ? QStringLiteral("A save that was interrupted (the program ended during it) was not completed, "
                                            "because appointment files were changed after it began. The appointment "
                                            "files stay as they were saved afterwards.\n\nThe unsaved version of these "
                                            "files is kept in the folder\n    ")
                           : QStringLiteral("Eine unterbrochene Speicherung (das Programm wurde währenddessen beendet) "
                                            "wurde nicht zu Ende geführt, weil danach Termindateien geändert wurden. "
                                            "Die Termindateien bleiben, wie sie danach gespeichert wurden.\n\nDie nicht "
                                            "gespeicherte Fassung dieser Dateien liegt im Ordner\n    ");
        // `folder` is the damaged files' folder the callers pass, already in native separators;
        // the left-out weeks follow it.
        text += folder + u':' + listed(state.commit_left_out);
        text += english ? QStringLiteral("\n\nPlease check the appointments of these weeks.")
                        : QStringLiteral("\n\nBitte prüfen Sie die Termine dieser Wochen.");
        // Cleared before the box, so these weeks are told only this once.
        state.commit_left_out.clear();
        state.commit_left_read = false;
        forms::msgbox(text, english ? QStringLiteral("interrupted save") : QStringLiteral("unterbrochene Speicherung"));
        // The note is removed only after the box, and only when sys::plain_file accepts its path.
        // A program that ends before this point leaves the note, so the next start tells the same
        // weeks again.
        if (sys::plain_file(state.commit_note))
            QFile::remove(state.commit_note);
        state.commit_note.clear();
    }
    // First unfinished case. finish_left_commit fills commit_not_replaced only when the new
    // content was kept aside. The failure then lies in writing a week file, or in the sync of the
    // data folder.
    if (!state.commit_unfinished.isEmpty() && !state.commit_not_replaced.isEmpty()) {
        const QString commit = QDir::toNativeSeparators(state.commit_unfinished);
        const QString at = QDir::toNativeSeparators(state.commit_not_replaced);
        // a file of the data folder, or the folder itself (ending in "/") when its sync failed
        const bool a_file = !state.commit_not_replaced.endsWith(u'/');
        // Both are cleared here, so the block that follows, which tests commit_unfinished alone,
        // does not tell the same save a second time.
        state.commit_unfinished.clear();
        state.commit_not_replaced.clear();
        QString text
            = english ? QStringLiteral("A save that was interrupted (the program ended during it) could not be completed, "
                                       "because this could not be written:\n    %1\nThe interrupted save stays with its "
                                       "files in the data folder as\n    %2\nand is tried again at the next start.\n\n")
                      : QStringLiteral("Eine unterbrochene Speicherung (das Programm wurde währenddessen beendet) konnte "
                                       "nicht zu Ende geführt werden, weil sich dies nicht schreiben ließ:\n    %1\nDie "
                                       "unterbrochene Speicherung bleibt mit ihren Dateien im Datenordner als\n    %2\nund "
                                       "wird beim nächsten Start wieder versucht.\n\n");
        // The advice names the file when one was given, or the data folder when its sync failed.
        if (a_file)
            text += english ? QStringLiteral("Please make sure that the file\n    %1\ncan be written.")
                            : QStringLiteral("Bitte sorgen Sie dafür, dass sich die Datei\n    %1\nschreiben lässt.");
        else
            text += english ? QStringLiteral("Please make sure that the data folder can be written to.")
                            : QStringLiteral("Bitte sorgen Sie dafür, dass in den Datenordner geschrieben werden kann.");
        // %1 takes the path that could not be written and %2 the commit file that stays.
        forms::msgbox(text.arg(at, commit), english ? QStringLiteral("interrupted save") : QStringLiteral("unterbrochene Speicherung"));
    }
    // Second unfinished case: commit_not_replaced was left empty because keeping the new content
    // aside failed. The folder that must become writable is therefore the damaged files' folder,
    // not the data folder.
    if (!state.commit_unfinished.isEmpty()) {
        const QString commit = QDir::toNativeSeparators(state.commit_unfinished);
        state.commit_unfinished.clear();
        const QString text
            = english ? QStringLiteral("A save that was interrupted (the program ended during it) could not be completed: "
                                       "appointment files were changed after it began, and its unsaved version could not "
                                       "be stored in the folder\n    %1\nThe appointment files stay as they are. The "
                                       "interrupted save stays with its files in the data folder as\n    %2\nand is tried "
                                       "again at the next start.\n\nPlease make sure that the folder\n    %1\ncan be "
                                       "written to.")
                      : QStringLiteral("Eine unterbrochene Speicherung (das Programm wurde währenddessen beendet) konnte "
                                       "nicht zu Ende geführt werden: Termindateien wurden danach geändert, und die nicht "
                                       "gespeicherte Fassung ließ sich nicht im Ordner\n    %1\nablegen. Die Termindateien "
                                       "bleiben, wie sie sind. Die unterbrochene Speicherung bleibt mit ihren Dateien im "
                                       "Datenordner als\n    %2\nund wird beim nächsten Start wieder versucht.\n\nBitte "
                                       "sorgen Sie dafür, dass in den Ordner\n    %1\ngeschrieben werden kann.");
        // %1, the damaged files' folder, appears twice in the text; %2 is the commit file.
        forms::msgbox(text.arg(folder, commit), english ? QStringLiteral("interrupted save") : QStringLiteral("unterbrochene Speicherung"));
    }
}

// The files that could not be read whole, and those of them that could not be copied aside.
void report_damaged(const QString& folder, bool english, const QStringList& damaged, const QStringList& uncopied)
{
    // Files that could not be copied, with no damaged files listed, bring no box.
    if (damaged.isEmpty())
        return;
    // The copied ones are the damaged minus the uncopied. removeAll drops every copy of a name.
    // For example, damaged {a, b} and uncopied {b} give copied {a}: the box tells of the copy
    // folder, then lists b again as not copied.
    QStringList copied = damaged;
    for (const QString& name : uncopied)
        copied.removeAll(name);
    QString text = english ? QStringLiteral("Some appointment files could not be read completely:")
                           : QStringLiteral("Einige Termindateien konnten nicht vollständig gelesen werden:");
    // Every damaged file is listed here, the uncopied ones included; those are listed a second
    // time in their own paragraph.
    text += listed(damaged);
    if (!copied.isEmpty())
        text += english ? QStringLiteral("\n\nAn unchanged copy of each file is kept in the folder\n    ") + folder
                        : QStringLiteral("\n\nEine unveränderte Kopie jeder Datei liegt im Ordner\n    ") + folder;
    if (!uncopied.isEmpty())
        text += (english ? QStringLiteral("\n\nThese files could not be copied; they are kept and not overwritten "
                                          "(their weeks cannot be saved):")
                         : QStringLiteral("\n\nDiese Dateien konnten nicht kopiert werden; sie bleiben unverändert "
                                          "und werden nicht überschrieben (ihre Wochen können nicht gespeichert werden):"))
                + listed(uncopied);
    text += english ? QStringLiteral("\n\nPlease check the appointments of these weeks.")
                    : QStringLiteral("\n\nBitte prüfen Sie die Termine dieser Wochen.");
    forms::msgbox(text, english ? QStringLiteral("damaged files") : QStringLiteral("beschädigte Dateien"));
}

} // namespace

void DateienForm::report_damaged_files()
{
    WeekFileState& state = week_file_state();
    // Any language setting other than "eng" gets the German texts.
    const bool english = ui_language == QStringLiteral("eng");
    // The damaged files' folder of the chosen data folder, or of sys::data_folder() when none is
    // set. Native separators, since the path is shown to the user.
    const QString folder = QDir::toNativeSeparators(damaged_folder(data_folder.isEmpty() ? sys::data_folder() : data_folder));
    // The boxes about the interrupted save come before the box of damaged files.
    report_commit(folder, english);
    // a commit file that could not be read or carried out is told of once, with the week files
    const QStringList damaged = state.commit_damaged + state.damaged, uncopied = state.commit_unmoved + state.uncopied;
    // Only the commit's entries are cleared here. state.damaged and state.uncopied stay as the
    // load left them.
    state.commit_damaged.clear();
    state.commit_unmoved.clear();
    report_damaged(folder, english, damaged, uncopied);
}

void DateienForm::report_left_commit(const QString& in_the_way)
{
    WeekFileState& state = week_file_state();
    const bool english = ui_language == QStringLiteral("eng");
    const QString folder = QDir::toNativeSeparators(damaged_folder(data_folder.isEmpty() ? sys::data_folder() : data_folder));
    // After a save, only the commit's damaged file is reported; the load's list of damaged week
    // files is not shown again.
    report_commit(folder, english);
    report_damaged(folder, english, state.commit_damaged, state.commit_unmoved);
    // Cleared after the report, so a later report_damaged_files does not tell the commit file
    // again.
    state.commit_damaged.clear();
    state.commit_unmoved.clear();
    // Without a commit file in the way, the save itself was not blocked, and nothing more is told.
    if (in_the_way.isEmpty())
        return;
    const QString text
        = english ? QStringLiteral("The appointments were not saved: a save that was interrupted earlier (the program "
                                   "ended during it) is still in the data folder as\n    %1\nand could neither be "
                                   "completed nor kept in the folder\n    %2\nYour changes are kept in the program.\n\n"
                                   "Please make sure that the folder\n    %2\ncan be written to, then save again.")
                  : QStringLiteral("Die Termine wurden nicht gespeichert: Eine früher unterbrochene Speicherung (das "
                                   "Programm wurde währenddessen beendet) liegt noch im Datenordner als\n    %1\nund "
                                   "ließ sich weder zu Ende führen noch im Ordner\n    %2\nablegen. Ihre Änderungen "
                                   "bleiben im Programm erhalten.\n\nBitte sorgen Sie dafür, dass in den Ordner\n    "
                                   "%2\ngeschrieben werden kann, und speichern Sie dann erneut.");
    // %1 is the commit file that stayed in the data folder and %2 the damaged files' folder where
    // it could not be kept.
    forms::msgbox(text.arg(QDir::toNativeSeparators(in_the_way), folder),
                  english ? QStringLiteral("data not saved") : QStringLiteral("Daten nicht gespeichert"));
}

} // namespace planner

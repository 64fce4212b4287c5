// The older backup window: its layout and its opening.
#include "recall_backup/backup_window.h"

#include "platform/vb/vb.h"
#include "settings/sprachen.h"
#include "store/core/model.h"

namespace planner {

BackupForm& backup_instance()
{
    static BackupForm f;
    return f;
}

BackupForm::BackupForm() : DatensichForm(QStringLiteral("backup")) {}

void BackupForm::design()
{
    DatensichForm::design();
    width() = 16005;
    height() = 12675;
    // no first screen, typing box, waiting label or timer; the chosen folder takes no click
    Frame5().visible = false;
    Text2().visible = false;
    Label10().visible = false;
    Label6().on_click = nullptr;
    Frame3().move(8970, 420);
    Frame3().visible = true;
    Frame4().move(120, 900);
    Frame4().visible = true;
    Frame2().move(4320, 6450, 4845, 3555);
    Frame2().visible = true;
    for (int g = 1; g <= 6; ++g) {
        List1(g).move(660, 6330 + (g - 1) * 990, 3000, 960);
        List1(g).visible = true;
    }
}

void BackupForm::Form_Load()
{
    const QString language = ui_language;
    ui_language = QStringLiteral("deu"); // the English captions come last
    DatensichForm::Form_Load();
    ui_language = language;
    Check1(20).caption = QStringLiteral("alle Gruppen 1-") + vb::trim(group_table(0, 0));
    try {
        Dir2().set_path(backup_paths(1));
    } catch (const vb::Error&) {
    }
    // the restore panel starts on the first removable drive, never on the data folder
    if (Combo1().list_count() > 0) {
        try {
            open_source(Combo1().list(0), false);
        } catch (const vb::Error&) {
            busy_flag = 0;
        }
    } else {
        File3().clear();
        Label7(1).caption = QStringLiteral("0");
        Command4(2).enabled = false;
    }
    if (ui_language == QStringLiteral("eng"))
        sprachen.sbackup();
}

} // namespace planner

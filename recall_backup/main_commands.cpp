// The main window's commands into the recall list and the backup: the entry panel's recall
// button, the menu items, and the start-up's recall check.
#include "platform/forms/runtime.h"
#include "recall_backup/datensich.h"
#include "recall_backup/erinner.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "weekview/main_form.h"

namespace planner {

void MainForm::Command10_Click()
{
    if (names_hidden()) // the recall list shows every entry's name
        return;
    int n = 20;
    tksubs.message(n, QString());
    if (n == btn_abbrechen)
        return;
    form_call_mode = 5;
    int check = 0;
    erinner.proofweek(check);
    erinner.unload();
    if (check != 99) {
        recall_add_mode() = 1;
        form_call_mode = 0;
        erinner.show(forms::modal);
    }
    form_call_mode = 5;
    Command4_Click(1);
}

void MainForm::mnuex_erinner_Click()
{
    if (!names_hidden())
        erinner.show(forms::modal);
}

void MainForm::mnubackup_Click() { datensich.show(forms::modal); }

void MainForm::wire_recall_backup()
{
    Command10_->on_click = [this] { Command10_Click(); };
    mnuex_erinner_->on_click = [this] { mnuex_erinner_Click(); };
    mnubackup_->on_click = [this] { mnubackup_Click(); };
    // the drive view: the past-records view on a removable drive
    mnuusb_->on_click = [this] { mnuusb_Click(); };
}

} // namespace planner

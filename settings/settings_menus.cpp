// The main window's menu entries that open the settings dialog, the password dialog and the
// version window, and the start-up's password prompt.
#include "platform/forms/runtime.h"
#include "settings/einstell.h"
#include "settings/passwoid.h"
#include "settings/version_tk.h"
#include "store/core/model.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

namespace planner {

void MainForm::wire_settings_menus()
{
    // Binds each menu entry's click hook to its handler on this window.
    mnuex_ein_->on_click = [this] { mnuex_ein_Click(); };
    mnuex_praxis_->on_click = [this] { mnuex_praxis_Click(); };
    mnuex_passwort_->on_click = [this] { mnuex_passwort_Click(); };
    mnu_bv1_->on_click = [this] { mnu_bv1_Click(); };
}

void MainForm::mnuex_ein_Click()
{
    // wincenter rewrites w and h in place, and afterwards they are used as the dialog's left and
    // top.
    double w = einstell.width(), h = einstell.height();
    resolut.wincenter(w, h);
    einstell.left() = w;
    einstell.top() = h;
    einstell.show(forms::modal);
}

void MainForm::mnuex_praxis_Click()
{
    // Flag 13 is 1 only while the dialog is open. formname runs after the dialog closes, so the
    // window caption is rebuilt then.
    state_flags(13) = 1;
    passwoid.Frame1().tag = QStringLiteral("praxis");
    passwoid.Command6().caption = QStringLiteral("OK");
    // Any language other than "eng" gets the German cancel caption.
    passwoid.Command7().caption = ui_language == QStringLiteral("eng") ? QStringLiteral("abort") : QStringLiteral("abbrechen");
    passwoid.show(forms::modal);
    formname();
    state_flags(13) = 0;
}

void MainForm::mnuex_passwort_Click()
{
    // Mode 6 holds only while the modal dialog runs and is reset to 0 when show returns.
    form_call_mode = 6;
    passwoid.show(forms::modal);
    form_call_mode = 0;
}

void MainForm::mnu_bv1_Click() { Version_tk.show(forms::modal); }

} // namespace planner

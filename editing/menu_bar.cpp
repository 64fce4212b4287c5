// The menu entries of this area: the help documents, the ordering picture, the weekday view
// from the menu; what the exit compares to decide whether the settings changed.
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/core/model.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

namespace planner {

// position() runs before the window appears; the modal show then blocks this handler until the
// window closes.
void MainForm::mnu_bv2_Click()
{
    resolut.position();
    resolut.show(forms::modal);
}

// Opens the first file in the program folder that list_files matches for file; the slash is added
// because the path is built by plain concatenation. A listing error or no match returns silently,
// and only a failed shell open tells the user, naming the path.
void MainForm::help_document(const QString& file)
{
    QString folder = sys::program_folder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QStringList found;
    try {
        found = sys::list_files(folder, file);
    } catch (const vb::Error&) {
        return; // no program folder: nothing to open
    }
    if (found.isEmpty())
        return;
    const QString path = folder + found.front();
    if (!forms::runtime().front_end().shell_open(path))
        forms::msgbox(QStringLiteral("Das Dokument konnte nicht geöffnet werden:\n") + path);
}

void MainForm::mnuhilfe_hb_Click() { help_document(QStringLiteral("hb_kolvana.pdf")); }
void MainForm::mnuhilfe_kurz_Click() { help_document(QStringLiteral("kurzanleitung-kolvana.pdf")); }
void MainForm::mnuhilfe_feat_Click() { help_document(QStringLiteral("kolvana-info.pdf")); }
void MainForm::mnu_soft_Click() { help_document(QStringLiteral("kolvana-software.pdf")); }

// Does what the Command5 button with index 4 does.
void MainForm::mnuex_twoch_Click() { Command5_Click(4); }

// Records the baseline that settings_changed_since_startup compares with; it has to run before the
// format can change, or a later change goes unnoticed.
void MainForm::remember_startup_settings()
{
    settings_file_found = sys::exists(sys::program_folder() + QStringLiteral("tk.ini"));
    startup_screen_format = screen_format_to_store();
}

// A tk.ini missing at start-up counts as changed even when the format is still the same.
bool MainForm::settings_changed_since_startup() const
{
    return !settings_file_found || screen_format_to_store() != startup_screen_format;
}

void MainForm::wire_menu_bar()
{
    mnu_bv2_->on_click = [this] { mnu_bv2_Click(); };
    mnuhilfe_hb_->on_click = [this] { mnuhilfe_hb_Click(); };
    mnuhilfe_kurz_->on_click = [this] { mnuhilfe_kurz_Click(); };
    mnuhilfe_feat_->on_click = [this] { mnuhilfe_feat_Click(); };
    mnu_soft_->on_click = [this] { mnu_soft_Click(); };
    mnuex_twoch_->on_click = [this] { mnuex_twoch_Click(); };
}

} // namespace planner

// The save window `tksubs`: saves on "Daten  speichern" (88), on the exit (66, then 99) and
// before an update (199); two seconds after the save it closes, or starts the updater and
// ends the program.
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/main_ref.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "store/tksubs.h"
#include "weekview/resolut.h"

namespace planner {

namespace {

bool english() { return ui_language == QStringLiteral("eng"); }

// After a failed save on the way to the end: true to save again, false to end anyway. Only
// the button "abbrechen" ends: Enter, Esc and the close button save again.
bool ask_save_again()
{
    const QString lf_cr = QStringLiteral("\n\r");
    QString text = english() ? QStringLiteral(" The data could not be saved !") + lf_cr + lf_cr +
                                   QStringLiteral(" >repeat<  saves again,") + lf_cr +
                                   QStringLiteral(" >abort<  ends the program without saving.")
                             : QStringLiteral(" Die Daten konnten nicht gespeichert werden !") + lf_cr + lf_cr +
                                   QStringLiteral(" >wiederholen<  speichert noch einmal,") + lf_cr +
                                   QStringLiteral(" >abbrechen<  beendet das Programm ohne zu speichern.");
    int buttons = btn_wiederholen + btn_abbrechen;
    int icon = 2;
    double x = main_left() + 4000, y = main_top() + 2800;
    QString layout = QStringLiteral("210");
    nachricht.messein(text, buttons, QStringLiteral("Daten-speichern"), x, y, icon, layout);
    nachricht.keeping_answer(btn_wiederholen);
    nachricht.show(forms::modal);
    return message_answer == btn_wiederholen;
}

} // namespace

bool TksubsForm::save_all()
{
    docsave(0, 0, 0);
    if (!settings_changed_mark().isEmpty())
        dateien.inispeichern();
    return !data_changed && settings_changed_mark().isEmpty();
}

void TksubsForm::Form_Load()
{
    Timer1().on_timer = [this] { Timer1_Timer(); };
    if (form_call_mode != 66 && form_call_mode != 88 && form_call_mode != 199)
        return;
    control_box() = false; // the window goes by its timer only
    if (english())
        Label1().caption = QStringLiteral("save data");
    top() = main_top() + 2000;

    bool saved = save_all();
    if (form_call_mode == 88) {
        // the save also runs for the settings alone
        Label1().caption = english() ? QStringLiteral("saving data") : QStringLiteral("Daten werden gespeichert !");
        form_call_mode = 0;
    } else {
        while (!saved && ask_save_again())
            saved = save_all();
        if (form_call_mode == 66)
            form_call_mode = 99;
        double w = width(), h = height();
        resolut.fencent(w, h);
        left() = w;
        top() = h;
    }
    if (!saved) {
        Label1().caption = english() ? QStringLiteral("data not saved !") : QStringLiteral("Daten nicht gespeichert !");
        Label1().back_color = vb::rgb(192, 0, 0);
    }
    // Started only now: an error window during the save cannot meet a running timer.
    Timer1().set_enabled(true);
}

void TksubsForm::Timer1_Timer()
{
    if (form_call_mode == 199) {
        Timer1().set_enabled(false);
        const QString updater = sys::program_folder() + QStringLiteral("tkup");
        const bool started = sys::exists(updater) &&
                             forms::runtime().front_end().start_process(updater, {forms::runtime().app.exe_name});
        form_call_mode = 99;
        // the person may have chosen to end after a failed save
        const bool saved = !data_changed && settings_changed_mark().isEmpty();
        if (!started)
            forms::msgbox(english() ? QStringLiteral("The update program  >>tkup<<  was not found or could not be "
                                                     "started.\n%1; the program ends now.")
                                          .arg(saved ? QStringLiteral("The data are saved")
                                                     : QStringLiteral("The data were NOT saved"))
                                    : QStringLiteral("Das Update-Programm  >>tkup<<  wurde nicht gefunden oder "
                                                     "konnte nicht gestartet werden.\n%1; das Programm wird beendet.")
                                          .arg(saved ? QStringLiteral("Die Daten sind gespeichert")
                                                     : QStringLiteral("Die Daten wurden NICHT gespeichert")));
    }
    if (form_call_mode == 99) {
        Timer1().set_enabled(false);
        main.unload();
        forms::end_program();
    }
    Timer1().set_enabled(false);
    unload();
}

} // namespace planner

// The password dialog `passwoid`: the start-up prompt, the password change and the
// practice name.
#include "platform/forms/runtime.h"
#include "platform/vb/vb.h"
#include "settings/passwoid.h"
#include "settings/sprachen.h"
#include "store/error_trap.h"
#include "store/core/model.h"
#include "store/nachricht.h"
#include "weekview/main_form.h"
#include "weekview/resolut.h"

#include <algorithm>

namespace planner {

namespace {

bool english() { return ui_language == QStringLiteral("eng"); }

// The password boxes keep Backspace and the codes 32 to 255 except the double quote.
bool password_key(int code) { return code == 8 || (code >= 32 && code <= 255 && code != 34); }

// The practice-name box keeps the codes 45 to 122, Backspace and a few more characters.
bool practice_key(int code)
{
    static const QString more = QStringLiteral(" $&()*+ÄÖÜäöü");
    return code == 8 || (code >= 45 && code <= 122) || (code > 0 && more.contains(vb::chr(code)));
}

// Text that reached a box without its key filter (pasted) is cleaned as typing it would be.
void clean_pasted(forms::TextBox& box, bool (*keeps)(int))
{
    if (!box.has_focus())
        return; // the program's own text
    QString clean;
    for (const QChar c : box.text()) {
        const int code = vb::asc(QString(c));
        if (code != 8 && keeps(code))
            clean += vb::chr(code);
    }
    if (clean != box.text()) {
        box.set_text(clean);
        box.sel_start = int(clean.size());
    }
}

QString entry_of(forms::TextBox& box) { return vb::trim(vb::lcase(box.text())); }

} // namespace

void PasswoidForm::wire_dialog()
{
    Command6_->on_click = [this] { Command6_Click(); };
    Command7_->on_click = [this] { Command7_Click(); };
    for (const auto& [i, b] : Command1_.items())
        b->on_click = [this, i] { Command1_Click(i); };
    for (const auto& [i, b] : Command2_.items())
        b->on_click = [this, i] { Command2_Click(i); };
    Text6_->on_key_down = [this](int& key, int shift) { Text6_KeyDown(key, shift); };
    Text6_->on_key_press = [this](int& key) { Text6_KeyPress(key); };
    Text7_->on_key_press = [this](int& key) { Text7_KeyPress(key); };
    Text1_->on_key_press = [this](int& key) { Text1_KeyPress(key); };
    Text6_->on_change = [this] { clean_pasted(Text6(), password_key); };
    Text7_->on_change = [this] { clean_pasted(Text7(), password_key); };
    Text1_->on_change = [this] { clean_pasted(Text1(), practice_key); };
}

void PasswoidForm::Form_Load()
{
    Frame2().left = 2160;
    if (english())
        sprachen.sp_pass();
}

void PasswoidForm::Form_Activate()
{
    // centred on the main window once it is shown, before that on the screen
    double w = width(), h = height();
    if (main.loaded() && main.visible()) {
        left() = std::max(0.0, main.left() + (main.width() - w) / 2);
        top() = std::max(0.0, main.top() + (main.height() - h) / 2);
    } else {
        // at the start-up the screen has not been measured into the layout tables yet
        double sw = 0, sh = 0;
        resolut.maxpixel(sw, sh);
        left() = std::max(0.0, (sw - w) / 2);
        top() = std::max(0.0, (sh - h) / 2);
    }
    if (form_call_mode != 9 && !reread()) {
        unload(); // the key file is gone or damaged: nothing changes, the program runs on
        return;
    }
    if (form_call_mode == 6) {
        Command2(0).visible = true;
        fr5(2);
    } else {
        fr5(1);
    }
    if (Frame5().visible)
        Text6().set_focus();
}

bool PasswoidForm::reread()
{
    keep_running_on_refusal = true;
    QString pw;
    pwalesen(pw);
    keep_running_on_refusal = false;
    return !access_refused;
}

void PasswoidForm::fr5(int mode)
{
    const bool eng = english();
    Command6().caption = QStringLiteral("OK");
    // the old password stays masked in both layouts
    Text6().password_char = QStringLiteral("#");
    Label6().caption = eng ? QStringLiteral("access password") : QStringLiteral("Zugangs-Passwort");
    const bool change = mode == 2;
    // In the change layout Enter in the old-password box only moves the focus to the accept
    // button (Text6_KeyDown): accepting there may delete or change the password.
    Command6().is_default = !change;
    Label7().visible = change;
    Text7().visible = change;
    Command2(0).visible = change;
    if (change) {
        Command6().caption = eng ? QStringLiteral("accept") : QStringLiteral("übernehmen");
        Label5().caption = eng ? QStringLiteral("please enter  'age'  and  'new' \r\naccess password")
                               : QStringLiteral("Bitte geben Sie Ihr 'altes'  und  'neues' \r\nZugangs-Passwort ein.");
        Label7().caption = eng ? QStringLiteral("new password") : QStringLiteral("neues Passwort");
    } else {
        Label5().caption = eng ? QStringLiteral("please enter your access password !")
                               : QStringLiteral("Bitte geben Sie Ihr Zugangspasswort ein!");
    }
}

void PasswoidForm::pw_prüfen()
{
    trap(QStringLiteral(" pass\\pw_prüfen"), [&] {
        if (entry_of(Text6()) == stored_password) {
            pw_status = QStringLiteral("passage");
            return;
        }
        int number = 5;
        message(number);
        Text6().set_text(QString());
        pw_status = QStringLiteral("dacapo");
        Text6().set_focus();
    });
}

bool PasswoidForm::write_key_file()
{
    const QString before = pw_status;
    pw_status.clear();
    pwaschreiben();
    if (pw_status == QStringLiteral("neu"))
        return true;
    pw_status = before;
    return false;
}

bool PasswoidForm::removal_confirmed()
{
    // "Nein" holds the focus and answers Enter: a key meant for the new password, pressed
    // on the accept button, never deletes the password.
    const bool eng = english();
    const QString lf_cr = QStringLiteral("\n\r");
    QString text = eng ? QStringLiteral(" No new password was entered !") + lf_cr + lf_cr +
                             QStringLiteral(" Delete the password ?") + lf_cr +
                             QStringLiteral(" The software is then accessible without password.")
                       : QStringLiteral(" Es wurde kein neues Passwort eingegeben !") + lf_cr + lf_cr +
                             QStringLiteral(" Soll das Passwort gelöscht werden ?") + lf_cr +
                             QStringLiteral(" Die Software ist dann ohne Passwort zugänglich.");
    int buttons = btn_ja + btn_nein;
    int icon = 1;
    double x = 0, y = 0; // centred on the dialog
    QString layout = QStringLiteral("210|%1,%2,%3,%4").arg(left()).arg(width()).arg(top()).arg(height());
    nachricht.messein(text, buttons, eng ? QStringLiteral("access") : QStringLiteral("Zugangsdaten ändern"), x, y, icon,
                      layout);
    nachricht.default_answer(btn_nein);
    nachricht.show(forms::modal);
    return message_answer == btn_ja;
}

bool PasswoidForm::new_pw()
{
    const QString fresh = entry_of(Text7());
    const QString old = entry_of(Text6());
    if (fresh.isEmpty() && !old.isEmpty() && !removal_confirmed())
        return false;
    int number = 1;
    if (fresh.size() >= 3 || (fresh.isEmpty() && !old.isEmpty())) {
        const QString kept = stored_password;
        stored_password = fresh;
        if (!write_key_file()) {
            stored_password = kept; // the error window has reported the failed write
            return true;
        }
        number = fresh.isEmpty() ? 7 : 6;
    }
    message(number);
    return true;
}

void PasswoidForm::Command6_Click()
{
    if (pw_status == QStringLiteral("dacapo")) {
        if (form_call_mode == 9) {
            QString pw;
            pwalesen(pw);
        } else if (!reread()) {
            unload();
            return;
        }
    }
    pw_prüfen();
    if (pw_status != QStringLiteral("passage"))
        return;
    if (form_call_mode == 6) {
        if (!new_pw()) {
            Text7().set_focus(); // the password stays: on to the new one
            return;
        }
        form_call_mode = 0;
        unload();
    } else if (state_flags(13) == 1 && Frame1().tag == QStringLiteral("praxis")) {
        form_call_mode = 0;
        Frame1().visible = true;
        Text1().set_focus();
        Frame5().visible = false;
    } else {
        form_call_mode = 0;
        unload();
    }
}

void PasswoidForm::Command7_Click()
{
    if (form_call_mode == 9) {
        main.hide();
        forms::end_program();
    }
    unload();
}

void PasswoidForm::Command1_Click(int index)
{
    if (index == 1) {
        const QString kept = practice_name();
        practice_name() = vb::trim(Text1().text());
        if (!write_key_file())
            practice_name() = kept;
    }
    unload();
}

void PasswoidForm::Command2_Click(int index) { Frame2().visible = index != 1; }

void PasswoidForm::Text6_KeyDown(int& key_code, int /*shift*/)
{
    if (key_code == 13)
        Command6().set_focus();
}

void PasswoidForm::Text6_KeyPress(int& key_ascii)
{
    if (!password_key(key_ascii))
        key_ascii = 0;
}

void PasswoidForm::Text7_KeyPress(int& key_ascii)
{
    if (!password_key(key_ascii))
        key_ascii = 0;
}

void PasswoidForm::Text1_KeyPress(int& key_ascii)
{
    if (!practice_key(key_ascii))
        key_ascii = 0;
}

} // namespace planner

#pragma once
// The window `passwoid`: the access password dialog, and the procedures that read and write
// the password file "pwa.key" and a client station's key file.
#include "platform/forms/form.h"


namespace planner {

class PasswoidForm : public forms::Form {
public:
    PasswoidForm();

    // --- controls ---
    FORMS_CONTROL(Image, Image1)           // firm logo, top left
    FORMS_CONTROL(Shape, Shape1)           // rectangle around the banner
    FORMS_CONTROL(Image, Image2)           // the product's banner
    FORMS_CONTROL(Image, Image3)           // maker's logo, bottom right
    FORMS_CONTROL(Frame, Frame5)           // password frame
    FORMS_CONTROL(Label, Label5)           // prompt text
    FORMS_CONTROL(Label, Label6)           // caption of the password box
    FORMS_CONTROL(TextBox, Text6)          // password (old password when changing), masked
    FORMS_CONTROL(Label, Label7)           // caption of the new-password box, hidden
    FORMS_CONTROL(TextBox, Text7)          // new password, hidden
    FORMS_CONTROL(CommandButton, Command6) // accept
    FORMS_CONTROL(CommandButton, Command7) // cancel
    FORMS_CONTROL(Frame, Frame1)           // practice-name frame, hidden; tag "praxis"
    FORMS_CONTROL(Label, Label1)
    FORMS_CONTROL(TextBox, Text1)          // practice name, at most 50 characters
    FORMS_ARRAY(CommandButton, Command1)   // 1 take the practice name, 2 leave it
    FORMS_CONTROL(Frame, Frame2)           // help frame, hidden
    FORMS_CONTROL(TextBox, Text2)          // the password rules
    FORMS_ARRAY(CommandButton, Command2)   // 1 "OK" hides the help, 0 "???" shows it

    // --- key files ---
    // The clear-text password as last read or written; "" means no password.
    QString stored_password;
    // "passage", "dacapo", or "neu" after a key file was written; "" before first use.
    QString pw_status;

    // Reads the password file (on a client station its key file) into stored_password, pw,
    // practice_name and Text1. A first start writes the file; a damaged file, or a missing
    // one while the recall list exists, ends the program with a password message (exit code
    // 0); one this user may not open or read, with a message naming the file and its owner
    // (exit code 1).
    void pwalesen(QString& pw);
    // Writes the password file (on a client station its key file).
    void pwaschreiben();
    // Network edition: takes the password and practice name that the shared password file
    // holds (another station may have changed them); a file that cannot be read changes nothing.
    void take_shared_password();
    // Reads the client key file: password, font_size_code, screen_format.
    void clientlesen(QString& pw);
    // Writes the client key file; clears settings_changed_mark.
    void clientschreiben();
    // Mode 1 scrambles text in place, any other mode unscrambles it (error 5 when it cannot).
    void key_make(QString& text, int mode);
    // Shows password message `number` (1, 4, 5, 6, 7, 9) in the system message box;
    // number receives the answer 1 (OK). extra is not used.
    void message(int& number, const QString& extra = QString());

    // The file name of the client key file, checked: error 52 unless the station role holds
    // only letters, digits, "_" and "-".
    static QString client_key_path();
    static bool is_client();

    // While set, a damaged, unreadable or missing key file is reported and sets access_refused
    // instead of ending the program (the week files are loaded and can still be saved).
    bool keep_running_on_refusal = false;
    bool access_refused = false;

    // --- password dialog ---
    // Layout 2 asks for the old and the new password; any other the password only.
    void fr5(int mode);
    // Checks the entry of Text6 against stored_password: pw_status "passage" or "dacapo".
    void pw_prüfen();
    // Stores the new password of Text7 (or deletes it, after a question whose default answer
    // keeps it); announced only when written. False when the question kept the password.
    bool new_pw();

    void Command6_Click();
    void Command7_Click();
    void Command1_Click(int index);
    void Command2_Click(int index);
    void Text6_KeyDown(int& key_code, int shift);
    void Text6_KeyPress(int& key_ascii);
    void Text7_KeyPress(int& key_ascii);
    void Text1_KeyPress(int& key_ascii);

protected:
    void design() override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    void wire_dialog();
    // Reads the password file again after the start-up; false when it was refused.
    bool reread();
    // Writes the key file; true when it was written.
    bool write_key_file();
    // Asks whether the password is to be deleted; true only for "Ja".
    bool removal_confirmed();
};

PasswoidForm& passwoid_instance();
inline PasswoidForm& passwoid = passwoid_instance();

} // namespace planner

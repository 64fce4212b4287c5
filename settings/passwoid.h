#pragma once
// The window `passwoid`: the access password dialog, and the procedures that read and write
// the password file "pwa.key" and a client station's key file.
#include "platform/forms/form.h"

namespace planner {

class PasswoidForm : public forms::Form {
public:
    PasswoidForm();

    // --- controls ---
    FORMS_CONTROL(Frame, Frame1)  // practice-name frame, hidden
    FORMS_CONTROL(TextBox, Text1) // practice name, at most 50 characters

    // --- key files ---
    // The clear-text password as last read or written; "" means no password.
    QString stored_password;
    // "passage", "dacapo", or "neu" after a key file was written; "" before first use.
    QString pw_status;

    // Reads the password file (on a client station its key file) into stored_password, pw,
    // practice_name and Text1. A first start writes the file; a damaged file, or a missing
    // one while the recall list exists, ends the program with a password message.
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

    // --- password dialog ---

protected:
    void design() override;
    void forget_controls() override;
};

PasswoidForm& passwoid_instance();
inline PasswoidForm& passwoid = passwoid_instance();

} // namespace planner

#pragma once
// The window `sprachen`, never shown: the English caption tables of the windows, the English
// planner messages and the English twins of the main window's pictures.
#include "platform/forms/form.h"
#include "store/tksubs.h"

#include <functional>

namespace planner {

class SprachenForm : public forms::Form {
public:
    SprachenForm();

    // --- controls ---
    FORMS_CONTROL(Image, Image19)  // "appointment entry / search date"
    FORMS_CONTROL(Image, Image10)  // "calendar weeks"
    FORMS_ARRAY(Image, Image12)    // 1..7 "Monday" .. "Sunday"

    // --- caption tables ---
    void englisch(); // the main window
    void hinweis();  // the delete confirmation
    void sp_pass();       // the password dialog
    void version();       // the version window
    void einstellungen(); // the settings dialog
    void sp_overview();   // the day overview
    void sp_erinner(QString& help); // the recall list; help receives its English help text

    // The English lines and title of planner message `number`; extra as for tksubs.message.
    // The seven slots are emptied first; an unknown number leaves them empty and the title.
    void tksubs_message(int number, const QString& extra, TksubsForm::MessageLines& lines, QString& title);

    // --- backup windows (recall_backup/) ---
    // English lines 1..4 and title of backup message n; l1..l4 are emptied first, the title
    // stays for a number without English text.
    void datensichmessage(int n, const QString& x, QString& l1, QString& l2, QString& l3, QString& l4,
                          QString& title);
    void sdatensich(); // the backup window
    void sbackup();    // the older backup window

protected:
    void design() override;
};

SprachenForm& sprachen_instance();
inline SprachenForm& sprachen = sprachen_instance();

} // namespace planner

// The station message procedures of `dateien`.
#include "platform/forms/runtime.h"
#include "platform/vb/error.h"
#include "store/core/model.h"
#include "store/core/station_messages.h"
#include "store/dateien.h"

namespace planner {

// A write failure is shown with its error number and not passed on, so the caller goes on as after
// a sent message.
void DateienForm::sendinfo(QString& message)
{
    try {
        append_station_message(message);
    } catch (const vb::Error& e) {
        forms::msgbox(ui_language == u"eng"
                          ? QStringLiteral("The message could not be written to the station message file (error %1).").arg(e.number())
                          : QStringLiteral("Die Nachricht konnte nicht in die Nachrichtendatei geschrieben werden (Fehler %1).")
                                .arg(e.number()));
    }
}

// Fills text and last from the station message file; the reading rule is in read_station_messages.
void DateienForm::loadinfo(QString& text, QString& last) { read_station_messages(text, last); }

void DateienForm::kill_qz() { remove_old_station_messages(); }

} // namespace planner

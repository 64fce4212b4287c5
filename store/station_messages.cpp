// The station message file "qzinfo.txt" of the program folder, shared by the stations of the
// network edition: one quoted record per message, only ever appended.
#include "platform/calendar/calendar.h"
#include "platform/forms/runtime.h"
#include "platform/system/files.h"
#include "platform/vb/vb.h"
#include "store/dateien.h"
#include "store/core/model.h"


namespace planner {

namespace {

QString message_file()
{
    QString folder = program_folder.isEmpty() ? sys::program_folder() : program_folder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("qzinfo.txt");
}

} // namespace

void DateienForm::sendinfo(QString& message)
{
    sys::RecordWriter out;
    out.write_record({message});
    try {
        out.append(message_file());
    } catch (const vb::Error& e) {
        forms::msgbox(ui_language == u"eng"
                          ? QStringLiteral("The message could not be written to the station message file (error %1).").arg(e.number())
                          : QStringLiteral("Die Nachricht konnte nicht in die Nachrichtendatei geschrieben werden (Fehler %1).")
                                .arg(e.number()));
    }
}

void DateienForm::loadinfo(QString& text, QString& last)
{
    text.clear();
    const QString path = message_file();
    if (!sys::exists(path))
        return;
    QByteArray bytes;
    try {
        bytes = sys::read_all(path);
    } catch (const vb::Error&) {
        return;
    }
    sys::RecordReader in = sys::RecordReader::from_bytes(bytes);
    QString record;
    bool any = false;
    while (!in.eof()) {
        try {
            record = in.input_item();
        } catch (const vb::Error&) {
            break; // nothing but blank lines left
        }
        text += record + QStringLiteral("\r\n\r\n");
        any = true;
    }
    last = any ? vb::trim(record) : QString();
}

void DateienForm::kill_qz()
{
    try {
        const QString path = message_file();
        const QDateTime t = sys::mtime(path);
        const QDateTime now = cal::now();
        if (t.date().day() == now.date().day())
            return;
        if (now.time().hour() - t.time().hour() + 24 > 8)
            sys::remove_file(path);
    } catch (const vb::Error&) {
    }
}

} // namespace planner

// The station message file "qzinfo.txt" of the program folder, shared by the stations of the
// network edition: one quoted record per message, only ever appended.
#include "store/core/station_messages.h"

#include "platform/calendar/calendar.h"
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "platform/vb/vb.h"
#include "store/core/folders.h"
#include "store/core/model.h"

namespace planner {

namespace {

QString message_file()
{
    return with_slash(program_folder.isEmpty() ? sys::program_folder() : program_folder) + QStringLiteral("qzinfo.txt");
}

} // namespace

void append_station_message(const QString& message)
{
    sys::RecordWriter out;
    out.write_record({message});
    out.append(message_file());
}

void read_station_messages(QString& text, QString& last)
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

void remove_old_station_messages()
{
    try {
        const QString path = message_file();
        const QDateTime t = sys::mtime(path);
        const QDateTime now = cal::now();
        if (t.date().day() == now.date().day())
            return;
        // a pipe or a device at its name is no message file of the planner's: it stays
        if (now.time().hour() - t.time().hour() + 24 > 8 && sys::plain_file(path))
            sys::remove_file(path);
    } catch (const vb::Error&) {
    }
}

} // namespace planner

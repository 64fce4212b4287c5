/*
 * Maps the platform's error numbers to descriptions and builds the Error that is thrown for them.
 * raise throws with the default description, and error_text formats a number as an error trap
 * shows it.
 */
#include "platform/vb/error.h"

namespace vb {

QString error_description(int number)
{
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 340: return QStringLiteral("Control array element does not exist");
    case 364: return QStringLiteral("Object was unloaded");
    case 380: return QStringLiteral("Invalid property value");
    case 32755: return QStringLiteral("Cancel was selected.");
    // Any number not listed, 1000 for example, gets this generic text.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// An empty description takes the table's text. what_ is built once here, "9: Subscript out of
// range" for 9, so what() returns a pointer that stays valid as long as the Error.
Error::Error(int number, QString description)
    : number_(number),
      description_(description.isEmpty() ? error_description(number) : std::move(description)),
      what_(QString::number(number_).append(QStringLiteral(": ")).append(description_).toStdString())
{
}

void raise(int number) { throw Error(number); }

// With tag "!", 53 gives " 53!" and -5 gives "-5!"; zero counts as non-negative and also gets the
// blank.
QString error_text(int number, const QString& tag)
{
    // str() of a positive number has a leading blank
    return (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number) + tag;
}

} // namespace vb

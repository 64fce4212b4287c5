/*
 * Converts between QString and code page 1252 through the vb tables, one byte per character each
 * way.
 */
#include "platform/system/codec.h"

#include "platform/vb/cp1252.h"

namespace sys {

QByteArray encode_1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A surrogate pair yields a single byte, converted from its high surrogate.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(char(vb::unicode_to_cp1252(ch)));
    }
    return out;
}

QString decode_1252(const QByteArray& bytes)
{
    // Sized to the byte count up front; the loop fills every position.
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = vb::cp1252_to_unicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

} // namespace sys

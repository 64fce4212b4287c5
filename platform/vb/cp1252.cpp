/*
 * Converts single characters between code page 1252 and UTF-16. One 32-entry table covers bytes
 * 0x80 to 0x9F, and every other byte is its own code point.
 */
#include "platform/vb/cp1252.h"

namespace vb {

namespace {
// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t high_table[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QChar cp1252_to_unicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(high_table[byte - 0x80]) : QChar(byte);
}

unsigned char unicode_to_cp1252(QChar ch, bool* ok)
{
    const char16_t u = ch.unicode();
    int byte = -1;
    // Characters 0x80 to 0x9F skip this branch and go through the table search.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = u;
    } else {
        // The search is linear over the table, and a match gives 0x80 plus its index.
        for (int i = 0; i < 32; ++i)
            if (high_table[i] == u)
                byte = 0x80 + i;
    }
    if (ok)
        *ok = byte >= 0;
    return byte >= 0 ? static_cast<unsigned char>(byte) : '?';
}

} // namespace vb

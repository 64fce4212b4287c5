/*
 * Turns each character into one or two characters drawn from the control range and back again.
 * scramble splits each code into a band and a position within it. unscramble reads an optional
 * marker that sets the band for the next offset character. The two helpers invert the offset and
 * marker tables by linear search.
 */
#include "settings/scrambler.h"

#include "platform/vb/text.h"

#include <array>

namespace planner::scrambler {

namespace {

constexpr int first_code = 32;
constexpr int band_width = 28;
constexpr int band_count = 8; // 8 * 28 = 224 codes: 32..255

// Offset character of each position within a band.
constexpr std::array<char16_t, band_width> offsets = [] {
    // Walks 1..31 and skips 10, 13 and 26, which leaves exactly 28 characters, one for each slot
    // of a band.
    std::array<char16_t, band_width> a{};
    int i = 0;
    for (char16_t c = 1; c < 32; ++c)
        if (c != 10 && c != 13 && c != 26)
            a[i++] = c;
    return a;
}();

// Marker of bands 1..7 (band 0 has none).
constexpr std::array<char16_t, band_count> markers = {0, u'#', u'$', u'%', u'&', u'*', u'+', u'@'};

int offset_position(QChar c)
{
    for (int i = 0; i < band_width; ++i)
        if (offsets[i] == c.unicode())
            return i;
    return -1;
}

int marker_band(QChar c)
{
    for (int b = 1; b < band_count; ++b)
        if (markers[b] == c.unicode())
            return b;
    return -1;
}

} // namespace

QString scramble(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        int code = vb::asc(QString(ch));
        // Worked example: 'A' is 65, and 65-32=33 gives band 1, position 5, so the output is '#'
        // followed by character 6.
        if (code < first_code || code == 34)
            code = first_code;
        const int band = (code - first_code) / band_width;
        if (band > 0)
            out += QChar(markers[band]);
        out += QChar(offsets[(code - first_code) % band_width]);
    }
    return out;
}

std::optional<QString> unscramble(const QString& text)
{
    QString out;
    int band = 0;
    for (const QChar ch : text) {
        // A marker counts only when none is pending. A second marker in a row falls through to the
        // offset lookup, fails it and rejects the text.
        if (const int b = marker_band(ch); b > 0 && band == 0) {
            band = b;
            continue;
        }
        const int pos = offset_position(ch);
        if (pos < 0)
            return std::nullopt;
        out += vb::chr(first_code + band * band_width + pos);
        band = 0;
    }
    if (band != 0) // a marker without its offset character
        return std::nullopt;
    return out;
}

} // namespace planner::scrambler

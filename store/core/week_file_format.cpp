/*
 * Splits week-file bytes into records and decodes their items without copying the bytes first.
 * Reader walks a pointer over the caller's buffer, trying next_plain for the usual entry line
 * before falling back to the general splitter in next. Each Item points into that buffer, so the
 * bytes must outlive every Record read from them. The free functions turn Items into numbers,
 * decoded text or stored cells. decode_into widens each byte as Latin-1 and redoes the whole run
 * through a 256-entry table only when a byte 0x80..0x9F turns up.
 */
#include "store/core/week_file_format.h"

#include "platform/vb/cp1252.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace planner::weekfile {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Code page 1252 to UTF-16, by byte.
const std::array<char16_t, 256>& decode_table()
{
    // A function-local static is initialised once and thread-safely, which matters because several
    // load threads may reach it first together.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = vb::cp1252_to_unicode(uchar(b)).unicode();
        return t;
    }();
    return table;
}

#if defined(__SSE2__)
// The lanes of v that hold a byte 0x80..0x9F (0x00..0x1F once 0x80 is taken off).
inline __m128i c1_bytes(__m128i v)
{
    // Unsigned min equals t exactly when t <= 0x1f: 0x85 becomes 0x05, a hit; 0xA0 becomes 0x20,
    // whose min is 0x1f, no hit.
    const __m128i t = _mm_sub_epi8(v, _mm_set1_epi8(char(0x80)));
    return _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(0x1f)), t);
}

// Widens the 16 (or, `half`, 8) bytes at `in` into `out`; bytes 0x80..0x9F are noted in `hit`.
template <bool half>
inline void widen(char16_t* out, const uchar* in, __m128i& hit)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = half ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)) // the upper half 0: no hit
                           : _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
    if (!half)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
    hit = _mm_or_si128(hit, c1_bytes(v));
}
#endif

void decode_into(QChar* out, const char* data, qsizetype size)
{
    // code page 1252 is Latin-1 but for 0x80..0x9F: every byte widened, and those mended after
    char16_t* o = reinterpret_cast<char16_t*>(out);
    const uchar* in = reinterpret_cast<const uchar*>(data);
    bool mend = false;
#if defined(__SSE2__)
    // From 8 to 15 bytes, two 8-byte halves overlap: with 11 bytes, bytes 0..7 and then 3..10 are
    // widened.
    if (size >= 8) {
        // whole blocks, then the last block again where it overlaps the one before
        __m128i hit = _mm_setzero_si128();
        if (size >= 16) {
            for (qsizetype i = 0; i + 16 <= size; i += 16)
                widen<false>(o + i, in + i, hit);
            // The last block overlaps the one before it and rewrites the shared bytes with the
            // same values: with 20 bytes, blocks 0..15 and 4..19.
            if (size % 16)
                widen<false>(o + size - 16, in + size - 16, hit);
        } else {
            widen<true>(o, in, hit);
            widen<true>(o + size - 8, in + size - 8, hit);
        }
        mend = _mm_movemask_epi8(hit) != 0;
        // With no C1 byte, a size of 0 skips both loops below; with one, the scalar loop is
        // skipped by mend and the table pass rewrites every byte.
        size = mend ? size : 0;
    }
#endif
    // Reached for fewer than 8 bytes or without SSE2: it widens until the first C1 byte, then the
    // table pass starts again from byte 0.
    for (qsizetype i = 0; i < size && !mend; ++i) {
        o[i] = in[i];
        // Same test as c1_bytes: 0x9F gives 0x1F, below 0x20; 0xA0 gives 0x20, not below it.
        mend |= uchar(in[i] - 0x80) < 0x20;
    }
    if (!mend)
        return;
    const auto& table = decode_table();
    for (qsizetype i = 0; i < size; ++i)
        o[i] = table[in[i]];
}

bool digit(char c) { return c >= '0' && c <= '9'; }

template <class Char>
void write_start(Char* out, int start)
{
    // Four digits with leading zeros, the last digit written first: 480 gives "0480". A start
    // above 9999 would lose digits, so cell() checks the range first.
    for (int i = 3; i >= 0; --i, start /= 10)
        out[i] = Char(u'0' + start % 10);
}

} // namespace

void Reader::skip_line_end()
{
    // The caller leaves p_ on a CR or an LF; a CR that no LF follows is noted for saw_lone_cr.
    if (*p_ == '\r') {
        ++p_;
        if (p_ < end_ && *p_ == '\n')
            ++p_;
        else
            lone_cr_ = true;
    } else {
        ++p_;
    }
}

// The usual entry line: three numbers of plain digits, a quoted text, the line end.
bool Reader::next_plain(Record& r)
{
    // All scanning is done on q, and p_ moves only on success, so on false the same bytes can be
    // read again by next.
    const char* q = p_;
    for (int k = 0; k < 3; ++k) {
        const char* start = q;
        int v = 0;
        // At most six digits are taken; a seventh leaves q on a digit, not a comma, and the line
        // goes to next.
        while (q < end_ && digit(*q) && q - start < 6)
            v = v * 10 + (*q++ - '0');
        if (q == start || q >= end_ || *q != ',')
            return false;
        r.items[k] = {start, q - start, false};
        r.values[k] = v;
        ++q;
    }
    if (q >= end_ || *q != '"')
        return false;
    const char* open = q + 1;
    // The text ends at the next quote, which may lie on a later line; week_bytes writes a double
    // quote inside a text as "'".
    const char* close = static_cast<const char*>(std::memchr(open, '"', size_t(end_ - open)));
    if (!close)
        return false;
    q = close + 1;
    // Only CR LF, LF or the end of the bytes may follow the closing quote; a lone CR or a trailing
    // blank leaves the line to next.
    if (q + 1 < end_ && q[0] == '\r' && q[1] == '\n')
        q += 2;
    else if (q < end_ && *q == '\n')
        ++q;
    else if (q != end_)
        return false;
    r.items[3] = {open, close - open, true};
    r.count = 4;
    r.malformed = false;
    r.plain = true;
    p_ = q;
    return true;
}

bool Reader::next(Record& r)
{
    if (next_plain(r))
        return true;
    // Blanks and line ends between records are skipped, so empty lines produce no record.
    while (p_ < end_ && (blank(*p_) || at_line_end())) {
        if (at_line_end())
            skip_line_end();
        else
            ++p_;
    }
    if (p_ >= end_)
        return false;
    r.count = 0;
    r.malformed = false;
    r.plain = false;
    for (;;) {
        while (p_ < end_ && blank(*p_))
            ++p_;
        Item item;
        // A quote left open takes the rest of the bytes as its item, and the record is marked
        // malformed.
        if (p_ < end_ && *p_ == '"') {
            const char* open = p_ + 1;
            const void* close = std::memchr(open, '"', size_t(end_ - open));
            if (!close) {
                r.malformed = true;
                item = {open, end_ - open, false};
                p_ = end_;
            } else {
                const char* c = static_cast<const char*>(close);
                item = {open, c - open, true};
                p_ = c + 1;
            }
        } else {
            const char* start = p_;
            // An unquoted item runs to a comma or a line end, with its trailing blanks trimmed. A
            // comma at a line end therefore yields a last item that is empty and unquoted.
            while (p_ < end_ && *p_ != ',' && *p_ != '\n' && *p_ != '\r')
                ++p_;
            const char* stop = p_;
            while (stop > start && blank(stop[-1]))
                --stop;
            item = {start, stop - start, false};
        }
        while (p_ < end_ && *p_ != ',' && !at_line_end()) {
            if (!blank(*p_))
                r.malformed = true; // text after a closing quote
            ++p_;
        }
        // Items past the fourth are counted but not stored.
        if (r.count < int(r.items.size()))
            r.items[r.count] = item;
        else
            r.malformed = true;
        ++r.count;
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            continue;
        }
        if (at_line_end())
            skip_line_end();
        return true;
    }
}

int plain_digits(const char* data, qsizetype size)
{
    // Nine digits keep the value within int: 999999999 is below 2^31.
    if (size < 1 || size > 9)
        return -1;
    int v = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

double number(const Item& item)
{
    const int v = plain_digits(item.data, item.size);
    // Anything else, such as a signed or a quoted number, is decoded and given to vb::val.
    return v >= 0 ? double(v) : vb::val(text(item));
}

QString text(const Item& item)
{
    QString s(item.size, Qt::Uninitialized);
    decode_into(s.data(), item.data, item.size);
    return s;
}

QString cell(int start, const Item& text_item)
{
    if (start < 0 || start > 9999)
        return cellstr::start_text(start) + text(text_item);
    // Each byte decodes to one UTF-16 unit, so the string is exactly 4 plus the item's size.
    QString s(4 + text_item.size, Qt::Uninitialized);
    write_cell(s.data(), start, text_item);
    return s;
}

void write_cell(QChar* out, int start, const Item& text_item)
{
    write_start(out, start);
    decode_into(out + 4, text_item.data, text_item.size);
}

void write_cell(char* out, int start, const Item& text_item)
{
    write_start(out, start);
    // the text copied here, not through memcpy: for the short texts of entries, a call into
    // the library's wide-register copy between these SSE stores costs more than the copy
    char* o = out + 4;
    const char* in = text_item.data;
    qsizetype size = text_item.size;
#if defined(__SSE2__)
    if (size >= 16) {
        // Blocks are copied as in decode_into: with 20 bytes, bytes 0..15 and then 4..19.
        for (qsizetype i = 0; i + 16 <= size; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        if (size % 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + size - 16),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size - 16)));
        return;
    }
#endif
    // pieces of fixed size, the second overlapping the first
    if (size >= 8) {
        for (qsizetype i = 0; i + 8 <= size; i += 8)
            std::memcpy(o + i, in + i, 8);
        // With 12 bytes the loop copies 0..7 and the overlapping piece 4..11.
        std::memcpy(o + size - 8, in + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(o, in, 4);
        // With 4 to 7 bytes, bytes 0..3 and the last four are copied: with 6, bytes 0..3 and 2..5.
        std::memcpy(o + size - 4, in + size - 4, 4);
    } else {
        if (size > 0)
            o[0] = in[0];
        if (size > 1)
            o[1] = in[1];
        if (size > 2)
            o[2] = in[2];
    }
}

bool latin1(const char* data, qsizetype size)
{
    const uchar* in = reinterpret_cast<const uchar*>(data);
    qsizetype i = 0;
#if defined(__SSE2__)
    // blocks without a byte 0x80..0x9F skipped at once
    for (; i + 16 <= size; i += 16)
        if (_mm_movemask_epi8(c1_bytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)))) != 0)
            break;
#endif
    const auto& table = decode_table();
    // The scan resumes at the block that had a C1 byte. Such a byte still passes when the table
    // maps it below 0x100.
    for (; i < size; ++i)
        if (table[in[i]] > 0xff)
            return false;
    return true;
}

} // namespace planner::weekfile

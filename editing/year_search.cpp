// The name of a stored entry, the dates of the week slots and the names that match typed letters.
#include "editing/year_search.h"

#include "platform/calendar/calendar.h"
#include "platform/vb/vb.h"
#include "store/core/cell_string.h"
#include "store/core/model.h"
#include "platform/vb/cp1252.h"

#include <algorithm>
#include <array>

namespace planner {

// Takes the text from character 7. For a cell whose first six characters are followed by
// "Huber#x|y", the result is "Huber".
QString stored_name(const QString& cell)
{
    QString name = vb::mid(cell, 7);
    // The marker and the two characters after it go together, which is why DayScan::run also skips
    // three.
    if (vb::left(name, 1) == vb::chr(174))
        name = vb::mid(name, 4);
    // The cut at "#" and the cut at "|" each keep the text before the stop, so the order of the
    // stops makes no difference.
    for (const QChar stop : {QLatin1Char('#'), QLatin1Char('|')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    return name;
}

// For example, "huber hans" keeps its 10 characters and gets 27 blanks added, which lines it up
// with line.left(37) in hit_entry.
QString hit_name_field(const QString& matched) { return vb::left(matched, 35).leftJustified(37); }

QDate slot_date(int w, int d)
{
    const int year = year_records.slot_year(w);
    // A slot the store holds no year for gives a null QDate, which shows as an empty date text.
    if (year == 0)
        return {};
    // d counts days from that Monday: d = 3 adds 2 days and gives the Wednesday.
    return cal::monday_of_iso_week(year, w).addDays(d - 1);
}

namespace {

// vb::lcase of one character: its lower case where code page 1252 holds that.
char16_t lower_case(char16_t c)
{
    // Keeps the lower case only when code page 1252 can hold it, and otherwise keeps c unchanged.
    const QChar lower = QChar(c).toLower();
    bool ok = false;
    vb::unicode_to_cp1252(lower, &ok);
    return ok ? lower.unicode() : c;
}

// The same for the characters of a Latin-1 day list, looked up.
const char16_t* latin1_lower_case()
{
    // Built once, on first use, with one entry per byte value, so byte day lists fold by lookup.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = lower_case(char16_t(c));
        return t;
    }();
    return table.data();
}

// Byte text folds through the table, while UTF-16 text ignores it and folds each character
// directly.
char16_t folded(const char16_t* latin1, uchar c) { return latin1[c]; }
char16_t folded(const char16_t*, char16_t c) { return lower_case(c); }

// The entries of one day list: characters T (Latin-1 bytes or UTF-16).
template <class T>
struct DayScan {
    const T* text;
    // Entry e spans [ends[e - 1], ends[e]) of text, and ends[0] is where the first entry starts.
    std::span<const quint32> ends;
    const char16_t* fold;
    const char16_t* letters;
    qsizetype n;

    bool begins(qsizetype from, qsizetype to) const
    {
        // A span shorter than the letters can't match. With no letters, every span matches.
        if (to - from < n)
            return false;
        for (qsizetype k = 0; k < n; ++k)
            if (folded(fold, text[from + k]) != letters[k])
                return false;
        return true;
    }
    bool holds(qsizetype from, qsizetype to) const
    {
        // Tries each start position in turn, taking up to length × n comparisons.
        for (qsizetype at = from; at + n <= to; ++at)
            if (begins(at, to))
                return true;
        return false;
    }
    // [from, to) of the matched text, or from < 0
    std::pair<qsizetype, qsizetype> word_begins(qsizetype from, qsizetype to) const
    {
        // Tries the whole name first, then the text after each point, with leading and trailing
        // blanks trimmed. For "dr. huber" and "hub", the first try fails, b moves past the point
        // and the blank to 4, and the result is {4, 9}.
        for (qsizetype b = from, e = to;;) {
            if (begins(b, e))
                return {b, e};
            qsizetype dot = b;
            while (dot < e && text[dot] != u'.')
                ++dot;
            // Stops when no point is left, or when the point is the last character and no text
            // follows it.
            if (dot >= e - 1)
                break;
            b = dot + 1;
            while (b < e && text[b] == u' ')
                ++b;
            while (e > b && text[e - 1] == u' ')
                --e;
        }
        // When no point works, tries the text after each code-160 separator, up to the untrimmed
        // end.
        for (qsizetype at = from; at < to; ++at)
            if (text[at] == 0xA0 && begins(at + 1, to))
                return {at + 1, to};
        return {-1, -1};
    }
    int start_minute(qsizetype from, qsizetype to) const
    {
        // Fast path: four digits make the minute, for example "0480" gives 480.
        if (to - from >= 4) {
            int v = 0;
            qsizetype k = 0;
            for (; k < 4 && text[from + k] >= u'0' && text[from + k] <= u'9'; ++k)
                v = v * 10 + int(text[from + k] - u'0');
            if (k == 4)
                return v;
        }
        // Otherwise the first up to four characters, folded, go to vb::val.
        QString four;
        for (qsizetype k = from; k < to && k < from + 4; ++k)
            four += QChar(folded(fold, text[k]));
        return int(vb::val(four));
    }
    // fn(from, to, start) for each entry up to the first empty one whose name matches
    template <class Fn>
    void run(NameHits::Match how, Fn fn) const
    {
        // Caps the entries read at max_entry even when the list holds more ends.
        const std::size_t last = std::min<std::size_t>(ends.size(), YearRecords::max_entry + 1);
        for (std::size_t e = 1; e < last; ++e) {
            const qsizetype from = qsizetype(ends[e - 1]), to = qsizetype(ends[e]);
            // The first empty entry ends the day, and entries after it are never read.
            if (from == to)
                break;
            // Characters 5 and 6 "-7" mark a lock, which is never a hit.
            if (to - from >= 6 && text[from + 4] == u'-' && text[from + 5] == u'7')
                continue;
            qsizetype b = std::min(from + 6, to);
            // The same marker that stored_name drops, skipped together with its two following
            // characters.
            if (b < to && text[b] == 0xAE)
                b = std::min(b + 3, to);
            qsizetype end = b;
            // Ends the name where stored_name would cut it.
            while (end < to && text[end] != u'#' && text[end] != u'|')
                ++end;
            // A contains hit covers the whole name, while a word_begins hit starts at the word
            // that matched.
            if (how == NameHits::contains) {
                if (holds(b, end))
                    fn(b, end, start_minute(from, to));
            } else if (const auto [wb, we] = word_begins(b, end); wb >= 0) {
                fn(wb, we, start_minute(from, to));
            }
        }
    }
};

} // namespace

NameHits::NameHits(const QString& letters, Match how)
{
    const char16_t* fold = latin1_lower_case();
    // The letters are compared as given, so they must already be in lower case.
    const auto* l = reinterpret_cast<const char16_t*>(letters.utf16());
    for (int c = 1; c <= column_count; ++c)
        for (int w = 1; w <= YearRecords::max_week; ++w) {
            if (year_records.slot_year(w) == 0)
                continue;
            for (int d = 1; d <= 7; ++d) {
                YearRecords::Held held = year_records.held_list(c, w, d);
                // Fewer than two ends means the day holds no entry.
                if (held.ends.size() < 2)
                    continue;
                // The day's index is taken before its hits are known, so that the hits can refer
                // to it.
                const quint32 day = quint32(days_.size());
                auto add = [&](qsizetype from, qsizetype to, int start) {
                    hits_.push_back({day, quint32(from), quint32(to), start});
                };
                if (held.wide)
                    DayScan<char16_t>{reinterpret_cast<const char16_t*>(held.text.constData()), held.ends, fold, l,
                                      letters.size()}
                        .run(how, add);
                else
                    DayScan<uchar>{reinterpret_cast<const uchar*>(held.text.constData()), held.ends, fold, l,
                                   letters.size()}
                        .run(how, add);
                // Keeps the day only if it produced hits, so days_ stays in step with the indices
                // in hits_. Hits store offsets, not pointers, so moving the text keeps them valid.
                if (!hits_.empty() && hits_.back().day == day)
                    days_.push_back({std::move(held.text), held.wide, quint8(c), quint8(w), quint8(d)});
            }
        }
}

QString NameHits::name(int i) const
{
    const Hit& h = hits_[std::size_t(i)];
    const Day& day = days_[h.day];
    const char16_t* fold = latin1_lower_case();
    // Folds exactly as DayScan did, so the name matches what was compared.
    QString out(qsizetype(h.to - h.from), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    if (day.wide) {
        const auto* t = reinterpret_cast<const char16_t*>(day.text.constData());
        for (quint32 k = h.from; k < h.to; ++k)
            *o++ = lower_case(t[k]);
    } else {
        const auto* t = reinterpret_cast<const uchar*>(day.text.constData());
        for (quint32 k = h.from; k < h.to; ++k)
            *o++ = fold[t[k]];
    }
    return out;
}

QString NameHits::matched(const QString& entry, const QString& letters, Match how)
{
    // Treats the entry as a one-entry day list, so lock entries and empty entries give a null
    // string.
    const std::array<quint32, 2> ends{0, quint32(entry.size())};
    const auto* text = reinterpret_cast<const char16_t*>(entry.utf16());
    QString out;
    DayScan<char16_t>{text, ends, latin1_lower_case(), reinterpret_cast<const char16_t*>(letters.utf16()), letters.size()}
        .run(how, [&](qsizetype from, qsizetype to, int) {
            // Only entry 1 exists, so the callback runs at most once.
            out = QString(qsizetype(to - from), Qt::Uninitialized);
            for (qsizetype k = from; k < to; ++k)
                out[k - from] = QChar(lower_case(text[k]));
        });
    return out;
}

QString hit_entry(const QStringList& entries, int start, const QString& line, const QString& letters,
                  NameHits::Match how)
{
    const QString shown = line.left(37);
    QString at_start;
    for (const QString& entry : entries) {
        // Only entries at the hit's start minute are candidates.
        if (cellstr::start_minute(entry) != start)
            continue;
        const QString name = NameHits::matched(entry, letters, how);
        if (!name.isNull() && hit_name_field(name) == shown)
            return entry;
        if (at_start.isNull())
            at_start = entry;
    }
    // entries must not be empty when no entry has that start, since front() is taken then.
    return at_start.isNull() ? entries.front() : at_start;
}

QString hit_key(int c, int w, int d, int start_minute, int year)
{
    const QLatin1Char zero('0');
    // The order is c, d, w and not the argument order. Column 3, weekday 2, slot 12, minute 480
    // and a year ending in 07 give "03212048007".
    return QStringLiteral("%1%2%3%4%5")
        .arg(c, 2, 10, zero)
        .arg(d)
        .arg(w, 2, 10, zero)
        .arg(start_minute, 4, 10, zero)
        .arg(year % 100, 2, 10, zero);
}

} // namespace planner

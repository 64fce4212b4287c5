/*
 * Turns records into text and back, entirely in memory. Item formats one value, and RecordWriter
 * appends to one string that is encoded only when bytes, commit or append is called. RecordReader
 * decodes the whole input once and walks it with pos_. line_start_ tells whether the last item
 * ended a line, so empty lines are skipped only at a record's start and never after a comma.
 */
#include "platform/system/records.h"

#include "platform/system/codec.h"
#include "platform/system/files.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

namespace sys {

namespace {

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

} // namespace

Item::Item(const QString& s) : text_(u'"' + s + u'"') {}
Item::Item(const char* s) : Item(QString::fromUtf8(s)) {}
// A time of exactly 00:00:00 drops the time part, so a plain date and a date at midnight are
// written alike.
Item::Item(const QDateTime& t)
    : text_(u'#' + t.toString(t.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'#')
{
}

// A leading blank from vb::str, when present, is removed, so only a minus sign can come first.
Item::Item(double x) : text_(vb::str(x))
{
    if (text_.startsWith(u' '))
        text_.remove(0, 1);
}

void RecordWriter::write_record(std::initializer_list<Item> items)
{
    // Commas go only between items, so an empty list writes just CR LF.
    bool first = true;
    for (const Item& item : items) {
        if (!first)
            text_ += u',';
        text_ += item.text();
        first = false;
    }
    text_ += QStringLiteral("\r\n");
}

void RecordWriter::print_line(const QString& line) { text_ += line + QStringLiteral("\r\n"); }
void RecordWriter::print_raw(const QString& text) { text_ += text; }
QByteArray RecordWriter::bytes() const { return encode_1252(text_); }
void RecordWriter::commit(const QString& path) const { write_all_atomic(path, bytes()); }
void RecordWriter::append(const QString& path) const { append_all(path, bytes()); }

RecordReader::RecordReader(const QString& path) : text_(decode_1252(read_all(path))) {}

RecordReader RecordReader::from_bytes(const QByteArray& bytes)
{
    RecordReader r;
    r.text_ = decode_1252(bytes);
    return r;
}

bool RecordReader::eof() const { return pos_ >= text_.size(); }

bool RecordReader::at_line_end() const
{
    return pos_ < text_.size()
        && (text_[pos_] == u'\n'
            || (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n'));
}

// Callers check at_line_end first, so a CR here is always followed by LF and both are skipped.
void RecordReader::skip_line_end() { pos_ += text_[pos_] == u'\r' ? 2 : 1; }

QString RecordReader::input_item()
{
    auto skip_blanks = [this] {
        while (pos_ < text_.size() && is_blank(text_[pos_]))
            ++pos_;
    };
    skip_blanks();
    // After a comma a line end is an empty item: "a,\r\n" yields "a", then "".
    if (line_start_) {
        while (at_line_end()) {
            skip_line_end();
            skip_blanks();
        }
    }
    if (eof())
        vb::raise(62);

    QString item;
    if (text_[pos_] == u'"') {
        // An unclosed quote takes the rest of the text; line ends inside quotes stay in the item.
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        const qsizetype end = close < 0 ? text_.size() : close;
        item = text_.mid(pos_ + 1, end - pos_ - 1);
        pos_ = close < 0 ? end : end + 1;
        // whatever follows the closing quote up to the delimiter is dropped
        while (pos_ < text_.size() && text_[pos_] != u',' && !at_line_end())
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u',' && !at_line_end())
            ++pos_;
        qsizetype end = pos_;
        // Only trailing blanks need trimming, since leading ones were skipped above.
        while (end > start && is_blank(text_[end - 1]))
            --end;
        item = text_.mid(start, end - start);
    }

    line_start_ = true;
    // A comma keeps the record open; a line end is consumed so the next call starts on the next
    // line.
    if (pos_ < text_.size() && text_[pos_] == u',') {
        ++pos_;
        line_start_ = false;
    } else if (at_line_end()) {
        skip_line_end();
    }
    return item;
}

double RecordReader::input_number() { return vb::val(input_item()); }

QString RecordReader::line_input()
{
    if (eof())
        vb::raise(62);
    // Only LF ends a line here; a CR directly before it is dropped, and a lone CR stays in the
    // text.
    const qsizetype nl = text_.indexOf(u'\n', pos_);
    const qsizetype next = nl < 0 ? text_.size() : nl + 1;
    qsizetype end = nl < 0 ? text_.size() : nl;
    if (nl >= 0 && end > pos_ && text_[end - 1] == u'\r')
        --end;
    QString line = text_.mid(pos_, end - pos_);
    // A last line without LF moves pos_ to the end, so eof() becomes true.
    pos_ = next;
    line_start_ = true;
    return line;
}

} // namespace sys

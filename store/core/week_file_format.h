#pragma once
// Reading the records of a week file straight from its bytes (code page 1252): items split
// in one pass, numbers of plain digits read without a detour through text.
#include <QByteArray>
#include <QString>

#include <array>

namespace planner::weekfile {

// One item of a record: its bytes, without the quotes of a quoted item.
struct Item {
    const char* data = nullptr;
    qsizetype size = 0;
    bool quoted = false;
};

// Up to four items of a record; `count` counts all of them.
struct Record {
    std::array<Item, 4> items{};
    int count = 0;
    bool malformed = false; // a quote left open, text after a closing quote, a fifth item
    // The usual entry line (three numbers of plain digits, a quoted text): the numbers' values.
    bool plain = false;
    std::array<int, 3> values{};
};

// Records of a file as Input # reads them: items separated by commas, quoted items may span
// lines, CR LF, LF or a lone CR end a line, empty lines are skipped.
class Reader {
public:
    Reader(const char* data, qsizetype size) : p_(data), end_(data + size) {}
    explicit Reader(const QByteArray& bytes) : Reader(bytes.constData(), bytes.size()) {}

    // The next record; false at the end of the bytes.
    bool next(Record& r);
    // The next record when it is the usual entry line (three numbers of at most six plain
    // digits, a quoted text, CR LF, LF or the end of the bytes); false, nothing read, otherwise.
    bool next_plain(Record& r);
    bool at_end() const { return p_ >= end_; }
    // A lone CR served as a line end somewhere so far.
    bool saw_lone_cr() const { return lone_cr_; }

private:
    bool at_line_end() const { return p_ < end_ && (*p_ == '\n' || *p_ == '\r'); }
    void skip_line_end();

    const char* p_;
    const char* end_;
    bool lone_cr_ = false;
};

// The value Val gives the item's text: plain digits directly, anything else through vb::val
// (which raises error 6 on an overflow).
double number(const Item& item);
// The item's text, decoded.
QString text(const Item& item);
// Plain digits only (at most nine): the value; -1 otherwise.
int plain_digits(const char* data, qsizetype size);

// The bytes decode to characters below U+0100 only (then each byte is its own character):
// no byte 0x80..0x9F but the five that code page 1252 leaves undefined.
bool latin1(const char* data, qsizetype size);
inline bool latin1(const Item& item) { return latin1(item.data, item.size); }

// The stored cell: the last four characters of "0000" and the start, then the item's text.
QString cell(int start, const Item& text_item);
// The same written into `out` (4 + the item's size characters); start within 0..9999.
void write_cell(QChar* out, int start, const Item& text_item);
// The same as Latin-1 bytes, for an item whose bytes are latin1().
void write_cell(char* out, int start, const Item& text_item);

} // namespace planner::weekfile

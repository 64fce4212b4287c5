#pragma once
// Sequential files as the language writes and reads them: Write #, Print #, Input #,
// Line Input #, EOF. Code page 1252 on disk, CR LF line ends.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <initializer_list>

namespace sys {

// One item of a Write # record: a string (written in double quotes, as it stands) or a number
// (bare; a double as Str writes it, without the leading blank).
class Item {
public:
    Item(const QString& s);
    Item(const char* s);
    Item(double x);
    template <std::integral T>
    Item(T n) : text_(QString::number(n)) {}
    Item(bool) = delete;
    // A date: #yyyy-mm-dd hh:mm:ss#, without the time at midnight.
    Item(const QDateTime& t);

    const QString& text() const { return text_; }

private:
    QString text_;
};

// Collects a whole file in memory; commit() or append() puts it on disk.
class RecordWriter {
public:
    // Write #: the items separated by commas, then CR LF.
    void write_record(std::initializer_list<Item> items);
    // Print #: a raw line with CR LF, or raw text without a line end.
    void print_line(const QString& line);
    void print_raw(const QString& text);

    const QString& text() const { return text_; }
    QByteArray bytes() const;

    // Replaces the file at `path` atomically (see write_all_atomic).
    void commit(const QString& path) const;
    // Appends to the file at `path`, creating it.
    void append(const QString& path) const;

private:
    QString text_;
};

// Reads a whole file into memory. Line ends are CR LF or LF alone.
class RecordReader {
public:
    // Error 53 when the file is missing, 76 when its folder is.
    explicit RecordReader(const QString& path);
    static RecordReader from_bytes(const QByteArray& bytes);

    // Input #: the next item. A quoted item may span line ends and loses its quotes; an
    // unquoted one ends at a comma or a line end and is trimmed of blanks. Items run on across
    // lines; empty lines between records are skipped. Error 62 when nothing is left.
    QString input_item();
    // Input # into a number: Val of the next item.
    double input_number();
    // Line Input #: the next line without its line end. Error 62 at the end.
    QString line_input();
    bool eof() const;

private:
    RecordReader() = default;
    bool at_line_end() const;
    void skip_line_end();

    QString text_;
    qsizetype pos_ = 0;
    bool line_start_ = true;
};

} // namespace sys

/*
 * Exercises the record writer and reader, both against files in a fresh temporary folder and
 * against bytes in memory. A writer collects comma-separated records and plain lines in memory,
 * and they reach disk only on commit or append. A reader then takes items, numbers or whole lines
 * in order until it reports end of input, and it raises error 62 on any further read. The cases
 * pin the exact bytes: CR LF record ends, quoted strings, bare numbers and one byte per character
 * in code page 1252.
 */
#include "platform/system/files.h"
#include "platform/system/records.h"
#include "system_test_util.h"

#include <vector>

namespace {


// The fixture gives each test its own temporary folder, with path() to name a file in it and
// bytes() to read that file back.
class Records : public systest::FolderTest {};

TEST_F(Records, WriteThenInputRoundTrip)
{
    sys::RecordWriter w;
    // Strings are quoted even when they hold a comma, while numbers stay bare, so 0.5 loses its
    // leading zero and is written as .5.
    w.write_record({"Meier, Hans", QStringLiteral("Müller®"), 480, 0.5, -2.25});
    // The CR LF inside the quoted item is written as it stands, so the reader has to honour quotes
    // over line ends.
    w.write_record({QStringLiteral("12:30\r\nTermin verlegt"), ""});
    w.print_line(QStringLiteral("KW 05"));
    // print_raw adds no line end, so the file ends without CR LF and the last line_input still
    // returns ende.
    w.print_raw(QStringLiteral("ende"));
    // Nothing reaches disk before commit; the expected bytes show Müller® written as one byte per
    // character.
    w.commit(path("a.txt"));

    EXPECT_EQ(bytes("a.txt"), QByteArray("\"Meier, Hans\",\"M\xFCller\xAE\",480,.5,-2.25\r\n"
                                         "\"12:30\r\nTermin verlegt\",\"\"\r\n"
                                         "KW 05\r\n"
                                         "ende"));

    sys::RecordReader r(path("a.txt"));
    EXPECT_EQ(r.input_item(), QStringLiteral("Meier, Hans"));
    EXPECT_EQ(r.input_item(), QStringLiteral("Müller®"));
    EXPECT_EQ(r.input_number(), 480);
    EXPECT_EQ(r.input_number(), 0.5);
    EXPECT_EQ(r.input_number(), -2.25);
    EXPECT_EQ(r.input_item(), QStringLiteral("12:30\r\nTermin verlegt"));
    // Comparing with QString() also accepts an empty but non-null string read from the quoted
    // item.
    EXPECT_EQ(r.input_item(), QString());
    // The two unquoted lines are still unread after the last item, so eof is false.
    EXPECT_FALSE(r.eof());
    EXPECT_EQ(r.line_input(), QStringLiteral("KW 05"));
    EXPECT_EQ(r.line_input(), QStringLiteral("ende"));
    EXPECT_TRUE(r.eof());
    // Reading past the end raises 62 instead of returning an empty value, for items and lines
    // alike.
    EXPECT_EQ(error_of([&] { r.input_item(); }), 62);
    EXPECT_EQ(error_of([&] { r.line_input(); }), 62);
}

TEST_F(Records, AppendAddsToTheEndAndCreates)
{
    sys::RecordWriter first;
    first.write_record({"a"});
    // append creates the missing file; the second append then adds its record after the first
    // record's CR LF.
    first.append(path("q.txt"));
    sys::RecordWriter second;
    second.write_record({"b", 1});
    second.append(path("q.txt"));
    EXPECT_EQ(bytes("q.txt"), QByteArray("\"a\"\r\n\"b\",1\r\n"));
}

struct InputCase {
    const char* name;
    QByteArray bytes;
    std::vector<QString> items;
};

TEST(RecordInput, ItemsAcrossLinesAndLineEnds)
{
    // Blanks around unquoted items and after a closing quote are dropped, blank lines between
    // records are skipped, and an unclosed quote runs to the end of input.
    const InputCase cases[] = {
        {"lf only", "\"a\",1\n\"b\nc\" , 2\n  plain text ,x\n\"last\"",
         {"a", "1", "b\nc", "2", "plain text", "x", "last"}},
        {"crlf and blank lines between records", "\"a\"\r\n\r\n\n\"b\",\"\"\r\n",
         {"a", "b", ""}},
        {"empty unquoted items", "a,,b\r\n,\r\n", {"a", "", "b", "", ""}},
        {"text after the closing quote is dropped", "\"a\"xyz,\"b\"\r\n", {"a", "b"}},
        {"unclosed quote runs to the end", "\"abc\r\ndef", {"abc\r\ndef"}},
        {"code page 1252", "\"\x80 \xAE\xA0\x81\"", {QString::fromUtf8("€ ®\u00A0\u0081")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // from_bytes reads from memory, so these cases need no folder fixture.
        auto r = sys::RecordReader::from_bytes(c.bytes);
        for (const QString& want : c.items)
            EXPECT_EQ(r.input_item(), want);
        EXPECT_TRUE(r.eof());
        EXPECT_EQ(error_of([&] { r.input_item(); }), 62);
    }
}

TEST(RecordInput, LineInputTakesCrLfAndLf)
{
    // Lines end at CR LF or at a lone LF, but a lone CR stays in the text: a\rb is one line, and
    // the \r\n after zwei gives an empty line.
    auto r = sys::RecordReader::from_bytes("eins\r\nzwei\n\r\na\rb\nlast");
    for (const char* want : {"eins", "zwei", "", "a\rb", "last"})
        EXPECT_EQ(r.line_input(), QString::fromUtf8(want));
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(error_of([&] { r.line_input(); }), 62);
}

TEST(RecordInput, TrailingEmptyLinesAreInputPastEnd)
{
    // as the original reader does: EOF is not yet true, but no item is left
    auto r = sys::RecordReader::from_bytes("\"a\"\r\n\r\n");
    EXPECT_EQ(r.input_item(), QStringLiteral("a"));
    EXPECT_FALSE(r.eof());
    // Only blank lines remain after a, so an item read raises 62 even though eof is still false.
    EXPECT_EQ(error_of([&] { r.input_item(); }), 62);
}

TEST(RecordInput, EmptyFileIsAtEnd)
{
    auto r = sys::RecordReader::from_bytes({});
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(error_of([&] { r.input_item(); }), 62);
}

TEST_F(Records, OpenMissingFileOrFolder)
{
    // A missing file raises 53, a missing folder 76, a folder opened as a file 53, and an empty
    // name 52.
    EXPECT_EQ(error_of([&] { sys::RecordReader r(path("none.txt")); }), 53);
    EXPECT_EQ(error_of([&] { sys::RecordReader r(path("nofolder/none.txt")); }), 76);
    EXPECT_EQ(error_of([&] { sys::RecordReader r(dir.path()); }), 53);
    EXPECT_EQ(error_of([&] { sys::RecordReader r{QString()}; }), 52);
}

TEST(RecordWrite, NumbersAsStrWithoutLeadingBlank)
{
    sys::RecordWriter w;
    // Unlike str, the writer puts no blank before positive numbers: 3.0 prints as 3, 1e20 in
    // exponent form, and -0.25 as -.25.
    w.write_record({0, -7, qint64(123456789012), 3.0, 1e20, -0.25});
    EXPECT_EQ(w.text(), QStringLiteral("0,-7,123456789012,3,1E+20,-.25\r\n"));
    // A writer that has written nothing yields no bytes, not even a line end.
    EXPECT_EQ(sys::RecordWriter().bytes(), QByteArray());
}

} // namespace

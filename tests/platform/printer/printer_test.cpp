/*
 * Checks how prn::Printer lays out printed items: print places texts at tab columns and spc
 * blanks, ends the line unless semicolon is passed, and moves current_x and current_y, while
 * scale_height decides page breaks. Columns are measured in the current font's average character
 * width and lines in text_height, both taken from a Metrics object that a test can replace.
 * end_doc hands each finished document to an installed sink or else to the program-wide
 * printed_documents list, so the fixture clears both around every test. finish() ends the document
 * and reads it back for inspection.
 */
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

using namespace prn;

namespace {

// Each test gets a fresh Printer p, but the document list and the sink are global, so SetUp and
// TearDown both reset them to keep one test's documents out of the next.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printed_documents().clear();
        set_document_sink(nullptr);
    }
    void TearDown() override
    {
        printed_documents().clear();
        set_document_sink(nullptr);
    }

    // Column width and line height of the current font.
    double col() const { return p.metrics().average_char_width(p.font()); }
    double lh() const { return p.text_height(); }

    // Texts of the open document's pages, read back through end_doc.
    Document finish()
    {
        // A missing document yields an empty Document, so the test fails on its expectations
        // instead of reading past the end of the list.
        p.end_doc();
        EXPECT_EQ(printed_documents().size(), 1u);
        return printed_documents().empty() ? Document{} : printed_documents().back();
    }

    // at() throws on a missing op, and std::get throws if op i is not a TextOp.
    static const TextOp& text(const Page& page, size_t i) { return std::get<TextOp>(page.ops.at(i)); }

    Printer p;
};

// tab(n) puts the text at x = (n - 1) columns, so tab(6) gives 5 * col and tab(45) gives 44 * col;
// a print without semicolon then returns x to 0 and moves y down one line.
TEST_F(PrinterTest, TabPlacesTextAtItsColumnAndLineEndsReturnToTheLeft)
{
    p.print({tab(6), "KW 07", tab(45), "Praxis"});
    EXPECT_DOUBLE_EQ(p.current_x, 0);
    EXPECT_DOUBLE_EQ(p.current_y, lh());
    p.print({tab(8), "x"});

    const Document doc = finish();
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    ASSERT_EQ(page.ops.size(), 3u);
    EXPECT_EQ(text(page, 0).text, "KW 07");
    EXPECT_DOUBLE_EQ(text(page, 0).x, 5 * col());
    EXPECT_DOUBLE_EQ(text(page, 0).y, 0);
    EXPECT_DOUBLE_EQ(text(page, 1).x, 44 * col());
    EXPECT_DOUBLE_EQ(text(page, 1).y, 0);
    EXPECT_DOUBLE_EQ(text(page, 2).x, 7 * col());
    EXPECT_DOUBLE_EQ(text(page, 2).y, lh());
}

// A tab goes to the next line only when the position is already past its column: "" and "abc"
// stay, while "W" is past column 1 and the ten Ws are past column 5; in every case x ends at
// (column - 1) * col.
TEST_F(PrinterTest, TabPastTheCurrentPositionGoesToTheNextLine)
{
    struct Case {
        const char* first; // printed from column 1
        int column;
        bool wraps;
    } cases[] = {
        {"", 1, false},          // already at column 1
        {"abc", 10, false},      // short text stays on the line
        {"W", 1, true},          // past column 1
        {"WWWWWWWWWW", 5, true}, // long text runs past column 5
    };
    for (const Case& c : cases) {
        Printer q;
        q.print({c.first, tab(c.column)}, semicolon);
        SCOPED_TRACE(c.first);
        EXPECT_DOUBLE_EQ(q.current_y, c.wraps ? q.text_height() : 0);
        EXPECT_DOUBLE_EQ(q.current_x, (c.column - 1) * q.metrics().average_char_width(q.font()));
    }
}

TEST_F(PrinterTest, TabAtTheCurrentColumnStays)
{
    // tab(6) twice stays at column 6. Then "a" leaves x beyond column 1, so tab(0), counted as
    // column 1, wraps, and the line end moves y once more, giving 2 * lh.
    p.print({tab(6), tab(6), "a"}, semicolon);
    EXPECT_DOUBLE_EQ(p.current_y, 0);
    p.print({tab(0), "b"}); // columns below 1 count as 1, here past it
    EXPECT_DOUBLE_EQ(p.current_y, 2 * lh());
}

TEST_F(PrinterTest, SemicolonContinuesTheLineBehindTheText)
{
    p.print({tab(6), "Termin-"}, semicolon);
    // With semicolon x stays behind the text: 5 columns plus the width of "Termin-". The next "A"
    // starts there, and spc(2) adds the width of two blanks.
    const double after = 5 * col() + p.text_width("Termin-");
    EXPECT_DOUBLE_EQ(p.current_x, after);
    EXPECT_DOUBLE_EQ(p.current_y, 0);
    p.print({"A"}, semicolon);
    p.print({spc(2), "B"});
    EXPECT_DOUBLE_EQ(p.current_y, lh());

    const Page page = finish().pages.at(0);
    ASSERT_EQ(page.ops.size(), 3u);
    EXPECT_DOUBLE_EQ(text(page, 1).x, after);
    EXPECT_DOUBLE_EQ(text(page, 1).y, 0);
    EXPECT_DOUBLE_EQ(text(page, 2).x, after + p.text_width("A") + p.text_width("  "));
}

// A number gets a trailing blank and, unless negative, a leading one, and a fraction drops its
// leading zero: 0.5 gives " .5 ", -0.25 gives "-.25 ". Each case uses its own Printer so that each
// end_doc yields exactly one document.
TEST_F(PrinterTest, NumbersGetTheirBlanks)
{
    struct Case {
        Item item;
        const char* text;
    } cases[] = {
        {5, " 5 "},  {0, " 0 "},   {-3, "-3 "},      {2014, " 2014 "},
        {2.5, " 2.5 "}, {0.5, " .5 "}, {-0.25, "-.25 "}, {qint64(100000), " 100000 "},
    };
    for (const Case& c : cases) {
        Printer q;
        q.print({c.item});
        q.end_doc();
    }
    ASSERT_EQ(printed_documents().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(text(printed_documents()[i].pages.at(0), 0).text, cases[i].text);
}

TEST_F(PrinterTest, NumberFollowsTextDirectly)
{
    // The number starts right behind "Termin-", not at a new column, and the next tab still lands
    // on column 23, 22 * col.
    p.print({tab(8), "Termin-", 1, tab(23), "Mo 10.02."});
    const Page page = finish().pages.at(0);
    ASSERT_EQ(page.ops.size(), 3u);
    EXPECT_EQ(text(page, 1).text, " 1 ");
    EXPECT_DOUBLE_EQ(text(page, 1).x, 7 * col() + p.text_width("Termin-"));
    EXPECT_DOUBLE_EQ(text(page, 2).x, 22 * col());
}

TEST_F(PrinterTest, EmptyPrintIsAnEmptyLine)
{
    // An empty print still ends a line, so "x" lands at y = 2 * lh.
    p.print();
    p.print();
    EXPECT_DOUBLE_EQ(p.current_y, 2 * lh());
    p.print({"x"});
    const Page page = finish().pages.at(0);
    ASSERT_EQ(page.ops.size(), 1u);
    EXPECT_DOUBLE_EQ(text(page, 0).y, 2 * lh());
}

TEST_F(PrinterTest, LineHeightFollowsTheFontAtTheLineEnd)
{
    // The height added at the end of a line is the font's height at that moment: the 8 pt line,
    // then a 10 pt line adding the 10 pt height.
    p.font_size = 8;
    p.print();
    const double small = p.current_y;
    p.font_size = 10;
    p.print();
    EXPECT_DOUBLE_EQ(p.current_y, small + p.text_height());
    EXPECT_GT(p.text_height(), small);
}

TEST_F(PrinterTest, EachTextKeepsTheFontItWasPrintedIn)
{
    // Each TextOp stores the font and color in force when it was printed; the later switch to 8
    // pt, not bold, affects only "b".
    p.font_name = "Arial";
    p.font_size = 9.75;
    p.font_bold = true;
    p.fore_color = 255;
    p.print({"a"}, semicolon);
    p.font_bold = false;
    p.font_size = 8;
    p.print({"b"});
    const Page page = finish().pages.at(0);
    EXPECT_EQ(text(page, 0).font, (Font{"Arial", 9.75, true, false}));
    EXPECT_EQ(text(page, 0).color, 255);
    EXPECT_EQ(text(page, 1).font, (Font{"Arial", 8, false, false}));
}

// With 3.5 lines of room, lines at y 0, lh and 2 * lh fit, while a fourth would end at 4 * lh,
// past the bottom.
class PageBreakTest : public PrinterTest {
protected:
    // Room for three and a half lines.
    void SetUp() override
    {
        PrinterTest::SetUp();
        p.scale_height = 3.5 * lh();
    }
};

TEST_F(PageBreakTest, TextThatWouldCrossTheBottomGoesToANewPage)
{
    for (const char* s : {"1", "2", "3", "4", "5"})
        p.print({tab(3), s});
    EXPECT_DOUBLE_EQ(p.current_y, 2 * lh());

    const Document doc = finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    ASSERT_EQ(doc.pages[0].ops.size(), 3u);
    EXPECT_DOUBLE_EQ(text(doc.pages[0], 2).y, 2 * lh());
    ASSERT_EQ(doc.pages[1].ops.size(), 2u);
    EXPECT_EQ(text(doc.pages[1], 0).text, "4");
    EXPECT_DOUBLE_EQ(text(doc.pages[1], 0).x, 2 * col());
    EXPECT_DOUBLE_EQ(text(doc.pages[1], 0).y, 0);
}

TEST_F(PageBreakTest, ALineThatExactlyFillsThePageStaysOnIt)
{
    // The third line ends exactly at the bottom, 3 * lh, and stays, so reaching the bottom is
    // allowed and only crossing it breaks.
    p.scale_height = 3 * lh();
    for (const char* s : {"1", "2", "3"})
        p.print({s});
    EXPECT_EQ(finish().pages.size(), 1u);
}

TEST_F(PageBreakTest, EmptyLinesPastTheBottomLeaveNoBlankPage)
{
    // The empty lines run past the bottom but draw nothing, so no second page is made.
    p.print({"x"});
    for (int i = 0; i < 10; ++i)
        p.print();
    EXPECT_EQ(finish().pages.size(), 1u);
}

TEST_F(PageBreakTest, EmptyLinesFromTheTopLeaveNoBlankPage)
{
    // Ten empty lines would pass the bottom, yet "y" prints at the top of the only page, so the
    // empty lines leave no blank page.
    for (int i = 0; i < 10; ++i)
        p.print();
    p.print({"y"});
    const Document doc = finish();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_DOUBLE_EQ(text(doc.pages[0], 0).y, 0);
}

TEST_F(PageBreakTest, ContinuedLineKeepsItsColumnOnTheNewPage)
{
    p.print({"top"});
    // At y = 3 * lh the text would cross the bottom, so "a" opens page 2 at y 0 with its tab
    // column, 9 * col, and "b" continues that line.
    p.current_y = 3 * lh();
    p.print({tab(10), "a"}, semicolon);
    p.print({"b"});
    const Document doc = finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    ASSERT_EQ(doc.pages[1].ops.size(), 2u);
    EXPECT_DOUBLE_EQ(text(doc.pages[1], 0).x, 9 * col());
    EXPECT_DOUBLE_EQ(text(doc.pages[1], 0).y, 0);
    EXPECT_DOUBLE_EQ(text(doc.pages[1], 1).y, 0);
}

TEST_F(PrinterTest, NewPageStartsAtTheTopAndTrailingEmptyPagesAreLeftOut)
{
    p.print({"one"});
    // new_page returns to the top left; the second new_page, with nothing drawn after it, adds no
    // page, so only two pages remain. The document takes its size from the scale area.
    p.new_page();
    EXPECT_DOUBLE_EQ(p.current_x, 0);
    EXPECT_DOUBLE_EQ(p.current_y, 0);
    p.print({"two"});
    p.new_page();
    const Document doc = finish();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(text(doc.pages[1], 0).text, "two");
    EXPECT_DOUBLE_EQ(text(doc.pages[1], 0).y, 0);
    EXPECT_DOUBLE_EQ(doc.width, p.scale_width);
    EXPECT_DOUBLE_EQ(doc.height, p.scale_height);
}

TEST_F(PrinterTest, EndDocWithNothingDrawnProducesNoDocument)
{
    // Empty prints, a lone tab and new_page draw nothing, so neither end_doc emits a document, and
    // the position ends at the origin.
    p.end_doc();
    p.print();
    p.print({tab(20)}, semicolon);
    p.new_page();
    p.end_doc();
    EXPECT_TRUE(printed_documents().empty());
    EXPECT_DOUBLE_EQ(p.current_x, 0);
    EXPECT_DOUBLE_EQ(p.current_y, 0);
}

TEST_F(PrinterTest, KillDocDiscardsAndTheNextDocumentStartsFresh)
{
    p.print({"dropped"});
    p.new_page();
    p.print({"dropped too"}, semicolon);
    // kill_doc drops every page and the open line and resets the position, so the following
    // end_doc has nothing to emit and "kept" starts at y 0 of a new document.
    p.kill_doc();
    EXPECT_DOUBLE_EQ(p.current_x, 0);
    EXPECT_DOUBLE_EQ(p.current_y, 0);
    p.end_doc();
    EXPECT_TRUE(printed_documents().empty());

    p.print({"kept"});
    const Document doc = finish();
    ASSERT_EQ(doc.pages.size(), 1u);
    ASSERT_EQ(doc.pages[0].ops.size(), 1u);
    EXPECT_EQ(text(doc.pages[0], 0).text, "kept");
    EXPECT_DOUBLE_EQ(text(doc.pages[0], 0).y, 0);
}

TEST_F(PrinterTest, InstalledSinkReceivesDocumentsInsteadOfTheList)
{
    std::vector<Document> got;
    // While a sink is installed, end_doc hands it the document and the list stays empty; removing
    // the sink sends documents to the list again.
    set_document_sink([&](const Document& d) { got.push_back(d); });
    p.print({"a"});
    p.end_doc();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<TextOp>(got[0].pages.at(0).ops.at(0)).text, "a");
    EXPECT_TRUE(printed_documents().empty());

    set_document_sink(nullptr);
    p.print({"b"});
    p.end_doc();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(printed_documents().size(), 1u);
}

TEST_F(PrinterTest, LineIsRecordedAndMovesThePrintPosition)
{
    p.draw_width = 3;
    p.fore_color = 0xFF0000;
    // The line is stored with the current draw_width and fore_color, and its end point becomes the
    // print position.
    p.line(100, 200, 5000, 200);
    EXPECT_DOUBLE_EQ(p.current_x, 5000);
    EXPECT_DOUBLE_EQ(p.current_y, 200);
    const Page page = finish().pages.at(0);
    ASSERT_EQ(page.ops.size(), 1u);
    EXPECT_EQ(std::get<LineOp>(page.ops[0]), (LineOp{100, 200, 5000, 200, 3, 0xFF0000}));
}

TEST_F(PrinterTest, TextWidthIsProportionalToTheSize)
{
    const QString s = "Büro & Praxis 12:30";
    // Width, height and column all scale with the font size: going from 8 to 12 multiplies each by
    // 1.5.
    p.font_size = 8;
    const double w8 = p.text_width(s);
    const double h8 = p.text_height();
    const double c8 = col();
    p.font_size = 12;
    EXPECT_DOUBLE_EQ(p.text_width(s), w8 * 1.5);
    EXPECT_DOUBLE_EQ(p.text_height(), h8 * 1.5);
    EXPECT_DOUBLE_EQ(col(), c8 * 1.5);
    EXPECT_GT(w8, 0);
}

TEST_F(PrinterTest, TextWidthDependsOnTheCharactersAndTheFont)
{
    // The default metrics give wide letters more width, an umlaut the width of its base letter, an
    // empty text 0, several lines the width of the widest, and a height of one line per line.
    EXPECT_GT(p.text_width("WWW"), p.text_width("iii"));
    EXPECT_DOUBLE_EQ(p.text_width("ü"), p.text_width("u"));
    EXPECT_DOUBLE_EQ(p.text_width(""), 0);
    EXPECT_DOUBLE_EQ(p.text_width("ab\r\nabcd"), p.text_width("abcd"));
    EXPECT_DOUBLE_EQ(p.text_height("a\r\nb"), 2 * p.text_height("a"));

    // Bold widens the text, but by less than a fifth, and Courier New gives all letters one width.
    const double regular = p.text_width("Kolvana");
    p.font_bold = true;
    EXPECT_GT(p.text_width("Kolvana"), regular);
    EXPECT_LT(p.text_width("Kolvana"), regular * 1.2);

    p.font_bold = false;
    p.font_name = "Courier New";
    EXPECT_DOUBLE_EQ(p.text_width("WWW"), p.text_width("iii"));
}

TEST_F(PrinterTest, ReplacedMetricsPlaceTheColumns)
{
    // Fixed metrics: 100 per column, 50 per character, 300 per line. tab(6) gives 500, "abc" adds
    // 150 and spc(1) adds 50, so the open line ends at 700; the first print, ending its line,
    // moved y to 300.
    struct Fixed : Metrics {
        double text_width(const Font&, const QString& s) const override { return 50.0 * s.size(); }
        double line_height(const Font&) const override { return 300; }
        double average_char_width(const Font&) const override { return 100; }
    };
    p.set_metrics(std::make_shared<Fixed>());
    p.print({tab(6), "abc", spc(1)});
    EXPECT_DOUBLE_EQ(p.current_y, 300);
    p.print({tab(6), "abc", spc(1)}, semicolon);
    EXPECT_DOUBLE_EQ(p.current_x, 500 + 150 + 50);

    // A null metrics object restores the default HeadlessMetrics.
    p.set_metrics(nullptr);
    EXPECT_DOUBLE_EQ(col(), HeadlessMetrics().average_char_width(p.font()));
}

TEST_F(PrinterTest, LandscapeSwapsThePrintableArea)
{
    // The default area is portrait; landscape swaps width and height, and setting landscape again
    // does not swap them back.
    const double w = p.scale_width, h = p.scale_height;
    EXPECT_LT(w, h);
    p.set_orientation(landscape);
    EXPECT_DOUBLE_EQ(p.scale_width, h);
    EXPECT_DOUBLE_EQ(p.scale_height, w);
    p.set_orientation(landscape);
    EXPECT_DOUBLE_EQ(p.scale_width, h);
    p.print({"x"});
    EXPECT_EQ(finish().orientation, landscape);
}

TEST_F(PrinterTest, ThePaperSetUpGivesTheAreaThatTextBreaksAt)
{
    // set_paper gives a width of 15840 - 720 = 15120 and a height of exactly four lines, so four
    // lines fill page 1 and "5" starts page 2.
    p.set_paper(15840 - 720, 4 * lh(), landscape); // a strip of Letter paper, landscape
    EXPECT_EQ(p.orientation(), landscape);
    EXPECT_DOUBLE_EQ(p.scale_width, 15120);
    for (const char* s : {"1", "2", "3", "4", "5"})
        p.print({s});
    const Document doc = finish();
    EXPECT_EQ(doc.orientation, landscape);
    EXPECT_DOUBLE_EQ(doc.width, 15120);
    EXPECT_DOUBLE_EQ(doc.height, 4 * lh());
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].ops.size(), 4u);
    EXPECT_EQ(text(doc.pages[1], 0).text, "5");
}

// The default area holds the program's fullest page: a page header, an empty line and 65 lines
// of Arial 10, with the header's right-hand text at column 130 of Arial 8.
TEST_F(PrinterTest, DefaultPageHoldsAFullOverviewPage)
{
    p.font_size = 8;
    p.print();
    p.print({tab(6), "Kolvana", tab(130), "www.example.com"});
    // At 8 pt, column 130 plus the right-hand text still fits within the width.
    EXPECT_LT(130 * col() + p.text_width("www.example.com"), p.scale_width);
    p.print();
    p.print();
    p.font_size = 9;
    p.print({tab(6), "Praxis"});
    p.print();
    p.font_size = 10;
    p.print();
    for (int i = 0; i < 65; ++i)
        p.print({tab(6), "08:00", tab(18), "Muster"});
    EXPECT_EQ(finish().pages.size(), 1u);
}

TEST_F(PrinterTest, ProgramWidePrinterIsOneInstance)
{
    // printer() returns the same object on every call.
    EXPECT_EQ(&printer(), &printer());
}

} // namespace

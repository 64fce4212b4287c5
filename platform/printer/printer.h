#pragma once
// The printer object: prints text at print columns and lines, and records the pages of a
// document as drawing operations. end_doc hands the finished document to a sink, which the
// front end replaces to print it for real. All positions are twips from the top left corner of
// the printable area.
#include "platform/printer/metrics.h"

#include <QString>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

namespace prn {

struct TextOp {
    double x = 0; // left edge
    double y = 0; // top of the line
    QString text;
    Font font;
    int color = 0; // platform colour number

    bool operator==(const TextOp&) const = default;
};

struct LineOp {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1; // pixels of the device, as draw_width
    int color = 0;

    bool operator==(const LineOp&) const = default;
};

using Op = std::variant<TextOp, LineOp>;

struct Page {
    std::vector<Op> ops;
};

inline constexpr int portrait = 1;
inline constexpr int landscape = 2;

struct Document {
    double width = 0;  // printable area in twips, as scale_width and scale_height were
    double height = 0;
    int orientation = portrait;
    std::vector<Page> pages;
};

// Items of print().
struct Tab {
    int column; // 1-based print column
};
struct Spc {
    int count;
};
inline Tab tab(int column) { return {column}; }
inline Spc spc(int count) { return {count}; }

class Item {
public:
    Item(const QString& text) : value_(text) {}
    Item(const char* text) : value_(QString::fromUtf8(text)) {}
    template <typename T>
        requires std::integral<T> && (!std::same_as<T, bool>) && (!std::same_as<T, char>)
    Item(T number) : value_(static_cast<qint64>(number)) {}
    template <std::floating_point T>
    Item(T number) : value_(static_cast<double>(number)) {}
    Item(Tab t) : value_(t) {}
    Item(Spc s) : value_(s) {}

    const std::variant<QString, qint64, double, Tab, Spc>& value() const { return value_; }

private:
    std::variant<QString, qint64, double, Tab, Spc> value_;
};

// How a print() ends: a new line, or staying behind the last item (the language's ";").
enum class Ending { newline, semicolon };
inline constexpr Ending newline = Ending::newline;
inline constexpr Ending semicolon = Ending::semicolon;

class Printer {
public:
    Printer();

    // Font of the next text; a change applies to what is printed after it.
    QString font_name = QStringLiteral("Arial");
    double font_size = 10;
    bool font_bold = false;
    bool font_italic = false;
    int fore_color = 0;
    int draw_width = 1;
    // Print position in twips.
    double current_x = 0;
    double current_y = 0;
    // Printable area in twips: A4 portrait (11 906 x 16 838) less the usual unprintable margin
    // of 240 twips (about 4.2 mm) all round, until the front end sets the real printer's area
    // with set_paper. Text that would pass its bottom goes to a new page.
    double scale_width = 11426;
    double scale_height = 16358;

    int orientation() const { return orientation_; }
    // Portrait or landscape; a change swaps scale_width and scale_height.
    void set_orientation(int orientation);
    // The paper the printer is set up with: its printable area in twips and its orientation.
    void set_paper(double width, double height, int orientation);

    // The language's Print: texts, numbers (a leading blank when >= 0, a trailing blank),
    // tab(n) (print column n; past it, column n of the next line) and spc(n). Without items it
    // prints an empty line. A text that would cross the bottom of the page goes to a new page.
    void print(std::initializer_list<Item> items = {}, Ending ending = newline);

    // Size of a text in the current font; several lines (CR LF) for text_height.
    double text_width(const QString& text) const;
    double text_height(const QString& text = {}) const;

    // A line from (x1, y1) to (x2, y2) in fore_color and draw_width; the print position moves
    // to its end.
    void line(double x1, double y1, double x2, double y2);

    // Ends the page; printing goes on at the top of the next one.
    void new_page();
    // Hands the document to the sink; nothing when nothing was drawn. Empty pages at the end
    // (after a last new_page) are left out.
    void end_doc();
    // Discards the document.
    void kill_doc();

    // Replaces the metrics (nullptr: the headless tables).
    void set_metrics(std::shared_ptr<const Metrics> metrics);
    const Metrics& metrics() const { return *metrics_; }

    Font font() const { return {font_name, font_size, font_bold, font_italic}; }

private:
    void print_text(const QString& text);
    void end_line();
    Page& page();
    void reset_document();

    int orientation_ = portrait;
    std::shared_ptr<const Metrics> metrics_;
    std::vector<Page> pages_;
};

// The program-wide printer.
Printer& printer();

// Receives every document that end_doc finishes; nullptr restores the default, which keeps
// them in printed_documents().
void set_document_sink(std::function<void(const Document&)> sink);
// Documents kept by the default sink, oldest first; clear() it between cases.
std::vector<Document>& printed_documents();

} // namespace prn

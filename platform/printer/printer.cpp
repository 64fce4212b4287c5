/*
 * Keeps a print position and a list of pages and turns print, line and new_page calls into text
 * and line operations on the last page. print maps each item to text runs or position moves;
 * print_text places a run at the current position, starts a new page when the line would pass
 * scale_height, and then moves right by the run's width. end_doc drops trailing empty pages,
 * passes the rest with the paper size to the sink, or to printed_documents when no sink is set,
 * and resets the document.
 */
#include "platform/printer/printer.h"

#include "platform/vb/numbers.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace prn {

namespace {

std::function<void(const Document&)>& sink()
{
    static std::function<void(const Document&)> s;
    return s;
}

// Splits only at CR LF, so a lone LF stays inside its line; an empty text is one empty line, so
// text_height() gives one line height.
QStringList lines_of(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}

} // namespace

Printer::Printer() : metrics_(std::make_shared<HeadlessMetrics>()) {}

void Printer::set_orientation(int orientation)
{
    // Swapping only on a real change means setting the same orientation twice leaves the sizes as
    // they are.
    if (orientation != orientation_)
        std::swap(scale_width, scale_height);
    orientation_ = orientation;
}

void Printer::set_paper(double width, double height, int orientation)
{
    scale_width = width;
    scale_height = height;
    orientation_ = orientation;
}

void Printer::set_metrics(std::shared_ptr<const Metrics> metrics)
{
    metrics_ = metrics ? std::move(metrics) : std::make_shared<HeadlessMetrics>();
}

double Printer::text_width(const QString& text) const
{
    double widest = 0;
    for (const QString& l : lines_of(text))
        widest = std::max(widest, metrics_->text_width(font(), l));
    return widest;
}

double Printer::text_height(const QString& text) const
{
    return lines_of(text).size() * metrics_->line_height(font());
}

void Printer::print(std::initializer_list<Item> items, Ending ending)
{
    for (const Item& item : items) {
        const auto& v = item.value();
        if (const auto* text = std::get_if<QString>(&v)) {
            print_text(*text);
        } else if (const auto* n = std::get_if<qint64>(&v)) {
            print_text(vb::str(*n) + QLatin1Char(' '));
        } else if (const auto* x = std::get_if<double>(&v)) {
            print_text(vb::str(*x) + QLatin1Char(' '));
        } else if (const auto* t = std::get_if<Tab>(&v)) {
            // Columns below 1 count as 1. With the headless tables a 10 point font is 200 twips
            // and averages 441/1000 of it, 88.2 twips, so tab(5) lands at 4 x 88.2 = 352.8.
            const double target = (std::max(t->column, 1) - 1) * metrics_->average_char_width(font());
            // The tolerance keeps a position that already sits at the target from breaking the
            // line.
            if (current_x > target + 1e-6)
                end_line();
            current_x = target;
        } else if (const auto* s = std::get_if<Spc>(&v)) {
            current_x += std::max(s->count, 0) * metrics_->text_width(font(), QStringLiteral(" "));
        }
    }
    if (ending == newline)
        end_line();
}

void Printer::print_text(const QString& text)
{
    if (text.isEmpty())
        return;
    // Text at the top of a page never breaks, so a line taller than the page cannot start empty
    // pages without end.
    if (current_y > 0 && current_y + text_height() > scale_height + 1e-6) {
        // A page that has nothing on it yet is used from its top.
        const double x = current_x;
        if (!page().ops.empty())
            new_page();
        // new_page sets x back to 0, so the position saved before it is put back.
        current_x = x;
        current_y = 0;
    }
    page().ops.push_back(TextOp{current_x, current_y, text, font(), fore_color});
    current_x += metrics_->text_width(font(), text);
}

void Printer::end_line()
{
    current_x = 0;
    current_y += text_height();
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    page().ops.push_back(LineOp{x1, y1, x2, y2, draw_width, fore_color});
    current_x = x2;
    current_y = y2;
}

Page& Printer::page()
{
    if (pages_.empty())
        pages_.emplace_back();
    return pages_.back();
}

void Printer::new_page()
{
    // Creates the first page if none exists yet, so a new_page before any drawing leaves a blank
    // first page ahead of the new one.
    page();
    pages_.emplace_back();
    current_x = 0;
    current_y = 0;
}

void Printer::end_doc()
{
    while (!pages_.empty() && pages_.back().ops.empty())
        pages_.pop_back();
    if (!pages_.empty()) {
        Document doc{scale_width, scale_height, orientation_, std::move(pages_)};
        // The pages were moved into doc; the reset clears them and the position before the sink
        // runs.
        reset_document();
        if (sink())
            sink()(doc);
        else
            printed_documents().push_back(std::move(doc));
    }
    reset_document();
}

void Printer::kill_doc()
{
    reset_document();
}

void Printer::reset_document()
{
    pages_.clear();
    current_x = 0;
    current_y = 0;
}

Printer& printer()
{
    static Printer p;
    return p;
}

void set_document_sink(std::function<void(const Document&)> s)
{
    sink() = std::move(s);
}

std::vector<Document>& printed_documents()
{
    static std::vector<Document> docs;
    return docs;
}

} // namespace prn

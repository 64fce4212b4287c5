#pragma once
// Printing recorded documents with Qt: real font metrics and the paper set up for the printer
// object, and the replay of a document's pages on a QPrinter (a printer or a PDF file).
#include "platform/printer/printer.h"

#include <QFont>

class QPrinter;

namespace qtfe {

// Font metrics of the printed fonts, in twips (fonts are measured unhinted, so widths scale
// with the size as on the printer).
class QtMetrics : public prn::Metrics {
public:
    double text_width(const prn::Font& font, const QString& line) const override;
    double line_height(const prn::Font& font) const override;
    double average_char_width(const prn::Font& font) const override;
};

// The QFont a printer font stands for.
QFont print_font(const prn::Font& font);

// Hands the paper `printer` is set up with (printable area and orientation) to the printer
// object, which lays out the next document on it.
void set_paper_of(const QPrinter& printer);
// Prints every page of `doc` on `printer` with its paper and margins as set up, in the
// document's orientation; false when the printer could not be opened.
bool print_on(QPrinter& printer, const prn::Document& doc);

} // namespace qtfe

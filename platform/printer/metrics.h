#pragma once
// Font metrics of the printer: text widths and heights in twips.
#include <QString>

namespace prn {

// A printer font as the printer object sets it.
struct Font {
    QString name = QStringLiteral("Arial");
    double size = 10; // points, fractional sizes allowed
    bool bold = false;
    bool italic = false;

    bool operator==(const Font&) const = default;
};

// Measures text for the printer. The front end installs one with the real printer's metrics;
// the headless default uses fixed tables so layouts are repeatable.
class Metrics {
public:
    virtual ~Metrics() = default;
    // Width of one line of text.
    virtual double text_width(const Font& font, const QString& line) const = 0;
    // Height of one line (the line advance).
    virtual double line_height(const Font& font) const = 0;
    // Width of one print column.
    virtual double average_char_width(const Font& font) const = 0;
};

// Fixed tables, in thousandths of the font size: a proportional sans table for every font
// except the monospaced ones ("Courier New", "Courier", "Liberation Mono", "Lucida Console"),
// which are 600 per character. Line height 1150 (sans) or 1133 (mono), average width 441 (sans).
// Bold is 8 % wider; italic does not change widths. One point is 20 twips.
class HeadlessMetrics : public Metrics {
public:
    double text_width(const Font& font, const QString& line) const override;
    double line_height(const Font& font) const override;
    double average_char_width(const Font& font) const override;
};

} // namespace prn

/*
 * Measures and prints recorded printer documents with Qt. The QtMetrics methods lay text out in
 * twips through one shared cache of font metrics whose pixels are twips. print_on then draws a
 * finished document on a QPrinter: it sets the page orientation, opens a painter, scales every
 * twip coordinate to device pixels and draws each page's text and line operations in order.
 * set_paper_of reports the printer's printable area back to the printer module in twips.
 */
#include "qt/printing.h"

#include "qt/frontend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace qtfe {

namespace {

// Metrics of a font whose em is its size in twips: its pixels are twips.
const QFontMetricsF& twips_metrics(const prn::Font& font)
{
    // Static for the life of the process and never cleared; the name part of the key is lower
    // case, so names that differ only in case share one entry.
    static std::map<std::tuple<QString, int, bool, bool>, QFontMetricsF> cache;
    // The font size in points times 20 is the em in twips; a 10 point font gives a 200 pixel font,
    // so every measured width comes out in twips.
    const int em = qRound(font.size * 20);
    const auto key = std::make_tuple(font.name.toLower(), em, font.bold, font.italic);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont f(font_family(font.name));
        // Pixel size is at least 1, so a zero or negative size still yields a usable font.
        f.setPixelSize(std::max(1, em));
        f.setBold(font.bold);
        f.setItalic(font.italic);
        // Hinting is turned off so that widths scale with the size and do not snap to screen
        // pixels.
        f.setHintingPreference(QFont::PreferNoHinting);
        it = cache.emplace(key, QFontMetricsF(f)).first;
    }
    return it->second;
}

// A document font as built for the printer, paired with metrics taken on that printer.
struct PrinterFont {
    QFont font;
    QFontMetricsF metrics;
};

} // namespace

double QtMetrics::text_width(const prn::Font& font, const QString& line) const
{
    // The advance of the whole line in twips, kerning included.
    return twips_metrics(font).horizontalAdvance(line);
}

double QtMetrics::line_height(const prn::Font& font) const
{
    // The line spacing, ascent plus descent plus leading, in twips.
    return twips_metrics(font).lineSpacing();
}

double QtMetrics::average_char_width(const prn::Font& font) const
{
    // The weighted mean of the lower-case letters and the blank, as printers count a print
    // column: the font's own average (over all its glyphs in the substitute fonts) is wider.
    static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                    56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    // The weights add up to 1000, so dividing the sum by 1000 gives the weighted mean advance in
    // twips.
    const QFontMetricsF& m = twips_metrics(font);
    double sum = 0;
    for (int i = 0; i < 26; ++i)
        sum += weights[i] * m.horizontalAdvance(QChar(u'a' + i));
    sum += weights[26] * m.horizontalAdvance(QChar(u' '));
    return sum / 1000;
}

QFont print_font(const prn::Font& font)
{
    QFont f(font_family(font.name));
    // A size of zero or less falls back to 10 points.
    f.setPointSizeF(font.size > 0 ? font.size : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void set_paper_of(const QPrinter& printer)
{
    // The printable area, without margins, in points; 540 points wide becomes 10800 twips.
    const QRectF area = printer.pageRect(QPrinter::Point); // one point is 20 twips
    prn::printer().set_paper(area.width() * 20, area.height() * 20,
                             printer.pageLayout().orientation() == QPageLayout::Landscape ? prn::landscape
                                                                                           : prn::portrait);
}

bool print_on(QPrinter& printer, const prn::Document& doc)
{
    printer.setPageOrientation(doc.orientation == prn::landscape ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // At 600 dots per inch k is 600 / 1440, about 0.417 device pixels per twip.
    const double k = printer.resolution() / 1440.0; // device pixels per twip
    // each font of the document and its metrics on this printer, built once
    std::vector<std::pair<prn::Font, PrinterFont>> fonts;
    // Linear search over the fonts seen so far in this document; the first use of a font builds it
    // and its printer metrics.
    const auto font_for = [&](const prn::Font& font) -> const PrinterFont& {
        for (const auto& [key, f] : fonts)
            if (key == font)
                return f;
        const QFont f = print_font(font);
        return fonts.emplace_back(font, PrinterFont{f, QFontMetricsF(f, &printer)}).second;
    };
    bool first = true;
    for (const prn::Page& page : doc.pages) {
        // New pages are started only between pages, because the first page comes with begin().
        if (!first)
            printer.newPage();
        first = false;
        for (const prn::Op& op : page.ops) {
            if (const auto* t = std::get_if<prn::TextOp>(&op)) {
                const PrinterFont& f = font_for(t->font);
                p.setFont(f.font);
                p.setPen(colour(t->color));
                // The recorded y is the top of the text and drawText expects the baseline, so the
                // printer font's ascent is added.
                p.drawText(QPointF(t->x * k, t->y * k + f.metrics.ascent()), t->text);
            } else if (const auto* l = std::get_if<prn::LineOp>(&op)) {
                // The line width is at least one device pixel, so a zero width still prints a
                // hairline.
                p.setPen(QPen(colour(l->color), std::max(1, l->width)));
                p.drawLine(QPointF(l->x1 * k, l->y1 * k), QPointF(l->x2 * k, l->y2 * k));
            }
        }
    }
    // The result of end() tells whether the printout was finished.
    return p.end();
}

} // namespace qtfe

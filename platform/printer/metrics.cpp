#include "platform/printer/metrics.h"

#include <QStringList>
#include <array>

namespace prn {

namespace {

// Widths of the characters 32..126 in a proportional sans font, thousandths of the size.
constexpr std::array<short, 95> sans_widths = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // space../
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @..O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // P.._
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // `..o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,      // p..~
};

constexpr double bold_factor = 1.08;

bool monospaced(const Font& font)
{
    static const QStringList names = {QStringLiteral("Courier New"), QStringLiteral("Courier"),
                                      QStringLiteral("Liberation Mono"),
                                      QStringLiteral("Lucida Console")};
    return names.contains(font.name, Qt::CaseInsensitive);
}

int sans_width(QChar c)
{
    // Accented letters are as wide as their base letter.
    const QString decomposed = c.decomposition();
    const char16_t u = decomposed.isEmpty() ? c.unicode() : decomposed.at(0).unicode();
    if (u >= 32 && u <= 126)
        return sans_widths[u - 32];
    if (u == 0x00DF) // sharp s
        return 611;
    if (u == 0x00AE) // registered sign
        return 737;
    if (QChar(u).isSpace())
        return 278;
    return 556;
}

// Size in twips of one thousandth of the font's size, bold included.
double unit(const Font& font)
{
    return font.size * 20 / 1000 * (font.bold ? bold_factor : 1.0);
}

} // namespace

double HeadlessMetrics::text_width(const Font& font, const QString& line) const
{
    if (monospaced(font))
        return 600 * unit(font) * line.size();
    int total = 0;
    for (QChar c : line)
        total += sans_width(c);
    return total * unit(font);
}

double HeadlessMetrics::line_height(const Font& font) const
{
    return (monospaced(font) ? 1133 : 1150) * font.size * 20 / 1000;
}

double HeadlessMetrics::average_char_width(const Font& font) const
{
    return (monospaced(font) ? 600 : 441) * unit(font);
}

} // namespace prn

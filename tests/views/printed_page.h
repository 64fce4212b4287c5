#pragma once
// Printed pages as text: one string per printed line, each piece as "@column:text" (print
// column = x / average character width + 1), empty lines as "".
#include "platform/printer/printer.h"

#include <QStringList>
#include <cmath>
#include <map>

namespace planner::test {

inline QStringList page_lines(const prn::Page& page)
{
    const prn::Metrics& m = prn::printer().metrics();
    std::map<double, std::vector<const prn::TextOp*>> rows;
    for (const prn::Op& op : page.ops)
        if (const auto* t = std::get_if<prn::TextOp>(&op))
            rows[t->y].push_back(t);
    QStringList out;
    double y = 0, height = 0;
    for (const auto& [row_y, ops] : rows) {
        const prn::Font& f = ops.front()->font;
        // empty lines before this one, in the height of the line before them
        const double step = height > 0 ? height : m.line_height(f);
        for (int k = int(std::lround((row_y - y) / step)) - (height > 0 ? 1 : 0); k > 0; --k)
            out << QString();
        QStringList pieces;
        double end = -1;
        for (const prn::TextOp* t : ops) {
            if (std::abs(t->x - end) < 1e-6) { // printed right behind the piece before
                pieces.back() += t->text;
            } else {
                const int column = int(std::lround(t->x / m.average_char_width(t->font))) + 1;
                pieces << QStringLiteral("@%1:%2").arg(column).arg(t->text);
            }
            end = t->x + m.text_width(t->font, t->text);
        }
        out << pieces.join(QLatin1Char(' '));
        y = row_y;
        height = m.line_height(f);
    }
    return out;
}

// The lines of page k of the last printed document.
inline QStringList last_page(std::size_t k = 0)
{
    const auto& docs = prn::printed_documents();
    if (docs.empty() || docs.back().pages.size() <= k)
        return {};
    return page_lines(docs.back().pages[k]);
}

} // namespace planner::test

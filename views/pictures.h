#pragma once
// Names of the weekday view's pictures, as its Image controls and buttons carry them; the
// front end draws them.
#include <QString>

namespace planner::pictures {

// Banner across the top: the title "Termine nach Wochentag" on a light blue gradient.
inline const QString weekday_banner = QStringLiteral("weekday_banner");
// Cover panel: a faded picture of the empty grid of seven week columns.
inline const QString weekday_cover = QStringLiteral("weekday_cover");
// Head of a week column: a light grey gradient strip behind the date line.
inline const QString weekday_week_header = QStringLiteral("weekday_week_header");
// Background of the weekday panel at the bottom: a calm blue-grey surface.
inline const QString weekday_panel = QStringLiteral("weekday_panel");
// Arrow pointing down at the weekday buttons (drawn twice: one steady, one blinking).
inline const QString weekday_arrow = QStringLiteral("weekday_arrow");
// Small calendar sheet on the left of each weekday button.
inline const QString weekday_button = QStringLiteral("weekday_button");
// Small left arrow on the button back to the week view.
inline const QString weekday_back = QStringLiteral("weekday_back");
// Background of the hover panel: white with a pale yellow tint.
inline const QString weekday_hover = QStringLiteral("weekday_hover");
// Banner of the print dialog: the title "Termine drucken" beside a small printer.
inline const QString print_banner = QStringLiteral("print_banner");

} // namespace planner::pictures

#pragma once
// Names of the settings dialog's pictures, as its Image controls carry them; the front end
// draws them.
#include <QString>

namespace planner::pictures {

// Background of the opening-hours panel: a dark, softly shaded surface (black to deep blue).
inline const QString settings_hours_background = QStringLiteral("settings_hours_background");

} // namespace planner::pictures

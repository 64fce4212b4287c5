#pragma once
// Names of the settings dialog's pictures, as its Image controls carry them; the front end
// draws them.
#include <QString>

namespace planner::pictures {

// Background of the opening-hours panel: a dark, softly shaded surface (black to deep blue).
inline const QString settings_hours_background = QStringLiteral("settings_hours_background");

} // namespace planner::pictures

namespace planner::pictures {

// The password dialog: a small firm logo, the product's banner and the maker's logo.
inline const QString password_logo = QStringLiteral("password_logo");
inline const QString password_banner = QStringLiteral("password_banner");
inline const QString password_maker = QStringLiteral("password_maker");
// The version window's program icon.
inline const QString version_icon = QStringLiteral("version_icon");

} // namespace planner::pictures

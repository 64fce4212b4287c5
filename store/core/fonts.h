// The font names the planner's windows and printouts use.
#pragma once

#include <QString>

namespace planner::fonts {

inline const QString arial = QStringLiteral("Arial");
inline const QString small_fonts = QStringLiteral("Small Fonts");
inline const QString courier_new = QStringLiteral("Courier New");
inline const QString ms_sans_serif = QStringLiteral("MS Sans Serif");

} // namespace planner::fonts

#pragma once
// Names of the main window's pictures, as its Image controls and picture buttons carry them;
// the front end draws them.
#include <QString>

namespace planner::pictures {

// Header bar across the top of a day frame (Image4 1..7): a soft blue gradient.
inline const QString day_header = QStringLiteral("day_header");
// The same bar for today's column (Image4 0, copied onto today's day): a warm orange gradient.
inline const QString day_header_today = QStringLiteral("day_header_today");
// Small square button at the left of a day header that collapses the day (Image4 8..14): "<".
inline const QString collapse_button = QStringLiteral("collapse_button");
// The collapse button of today's column (Image4 15): the same button in orange.
inline const QString collapse_button_today = QStringLiteral("collapse_button_today");
// Banner behind the week caption (Image17): a long rounded bar, light to darker blue.
inline const QString week_caption_banner = QStringLiteral("week_caption_banner");
// Strip that fills a collapsed day (Image12 1..7): the weekday name written vertically,
// "Montag" .. "Sonntag", under a small ">>" box at the top.
inline const QString day_strip_1 = QStringLiteral("day_strip_1");
inline const QString day_strip_2 = QStringLiteral("day_strip_2");
inline const QString day_strip_3 = QStringLiteral("day_strip_3");
inline const QString day_strip_4 = QStringLiteral("day_strip_4");
inline const QString day_strip_5 = QStringLiteral("day_strip_5");
inline const QString day_strip_6 = QStringLiteral("day_strip_6");
inline const QString day_strip_7 = QStringLiteral("day_strip_7");
// English twins of the strips ("Monday" .. "Sunday"), for the English caption table.
inline const QString day_strip_en_1 = QStringLiteral("day_strip_en_1");
inline const QString day_strip_en_2 = QStringLiteral("day_strip_en_2");
inline const QString day_strip_en_3 = QStringLiteral("day_strip_en_3");
inline const QString day_strip_en_4 = QStringLiteral("day_strip_en_4");
inline const QString day_strip_en_5 = QStringLiteral("day_strip_en_5");
inline const QString day_strip_en_6 = QStringLiteral("day_strip_en_6");
inline const QString day_strip_en_7 = QStringLiteral("day_strip_en_7");
// Vertical title beside the week strip (Image10): "Kalenderwochen" written bottom to top.
inline const QString week_strip_title = QStringLiteral("week_strip_title");
// English twin: "calendar weeks".
inline const QString week_strip_title_en = QStringLiteral("week_strip_title_en");
// Title banner of the search panel (Image19): grey bar reading "Termineintrag / Terminsuche".
inline const QString search_banner = QStringLiteral("search_banner");
// English twin: "appointment entry / search date".
inline const QString search_banner_en = QStringLiteral("search_banner_en");
// Background of the search panel (Image18): pale blue paper with faint horizontal lines.
inline const QString search_background = QStringLiteral("search_background");
// Background of the past-records panel (Image3): pale sand paper with a faint calendar grid.
inline const QString past_records_background = QStringLiteral("past_records_background");
// Confirm button of the lock-range frame (Command6 1): a green tick.
inline const QString lock_confirm = QStringLiteral("lock_confirm");
// Close button of the lock-range frame (Command6 0): a red cross.
inline const QString lock_close = QStringLiteral("lock_close");
// Ordering picture shown by the resolut window: a plain card with the program's name.
inline const QString ordering = QStringLiteral("ordering");

// The strip of weekday d = 1..7 (German or English); "" outside.
inline QString day_strip(int d, bool english = false)
{
    if (d < 1 || d > 7)
        return {};
    return (english ? QStringLiteral("day_strip_en_") : QStringLiteral("day_strip_")) + QString::number(d);
}

} // namespace planner::pictures

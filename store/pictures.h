#pragma once
// Names of the pictures of the message box, the error window and the save window, as their
// Image controls carry them; the front end draws them.
#include <QString>

namespace planner::pictures {

// Icons of the message box (message_icon 1..5), drawn square, each on a transparent ground.
// 1: a yellow warning triangle with a black rim and a black "!".
inline const QString msg_warning = QStringLiteral("msg_warning");
// 2: a red disc with a white diagonal cross.
inline const QString msg_cross = QStringLiteral("msg_cross");
// 3: a yellow round face with dot eyes and a downturned mouth.
inline const QString msg_sad = QStringLiteral("msg_sad");
// 4: a dark grey chip seen from above, with silver pins on its four sides.
inline const QString msg_chip = QStringLiteral("msg_chip");
// 5: an upright wooden match with a red head and an orange-yellow flame.
inline const QString msg_match = QStringLiteral("msg_match");

// message_icon 1..5 to its picture; "" for any other value.
inline QString message_icon_picture(int icon)
{
    switch (icon) {
    case 1: return msg_warning;
    case 2: return msg_cross;
    case 3: return msg_sad;
    case 4: return msg_chip;
    case 5: return msg_match;
    default: return {};
    }
}

// Background of the error window (bb_msg.Image4): a pale grey-blue gradient, light at the top.
inline const QString error_background = QStringLiteral("error_background");
// The save window (tksubs.Image1): a floppy disk with a green arrow pointing into it.
inline const QString save_disk = QStringLiteral("save_disk");
// The save window (tksubs.Image2): a banner with the word "Kolvana" in dark blue on white.
inline const QString save_logo = QStringLiteral("save_logo");

} // namespace planner::pictures

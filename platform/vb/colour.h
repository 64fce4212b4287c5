#pragma once
// Colour numbers: red + 256 * green + 65536 * blue. Only the Qt front end turns one into a
// QColor; values with the high bit set (0x80000000 + n) are system colours.
#include "platform/vb/error.h"

#include <cstdint>

namespace vb {

using Colour = std::int32_t;

// RGB: a part above 255 counts as 255; a negative one raises error 5.
constexpr Colour rgb(int r, int g, int b)
{
    if (r < 0 || g < 0 || b < 0)
        raise(5);
    auto part = [](int v) { return v > 255 ? 255 : v; };
    return part(r) + 256 * part(g) + 65536 * part(b);
}
constexpr int red(Colour c) { return c & 0xFF; }
constexpr int green(Colour c) { return (c >> 8) & 0xFF; }
constexpr int blue(Colour c) { return (c >> 16) & 0xFF; }

inline constexpr Colour vb_black = 0;
inline constexpr Colour vb_red = 0x0000FF;
inline constexpr Colour vb_green = 0x00FF00;
inline constexpr Colour vb_yellow = 0x00FFFF;
inline constexpr Colour vb_blue = 0xFF0000;
inline constexpr Colour vb_magenta = 0xFF00FF;
inline constexpr Colour vb_cyan = 0xFFFF00;
inline constexpr Colour vb_white = 0xFFFFFF;
// System colour: the background of a window (text box).
inline constexpr Colour vb_window_background = std::int32_t(0x80000005u);

} // namespace vb

// Colours, fonts, pictures and key codes of the front end.
#include "qt/frontend.h"

#include <algorithm>
#include <cmath>

namespace qtfe {

// Negative values are system colours, indexed by their low byte. Anything else is packed with red
// in the low byte, then green, then blue; e.g. 0x0000FF yields red 255, green 0, blue 0.
QColor colour(qint32 c)
{
    if (c < 0) {
        // System colours, as a classic desktop paints them.
        static const QRgb system[] = {
            qRgb(200, 200, 200), qRgb(0, 0, 0),       qRgb(153, 180, 209), qRgb(191, 205, 219),
            qRgb(240, 240, 240), qRgb(255, 255, 255), qRgb(100, 100, 100), qRgb(0, 0, 0),
            qRgb(0, 0, 0),       qRgb(0, 0, 0),       qRgb(180, 180, 180), qRgb(244, 247, 252),
            qRgb(171, 171, 171), qRgb(0, 120, 215),   qRgb(255, 255, 255), qRgb(240, 240, 240),
            qRgb(160, 160, 160), qRgb(109, 109, 109), qRgb(0, 0, 0),       qRgb(67, 78, 84),
            qRgb(255, 255, 255), qRgb(105, 105, 105), qRgb(227, 227, 227), qRgb(0, 0, 0),
            qRgb(255, 255, 225)};
        // Only the low byte picks the entry, and an index past the table's 25 entries gives black.
        const int n = c & 0xFF;
        return QColor(n < int(std::size(system)) ? system[n] : qRgb(0, 0, 0));
    }
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QString font_family(const QString& name)
{
    // Names are compared trimmed and lower-cased, so " Arial " maps too; an unknown name is
    // returned as given, untrimmed.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("courier new") || n == QLatin1String("courier") ||
        n == QLatin1String("lucida console"))
        return QStringLiteral("Liberation Mono");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    // An empty name falls to the sans family as well.
    if (n.isEmpty() || n == QLatin1String("arial") || n == QLatin1String("ms sans serif") ||
        n == QLatin1String("small fonts") || n == QLatin1String("tahoma") ||
        n == QLatin1String("verdana"))
        return QStringLiteral("Liberation Sans");
    return name;
}

QFont screen_font(const QString& name, double points, bool bold, bool italic, bool underline)
{
    // A whole number of pixels at 96 dots per inch, whatever the screen says, rounded down,
    // and letters a whole number of pixels wide, so that a caption made to fit its control
    // on the original screens still fits.
    QFont f(font_family(name));
    f.setHintingPreference(QFont::PreferFullHinting);
    // A size of zero or below takes 8.25 points. For example, 8.25 points gives 11 pixels, 12
    // gives 16, and 10 gives 13.33, floored to 13; the 0.01 keeps a size that lands a hair under a
    // whole pixel from losing it.
    const double pixels = (points > 0 ? points : 8.25) * 96 / 72;
    f.setPixelSize(std::max(1, int(std::floor(pixels + 0.01))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

// Other modifiers, such as Meta or the keypad flag, add no bit.
int shift_state(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::ShiftModifier ? forms::shift_shift : 0) |
           (mods & Qt::ControlModifier ? forms::shift_ctrl : 0) |
           (mods & Qt::AltModifier ? forms::shift_alt : 0);
}

// Letters give their capital, digits their character, keypad digits 96 to 105, and F1 to F24 codes
// from 112 upward; e.g. F5 gives 112 + 4 = 116. Keys not listed give 0.
int key_code(int k, Qt::KeyboardModifiers mods)
{
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (mods & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    // Keypad operators are matched before the switch below, which gives the same Qt keys other
    // codes; e.g. keypad minus gives 109, the main minus 189.
    if (mods & Qt::KeypadModifier) {
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Several codes below are shared by two Qt keys, so ü gives the same 186 as a semicolon.
    case Qt::Key_Semicolon:
    case Qt::Key_Udiaeresis: return 186;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash:
    case Qt::Key_NumberSign: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_Odiaeresis: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_ssharp: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_AsciiCircum: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_Adiaeresis: return 222;
    case Qt::Key_Less: return 226;
    default: return 0;
    }
}

} // namespace qtfe

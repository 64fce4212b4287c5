/*
 * Maps a widget palette to one shared palette per set of colours. The palette's cache key is
 * looked up first, and only an unseen key has its colours read into a byte key, which finds or
 * stores the shared palette.
 */
#include "qt/shared_palettes.h"

namespace qtfe {

QPalette SharedPalettes::shared(const QPalette& p)
{
    const qint64 key = p.cacheKey();
    auto known = by_key_.constFind(key);
    if (known == by_key_.constEnd()) {
        constexpr QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
        QByteArray colours;
        colours.reserve(3 * QPalette::NColorRoles * int(sizeof(QRgb)));
        for (const QPalette::ColorGroup g : groups)
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const QBrush& b = p.brush(g, QPalette::ColorRole(r));
                // A gradient or texture brush can't be told apart by its colour alone, so such a
                // palette is handed back unshared and nothing is stored.
                if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush)
                    return p;
                const QRgb rgb = b.color().rgba();
                colours.append(reinterpret_cast<const char*>(&rgb), sizeof(rgb));
            }
        if (by_colours_.size() >= limit)
            by_colours_.clear();
        if (by_key_.size() >= 4 * limit)
            by_key_.clear();
        auto it = by_colours_.constFind(colours);
        if (it == by_colours_.constEnd())
            it = by_colours_.insert(colours, p);
        known = by_key_.insert(key, *it);
    }
    QPalette out = *known;
    // The stored palette keeps the group that was current when it was stored, so the caller's
    // current group is put back on the copy.
    out.setCurrentColorGroup(p.currentColorGroup());
    return out;
}

} // namespace qtfe

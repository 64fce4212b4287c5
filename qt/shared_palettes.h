#pragma once
// One palette object per set of colours. The widget style caches what it draws under the
// palette's cache key, and every widget given its own colours has a palette of its own: drawn
// with the shared palette of the same colours, a window opened again finds what the last
// opening drew instead of adding its own copies to the cache.
#include <QHash>
#include <QPalette>

namespace qtfe {

class SharedPalettes {
public:
    // The shared palette with the colours of `p` (current colour group included); `p` itself
    // when a brush of it is more than a colour.
    QPalette shared(const QPalette& p);
    int size() const { return int(by_colours_.size()); }

private:
    static constexpr int limit = 256; // sets of colours; beyond, the store starts afresh
    QHash<qint64, QPalette> by_key_;        // a widget palette's cache key -> the shared one
    QHash<QByteArray, QPalette> by_colours_; // every colour of every group -> the shared one
};

} // namespace qtfe

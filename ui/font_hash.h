// A hash over a few of a font's telling values, for caches keyed by fonts met at every paint: Qt's
// own hash of a font spells its whole description out as a string first. Equal fonts hash equal;
// the cache's equality tells the rest apart.
#pragma once

#include <QFont>
#include <QHashFunctions>

namespace ui {

inline size_t quickFontHash(const QFont& f, size_t seed = 0) {
  return qHashMulti(seed, f.family(), f.pixelSize(), f.pointSizeF(), f.weight(), f.italic());
}

}  // namespace ui

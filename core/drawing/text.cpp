#include "core/drawing/text.h"

#include <cmath>
#include <vector>

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace MyMethod {

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Every position (in 16-bit units) between two characters as the reader sees them, 0 and the
// length included.
std::vector<int> characterBoundaries(const QString& s) {
  std::vector<int> out;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  finder.toStart();
  for (auto p = finder.position(); p >= 0; p = finder.toNextBoundary()) out.push_back(static_cast<int>(p));
  if (out.empty() || out.front() != 0) out.insert(out.begin(), 0);
  if (out.back() != static_cast<int>(s.size())) out.push_back(static_cast<int>(s.size()));
  return out;
}

}  // namespace

QString limitLengthString(const QString& s, double maximum, const QFont& font) {
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(s);
  if (width <= maximum) return s;

  const double room = maximum - metrics.horizontalAdvance(kEllipsis);
  if (!(room >= 0)) return QString();

  const std::vector<int> bounds = characterBoundaries(s);
  const auto prefixWidth = [&](std::size_t i) { return metrics.horizontalAdvance(s.left(bounds[i])); };

  // First guess by proportion, then step character by character.
  const float estimate =
      std::ceil(static_cast<float>(s.size()) * static_cast<float>(maximum) / static_cast<float>(width));
  if (static_cast<float>(s.size()) <= estimate) return s;
  std::size_t i = 0;
  while (i + 1 < bounds.size() && bounds[i + 1] <= estimate) ++i;

  std::size_t kept = i;
  if (prefixWidth(i) <= room) {
    std::size_t j = i + 1;
    while (j < bounds.size() && prefixWidth(j) < room) ++j;
    kept = j - 1;
  } else {
    while (kept > 0 && prefixWidth(kept) > room) --kept;
  }
  if (bounds[kept] < static_cast<int>(s.size())) return s.left(bounds[kept]) + kEllipsis;
  return s;
}

}  // namespace MyMethod

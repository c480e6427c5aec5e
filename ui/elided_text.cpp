#include "ui/elided_text.h"

#include <QFontMetricsF>
#include <QHash>

#include "ui/font_hash.h"

namespace ui {

namespace {

// Keyed by the font itself: its key() spells the whole description out as a string at each call.
struct ElisionKey {
  QFont font;
  QString text;
  int mode = 0;
  double width = 0;
  bool operator==(const ElisionKey&) const = default;
};

size_t qHash(const ElisionKey& k, size_t seed = 0) {
  return qHashMulti(quickFontHash(k.font, seed), k.text, k.mode, k.width);
}

}  // namespace

QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, double width) {
  // Bounded by a clear when full: the titles of a few hundred windows at a few widths fit.
  static QHash<ElisionKey, QString> cut;
  constexpr qsizetype kMaxEntries = 2048;
  ElisionKey key{font, text, static_cast<int>(mode), width};
  if (const auto found = cut.constFind(key); found != cut.constEnd()) return *found;
  if (cut.size() >= kMaxEntries) cut.clear();
  QString result = QFontMetricsF(font).elidedText(text, mode, width);
  cut.insert(std::move(key), result);
  return result;
}

}  // namespace ui

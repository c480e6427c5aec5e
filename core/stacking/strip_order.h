// strip_order.h: the order of a strip of window thumbnails (the split assist's list, the hot
// corners' strip), the size of a thumbnail in it and the display a window belongs to. A record offers `otherDisplay`, `hidden`,
// `minimized`, `onCenterStage` (bool), `countDate` (optional seconds of last use) and `count` (its
// stacking place, off-screen windows after every on-screen one). Pure.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace MyMethod {

// The windows of the corner's or target display first, then visible before hidden, unminimised
// before minimised; with `stageManagerOrder` the centre stage first and the latest use first; then
// front to back. `invert` reverses every key. Equal records keep their order.
template <class Record>
void sortStripRecords(std::vector<Record>& records, bool stageManagerOrder, bool invert) {
  std::stable_sort(records.begin(), records.end(), [stageManagerOrder, invert](const Record& a, const Record& b) {
    // `ascending`: a < b in normal order.
    const auto before = [invert](bool ascending) { return ascending != invert; };
    if (a.otherDisplay != b.otherDisplay) return before(!a.otherDisplay);
    if (a.hidden != b.hidden) return before(!a.hidden);
    if (a.minimized != b.minimized) return before(!a.minimized);
    if (stageManagerOrder) {
      if (a.onCenterStage != b.onCenterStage) return before(a.onCenterStage);
      // A window missing from both window lists has no date: it sorts last.
      const double da = a.countDate.value_or(-std::numeric_limits<double>::infinity());
      const double db = b.countDate.value_or(-std::numeric_limits<double>::infinity());
      if (da != db) return before(da > db);
    }
    if (a.count != b.count) return before(a.count < b.count);
    return false;
  });
}

// A thumbnail of a window of `frame` size in an image box: scaled down to fit, never up.
inline platform::Size stripThumbnailSize(const platform::Size& frame, const platform::Size& imageSize) {
  double scale = 1.0;
  if (imageSize.width > 0) scale = std::max(scale, frame.width / imageSize.width);
  if (imageSize.height > 0) scale = std::max(scale, frame.height / imageSize.height);
  return platform::Size{std::ceil(static_cast<float>(frame.width / scale)),
                        std::ceil(static_cast<float>(frame.height / scale))};
}

// The display (index into `displays`) a window of `frame` belongs to when its space does not say: the
// one it overlaps most (the first on a tie; a zero overlap never counts), else the one whose origin
// lies nearest (single precision, the first on a tie); none without displays. Both in the same
// coordinates.
inline std::optional<std::size_t> stripWindowDisplay(const platform::Rect& frame,
                                                     const std::vector<platform::Rect>& displays) {
  if (displays.empty()) return std::nullopt;
  std::optional<std::size_t> best;
  double bestArea = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const platform::Rect r = platform::rectIntersection(displays[i], frame);
    const double area = platform::rectIsEmpty(r) ? 0 : r.size.width * r.size.height;
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  if (best) return best;
  float nearest = std::numeric_limits<float>::infinity();
  std::size_t at = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const float dx = static_cast<float>(displays[i].origin.x - frame.origin.x),
                dy = static_cast<float>(displays[i].origin.y - frame.origin.y);
    if (dx * dx + dy * dy < nearest) {
      nearest = dx * dx + dy * dy;
      at = i;
    }
  }
  return at;
}

}  // namespace MyMethod

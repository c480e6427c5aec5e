// pointer_move_target.cpp: the display modes of the move-pointer command.
#include "app/pointer/pointer_move_target.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"

namespace app {

using platform::PlistValue;
using platform::Point;
using platform::Rect;

double pointerRound(double v) { return static_cast<double>(std::lround(static_cast<float>(v))); }

Point roundedCentre(const Rect& r) {
  return {pointerRound(r.origin.x + r.size.width * 0.5), pointerRound(r.origin.y + r.size.height * 0.5)};
}

std::optional<std::size_t> screenIndexUnderPointer(const std::vector<Rect>& frames, Point p) {
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (MyMethod::pointInRectInclusive(frames[i], p)) return i;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Rect& f = frames[i];
    const Rect grown(f.origin.x - 1, f.origin.y - 1, f.size.width + 2, f.size.height + 2);
    if (MyMethod::pointInRectInclusive(grown, p)) return i;
  }
  return std::nullopt;
}

std::optional<Point> pointerMoveDisplayTarget(std::int64_t mode, std::int64_t primaryDisplay, Point p,
                                              const PointerMoveScreens& screens,
                                              const std::optional<std::vector<MyMethod::SortDescriptor>>& order) {
  const std::size_t n = screens.frames.size();
  if (mode == 1) {
    Rect display = screens.mainFrame;
    if (primaryDisplay == 2 && n >= 2) {
      const auto under = screenIndexUnderPointer(screens.frames, p);
      display = screens.frames[under.value_or(0)];
    } else if (primaryDisplay == 3 && n >= 2) {
      display = screens.frames[0];
    }
    return roundedCentre(display);
  }
  if (mode != 2 && mode != 3) return std::nullopt;
  if (n < 2) return mode == 3 ? std::optional<Point>(roundedCentre(screens.mainFrame)) : std::nullopt;

  // The display entries, tagged with their screen so that the order can be applied.
  std::vector<PlistValue> entries;
  for (std::size_t i = 0; i < n; ++i) {
    const Rect& s = i < screens.screenFrames.size() ? screens.screenFrames[i] : screens.frames[i];
    entries.push_back(PlistValue::dictionary(
        {{"index", PlistValue::integer(static_cast<std::int64_t>(i))},
         {MyMethod::kScreenOriginXKey, PlistValue::real(10 * pointerRound(s.origin.x / 10))},
         {MyMethod::kScreenOriginYKey, PlistValue::real(10 * pointerRound((s.origin.y + s.size.height) / 10))}}));
  }
  const auto under = screenIndexUnderPointer(screens.frames, p);
  const Rect current = under ? screens.frames[*under] : screens.mainFrame;
  if (order) MyMethod::sortDisplayRecords(entries, *order);
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (MyMethod::rectsNearlyEqual(screens.frames[entries[i]["index"].toInt()], current, 1.0, 1.0)) {
      at = i;
      break;
    }
  }
  if (!at) return std::nullopt;
  const Rect& d = screens.frames[entries[(*at + 1) % entries.size()]["index"].toInt()];
  if (mode == 3) return roundedCentre(d);
  const Rect& c = current;
  double x = pointerRound((p.x - c.origin.x) * d.size.width / c.size.width) + d.origin.x;
  double y = pointerRound((p.y - c.origin.y) * d.size.height / c.size.height) + d.origin.y;
  x = std::clamp(x, d.origin.x, d.origin.x + d.size.width - 1);
  y = std::clamp(y, d.origin.y, d.origin.y + d.size.height - 1);
  return Point{x, y};
}

}  // namespace app

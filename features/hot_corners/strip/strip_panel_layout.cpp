#include "features/hot_corners/strip/strip_panel_layout.h"

#include <algorithm>
#include <cmath>

#include "core/drawing/window_images.h"
#include "core/system/system_version_codes.h"

namespace hot_corners {

using platform::Point;
using platform::Rect;
using platform::Size;

StripPanelLayout stripPanelLayout(const StripPanelInput& in) {
  StripPanelLayout out;
  const double b = in.blank;
  const double m = std::round(b * 1.1), t = std::round(b * 2.6);
  switch (in.corner) {
    case 1: out.upper = b, out.left = b, out.lower = m, out.right = m; break;
    case 2: out.upper = m, out.left = b, out.lower = b, out.right = m; break;
    case 3: out.upper = m, out.left = m, out.lower = b, out.right = b; break;
    case 4: out.upper = b, out.left = m, out.lower = m, out.right = b; break;
    default: out.upper = out.left = out.lower = out.right = m; break;
  }
  if (in.textFieldHeight > 0) out.lower += in.textFieldOffset;

  const bool vertical = in.layoutType != 0;
  const double cellAlong = vertical ? in.cell.height : in.cell.width;
  const double cellAcross = vertical ? in.cell.width : in.cell.height;
  double along = 0;
  if (in.count <= in.maxCount) {
    along = (cellAlong + in.spacing) * static_cast<double>(std::max<std::size_t>(in.count, 1)) - in.spacing;
  } else {
    if (vertical) out.upper = out.lower = t;
    else out.left = out.right = t;
    out.edgeType = vertical ? 2 : 1;
    const double available = (vertical ? in.screen.size.height : in.screen.size.width) + 2 - 2 * t;
    const double limited = (cellAlong + in.spacing) * in.maxCount - in.spacing;
    if (in.maxCount == in.maximumCount && available > limited) {
      along = limited;
    } else {
      along = available;
      out.edgeToEdge = true;
    }
  }
  out.content = vertical ? Size{cellAcross, along} : Size{along, cellAcross};

  const double W = out.content.width + out.left + out.right, H = out.content.height + out.upper + out.lower;
  const Rect& s = in.screen;
  switch (in.corner) {
    case 1: out.panel = Rect{s.origin.x - 1, s.origin.y + s.size.height + 1 - H, W, H}; break;
    case 2: out.panel = Rect{s.origin.x - 1, s.origin.y - 1, W, H}; break;
    case 3: out.panel = Rect{s.origin.x + s.size.width + 1 - W, s.origin.y - 1, W, H}; break;
    case 4: out.panel = Rect{s.origin.x + s.size.width + 1 - W, s.origin.y + s.size.height + 1 - H, W, H}; break;
    default: out.panel = Rect{0, 0, W, H}; break;
  }

  // The one free corner, diagonally across from the screen corner, is rounded.
  if (out.edgeToEdge) {
    out.rectCorner = 15;
    out.cornerRadius = 0;
  } else {
    constexpr std::uint32_t opposite[] = {15, 8, 2, 1, 4};
    out.rectCorner = in.corner >= 1 && in.corner <= 4 ? opposite[in.corner] : 15;
    out.cornerRadius =
        in.systemVersion >= MyMethod::kSystemVersion11 ? std::floor(b - 10) + 12 : std::floor((b - 10) / 2) + 7;
  }

  out.scroll = Rect{out.left, out.upper, out.content.width, out.content.height};
  if (out.edgeType != 0) {
    const double margin = vertical ? out.upper : out.left;
    const bool narrow = in.scaleFactor != 2.0 && std::fmod(margin, 2.0) == 1.0;
    const double k = narrow ? margin - 1 : margin, d = narrow ? 1 : 0;
    if (!vertical) {
      const double h = in.cell.height - in.textFieldHeight;
      out.leading = Rect{d, out.upper, k, h};
      out.trailing = Rect{W - d - k, out.upper, k, h};
      out.edgeImageSize = Size{k, h};
    } else {
      out.leading = Rect{out.left, d, in.cell.width, k};
      out.trailing = Rect{out.left, H - d - k, in.cell.width, k};
      out.edgeImageSize = Size{in.cell.width, k};
    }
  }
  return out;
}

StripPanelLayout stripPanelCutTo(StripPanelLayout out, const Rect& area) {
  const Rect cut = platform::rectIntersection(out.panel, area);
  if (platform::rectIsEmpty(cut) || cut == out.panel) return out;
  const double left = cut.minX() - out.panel.minX(), right = out.panel.maxX() - cut.maxX();
  const double top = out.panel.maxY() - cut.maxY(), bottom = cut.minY() - out.panel.minY();
  out.left -= left, out.right -= right, out.upper -= top, out.lower -= bottom;
  for (Rect* inner : {&out.scroll, &out.leading, &out.trailing})
    if (!platform::rectIsEmpty(*inner)) inner->origin.x -= left, inner->origin.y -= top;
  out.panel = cut;
  return out;
}

std::optional<double> stripFadeAlpha(const Rect& r, Size item, bool vertical, Point p) {
  const double tv = vertical ? item.height : std::ceil(static_cast<float>(item.height * 0.25));
  const double th = vertical ? std::ceil(static_cast<float>(item.width * 0.25)) : item.width;
  const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
  auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  if (within(p.x, x0, x1) && within(p.y, y0, y1)) return 1.0;
  if (tv > 0 && within(p.x, x0, x1) && within(p.y, y1, y1 + tv)) return 1 - 0.8 * std::fabs(p.y - y1) / tv;
  if (tv > 0 && within(p.x, x0, x1) && within(p.y, y0 - tv, y0)) return 1 - 0.8 * std::fabs(y0 - p.y) / tv;
  if (th > 0 && within(p.y, y0, y1) && within(p.x, x0 - th, x0)) return 1 - 0.8 * std::fabs(x0 - p.x) / th;
  if (th > 0 && within(p.y, y0, y1) && within(p.x, x1, x1 + th)) return 1 - 0.8 * std::fabs(p.x - x1) / th;
  struct Box {
    Rect box;
    Point corner;
    std::uint32_t code;
  };
  const Box boxes[] = {
      // Each box touches the strip with its inner corner, the centre of its ellipse.
      {Rect{x0 - th, y1, th, tv}, Point{x0, y1}, MyMethod::kCornerBottomRight},
      {Rect{x1, y1, th, tv}, Point{x1, y1}, MyMethod::kCornerBottomLeft},
      {Rect{x0 - th, y0 - tv, th, tv}, Point{x0, y0}, MyMethod::kCornerTopRight},
      {Rect{x1, y0 - tv, th, tv}, Point{x1, y0}, MyMethod::kCornerTopLeft},
  };
  for (const Box& b : boxes) {
    if (!within(p.x, b.box.minX(), b.box.maxX()) || !within(p.y, b.box.minY(), b.box.maxY())) continue;
    const double dx = p.x - b.corner.x, dy = p.y - b.corner.y;
    if (std::fabs(dx) < 1) return tv > 0 ? 1 - 0.8 * std::fabs(dy) / tv : 1.0;
    if (std::fabs(dy) < 1) return th > 0 ? 1 - 0.8 * std::fabs(dx) / th : 1.0;
    const float fdx = static_cast<float>(dx), fdy = static_cast<float>(dy);
    const double d = std::sqrt(fdx * fdx + fdy * fdy);
    const double radius = MyMethod::ellipseRadiusWithRect(b.box, b.code, p);
    if (d > radius) return std::nullopt;
    return 1 - 0.8 * d / radius;
  }
  return std::nullopt;
}

std::size_t stripWheelStepSize(double delta, double conversion) {
  if (conversion <= 0) return 1;
  const float steps = std::ceil(std::fabs(static_cast<float>(delta)) / static_cast<float>(conversion));
  // A tiny conversion value must not turn one scroll into an absurd (or infinite) step.
  if (!(steps >= 1)) return 1;
  return steps > 1e6f ? 1000000 : static_cast<std::size_t>(steps);
}

std::optional<std::size_t> stripWheelSelection(std::size_t n, std::optional<std::size_t> selection, double delta,
                                               std::size_t step, bool invert, bool* latch) {
  if (n == 0 || delta == 0) return std::nullopt;
  std::size_t next = 0;
  if (!selection || *selection >= n) {
    if (invert) {
      next = n - 1;
      if (delta < 0) *latch = true;
    } else {
      next = 0;
      if (delta > 0) *latch = true;
    }
    return next;
  }
  const std::size_t s = *selection;
  if (delta < 0) {
    if (s == n - 1) {
      if (*latch) return std::nullopt;
      next = 0;
    } else {
      next = std::min(n - 1, s + step);
      if (next == n - 1) *latch = true;
    }
  } else {
    if (s == 0) {
      if (*latch) return std::nullopt;
      next = n - 1;
    } else {
      next = s > step ? s - step : 0;
      if (next == 0) *latch = true;
    }
  }
  if (next == s) return std::nullopt;
  return next;
}

std::size_t stripSelectionAfterRemoval(std::size_t remaining, std::size_t oldIndex, int offset,
                                       std::optional<std::size_t> focused, bool byIndex) {
  if (remaining == 0) return 0;
  // Without the focused window among them the choice would fall past the end: the last item.
  if (!byIndex) return focused && *focused < remaining ? *focused : remaining - 1;
  const long long index = static_cast<long long>(oldIndex) + offset;
  if (index < 0) return 0;
  return std::min(static_cast<std::size_t>(index), remaining - 1);
}

std::size_t stripInsertIndex(const std::vector<StripInsertKey>& items, const StripInsertKey& added, bool invert) {
  auto matches = [&added](const StripInsertKey& k) {
    if (k.otherDisplay != added.otherDisplay) return false;
    return added.onCenterStage ? k.layer == added.layer : !k.onCenterStage;
  };
  if (!invert) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (matches(items[i])) return i;
    return items.size();
  }
  for (std::size_t i = items.size(); i-- > 0;)
    if (matches(items[i])) return i + 1;
  return 0;
}

}  // namespace hot_corners

#include "features/hot_corners/previous/corner_tooltip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hot_corners {

namespace {

// The sizes round upward in single precision.
double tooltipCeil(double v) { return std::ceil(static_cast<float>(v)); }

}  // namespace

platform::Size tooltipImageBox(platform::Size screen, double sizeScale) {
  const double W = screen.width, H = screen.height;
  if (W <= 0 || H <= 0) return {};
  const double base = tooltipCeil(900.0 * std::pow(2.0, sizeScale));
  const double h = H / 2 < base ? tooltipCeil(H / 2) : base;
  const double w0 = std::max(2 * h, tooltipCeil(W * h / H));
  const double w = W / 1.5 < w0 ? tooltipCeil(W / 1.5) : w0;
  return {w, h};
}

platform::Size tooltipNominalSize(platform::Size box, bool someHighResolution, double cornerScaleFactor) {
  if (!someHighResolution) {
    const double most = std::numeric_limits<double>::max();
    return {most, most};
  }
  const double f = cornerScaleFactor == 2.0 ? 3.0 : 1.5;
  return {box.width * f, box.height * f};
}

platform::Rect tooltipPanelFrame(const platform::Rect& s, std::int32_t corner, platform::Size area, double margin,
                                 double gap, double titleHeight) {
  const double width = area.width + 2 * margin, height = area.height + 2 * margin + titleHeight;
  const double left = s.origin.x + 2 * gap, right = s.origin.x + s.size.width - 2 * gap - width;
  const double bottom = s.origin.y + 2 * gap, top = s.origin.y + s.size.height - 2 * gap - height;
  switch (corner) {
    case 1: return {left, top, width, height};
    case 2: return {left, bottom, width, height};
    case 3: return {right, bottom, width, height};
    case 4: return {right, top, width, height};
    default: return {0, 0, width, height};
  }
}

platform::Point tooltipArrowOrigin(std::int32_t corner, const platform::Rect& p, platform::Size t) {
  const double top = p.origin.y + p.size.height - t.height;
  switch (corner) {
    case 1:
    case 2: return {p.origin.x, top};
    case 3:
    case 4: return {p.origin.x + p.size.width - t.width, top};
    default: return {0, 0};
  }
}

platform::Point tooltipCountOrigin(std::int32_t corner, const platform::Rect& p, platform::Size c, double gap) {
  const double below = p.origin.y - gap - c.height, above = p.origin.y + p.size.height + gap;
  const double right = p.origin.x + p.size.width - c.width;
  switch (corner) {
    case 1: return {p.origin.x, below};
    case 2: return {p.origin.x, above};
    case 3: return {right, above};
    case 4: return {right, below};
    default: return {0, 0};
  }
}

platform::Point tooltipIconOrigin(bool rightSide, const platform::Rect& a, double width, double spacing) {
  if (rightSide) return {a.origin.x - spacing - width, a.origin.y};
  return {a.origin.x + a.size.width + spacing, a.origin.y};
}

TooltipStep stepTooltip(std::size_t s, std::size_t n, bool toFirst, bool matchConditions, bool mark) {
  if (n == 0) return {s, mark};
  if (toFirst) return {0, false};
  const std::size_t t = s + 1 < n ? s + 1 : 0;
  if (!matchConditions) return {t, mark};
  if (t == n - 1) {
    if (n == 1 && t == s) return {s, !mark};
    return {t, true};
  }
  return {t, false};
}

int tooltipArrow(double beforeScrollDelta) {
  if (beforeScrollDelta > 0) return 1;
  if (beforeScrollDelta < 0) return -1;
  return 0;
}

}  // namespace hot_corners

// adjust_windows_preview_geometry.cpp: see adjust_windows_preview_geometry.h.
#include "preferences/adjust_windows/adjust_windows_preview_geometry.h"

#include <cmath>

namespace preferences {

namespace {

using platform::Rect;

// x in single precision, to the nearest whole number, halves away from zero.
double nearestWhole(double x) { return static_cast<double>(std::lround(static_cast<float>(x))); }

AutoResizeBar autoResizeHeightBar(const Rect& r) {
  const double c = r.midX(), L = r.size.height;
  return {r,
          Rect(c - 12.5, r.minY(), 25, 3),
          Rect(c - 12.5, r.maxY() - 3, 25, 3),
          Rect(r.origin.x - 1, r.origin.y + 4, 5, L - 8),
          Rect(c - 13.5, r.minY(), 27, 4),
          Rect(c - 13.5, r.maxY() - 4, 27, 4)};
}

AutoResizeBar autoResizeWidthBar(const Rect& r) {
  const double c = r.midY(), L = r.size.width;
  return {r,
          Rect(r.minX(), c - 12.5, 3, 25),
          Rect(r.maxX() - 3, c - 12.5, 3, 25),
          Rect(r.origin.x + 4, r.origin.y - 1, L - 8, 5),
          Rect(r.minX(), c - 13.5, 4, 27),
          Rect(r.maxX() - 4, c - 13.5, 4, 27)};
}

}  // namespace

Rect autoResizePanelFrame(bool heightLayout, const Rect& V, const Rect& W, double margin) {
  constexpr double kBeside = kAutoResizeStripThickness + kAutoResizeStripGap;  // 89
  Rect p;
  if (heightLayout) {
    p.origin.y = V.origin.y;
    p.size.height = V.size.height;
    p.size.width = kAutoResizeStripThickness;
    if (V.maxX() - kBeside >= W.maxX()) p.origin.x = W.maxX() + kAutoResizeStripGap;
    else if (W.minX() >= V.minX() + kBeside) p.origin.x = W.minX() - kBeside;
    else p.origin.x = V.maxX() - kAutoResizeStripThickness;
    return p;
  }
  p.origin.x = V.origin.x;
  p.size.width = V.size.width;
  p.size.height = kAutoResizeStripThickness;
  if (margin > 0) {
    p.origin.x += margin;
    p.size.width -= margin;
  } else if (margin < 0) {
    p.size.width -= -margin;
  }
  if (W.minY() >= V.minY() + kBeside) p.origin.y = W.minY() - kBeside;
  else if (V.maxY() - kBeside >= W.maxY()) p.origin.y = W.maxY() + kAutoResizeStripGap;
  else p.origin.y = V.minY();
  return p;
}

double autoResizeDockThickness(bool heightLayout, bool allowance, bool dockHides, platform::DockOrientation side,
                               const Rect& dock, const Rect& S) {
  if (!allowance || !dockHides) return 0;
  using platform::DockOrientation;
  if (heightLayout) {
    if (side != DockOrientation::Bottom) return 0;
    // Along the bottom edge: in screen coordinates both bottoms are the rectangles' minY.
    if (dock.size.width > 0 && std::abs(S.minY() - dock.minY()) < 1.0) return dock.size.height;
    return 0;
  }
  if (side != DockOrientation::Left && side != DockOrientation::Right) return 0;
  if (dock.size.height > 0 && (std::abs(S.minX() - dock.minX()) < 1.0 || std::abs(S.maxX() - dock.maxX()) < 1.0))
    return dock.size.width;
  return 0;
}

double autoResizeBarLength(bool heightLayout, const Rect& B, double threshold, double dockWidth) {
  const double length = heightLayout ? B.size.height : B.size.width;
  return nearestWhole((length - dockWidth) * threshold / 100.0);
}

std::array<AutoResizeBar, 3> autoResizeBarLayout(bool heightLayout, const Rect& B, double threshold, double dockWidth) {
  const double L = autoResizeBarLength(heightLayout, B, threshold, dockWidth);
  if (heightLayout) {
    const Rect topLeft(B.minX() + 12, B.maxY() - L, 3, L);
    const Rect center(nearestWhole(B.midX() - 1.5), std::ceil(static_cast<float>(B.midY() - L / 2)), 3, L);
    const Rect bottomRight(B.maxX() - 15, B.minY(), 3, L);
    return {autoResizeHeightBar(topLeft), autoResizeHeightBar(center), autoResizeHeightBar(bottomRight)};
  }
  const Rect topLeft(B.minX(), B.maxY() - 15, L, 3);
  const Rect center(std::floor(static_cast<float>(B.midX() - L / 2)), nearestWhole(B.midY() - 1.5), L, 3);
  const Rect bottomRight(B.maxX() - L, B.minY() + 12, L, 3);
  return {autoResizeWidthBar(topLeft), autoResizeWidthBar(center), autoResizeWidthBar(bottomRight)};
}

}  // namespace preferences

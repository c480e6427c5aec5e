#include "features/window_list/previous/previous_window_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/system/system_version_codes.h"

namespace window_list {

namespace {

// Rounding up to whole points in single precision, as the panel's sizes are.
double previousGeometryCeilF(double v) { return std::ceil(static_cast<float>(v)); }

}  // namespace

PreviousWindowSizes previousWindowSizes(double sizeScale, platform::Size screen, bool highResolution,
                                        double scaleFactor) {
  PreviousWindowSizes s;
  s.base = previousGeometryCeilF(900.0 * std::pow(2.0, sizeScale));
  s.height = s.base;
  if (screen.height > 0 && previousGeometryCeilF(screen.height / 2) < s.base)
    s.height = previousGeometryCeilF(screen.height / 2);
  const double proportional = screen.height > 0 ? previousGeometryCeilF(screen.width * s.height / screen.height) : 0;
  s.width = std::max(2 * s.height, proportional);
  if (screen.width > 0 && previousGeometryCeilF(screen.width / 1.5) < s.width)
    s.width = previousGeometryCeilF(screen.width / 1.5);
  if (highResolution) {
    const double factor = scaleFactor == 2.0 ? 3.0 : 1.5;
    s.captureLimit = {s.width * factor, s.height * factor};
  } else {
    s.captureLimit = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  }
  return s;
}

double previousWindowStripWidth(std::size_t count) {
  return static_cast<double>(std::max<std::size_t>(count, 1)) * 16 + 12;
}

double previousWindowGap(std::int32_t systemVersion) { return systemVersion >= MyMethod::kSystemVersion11 ? 5.0 : 4.0; }

PreviousWindowFrames previousWindowFrames(const platform::Rect& visible, platform::Size area, double stripWidth,
                                          double gap, double margin, double titleHeight) {
  const double centre = visible.origin.x + visible.size.width / 2;
  PreviousWindowFrames f;
  f.strip = {std::floor(centre - stripWidth / 2), visible.origin.y + 2 * gap, stripWidth, 20};
  const double w = area.width + 2 * margin, h = area.height + 2 * margin + titleHeight;
  f.panel = {std::floor(centre - w / 2), f.strip.origin.y + 20 + gap, w, h};
  return f;
}

double previousWindowIconSide(double fraction, platform::Size screen, double imageHeight, double areaWidth) {
  const double proportion = screen.height > 0 ? std::min(1.0, screen.width / screen.height) : 1.0;
  double side = previousGeometryCeilF(fraction * proportion * imageHeight);
  if (side > areaWidth) side = areaWidth;
  if (side < 16) side = 16;
  return side;
}

double previousWindowTitleFontSize(double h) {
  const double limits[] = {85, 100, 125, 175, 230, 290, 350};
  double size = 11;
  for (double limit : limits) {
    if (h <= limit) return size;
    ++size;
  }
  return 18;
}

double previousWindowTitleHeight(double fontSize) {
  const int i = static_cast<int>(fontSize) - 11;
  if (i < 0 || i > 7) return 0;
  const double heights[] = {15, 17, 18, 19, 20, 20, 22, 23};
  const double blanks[] = {2, 2, 2, 3, 4, 5, 5, 5};
  const double offsets[] = {-2, -2, -1, 0, 0, 1, 1, 1};
  return heights[i] + blanks[i] + offsets[i];
}

std::string previousWindowTitle(const std::string& title, const std::string& owner) {
  if ((title == "(Untitled)" || title == "(null)") && !owner.empty()) return owner + " - " + title;
  return title;
}

IconPanelPlaces iconPanelPlaces(std::size_t s, std::size_t n, double stripX, double stripWidth, double width1,
                                double width2, double gap) {
  IconPanelPlaces p;
  const std::size_t next = s + 1 < n ? s + 1 : 0;
  const std::size_t after = next + 1 < n ? next + 1 : 0;
  if (next != s) p.icon1 = next;
  if (after != s && after != next) p.icon2 = after;
  if (next != 0) p.x1 = stripX + stripWidth + gap - 1;
  else if (n < 3) p.x1 = stripX - (gap - 1) - width1;
  else p.x1 = stripX - (gap - 1) - width2 - (gap - 4) - width1;
  if (next + 1 >= n) p.x2 = stripX - (gap - 1) - width2;
  else p.x2 = p.x1 + width1 + (gap - 4);
  return p;
}

}  // namespace window_list

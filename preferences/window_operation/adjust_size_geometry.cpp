// adjust_size_geometry.cpp: see adjust_size_geometry.h.
#include "preferences/window_operation/adjust_size_geometry.h"

#include <algorithm>
#include <cmath>

namespace preferences {

using platform::Point;
using platform::Rect;

namespace {

bool adjustSizeInside(Point p, double x, double y, double w, double h) {
  return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

}  // namespace

double adjustSizeOffset(double size, double percent, double scale) {
  const double a = size * percent;
  // Half-point steps where the display shows them.
  if (scale == 2.0) return std::round(static_cast<float>(a / 50)) * 0.5;
  return std::round(static_cast<float>(a / 100));
}

AdjustSizeLines adjustSizeLines(const Rect& r, const AdjustSizeValues& v, double scale, double h) {
  const double X = r.origin.x, Y = r.origin.y, W = r.size.width, H = r.size.height;
  AdjustSizeLines l;
  l.leftRight = X + adjustSizeOffset(W, v.leftRight, scale) + h;
  l.topBottom = Y + H - adjustSizeOffset(H, v.topBottom, scale) - h;
  l.thirdLeft = X + adjustSizeOffset(W, v.thirdLeft, scale) + h;
  l.thirdRight = X + W - adjustSizeOffset(W, v.thirdRight, scale) + h;
  return l;
}

AdjustSizeDivider adjustSizeHit(Point p, const Rect& r, const AdjustSizeLines& l) {
  const double X = r.origin.x, Y = r.origin.y, W = r.size.width, H = r.size.height;
  if (adjustSizeInside(p, l.leftRight - 5, Y, 10, H)) return kDividerLeftRight;
  if (adjustSizeInside(p, X, l.topBottom - 5, W, 10)) return kDividerTopBottom;
  if (adjustSizeInside(p, l.thirdLeft - 5, Y, 10, H)) return kDividerThirdLeft;
  if (adjustSizeInside(p, l.thirdRight - 5, Y, 10, H)) return kDividerThirdRight;
  return kDividerNone;
}

double adjustSizeLowerBound(AdjustSizeDivider d) {
  return d == kDividerLeftRight || d == kDividerTopBottom ? 20.0 : 10.0;
}
double adjustSizeUpperBound(AdjustSizeDivider d) {
  return d == kDividerLeftRight || d == kDividerTopBottom ? 80.0 : 45.0;
}

double adjustSizeDragValue(AdjustSizeDivider d, double startValue, Point start, Point p, const Rect& r) {
  const double W = r.size.width, H = r.size.height;
  double delta = 0;
  switch (d) {
    case kDividerLeftRight:
    case kDividerThirdLeft: delta = W > 0 ? (p.x - start.x) * 10000 / W : 0; break;
    case kDividerTopBottom: delta = H > 0 ? (start.y - p.y) * 10000 / H : 0; break;
    case kDividerThirdRight: delta = W > 0 ? (start.x - p.x) * 10000 / W : 0; break;
    case kDividerNone: return startValue;
  }
  return startValue + std::round(static_cast<float>(delta)) / 100;
}

double adjustSizeClamp(AdjustSizeDivider d, double v) {
  const double lower = adjustSizeLowerBound(d);
  return v <= lower ? lower : std::min(v, adjustSizeUpperBound(d));
}

double adjustSizeRoundValue(double v) {
  // clang-format off
  static constexpr double kSnaps[][3] = {
      {14.5, 15.5, 15.0},   {16.17, 17.17, 16.67}, {19.5, 20.5, 20.0},   {24.5, 25.5, 25.0},
      {29.5, 30.5, 30.0},   {32.83, 33.83, 33.33}, {34.5, 35.5, 35.0},   {39.5, 40.5, 40.0},
      {44.5, 45.5, 45.0},   {49.5, 50.5, 50.0},    {54.5, 55.5, 55.0},   {59.5, 60.5, 60.0},
      {64.5, 65.5, 65.0},   {66.17, 67.17, 66.67}, {69.5, 70.5, 70.0},   {74.5, 75.5, 75.0},
  };
  // clang-format on
  for (const auto& s : kSnaps)
    if (v >= s[0] && v <= s[1]) return s[2];
  return v;
}

AdjustSizeCursor adjustSizeCursor(AdjustSizeDivider d, double v) {
  const bool low = v <= adjustSizeLowerBound(d), high = v >= adjustSizeUpperBound(d);
  switch (d) {
    case kDividerLeftRight:
    case kDividerThirdLeft:
      return low ? AdjustSizeCursor::Right : high ? AdjustSizeCursor::Left : AdjustSizeCursor::LeftRight;
    case kDividerTopBottom:
      // A larger value moves the line down.
      return low ? AdjustSizeCursor::Down : high ? AdjustSizeCursor::Up : AdjustSizeCursor::UpDown;
    case kDividerThirdRight:
      // A larger value moves the line left.
      return low ? AdjustSizeCursor::Left : high ? AdjustSizeCursor::Right : AdjustSizeCursor::LeftRight;
    case kDividerNone: break;
  }
  return AdjustSizeCursor::Arrow;
}

Rect adjustSizeSampleRect(int tag, const Rect& r, const AdjustSizeLines& l, double scale, double h) {
  const double X = r.origin.x, Y = r.origin.y, W = r.size.width, H = r.size.height;
  const double g = scale == 2.0 ? 1.0 : 1.0 + h;
  struct Extent {
    double from, to;
  };
  const Extent full{X, X + W}, leftHalf{X, l.leftRight - g}, rightHalf{l.leftRight + g, X + W};
  const Extent thirds[5] = {{X, l.thirdLeft - g},
                            {X, l.thirdRight - g},
                            {l.thirdLeft + g, l.thirdRight - g},
                            {l.thirdLeft + g, X + W},
                            {l.thirdRight + g, X + W}};
  const Extent allRows{Y, Y + H}, top{l.topBottom + g, Y + H}, bottom{Y, l.topBottom - g};
  Extent across{0, 0}, down{0, 0};
  switch (tag) {
    case 2: across = leftHalf, down = allRows; break;
    case 3: across = rightHalf, down = allRows; break;
    case 4: across = full, down = top; break;
    case 5: across = full, down = bottom; break;
    case 6: across = leftHalf, down = top; break;
    case 7: across = leftHalf, down = bottom; break;
    case 8: across = rightHalf, down = top; break;
    case 9: across = rightHalf, down = bottom; break;
    default:
      if (tag >= 10 && tag <= 24) {
        across = thirds[(tag - 10) % 5];
        down = tag < 15 ? allRows : tag < 20 ? top : bottom;
        break;
      }
      return Rect();
  }
  return Rect(across.from, down.from, across.to - across.from, down.to - down.from);
}

}  // namespace preferences

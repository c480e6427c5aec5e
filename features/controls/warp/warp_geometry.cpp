#include "features/controls/warp/warp_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"

namespace controls {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kWarpTwoPi = 6.283185307179586;
constexpr double kWarpTolerance = 0.03490658503988659;  // 2 degrees

bool warpWithin(double a, double low, double high) { return a >= low && a <= high; }

Point warpFreeAngleTarget(double a, Point c, double RW, double RH) {
  const auto corner = [](float y, float x) {
    double k = std::atan2(y, x);
    return k < 0 ? k + kWarpTwoPi : k;
  };
  const double k1 = corner(static_cast<float>(RH), static_cast<float>(RW));
  const double k2 = corner(static_cast<float>(RH), static_cast<float>(-RW));
  const double k3 = corner(static_cast<float>(-RH), static_cast<float>(-RW));
  const double k4 = corner(static_cast<float>(-RH), static_cast<float>(RW));
  const float t = std::tan(static_cast<float>(a));
  if (warpWithin(a, 6.2482787221397, kWarpTwoPi) || warpWithin(a, 0, kWarpTolerance)) return {c.x + RW, c.y};
  if (warpWithin(a, 1.53588974175501, 1.6057029118347832)) return {c.x, c.y - RH};
  if (warpWithin(a, 3.1066860685499065, 3.1764992386296798)) return {c.x - RW, c.y};
  if (warpWithin(a, 4.6774823953448035, 4.747295565424576)) return {c.x, c.y + RH};
  if (std::fabs(a - k1) <= kWarpTolerance) return {c.x + RW, c.y - RH};
  if (std::fabs(a - k2) <= kWarpTolerance) return {c.x - RW, c.y - RH};
  if (std::fabs(a - k3) <= kWarpTolerance) return {c.x - RW, c.y + RH};
  if (std::fabs(a - k4) <= kWarpTolerance) return {c.x + RW, c.y + RH};
  if (a >= k1 && a < k2) return {c.x + warpRounded(static_cast<float>(RH) / t), c.y - RH};
  if (a >= k2 && a < k3) return {c.x - RW, c.y + warpRounded(static_cast<float>(RW) * t)};
  if (a >= k3 && a < k4) return {c.x - warpRounded(static_cast<float>(RH) / t), c.y + RH};
  return {c.x + RW, c.y - warpRounded(static_cast<float>(RW) * t)};
}

}  // namespace

double warpRounded(double value) { return static_cast<double>(std::round(static_cast<float>(value))); }

Point warpCentreOf(const Rect& s) {
  return Point{warpRounded(s.origin.x + s.size.width / 2), warpRounded(s.origin.y + s.size.height / 2)};
}

Point warpUnclampedJumpTarget(int direction, double angle, platform::Size size, Point c, double distance) {
  const double W = size.width, H = size.height;
  const double RW = warpRounded(distance * W), RH = warpRounded(distance * H);
  const double HW = warpRounded(0.5 * distance * W), HH = warpRounded(0.5 * distance * H);
  Point t = c;
  switch (direction) {
    case 1: t = {c.x - RW, c.y - RH}; break;
    case 2: t = {c.x, c.y - RH}; break;
    case 3: t = {c.x + RW, c.y - RH}; break;
    case 4: t = {c.x - RW, c.y}; break;
    case 6: t = {c.x + RW, c.y}; break;
    case 7: t = {c.x - RW, c.y + RH}; break;
    case 8: t = {c.x, c.y + RH}; break;
    case 9: t = {c.x + RW, c.y + RH}; break;
    case 11: t = {c.x - HW, c.y - RH}; break;
    case 13: t = {c.x + HW, c.y - RH}; break;
    case 17: t = {c.x - HW, c.y + RH}; break;
    case 19: t = {c.x + HW, c.y + RH}; break;
    case 21: t = {c.x - RW, c.y - HH}; break;
    case 23: t = {c.x + RW, c.y - HH}; break;
    case 27: t = {c.x - RW, c.y + HH}; break;
    case 29: t = {c.x + RW, c.y + HH}; break;
    case kWarpFreeAngle: t = warpFreeAngleTarget(angle, c, RW, RH); break;
    default: break;
  }
  return t;
}

Point warpJumpTarget(int direction, double angle, const Rect& screen, Point c, double distance) {
  const double W = screen.size.width, H = screen.size.height;
  Point t = warpUnclampedJumpTarget(direction, angle, screen.size, c, distance);
  t.x = std::clamp(t.x, screen.origin.x, screen.origin.x + W - 1);
  t.y = std::clamp(t.y, screen.origin.y, screen.origin.y + H - 1);
  return t;
}

int warpSectorDirection(int type, double deg) {
  const auto in = [deg](double low, double high) { return deg >= low && deg < high; };
  switch (type) {
    case 1: return in(45, 135) ? 2 : in(135, 225) ? 4 : in(225, 315) ? 8 : 6;
    case 2: return in(0, 90) ? 3 : in(90, 180) ? 1 : in(180, 270) ? 7 : 9;
    case 3: return in(30, 90) ? 13 : in(90, 150) ? 11 : in(150, 210) ? 4 : in(210, 270) ? 17 : in(270, 330) ? 19 : 6;
    case 4: return in(0, 60) ? 23 : in(60, 120) ? 2 : in(120, 180) ? 21 : in(180, 240) ? 27 : in(240, 300) ? 8 : 29;
    case 5:
      return in(22.5, 67.5)     ? 3
             : in(67.5, 112.5)  ? 2
             : in(112.5, 157.5) ? 1
             : in(157.5, 202.5) ? 4
             : in(202.5, 247.5) ? 7
             : in(247.5, 292.5) ? 8
             : in(292.5, 337.5) ? 9
                                : 6;
    default: return 0;
  }
}

WarpPointerDirection warpPointerDirection(int type, Point centre, Point pointer, double miniRadius) {
  const float dx = static_cast<float>(pointer.x - centre.x), dy = static_cast<float>(pointer.y - centre.y);
  const float mini = static_cast<float>(miniRadius);
  if (dx * dx + dy * dy <= mini * mini) return {kWarpCentre, 0};
  const float a = std::atan2(static_cast<float>(centre.y - pointer.y), static_cast<float>(pointer.x - centre.x));
  if (type == 6) return {kWarpFreeAngle, a < 0 ? a + kWarpTwoPi : static_cast<double>(a)};
  if (type < 1 || type > 5) return {0, 0};
  double deg = static_cast<double>(a) * 180.0 / 3.141592653589793;
  if (deg < 0) deg += 360;
  return {warpSectorDirection(type, deg), 0};
}

WarpKeyAction warpKeyAction(std::uint16_t key, int type) {
  using K = WarpKeyAction;
  // Q, E, Z, C: the corners of types 2, 5, 6, or the slanted ones of types 3 and 4.
  const auto corner = [type](int straight, int slanted3, int slanted4) {
    if (type == 2 || type == 5 || type == 6) return K{K::Jump, straight};
    if (type == 3) return K{K::Jump, slanted3};
    if (type == 4) return K{K::Jump, slanted4};
    return K{};
  };
  const auto onlyFor = [type](int direction, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end() ? K{K::Jump, direction} : K{};
  };
  switch (key) {
    case 12: return corner(1, 11, 21);         // Q
    case 13: return onlyFor(2, {1, 4, 5, 6});  // W
    case 14: return corner(3, 13, 23);         // E
    case 0: return onlyFor(4, {1, 3, 5, 6});   // A
    case 1:
    case 126: return K{K::Jump, kWarpCentre};  // S, up arrow
    case 2: return onlyFor(6, {1, 3, 5, 6});   // D
    case 6: return corner(7, 17, 27);          // Z
    case 7: return onlyFor(8, {1, 4, 5, 6});   // X
    case 8: return corner(9, 19, 29);          // C
    case 3:
    case 124: return K{K::NextDisplay, 0};  // F, right arrow
    case 15:
    case 123: return K{K::PreviousDisplay, 0};  // R, left arrow
    case 36:
    case 76:
    case 53:
    case 125: return K{K::Close, 0};
    default: break;
  }
  static constexpr std::uint16_t kDigits[] = {18, 19, 20, 21, 23, 22, 26, 28, 25};
  static constexpr std::uint16_t kKeypad[] = {83, 84, 85, 86, 87, 88, 89, 91, 92};
  for (int i = 0; i < 9; ++i)
    if (key == kDigits[i] || key == kKeypad[i]) return K{K::DisplayNumber, i + 1};
  return K{};
}

std::optional<std::size_t> warpDisplayJumpTarget(bool next, std::size_t index, const std::vector<Rect>& screens,
                                                 const Rect& current) {
  const std::size_t n = screens.size();
  if (n == 0) return std::nullopt;
  std::size_t target = 0;
  if (index >= 1) {
    if (index - 1 >= n) return std::nullopt;
    target = index - 1;
  } else {
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < n && !at; ++i)
      if (MyMethod::rectsNearlyEqual(screens[i], current, 1.0, 1.0)) at = i;
    if (!at) target = next ? 0 : n - 1;
    else target = next ? (*at + 1 == n ? 0 : *at + 1) : (*at == 0 ? n - 1 : *at - 1);
  }
  if (MyMethod::rectsNearlyEqual(screens[target], current, 1.0, 1.0)) return std::nullopt;
  return target;
}

double warpBadgeWidth(std::size_t count) { return 16.0 * static_cast<double>(count) + 12; }

Rect warpBadgeDotRect(std::size_t index) { return Rect(16.0 * static_cast<double>(index) + 10, 6, 8, 8); }

Rect warpBadgeRingRect(std::size_t index) { return Rect(16.0 * static_cast<double>(index) + 8, 4, 12, 12); }

Rect warpNumberPanelRect(const Rect& screen, platform::Size label) {
  return Rect(std::floor(screen.origin.x + screen.size.width / 2 - label.width / 2),
              std::ceil(screen.origin.y + screen.size.height / 2 - label.height / 2), label.width, label.height);
}

Rect warpBadgePanelRect(const Rect& screen, const Rect& numberPanel, std::size_t count) {
  const double width = warpBadgeWidth(count);
  return Rect(std::floor(screen.origin.x + screen.size.width / 2 - width / 2), numberPanel.origin.y, width,
              kWarpBadgeHeight);
}

}  // namespace controls

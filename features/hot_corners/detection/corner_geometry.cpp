#include "features/hot_corners/detection/corner_geometry.h"

namespace hot_corners {

namespace {

using platform::Point;
using platform::Rect;

constexpr double kStripCornerLength = 50.0;

double geometryMaxX(const Rect& r) { return r.origin.x + r.size.width; }
double geometryMaxY(const Rect& r) { return r.origin.y + r.size.height; }

bool geometryContains(const Rect& r, Point p) {
  return p.x >= r.origin.x && p.x <= geometryMaxX(r) && p.y >= r.origin.y && p.y <= geometryMaxY(r);
}

bool geometryOverlaps(const Rect& a, const Rect& b) {
  return a.origin.x < geometryMaxX(b) && b.origin.x < geometryMaxX(a) && a.origin.y < geometryMaxY(b) &&
         b.origin.y < geometryMaxY(a);
}

Rect cornerHitBox(const Rect& f, std::int32_t corner) {
  switch (corner) {
    case kCornerLeftTop: return Rect{f.origin.x, geometryMaxY(f) - 2, 2, 2};
    case kCornerLeftBottom: return Rect{f.origin.x, f.origin.y, 2, 2};
    case kCornerRightBottom: return Rect{geometryMaxX(f) - 2, f.origin.y, 2, 2};
    default: return Rect{geometryMaxX(f) - 2, geometryMaxY(f) - 2, 2, 2};
  }
}

// Three points 1 pt beyond the corner, away from its screen.
std::array<Point, 3> cornerProbes(Point c, std::int32_t corner) {
  switch (corner) {
    case kCornerLeftTop: return {Point{c.x, c.y + 1}, Point{c.x - 1, c.y + 1}, Point{c.x - 1, c.y}};
    case kCornerLeftBottom: return {Point{c.x - 1, c.y}, Point{c.x - 1, c.y - 1}, Point{c.x, c.y - 1}};
    case kCornerRightBottom: return {Point{c.x, c.y - 1}, Point{c.x + 1, c.y - 1}, Point{c.x + 1, c.y}};
    default: return {Point{c.x + 1, c.y}, Point{c.x + 1, c.y + 1}, Point{c.x, c.y + 1}};
  }
}

}  // namespace

Point cornerPoint(const Rect& f, std::int32_t corner) {
  switch (corner) {
    case kCornerLeftTop: return Point{f.origin.x, geometryMaxY(f)};
    case kCornerLeftBottom: return Point{f.origin.x, f.origin.y};
    case kCornerRightBottom: return Point{geometryMaxX(f), f.origin.y};
    default: return Point{geometryMaxX(f), geometryMaxY(f)};
  }
}

Rect triggerSquare(const Rect& frame, std::int32_t corner) {
  const Point c = cornerPoint(frame, corner);
  return Rect{c.x - 2, c.y - 2, 4, 4};
}

std::vector<Rect> triggerSquares(const std::vector<Rect>& screens, const std::array<std::int64_t, 4>& settings) {
  std::vector<Rect> out;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    for (std::int32_t corner = kCornerLeftTop; corner <= kCornerRightTop; ++corner) {
      if (settings[static_cast<std::size_t>(corner - 1)] <= 0) continue;
      const Rect square = triggerSquare(screens[i], corner);
      bool touches = false;
      for (std::size_t j = 0; j < screens.size(); ++j)
        if (j != i && geometryOverlaps(square, screens[j])) touches = true;
      if (!touches) out.push_back(square);
    }
  }
  return out;
}

std::optional<CornerHit> cornerAt(Point p, const std::vector<Rect>& screens) {
  std::optional<CornerHit> hit;
  auto testScreen = [&](std::size_t i, const Rect& boxesFrom) {
    for (std::int32_t corner = kCornerLeftTop; corner <= kCornerRightTop; ++corner) {
      if (geometryContains(cornerHitBox(boxesFrom, corner), p)) {
        hit = CornerHit{corner, cornerPoint(screens[i], corner), i};
        return;
      }
    }
  };
  bool onScreen = false;
  for (std::size_t i = 0; i < screens.size() && !onScreen; ++i) {
    if (!geometryContains(screens[i], p)) continue;
    onScreen = true;
    testScreen(i, screens[i]);
  }
  if (!onScreen) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const Rect grown{screens[i].origin.x - 1, screens[i].origin.y - 1, screens[i].size.width + 2,
                       screens[i].size.height + 2};
      if (!geometryContains(grown, p)) continue;
      testScreen(i, grown);
      break;
    }
  }
  if (!hit) return std::nullopt;
  for (const Point probe : cornerProbes(hit->point, hit->corner))
    for (const Rect& s : screens)
      if (geometryContains(s, probe)) return std::nullopt;
  return hit;
}

bool movesTowardCorner(std::int32_t corner, double dX, double dY, bool both) {
  bool x = false, y = false;
  switch (corner) {
    case kCornerLeftTop: x = dX < 0, y = dY < 0; break;
    case kCornerLeftBottom: x = dX<0, y = dY> 0; break;
    case kCornerRightBottom: x = dX > 0, y = dY > 0; break;
    case kCornerRightTop: x = dX > 0, y = dY < 0; break;
    default: return false;
  }
  return both ? (x && y) : (x || y);
}

CornerSetting decodeCornerSetting(std::int64_t setting) {
  CornerSetting out;
  if (setting < 0x100) {
    out.action = static_cast<std::int32_t>(setting);
    return out;
  }
  out.action = static_cast<std::int32_t>(setting & 0xFF);
  out.requiresModifiers = true;
  out.required = setting & kCornerModifierMask;
  return out;
}

bool modifiersLetFire(std::int64_t setting, std::uint64_t disableFlags, platform::ModifierFlags held) {
  const std::uint64_t heldBits = held & static_cast<std::uint64_t>(kCornerModifierMask);
  const CornerSetting s = decodeCornerSetting(setting);
  if (s.requiresModifiers) return heldBits == static_cast<std::uint64_t>(s.required);
  const std::uint64_t disable = disableFlags & static_cast<std::uint64_t>(kCornerModifierMask);
  return disableFlags == 0 || heldBits != disable;
}

bool settingHasAction(std::int64_t setting, std::int32_t type) {
  if (setting >= 1 && setting <= 3) return setting == type;
  return setting >= 0x100 && (setting & 0xFF) == type;
}

Rect backgroundPanelFrame(Point c, std::int32_t code, bool strip, std::int64_t layout) {
  double w = 4, h = 4;
  if (strip) (layout == 2 ? h : w) = kStripCornerLength;
  switch (code) {
    case kCornerLeftTop: return Rect{c.x - 1, c.y - (h - 1), w, h};
    case kCornerLeftBottom: return Rect{c.x - 1, c.y - 1, w, h};
    case kCornerRightBottom: return Rect{c.x - (w - 1), c.y - 1, w, h};
    default: return Rect{c.x - (w - 1), c.y - (h - 1), w, h};
  }
}

Point badgeOrigin(const Rect& s, std::int32_t corner, platform::Size b, double g) {
  switch (corner) {
    case kCornerLeftTop: return Point{s.origin.x + g, geometryMaxY(s) - g - b.height};
    case kCornerLeftBottom: return Point{s.origin.x + g, s.origin.y + g};
    case kCornerRightBottom: return Point{geometryMaxX(s) - g - b.width, s.origin.y + g};
    case kCornerRightTop: return Point{geometryMaxX(s) - g - b.width, geometryMaxY(s) - g - b.height};
    default: return Point{0, 0};
  }
}

}  // namespace hot_corners

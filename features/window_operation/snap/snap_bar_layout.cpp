#include "features/window_operation/snap/snap_bar_layout.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/system/system_version_codes.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

double snapBarRound(double v) { return std::round(static_cast<float>(v)); }

// The menu bar's height: 24 from macOS 11 on, 22 before.
constexpr double kSnapBarMenuBarHeight = 24;
constexpr double kSnapBarMenuBarHeightBefore11 = 22;

enum class SnapBarSide { Left, Right, Top, Bottom, Corner, None };

SnapBarSide snapBarSideOf(int code) {
  if (code == 1 || code == 13 || code == 14 || (code >= 38 && code <= 40)) return SnapBarSide::Left;
  if (code == 2 || code == 15 || code == 16 || (code >= 41 && code <= 43)) return SnapBarSide::Right;
  if (code == 3 || code == 9 || code == 10 || (code >= 32 && code <= 34)) return SnapBarSide::Top;
  if (code == 4 || code == 11 || code == 12 || (code >= 35 && code <= 37)) return SnapBarSide::Bottom;
  if (code >= 5 && code <= 8) return SnapBarSide::Corner;
  return SnapBarSide::None;
}

bool snapBarStartsRight(SnapBarStart s) { return s == SnapBarStart::TopRight || s == SnapBarStart::BottomRight; }
bool snapBarStartsBottom(SnapBarStart s) { return s == SnapBarStart::BottomLeft || s == SnapBarStart::BottomRight; }

// Orientation and start corner of a target for its direction setting `v`.
struct SnapBarDirection {
  bool horizontal = true;
  SnapBarStart start = SnapBarStart::TopLeft;
};

SnapBarDirection snapBarDirection(int code, int v, const Rect& s) {
  using S = SnapBarStart;
  const bool wide = s.size.width >= s.size.height;
  switch (code) {
    case 1:
    case 13:
    case 38:
    case 39: return {false, v == 4 ? S::BottomLeft : S::TopLeft};
    case 14:
    case 40: return {false, v == 3 ? S::TopLeft : S::BottomLeft};
    case 2:
    case 15:
    case 41:
    case 42: return {false, v == 4 ? S::BottomRight : S::TopRight};
    case 16:
    case 43: return {false, v == 3 ? S::TopRight : S::BottomRight};
    case 3:
    case 9:
    case 32:
    case 33: return {true, v == 2 ? S::TopRight : S::TopLeft};
    case 10:
    case 34: return {true, v == 1 ? S::TopLeft : S::TopRight};
    case 4:
    case 11:
    case 35:
    case 36: return {true, v == 2 ? S::BottomRight : S::BottomLeft};
    case 12:
    case 37: return {true, v == 1 ? S::BottomLeft : S::BottomRight};
    case 5:
      if (v == 1) return {true, S::TopLeft};
      if (v == 2) return {true, S::TopRight};
      if (v == 3) return {false, S::TopLeft};
      if (v == 4) return {false, S::BottomLeft};
      return {wide, S::TopLeft};
    case 6:
      if (v == 1) return {true, S::BottomLeft};
      if (v == 2) return {true, S::BottomRight};
      if (v == 3) return {false, S::TopLeft};
      if (v == 4) return {false, S::BottomLeft};
      return {wide, S::BottomLeft};
    case 7:
      if (v == 1) return {true, S::TopLeft};
      if (v == 2) return {true, S::TopRight};
      if (v == 3) return {false, S::TopRight};
      if (v == 4) return {false, S::BottomRight};
      return {wide, S::TopRight};
    case 8:
      if (v == 1) return {true, S::BottomLeft};
      if (v == 2) return {true, S::BottomRight};
      if (v == 3) return {false, S::TopRight};
      if (v == 4) return {false, S::BottomRight};
      return {wide, S::BottomRight};
    default: return {true, S::TopLeft};
  }
}

// The usable length along the edge for the fit test.
double snapBarLength(int code, bool horizontal, const Rect& s, double c) {
  const double w = s.size.width, h = s.size.height;
  switch (snapBarSideOf(code)) {
    case SnapBarSide::Corner: return (horizontal ? snapBarRound(w / 2 - c) : snapBarRound(h / 2 - c)) + 1;
    case SnapBarSide::Left:
    case SnapBarSide::Right: return code <= 2 ? h - 2 * c : snapBarRound(h / 2 - c);
    case SnapBarSide::Top:
    case SnapBarSide::Bottom: return code <= 4 ? w - 2 * c : snapBarRound(w / 2 - c);
    default: return 0;
  }
}

// How the bar is held inside its stretch of the edge.
enum class SnapBarClamp { StartSide, LowFirst, HighFirst, LowThenHigh, HighThenLow, Middle };

double snapBarClamp(double pos, double z, double lo, double hi, SnapBarClamp how, bool lowStart) {
  auto lowBroken = [&] { return pos < lo; };
  auto highBroken = [&] { return pos + z > hi; };
  auto firstThenOther = [&](bool lowFirst) {
    if (lowFirst) {
      if (lowBroken()) return lo;
      return highBroken() ? hi - z : pos;
    }
    if (highBroken()) return hi - z;
    return lowBroken() ? lo : pos;
  };
  switch (how) {
    case SnapBarClamp::StartSide:
    case SnapBarClamp::Middle: return firstThenOther(lowStart);
    case SnapBarClamp::LowFirst: return firstThenOther(true);
    case SnapBarClamp::HighFirst: return firstThenOther(false);
    case SnapBarClamp::LowThenHigh:
      if (lowBroken()) pos = lo;
      if (highBroken()) pos = hi - z;
      return pos;
    case SnapBarClamp::HighThenLow:
      if (highBroken()) pos = hi - z;
      if (lowBroken()) pos = lo;
      return pos;
  }
  return pos;
}

}  // namespace

SnapBarMetrics SnapBarMetrics::of(bool horizontal, bool beforeMacOS11) {
  if (beforeMacOS11)
    return horizontal ? SnapBarMetrics{45, 35, 7, 5, 6, 2, 13} : SnapBarMetrics{41, 37, 5, 6, 5, 2, 11};
  return horizontal ? SnapBarMetrics{47, 37, 8, 6, 7, 1, 15} : SnapBarMetrics{43, 39, 6, 7, 6, 1, 13};
}

int snapBarRoundedCorners(int code) {
  switch (code) {
    case 1:
    case 13:
    case 14:
    case 38:
    case 39:
    case 40: return 10;
    case 2:
    case 15:
    case 16:
    case 41:
    case 42:
    case 43: return 5;
    case 3:
    case 9:
    case 10:
    case 32:
    case 33:
    case 34: return 12;
    case 4:
    case 11:
    case 12:
    case 35:
    case 36:
    case 37: return 3;
    case 5: return 8;
    case 6: return 2;
    case 7: return 4;
    case 8: return 1;
    default: return -1;
  }
}

std::string snapBarLayoutKey(int code) {
  static constexpr const char* kSides[4] = {"Left", "Right", "Top", "Bottom"};
  static constexpr const char* kCorners[4] = {"TopLeftCorner", "BottomLeftCorner", "TopRightCorner",
                                              "BottomRightCorner"};
  static constexpr int kSegmentSide[8] = {2, 2, 3, 3, 0, 0, 1, 1};  // 9-16: top, bottom, left, right halves
  static constexpr int kThirdSide[4] = {2, 3, 0, 1};                // 32-43: top, bottom, left, right
  const std::string prefix = "TagWindowOperationWindowSnapBar";
  if (code >= 1 && code <= 4) return prefix + kSides[code - 1] + "EdgeLayout";
  if (code >= 5 && code <= 8) return prefix + kCorners[code - 5] + "Layout";
  if (code >= 9 && code <= 16) {
    return prefix + kSides[kSegmentSide[code - 9]] + std::to_string((code - 9) % 2 + 1) + "EdgeLayout";
  }
  if (code >= 32 && code <= 43) {
    return prefix + kSides[kThirdSide[(code - 32) / 3]] + std::to_string(10 + (code - 32) % 3) + "EdgeLayout";
  }
  return {};
}

void SnapBarModel::layout(const SnapBarLayoutInput& in) {
  const Rect& s = in.screen;
  const Point p = in.pointer;
  const double c = in.cornerLength;
  const double sx = s.origin.x, sy = s.origin.y, sw = s.size.width, sh = s.size.height;
  code_ = in.code;
  screenRect_ = s;
  cornerLength_ = c;
  mousePoint_ = Point{p.x + 1, p.y + 1};
  anchor_ = p;
  initialState_ = in.initial ? 1 : 0;
  initialTimestamp_ = in.timestamp;
  items_.clear();
  separators_.clear();

  const SnapBarSide side = snapBarSideOf(in.code);
  const SnapBarDirection dir = snapBarDirection(in.code, in.layoutValue, s);
  horizontal_ = dir.horizontal;
  start_ = dir.start;
  const bool right = snapBarStartsRight(start_), bottom = snapBarStartsBottom(start_);
  // The anchor of the initial phase: the screen's edge across it, a corner's arm along it.
  switch (side) {
    case SnapBarSide::Left: anchor_.x = sx; break;
    case SnapBarSide::Right: anchor_.x = sx + sw; break;
    case SnapBarSide::Top: anchor_.y = sy + sh; break;
    case SnapBarSide::Bottom: anchor_.y = sy; break;
    case SnapBarSide::Corner: {
      const bool leftCorner = in.code == 5 || in.code == 6, topCorner = in.code == 5 || in.code == 7;
      if (horizontal_) {
        anchor_ = Point{leftCorner ? sx + c / 2 : sx + sw - c / 2, topCorner ? sy + sh : sy};
      } else {
        anchor_ = Point{leftCorner ? sx : sx + sw, topCorner ? sy + sh - c / 2 : sy + c / 2};
      }
      break;
    }
    case SnapBarSide::None: break;
  }
  beforeMacOS11_ = in.systemVersion < MyMethod::kSystemVersion11;
  const SnapBarMetrics m = SnapBarMetrics::of(horizontal_, beforeMacOS11_);
  const double L = side == SnapBarSide::None ? 0 : snapBarLength(in.code, horizontal_, s, c);
  const double menu = std::max(beforeMacOS11_ ? kSnapBarMenuBarHeightBefore11 : kSnapBarMenuBarHeight, c);
  initialDelta_ = horizontal_ ? Point{sw, menu} : Point{menu, sh};

  // The walk along the list: items and separators by their distance from the start side.
  const double e = horizontal_ ? m.itemWidth : m.itemHeight;
  const double d = horizontal_ ? m.xMargin : m.yMargin;
  const double h = m.halfSeparator, pitch = m.pitch();
  struct Placed {
    std::int64_t tag;
    double at, length;
  };
  std::vector<Placed> placed;
  std::vector<double> lines;  // a separator line's distance from the start side
  int n = 0, k = 0, g = 0;
  std::int64_t q = 0;
  double at = d;
  auto fits = [&] { return 2 * d + (n + 1) * e + k * pitch - g <= L; };
  for (const std::int64_t v : in.list) {
    if (v >= 1) {
      if (!in.hasItem || !in.hasItem(v)) continue;
      if (v == q && in.mergeSame && !placed.empty()) {
        placed.back().length = at + e - placed.back().at;
      } else {
        placed.push_back(Placed{v, at, e});
      }
      ++n;
      q = v;
      if (!fits()) break;
      at += e;
    } else if (v == -1) {
      if (q == -1 && in.mergeSame && !lines.empty()) {
        lines.back() += h;
        ++g;
      } else {
        lines.push_back(at + h);
      }
      ++k;
      q = -1;
      if (!fits()) break;
      at += pitch;
    }
  }
  if (placed.empty()) {
    // Nothing to offer: one placeholder standing for no operation.
    lines.clear();
    placed.push_back(Placed{0, d, e});
    n = 1;
    k = 0;
    g = 0;
  }
  const double along = 2 * d + n * e + k * pitch - g;
  const double W = horizontal_ ? along : m.itemWidth + 2 * m.xMargin;
  const double H = horizontal_ ? m.itemHeight + 2 * m.yMargin : along;
  // Bar coordinates of a stretch given by its distance from the start side.
  auto alongFrame = [&](double from, double length, double crossOrigin, double crossLength) {
    if (horizontal_) return Rect(right ? W - from - length : from, crossOrigin, length, crossLength);
    return Rect(crossOrigin, bottom ? H - from - length : from, crossLength, length);
  };
  const double crossMargin = horizontal_ ? m.yMargin : m.xMargin;
  const double crossSize = horizontal_ ? m.itemHeight : m.itemWidth;
  for (const Placed& it : placed) {
    items_.push_back(SnapBarEntry{it.tag, alongFrame(it.at, it.length, crossMargin, crossSize)});
  }
  for (const double line : lines) {
    separators_.push_back(alongFrame(line, 1, crossMargin + m.separatorInset, crossSize - 2 * m.separatorInset));
  }
  selectedIndex_ = 0;
  selectedTag_ = items_.front().tag;
  const double c0 = placed.front().at + placed.front().length / 2;

  // The panel across the edge, and along it around the pointer within the target's stretch.
  Rect panel(0, 0, W, H);
  regions_.fill(Rect());
  validRect_ = Rect();
  if (side == SnapBarSide::None) {
    panelRect_ = Rect();
    return;
  }
  if (side == SnapBarSide::Corner) {
    const bool leftCorner = in.code == 5 || in.code == 6, topCorner = in.code == 5 || in.code == 7;
    panel.origin = Point{leftCorner ? sx - 1 : sx + sw + 1 - W, topCorner ? sy + sh + 1 - H : sy - 1};
  } else {
    if (side == SnapBarSide::Left) panel.origin.x = sx - 1;
    if (side == SnapBarSide::Right) panel.origin.x = sx + sw + 1 - W;
    if (side == SnapBarSide::Top) panel.origin.y = sy + sh + 1 - H;
    if (side == SnapBarSide::Bottom) panel.origin.y = sy - 1;
    const double z = horizontal_ ? W : H;
    const double pm = horizontal_ ? p.x : p.y;
    const bool lowStart = horizontal_ ? !right : bottom;
    double pos = 0;
    if (in.initial) {
      pos = lowStart ? snapBarRound(pm - c0) : snapBarRound(c0 + pm - z);
    } else {
      const Rect& o = in.previousPanel;
      const double oLow = horizontal_ ? o.origin.x : o.origin.y;
      const double oHigh = oLow + (horizontal_ ? o.size.width : o.size.height);
      pos = lowStart ? oLow : oHigh - z;
      if (pm < pos) {
        pos = snapBarRound(pm - d);
      } else if (pm > pos + z) {
        pos = snapBarRound(d + pm - z);
      }
    }
    // The stretch of the edge the bar may use, and which of its limits counts first.
    const double base = horizontal_ ? sx : sy, len = horizontal_ ? sw : sh;
    const int part = horizontal_ ? (side == SnapBarSide::Bottom ? (in.code <= 12 ? in.code - 2 : in.code - 3) : in.code)
                                 : (side == SnapBarSide::Right ? (in.code <= 16 ? in.code - 2 : in.code - 3) : in.code);
    // `part` maps the bottom's codes onto the top's and the right's onto the left's.
    double lo = base + c, hi = base + len - c;
    SnapBarClamp how = SnapBarClamp::StartSide;
    const double half = snapBarRound(base + len / 2);
    const double third = snapBarRound(base + len / 3), twoThirds = snapBarRound(base + len - len / 3);
    switch (part) {
      case 9:
        hi = half;
        how = SnapBarClamp::LowFirst;
        break;  // top's left half
      case 10:
        lo = half;
        how = SnapBarClamp::HighFirst;
        break;  // top's right half
      case 13:
        lo = half;
        how = SnapBarClamp::HighFirst;
        break;  // left's upper half
      case 14:
        hi = half;
        how = SnapBarClamp::LowFirst;
        break;  // left's lower half
      case 32:
      case 38:
        lo = third;
        hi = twoThirds;
        how = SnapBarClamp::Middle;
        break;
      case 33:
        hi = third;
        how = SnapBarClamp::HighThenLow;
        break;  // top's left third
      case 34:
        lo = twoThirds;
        how = SnapBarClamp::LowThenHigh;
        break;  // top's right third
      case 39:
        lo = twoThirds;
        how = SnapBarClamp::LowThenHigh;
        break;  // left's upper third
      case 40:
        hi = third;
        how = SnapBarClamp::HighThenLow;
        break;  // left's lower third
      default: break;
    }
    if (how == SnapBarClamp::Middle && hi - lo < z) {
      pos = horizontal_ ? std::floor(static_cast<float>(sx + sw / 2 - W / 2))
                        : std::ceil(static_cast<float>(sy + sh / 2 - H / 2));
    } else {
      pos = snapBarClamp(pos, z, lo, hi, how, lowStart);
    }
    (horizontal_ ? panel.origin.x : panel.origin.y) = pos;
  }
  panelRect_ = panel;

  // The valid area: around the bar by one more item and its margins, within the screen and 1 pt.
  const Rect grown(panel.origin.x - (2 * m.xMargin + m.itemWidth), panel.origin.y - (2 * m.yMargin + m.itemHeight),
                   panel.size.width + 2 * (2 * m.xMargin + m.itemWidth),
                   panel.size.height + 2 * (2 * m.yMargin + m.itemHeight));
  const Rect screenGrown(sx - 1, sy - 1, sw + 2, sh + 2);
  validRect_ = platform::rectIntersection(grown, screenGrown);
  const Rect& P = panelRect_;
  const Rect& V = validRect_;
  const double pMaxX = P.origin.x + P.size.width, pMaxY = P.origin.y + P.size.height;
  const double vMaxX = V.origin.x + V.size.width, vMaxY = V.origin.y + V.size.height;
  const Rect top(P.origin.x, pMaxY, P.size.width, vMaxY - pMaxY);
  const Rect bottomRegion(P.origin.x, V.origin.y, P.size.width, P.origin.y - V.origin.y);
  const Rect left(V.origin.x, P.origin.y, P.origin.x - V.origin.x, P.size.height);
  const Rect rightRegion(pMaxX, P.origin.y, vMaxX - pMaxX, P.size.height);
  const Rect topLeft(V.origin.x, pMaxY, P.origin.x - V.origin.x, vMaxY - pMaxY);
  const Rect topRight(pMaxX, pMaxY, vMaxX - pMaxX, vMaxY - pMaxY);
  const Rect bottomLeft(V.origin.x, V.origin.y, P.origin.x - V.origin.x, P.origin.y - V.origin.y);
  const Rect bottomRight(pMaxX, V.origin.y, vMaxX - pMaxX, P.origin.y - V.origin.y);
  // Only the regions away from the screen's edge or corner count.
  bool t = false, b = false, l = false, r = false;
  switch (side) {
    case SnapBarSide::Left: t = b = r = true; break;
    case SnapBarSide::Right: t = b = l = true; break;
    case SnapBarSide::Top: l = r = b = true; break;
    case SnapBarSide::Bottom: l = r = t = true; break;
    case SnapBarSide::Corner:
      r = in.code == 5 || in.code == 6;
      l = !r;
      b = in.code == 5 || in.code == 7;
      t = !b;
      break;
    case SnapBarSide::None: break;
  }
  if (t) regions_[0] = top;
  if (b) regions_[1] = bottomRegion;
  if (l) regions_[2] = left;
  if (r) regions_[3] = rightRegion;
  if (t && l) regions_[4] = topLeft;
  if (t && r) regions_[5] = topRight;
  if (b && l) regions_[6] = bottomLeft;
  if (b && r) regions_[7] = bottomRight;

  if (!in.initial) updateSelectedItem(p, true, std::nullopt, in.timestamp);
}

void SnapBarModel::select(int index) {
  selectedIndex_ = index;
  selectedTag_ =
      index >= 0 && index < static_cast<int>(items_.size()) ? items_[static_cast<std::size_t>(index)].tag : 0;
}

Point SnapBarModel::toBar(Point p) const {
  Point q{p.x - panelRect_.origin.x, panelRect_.origin.y + panelRect_.size.height - p.y};
  (horizontal_ ? q.x : q.y) = snapBarRound(horizontal_ ? q.x : q.y);
  return q;
}

bool SnapBarModel::updateSelectedItem(Point p, bool valid, const std::optional<SnapBarPointerEvent>& event,
                                      double now) {
  const int n = static_cast<int>(items_.size());
  const int old = selectedIndex_;
  if (n == 0) return false;
  if (!valid) {
    select(n);
    initialState_ = 0;
    return selectedIndex_ != old;
  }
  const double t = event ? event->timestamp : now;
  const Rect& P = panelRect_;
  const bool right = snapBarStartsRight(start_), bottom = snapBarStartsBottom(start_);
  if (!MyMethod::pointInRectInclusive(P, p)) {
    if (initialState_ != 0 && t - initialTimestamp_ < 0.1) return false;
    bool far = false;
    if (horizontal_) {
      far = right ? p.x <= P.origin.x : p.x >= P.origin.x + P.size.width;
    } else {
      far = bottom ? p.y >= P.origin.y + P.size.height : p.y <= P.origin.y;
    }
    select(far ? n - 1 : 0);
    initialState_ = 0;
    return selectedIndex_ != old;
  }
  if (n < 2) {
    select(0);
    return selectedIndex_ != old;
  }
  if (initialState_ != 0) {
    bool end = t - initialTimestamp_ >= 1.0 || std::fabs(p.x - anchor_.x) > initialDelta_.x ||
               std::fabs(p.y - anchor_.y) > initialDelta_.y;
    if (!end) {
      if (!event) return false;
      const double across = horizontal_ ? std::fabs(p.y - anchor_.y) : std::fabs(p.x - anchor_.x);
      const double alongDistance = horizontal_ ? std::fabs(p.x - anchor_.x) : std::fabs(p.y - anchor_.y);
      const double deltaAcross = horizontal_ ? event->deltaY : event->deltaX;
      const double deltaAlong = horizontal_ ? event->deltaX : event->deltaY;
      if (across > 5.0 || (initialState_ & 2)) {
        initialState_ |= 2;
        // Moving away from the edge the bar stands on.
        const bool away =
            horizontal_ ? (bottom ? deltaAcross < 0 : deltaAcross > 0) : (right ? deltaAcross < 0 : deltaAcross > 0);
        if (away) end = true;
      }
      const double halfCorner = std::ceil(static_cast<float>(cornerLength_ / 2));
      if (!end && (alongDistance > halfCorner || (initialState_ & 4))) {
        initialState_ |= 4;
        if (std::fabs(deltaAlong) > std::fabs(deltaAcross)) {
          if (!(initialState_ & 8)) {
            initialState_ |= 8;
          } else if (event->timestamp - initialTimestamp_ >= 0.1) {
            end = true;
          }
        }
      }
      if (!end) return false;
    }
    initialState_ = 0;
  }
  // The hit test along the bar, by distance from its start side.
  const Point q = toBar(p);
  const double W = P.size.width, H = P.size.height;
  const double qa = horizontal_ ? (right ? W - q.x : q.x) : (bottom ? H - q.y : q.y);
  auto nearEnd = [&](const Rect& f) {
    return horizontal_ ? (right ? W - (f.origin.x + f.size.width) : f.origin.x)
                       : (bottom ? H - (f.origin.y + f.size.height) : f.origin.y);
  };
  auto farEnd = [&](const Rect& f) { return nearEnd(f) + (horizontal_ ? f.size.width : f.size.height); };
  int chosen = -1;
  for (int i = 0; i < n && chosen < 0; ++i) {
    const Rect& f = items_[static_cast<std::size_t>(i)].frame;
    const double a0 = nearEnd(f), a1 = farEnd(f);
    if (i == 0 && qa <= a1) {
      chosen = 0;
    } else if (i == n - 1 && qa >= a0) {
      chosen = i;
    } else if (i != 0 && i != n - 1 && qa >= a0 && qa <= a1) {
      chosen = i;
    } else if (i > 0) {
      const double prevFar = farEnd(items_[static_cast<std::size_t>(i - 1)].frame);
      if (qa > prevFar && qa < a0) chosen = qa <= (prevFar + a0) / 2 ? i - 1 : i;
    }
  }
  if (chosen >= 0) select(chosen);
  return selectedIndex_ != old;
}

double SnapBarModel::panelAlpha(Point p) const {
  if (MyMethod::pointInRectInclusive(panelRect_, p)) return 1.0;
  auto in = [&p](const Rect& r) {
    return r.size.width > 0 && r.size.height > 0 && MyMethod::pointInRectInclusive(r, p);
  };
  const Rect &top = regions_[0], &bottom = regions_[1], &left = regions_[2], &right = regions_[3];
  if (in(top)) return 1 - 0.8 * std::fabs(p.y - top.origin.y) / top.size.height;
  if (in(left)) return 1 - 0.8 * std::fabs(p.x - (left.origin.x + left.size.width)) / left.size.width;
  if (in(right)) return 1 - 0.8 * std::fabs(p.x - right.origin.x) / right.size.width;
  if (in(bottom)) return 1 - 0.8 * std::fabs(p.y - (bottom.origin.y + bottom.size.height)) / bottom.size.height;
  // The corner regions fade along an ellipse around the bar's corner.
  struct CornerRegion {
    const Rect* region;
    bool kRight, kTop;  // the region's corner that touches the bar
    std::uint32_t code;
  };
  const CornerRegion corners[4] = {{&regions_[4], true, false, 8},
                                   {&regions_[5], false, false, 4},
                                   {&regions_[6], true, true, 2},
                                   {&regions_[7], false, true, 1}};
  for (const CornerRegion& cr : corners) {
    const Rect& r = *cr.region;
    if (!in(r)) continue;
    const Point k{cr.kRight ? r.origin.x + r.size.width : r.origin.x,
                  cr.kTop ? r.origin.y + r.size.height : r.origin.y};
    const double dx = p.x - k.x, dy = p.y - k.y;
    if (std::fabs(dx) < 1) return 1 - 0.8 * std::fabs(dy) / r.size.height;
    if (std::fabs(dy) < 1) return 1 - 0.8 * std::fabs(dx) / r.size.width;
    const double distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const double e = MyMethod::ellipseRadiusWithRect(r, cr.code, p);
    return distance > e ? 0.0 : 1 - 0.8 * distance / e;
  }
  return 0.0;
}

Rect SnapBarModel::tooltipRect(Size size) const {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size())) return Rect();
  const Rect& item = items_[static_cast<std::size_t>(selectedIndex_)].frame;
  if (platform::rectIsEmpty(item)) return Rect();
  const Rect& P = panelRect_;
  const Rect f(P.origin.x + item.origin.x, P.origin.y + P.size.height - item.origin.y - item.size.height,
               item.size.width, item.size.height);
  const auto corners = static_cast<unsigned>(snapBarRoundedCorners(code_));
  const double w = size.width, h = size.height;
  double x = 0, y = 0;
  if (!horizontal_) {
    y = std::ceil(static_cast<float>(f.origin.y + f.size.height / 2 - h / 2));
    x = (corners & 2u) || (corners & 8u) ? P.origin.x + P.size.width + 6 : P.origin.x - 6 - w;
  } else {
    x = std::floor(static_cast<float>(f.origin.x + f.size.width / 2 - w / 2));
    y = (corners & 4u) || (corners & 8u) ? P.origin.y - 6 - h : P.origin.y + P.size.height + 6;
  }
  const Rect& s = screenRect_;
  if (x < s.origin.x + 6) {
    x = s.origin.x + 6;
  } else if (x + w > s.origin.x + s.size.width - 6) {
    x = s.origin.x + s.size.width - 6 - w;
  }
  if (y + h > s.origin.y + s.size.height - 6) {
    y = s.origin.y + s.size.height - 6 - h;
  } else if (y < s.origin.y + 6) {
    y = s.origin.y + 6;
  }
  return Rect(x, y, w, h);
}

std::optional<Rect> SnapBarModel::mouseBarFrame(Point p) {
  if (p == mousePoint_) return std::nullopt;
  mousePoint_ = p;
  const double S = SnapBarMetrics::of(horizontal_, beforeMacOS11_).mouseBarLength;
  const Point q{p.x - panelRect_.origin.x, panelRect_.origin.y + panelRect_.size.height - p.y};
  const double bw = panelRect_.size.width, bh = panelRect_.size.height;
  const bool right = snapBarStartsRight(start_), bottom = snapBarStartsBottom(start_);
  const double halfS = snapBarRound(S / 2);
  // Along the bar: position and length, kept 2 pt inside the bar's ends.
  auto clampAlong = [halfS](double pos, double length, double maxEnd) {
    if (pos + length < halfS) return std::pair{2.0, halfS - 2};
    if (pos < 2) return std::pair{2.0, pos + length - 2};
    if (pos > maxEnd - halfS) return std::pair{maxEnd - 2 - (halfS - 2), halfS - 2};
    if (pos + length > maxEnd - 2) return std::pair{pos, maxEnd - 2 - pos};
    return std::pair{pos, length};
  };
  if (horizontal_) {
    const double raw = snapBarRound(q.x) - S / 2;
    const double x = right ? std::ceil(raw) : std::floor(raw);
    const double y = bottom ? bh - 5 : 3;
    const auto [px, len] = clampAlong(x, S, bw);
    return Rect(px, y, len, 2);
  }
  const double x = right ? bw - 5 : 3;
  const double raw = snapBarRound(q.y) - S / 2;
  const double y = bottom ? std::ceil(raw) : std::floor(raw);
  const auto [py, len] = clampAlong(y, S, bh);
  return Rect(x, py, 2, len);
}

}  // namespace WindowOperation

#include "features/window_operation/snap/snap_bar_layout.h"

#include <algorithm>
#include <cmath>

namespace WindowOperation {

using platform::Point;
using platform::Rect;

namespace {

double snapBarRound(double v) { return std::round(static_cast<float>(v)); }

enum class SnapBarSide { Left, Right, Top, Bottom, None };

SnapBarSide snapBarSideOf(int code) {
  if (code == 1 || code == 13 || code == 14 || (code >= 38 && code <= 40)) return SnapBarSide::Left;
  if (code == 2 || code == 15 || code == 16 || (code >= 41 && code <= 43)) return SnapBarSide::Right;
  if (code == 3 || code == 9 || code == 10 || (code >= 32 && code <= 34)) return SnapBarSide::Top;
  if (code == 4 || code == 11 || code == 12 || (code >= 35 && code <= 37)) return SnapBarSide::Bottom;
  return SnapBarSide::None;
}

}  // namespace

SnapBarLayout snapBarLayout(int code, const std::vector<std::int64_t>& list, const Rect& s, double c, Point p,
                            const std::function<bool(std::int64_t)>& hasItem) {
  SnapBarLayout out;
  out.screenRect = s;
  const bool corner = code >= 5 && code <= 8;
  const SnapBarSide side = snapBarSideOf(code);
  if (!corner && side == SnapBarSide::None) return out;
  out.horizontal = corner ? s.size.width >= s.size.height : (side == SnapBarSide::Top || side == SnapBarSide::Bottom);
  // Items and separators, metrics of the current system (a row: 47 x 37 items; a column: 43 x 39).
  const double itemW = out.horizontal ? 47 : 43, itemH = out.horizontal ? 37 : 39;
  const double xm = out.horizontal ? 8 : 6, ym = out.horizontal ? 6 : 7;
  const double pitch = out.horizontal ? 15 : 13;
  std::vector<std::int64_t> kept;
  for (const std::int64_t tag : list) {
    if (tag == -1) {
      if (!kept.empty() && kept.back() != -1) kept.push_back(-1);
    } else if (tag > 0 && hasItem(tag)) {
      kept.push_back(tag);
    }
  }
  while (!kept.empty() && kept.back() == -1) kept.pop_back();
  if (kept.empty()) return out;
  double along = out.horizontal ? xm : ym;
  for (const std::int64_t tag : kept) {
    SnapBarEntry e;
    e.tag = tag;
    const double length = tag == -1 ? pitch : (out.horizontal ? itemW : itemH);
    e.frame = out.horizontal ? Rect(along, ym, length, itemH) : Rect(xm, along, itemW, length);
    along += length;
    out.entries.push_back(e);
  }
  const double w = out.horizontal ? along + xm : itemW + 2 * xm;
  const double h = out.horizontal ? itemH + 2 * ym : along + ym;
  // Across the edge the bar stands on the screen's side; along it, centred on the pointer within
  // the stretch of the side the target covers, clear of the corners.
  const double sx = s.origin.x, sy = s.origin.y, sw = s.size.width, sh = s.size.height;
  Rect panel(0, 0, w, h);
  if (corner) {
    const bool left = code == 5 || code == 6, top = code == 5 || code == 7;
    panel.origin.x = left ? sx - 1 : sx + sw + 1 - w;
    panel.origin.y = top ? sy + sh + 1 - h : sy - 1;
    out.panelRect = panel;
    return out;
  }
  double lo = 0, hi = 0;
  if (out.horizontal) {
    panel.origin.y = side == SnapBarSide::Top ? sy + sh + 1 - h : sy - 1;
    // The bottom's halves and thirds mirror the top's.
    const int part = code == 11 ? 9 : code == 12 ? 10 : (code >= 35 && code <= 37) ? code - 3 : code;
    lo = sx + c;
    hi = sx + sw - c;
    if (part == 9) hi = snapBarRound(sx + sw / 2);
    if (part == 10) lo = snapBarRound(sx + sw / 2);
    if (part == 32) {
      lo = snapBarRound(sx + sw / 3);
      hi = snapBarRound(sx + sw - sw / 3);
    }
    if (part == 33) hi = snapBarRound(sx + sw / 3);
    if (part == 34) lo = snapBarRound(sx + sw - sw / 3);
    double x = snapBarRound(p.x - w / 2);
    x = std::min(x, hi - w);
    x = std::max(x, lo);
    panel.origin.x = x;
  } else {
    panel.origin.x = side == SnapBarSide::Left ? sx - 1 : sx + sw + 1 - w;
    // The right side's halves and thirds mirror the left's.
    const int part = code == 15 ? 13 : code == 16 ? 14 : (code >= 41 && code <= 43) ? code - 3 : code;
    lo = sy + c;
    hi = sy + sh - c;
    if (part == 13) lo = snapBarRound(sy + sh / 2);
    if (part == 14) hi = snapBarRound(sy + sh / 2);
    if (part == 38) {
      lo = snapBarRound(sy + sh / 3);
      hi = snapBarRound(sy + sh - sh / 3);
    }
    if (part == 39) lo = snapBarRound(sy + sh - sh / 3);
    if (part == 40) hi = snapBarRound(sy + sh / 3);
    double y = snapBarRound(p.y - h / 2);
    y = std::min(y, hi - h);
    y = std::max(y, lo);
    panel.origin.y = y;
  }
  out.panelRect = panel;
  return out;
}

int snapBarSelectedIndex(const SnapBarLayout& layout, Point p) {
  if (platform::rectIsEmpty(layout.panelRect)) return -1;
  // The pointer along the bar, in the bar's own coordinates (y down).
  const double along = layout.horizontal ? p.x - layout.panelRect.origin.x
                                         : layout.panelRect.origin.y + layout.panelRect.size.height - p.y;
  int best = -1;
  double bestDistance = 0;
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const SnapBarEntry& e = layout.entries[i];
    if (e.separator()) continue;
    const double start = layout.horizontal ? e.frame.origin.x : e.frame.origin.y;
    const double length = layout.horizontal ? e.frame.size.width : e.frame.size.height;
    const double distance = along < start ? start - along : (along > start + length ? along - start - length : 0);
    if (best < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace WindowOperation

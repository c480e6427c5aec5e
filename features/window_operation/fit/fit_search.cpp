#include "features/window_operation/fit/fit_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "features/window_operation/geometry/single_precision.h"

namespace WindowOperation {

using platform::Rect;

namespace {

constexpr double kFitBarThickness = 12.0;
constexpr double kFitBarMinLength = 56.0;
constexpr double kFitBarReach = 4.0;

// Candidate sizes are read in single precision; the largest double marking a missing size becomes
// infinite, so it never counts as smaller than a working area.
double fitSingle(double v) {
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<double>::infinity();
  if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<double>::infinity();
  return static_cast<double>(static_cast<float>(v));
}

bool fitAnchorsRight(int base) { return base == 3 || base == 6 || base == 9; }
bool fitAnchorsBottom(int base) { return base == 7 || base == 8 || base == 9; }

void fitSetWidth(Rect& r, double width, int base, const Rect& m) {
  r.size.width = width;
  if (fitAnchorsRight(base)) r.origin.x = m.origin.x + m.size.width - width;
}
void fitSetHeight(Rect& r, double height, int base, const Rect& m) {
  r.size.height = height;
  if (fitAnchorsBottom(base)) r.origin.y = m.origin.y + m.size.height - height;
}

Rect fitInsetRect(const Rect& r, double inset) {
  return Rect(r.origin.x + inset, r.origin.y + inset, r.size.width - 2 * inset, r.size.height - 2 * inset);
}

template <typename Less>
void fitSortBy(std::vector<FitCandidateRecord>& v, Less less) {
  std::stable_sort(v.begin(), v.end(), less);
}
bool fitByHeight(const FitCandidateRecord& a, const FitCandidateRecord& b) {
  return fitSingle(a.height) < fitSingle(b.height);
}
bool fitByWidth(const FitCandidateRecord& a, const FitCandidateRecord& b) {
  return fitSingle(a.width) < fitSingle(b.width);
}

// One strategy's outcome for a quarter: the fitted rect, the mask left, and who stopped which
// edge (the bars are placed once the strategy's rect is known).
struct FitStrategyOutcome {
  Rect rect;
  int mask = 0;
  enum class Bars { EdgeOnly, EdgeAndEdge, EdgeAndRescan, Corner } bars = Bars::EdgeOnly;
  bool firstVertical = true;  // the first bar lies on the neighbour's vertical side
  FitCandidateRecord first;
  FitCandidateRecord second;
};

// The axis a strategy fits first and the one across it, so that width first and height first are
// one computation: width first stops the side edge first (mask bit 1), then the top or bottom edge.
struct FitAxis {
  bool widthFirst;

  double along(const FitCandidateRecord& r) const { return fitSingle(widthFirst ? r.width : r.height); }
  double across(const FitCandidateRecord& r) const { return fitSingle(widthFirst ? r.height : r.width); }
  double alongExtent(const Rect& r) const { return widthFirst ? r.size.width : r.size.height; }
  double acrossExtent(const Rect& r) const { return widthFirst ? r.size.height : r.size.width; }
  void setAlong(Rect& r, double v, int base, const Rect& m) const {
    widthFirst ? fitSetWidth(r, v, base, m) : fitSetHeight(r, v, base, m);
  }
  void setAcross(Rect& r, double v, int base, const Rect& m) const {
    widthFirst ? fitSetHeight(r, v, base, m) : fitSetWidth(r, v, base, m);
  }
  // The low and high coordinates of a rect along the first axis, and across it.
  double low(const Rect& r) const { return widthFirst ? r.origin.x : r.origin.y; }
  double high(const Rect& r) const { return low(r) + alongExtent(r); }
  double acrossLow(const Rect& r) const { return widthFirst ? r.origin.y : r.origin.x; }
  double acrossHigh(const Rect& r) const { return acrossLow(r) + acrossExtent(r); }
  // Whether the quarter lies at the low end of the first axis (the left column, the top row) or of
  // the axis across it.
  bool atLowEnd(int base) const { return widthFirst ? (base == 1 || base == 7) : (base == 1 || base == 3); }
  bool acrossAtLowEnd(int base) const { return FitAxis{!widthFirst}.atLowEnd(base); }
  int firstMaskBit() const { return widthFirst ? 1 : 2; }
};

// A fresh look at the windows for the second dimension once the first edge has moved: the
// windows in a probe column (width first) or row (height first) that ends one title-bar height
// before the edge fitted first.
std::vector<FitCandidateRecord> fitRescan(const FitAxis& axis, int base, int mask, const FitCandidateRecord& f,
                                          const std::vector<FitWindowEntry>& windows, const FitFrames& frames,
                                          double titleBar) {
  const Rect& m = frames.marginRect;
  const double p2 = 2 * frames.padding();
  // The probe spans the margin across the first axis and the fitted length, less a title bar, along it.
  const double length = axis.along(f) - titleBar;
  const double start = axis.atLowEnd(base) ? axis.low(m) : axis.high(m) - length;
  const Rect probe =
      axis.widthFirst ? Rect(start, m.origin.y, length, m.size.height) : Rect(m.origin.x, start, m.size.width, length);
  std::vector<FitOccluderEntry> occluders;
  std::vector<FitCandidateRecord> found;
  for (const FitWindowEntry& e : windows) {
    const Rect i = platform::rectIntersection(e.rect, probe);
    bool passOver = platform::rectIsEmpty(i) || e.inParent;
    if (!passOver) {
      const Rect& fr = f.rect;
      const Rect& er = e.rect;
      passOver = axis.acrossAtLowEnd(base) ? !(axis.acrossLow(er) > axis.acrossLow(fr) + p2 + titleBar)
                                           : !(axis.acrossHigh(er) < axis.acrossHigh(fr) - (titleBar + p2));
    }
    if (!passOver && !fitWindowIsCovered(i, e.pid, e.windowIDSet, occluders)) {
      if (auto r = subResizeRepositionWindowFitRect1(base, mask, e.rect, frames, e.number, e.layer))
        found.push_back(*r);
    }
    occluders.push_back(FitOccluderEntry{e.rect, e.pid, e.number});
  }
  return found;
}

// One straight strategy: the nearest neighbour along the first axis settles that edge, then the
// nearest one across it that does not lie beyond the first, else a fresh look along the new edge.
std::optional<FitStrategyOutcome> fitStraight(const FitAxis& axis, int mask, int base,
                                              std::vector<FitCandidateRecord>& candidates,
                                              const std::vector<FitWindowEntry>& windows, const FitFrames& frames,
                                              double titleBar) {
  const Rect& m = frames.marginRect;
  fitSortBy(candidates, [&](const FitCandidateRecord& a, const FitCandidateRecord& b) {
    if (a.diagonal != b.diagonal) return !a.diagonal;
    return axis.along(a) < axis.along(b);
  });
  const FitCandidateRecord f = candidates.front();
  if (!(axis.along(f) < axis.alongExtent(m))) return std::nullopt;
  FitStrategyOutcome out;
  out.rect = frames.normalRect;
  axis.setAlong(out.rect, axis.along(f), base, m);
  out.mask = mask - axis.firstMaskBit();
  out.first = f;
  out.firstVertical = axis.widthFirst;

  const auto byAcross = [&](const FitCandidateRecord& a, const FitCandidateRecord& b) {
    return axis.across(a) < axis.across(b);
  };
  fitSortBy(candidates, byAcross);
  const bool lowEnd = axis.atLowEnd(base);
  const auto s = std::find_if(candidates.begin(), candidates.end(), [&](const FitCandidateRecord& c) {
    if (!(axis.across(c) < axis.acrossExtent(m))) return false;
    return lowEnd ? !(axis.low(c.rect) > axis.low(f.rect)) : !(axis.high(c.rect) < axis.high(f.rect));
  });
  if (s != candidates.end() && axis.across(*s) > 0) {
    axis.setAcross(out.rect, axis.across(*s), base, m);
    out.mask = mask - 3;
    out.second = *s;
    out.bars = FitStrategyOutcome::Bars::EdgeAndEdge;
    return out;
  }
  std::vector<FitCandidateRecord> again =
      fitRescan(axis, base, mask - axis.firstMaskBit(), f, windows, frames, titleBar);
  if (!again.empty()) {
    fitSortBy(again, byAcross);
    const FitCandidateRecord& r = again.front();
    if (axis.across(r) < axis.acrossExtent(m)) {
      axis.setAcross(out.rect, axis.across(r), base, m);
      out.mask = mask - 3;
      out.second = r;
      out.bars = FitStrategyOutcome::Bars::EdgeAndRescan;
    }
  }
  return out;
}

// Both diagonal strategies: every record stops both free edges, so the first record settles one
// edge and the first other record not beyond it along that edge settles the second.
FitStrategyOutcome fitDiagonal(bool widthFirst, int mask, int base, std::vector<FitCandidateRecord>& candidates,
                               const FitFrames& frames) {
  if (widthFirst) {
    fitSortBy(candidates, fitByHeight);  // the order the quarter sort left, by height then width
  } else {
    fitSortBy(candidates, [](const FitCandidateRecord& a, const FitCandidateRecord& b) {
      if (fitSingle(a.width) != fitSingle(b.width)) return fitSingle(a.width) < fitSingle(b.width);
      return fitSingle(a.height) < fitSingle(b.height);
    });
  }
  const FitCandidateRecord f = candidates.front();
  double w = fitSingle(f.width), h = fitSingle(f.height);
  FitStrategyOutcome out;
  out.first = f;
  out.firstVertical = widthFirst;
  out.bars = FitStrategyOutcome::Bars::Corner;
  for (const FitCandidateRecord& c : candidates) {
    if (c == f) continue;
    if (widthFirst ? !(fitSingle(c.width) > w) : !(fitSingle(c.height) > h)) {
      (widthFirst ? h : w) = widthFirst ? fitSingle(c.height) : fitSingle(c.width);
      out.second = c;
      out.bars = (widthFirst && platform::rectIsEmpty(c.rect)) ? FitStrategyOutcome::Bars::Corner
                                                               : FitStrategyOutcome::Bars::EdgeAndEdge;
      break;
    }
  }
  out.rect = frames.normalRect;
  fitSetWidth(out.rect, w, base, frames.marginRect);
  fitSetHeight(out.rect, h, base, frames.marginRect);
  out.mask = mask - 3;
  return out;
}

void fitPlaceQuarterBars(const FitStrategyOutcome& o, int base, double inset, FitSearchResult& result) {
  const Rect t = fitInsetRect(o.rect, inset);
  const Rect n1 = fitInsetRect(o.first.rect, inset);
  result.tooltipWindowNumber = o.first.number;
  result.tooltipLayer = o.first.layer;
  switch (o.bars) {
    case FitStrategyOutcome::Bars::Corner:
      result.tooltipRect = fitOutlineCornerStrip(base, o.firstVertical, t, n1);
      result.tooltip2Rect = fitOutlineCornerStrip(base, !o.firstVertical, t, n1);
      result.tooltip2WindowNumber = o.first.number;
      result.tooltip2Layer = o.first.layer;
      return;
    case FitStrategyOutcome::Bars::EdgeOnly:
      result.tooltipRect = fitOutlineEdgeStrip(base, o.firstVertical, t, n1, true);
      return;
    case FitStrategyOutcome::Bars::EdgeAndEdge:
    case FitStrategyOutcome::Bars::EdgeAndRescan:
      result.tooltipRect = fitOutlineEdgeStrip(base, o.firstVertical, t, n1, true);
      result.tooltip2Rect = fitOutlineEdgeStrip(base, !o.firstVertical, t, fitInsetRect(o.second.rect, inset),
                                                o.bars == FitStrategyOutcome::Bars::EdgeAndEdge);
      result.tooltip2WindowNumber = o.second.number;
      result.tooltip2Layer = o.second.layer;
      return;
  }
}

}  // namespace

Rect fitOutlineEdgeStrip(int base, bool vertical, const Rect& t, const Rect& n, bool adjusted) {
  const double tMin = vertical ? t.origin.y : t.origin.x;
  const double tMax = vertical ? t.origin.y + t.size.height : t.origin.x + t.size.width;
  const double nMin = vertical ? n.origin.y : n.origin.x;
  const double nMax = vertical ? n.origin.y + n.size.height : n.origin.x + n.size.width;
  double s = std::max(tMin, nMin);
  double l = std::min(tMax, nMax) - s;
  if (l < kFitBarMinLength) {
    l = kFitBarMinLength;
    s = floorSingle((nMin + nMax) / 2 - kFitBarMinLength / 2);
    if (s + kFitBarMinLength > tMax) s = tMax - kFitBarMinLength;
    if (s < tMin) s = tMin;
    if (adjusted) {
      const bool beyond = vertical ? (base == 1 || base == 3) : (base == 1 || base == 7);
      const bool before = vertical ? (base == 7 || base == 9) : (base == 3 || base == 9);
      if (beyond && nMin + kFitBarReach > s + kFitBarMinLength) {
        s = nMin + kFitBarReach - kFitBarMinLength;
        if (s > tMax - kFitBarReach) {
          s = tMax - kFitBarReach;
          l = nMin + kFitBarReach - s;
        }
      } else if (before && s > nMax - kFitBarReach) {
        s = nMax - kFitBarReach;
        if (tMin + kFitBarReach > s + kFitBarMinLength) l = tMin + kFitBarReach - s;
      }
    }
  }
  if (vertical) {
    const bool right = base == 1 || base == 4 || base == 7;
    return Rect(right ? n.origin.x : n.origin.x + n.size.width - kFitBarThickness, s, kFitBarThickness, l);
  }
  const bool below = base == 1 || base == 2 || base == 3;
  return Rect(s, below ? n.origin.y : n.origin.y + n.size.height - kFitBarThickness, l, kFitBarThickness);
}

Rect fitOutlineCornerStrip(int base, bool vertical, const Rect& t, const Rect& n) {
  const bool right = base == 1 || base == 7;  // the neighbour lies to the right of the window
  const bool below = base == 1 || base == 3;  // the neighbour lies below the window
  const double pnX = right ? n.origin.x + kFitBarReach : n.origin.x + n.size.width - kFitBarReach;
  const double pnY = below ? n.origin.y + kFitBarReach : n.origin.y + n.size.height - kFitBarReach;
  const double pwX = right ? t.origin.x + t.size.width - kFitBarReach : t.origin.x + kFitBarReach;
  const double pwY = below ? t.origin.y + t.size.height - kFitBarReach : t.origin.y + kFitBarReach;
  if (vertical) {
    const double h = std::max(kFitBarMinLength, below ? pnY - pwY : pwY - pnY);
    const double x = right ? n.origin.x : n.origin.x + n.size.width - kFitBarThickness;
    return Rect(x, below ? pnY - h : pnY, kFitBarThickness, h);
  }
  const double w = std::max(kFitBarMinLength, right ? pnX - pwX : pwX - pnX);
  const double y = below ? n.origin.y : n.origin.y + n.size.height - kFitBarThickness;
  return Rect(right ? pnX - w : pnX, y, w, kFitBarThickness);
}

FitSearchResult subResizeRepositionWindowFitRect2(int mask, int base, std::vector<FitCandidateRecord>& candidates,
                                                  const std::vector<FitWindowEntry>* windows, const FitFrames& frames,
                                                  const FitSearchOptions& options) {
  FitSearchResult result;
  result.rect = frames.normalRect;
  result.mask = mask;
  if (candidates.empty()) return result;
  const Rect& m = frames.marginRect;

  if (windows == nullptr) {
    const bool tall = base == 2 || base == 8;
    const bool wide = base == 4 || base == 6;
    if (!tall && !wide) return result;
    fitSortBy(candidates, tall ? fitByHeight : fitByWidth);
    const FitCandidateRecord& f = candidates.front();
    if (tall) {
      fitSetHeight(result.rect, fitSingle(f.height), base, m);
      result.mask = mask - 2;
    } else {
      fitSetWidth(result.rect, fitSingle(f.width), base, m);
      result.mask = mask - 1;
    }
    if (options.showTooltip) {
      result.tooltipRect = fitOutlineEdgeStrip(base, wide, fitInsetRect(result.rect, options.tooltipInset),
                                               fitInsetRect(f.rect, options.tooltipInset), false);
      result.tooltipWindowNumber = f.number;
      result.tooltipLayer = f.layer;
    }
    return result;
  }

  if (base != 1 && base != 3 && base != 7 && base != 9) return result;
  fitSortBy(candidates, [](const FitCandidateRecord& a, const FitCandidateRecord& b) {
    if (a.diagonal != b.diagonal) return !a.diagonal;
    if (fitSingle(a.height) != fitSingle(b.height)) return fitSingle(a.height) < fitSingle(b.height);
    return fitSingle(a.width) < fitSingle(b.width);
  });
  std::optional<FitStrategyOutcome> a, b;
  if (candidates.front().diagonal) {
    a = fitDiagonal(true, mask, base, candidates, frames);
    b = fitDiagonal(false, mask, base, candidates, frames);
  } else {
    a = fitStraight(FitAxis{true}, mask, base, candidates, *windows, frames, options.titleBarHeight);
    b = fitStraight(FitAxis{false}, mask, base, candidates, *windows, frames, options.titleBarHeight);
  }
  if (!a && !b) return result;
  const auto area = [](const Rect& r) { return r.size.width * r.size.height; };
  const FitStrategyOutcome& chosen = (a && (!b || area(a->rect) >= area(b->rect))) ? *a : *b;
  result.rect = chosen.rect;
  result.mask = chosen.mask;
  if (options.showTooltip) fitPlaceQuarterBars(chosen, base, options.tooltipInset, result);
  return result;
}

}  // namespace WindowOperation

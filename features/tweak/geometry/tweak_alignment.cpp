#include "features/tweak/geometry/tweak_alignment.h"

#include <algorithm>
#include <cmath>

namespace tweak {

using platform::Rect;

namespace {

bool nearlyEqualRect(const Rect& a, const Rect& b) {
  return std::fabs(a.origin.x - b.origin.x) < 1 && std::fabs(a.origin.y - b.origin.y) < 1 &&
         std::fabs(a.size.width - b.size.width) < 1 && std::fabs(a.size.height - b.size.height) < 1;
}

// Along its length: y for a vertical segment, x for a horizontal one.
Rect withSpan(const Rect& p, bool vertical, double start, double length) {
  return vertical ? Rect(p.origin.x, start, p.size.width, length) : Rect(start, p.origin.y, length, p.size.height);
}

// The nearest counted candidate of one pass: not zero, with the sign of the direction.
struct Nearest {
  double d;
  std::optional<double> best;
  void offer(double c) {
    if (c == 0 || (c > 0) != (d > 0)) return;
    if (!best || std::fabs(c) < std::fabs(*best)) best = c;
  }
};

double overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

// A centre rounded to whole points in single precision.
double roundedMid(double mid, bool up) {
  const float f = static_cast<float>(mid);
  return up ? std::ceil(f) : std::floor(f);
}

const std::vector<Rect>& orNone(const std::optional<std::vector<Rect>>& a) {
  static const std::vector<Rect> none;
  return a ? *a : none;
}

}  // namespace

std::vector<Rect> cutEdgeSegment(const Rect& segment, bool vertical, double minimum,
                                 const std::vector<Rect>& occluders) {
  std::vector<Rect> list{segment};
  auto start = [vertical](const Rect& r) { return vertical ? r.minY() : r.minX(); };
  auto end = [vertical](const Rect& r) { return vertical ? r.maxY() : r.maxX(); };
  for (const Rect& f : occluders) {
    const std::size_t n = list.size();
    std::vector<bool> removed(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      const Rect p = list[i];
      if (!platform::rectIntersectsRect(p, f)) continue;
      const Rect in = platform::rectIntersection(p, f);
      if (nearlyEqualRect(in, p)) {
        removed[i] = true;
        continue;
      }
      const double a = start(in) - start(p), b = end(p) - end(in);
      if (a > 0) {
        if (a >= minimum) list[i] = withSpan(p, vertical, start(p), a);
        else removed[i] = true;
        if (b > 0 && b >= minimum) list.push_back(withSpan(p, vertical, end(in), b));
      } else if (b > 0) {
        if (b >= minimum) list[i] = withSpan(p, vertical, end(in), b);
        else removed[i] = true;
      }
    }
    std::vector<Rect> kept;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (i >= n || !removed[i]) kept.push_back(list[i]);
    list = std::move(kept);
  }
  return list;
}

AlignmentTargets alignmentTargets(const std::vector<AlignmentWindow>& windows, double sw, double sh, const Rect& v,
                                  bool assist) {
  AlignmentTargets t;
  if (assist) {
    t.verticalCenter.push_back(Rect(v.origin.x + v.size.width * 0.5 - 1, 0, 2, sh));
    t.horizontalCenter.push_back(Rect(0, v.origin.y + v.size.height * 0.5 - 1, sw, 2));
  }
  std::vector<Rect> occluders;
  std::vector<const AlignmentWindow*> centreOccluders;
  auto append = [](std::vector<Rect>& to, const std::vector<Rect>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  for (const AlignmentWindow& win : windows) {
    const Rect& r = win.frame;
    const double y0 = std::max(0.0, r.minY()), y1 = std::min(r.maxY(), sh);
    const double x0 = std::max(0.0, r.minX()), x1 = std::min(r.maxX(), sw);
    if (r.minX() >= v.minX()) append(t.left, cutEdgeSegment(Rect(r.minX(), y0, 1, y1 - y0), true, 10, occluders));
    if (r.maxX() <= v.maxX()) append(t.right, cutEdgeSegment(Rect(r.maxX() - 1, y0, 1, y1 - y0), true, 10, occluders));
    if (r.maxY() <= v.maxY()) append(t.top, cutEdgeSegment(Rect(x0, r.maxY() - 1, x1 - x0, 1), false, 20, occluders));
    if (r.minY() >= v.minY()) append(t.bottom, cutEdgeSegment(Rect(x0, r.minY(), x1 - x0, 1), false, 20, occluders));
    occluders.push_back(r);
    if (!assist) continue;
    const Rect bv(r.minX() + r.size.width * 0.5 - 10, r.minY(), 20, r.size.height);
    const Rect bh(r.minX(), r.minY() + r.size.height * 0.5 - 10, r.size.width, 20);
    bool covered = false;
    for (const AlignmentWindow* o : centreOccluders) {
      if (!platform::rectIntersectsRect(o->frame, bv) && !platform::rectIntersectsRect(o->frame, bh)) continue;
      if (o->pid != win.pid) {
        covered = true;
        break;
      }
      // A window of the same application covers them unless it is one of this window's own.
      const std::vector<std::int64_t> own =
          win.associated.empty() ? std::vector<std::int64_t>{win.number} : win.associated;
      if (std::find(own.begin(), own.end(), o->number) == own.end()) {
        covered = true;
        break;
      }
    }
    if (!covered) {
      const double cx = r.minX() + r.size.width * 0.5, cy = r.minY() + r.size.height * 0.5;
      if (v.minX() < cx && cx < v.maxX()) t.verticalCenter.push_back(bv);
      if (v.minY() < cy && cy < v.maxY()) t.horizontalCenter.push_back(bh);
    }
    centreOccluders.push_back(&win);
  }
  return t;
}

Rect alignmentJumpDelta(const AlignmentView& view, StepRect step) {
  const Rect& w = view.window;
  const Rect& v = view.visible;
  // The Dock's side pulled in by a point.
  Rect vt = v;
  if (view.dockOrientation == 2) {
    vt.origin.y += 1;
    vt.size.height -= 1;
  } else if (view.dockOrientation == 3) {
    vt.origin.x += 1;
    vt.size.width -= 1;
  } else if (view.dockOrientation == 4) {
    vt.size.width -= 1;
  }
  // The margin frame: what the margin and the Stage Manager strip leave free.
  const double m = view.margin, sm = view.stageManagerMargin;
  Rect mf;
  if (m > 0 || (m == 0 && view.dockOrientation != 0)) {
    mf = Rect(v.origin.x + m, v.origin.y + m, v.size.width - 2 * m, v.size.height - 2 * m);
    if (sm > m) {
      mf.origin.x += sm - m;
      mf.size.width -= sm - m;
    } else if (sm < -m) {
      mf.size.width -= -sm - m;
    }
  } else if (sm != 0) {
    mf = v;
    if (sm > 0) {
      mf.origin.x += sm;
      mf.size.width -= sm;
    } else {
      mf.size.width += sm;
    }
  }
  const bool marginTakesPart = mf.size.width > 0 && mf.size.height > 0;
  const double p2 = view.padding2;
  const bool padding = p2 >= 0;
  const auto& lefts = orNone(view.left);
  const auto& rights = orNone(view.right);
  const auto& tops = orNone(view.top);
  const auto& bottoms = orNone(view.bottom);
  const auto& vcs = orNone(view.verticalCenter);
  const auto& hcs = orNone(view.horizontalCenter);
  auto neighbourY = [&](const Rect& r) { return overlap(r.minY(), r.maxY(), w.minY(), w.maxY()) >= 10; };
  auto neighbourX = [&](const Rect& r) { return overlap(r.minX(), r.maxX(), w.minX(), w.maxX()) >= 20; };
  const bool roundXUp = static_cast<long>(v.size.width) % 2 == 0;
  const bool roundYUp = static_cast<long>(v.size.height) % 2 == 1;
  const double wMidX = w.minX() + w.size.width * 0.5, wMidY = w.minY() + w.size.height * 0.5;

  step.y = -step.y;  // y up from here on
  double left = w.minX(), topShift = 0, width = w.size.width, height = w.size.height;
  double widthToDo = step.x == 0 ? step.width : 0;
  double heightToDo = step.y == 0 ? step.height : 0;

  if (step.x == 1 || step.x == -1) {
    const bool move = step.width == 0, edge = step.width == -step.x, centres = std::fabs(step.width) <= 1;
    Nearest n{step.x, std::nullopt};
    for (const Rect& r : lefts) {
      n.offer(r.minX() - w.minX());
      if (move) n.offer(r.minX() - 1 - w.maxX());
      if (move && padding && neighbourY(r)) n.offer(r.minX() - p2 - w.maxX());
    }
    for (const Rect& r : rights) {
      n.offer(r.maxX() + 1 - w.minX());
      if (move) n.offer(r.maxX() - w.maxX());
      if (padding && neighbourY(r)) n.offer(r.maxX() + p2 - w.minX());
    }
    n.offer(vt.minX() - w.minX());
    if (move) n.offer(vt.maxX() - w.maxX());
    if (marginTakesPart) {
      n.offer(mf.minX() - w.minX());
      if (move) n.offer(mf.maxX() - w.maxX());
    }
    if (centres) {
      for (const Rect& r : vcs) {
        const double mid = r.minX() + r.size.width * 0.5;
        if (move) {
          n.offer(roundedMid(mid, roundXUp) - roundedMid(wMidX, roundXUp));
        } else if (edge && view.resizable) {
          if (r.size.width == 2 && std::fabs(w.maxX() - vt.maxX()) < 1) continue;
          n.offer(2 * (mid - wMidX));
        }
      }
    }
    if (n.best) {
      const double s = *n.best;
      const double nl = w.minX() + s;
      if (nl >= v.minX() && nl < v.maxX() && (step.width < 0 || w.maxX() + s <= v.maxX())) left = nl;
    }
    if (view.resizable) {
      if (edge) {
        if (left < w.maxX()) width = w.maxX() - left;
        else left = w.minX();
      } else if (std::fabs(step.width) == 2) {
        if (left < w.maxX()) {
          width = w.maxX() - left;
          widthToDo = step.width / 2;
        } else {
          left = w.minX();
        }
      }
    }
  }

  if (step.y == 1 || step.y == -1) {
    // The step's height in the accessibility convention; an edge step grows by minus its y there.
    const bool move = step.height == 0, edge = step.height == step.y, centres = std::fabs(step.height) <= 1;
    Nearest n{step.y, std::nullopt};
    for (const Rect& r : tops) {
      if (move) n.offer(r.maxY() + 1 - w.minY());
      n.offer(r.maxY() - w.maxY());
      if (move && padding && neighbourX(r)) n.offer(r.maxY() + p2 - w.minY());
    }
    for (const Rect& r : bottoms) {
      if (move) n.offer(r.minY() - w.minY());
      n.offer(r.minY() - 1 - w.maxY());
      if (padding && neighbourX(r)) n.offer(r.minY() - p2 - w.maxY());
    }
    if (move) n.offer(vt.minY() - w.minY());
    n.offer(vt.maxY() - w.maxY());
    if (marginTakesPart) {
      if (move) n.offer(mf.minY() - w.minY());
      n.offer(mf.maxY() - w.maxY());
    }
    if (centres) {
      for (const Rect& r : hcs) {
        const double mid = r.minY() + r.size.height * 0.5;
        if (move) {
          n.offer(roundedMid(mid, roundYUp) - roundedMid(wMidY, roundYUp));
        } else if (edge && view.resizable) {
          if (r.size.height == 2 && std::fabs(w.minY() - vt.minY()) < 1) continue;
          n.offer(2 * (mid - wMidY));
        }
      }
    }
    if (n.best) {
      const double s = *n.best;
      const double nt = w.maxY() + s;
      if (nt > v.minY() && nt <= v.maxY() && (step.height < 0 || w.minY() + s >= v.minY())) topShift = s;
    }
    if (view.resizable) {
      if (edge) {
        if (w.size.height + topShift > 0) height = w.size.height + topShift;
        else topShift = 0;
      } else if (std::fabs(step.height) == 2) {
        if (w.size.height + topShift > 0) {
          height = w.size.height + topShift;
          heightToDo = step.height / 2;
        } else {
          topShift = 0;
        }
      }
    }
  }

  if (view.resizable && (widthToDo == 1 || widthToDo == -1)) {
    const double d = widthToDo, r0 = left + width;
    Nearest n{d, std::nullopt};
    auto kept = [&](double c) {
      if (d == -1 && !(width + c > 0)) return;
      n.offer(c);
    };
    for (const Rect& r : lefts) {
      kept(r.minX() - 1 - r0);
      if (padding && neighbourY(r)) kept(r.minX() - p2 - r0);
    }
    for (const Rect& r : rights) kept(r.maxX() - r0);
    n.offer(vt.maxX() - r0);
    if (marginTakesPart) n.offer(mf.maxX() - r0);
    if (step.x == 0) {
      for (const Rect& r : vcs) {
        if (r.size.width == 2 && std::fabs(w.minX() - vt.minX()) < 1) continue;
        n.offer(2 * (r.minX() + r.size.width * 0.5 - wMidX));
      }
    }
    if (n.best && width + *n.best > 0 && left + width + *n.best <= v.maxX()) width += *n.best;
  }

  if (view.resizable && (heightToDo == 1 || heightToDo == -1)) {
    const double d = heightToDo, b0 = w.minY();
    Nearest n{d, std::nullopt};
    auto kept = [&](double c) {
      if (d == -1 && !(height + c > 0)) return;
      n.offer(c);
    };
    for (const Rect& r : tops) {
      kept(b0 - (r.maxY() + 1));
      if (padding && neighbourX(r)) kept(b0 - (r.maxY() + p2));
    }
    for (const Rect& r : bottoms) kept(b0 - r.minY());
    n.offer(b0 - vt.minY());
    if (marginTakesPart) n.offer(b0 - mf.minY());
    if (step.y == 0) {
      for (const Rect& r : hcs) {
        if (r.size.height == 2 && std::fabs(w.maxY() - vt.maxY()) < 1) continue;
        n.offer(2 * (wMidY - (r.minY() + r.size.height * 0.5)));
      }
    }
    if (n.best && height + *n.best > 0 && w.minY() - *n.best >= v.minY()) height += *n.best;
  }

  return Rect(left - w.minX(), -topShift, width - w.size.width, height - w.size.height);
}

}  // namespace tweak

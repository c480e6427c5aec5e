#include "features/tweak/geometry/tweak_grid.h"

#include <algorithm>
#include <cmath>

namespace tweak {

using platform::Point;
using platform::Rect;

namespace {

// The steppers' range; what lies beyond it in a settings file is taken as its nearest end.
constexpr std::int64_t kGridCountLowest = 1;
constexpr std::int64_t kGridCountHighest = 100;

double floorSingle(double v) { return std::floor(static_cast<float>(v)); }
double ceilSingle(double v) { return std::ceil(static_cast<float>(v)); }
double roundSingle(double v) { return std::round(static_cast<float>(v)); }

// One axis of the cell sizes: `available` points for `count` cells of base `base`, with the
// padding p taking p - 1 off the first and p off the last.
std::vector<double> gridLengths(double available, int count, double base, double p) {
  std::vector<double> out;
  double r = available - count * base;
  const double s = r / count;
  double q = 0;
  for (int i = 0; i < count; ++i) {
    double v = base;
    if (r > 0) {
      if (i == count - 1) {
        v = base + r;
      } else {
        q += s;
        const float bias = i < count * 0.5 ? 0.5f : 0.499999f;
        if (std::floor(static_cast<float>(bias + q)) == 1) {
          v = base + 1;
          r -= 1;
          q -= 1;
        }
      }
    }
    if (p >= 0 && count != 1) {
      if (i == 0) v -= p - 1;
      if (i == count - 1) v -= p;
    }
    out.push_back(v);
  }
  return out;
}

// The first of the near (L) or far (E) stops beyond `at` on the way forward: the first stop when
// `at` lies before it, `at` itself past the last.
double nextStop(const GridStops& st, double (GridStops::*stop)(int) const, double at) {
  const int n = st.count();
  if (at < (st.*stop)(0)) return (st.*stop)(0);
  for (int i = 0; i < n - 1; ++i)
    if ((st.*stop)(i) <= at && at < (st.*stop)(i + 1)) return (st.*stop)(i + 1);
  return at;
}

// One axis of a grid step, on origin o and length l (the result so far), from the window's span
// [w0, w0 + wl); codes x (near edge) and len (size). Returns the touch-up the far-edge pass owes.
enum class TouchUp { None, Far, Near };

TouchUp nearEdgePass(const GridStops& st, double& o, double& l, double w0, double wl, double x, double& len,
                     bool resizable, bool otherSide, double visibleNear, double areaNear) {
  const int n = st.count();
  if (n <= 0 || x == 0) return TouchUp::None;
  const double wEnd = w0 + wl;
  if (!otherSide) {
    double nx = w0;
    if (x >= 1) {
      nx = nextStop(st, &GridStops::L, w0);
    } else if (x <= -1) {
      if (w0 > st.L(n - 1)) {
        nx = st.L(n - 1);
      } else {
        for (int i = 0; i < n - 1; ++i)
          if (st.L(i) < w0 && w0 <= st.L(i + 1)) {
            nx = st.L(i);
            break;
          }
      }
    } else if (x == 0.5) {
      if (w0 < st.L(0)) nx = st.L(0);
      else if (w0 > st.L(n - 1)) nx = st.L(n - 1);
      else if (w0 != st.L(0) && w0 != st.L(n - 1)) {
        for (int i = 0; i < n - 1; ++i)
          if (st.L(i) <= w0 && w0 <= st.L(i + 1)) {
            nx = (w0 - st.L(i) <= st.L(i + 1) - w0) ? st.L(i) : st.L(i + 1);
            break;
          }
      }
    }
    o = nx;
    if (resizable && x >= 1 && len <= -1) {
      if (wEnd - o > 0) l = wEnd - o;
      else o = w0;
      len += 1;
    } else if (resizable && x <= -1 && len >= 1) {
      l = wEnd - o;
      len -= 1;
    } else if (len == 0.5) {
      l = wEnd - o;
    }
    return resizable && len == 0 ? TouchUp::Far : TouchUp::None;
  }
  // The far edge steps by a stop and the window keeps its width.
  double r = wEnd;
  if (x >= 1) {
    r = nextStop(st, &GridStops::E, r);
  } else if (x <= -1) {
    if (r > st.E(n - 1)) {
      r = st.E(n - 1);
    } else if (r > st.E(0)) {
      for (int i = 1; i < n; ++i)
        if (st.E(i - 1) < r && r <= st.E(i)) {
          r = st.E(i - 1);
          break;
        }
    }
  }
  o = r - wl;
  if (o < visibleNear) {
    o = visibleNear;
    return resizable && len == 0 && visibleNear == areaNear ? TouchUp::Far : TouchUp::None;
  }
  return resizable && len == 0 ? TouchUp::Near : TouchUp::None;
}

void farEdgePass(const GridStops& st, double& o, double& l, double len, TouchUp touch) {
  const int n = st.count();
  if (n <= 0) return;
  double r = o + l;
  if (len >= 1) {
    r = nextStop(st, &GridStops::E, r);
  } else if (len <= -1) {
    if (r > st.E(n - 1)) {
      if (st.E(n - 1) > o) r = st.E(n - 1);
    } else {
      for (int i = 0; i < n; ++i)
        if (st.E(i - 1) < r && r <= st.E(i)) {
          // No step shrinks a window to nothing.
          if (i >= 1 && st.E(i - 1) > o) r = st.E(i - 1);
          break;
        }
    }
  } else if (len == 0.5) {
    if (r > st.E(n - 1)) {
      if (st.E(n - 1) > o) r = st.E(n - 1);
    } else {
      for (int i = 0; i < n; ++i)
        if (st.E(i - 1) <= r && r <= st.E(i)) {
          const bool lowerUsable = st.E(i - 1) > o;
          r = (lowerUsable && r - st.E(i - 1) <= st.E(i) - r) ? st.E(i - 1) : st.E(i);
          break;
        }
    }
  } else if (touch == TouchUp::Far) {
    // Cells can differ by a point: a window that filled one cell fills the cell it moved onto.
    for (int i = 0; i < n; ++i) {
      if (st.E(i - 1) > r) break;
      if (std::fabs(r - st.E(i)) == 1) {
        r = st.E(i);
        break;
      }
    }
  } else if (touch == TouchUp::Near) {
    // The stop one point right of the edge counts too, so its test comes before the search ends.
    for (int i = 0; i < n; ++i) {
      if (std::fabs(o - st.L(i)) == 1) {
        o = st.L(i);
        break;
      }
      if (st.L(i) > o) break;
    }
    // The far edge stays where it is.
  }
  l = r - o;
}

// The right-bottom narrowing: both edges in on a window whose near edge has no cell left to give.
void narrow(const GridStops& st, double w0, double wl, double& x, double& len) {
  if (!(x == 1 && len == -2)) return;
  const int n = st.count();
  for (int k = 0; k < n; ++k) {
    if (st.L(k) > w0) {
      if (st.L(k + 1) >= w0 + wl) {
        x = 0;
        len = -1;
      }
      return;
    }
  }
}

// The centred place of a fixed-size window on the span [f0, f0 + fl) of an area [u0, u0 + ul).
double centredOn(double f0, double fl, double u0, double ul, double size, double offset) {
  const double d = std::fabs(u0 - f0) - std::fabs(u0 + ul - (f0 + fl));
  if (d > 1) return ceilSingle(f0 + fl / 2 - size / 2);
  if (d < -1) return floorSingle(f0 + fl / 2 - size / 2);
  return floorSingle(u0 + ul / 2 + offset - size / 2);
}

void keepInside(double& o, double l, double lo, double hi) {
  if (o + l > hi) o = hi - l;
  if (o < lo) o = lo;
}

}  // namespace

int clampedGridCount(std::int64_t count) {
  return static_cast<int>(std::clamp(count, kGridCountLowest, kGridCountHighest));
}

GridCells gridCells(double width, double height, int columns, int rows, bool gridIgnore, bool paddingOn,
                    double padding) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  double aw = width - (columns - 1), ah = height - (rows - 1);
  double cw = floorSingle(aw / columns), ch = floorSingle(ah / rows);
  double p = -1;
  if (!gridIgnore && paddingOn) {
    const double p0 = static_cast<float>(padding);
    const double m = ch > cw ? cw : ch;
    p = m < 2 * p0 ? std::floor(m * 0.5) : p0;
    if (columns >= 2) {
      aw += 2 * p - 1;
      cw = floorSingle(aw / columns);
    }
    if (rows >= 2) {
      ah += 2 * p - 1;
      ch = floorSingle(ah / rows);
    }
  }
  GridCells g;
  g.padding = p;
  g.widths = gridLengths(aw, columns, cw, p);
  g.heights = gridLengths(ah, rows, ch, p);
  return g;
}

Rect gridAreaTopLeft(const Rect& v, int dock, double m, double s, bool gridIgnore, Point* dockOffset) {
  Rect u = v;
  Point offset{0, 0};
  if (gridIgnore || m < 0) {
    if (dock == 2) {
      u.size.height -= 1;
      offset.y = 0.5;
    } else if (dock == 4) {
      u.size.width -= 1;
      offset.x = 0.5;
    } else if (dock == 3) {
      u.origin.x += 1;
      u.size.width -= 1;
      offset.x = -0.5;
    }
    if (!gridIgnore) {
      if (s > 0) {
        u.origin.x += s;
        u.size.width -= s;
      } else if (s < 0) {
        u.size.width += s;
      }
    }
  } else {
    u = Rect(v.origin.x + m, v.origin.y + m, v.size.width - 2 * m, v.size.height - 2 * m);
    if (s > m) {
      u.origin.x += s - m;
      u.size.width -= s - m;
    } else if (s < -m) {
      u.size.width -= -s - m;
    }
  }
  if (dockOffset) *dockOffset = offset;
  return u;
}

GridStops gridStops(double origin, const std::vector<double>& lengths, double p) {
  GridStops st;
  const int n = static_cast<int>(lengths.size());
  if (n == 0) {
    st.left = {origin};
    st.right = {origin - 1};
    return st;
  }
  st.right.push_back(origin - 1);
  double x = origin;
  for (int i = 0; i < n; ++i) {
    const double w = static_cast<float>(lengths[i]);
    st.left.push_back(p >= 0 && i > 0 ? x + p - 1 : x);
    st.right.push_back(p >= 0 && i < n - 1 ? x + w - p : x + w);
    if (i == n - 1) st.left.push_back(x + w + 1);
    x += w + 1;
  }
  return st;
}

Rect gridStepFrame(const GridStepInput& in, StepRect step, bool gridCount, bool otherSide, bool rightBottom) {
  const Rect& w = in.window;
  const Rect& u = in.area;
  Rect f = w;
  const int n = in.columns.count(), m = in.rows.count();
  if (gridCount) {
    const long c = static_cast<long>(step.x), r = static_cast<long>(step.y);
    const long nc = static_cast<long>(step.width), nr = static_cast<long>(step.height);
    const long cEnd = static_cast<long>(step.x + step.width), rEnd = static_cast<long>(step.y + step.height);
    if (c >= 0 && c < n && r >= 0 && r < m && nc >= 1 && nr >= 1 && cEnd <= n && rEnd <= m) {
      const Rect cells(in.columns.L(c), in.rows.L(r), in.columns.E(cEnd - 1) - in.columns.L(c),
                       in.rows.E(rEnd - 1) - in.rows.L(r));
      if (cells.size.width > 0 && cells.size.height > 0) {
        if (in.resizable) {
          f = cells;
        } else {
          f.origin.x =
              centredOn(cells.origin.x, cells.size.width, u.origin.x, u.size.width, w.size.width, in.dockOffset.x);
          f.origin.y =
              centredOn(cells.origin.y, cells.size.height, u.origin.y, u.size.height, w.size.height, in.dockOffset.y);
        }
      }
    }
  } else {
    if (rightBottom) {
      narrow(in.columns, w.origin.x, w.size.width, step.x, step.width);
      narrow(in.rows, w.origin.y, w.size.height, step.y, step.height);
    }
    const TouchUp tx = nearEdgePass(in.columns, f.origin.x, f.size.width, w.origin.x, w.size.width, step.x, step.width,
                                    in.resizable, otherSide, in.visible.origin.x, u.origin.x);
    const TouchUp ty = nearEdgePass(in.rows, f.origin.y, f.size.height, w.origin.y, w.size.height, step.y, step.height,
                                    in.resizable, otherSide, in.visible.origin.y, u.origin.y);
    if (in.resizable && (step.width != 0 || tx != TouchUp::None))
      farEdgePass(in.columns, f.origin.x, f.size.width, step.width, tx);
    if (in.resizable && (step.height != 0 || ty != TouchUp::None))
      farEdgePass(in.rows, f.origin.y, f.size.height, step.height, ty);
  }
  // Pulled into the grid area; the near edge wins for a window larger than it.
  keepInside(f.origin.x, f.size.width, u.minX(), u.maxX());
  keepInside(f.origin.y, f.size.height, u.minY(), u.maxY());
  return f;
}

GridSelection gridDragSelection(Point from, Point to, const Rect& g, const std::vector<double>& widths,
                                const std::vector<double>& heights, double pad) {
  GridSelection sel;
  const double ax = roundSingle(from.x), ay = roundSingle(from.y), bx = roundSingle(to.x), by = roundSingle(to.y);
  const double x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by), y1 = std::max(ay, by);
  if (!(g.minX() <= x1 && x0 <= g.maxX() && g.minY() <= y1 && y0 <= g.maxY())) return sel;
  const int nW = static_cast<int>(widths.size()), nH = static_cast<int>(heights.size());
  int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  double left = -1, right = -1, top = -1, bottom = -1;
  if (x0 <= g.minX()) {
    firstColumn = 1;
    left = g.minX();
  }
  if (x1 >= g.maxX()) {
    lastColumn = nW;
    right = g.maxX();
  }
  if (y1 >= g.maxY()) {
    firstRow = 1;
    top = g.maxY();
  }
  if (y0 <= g.minY()) {
    lastRow = nH;
    bottom = g.minY();
  }
  double x = g.minX();
  for (int i = 0; i < nW; ++i) {
    const double w = static_cast<float>(widths[i]);
    if (x <= x0 && x0 <= x + w) {
      firstColumn = i + 1;
      left = pad >= 0 && i > 0 ? x + pad - 1 : x;
    }
    if (x <= x1 && x1 <= x + w) {
      lastColumn = i + 1;
      right = pad >= 0 && i < nW - 1 ? x + w - pad : x + w;
    }
    if (left >= 0 && right >= 0) break;
    x += w + 1;
  }
  double y = g.maxY();
  for (int j = 0; j < nH; ++j) {
    const double h = static_cast<float>(heights[j]);
    if (y - h <= y0 && y0 <= y) {
      lastRow = j + 1;
      bottom = pad >= 0 && j < nH - 1 ? y - h + pad : y - h;
    }
    if (y - h <= y1 && y1 <= y) {
      firstRow = j + 1;
      top = pad >= 0 && j > 0 ? y - (pad - 1) : y;
    }
    if (bottom >= 0 && top >= 0) break;
    y -= h + 1;
  }
  if (left >= 0 && bottom >= 0 && right > left && top > bottom) {
    sel.dragRect = Rect(left, bottom, right - left, top - bottom);
    sel.dragCountRect = Rect(firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1);
  }
  return sel;
}

GridHover gridHover(Point p, const Rect& g, const std::vector<double>& widths, const std::vector<double>& heights,
                    const GridHover& previous) {
  if (!(p.x >= g.minX() && p.x <= g.maxX() && p.y >= g.minY() && p.y <= g.maxY())) return GridHover{};
  GridHover h = previous;
  double x = g.minX();
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double w = static_cast<float>(widths[i]);
    if (x <= p.x && p.x <= x + w) {
      h.moveRect.origin.x = x;
      h.moveRect.size.width = w;
      h.moveCountPoint.x = static_cast<double>(i + 1);
      break;
    }
    x += w + 1;
  }
  double top = g.maxY();
  for (std::size_t j = 0; j < heights.size(); ++j) {
    const double ht = static_cast<float>(heights[j]);
    if (top - ht <= p.y && p.y <= top) {
      h.moveRect.origin.y = top - ht;
      h.moveRect.size.height = ht;
      h.moveCountPoint.y = static_cast<double>(j + 1);
      break;
    }
    top -= ht + 1;
  }
  return h;
}

Rect dragCellsFrame(const Rect& d, const Rect& w, bool resizable, const Rect& u, const Rect& v, Point offset) {
  Rect f = d;
  if (resizable) {
    f.size.width = std::min(f.size.width, v.size.width);
    f.size.height = std::min(f.size.height, v.size.height);
  } else {
    f.size = w.size;
    f.origin.x = centredOn(d.origin.x, d.size.width, u.origin.x, u.size.width, w.size.width, offset.x);
    f.origin.y = centredOn(d.origin.y, d.size.height, u.origin.y, u.size.height, w.size.height, offset.y);
  }
  keepInside(f.origin.x, f.size.width, u.minX(), u.maxX());
  keepInside(f.origin.y, f.size.height, u.minY(), u.maxY());
  keepInside(f.origin.x, f.size.width, v.minX(), v.maxX());
  keepInside(f.origin.y, f.size.height, v.minY(), v.maxY());
  return f;
}

GridPosition gridPosition(const Rect& win, const Rect& g, const std::vector<double>& widths,
                          const std::vector<double>& heights, double p) {
  GridPosition pos;
  const double L = win.minX(), R = win.maxX(), T = win.maxY(), B = win.minY();
  auto in = [](double v, double a, double b) { return v >= a && v <= b; };
  {
    const int n = static_cast<int>(widths.size());
    double sf = 0, ef = 0, x = g.minX();
    for (int i = 0; i < n; ++i) {
      const double w = static_cast<float>(widths[i]);
      const double s = p >= 0 && i > 0 ? x + p - 1 : x;
      const double e = p >= 0 && i != n - 1 ? x + w - p : x + w;
      if (n == 1) {
        if (in(L, g.minX(), g.maxX())) sf = (L - g.minX()) / g.width() + 1;
        if (in(R, g.minX(), g.maxX())) ef = (R - g.minX()) / g.width() + 1;
        pos.leftOnGrid = pos.leftOnGrid || std::fabs(L - g.minX()) < 1;
        pos.rightOnGrid = pos.rightOnGrid || std::fabs(R - g.maxX()) < 1;
      } else {
        if (i == 0) {
          if (p >= 0) {
            if (in(L, s, s + w + p)) sf = (L - s) / (w + 1 + p) + 1;
            if (w > p && in(R, s, e)) ef = (R - s) / (w - p) + 1;
          } else {
            if (in(L, s, s + w)) sf = (L - s) / (w + 1) + 1;
            if (in(R, s, e)) ef = (R - s) / w + 1;
          }
        } else if (i < n - 1) {
          if (in(L, s, s + w)) sf = (L - s) / (w + 1) + i + 1;
          if (in(R, e - w, e)) ef = (R - e + w) / w + i + 1;
        } else if (p >= 0) {
          if (w + 1 > p && in(L, s, e)) sf = (L - s) / (w + 1 - p) + i + 1;
          if (in(R, e - w - p, e)) ef = (R - e + w + p) / (w + p) + i + 1;
        } else {
          if (in(L, s, e)) sf = (L - s) / (w + 1) + i + 1;
          if (in(R, e - w, e)) ef = (R - e + w) / w + i + 1;
        }
        pos.leftOnGrid = pos.leftOnGrid || std::fabs(L - s) < 1;
        pos.rightOnGrid = pos.rightOnGrid || std::fabs(R - e) < 1;
      }
      if (e > R) break;
      x += w + 1;
    }
    pos.column = static_cast<int>(floorSingle(sf));
    pos.columnSpan = static_cast<int>(roundSingle(ef - sf));
  }
  {
    const int m = static_cast<int>(heights.size());
    double sf = 0, ef = 0, y = g.maxY();
    for (int j = 0; j < m; ++j) {
      const double h = static_cast<float>(heights[j]);
      const double s = p >= 0 && j > 0 ? y - p + 1 : y;
      const double e = p >= 0 && j != m - 1 ? y - h + p : y - h;
      if (m == 1) {
        if (in(T, g.minY(), g.maxY())) sf = (g.maxY() - T) / g.height() + 1;
        if (in(B, g.minY(), g.maxY())) ef = (g.maxY() - B) / g.height() + 1;
        pos.topOnGrid = pos.topOnGrid || std::fabs(T - g.maxY()) < 1;
        pos.bottomOnGrid = pos.bottomOnGrid || std::fabs(B - g.minY()) < 1;
      } else {
        if (j == 0) {
          if (p >= 0) {
            if (in(T, s - h - p, s)) sf = (s - T) / (h + 1 + p) + 1;
            if (h > p && in(B, e, e + h)) ef = (e + h - B) / (h - p) + 1;
          } else {
            if (in(T, s - h, s)) sf = (s - T) / (h + 1) + 1;
            if (in(B, e, e + h)) ef = (e + h - B) / h + 1;
          }
        } else if (j < m - 1) {
          if (in(T, s - h, s)) sf = (s - T) / (h + 1) + j + 1;
          if (in(B, e, e + h)) ef = (e + h - B) / h + j + 1;
        } else if (p >= 0) {
          if (h + 1 > p && in(T, e, s)) sf = (s - T) / (h + 1 - p) + j + 1;
          if (in(B, e, e + h + p)) ef = (e + h + p - B) / (h + p) + j + 1;
        } else {
          if (in(T, e, s)) sf = (s - T) / (h + 1) + j + 1;
          if (in(B, e, e + h)) ef = (e + h - B) / h + j + 1;
        }
        pos.topOnGrid = pos.topOnGrid || std::fabs(T - s) < 1;
        pos.bottomOnGrid = pos.bottomOnGrid || std::fabs(B - e) < 1;
      }
      if (B > e) break;
      y -= h + 1;
    }
    pos.row = static_cast<int>(floorSingle(sf));
    pos.rowSpan = static_cast<int>(roundSingle(ef - sf));
  }
  return pos;
}

}  // namespace tweak

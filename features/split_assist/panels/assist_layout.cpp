#include "features/split_assist/panels/assist_layout.h"

#include <algorithm>
#include <cmath>

#include "core/system/system_version_codes.h"
#include "ui/thumbnail_metrics.h"

namespace split_assist {

namespace {

using ui::ceilF;
using ui::floorF;
using ui::nearestF;

bool assistLayoutSizeEmpty(const Size& s) { return s.width <= 0 || s.height <= 0; }

// Keeps [pos, pos + len) `margin` inside [lo, hi]: the low side first, else the high side.
double assistKeepInsideEitherOr(double pos, double len, double lo, double hi, double margin) {
  if (pos < lo + margin) return lo + margin;
  if (pos + len > hi - margin) return hi - margin - len;
  return pos;
}

}  // namespace

AssistPanelConstants assistPanelConstants(std::int32_t systemVersion) {
  AssistPanelConstants c;
  if (systemVersion < MyMethod::kSystemVersion11) {
    c.screenMargin = 23;
    c.iconScreenMargin = 8;
    c.iconOffset = 4;
  }
  return c;
}

int assistLayoutType(int edge) { return edge == 3 || edge == 4 ? 0 : 1; }

double assistItemSpacing(int layoutType, const AssistItemMetrics& m) {
  if (layoutType == 0) return nearestF(0.8 * m.blank);
  return m.blank + (m.textFieldHeight > 0 ? m.textFieldOffset : 0);
}

AssistListSize assistListSize(int layoutType, int count, const AssistItemMetrics& m, double spacing,
                              const Rect& reference, double screenMargin, int snapEdge) {
  AssistListSize out;
  AssistInsets& in = out.insets;
  const double b11 = nearestF(1.1 * m.blank);
  in.top = in.left = in.bottom = in.right = b11;
  switch (snapEdge) {
    case 1: in.left = m.blank; break;
    case 2: in.right = m.blank; break;
    case 3: in.bottom = m.blank; break;
    case 4: in.top = m.blank; break;
    default: break;
  }
  if (m.textFieldHeight > 0) in.top += m.textFieldOffset;
  const double wide = nearestF(2.6 * m.blank);
  const auto n = static_cast<unsigned>(std::max(count, 0));
  double w = 0, h = 0;
  if (layoutType == 0) {
    if (n > m.horizontalMax) {
      in.left = in.right = wide;
      out.edgeType = 1;
      w = m.horizontalMax == m.maximum ? (m.item.width + spacing) * m.horizontalMax - spacing
                                       : reference.width() - 2 * screenMargin - in.left - in.right;
    } else {
      w = (m.item.width + spacing) * std::max(n, 1u) - spacing;
    }
    h = m.item.height;
  } else {
    if (n > m.verticalMax) {
      in.top = in.bottom = wide;
      out.edgeType = 2;
      h = m.verticalMax == m.maximum ? (m.item.height + spacing) * m.verticalMax - spacing
                                     : reference.height() - 2 * screenMargin - in.top - in.bottom;
    } else {
      h = (m.item.height + spacing) * std::max(n, 1u) - spacing;
    }
    w = m.item.width;
  }
  out.list = Size{in.left + w + in.right, in.bottom + h + in.top};
  out.scroll = Rect(in.left, in.bottom, w, h);
  return out;
}

std::optional<AssistListAfterPlacement> assistListAfterPlacement(int layoutType, const Rect& frame,
                                                                 const AssistListSize& before, int count,
                                                                 const AssistItemMetrics& m, double spacing,
                                                                 int snapEdge) {
  const unsigned max = layoutType == 0 ? m.horizontalMax : m.verticalMax;
  if (before.edgeType == 0 || count < 0 || static_cast<unsigned>(count) > max) return std::nullopt;
  AssistListAfterPlacement out;
  // Fits: measured without a reference, which only a scrolling list needs.
  out.size = assistListSize(layoutType, count, m, spacing, Rect(), 0, snapEdge);
  out.frame = frame;
  const AssistInsets& in = out.size.insets;
  if (layoutType == 0) {
    const double width = in.left + std::max(out.size.scroll.width(), before.scroll.width()) + in.right;
    out.frame.origin.x = floorF(frame.midX() - width / 2);
    out.frame.size.width = width;
    out.size.list.width = width;
  } else {
    const double height = in.bottom + std::max(out.size.scroll.height(), before.scroll.height()) + in.top;
    out.frame.origin.y = ceilF(frame.midY() - height / 2);
    out.frame.size.height = height;
    out.size.list.height = height;
  }
  return out;
}

namespace {

bool assistCentreAxis(double startPos, double startLen, double endPos, double endLen, double& pos, double& len) {
  const double centre = endPos + endLen / 2;
  if (!(std::fabs(startPos + startLen / 2 - centre) < 1.0)) return false;
  const double d = pos + len / 2 - centre;
  if (!(std::fabs(d) > 0 && std::fabs(d) <= 1.0)) return false;
  const double t = nearestF(std::fabs(2 * d));
  if (t <= 0) return false;
  if (len - t >= endLen) {
    len -= t;
    if (d < 0) pos += t;
  } else if (len + t <= endLen) {
    len += t;
    if (d > 0) pos -= t;
  } else {
    return false;
  }
  return true;
}

}  // namespace

Rect assistGlideFrame(const Rect& from, const Rect& to, double v) {
  if (v >= 1.0) return to;
  const auto mix = [v](double a, double b) { return std::round(a + (b - a) * v); };
  const double x = mix(from.minX(), to.minX()), y = mix(from.minY(), to.minY());
  return Rect(x, y, mix(from.maxX(), to.maxX()) - x, mix(from.maxY(), to.maxY()) - y);
}

std::optional<Rect> assistCentredAfterInterruptedMove(const Rect& start, const Rect& end, const Rect& current) {
  Rect k = current;
  const bool x =
      assistCentreAxis(start.origin.x, start.size.width, end.origin.x, end.size.width, k.origin.x, k.size.width);
  const bool y =
      assistCentreAxis(start.origin.y, start.size.height, end.origin.y, end.size.height, k.origin.y, k.size.height);
  if (!x && !y) return std::nullopt;
  return k;
}

AssistIconMetrics assistIconMetrics(const AssistItemMetrics& m, const AssistPanelConstants& c) {
  AssistIconMetrics out;
  out.iconSize = std::max(32.0, nearestF(0.4 * std::min(m.image.width, m.image.height)));
  if (static_cast<long long>(out.iconSize) % 2 != 0) out.iconSize += 1;
  out.iconBlank =
      std::max(c.iconOffset + c.nextButtonSize - nearestF(0.5 * out.iconSize), nearestF(0.25 * out.iconSize));
  out.panelOffset = nearestF(0.8 * m.blank);
  return out;
}

Size assistIconPanelSize(int layoutType, const AssistIconMetrics& icon, const AssistItemMetrics& m,
                         const AssistPanelConstants& c) {
  const double e = icon.iconSize + 2 * icon.iconBlank;
  const double k = e >= 3 * c.nextButtonSize + 2 * c.iconOffset ? 1 : 2;
  const double base = c.iconOffset + e - 2 + k * c.nextButtonSize;
  if (layoutType == 1) return Size{e, std::max(base, m.image.height)};
  return Size{std::max(base, m.image.width), e};
}

double assistCornerRadius(double blank, std::int32_t systemVersion) {
  double r = blank - 10;
  if (systemVersion < MyMethod::kSystemVersion11) r /= 2;
  return floorF(r) + (systemVersion < MyMethod::kSystemVersion11 ? 7 : 12);
}

AssistFrames assistPlaceOverWindow(const AssistPlacementInput& in, const AssistPanelConstants& c) {
  AssistFrames f;
  const Rect& a = in.area;
  const Rect& p = in.window;
  const Rect& s = in.screen;
  const double po = in.panelOffset;
  const double lw = in.list.width, lh = in.list.height;
  Rect ir(0, 0, in.icon.width, in.icon.height);
  Rect l(0, 0, lw, lh);
  Rect t(0, 0, in.toolbar.width, in.toolbar.height);
  const double iw = ir.size.width, ih = ir.size.height;
  switch (in.edge) {
    case 1:
      ir.origin.x = floorF(p.midX() - lw / 2) - po - iw;
      if (ir.origin.x + iw + lw + 2 * po > a.maxX()) ir.origin.x = a.maxX() - lw - 2 * po - iw;
      if (ir.origin.x < s.minX() + c.iconScreenMargin) ir.origin.x = s.minX() + c.iconScreenMargin;
      l.origin.x = ir.origin.x + iw + po;
      l.origin.y = ceilF(p.midY() - lh / 2);
      t.origin.x = l.origin.x + lw + c.toolbarOffset;
      break;
    case 2:
      ir.origin.x = floorF(p.midX() + lw / 2) + po;
      if (ir.origin.x - lw - 2 * po < a.minX()) ir.origin.x = a.minX() + lw + 2 * po;
      if (ir.origin.x + iw > s.maxX() - c.iconScreenMargin) ir.origin.x = s.maxX() - c.iconScreenMargin - iw;
      l.origin.x = ir.origin.x - po - lw;
      l.origin.y = ceilF(p.midY() - lh / 2);
      t.origin.x = l.origin.x - c.toolbarOffset - t.size.width;
      break;
    case 3:
      ir.origin.y = ceilF(p.midY() + lh / 2) + po;
      if (ir.origin.y - lh - 2 * po < a.minY()) ir.origin.y = a.minY() + lh + 2 * po;
      if (ir.origin.y + ih > s.maxY() - c.iconScreenMargin) ir.origin.y = s.maxY() - c.iconScreenMargin - ih;
      l.origin.x = floorF(p.midX() - lw / 2);
      l.origin.y = ir.origin.y - po - lh;
      t.origin.y = l.origin.y - c.toolbarOffset - t.size.height;
      break;
    case 4:
      ir.origin.y = ceilF(p.midY() - lh / 2) - po - ih;
      if (ir.origin.y + ih + lh + 2 * po > a.maxY()) ir.origin.y = a.maxY() - lh - 2 * po - ih;
      if (ir.origin.y < s.minY() + c.iconScreenMargin) ir.origin.y = s.minY() + c.iconScreenMargin;
      l.origin.x = floorF(p.midX() - lw / 2);
      l.origin.y = ir.origin.y + ih + po;
      t.origin.y = l.origin.y + lh + c.toolbarOffset;
      break;
    default: break;
  }
  // Both tests in turn: a list too long for the visible frame ends at its far margin.
  const double m = c.screenMargin;
  const Rect& v = in.visible;
  if (in.layoutType == 0) {
    if (l.origin.x < v.minX() + m) l.origin.x = v.minX() + m;
    if (l.origin.x + lw > v.maxX() - m) l.origin.x = v.maxX() - m - lw;
  } else {
    if (l.origin.y < v.minY() + m) l.origin.y = v.minY() + m;
    if (l.origin.y + lh > v.maxY() - m) l.origin.y = v.maxY() - m - lh;
  }
  f.list = l;
  if (!assistLayoutSizeEmpty(in.icon)) f.icon = ir;
  if (!assistLayoutSizeEmpty(in.toolbar)) f.toolbar = t;
  f.corners = kAssistCornersAll;
  return f;
}

AssistFrames assistPlaceSnapped(const AssistPlacementInput& in, const AssistInsets& insets, const Size& item,
                                Point pointer, const AssistPanelConstants& c) {
  AssistFrames f;
  const Rect& p = in.window;
  const Rect& s = in.screen;
  const double lw = in.list.width, lh = in.list.height;
  const bool toolbar = !assistLayoutSizeEmpty(in.toolbar);
  Rect l(0, 0, lw, lh);
  Rect t(0, 0, in.toolbar.width, in.toolbar.height);
  switch (in.edge) {
    case 1:
      l.origin = Point{s.minX() - 1, ceilF(p.midY() - lh / 2)};
      t.origin.x = l.origin.x + lw + c.toolbarOffset;
      f.corners = kAssistCornerTopRight | kAssistCornerBottomRight;
      break;
    case 2:
      l.origin = Point{s.maxX() + 1 - lw, ceilF(p.midY() - lh / 2)};
      t.origin.x = l.origin.x - c.toolbarOffset - t.size.width;
      f.corners = kAssistCornerTopLeft | kAssistCornerBottomLeft;
      break;
    case 3:
      l.origin = Point{floorF(p.midX() - lw / 2), s.maxY() + 1 - lh};
      t.origin.y = l.origin.y - c.toolbarOffset - t.size.height;
      f.corners = kAssistCornerBottomLeft | kAssistCornerBottomRight;
      break;
    case 4:
      l.origin = Point{floorF(p.midX() - lw / 2), s.minY() - 1};
      t.origin.y = l.origin.y + lh + c.toolbarOffset;
      f.corners = kAssistCornerTopLeft | kAssistCornerTopRight;
      break;
    default: break;
  }
  // Slide until the pointer lies between the centres of the two end slots, then keep the margin.
  const double m = c.screenMargin;
  if (in.layoutType == 0) {
    const double high = l.origin.x + lw - insets.right - item.width / 2;
    const double low = l.origin.x + insets.left + item.width / 2;
    if (pointer.x > high) {
      l.origin.x += nearestF(pointer.x - high);
    } else if (pointer.x < low) {
      l.origin.x += nearestF(pointer.x - low);
    }
    l.origin.x = assistKeepInsideEitherOr(l.origin.x, lw, s.minX(), s.maxX(), m);
    if (toolbar) {
      t.origin.x = floorF(l.origin.x + lw / 2 - t.size.width / 2);
      t.origin.x = assistKeepInsideEitherOr(t.origin.x, t.size.width, s.minX(), s.maxX(), m);
    }
  } else {
    const double high = l.origin.y + lh - insets.bottom - item.height / 2;
    const double low = l.origin.y + insets.top + item.height / 2;
    if (pointer.y > high) {
      l.origin.y += nearestF(pointer.y - high);
    } else if (pointer.y < low) {
      l.origin.y += nearestF(pointer.y - low);
    }
    l.origin.y = assistKeepInsideEitherOr(l.origin.y, lh, s.minY(), s.maxY(), m);
    if (toolbar) {
      t.origin.y = floorF(l.origin.y + lh / 2 - t.size.height / 2);
      t.origin.y = assistKeepInsideEitherOr(t.origin.y, t.size.height, s.minY(), s.maxY(), m);
    }
  }
  f.list = l;
  if (toolbar) f.toolbar = t;
  const Rect around = toolbar ? platform::rectUnion(l, t) : l;
  f.pointerOutside = !(pointer.x >= around.minX() && pointer.x <= around.maxX() && pointer.y >= around.minY() &&
                       pointer.y <= around.maxY());
  return f;
}

void assistAlongSelected(int layoutType, const Rect& selected, const Rect& visible, const AssistPanelConstants& c,
                         AssistFrames& f) {
  const bool icon = !platform::rectIsEmpty(f.icon), toolbar = !platform::rectIsEmpty(f.toolbar);
  const double m = c.screenMargin;
  Rect& l = f.list;
  if (layoutType == 0) {
    const double mid = selected.origin.x + selected.size.width / 2;
    if (icon) {
      f.icon.origin.x = floorF(mid - f.icon.size.width / 2) + l.origin.x;
      if (f.icon.origin.x < l.origin.x) {
        f.icon.origin.x = l.origin.x;
      } else if (f.icon.origin.x + f.icon.size.width > l.origin.x + l.size.width) {
        f.icon.origin.x = l.origin.x + l.size.width - f.icon.size.width;
      }
    }
    if (toolbar) {
      f.toolbar.origin.x = floorF(mid - f.toolbar.size.width / 2) + l.origin.x;
      f.toolbar.origin.x =
          assistKeepInsideEitherOr(f.toolbar.origin.x, f.toolbar.size.width, visible.minX(), visible.maxX(), m);
    }
  } else {
    const double mid = selected.origin.y + selected.size.height / 2;
    if (icon) {
      f.icon.origin.y = floorF(mid - f.icon.size.height / 2) + l.origin.y;
      if (f.icon.origin.y < l.origin.y) {
        f.icon.origin.y = l.origin.y;
      } else if (f.icon.origin.y + f.icon.size.height > l.origin.y + l.size.height) {
        f.icon.origin.y = l.origin.y + l.size.height - f.icon.size.height;
      }
    }
    if (toolbar) {
      f.toolbar.origin.y = floorF(mid - f.toolbar.size.height / 2) + l.origin.y;
      f.toolbar.origin.y =
          assistKeepInsideEitherOr(f.toolbar.origin.y, f.toolbar.size.height, visible.minY(), visible.maxY(), m);
    }
  }
}

std::optional<double> assistSnapFadeFactor(const Rect& r, Point p, Size item, int layoutType) {
  const bool inside = p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
  if (inside) return 0.0;
  // b above and below, a left and right.
  const double b = layoutType != 0 ? item.height : ceilF(item.height / 4);
  const double a = layoutType != 0 ? ceilF(item.width / 4) : item.width;
  if (a <= 0 || b <= 0) return std::nullopt;
  const bool alongX = p.x >= r.minX() && p.x <= r.maxX(), alongY = p.y >= r.minY() && p.y <= r.maxY();
  if (alongX && p.y > r.maxY() && p.y <= r.maxY() + b) return 0.8 * (p.y - r.maxY()) / b;
  if (alongX && p.y < r.minY() && p.y >= r.minY() - b) return 0.8 * (r.minY() - p.y) / b;
  if (alongY && p.x < r.minX() && p.x >= r.minX() - a) return 0.8 * (r.minX() - p.x) / a;
  if (alongY && p.x > r.maxX() && p.x <= r.maxX() + a) return 0.8 * (p.x - r.maxX()) / a;
  // A corner: inside the quarter ellipse of half-axes a and b about the panels' corner.
  const double cx = p.x < r.minX() ? r.minX() : r.maxX(), cy = p.y < r.minY() ? r.minY() : r.maxY();
  const double dx = p.x - cx, dy = p.y - cy;
  if (std::fabs(dx) > a || std::fabs(dy) > b) return std::nullopt;
  if (std::fabs(dx) < 1.0) return 0.8 * std::fabs(dy) / b;
  if (std::fabs(dy) < 1.0) return 0.8 * std::fabs(dx) / a;
  const double d = std::hypot(dx, dy);
  const double ex = dx / d, ey = dy / d;
  const double radius = 1.0 / std::sqrt(ex * ex / (a * a) + ey * ey / (b * b));
  if (radius < d) return std::nullopt;
  return 0.8 * d / radius;
}

double assistOpeningAlpha(double elapsed) {
  const double t = std::clamp(elapsed / 0.15, 0.0, 1.0);
  return 1 - (1 - t) * (1 - t);
}

}  // namespace split_assist

namespace split_assist {

double AssistStrip::contentLength() const { return (itemLength + spacing) * std::max(count, 1) - spacing; }

double AssistStrip::maxOffset() const { return std::max(0.0, contentLength() - visibleLength); }

double assistScrollOffsetForItem(const AssistStrip& strip, double offset, int item, bool center, int nextIndex) {
  if (strip.contentLength() <= strip.visibleLength || item < 0 || item >= strip.count) return offset;
  const auto wholly = [&](int i) {
    const double s = strip.itemStart(i);
    return s >= offset && s + strip.itemLength <= offset + strip.visibleLength;
  };
  if (wholly(item)) return offset;
  int target = item;
  bool c = center;
  if (center && (nextIndex == 1 || nextIndex == -1)) {
    const int n = static_cast<int>(ui::ceilF(strip.maxCount / 2.0)) * nextIndex;
    if (item + n >= 0 && item + n < strip.count && !wholly(item + n)) {
      target = item + n;
      c = false;
    }
  }
  const double start = strip.itemStart(target), end = start + strip.itemLength;
  double next = offset;
  if (c) {
    next = (start + end) / 2 - strip.visibleLength / 2;
  } else {
    bool trailing = nextIndex > 0;
    if (nextIndex == 0) trailing = offset + strip.visibleLength / 2 < (start + end) / 2;
    next = trailing ? end - strip.visibleLength : start;
  }
  return std::clamp(next, 0.0, strip.maxOffset());
}

std::optional<int> assistEdgeButtonItem(const AssistStrip& strip, double offset, bool leading) {
  const double pitch = strip.itemLength + strip.spacing;
  if (pitch <= 0 || strip.contentLength() <= strip.visibleLength) return std::nullopt;
  // One point before the visible start, or one spacing past its end, lands in the item to bring in;
  // a point in the gap after an item counts as that item's, so that every press brings one in.
  // Pitch 216 (200 + 16), the strip at 648: one point before is 647, item 2.
  const double at = leading ? offset - 1 : offset + strip.visibleLength + strip.spacing;
  if (at < 0) return std::nullopt;
  const int i = static_cast<int>(std::floor(at / pitch));
  return i >= 0 && i < strip.count ? std::optional<int>(i) : std::nullopt;
}

AssistEdgeArrows assistEdgeArrows(const AssistStrip& strip, double offset) {
  AssistEdgeArrows a;
  if (strip.contentLength() <= strip.visibleLength) return a;
  a.scrolls = true;
  if (offset <= 0.1) {
    a.trailing = true;
  } else {
    a.leading = true;
    a.trailing = offset + strip.visibleLength < strip.contentLength() - 0.1;
  }
  return a;
}

}  // namespace split_assist

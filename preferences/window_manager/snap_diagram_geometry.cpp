#include "preferences/window_manager/snap_diagram_geometry.h"

#include <algorithm>
#include <cmath>

namespace preferences {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

namespace {

bool snapSideIsVertical(SnapDiagramSide side) {
  return side == SnapDiagramSide::Left || side == SnapDiagramSide::Right;
}

// The bar of `side` from `start` to `end` along the side, across as `across` (x or y of the bar).
Rect snapBarAlong(SnapDiagramSide side, const Rect& whole, double start, double end) {
  if (snapSideIsVertical(side)) return Rect(whole.origin.x, start, whole.size.width, end - start);
  return Rect(start, whole.origin.y, end - start, whole.size.height);
}

std::int64_t snapEntryInteger(const PlistDictionary& entry, const char* key) {
  const auto it = entry.find(key);
  return it == entry.end() ? 0 : it->second.toInt();
}

double snapEntryFloat(const PlistDictionary& entry, const char* key) {
  const auto it = entry.find(key);
  return it == entry.end() ? 0.0 : static_cast<double>(static_cast<float>(it->second.toDouble()));
}

bool snapEntryHasTitle(const PlistDictionary& entry) {
  const auto it = entry.find("title");
  return it != entry.end() && it->second.kind() == PlistValue::Kind::String;
}

bool pointInRectInclusive(const Point& p, const Rect& r) {
  return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

}  // namespace

double snapDiagramNearest(double v) { return static_cast<double>(std::round(static_cast<float>(v))); }

SnapSideBars snapSideBars(SnapDiagramSide side, const Rect& bounds, int count, double scaleFactor,
                          const SnapSideMeasures& measures) {
  const bool vertical = snapSideIsVertical(side);
  const double s = scaleFactor == 2.0 ? 2 : 1;
  const Rect r = vertical ? Rect(bounds.minX() + 5, bounds.minY() + 20, bounds.width() - 10, bounds.height() - 40)
                          : Rect(bounds.minX() + 20, bounds.minY() + 5, bounds.width() - 40, bounds.height() - 10);
  Rect d;
  switch (side) {
    case SnapDiagramSide::Top: d = Rect(r.minX() + 8, r.maxY() - 4, r.width() - 16, 4); break;
    case SnapDiagramSide::Bottom: d = Rect(r.minX() + 8, r.minY(), r.width() - 16, 4); break;
    case SnapDiagramSide::Left: d = Rect(r.minX(), r.minY() + 8, 4, r.height() - 16); break;
    case SnapDiagramSide::Right: d = Rect(r.maxX() - 4, r.minY() + 8, 4, r.height() - 16); break;
  }
  SnapSideBars bars{d, d, d};
  const double length = vertical ? r.height() : r.width();
  const double start = (vertical ? r.minY() : r.minX()) + 8;
  const double end = (vertical ? r.maxY() : r.maxX()) - 8;
  // The bar at the start is segment 1 on the top and bottom and segment 2 (the lower) on the sides.
  Rect& first = vertical ? bars.segment2 : bars.segment1;
  Rect& last = vertical ? bars.segment1 : bars.segment2;
  if (count == 1) {
    const double pixels = (length - 1) * s;
    const auto odd = static_cast<std::int64_t>(pixels) % 2;
    double half = snapDiagramNearest((pixels - static_cast<double>(odd)) / 2);
    if (odd == 1 && measures.dividerPastMiddle) half += 1;
    const double segment = half / s - 16;
    first = snapBarAlong(side, d, start, start + segment);
    last = snapBarAlong(side, d, start + segment + 17, end);
  } else if (count == 2) {
    double a = 0, b = 0;  // the first and the middle bar's lengths in pixels
    if (!vertical) {
      a = b = snapDiagramNearest((length - 2) * s / 3);
    } else {
      const double pixels = (length - 2) * s;
      const auto rest = static_cast<std::int64_t>(pixels) % 3;
      const double t = snapDiagramNearest((pixels - static_cast<double>(rest)) / 3);
      const double h1 = measures.lowerThird, h2 = measures.middleThird, h3 = measures.upperThird;
      a = b = t;
      if (rest == 1) {
        if (h1 > h2) {
          a = t + 1;
        } else if (h2 > h3) {
          b = t + 1;
        }
      } else if (rest == 2) {
        if (h2 > h1) {
          b = t + 1;
        } else {
          a = t + 1;
          b = h2 < h3 ? t : t + 1;
        }
      }
    }
    const double firstEnd = start + a / s - 16;
    first = snapBarAlong(side, d, start, firstEnd);
    const double middleEnd = firstEnd + 17 + b / s - 16;
    bars.whole = snapBarAlong(side, d, firstEnd + 17, middleEnd);
    last = snapBarAlong(side, d, middleEnd + 17, end);
  }
  return bars;
}

SnapHitAreas snapHitAreas(const Rect& b, const Rect& f) {
  auto edges = [](double left, double bottom, double right, double top) {
    return Rect(left, bottom, right - left, top - bottom);
  };
  SnapHitAreas a;
  a.topLeft = edges(b.minX(), f.maxY() - 20, f.minX() + 20, b.maxY());
  a.topRight = edges(f.maxX() - 20, f.maxY() - 20, b.maxX(), b.maxY());
  a.bottomLeft = edges(b.minX(), b.minY(), f.minX() + 20, f.minY() + 20);
  a.bottomRight = edges(f.maxX() - 20, b.minY(), b.maxX(), f.minY() + 20);
  a.top = edges(f.minX() + 20, f.maxY() - 15, f.maxX() - 20, b.maxY());
  a.left = edges(b.minX(), f.minY() + 20, f.minX() + 15, f.maxY() - 20);
  a.right = edges(f.maxX() - 15, f.minY() + 20, b.maxX(), f.maxY() - 20);
  a.bottom = edges(f.minX() + 20, b.minY(), f.maxX() - 20, f.minY() + 15);
  return a;
}

int snapTargetAtPoint(const Point& p, const SnapHitAreas& areas, const std::array<int, 4>& counts,
                      const std::array<std::vector<Rect>, 4>& buttons) {
  if (pointInRectInclusive(p, areas.topLeft)) return 5;
  if (pointInRectInclusive(p, areas.topRight)) return 7;
  if (pointInRectInclusive(p, areas.bottomLeft)) return 6;
  if (pointInRectInclusive(p, areas.bottomRight)) return 8;
  // Per side: its area, the numbers of segment 1, segment 2 and the whole side (or middle).
  struct SideTargets {
    const Rect* area;
    int first, second, whole;
  };
  const SideTargets sides[4] = {
      {&areas.top, 9, 10, 3}, {&areas.left, 13, 14, 1}, {&areas.right, 15, 16, 2}, {&areas.bottom, 11, 12, 4}};
  for (int i = 0; i < 4; ++i) {
    const Rect& a = *sides[i].area;
    if (!pointInRectInclusive(p, a)) continue;
    for (const Rect& button : buttons[static_cast<std::size_t>(i)]) {
      if (pointInRectInclusive(p, button)) return 0;
    }
    const int count = counts[static_cast<std::size_t>(i)];
    const bool vertical = i == 1 || i == 2;
    if (!vertical) {
      if (count == 1) return p.x > a.minX() + a.width() * 0.5 ? sides[i].second : sides[i].first;
      if (count == 2) {
        if (p.x < a.minX() + a.width() / 3) return sides[i].first;
        if (p.x > a.maxX() - a.width() / 3) return sides[i].second;
        return sides[i].whole;
      }
    } else {
      // Segment 1 is the upper one.
      if (count == 1) return p.y < a.minY() + a.height() * 0.5 ? sides[i].second : sides[i].first;
      if (count == 2) {
        if (p.y > a.maxY() - a.height() / 3) return sides[i].first;
        if (p.y < a.minY() + a.height() / 3) return sides[i].second;
        return sides[i].whole;
      }
    }
    return sides[i].whole;
  }
  return 0;
}

WindowOperation::ValueParameters snapPreviewValueParameters(const PlistDictionary& entry, const Rect& visible) {
  WindowOperation::ValueParameters v;
  v.xType = static_cast<int>(snapEntryInteger(entry, "xType"));
  v.yType = static_cast<int>(snapEntryInteger(entry, "yType"));
  v.widthType = static_cast<int>(snapEntryInteger(entry, "widthType"));
  v.heightType = static_cast<int>(snapEntryInteger(entry, "heightType"));
  v.xValue = snapEntryFloat(entry, "xValue");
  v.yValue = snapEntryFloat(entry, "yValue");
  v.widthValue = snapEntryFloat(entry, "widthValue");
  v.heightValue = snapEntryFloat(entry, "heightValue");
  if (!platform::rectIsEmpty(visible)) {
    // Points of the real screen become a share of it, so the frame scales to the miniature.
    auto scale = [](int& type, double& value, double extent) {
      if (type & WindowOperation::kFieldPercent) return;
      type |= WindowOperation::kFieldPercent;
      value = value * 100 / extent;
    };
    scale(v.xType, v.xValue, visible.width());
    scale(v.widthType, v.widthValue, visible.width());
    scale(v.yType, v.yValue, visible.height());
    scale(v.heightType, v.heightValue, visible.height());
  }
  return v;
}

SnapPreviewWindow snapPreviewWindow(std::uint64_t n, const Rect& bounds, const SnapPreviewInputs& in) {
  const Rect screen(bounds.minX() + 20, bounds.minY() + 20, bounds.width() - 40, bounds.height() - 40);
  const double W = screen.width(), H = screen.height();
  const double minX = screen.minX(), maxX = screen.maxX(), minY = screen.minY(), maxY = screen.maxY();
  const double midX = minX + W * 0.5, midY = minY + H * 0.5;
  const double k = in.scaleFactor == 2.0 ? 2 : 1;
  auto up = [k](double v) { return static_cast<double>(std::ceil(static_cast<float>(v) * static_cast<float>(k))) / k; };
  auto down = [k](double v) {
    return static_cast<double>(std::floor(static_cast<float>(v) * static_cast<float>(k))) / k;
  };
  auto roundf = [](double v) { return static_cast<double>(std::round(static_cast<float>(v))); };
  const double Lw = up(W * 0.5), Th = up(H * 0.5), Rw = down(W * 0.5), Bh = down(H * 0.5);
  const double C = std::ceil(static_cast<float>(W / 3));
  const double w0 = std::min(roundf(W * 0.4), roundf(H * 0.6)), h0 = roundf(H * 0.4);

  SnapPreviewWindow out;
  auto set = [&out](double x, double y, double w, double h) { out.frame = Rect(x, y, w, h); };

  // The preset or custom frame path.
  const PlistDictionary* entry = nullptr;
  bool usesEntry = false;
  if (n == 5 && in.customizeDefault) {
    entry = in.customizeDefault;
    usesEntry = true;
  } else if (n > 10000000) {
    usesEntry = true;
    if (in.allPresets) {
      for (const PlistValue& item : *in.allPresets) {
        if (item.kind() != PlistValue::Kind::Dictionary) continue;
        const auto& d = item.toDictionary();
        const auto id = d.find("presetAllID");
        if (id != d.end() && static_cast<std::uint64_t>(id->second.toInt()) == n - 10000000) {
          entry = &d;
          break;
        }
      }
    }
  } else if (n == 35) {
    usesEntry = true;
    entry = in.highlightedPreset;
  }
  if (usesEntry) {
    if (!entry || (n != 5 && !snapEntryHasTitle(*entry))) return out;
    const double layerHeight = bounds.height();
    const Rect V(minX, layerHeight - maxY, W, H);  // top-left origin
    const Rect M(V.minX(), V.minY(), w0, h0);
    std::optional<Rect> q;
    if (snapEntryInteger(*entry, "modeType") == 1) {
      WindowOperation::GridParameters g;
      g.xGrid = snapEntryInteger(*entry, "xGrid");
      g.widthGrid = snapEntryInteger(*entry, "widthGrid");
      g.horizontalGrid = snapEntryInteger(*entry, "horizontalGrid");
      g.yGrid = snapEntryInteger(*entry, "yGrid");
      g.heightGrid = snapEntryInteger(*entry, "heightGrid");
      g.verticalGrid = snapEntryInteger(*entry, "verticalGrid");
      q = WindowOperation::windowRectFromGridParameters(M, g, V, V, Point{0, 0}, 0);
    } else {
      q = WindowOperation::windowRectFromValueParameters(M, snapPreviewValueParameters(*entry, in.visibleScreenRect), V,
                                                         V, Point{0, 0}, 0);
    }
    if (q) out.frame = Rect(q->origin.x, layerHeight - (q->origin.y + q->size.height), q->size.width, q->size.height);
    out.transformType = static_cast<int>(snapEntryInteger(*entry, "transformType"));
    return out;
  }

  const std::uint64_t base = n >= 200 && n < 300 ? n - 200 : (n >= 100 && n < 200 ? n - 100 : n);
  const bool move = n >= 100 && n < 200;
  const bool proportional = n >= 200 && n < 300;
  switch (base) {
    case 1: set(minX, maxY - Th, Lw, Th); break;
    case 2: set(minX, maxY - Th, W, Th); break;
    case 3: set(maxX - Rw, maxY - Th, Rw, Th); break;
    case 4: set(minX, minY, Lw, H); break;
    case 6: set(maxX - Rw, minY, Rw, H); break;
    case 7: set(minX, minY, Lw, Bh); break;
    case 8: set(minX, minY, W, Bh); break;
    case 9: set(maxX - Rw, minY, Rw, Bh); break;
    case 10:
      if (!move) set(minX, minY, W, H);
      break;
    case 15: set(minX, minY, C, H); break;
    case 16: set(minX + C, minY, W - 2 * C, H); break;
    case 17: set(maxX - C, minY, C, H); break;
    case 18: set(minX, minY, W - C, H); break;
    case 19: set(maxX - (W - C), minY, W - C, H); break;
    case 61: set(minX, maxY - Th, C, Th); break;
    case 62: set(minX + C, maxY - Th, W - 2 * C, Th); break;
    case 63: set(maxX - C, maxY - Th, C, Th); break;
    case 64: set(minX, minY, C, Bh); break;
    case 65: set(minX + C, minY, W - 2 * C, Bh); break;
    case 66: set(maxX - C, minY, C, Bh); break;
    case 67: set(minX, maxY - Th, W - C, Th); break;
    case 68: set(maxX - (W - C), maxY - Th, W - C, Th); break;
    case 69: set(minX, minY, W - C, Bh); break;
    case 70: set(maxX - (W - C), minY, W - C, Bh); break;
    case 80:
      if (!move) {
        const double ws = roundf(W * 0.75);
        set(std::floor(static_cast<float>(midX - ws * 0.5)), minY, ws, H);
      }
      break;
    case 21:
    case 23:
    case 25:
    case 27:
    case 29:
      if (move || proportional) break;
      [[fallthrough]];
    case 22:
    case 24:
    case 26:
    case 28:
      if (proportional) break;
      switch (base) {
        case 21: set(minX, maxY - h0, w0, h0); break;
        case 22: set(down(midX - w0 * 0.5), maxY - h0, w0, h0); break;
        case 23: set(maxX - w0, maxY - h0, w0, h0); break;
        case 24: set(minX, up(midY - h0 * 0.5), w0, h0); break;
        case 25: set(down(midX - w0 * 0.5), up(midY - h0 * 0.5), w0, h0); break;
        case 26: set(maxX - w0, up(midY - h0 * 0.5), w0, h0); break;
        case 27: set(minX, minY, w0, h0); break;
        case 28: set(down(midX - w0 * 0.5), minY, w0, h0); break;
        case 29: set(maxX - w0, minY, w0, h0); break;
      }
      break;
    case 5:
      if (n == 5) {
        const double wc = roundf(W * 0.6667), hc = roundf(H * 0.75);
        set(down(midX - wc * 0.5), up(midY - hc * 0.5), wc, hc);
      }
      break;
    default: break;
  }
  return out;
}

SnapPreviewTint snapPreviewTint(std::uint64_t n, int transformType) {
  const bool entry = n == 5 || n == 35 || n > 10000000;
  if (entry) {
    if (transformType == 1) return SnapPreviewTint::Blue;
    if (transformType == 2) return SnapPreviewTint::Green;
    return SnapPreviewTint::Grey;
  }
  if (n >= 101 && n <= 199 && n != 122 && n != 124 && n != 126 && n != 128) return SnapPreviewTint::Blue;
  if (n >= 201 && n <= 299) return SnapPreviewTint::Green;
  return SnapPreviewTint::Grey;
}

QColor snapPreviewColor(SnapPreviewTint tint, bool dark, bool highContrast) {
  auto rgb = [](int r, int g, int b, double alpha) {
    QColor c;
    c.setRgbF(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
              static_cast<float>(alpha));
    return c;
  };
  const double alpha = highContrast ? 0.3 : 0.2;
  switch (tint) {
    case SnapPreviewTint::Blue:
      if (highContrast) return dark ? rgb(64, 156, 255, alpha) : rgb(0, 64, 221, alpha);
      return dark ? rgb(20, 142, 255, alpha) : rgb(0, 112, 245, alpha);
    case SnapPreviewTint::Green:
      if (highContrast) return dark ? rgb(49, 222, 75, alpha) : rgb(0, 112, 24, alpha);
      return dark ? rgb(60, 225, 85, alpha) : rgb(30, 195, 55, alpha);
    case SnapPreviewTint::Grey: break;
  }
  return rgb(30, 30, 30, alpha);
}

SnapDiagramColors snapDiagramColors(bool dark, bool highContrast) {
  SnapDiagramColors c;
  c.background = dark ? QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3) : QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
  if (highContrast) {
    c.border = dark ? QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3) : QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
    c.outline = QColor::fromRgbF(0.3f, 0.3f, 0.3f);
    c.windowBorder = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f);
  } else {
    c.border = QColor::fromRgbF(0, 0, 0, 0.3f);
    c.outline = QColor::fromRgbF(0, 0, 0, 0.3f);
    c.windowBorder = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.8f);
  }
  c.normalFill = dark && !highContrast ? QColor::fromRgbF(0.9f, 0.9f, 0.9f) : QColor(Qt::white);
  return c;
}

}  // namespace preferences

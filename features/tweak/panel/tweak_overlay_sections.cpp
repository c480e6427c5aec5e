// The sections of the overlay view's pass after the frame: grid mode, the alignment guides, the
// distance labels, the key hints and the coordinate labels. Lengths are those of the current
// system's layout (the larger set).
#include <QObject>
#include <algorithm>
#include <cmath>

#include "core/system/system_version.h"
#include "features/tweak/panel/tweak_overlay_canvas.h"
#include "features/tweak/panel/tweak_overlay_view.h"
#include "features/tweak/tweak_texts.h"

namespace tweak {

using platform::Point;
using platform::Rect;

namespace {

QString tweakNumber(double v) { return QString::number(static_cast<int>(v)); }

QPainterPath tweakLine(double x0, double y0, double x1, double y1) {
  QPainterPath p;
  p.moveTo(x0, y0);
  p.lineTo(x1, y1);
  return p;
}

// A box kept inside the bounds: right, then left, then bottom, then top wins.
Rect clampedBox(Rect b, const Rect& bounds) {
  if (b.maxX() > bounds.maxX()) b.origin.x = bounds.maxX() - b.size.width;
  if (b.minX() < bounds.minX()) b.origin.x = bounds.minX();
  if (b.minY() < bounds.minY()) b.origin.y = bounds.minY();
  if (b.maxY() > bounds.maxY()) b.origin.y = bounds.maxY() - b.size.height;
  return b;
}

Rect grown(const Rect& r, double by) {
  return Rect(r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by);
}

}  // namespace

// ---------------------------------------------------------------- grid mode

bool WOTweakPanelView::drawGrid(const Rect& bounds, const QColor& base) {
  const TweakCanvas canvas{rootLayer(), bounds.size.width, bounds.size.height};
  const std::vector<double>& widths = *gridWidthArray;
  const std::vector<double>& heights = *gridHeightArray;
  const Rect g = gridScreenRect;
  if (opaqueBackground && !screenPicture.isNull()) canvas.image("gridScreenPicture", bounds, screenPicture);
  else if (opaqueBackground)
    canvas.fill("gridBackground", rectPath(bounds), darkModeFlag ? QColor(38, 38, 38) : QColor(70, 70, 70));
  const bool hc = highContrastFlag;
  const double numberAlpha = hc             ? (backgroundFlag ? 0.6 : 1.0)
                             : darkModeFlag ? (backgroundFlag ? 0.425 : 0.85)
                                            : (backgroundFlag ? 0.5 : 1.0);
  const QFont numberFont = tweakLabelFont(32, true);
  QPainterPath lines;
  lines.addRect(QRectF(g.minX() - 0.5, g.minY() - 0.5, g.size.width + 1, g.size.height + 1));
  double x = g.minX();
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double w = static_cast<float>(widths[i]);
    x += 0.5;
    if (i <= 9) {
      const QString n = QString::number(i == 9 ? 0 : static_cast<int>(i + 1));
      const QSizeF ts = tweakTextSize(n, numberFont);
      canvas.text("gridColumnNumber", n, numberFont, tweakWhite(1.0, numberAlpha),
                  Rect(x + (w - ts.width()) / 2, g.maxY() - ts.height() - 30 + 6, ts.width(), ts.height()));
    }
    if (i + 1 < widths.size()) {
      x += w;
      lines.moveTo(x, g.minY() - 0.5);
      lines.lineTo(x, g.maxY() + 0.5);
      x += 0.5;
    }
  }
  double y = g.maxY();
  for (std::size_t j = 0; j < heights.size(); ++j) {
    const double h = static_cast<float>(heights[j]);
    y -= 0.5;
    if (j <= 9) {
      const QString n = QString::number(j == 9 ? 0 : static_cast<int>(j + 1));
      const QSizeF ts = tweakTextSize(n, numberFont);
      canvas.text("gridRowNumber", n, numberFont, tweakWhite(1.0, numberAlpha),
                  Rect(g.minX() + 8 + 5, y - h / 2 - ts.height() / 2, ts.width(), ts.height()));
    }
    if (j + 1 < heights.size()) {
      y -= h;
      lines.moveTo(g.minX() - 0.5, y);
      lines.lineTo(g.maxX() + 0.5, y);
      y -= 0.5;
    }
  }
  QColor lineColour = accentColor;
  if (!hc) lineColour.setAlphaF(0.9);
  canvas.shape("gridLines", lines, lineColour, 1.0);

  const QFont labelFont = tweakLabelFont(13);
  if (mouseDragFlag) {
    if (!platform::rectIsEmpty(dragRect)) {
      const Rect r(dragRect.origin.x + 1, dragRect.origin.y + 1, dragRect.size.width - 2, dragRect.size.height - 2);
      canvas.shape("dragSelection", rectPath(r, MyMethod::roundedCornerRadius() - 1), tweakWhite(0.8, hc ? 1.0 : 0.8),
                   2.0, tweakWhite(30.0 / 255, hc ? 0.3 : 0.2));
    }
    if (!platform::rectIsEmpty(dragCountRect)) {
      const QString t = texts::tweakText(
          texts::kDragCount, {tweakNumber(dragCountRect.origin.x), tweakNumber(dragCountRect.origin.y),
                              tweakNumber(dragCountRect.size.width), tweakNumber(dragCountRect.size.height)});
      const QSizeF ts = tweakTextSize(t, labelFont);
      double bw = roundfSingle(ts.width()) + 10;
      if (static_cast<long>(roundfSingle(ts.width())) % 2 == 0) bw += 1;
      const double bh = roundfSingle(ts.height()) + 7;
      const Rect box(std::ceil(static_cast<float>(g.midX() - bw / 2)), bounds.maxY() - bh, bw, bh);
      canvas.fill("dragCountBubble", rectPath(box), base);
      canvas.text("dragCountLabel", t, labelFont, Qt::white, box);
    }
  } else if (backgroundFlag && !platform::rectIsEmpty(moveRect)) {
    drawGridMoveRect(bounds, base);
  }
  if (backgroundFlag) {
    const QString t =
        texts::tweakText(texts::kGridCount, {tweakNumber(double(widths.size())), tweakNumber(double(heights.size()))});
    const QSizeF ts = tweakTextSize(t, labelFont);
    const double bw = roundfSingle(ts.width()) + 10, bh = roundfSingle(ts.height()) + 7;
    const Rect box(bounds.minX(), bounds.maxY() - bh, bw, bh);
    canvas.fill("gridCountBubble", rectPath(box), base);
    canvas.text("gridCountLabel", t, labelFont, Qt::white, box);
  }
  if (mouseDragFlag || backgroundFlag) return true;
  gridPosition_ = tweak::gridPosition(windowRect, g, widths, heights, gridPadding);
  return false;
}

void WOTweakPanelView::drawGridMoveRect(const Rect& bounds, const QColor& base) {
  const TweakCanvas canvas{rootLayer(), bounds.size.width, bounds.size.height};
  const bool hc = highContrastFlag;
  const Rect r(moveRect.origin.x + 0.5, moveRect.origin.y + 0.5, moveRect.size.width - 1, moveRect.size.height - 1);
  canvas.shape("moveRect", rectPath(r), tweakWhite(0.8, hc ? 1.0 : 0.8), 1.0, tweakWhite(30.0 / 255, hc ? 0.15 : 0.1));
  if (moveCountPoint.x > 0 && moveCountPoint.y > 0) {
    const QFont f = tweakLabelFont(11);
    const QString t =
        texts::tweakText(texts::kMoveCount, {tweakNumber(moveCountPoint.x), tweakNumber(moveCountPoint.y)});
    const QSizeF ts = tweakTextSize(t, f);
    const double bw = roundfSingle(ts.width()) + 10, bh = roundfSingle(ts.height()) + 6;
    if (moveRect.size.width - 2 > bw && moveRect.size.height - 2 > bh) {
      const Rect box(moveRect.minX() + 1, moveRect.maxY() - bh - 1, bw, bh);
      canvas.fill("moveCountBubble", rectPath(box), base);
      canvas.text("moveCountLabel", t, f, Qt::white, box);
    }
  }
}

// ---------------------------------------------------------------- alignment guides

namespace {

// A guide's direction: a vertical guide is a line of constant x that runs along y, a horizontal
// one the other way round, so that each kind of guide is drawn by one piece of code for both.
struct GuideAxis {
  bool vertical;

  double alongMin(const Rect& r) const { return vertical ? r.minY() : r.minX(); }
  double alongMax(const Rect& r) const { return vertical ? r.maxY() : r.maxX(); }
  double acrossMin(const Rect& r) const { return vertical ? r.minX() : r.minY(); }
  double acrossSize(const Rect& r) const { return vertical ? r.size.width : r.size.height; }
  // A dashed stretch of the guide at `at` from `from` to `to` along it.
  void dash(QPainterPath& path, double at, double from, double to) const {
    vertical ? tweakDashVertical(path, at, from, to) : tweakDashHorizontal(path, at, from, to);
  }
  // The one-pixel strip at `at` across the extent of `r`.
  Rect strip(double at, const Rect& r) const {
    return vertical ? Rect(at, r.minY(), 1.0, r.size.height) : Rect(r.minX(), at, r.size.width, 1.0);
  }
};

// The derived colours replace the alpha of their base colour.
QColor withAlpha(QColor c, double alpha) {
  if (c.isValid()) c.setAlphaF(alpha);
  return c;
}

// What every kind of guide is drawn from: the canvas, the pass's values, the window `w`, the
// visible area `v`, the screen `r0`, the bounds `b` and the colours.
struct GuidePass {
  const TweakCanvas& canvas;
  const TweakPassValues& pv;
  Rect w, v, r0, b;
  double dimAlpha, endAlpha;
  QColor green, orange, blue, blueDim, greenDim, orangeDim;

  GuidePass(const TweakCanvas& canvas, const TweakPassValues& pv, const Rect& w, const Rect& v, const Rect& r0,
            const Rect& b, bool highContrast)
      : canvas(canvas),
        pv(pv),
        w(w),
        v(v),
        r0(r0),
        b(b),
        dimAlpha(highContrast ? 0.6 : 0.5),
        endAlpha(highContrast ? 0.24 : 0.2),
        green(pv.colors.green),
        orange(pv.colors.orange),
        blue(pv.colors.blue),
        blueDim(withAlpha(blue, dimAlpha)),
        greenDim(withAlpha(green, dimAlpha)),
        orangeDim(withAlpha(orange, dimAlpha)) {}

  // A reference line along x (vertical) or y through the extent of r, dimmed where it crosses W.
  void reference(const char* name, bool vertical, double at, const Rect& r) const {
    const Rect i = platform::rectIntersection(r, w);
    const double lo = vertical ? r.minY() : r.minX(), hi = vertical ? r.maxY() : r.maxX();
    auto seg = [&](QPainterPath& p, double a, double c) {
      if (vertical) {
        p.moveTo(at, a);
        p.lineTo(at, c);
      } else {
        p.moveTo(a, at);
        p.lineTo(c, at);
      }
    };
    QPainterPath outside;
    if (platform::rectIsEmpty(i)) {
      seg(outside, lo, hi);
      canvas.shape(name, outside, blue, 1.0);
      return;
    }
    const double ilo = vertical ? i.minY() : i.minX(), ihi = vertical ? i.maxY() : i.maxX();
    if (lo < ilo - 1) seg(outside, lo, ilo - 1);
    if (ihi + 1 < hi) seg(outside, ihi + 1, hi);
    if (!outside.isEmpty()) canvas.shape(name, outside, blue, 1.0);
    QPainterPath inside;
    seg(inside, ilo, ihi);
    canvas.shape(name, inside, blueDim, 1.0);
  }
};

// Where a neighbour's edge meets one of the window's edges (`index`: 0 a neighbour's left edge,
// 1 its right, 2 its top, 3 its bottom): the line the guide is drawn at, whether it lies inside the
// bounds, and the window's edge flag it sets.
struct EdgeMatch {
  bool matched = false, drawn = false;
  double at = 0;
  bool* flag = nullptr;
};

EdgeMatch matchEdge(WOTweakPanelView& view, const GuidePass& g, int index, const Rect& r) {
  const Rect& w = g.w;
  const Rect& b = g.b;
  EdgeMatch m;
  auto hit = [&m](double at, bool drawn, bool& flag) { m = EdgeMatch{true, drawn, at, &flag}; };
  switch (index) {
    case 0:
      if (std::fabs(w.minX() - r.minX()) < 1) hit(w.minX() - 0.5, w.minX() > b.minX(), view.leftEdgeFlag);
      else if (std::fabs(w.maxX() + 1 - r.minX()) < 1) hit(w.maxX() + 0.5, w.maxX() < b.maxX(), view.rightEdgeFlag);
      break;
    case 1:
      if (std::fabs(w.maxX() - r.maxX()) < 1) hit(w.maxX() + 0.5, w.maxX() < b.maxX(), view.rightEdgeFlag);
      else if (std::fabs(w.minX() - 1 - r.maxX()) < 1) hit(w.minX() - 0.5, w.minX() > b.minX(), view.leftEdgeFlag);
      break;
    case 2:
      if (std::fabs(w.maxY() - r.maxY()) < 1) hit(w.maxY() + 0.5, w.maxY() < b.maxY(), view.topEdgeFlag);
      else if (std::fabs(w.minY() - 1 - r.maxY()) < 1) hit(w.minY() - 0.5, w.minY() > b.minY(), view.bottomEdgeFlag);
      break;
    default:
      if (std::fabs(w.minY() - r.minY()) < 1) hit(w.minY() - 0.5, w.minY() > b.minY(), view.bottomEdgeFlag);
      else if (std::fabs(w.maxY() + 1 - r.minY()) < 1) hit(w.maxY() + 0.5, w.maxY() < b.maxY(), view.topEdgeFlag);
      break;
  }
  return m;
}

// The guide where a neighbour's edge lines up with the window's, with its connector to the
// window; with Command held, a reference line at an edge that does not.
void edgeGuide(WOTweakPanelView& view, const GuidePass& g, int index, const Rect& r) {
  const Rect& w = g.w;
  const Rect& b = g.b;
  const Rect& v = g.v;
  const bool vertical = index < 2;
  const EdgeMatch m = matchEdge(view, g, index, r);
  if (m.matched) {
    *m.flag = true;
    if (!m.drawn) return;
    const double at = m.at;
    g.canvas.shape("edgeGuide",
                   vertical ? tweakLine(at, r.minY(), at, r.maxY()) : tweakLine(r.minX(), at, r.maxX(), at), g.green,
                   2.0);
    QPainterPath c;
    if (vertical) {
      if (w.minY() - 1 > r.maxY()) c = tweakLine(at, w.minY() - 1, at, r.maxY());
      else if (r.minY() > w.maxY() + 1) c = tweakLine(at, w.maxY() + 1, at, r.minY());
    } else {
      if (w.minX() - 1 > r.maxX()) c = tweakLine(w.minX() - 1, at, r.maxX(), at);
      else if (r.minX() > w.maxX() + 1) c = tweakLine(w.maxX() + 1, at, r.minX(), at);
    }
    if (!c.isEmpty()) g.canvas.shape("edgeConnector", c, g.green, 1.0);
    return;
  }
  if (!g.pv.commandHeld) return;
  switch (index) {
    case 0:
      if (r.minX() > b.minX() && std::fabs(r.minX() - v.minX()) >= 1)
        g.reference("edgeReference", true, r.minX() - 0.5, r);
      break;
    case 1:
      if (r.maxX() < b.maxX() && std::fabs(r.maxX() - v.maxX()) >= 1)
        g.reference("edgeReference", true, r.maxX() + 0.5, r);
      break;
    case 2:
      if (r.maxY() < b.maxY() && std::fabs(r.maxY() - v.maxY()) >= 1)
        g.reference("edgeReference", false, r.maxY() + 0.5, r);
      break;
    default:
      if (r.minY() > b.minY() && std::fabs(r.minY() - v.minY()) >= 1)
        g.reference("edgeReference", false, r.minY() - 0.5, r);
      break;
  }
}

// The padding highlight in the gap `lo`..`hi` to a neighbour `padding` away.
void paddingHighlight(WOTweakPanelView& view, const GuidePass& g, int index, double lo, double hi, double padding) {
  const Rect& w = g.w;
  Rect pr;
  bool* flag = nullptr;
  switch (index) {
    case 0: pr = Rect(w.maxX(), lo, padding, hi - lo), flag = &view.rightEdgeFlag; break;
    case 1: pr = Rect(w.minX() - padding, lo, padding, hi - lo), flag = &view.leftEdgeFlag; break;
    case 2: pr = Rect(lo, w.minY() - padding, hi - lo, padding), flag = &view.bottomEdgeFlag; break;
    default: pr = Rect(lo, w.maxY(), hi - lo, padding), flag = &view.topEdgeFlag; break;
  }
  static constexpr int kPaddingAngles[] = {0, 180, 270, 90};
  g.canvas.gradient("paddingHighlight", pr, withAlpha(g.green, g.dimAlpha), withAlpha(g.green, g.endAlpha),
                    kPaddingAngles[index]);
  *flag = true;
}

// The visible area's edges: an orange guide where the window's edge lies on one, a reference line
// with Command held where it does not.
void visibleEdgeGuides(WOTweakPanelView& view, const GuidePass& g) {
  const Rect& w = g.w;
  const Rect& v = g.v;
  const Rect& b = g.b;
  struct VisibleEdge {
    bool matched, drawn;
    bool* flag;
    QPainterPath line;
  };
  const VisibleEdge edges[] = {
      {std::fabs(w.minX() - v.minX()) < 1, w.minX() > b.minX(), &view.leftEdgeFlag,
       tweakLine(w.minX() - 0.5, b.minY(), w.minX() - 0.5, b.maxY())},
      {std::fabs(w.maxX() - v.maxX()) < 1, w.maxX() < b.maxX(), &view.rightEdgeFlag,
       tweakLine(w.maxX() + 0.5, b.minY(), w.maxX() + 0.5, b.maxY())},
      {std::fabs(w.maxY() - v.maxY()) < 1, w.maxY() < b.maxY(), &view.topEdgeFlag,
       tweakLine(b.minX(), w.maxY() + 0.5, b.maxX(), w.maxY() + 0.5)},
      {std::fabs(w.minY() - v.minY()) < 1, w.minY() > b.minY(), &view.bottomEdgeFlag,
       tweakLine(b.minX(), w.minY() - 0.5, b.maxX(), w.minY() - 0.5)},
  };
  for (int i = 0; i < 4; ++i) {
    const VisibleEdge& e = edges[i];
    if (e.matched) {
      *e.flag = true;
      if (e.drawn) g.canvas.shape("visibleEdgeGuide", e.line, g.orange, 1.0);
    } else if (g.pv.commandHeld) {
      if (i == 0 && v.minX() > b.minX())
        g.reference("visibleEdgeReference", true, v.minX() - 0.5, Rect(v.minX(), b.minY(), 1, b.size.height));
      if (i == 1 && v.maxX() < b.maxX())
        g.reference("visibleEdgeReference", true, v.maxX() + 0.5, Rect(v.maxX() - 1, b.minY(), 1, b.size.height));
      if (i == 2 && v.maxY() < b.maxY())
        g.reference("visibleEdgeReference", false, v.maxY() + 0.5, Rect(b.minX(), v.maxY() - 1, b.size.width, 1));
      if (i == 3 && v.minY() > b.minY())
        g.reference("visibleEdgeReference", false, v.minY() - 0.5, Rect(b.minX(), v.minY(), b.size.width, 1));
    }
  }
}

// The margin strip where the window's edge lies on the margin (`m`, with the Stage Manager's `s`).
void marginGuides(WOTweakPanelView& view, const GuidePass& g, double m, double s) {
  const Rect& w = g.w;
  const Rect& v = g.v;
  const Rect& b = g.b;
  const Rect& r0 = g.r0;
  Rect mf = r0;
  if (m >= 0) {
    mf = Rect(r0.origin.x + m, r0.origin.y + m, r0.size.width - 2 * m, r0.size.height - 2 * m);
    if (s > m) {
      mf.origin.x += s - m;
      mf.size.width -= s - m;
    } else if (s < -m) {
      mf.size.width -= -s - m;
    }
  } else if (s > 0) {
    mf.origin.x += s;
    mf.size.width -= s;
  } else if (s < 0) {
    mf.size.width += s;
  }
  auto side = [&](bool matches, bool notVisible, double gap, bool drawn, const Rect& rect, bool* flag, int angle) {
    if (!matches || !notVisible) return;
    *flag = true;
    if (drawn && gap > 0)
      g.canvas.gradient("marginHighlight", rect, withAlpha(g.orange, g.dimAlpha), withAlpha(g.orange, g.endAlpha),
                        angle);
  };
  double gap = mf.minX() - r0.minX();
  side(std::fabs(w.minX() - mf.minX()) < 1, std::fabs(v.minX() - mf.minX()) >= 1, gap, w.minX() > b.minX(),
       Rect(w.minX() - gap, w.minY(), gap, w.size.height), &view.leftEdgeFlag, 180);
  gap = r0.maxX() - mf.maxX();
  side(std::fabs(w.maxX() - mf.maxX()) < 1, std::fabs(v.maxX() - mf.maxX()) >= 1, gap, w.maxX() < b.maxX(),
       Rect(w.maxX(), w.minY(), gap, w.size.height), &view.rightEdgeFlag, 0);
  gap = r0.maxY() - mf.maxY();
  side(std::fabs(w.maxY() - mf.maxY()) < 1, std::fabs(v.maxY() - mf.maxY()) >= 1, gap, w.maxY() < b.maxY(),
       Rect(w.minX(), w.maxY(), w.size.width, gap), &view.topEdgeFlag, 90);
  gap = mf.minY() - r0.minY();
  side(std::fabs(w.minY() - mf.minY()) < 1, std::fabs(v.minY() - mf.minY()) >= 1, gap, w.minY() > b.minY(),
       Rect(w.minX(), w.minY() - gap, w.size.width, gap), &view.bottomEdgeFlag, 270);
}

// The centre guides through the other windows whose centre lines up with the window's; a rect 2
// wide marks the screen's centre, which only sets `onScreenCentre`. `up`: a centre at half a pixel
// rounds up (an even width, an odd height in flipped y).
void centreGuides(const GuidePass& g, const GuideAxis& a, const std::optional<std::vector<Rect>>& rects, double centre,
                  double lineAt, bool up, bool& centreFlag, bool& onScreenCentre) {
  if (!rects) return;
  const Rect& w = g.w;
  double lastScreen = 0;
  for (const Rect& r : *rects) {
    const float mid = static_cast<float>(a.acrossMin(r) + a.acrossSize(r) / 2);
    const double cc = up ? std::ceil(mid) : std::floor(mid);
    if (std::fabs(centre - cc) < 1) {
      if (a.acrossSize(r) == 2.0) {
        onScreenCentre = true;
      } else {
        QPainterPath line, connector;
        if (a.alongMin(w) - 1 > a.alongMin(r)) {
          a.dash(line, lineAt, a.alongMin(r), std::min(a.alongMin(w) - 1, a.alongMax(r)));
          if (a.alongMin(w) - 1 > a.alongMax(r)) a.dash(connector, lineAt, a.alongMax(r), a.alongMin(w) - 1);
        }
        if (a.alongMax(r) > a.alongMax(w) + 1) {
          a.dash(line, lineAt, std::max(a.alongMin(r), a.alongMax(w) + 1), a.alongMax(r));
          if (a.alongMin(r) > a.alongMax(w) + 1) a.dash(connector, lineAt, a.alongMax(w) + 1, a.alongMin(r));
        }
        g.canvas.shape("centerGuide", line, g.green, 2.0);
        if (!connector.isEmpty()) g.canvas.shape("centerConnector", connector, g.green, 1.0);
        const Rect i = platform::rectIntersection(r, w);
        if (g.pv.commandHeld && !platform::rectIsEmpty(i)) {
          QPainterPath inner;
          a.dash(inner, lineAt, a.alongMin(i), a.alongMax(i));
          g.canvas.shape("centerGuideInside", inner, g.greenDim, 2.0);
        }
      }
      centreFlag = true;
    } else if (g.pv.commandHeld && std::fabs(cc - lastScreen) >= 1) {
      const double o = up ? 1.0 : 0.0;
      g.reference("centerReference", a.vertical, cc - o + 0.5, a.strip(cc - o, r));
      if (a.acrossSize(r) == 2.0) lastScreen = cc;
    }
  }
}

// The screen's centre line when the window is centred on the screen.
void screenCentreGuide(const GuidePass& g, const GuideAxis& a, double lineAt) {
  const Rect& w = g.w;
  const Rect& b = g.b;
  QPainterPath line;
  if (a.alongMin(w) - 1 > a.alongMin(b)) a.dash(line, lineAt, a.alongMin(b), a.alongMin(w) - 1);
  if (a.alongMax(b) > a.alongMax(w) + 1) a.dash(line, lineAt, a.alongMax(w) + 1, a.alongMax(b));
  g.canvas.shape("screenCenterGuide", line, g.orange, 1.0);
  if (g.pv.commandHeld) {
    QPainterPath inner;
    a.dash(inner, lineAt, a.alongMin(w), a.alongMax(w));
    g.canvas.shape("screenCenterGuideInside", inner, g.orangeDim, 1.0);
  }
}

// The gap to a neighbour (`index` as for its edge): its distance record, merged with a record of
// the same distance close beside it, and the padding highlight.
void noteNeighbourGap(WOTweakPanelView& view, const GuidePass& g, std::vector<WOTweakPanelView::DistanceRecord>& list,
                      int index, const Rect& r) {
  const Rect& w = g.w;
  const bool vertical = index < 2;
  const double K = 14;
  double gap = 0;
  switch (index) {
    case 0: gap = r.minX() - w.maxX(); break;
    case 1: gap = w.minX() - r.maxX(); break;
    case 2: gap = w.minY() - r.maxY(); break;
    default: gap = r.minY() - w.maxY(); break;
  }
  const int d = static_cast<int>(gap);
  if (d < (view.alignmentAssistFlag ? 2 : 1)) return;
  const double lo = vertical ? std::max(r.minY(), w.minY()) : std::max(r.minX(), w.minX());
  const double hi = vertical ? std::min(r.maxY(), w.maxY()) : std::min(r.maxX(), w.maxX());
  if (view.distanceDisplayFlag && (hi - K) - (lo + K) >= 1) {
    const Rect n = vertical ? Rect(r.minX(), lo + K, r.size.width, hi - lo - 2 * K)
                            : Rect(lo + K, r.minY(), hi - lo - 2 * K, r.size.height);
    bool merged = false;
    for (WOTweakPanelView::DistanceRecord& rec : list) {
      if (rec.distance != d) continue;
      const Rect& e = rec.rect;
      const double ns = vertical ? n.minY() : n.minX(), ne = vertical ? n.maxY() : n.maxX();
      const double es = vertical ? e.minY() : e.minX(), ee = vertical ? e.maxY() : e.maxX();
      if (std::fabs(ns - ee) <= 2 * K + 1 || std::fabs(ne - es) <= 2 * K + 1) {
        rec.rect = platform::rectUnion(n, e);
        merged = true;
        break;
      }
    }
    if (!merged) list.push_back(WOTweakPanelView::DistanceRecord{d, n});
  }
  if (view.padding2 > 0 && d == static_cast<int>(view.padding2) && hi - lo >= (vertical ? 10 : 20))
    paddingHighlight(view, g, index, lo, hi, view.padding2);
}

}  // namespace

void WOTweakPanelView::drawGuides(const Rect& b) {
  const TweakCanvas canvas{rootLayer(), b.size.width, b.size.height};
  const TweakPassValues& pv = lastPass_;
  const GuidePass g(canvas, pv, windowRect, pv.guideVisibleRect, visibleScreenRect, b, highContrastFlag);
  const bool assist = alignmentAssistFlag;

  // The neighbours' edges: the edge guides, then each gap's distance record and padding highlight.
  const std::optional<std::vector<Rect>>* const neighbours[] = {&leftRectArray, &rightRectArray, &topRectArray,
                                                                &bottomRectArray};
  for (int index = 0; index < 4; ++index) {
    if (!*neighbours[index]) continue;
    for (const Rect& r : **neighbours[index]) {
      if (assist) edgeGuide(*this, g, index, r);
      if (distanceDisplayFlag || padding2 > 0) noteNeighbourGap(*this, g, distanceLists_[index], index, r);
    }
  }
  if (!assist) return;

  const TweakCentre& c = pv.centre;
  const long wv = static_cast<long>(visibleScreenRect.size.width),
             hv = static_cast<long>(visibleScreenRect.size.height);
  bool onScreenCentreX = false, onScreenCentreY = false;
  centreGuides(g, GuideAxis{true}, verticalCenterRectArray, c.centerX, c.centerLineX, wv % 2 == 0, verticalCenterFlag,
               onScreenCentreX);
  centreGuides(g, GuideAxis{false}, horizontalCenterRectArray, c.centerY, c.centerLineY, hv % 2 == 1,
               horizontalCenterFlag, onScreenCentreY);
  visibleEdgeGuides(*this, g);
  if (margin > 0 || stageManagerMargin != 0) marginGuides(*this, g, margin, stageManagerMargin);
  if (onScreenCentreX) screenCentreGuide(g, GuideAxis{true}, c.centerLineX);
  if (onScreenCentreY) screenCentreGuide(g, GuideAxis{false}, c.centerLineY);
}

// ---------------------------------------------------------------- distance labels

void WOTweakPanelView::drawDistanceLabels(const Rect& bounds) {
  const TweakCanvas canvas{rootLayer(), bounds.size.width, bounds.size.height};
  const TweakPassValues& pv = lastPass_;
  const Rect w = windowRect;
  const QColor base = pv.colors.base;
  const QFont font = tweakLabelFont(13);
  const long wv = static_cast<long>(visibleScreenRect.size.width),
             hv = static_cast<long>(visibleScreenRect.size.height);
  for (int k = 0; k < 4; ++k) {
    auto& list = distanceLists_[k];
    if (list.empty()) continue;
    const bool alongY = k < 2;
    auto start = [alongY](const Rect& r) { return alongY ? r.minY() : r.minX(); };
    auto end = [alongY](const Rect& r) { return alongY ? r.maxY() : r.maxX(); };
    auto span = [alongY](const Rect& r, double a, double b) {
      return alongY ? Rect(r.origin.x, a, r.size.width, b - a) : Rect(a, r.origin.y, b - a, r.size.height);
    };
    std::vector<Rect> occupied;
    if (alongY) occupied.push_back(Rect(0, pv.centre.centerLineY - (hv % 2 == 1 ? 0.5 : 1.5), 1, 1));
    else occupied.push_back(Rect(pv.centre.centerLineX + (wv % 2 == 1 ? 1.5 : 0.5), 0, 1, 1));
    std::sort(list.begin(), list.end(),
              [](const DistanceRecord& a, const DistanceRecord& b) { return a.distance < b.distance; });
    for (const DistanceRecord& rec : list) {
      std::vector<Rect> free{rec.rect};
      for (const Rect& o : occupied) {
        const std::size_t n = free.size();
        std::vector<bool> dropped(n, false);
        for (std::size_t i = 0; i < n; ++i) {
          const Rect p = free[i];
          if (start(p) >= end(o) || start(o) >= end(p)) continue;
          if (start(o) <= start(p) && end(p) <= end(o)) {
            dropped[i] = true;
          } else if (start(o) > start(p) && end(o) < end(p)) {
            // Along y the part above stays in place; along x the part to the left.
            const bool firstAbove = alongY;
            const double keepA = firstAbove ? end(o) : start(p), keepB = firstAbove ? end(p) : start(o);
            const double restA = firstAbove ? start(p) : end(o), restB = firstAbove ? start(o) : end(p);
            if (keepB - keepA >= 1) free[i] = span(p, keepA, keepB);
            else dropped[i] = true;
            if (restB - restA >= 1) free.push_back(span(p, restA, restB));
          } else if (start(o) <= start(p)) {
            if (end(p) - end(o) >= 1) free[i] = span(p, end(o), end(p));
            else dropped[i] = true;
          } else {
            if (start(o) - start(p) >= 1) free[i] = span(p, start(p), start(o));
            else dropped[i] = true;
          }
        }
        std::vector<Rect> kept;
        for (std::size_t i = 0; i < free.size(); ++i)
          if (i >= n || !dropped[i]) kept.push_back(free[i]);
        free = std::move(kept);
        if (free.empty()) break;
      }
      if (free.empty()) continue;
      Rect s = free.front();
      for (std::size_t i = 1; i < free.size(); ++i)
        if ((end(free[i]) - start(free[i])) - (end(s) - start(s)) > 1.0) s = free[i];
      const float mid = static_cast<float>((start(s) + end(s)) / 2);
      double p = 0;
      if (alongY) p = hv % 2 == 1 ? std::ceil(mid) - 0.5 : std::floor(mid) + 0.5;
      else p = wv % 2 == 0 ? std::ceil(mid) - 0.5 : std::floor(mid) + 0.5;
      QPainterPath line;
      switch (k) {
        case 0: line = tweakLine(w.maxX() + 1, p, s.minX() + 1, p); break;
        case 1: line = tweakLine(w.minX() - 1, p, s.maxX() - 1, p); break;
        case 2: line = tweakLine(p, w.minY() - 1, p, s.maxY() - 1); break;
        default: line = tweakLine(p, w.maxY() + 1, p, s.minY() + 1); break;
      }
      canvas.shape("distanceLine", line, base, 2.0);
      const QString t = QString::number(rec.distance);
      const QSizeF ts = tweakTextSize(t, font);
      const double tw = roundfSingle(ts.width()), th = roundfSingle(ts.height());
      const double bh = th + 6;
      const double bw =
          std::max(tw + 12 + (static_cast<long>(tw) % 2 == 0 ? 1 : 0), bh + (static_cast<long>(bh) % 2 == 0 ? 1 : 0));
      const double tongue = alongY ? 9 : 9 + std::floor(std::log10(static_cast<float>(rec.distance)));
      Rect box;
      switch (k) {
        case 0: box = Rect(s.minX() + 5 - 1, roundfSingle(p - bh / 2), bw, bh); break;
        case 1: box = Rect(s.maxX() - 5 + 1 - bw, roundfSingle(p - bh / 2), bw, bh); break;
        case 2: box = Rect(roundfSingle(p - bw / 2), s.maxY() - tongue + 4 + 1 - bh, bw, bh); break;
        default: box = Rect(roundfSingle(p - bw / 2), s.minY() + tongue - 4 - 1, bw, bh); break;
      }
      // The bubble: its body and a tongue pointing at the neighbour's edge.
      QPainterPath bubble = rectPath(box, 6);
      QPainterPath tip;
      switch (k) {
        case 0:
          tip.addPolygon(QPolygonF({QPointF(box.minX() + 4, p - 4), QPointF(box.minX() + 4 - tongue + 4, p),
                                    QPointF(box.minX() + 4, p + 4)}));
          break;
        case 1:
          tip.addPolygon(QPolygonF({QPointF(box.maxX() - 4, p - 4), QPointF(box.maxX() - 4 + tongue - 4, p),
                                    QPointF(box.maxX() - 4, p + 4)}));
          break;
        case 2:
          tip.addPolygon(QPolygonF({QPointF(p - 4, box.maxY() - 4), QPointF(p, box.maxY() - 4 + tongue - 4),
                                    QPointF(p + 4, box.maxY() - 4)}));
          break;
        default:
          tip.addPolygon(QPolygonF({QPointF(p - 4, box.minY() + 4), QPointF(p, box.minY() + 4 - tongue + 4),
                                    QPointF(p + 4, box.minY() + 4)}));
          break;
      }
      canvas.fill("distanceBubble", bubble.united(tip), base);
      canvas.text("distanceLabel", t, font, Qt::white, box);
      occupied.push_back(alongY ? Rect(s.minX(), p - bh - 0.5, s.size.width, 2 * bh + 1)
                                : Rect(p - bw - 0.5, s.minY(), 2 * bw + 1, s.size.height));
    }
  }
}

// ---------------------------------------------------------------- key hints

void WOTweakPanelView::drawKeyHints(const Rect& bounds) {
  const TweakCanvas canvas{rootLayer(), bounds.size.width, bounds.size.height};
  const TweakPassValues& pv = lastPass_;
  const Rect w = windowRect;
  const double X = w.minX(), Y = w.minY(), W = w.size.width, H = w.size.height;
  hintColorBlue_ = !showGrid && pv.commandHeld && pv.colors.blue.isValid();
  hintColor_ = hintColorBlue_ ? pv.colors.blue : pv.colors.base;
  const QColor hint = hintColor_;
  const Rect limit = showGrid ? gridScreenRect : visibleScreenRect;
  const bool option = modifierFlags_ & platform::kModifierOption;
  const double threshold = 139;
  const QColor dim = tweakWhite(1.0, highContrastFlag ? 0.5 : 0.4);

  // Corner marks: a small rounded triangle in three corners.
  auto markPath = [](double cx, double cy, double sx, double sy) {
    const double a = 3, b = 25;
    QPainterPath p;
    p.moveTo(cx + sx * a, cy + sy * a);
    p.lineTo(cx + sx * (b - a), cy + sy * a);
    p.lineTo(cx + sx * a, cy + sy * (b - a));
    p.closeSubpath();
    return p;
  };
  canvas.shape("cornerMark", markPath(X, Y, 1, 1), hint, 2.0, hint);
  // The bottom-right corner is the coordinate labels' outside grid mode.
  bottomRightMark_ = markPath(X + W, Y, -1, 1);
  if (showGrid) canvas.shape("cornerMark", bottomRightMark_, hint, 2.0, hint);
  canvas.shape("cornerMark", markPath(X + W, Y + H, -1, -1), hint, 2.0, hint);

  auto bar = [&](QPainterPath p, bool whiteCentre) {
    canvas.shape("sideBar", p, hint, 7);
    if (whiteCentre) canvas.shape("sideBarCentre", p, Qt::white, 1);
  };
  const double inset = 7.5;
  const QFont letterFont = tweakLabelFont(11);
  // An arrow inside an edge along its axis (u inward from the edge), double-headed when the edge
  // can still move out, with the two letters that move it.
  auto arrow = [&](auto map, bool canGrow, const QString& out, const QString& in, const Rect& outBox,
                   const Rect& inBox) {
    const double s = 14.5, g = 20.5, e = 13, h = 17.5, t = 7.5;
    QPolygonF poly;
    auto add = [&](double u, double v) {
      const Point q = map(u, v);
      poly << QPointF(q.x, q.y);
    };
    if (canGrow) {
      add(s, 0);
      add(s + g, h);
    } else {
      add(s + 1, t);
    }
    add(s + g, t);
    add(s + g + e, t);
    add(s + g + e, h);
    add(s + 2 * g + e, 0);
    add(s + g + e, -h);
    add(s + g + e, -t);
    add(s + g, -t);
    if (canGrow) add(s + g, -h);
    else add(s + 1, -t);
    QPainterPath p;
    p.addPolygon(poly);
    p.closeSubpath();
    canvas.fill("edgeArrow", p, hint);
    if (option) {
      const Point a = map(s + g + 2, 0), b = map(s + g + e - 2, 0);
      canvas.shape("edgeArrowOption", tweakLine(a.x, a.y, b.x, b.y), Qt::white, 1.5);
    }
    canvas.text("edgeLetter", out, letterFont, canGrow ? QColor(Qt::white) : dim, outBox);
    canvas.text("edgeLetter", in, letterFont, Qt::white, inBox);
  };
  const double cx = pv.centre.centerLineX, cy = pv.centre.centerLineY;
  if (H >= threshold) {
    const double L = std::min(roundfSingle(H / 4), 50.0);
    bar(tweakLine(X + inset, cy - L - 0.5, X + inset, cy + L + 0.5), false);
    bar(tweakLine(X + W - inset, cy - L - 0.5, X + W - inset, cy + L + 0.5), showGrid && option);
    if (isResizable && W >= threshold) {
      arrow(
          [&](double u, double v) {
            return Point{X + u, cy + v};
          },
          X > limit.minX(), texts::tweakText(texts::kLeftOut), texts::tweakText(texts::kLeftIn),
          Rect(X + 14.5, cy - 10, 20.5, 20), Rect(X + 48, cy - 10, 20.5, 20));
      arrow(
          [&](double u, double v) {
            return Point{X + W - u, cy - v};
          },
          limit.maxX() > X + W, texts::tweakText(texts::kRightOut), texts::tweakText(texts::kRightIn),
          Rect(X + W - 35, cy - 10, 20.5, 20), Rect(X + W - 68.5, cy - 10, 20.5, 20));
    }
  }
  if (W >= threshold) {
    const double L = std::min(roundfSingle(W / 4), 50.0);
    bar(tweakLine(cx - L - 0.5, Y + H - inset, cx + L + 0.5, Y + H - inset), false);
    bar(tweakLine(cx - L - 0.5, Y + inset, cx + L + 0.5, Y + inset), showGrid && option);
    if (isResizable && H >= threshold) {
      arrow(
          [&](double u, double v) {
            return Point{cx - v, Y + H - u};
          },
          limit.maxY() > Y + H, texts::tweakText(texts::kTopOut), texts::tweakText(texts::kTopIn),
          Rect(cx - 17.5, Y + H - 35, 35, 20.5), Rect(cx - 17.5, Y + H - 68.5, 35, 20.5));
      arrow(
          [&](double u, double v) {
            return Point{cx + v, Y + u};
          },
          Y > limit.minY(), texts::tweakText(texts::kBottomOut), texts::tweakText(texts::kBottomIn),
          Rect(cx - 17.5, Y + 14.5, 35, 20.5), Rect(cx - 17.5, Y + 48, 35, 20.5));
    }
  }
}

// ---------------------------------------------------------------- coordinate labels

void WOTweakPanelView::drawCoordinateLabels(const Rect& bounds) {
  const TweakCanvas canvas{rootLayer(), bounds.size.width, bounds.size.height};
  const Rect w = windowRect;
  const Rect v = visibleScreenRect;
  const QFont font = tweakLabelFont(13);
  const QColor dim = tweakWhite(1.0, highContrastFlag ? 0.5 : 0.4);
  const QColor sizeColour = isResizable ? QColor(Qt::white) : dim;
  const double X = w.minX(), Y = w.minY(), W = w.size.width, H = w.size.height;
  const QColor base = lastPass_.colors.base;
  if (!showGrid) {
    const QString position =
        texts::tweakText(texts::kPosition, {tweakNumber(X - v.minX()), tweakNumber(v.maxY() - (Y + H))});
    const QString size = texts::tweakText(texts::kSize, {tweakNumber(W), tweakNumber(H)});
    const QSizeF ps = tweakTextSize(position + size, font);
    const double bw = roundfSingle(ps.width()) + 12, bh = roundfSingle(ps.height()) + 8;
    const Rect box = clampedBox(Rect(X + 2, Y + H - bh - 2, bw, bh), bounds);
    if (H < 3 * bh + 4) {
      canvas.shape("cornerMarkBottomRight", bottomRightMark_, hintColor_, 2.0, hintColor_);
    } else {
      const QString m = texts::tweakText(texts::kMargin, {tweakNumber(v.maxX() - (X + W)), tweakNumber(Y - v.minY())});
      const QSizeF ms = tweakTextSize(m, font);
      const double mw = roundfSingle(ms.width()) + 12, mh = roundfSingle(ms.height()) + 8;
      const Rect mbox = clampedBox(Rect(X + W - mw - 2, Y + 2, mw, mh), bounds);
      if (platform::rectIntersectsRect(mbox, grown(box, 2))) {
        canvas.shape("cornerMarkBottomRight", bottomRightMark_, hintColor_, 2.0, hintColor_);
      } else {
        canvas.fill("marginBox", rectPath(mbox, 8), hintColor_);
        canvas.text("marginLabel", m, font, Qt::white, mbox);
      }
    }
    if ((modifierFlags_ & platform::kModifierShift) && !hintColorBlue_) {
      const QString t = texts::tweakText(texts::kTimesTen);
      const QSizeF ts = tweakTextSize(t, font);
      const double tw = roundfSingle(ts.width()) + 12, th = roundfSingle(ts.height()) + 8;
      const Rect tbox(box.minX(), box.minY() - 2 - th, tw, th);
      canvas.fill("timesTenBox", rectPath(tbox, 8), hintColor_);
      canvas.text("timesTenLabel", t, font, Qt::white, tbox);
    }
    canvas.fill("positionBox", rectPath(box, 8), hintColor_);
    // The position in white, the size dimmed for a window that cannot be resized.
    const double pw = tweakTextSize(position, font).width();
    const double left = box.minX() + (bw - ps.width()) / 2;
    canvas.text("positionLabel", position, font, Qt::white, Rect(left, box.minY(), pw, bh),
                Qt::AlignLeft | Qt::AlignVCenter);
    canvas.text("sizeLabel", size, font, sizeColour, Rect(left + pw, box.minY(), bw, bh),
                Qt::AlignLeft | Qt::AlignVCenter);
    return;
  }
  const Rect g = gridScreenRect;
  const GridPosition& gp = gridPosition_;
  auto text = [](int value, bool minus, bool plus) {
    return minus ? QString("-") : plus ? QString("+") : QString::number(value);
  };
  const QString column = text(gp.column, g.minX() > X, X > g.maxX());
  const QString row = text(gp.row, Y + H > g.maxY(), g.minY() > Y + H);
  const QString columnSpan = text(gp.columnSpan, g.minX() > X + W, X + W > g.maxX());
  const QString rowSpan = text(gp.rowSpan, Y > g.maxY(), g.minY() > Y);
  const QString line1 = texts::tweakText(texts::kGridPosition, {column, row});
  const QString line2 = texts::tweakText(texts::kGridSpan, {columnSpan, rowSpan});
  const QSizeF l1 = tweakTextSize(line1, font), l2 = tweakTextSize(line2, font);
  const double bw = roundfSingle(std::max(l1.width(), l2.width())) + 20, bh = 2 * roundfSingle(l1.height()) + 22;
  Rect box(X + 2, Y + H - bh - 2, bw, bh);
  if (!platform::rectIsEmpty(gridCountPanelRect) && platform::rectIntersectsRect(box, grown(gridCountPanelRect, 2)))
    box.origin.y = gridCountPanelRect.minY() - bh - 2;
  box = clampedBox(box, bounds);
  canvas.fill("gridPositionBox", rectPath(box, 8), base);
  QPainterPath marks;
  const double m = 4.5, q = 8.5;
  if (gp.leftOnGrid) {
    marks.moveTo(box.minX() + m, box.minY() + q);
    marks.lineTo(box.minX() + m, box.maxY() - q);
  }
  if (gp.topOnGrid) {
    marks.moveTo(box.minX() + q, box.maxY() - m);
    marks.lineTo(box.maxX() - q, box.maxY() - m);
  }
  if (gp.rightOnGrid) {
    marks.moveTo(box.maxX() - m, box.maxY() - q);
    marks.lineTo(box.maxX() - m, box.minY() + q);
  }
  if (gp.bottomOnGrid) {
    marks.moveTo(box.maxX() - q, box.minY() + m);
    marks.lineTo(box.minX() + q, box.minY() + m);
  }
  if (!marks.isEmpty()) {
    QColor accent = accentColor;
    if (!highContrastFlag) accent.setAlphaF(0.9);
    canvas.shape("onGridMarks", marks, accent, 2);
    canvas.shape("onGridMarksCentre", marks, Qt::white, 1);
  }
  canvas.text("gridPositionLabel", line1, font, Qt::white, Rect(box.minX(), box.midY(), bw, bh / 2 - 4));
  canvas.text("gridSpanLabel", line2, font, sizeColour, Rect(box.minX(), box.minY() + 4, bw, bh / 2 - 4));
  if (!platform::rectIsEmpty(moveRect)) drawGridMoveRect(bounds, base);
}

}  // namespace tweak

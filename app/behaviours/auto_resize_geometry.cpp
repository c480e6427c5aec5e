// The target of the automatic resize, step by step: the Dock-side narrowing, the strip, the
// operation's group (margin rule and locked dimensions), the areas, the Dock size rules, the target
// and the final clamp.
#include "app/behaviours/auto_resize_geometry.h"

#include <cmath>

#include "core/displays/dock_clearance.h"

namespace app {

namespace {

// Plain fields keep the step-by-step arithmetic readable.
struct AutoResizeBox {
  double x = 0, y = 0, width = 0, height = 0;
};
AutoResizeBox autoResizeRect(const platform::Rect& r) { return {r.origin.x, r.origin.y, r.size.width, r.size.height}; }
platform::Rect autoResizeRect(const AutoResizeBox& r) { return {r.x, r.y, r.width, r.height}; }

bool autoResizeWithin1(double a, double b) { return std::fabs(a - b) < 1.0; }

AutoResizeBox autoResizeInset(const AutoResizeBox& r, double m) {
  return {r.x + m, r.y + m, r.width - 2 * m, r.height - 2 * m};
}

bool autoResizeEmpty(const AutoResizeBox& r) { return r.width <= 0 || r.height <= 0; }

// How an operation placed the window: which margin bit applies to it and what it fixed.
struct AutoResizeGroup {
  enum class Kind { Row, NoStrip, Other } kind = Kind::Other;
  int marginBit = 0;
  bool widthLocked = false, heightLocked = false;
};

bool autoResizeIn(int code, std::initializer_list<int> list) {
  for (int v : list)
    if (v == code) return true;
  return false;
}
bool autoResizeBetween(int code, int lo, int hi) { return code >= lo && code <= hi; }

AutoResizeGroup autoResizeGroupOf(int typeCode) {
  const int c = typeCode >= 1000 ? typeCode - 1000 : typeCode;
  using K = AutoResizeGroup::Kind;
  if (autoResizeIn(c, {1, 3, 5, 7, 9, 20, 35}) || autoResizeBetween(c, 61, 70) || autoResizeBetween(c, 201, 204) ||
      autoResizeBetween(c, 206, 209) || autoResizeBetween(c, 215, 219) || autoResizeBetween(c, 261, 270))
    return {K::Row, 1, true, true};
  if (autoResizeIn(c, {2, 8, 32, 33, 37, 38})) return {K::Row, 1, false, true};
  if (autoResizeIn(c, {4, 6, 31, 34, 36, 39}) || autoResizeBetween(c, 15, 19)) return {K::Row, 1, true, false};
  if (autoResizeIn(c, {10, 13, 14, 113, 114})) return {K::Row, 2, false, false};
  if (autoResizeBetween(c, 21, 29) || autoResizeIn(c, {122, 124, 126, 128})) return {K::Row, 4, false, false};
  if (autoResizeIn(c, {30}) || autoResizeBetween(c, 101, 104) || autoResizeBetween(c, 106, 109) ||
      autoResizeBetween(c, 115, 119) || autoResizeBetween(c, 161, 170))
    return {K::Row, 1, false, false};
  if (autoResizeBetween(c, 80, 83)) return {K::Row, 2, true, false};
  if (c == 210 || autoResizeBetween(c, 280, 283)) return {K::Row, 2, true, true};
  if (autoResizeIn(c, {40, 41, 43, 45, 47, 49, 55})) return {K::NoStrip, 0, true, true};
  if (autoResizeIn(c, {42, 48, 52, 53, 57, 58})) return {K::NoStrip, 0, false, true};
  if (autoResizeIn(c, {44, 46, 51, 54, 56, 59})) return {K::NoStrip, 0, true, false};
  if (c == 50) return {K::NoStrip, 0, false, false};
  return {};
}

double autoResizeStrip(const AutoResizeGeometryInput& in) {
  const AutoResizeBox S = autoResizeRect(in.screen);
  if (in.stageManagerMarginType < 1) return 0;
  int t = in.stageManagerMarginType, widthType = in.stageManagerMarginWidthType;
  double width = in.stageManagerMarginWidth;
  const std::string key =
      std::to_string(static_cast<long>(S.width)) + ":" + std::to_string(static_cast<long>(S.height));
  if (auto it = in.stageManagerMarginDisplayList.find(key); it != in.stageManagerMarginDisplayList.end()) {
    t = it->second.type;
    if (t == 10) {
      widthType = it->second.widthType;
      width = it->second.width;
    }
  }
  const bool dockLeft = in.dockOrientation == 3;
  double d = 0;
  if (t == 0) d = autoResizeRound(S.width * 0.05);
  else if (t == 2) d = autoResizeRound(S.width * 0.15);
  else if (t == 10) d = autoResizeRound(widthType == 1 ? S.width * width / 100.0 : width);
  else if (t == 11) d = dockLeft ? 47 : 51;
  else if (t == 12) d = dockLeft ? 83 : 87;
  else d = autoResizeRound(S.width * 0.10);
  return dockLeft ? -d : d;
}

// The area without margin, narrowed by the strip.
AutoResizeBox autoResizeNarrow(AutoResizeBox r, double d) {
  if (d > 0) {
    r.x += d;
    r.width -= d;
  } else if (d < 0) {
    r.width += d;
  }
  return r;
}

// The area with margin m, narrowed only by what of the strip exceeds the margin.
AutoResizeBox autoResizeNarrowWithMargin(AutoResizeBox r, double d, double m) {
  if (d > m) {
    r.x += d - m;
    r.width -= d - m;
  } else if (d < -m) {
    r.width -= -d - m;
  }
  return r;
}

}  // namespace

double autoResizeRound(double value) { return static_cast<double>(std::lround(static_cast<float>(value))); }

AutoResizeGeometry autoResizeTarget(const AutoResizeGeometryInput& in) {
  const AutoResizeBox W = autoResizeRect(in.window);
  const AutoResizeBox S = autoResizeRect(in.screen);
  const AutoResizeBox V = autoResizeRect(in.visible);
  const double m = in.margin;
  AutoResizeGeometry out;

  // 1. The Dock's side loses a point, so the window does not touch the Dock.
  const AutoResizeBox V1 =
      autoResizeRect(MyMethod::dockClearedRect(in.visible, MyMethod::dockClearanceSide(in.screen, in.visible)));

  // 2-5. The strip, the group and the areas.
  double d = autoResizeStrip(in);
  const AutoResizeGroup group = autoResizeGroupOf(in.typeCode);
  bool widthLocked = group.widthLocked, heightLocked = group.heightLocked;
  AutoResizeBox A, F;
  if (group.kind == AutoResizeGroup::Kind::Row) {
    if (in.marginEnableType & group.marginBit) A = autoResizeNarrowWithMargin(autoResizeInset(V, m), d, m);
    else A = autoResizeNarrow(V1, d);
  } else if (group.kind == AutoResizeGroup::Kind::NoStrip) {
    d = 0;
    A = V1;
  } else {
    A = in.stageManagerIgnoreMargin ? V1 : autoResizeNarrow(V1, d);
    if (in.marginEnableType & 2) {
      F = autoResizeInset(V, m);
      if (!in.stageManagerIgnoreMargin) F = autoResizeNarrowWithMargin(F, d, m);
    } else {
      F = A;
    }
    widthLocked = heightLocked = false;
    if (in.marginEnableType & 1) {
      double L = V.x + m, R = V.x + V.width - m;
      if (d > m) L = V.x + d;
      else if (d < -m) R = V.x + V.width + d;
      widthLocked = autoResizeWithin1(W.x, L) && autoResizeWithin1(W.x + W.width, R);
      heightLocked = autoResizeWithin1(W.y, V.y + m) && autoResizeWithin1(W.y + W.height, V.y + V.height - m);
    }
  }
  const AutoResizeBox Vs = autoResizeNarrow(V, d);
  out.strip = d;
  out.area = autoResizeRect(A);
  out.fullArea = autoResizeRect(F);

  // 6. Moving keeps the window inside the bounds and puts it at the area's edge.
  const AutoResizeBox Bh = in.stageManagerIgnoreMargin ? V : Vs;
  AutoResizeBox N = W;
  auto moveH = [&] {
    if (N.x + N.width > Bh.x + Bh.width) N.x = A.x + A.width - N.width;
    if (Bh.x > N.x) N.x = A.x;
  };
  auto moveV = [&] {
    if (N.y + N.height > V.y + V.height) N.y = A.y + A.height - N.height;
    if (V.y > N.y) N.y = A.y;
  };

  // 7. An automatically hidden Dock still takes its size along its edge.
  bool widthRule = false, heightRule = false;
  if (in.dockSize.width != 0 || in.dockSize.height != 0) {
    if (in.trigger == 1) {
      widthRule = in.dockOrientation == 3 || in.dockOrientation == 4;
      heightRule = in.dockOrientation == 2;
    } else {
      const AutoResizeBox D = autoResizeRect(in.dockRect);
      widthRule = D.height > 0 && (autoResizeWithin1(D.x, S.x) || autoResizeWithin1(D.x + D.width, S.x + S.width));
      heightRule = D.width > 0 && autoResizeWithin1(D.y + D.height, S.y + S.height);
    }
  }

  // 8. The target.
  const AutoResizeBox& stretch = autoResizeEmpty(F) ? A : F;
  if (in.notResize || in.notResizable) {
    moveH();
    moveV();
  } else {
    if (!in.resizeWidth || widthLocked) {
      moveH();
    } else {
      double base = (in.typeCode == 0 && in.stageManagerIgnoreMargin) ? V.width : Vs.width;
      if (widthRule) base -= in.dockSize.width;
      if (W.width >= autoResizeRound(base * in.widthScale)) {
        N.x = stretch.x;
        N.width = stretch.width;
        out.usedFullArea = !autoResizeEmpty(F);
      } else {
        moveH();
      }
    }
    if (!in.resizeHeight || heightLocked) {
      moveV();
    } else {
      double base = V.height;
      if (heightRule) base -= in.dockSize.height;
      if (W.height >= autoResizeRound(base * in.heightScale)) {
        N.y = stretch.y;
        N.height = stretch.height;
        out.usedFullArea = out.usedFullArea || !autoResizeEmpty(F);
      } else {
        moveV();
      }
    }
  }

  // 9. Never past the visible frame.
  if (N.x + N.width > V.x + V.width) N.x = V.x + V.width - N.width;
  if (V.x > N.x) N.x = V.x;
  if (N.y + N.height > V.y + V.height) N.y = V.y + V.height - N.height;
  if (V.y > N.y) N.y = V.y;
  out.target = autoResizeRect(N);
  return out;
}

}  // namespace app

#include "features/window_operation/engine/display_move.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/geometry/target_rect.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

bool displayMoveRectsMatch(const Rect& a, const Rect& b) { return MyMethod::rectsNearlyEqual(a, b, 1.0, 1.0); }
double displayMoveRight(const Rect& r) { return r.origin.x + r.size.width; }
double displayMoveBottom(const Rect& r) { return r.origin.y + r.size.height; }

// Brings one axis of a frame inside [lo, lo + extent]: the far edge first, then the near edge.
double displayMoveKeepInside(double x, double width, double lo, double extent) {
  if (x + width > lo + extent) return std::max(lo, lo + extent - width);
  return std::max(x, lo);
}

struct DisplayMoveAnchorRow {
  DisplayMoveAnchor anchor;
  std::vector<std::int64_t> types;
};
// clang-format off
const DisplayMoveAnchorRow kDisplayMoveAnchors[] = {
    {{-1, -1}, {1, 21, 41, 61, 67, 101, 161, 167, 201, 261, 267}},
    {{ 0, -1}, {2, 22, 32, 42, 52, 62, 102, 122, 162, 202, 262}},
    {{ 1, -1}, {3, 23, 43, 63, 68, 103, 163, 168, 203, 263, 268}},
    {{-1,  0}, {4, 15, 18, 24, 34, 44, 54, 104, 115, 118, 124, 204, 215, 218}},
    {{ 1,  0}, {6, 17, 19, 26, 36, 46, 56, 106, 117, 119, 126, 206, 217, 219}},
    {{-1,  1}, {7, 27, 47, 64, 69, 107, 164, 169, 207, 264, 269}},
    {{ 0,  1}, {8, 28, 38, 48, 58, 65, 108, 128, 165, 208, 265}},
    {{ 1,  1}, {9, 29, 49, 66, 70, 109, 166, 170, 209, 266, 270}},
};
// clang-format on

// One axis of a carried placement: the distance to the anchored edge (or of the centre to the
// centre) scaled by the ratio of the two visible extents.
double carriedCoordinate(int anchor, double b, double bExtent, double bv, double bvExtent, double v, double vExtent) {
  const double scale = vExtent / bvExtent;
  double value = 0;
  if (anchor < 0) {
    value = v + (b - bv) * scale;
  } else if (anchor > 0) {
    value = v + vExtent + ((b + bExtent) - (bv + bvExtent)) * scale - bExtent;
  } else {
    value = v + vExtent / 2 + ((b + bExtent / 2) - (bv + bvExtent / 2)) * scale - bExtent / 2;
  }
  return roundSingle(value);
}

std::int64_t displayMoveMemoryInteger(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : it->second.toInt();
}
bool displayMoveMemoryBool(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it != d.end() && it->second.toBool();
}

}  // namespace

int displayMoveCodeForMenuTag(std::int64_t tag) {
  switch (tag) {
    case 115: return kDisplayMoveNext;
    case 116: return kDisplayMoveNextMaximize;
    case 117: return kDisplayMovePrevious;
    case 118: return kDisplayMovePreviousMaximize;
    case 140: return kDisplayMoveNextCenter;
    case 141: return kDisplayMovePreviousCenter;
    default: return 0;
  }
}

int displayMoveCodeForIdentifier(const std::string& identifier) {
  static const std::array<std::pair<const char*, int>, 6> kIdentifiers = {{
      {"Zentile.hotkey.windowOperationNext", kDisplayMoveNext},
      {"Zentile.hotkey.windowOperationPrevious", kDisplayMovePrevious},
      {"Zentile.hotkey.windowOperationNextMaximize", kDisplayMoveNextMaximize},
      {"Zentile.hotkey.windowOperationPreviousMaximize", kDisplayMovePreviousMaximize},
      {"Zentile.hotkey.windowOperationNextMoveCenter", kDisplayMoveNextCenter},
      {"Zentile.hotkey.windowOperationPreviousMoveCenter", kDisplayMovePreviousCenter},
  }};
  for (const auto& [name, code] : kIdentifiers) {
    if (identifier == name) return code;
  }
  return 0;
}

bool isDisplayMoveCode(std::int64_t code) {
  switch (code) {
    case kDisplayMoveNext:
    case kDisplayMovePrevious:
    case kDisplayMoveNextMaximize:
    case kDisplayMovePreviousMaximize:
    case kDisplayMoveNextRelative:
    case kDisplayMovePreviousRelative:
    case kDisplayMoveNextCenter:
    case kDisplayMovePreviousCenter: return true;
    default: return false;
  }
}

std::optional<std::size_t> displayMoveTargetIndex(const std::vector<ScreenRecord>& list, std::size_t from, int code,
                                                  bool accessory) {
  const std::size_t n = list.size();
  if (from >= n) return std::nullopt;
  const bool forward = code == kDisplayMoveNext || code == kDisplayMoveNextMaximize ||
                       code == kDisplayMoveNextRelative || code == kDisplayMoveNextCenter;
  const bool backward = code == kDisplayMovePrevious || code == kDisplayMovePreviousMaximize ||
                        code == kDisplayMovePreviousRelative || code == kDisplayMovePreviousCenter;
  if (!forward && !backward) return std::nullopt;
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i = forward ? (from + k) % n : (from + n - k % n) % n;
    if (!spaceAdmitsWindow(list[i].spaceType, accessory)) continue;
    if (list[i].screenID == list[from].screenID) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

Point displayMoveCentredOrigin(Size size, const Rect& m, const Rect& v, Point offset, double shift) {
  double x = floorSingle(shift + offset.x + m.origin.x + m.size.width / 2 - size.width / 2);
  double y = floorSingle(offset.y + m.origin.y + m.size.height / 2 - size.height / 2);
  if (displayMoveRight(m) < x + size.width) x = displayMoveRight(m) - size.width;
  x = std::max(m.origin.x, x);
  x = std::max(v.origin.x, x);
  y = std::max(v.origin.y, y);
  return Point{x, y};
}

namespace {

// The common end of centre and relative moves.
Rect displayMoveFitToVisible(Rect frame, const Rect& v, bool resizable) {
  if (resizable) {
    frame.size.width = std::min(frame.size.width, v.size.width);
    frame.size.height = std::min(frame.size.height, v.size.height);
  }
  frame.origin.x = std::max(v.origin.x, frame.origin.x);
  frame.origin.y = std::max(v.origin.y, frame.origin.y);
  return frame;
}

}  // namespace

Rect displayMoveCentreFrame(const Rect& w, const Rect& m, const Rect& v, Point offset, double shift, bool resizable) {
  double x = floorSingle(shift + offset.x + m.origin.x + m.size.width / 2 - w.size.width / 2);
  const double y = floorSingle(offset.y + m.origin.y + m.size.height / 2 - w.size.height / 2);
  if (x + w.size.width > displayMoveRight(m)) x = displayMoveRight(m) - w.size.width;
  if (x < v.origin.x) x = v.origin.x;
  return displayMoveFitToVisible(Rect(x, y, w.size.width, w.size.height), v, resizable);
}

std::optional<Rect> displayMoveRelativeFrame(const Rect& w, const Rect& sv, const Rect& v, bool resizable) {
  if (!isUsableArea(sv)) return std::nullopt;
  const double x = carriedCoordinate(0, w.origin.x, w.size.width, sv.origin.x, sv.size.width, v.origin.x, v.size.width);
  const double y =
      carriedCoordinate(0, w.origin.y, w.size.height, sv.origin.y, sv.size.height, v.origin.y, v.size.height);
  return displayMoveFitToVisible(Rect(x, y, w.size.width, w.size.height), v, resizable);
}

DisplayMoveAnchor displayMoveAnchor(std::int64_t type) {
  for (const DisplayMoveAnchorRow& row : kDisplayMoveAnchors) {
    if (std::find(row.types.begin(), row.types.end(), type) != row.types.end()) return row.anchor;
  }
  return {};
}

std::optional<PlainDisplayMovePlacement> plainDisplayMovePlacement(const PlainDisplayMoveInput& in) {
  const Rect& t = in.targetScreenRect;
  const Rect& v = in.targetVisibleScreenRect;
  const Rect& m = in.marginRect;
  const std::string id = std::to_string(in.targetScreenID);
  PlainDisplayMovePlacement out;

  // The frame it had when it last left the target display.
  if (in.memory && in.memory->count("rect" + id)) {
    const PlistDictionary& d = *in.memory;
    const Rect was = recordRect(d, "screenRect" + id);
    Rect r = recordRect(d, "rect" + id);
    out.type = displayMoveMemoryInteger(d, "type" + id);
    out.manual = displayMoveMemoryBool(d, "manual" + id);
    if (!MyMethod::pointsNearlyEqual(was.origin, t.origin, 1.0)) {
      r.origin.x += t.origin.x - was.origin.x;  // the display moved since
      r.origin.y += t.origin.y - was.origin.y;
    }
    if (std::abs(was.size.width - t.size.width) >= 1) {
      if (in.resizable && r.size.width > v.size.width) r.size.width = v.size.width;
      if (displayMoveRight(r) > displayMoveRight(m)) {
        r.origin.x = std::max(m.origin.x, displayMoveRight(m) - r.size.width);
      } else if (r.origin.x < m.origin.x) {
        r.origin.x = m.origin.x;
      }
    }
    if (std::abs(was.size.height - t.size.height) >= 1) {
      if (in.resizable) r.size.height = std::min(r.size.height, v.size.height);
      if (displayMoveBottom(r) > displayMoveBottom(m)) {
        r.origin.y = std::max(m.origin.y, displayMoveBottom(m) - r.size.height);
      } else if (r.origin.y < m.origin.y) {
        r.origin.y = m.origin.y;
      }
    }
    if (!platform::rectIsEmpty(r)) {
      out.frame = r;
      out.remembered = true;
      return out;
    }
    out.type = 0;
    out.manual = false;
  }

  // Carried over from the frame before the first of a run of moves.
  Rect b = in.window;
  Rect bv = in.visibleScreenRect;
  if (in.memory && displayMoveRectsMatch(recordRect(*in.memory, "afterRect"), in.window)) {
    const Rect base = recordRect(*in.memory, "rect");
    const Rect baseVisible = recordRect(*in.memory, "visibleScreenRect");
    // A record without its base keeps the window's own frame; without the base's visible frame the
    // current display's stands in for it.
    if (!platform::rectIsEmpty(base)) b = base;
    if (isUsableArea(baseVisible)) bv = baseVisible;
  }
  if (!isUsableArea(bv)) return std::nullopt;
  out.type = in.historyType.value_or(0);
  out.manual = out.type > 0;
  const DisplayMoveAnchor anchor = displayMoveAnchor(out.type);
  Rect f(carriedCoordinate(anchor.horizontal, b.origin.x, b.size.width, bv.origin.x, bv.size.width, v.origin.x,
                           v.size.width),
         carriedCoordinate(anchor.vertical, b.origin.y, b.size.height, bv.origin.y, bv.size.height, v.origin.y,
                           v.size.height),
         b.size.width, b.size.height);
  if (in.resizable) {
    f.size.width = std::min(f.size.width, v.size.width);
    f.size.height = std::min(f.size.height, v.size.height);
  }
  f.origin.x = displayMoveKeepInside(f.origin.x, f.size.width, m.origin.x, m.size.width);
  f.origin.y = displayMoveKeepInside(f.origin.y, f.size.height, m.origin.y, m.size.height);
  out.frame = f;
  return out;
}

}  // namespace WindowOperation

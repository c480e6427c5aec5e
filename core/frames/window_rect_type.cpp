#include "core/frames/window_rect_type.h"

#include <cmath>

namespace MyMethod {

namespace {

bool touches(double a, double b) { return std::fabs(a - b) < 1.0; }

enum Edge : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

// The anchored edges of a reduced code (1-283); 0 when it anchors nothing.
unsigned anchoredEdges(int code) {
  switch (code) {
    case 4: case 15: case 18: case 24: case 34: case 44: case 54: case 81: case 104: case 115:
    case 118: case 124: case 204: case 215: case 218: case 281:
      return kLeft;
    case 6: case 17: case 19: case 26: case 36: case 46: case 56: case 83: case 106: case 117:
    case 119: case 126: case 206: case 217: case 219: case 283:
      return kRight;
    case 2: case 22: case 32: case 42: case 52: case 62: case 102: case 122: case 162: case 202:
    case 262:
      return kTop;
    case 8: case 28: case 38: case 48: case 58: case 65: case 108: case 128: case 165: case 208:
    case 265:
      return kBottom;
    case 1: case 21: case 41: case 61: case 67: case 101: case 161: case 167: case 201: case 261:
    case 267:
      return kLeft | kTop;
    case 3: case 23: case 43: case 63: case 68: case 103: case 163: case 168: case 203: case 263:
    case 268:
      return kRight | kTop;
    case 7: case 27: case 47: case 64: case 69: case 107: case 164: case 169: case 207: case 264:
    case 269:
      return kLeft | kBottom;
    case 9: case 29: case 49: case 66: case 70: case 109: case 166: case 170: case 209: case 266:
    case 270:
      return kRight | kBottom;
    case 13: case 16: case 31: case 39: case 51: case 59: case 80: case 82: case 216: case 280:
    case 282:
      return kTop | kBottom;
    case 14: case 33: case 37: case 53: case 57:
      return kLeft | kRight;
    default:
      return 0;
  }
}

}  // namespace

int windowRectType(const platform::Rect& w, const platform::Rect& d, bool ignoreMargin) {
  const bool l = touches(w.origin.x, d.origin.x);
  const bool t = touches(w.origin.y, d.origin.y);
  const bool r = touches(w.origin.x + w.size.width, d.origin.x + d.size.width);
  const bool b = touches(w.origin.y + w.size.height, d.origin.y + d.size.height);
  const bool full = touches(w.size.width, d.size.width) && touches(w.size.height, d.size.height);

  // First match wins, in this order.
  const int code = [&] {
    if (l && t) {
      if (full) return 30;
      if (r) return 2;
      if (b) return 4;
    }
    if (r && t && b) return 6;
    if (l) {
      if (b && r) return 8;
      if (t) return 1;
    }
    if (r && t) return 3;
    if (l && b) return 7;
    if (r && b) return 9;
    if (t) return b ? 31 : (l && r) ? 33 : 32;
    if (l && r) return 33;
    if (l) return 34;
    if (r) return 36;
    if (b) return 38;
    return 20;
  }();

  if (!ignoreMargin) return code;
  return code < 10 ? code + 40 : code + 20;
}

bool windowRectTypeEqualRects(int code, const platform::Rect& a, const platform::Rect& b) {
  if (code >= 1000) code -= 1000;
  if (code < 1 || code > 283) return false;
  const unsigned edges = anchoredEdges(code);
  if (edges == 0) return false;
  if ((edges & kLeft) && !touches(a.origin.x, b.origin.x)) return false;
  if ((edges & kRight) && !touches(a.origin.x + a.size.width, b.origin.x + b.size.width)) return false;
  if ((edges & kTop) && !touches(a.origin.y, b.origin.y)) return false;
  if ((edges & kBottom) && !touches(a.origin.y + a.size.height, b.origin.y + b.size.height)) return false;
  return true;
}

}  // namespace MyMethod

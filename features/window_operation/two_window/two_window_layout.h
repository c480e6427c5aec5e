// two_window_layout.h: where the two-window operations put the focused window and the window behind
// it: the two halves of the working area, side by side (codes 1 and 11) or one above the other
// (codes 2 and 12), each window resized into its half (codes 1 and 2, when it can be resized) or
// only moved there. A window larger than its half pushes the other half back, never below a tenth
// of the visible frame; two moved windows are drawn a little towards each other. Pure; any thread.
// Rects in the accessibility interface's top-left space.
#pragma once

#include <cstdint>
#include <optional>

#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/geometry/geometry_settings.h"
#include "platform/geometry.h"

namespace WindowOperation {

// The operation codes and their menu tags.
inline constexpr int kTwoWindowLeftRight = 1;
inline constexpr int kTwoWindowTopBottom = 2;
inline constexpr int kTwoWindowMoveLeftRight = 11;
inline constexpr int kTwoWindowMoveTopBottom = 12;
// One of the four codes above.
bool isTwoWindowCode(int code);
// The code of a menu item's tag (111, 112, 138, 139); 0 for any other tag.
int twoWindowCodeForMenuTag(std::int64_t tag);
// The code of a hot-key identifier; 0 for any other identifier.
int twoWindowCodeForHotKey(const char* identifier);

// The number a first window placed fresh by `code` is recorded with: 4 or 2 when it is resized,
// 104 or 102 when it is moved.
std::uint64_t twoWindowExpectedNumber(int code, bool resizable);

struct TwoWindowLayoutInput {
  int code = 0;
  bool swap = false;  // the first window goes into the second half and the second into the first
  platform::Rect firstRect;
  bool firstResizable = false;
  std::optional<platform::Rect> secondRect;  // none: no window behind
  bool secondResizable = false;
  platform::Rect visibleRect;  // V
  MarginRect margin;           // M, d, c
  OperationGeometrySettings settings;
};

// How one window is placed: resized by the engine with `number` (and `area` when its half changed,
// else the zero rect), or moved to `origin` and recorded with `number`.
struct TwoWindowPlacement {
  bool resize = false;
  std::uint64_t number = 0;
  platform::Point origin;
  platform::Rect area;
};

struct TwoWindowLayout {
  platform::Rect h1, h2;  // the first and second half of the working area
  platform::Rect a1, a2;  // the halves the first and second window get, after giving way
  bool swap = false;      // a2 is the first half
  TwoWindowPlacement first;
  std::optional<TwoWindowPlacement> second;
};

// Nothing for a code other than 1, 2, 11, 12, or when the working area holds no halves.
std::optional<TwoWindowLayout> twoWindowLayout(const TwoWindowLayoutInput& in);

// The second window's half once the first window took size `firstSize` instead of its half's
// (a minimum or maximum size): grown or shrunk by the difference, kept between a tenth and nine
// tenths of the visible frame. Nothing when less than a point would change.
std::optional<platform::Rect> twoWindowRefitArea(const TwoWindowLayout& layout, int code,
                                                 const platform::Size& firstSize, const platform::Rect& visibleRect);

}  // namespace WindowOperation

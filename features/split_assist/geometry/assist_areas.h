// assist_areas.h: the split assist's areas as pure functions of numbers: the narrowest third column
// and lowest free row it offers, whether a side area can hold thirds, the free area beyond one side
// of a placed window (AssistEdgeRecord), the sides a window's last operation leaves, the margin
// rectangle the assist measures in and the operations that would fill the room beside a rectangle.
//
// Every rectangle is in top-left coordinates (y grows downwards). Any thread; nothing is stored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/window_operation/geometry/move_position.h"
#include "platform/geometry.h"

namespace split_assist {

using platform::Point;
using platform::Rect;
using WindowOperation::AssistPlacedWindow;

// The settings the assist's geometry reads, as plain values.
struct AssistSettings {
  bool thirds = true;       // FlagWindowOperationAssistThirds
  bool halfThirds = false;  // FlagWindowOperationAssistHalfThirds
  bool quarters = true;     // FlagWindowOperationAssistQuarters
  // WindowOperationThirdLeftValue and WindowOperationThirdRightValue: percent, single precision.
  double thirdLeftValue = static_cast<double>(33.33f);
  double thirdRightValue = static_cast<double>(33.33f);
};

// What the target rectangles are measured against: the margin rectangle M and padding p of the
// open assist, the windows it placed so far and the engine's frame of an operation number in M.
struct AssistGeometry {
  Rect margin;
  double padding = 0;
  std::vector<AssistPlacedWindow> placed;  // in placement order
  // The engine's frame of operation n in M; unset, every frame is the zero rectangle.
  std::function<Rect(std::uint64_t)> engine;
  AssistSettings settings;

  Rect engineRect(std::uint64_t number) const { return engine ? engine(number) : Rect(); }
  // The narrowest third column (operation 15, 16 or 17) and the lowest row above (2) or below
  // (any other number) the assist offers in M.
  double minW(int number) const;
  double minH(int number) const;
};

// Whether a rectangle is empty in the assist's sense: no positive width or height.
inline bool assistRectEmpty(const Rect& r) { return !(r.size.width > 0) || !(r.size.height > 0); }

// The width of the outer (15 left, 17 right) or centre (any other) column of a three-column split
// of M.w + 2p, the outer share capped at 20 %, less 2p, at most 480. 1440 wide, p 5, 33.33 %: 280.
double assistThirdMinWidth(int number, const Rect& margin, double padding, double thirdLeftValue,
                           double thirdRightValue);

// Whether the room beside `rect` can hold two third columns: on its left side (`leftSide`, the
// window placed on the right) or its right side.
bool assistOppositeThird(bool leftSide, const Rect& rect, const AssistGeometry& geometry);

// One free area: the side the placed window occupies (1 left, 2 right, 3 top, 4 bottom), the
// window's frame clipped to M on the three sides away from the area, and its thirds flags (bit
// value 1: thirds offered, 2: the window stands on the thirds grid), one copy per half of the area.
struct AssistEdgeRecord {
  int edge = 0;
  Rect rect;
  int third1 = 0, third2 = 0;
  Rect executedRect1, executedRect2;  // parts filled since the assist opened
  bool altWidth = false, altHeight = false;
  bool operator==(const AssistEdgeRecord&) const = default;
};

// A free area with its share of M across the split (callers sort by it, largest first).
struct AssistEdgeResult {
  AssistEdgeRecord dict;
  double size = 0;
};

// The free area beyond the side a side number names (4, 15, 18 left; 6, 17, 19 right; 2 top; 8
// bottom; each also + 100 and + 200), for a window at `windowRect` in M; `afterRect` and `typeRect`
// are the window's frame after its last operation and that operation's standard frame (both
// empty when its restore history has none). Nothing when the number names no side or there is no
// room beyond it.
std::optional<AssistEdgeResult> assistEdgeDict(std::uint64_t sideNumber, const Rect& windowRect, const Rect& afterRect,
                                               const Rect& typeRect, const AssistGeometry& geometry);

// The four side numbers (top, left, right, bottom) a window's last operation `type` leaves; 2, 4,
// 6, 8 for a type that names no part of the screen.
struct AssistSideNumbers {
  std::uint64_t top = 2, left = 4, right = 6, bottom = 8;
  bool operator==(const AssistSideNumbers&) const = default;
};
AssistSideNumbers assistSideNumbersForType(std::int64_t type);

// The rectangle the assist measures in, from the display's frame and visible frame: the margin
// setting's inset, or without it a one-point trim on the Dock's side; then the Stage Manager strip
// (`stageManagerMargin` > 0 on the left, < 0 on the right). The deltas shift the panels' centres.
struct AssistMarginInput {
  Rect screenRect, visibleScreenRect;
  bool marginOn = false;
  double margin = 0;
  double stageManagerMargin = 0;
  bool stageManagerFixCenter = false;
};
struct AssistMargin {
  Rect rect;
  Point marginDelta;
  double stageManagerMarginDelta = 0;
};
AssistMargin assistMarginRect(const AssistMarginInput& in);

// The operations whose area holds a window placed by `number` (4 for a left half, 4 then 2 for a
// top-left quarter, ...), with the family of `number` (+100, +200); empty for a preset (35), whose
// caller asks assistNumbersBesideRect instead.
std::vector<std::uint64_t> assistNumbersForPlacedOperation(std::uint64_t number);

// The operations that would fill the room beside a preset's frame R, for a window placed at A in
// V: 2 (below), 4 (right), 6 (left), 8 (above), each with the share of V it leaves, largest first.
struct AssistBesideNumber {
  std::uint64_t number = 0;
  double size = 0;
};
std::vector<AssistBesideNumber> assistNumbersBesideRect(const Rect& presetRect, const Rect& placedRect,
                                                        const AssistGeometry& geometry);

}  // namespace split_assist

// snap_rules.h: the window snap's decisions that follow from numbers alone: how a drag starts (a
// move or one side), which display the pointer is on, the zone of that display it touches, the
// segment of a side, and the operation a side drag or a release asks for. Pure; any thread.
//
// Geometry is in screen coordinates (origin bottom left, y up) unless a name says top-left.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// Drag kinds ("snapType"): the window moves, or one side is dragged to resize it.
enum SnapDragKind : int {
  kSnapDragNone = 0,
  kSnapDragMove = 1,
  kSnapDragTop = 2,
  kSnapDragLeft = 3,
  kSnapDragBottom = 4,
  kSnapDragRight = 5
};

struct SnapDragStart {
  int kind = kSnapDragNone;
  bool resizing = false;  // a resize that is no side drag: the rest of the drag is ignored
};

// The start check of a drag: `pressed` is the frame at the press, `now` the present one, `point` the
// press (all top-left). `sideDrags`: side drags may start (maximising along a side or tracking on).
SnapDragStart snapDragStart(const platform::Rect& pressed, const platform::Rect& now, platform::Point point,
                            bool sideDrags);

// The frame a moved window had at the press (top-left), taken back by the press's "delta" (the
// pointer's lead over the press event) to `corrected`, checked against `after`, the frame the last
// operation gave it: within the delta and 2 pt of it with its size, the window still stands there;
// otherwise an axis on which only the uncorrected `pressed` frame meets an edge of `after` keeps
// `pressed`'s origin. An empty `after` changes nothing.
platform::Rect snapCorrectedStartRect(const platform::Rect& corrected, const platform::Rect& pressed,
                                      const platform::Rect& after, platform::Point delta);

// The drag-away restore: whether a window placed by operation `type` (less 1000 when 1000 or more)
// gets its earlier size back when it is dragged away. Free-form, custom, preset, restore and zoom
// placements do not.
bool snapRestoreAcceptsType(std::int64_t type);
// Whether the window still stands where the operation put it: its drag frame `drag` (or the
// uncorrected `dragBeforeCorrection`, when not empty) equals the operation's frame `after` within
// 2 pt, or the edges operation `type` anchors still meet `after` and the margin rectangle `margin`.
bool snapRestoreWindowInPlace(std::int64_t type, const platform::Rect& drag, const platform::Rect& dragBeforeCorrection,
                              const platform::Rect& after, const platform::Rect& margin);
// Where a restored window goes so the pointer stays on it: `pressed` is the pointer at the drag's
// start and `pointer` now, `before` the frame before the restore and `restored` after it, `visible`
// the display's visible frame (all top-left). The pointer keeps its relative horizontal place and,
// grabbed within 50 pt of the top, its distance from the top; kept inside the visible frame but
// at its bottom.
platform::Point snapRestoreFollowPointer(platform::Point pressed, platform::Point pointer, const platform::Rect& before,
                                         const platform::Rect& restored, const platform::Rect& visible);

// The display under the pointer: the first frame that holds it, else the first that holds it once
// grown by 1 pt (the rim). Nothing when none does.
struct SnapScreenHit {
  std::size_t index = 0;
  bool rim = false;
};
std::optional<SnapScreenHit> snapScreenUnderPointer(const std::vector<platform::Rect>& frames, platform::Point pointer);

// Which sides of display `index` touch another display (a 10 pt strip beyond the side meets it).
struct SnapNeighbours {
  bool above = false, left = false, right = false, below = false;
};
SnapNeighbours snapNeighbours(const std::vector<platform::Rect>& frames, std::size_t index);

struct SnapZoneInput {
  platform::Rect frame;  // the display's frame
  SnapNeighbours neighbours;
  int kind = kSnapDragMove;
  double menuBarHeight = 24;  // a side's zone is this thick when another display lies beyond it
  double cornerLength = 25;   // the arms of a corner (moves only)
  bool rim = false;           // the pointer lies just outside the display: every zone grows by 1 pt
};
// The target code of the zone under the pointer (1-4 sides, 5-8 corners, 0 none). A side drag only
// reaches the side it drags.
int snapZoneCode(const SnapZoneInput& in, platform::Point pointer);

// Whether another display lies beyond a side or corner code (a corner: beyond either of its sides).
bool snapNeighbourBeyond(int code, const SnapNeighbours& n);

// Divides a side code (1-4) by the side's type (1 halves, 2 thirds, other: whole) at the pointer's
// place along it; any other code is kept.
int snapSegmentCode(int code, int sideType, const platform::Rect& frame, platform::Point pointer);
// The side a half or a third lies on (9-16, 32-43); other codes are kept.
int snapSideOfSegment(int code);

// Whether a side drag's pointer (top-left) stays 15 pt inside both ends of the dragged side of the
// frame at the start (top-left).
bool snapSideDragInSpan(int kind, const platform::Rect& startRect, platform::Point pointer);
// The operation of a side drag ending on a target: 13 maximise vertically for the top side on the
// top and the bottom side on the bottom, 14 maximise horizontally for left on left and right on
// right; 0 otherwise or for a window that cannot be resized.
std::uint64_t snapSideDragOperation(int kind, int code, bool resizable);

// What the assignment of a target asks for on release: an operation number, a preset ("presetAllID")
// or nothing. 500 takes the first item of the snap bar's list.
struct SnapAssignedOperation {
  std::uint64_t number = 0;            // 0: nothing
  std::optional<std::int64_t> preset;  // set for a preset; number is then 35
};
SnapAssignedOperation snapAssignedOperation(std::int64_t assignment, const platform::PlistArray& barList);

// The split assist after a snap: the side whose edge codes place it along the display's edge after
// operation `number` (a row covers the number, +100 and +200): 1 left, 2 right, 3 top, 4 bottom, 0
// none; and whether the release's edge code lies in that group.
int snapAssistEdgeGroup(std::uint64_t number);
bool snapAssistAlongDisplayEdge(std::uint64_t number, int edgeCode);

// The Space move: whether a target code lies on a display's left or right side (a side, its halves,
// thirds or segments), where the Function key arms the move.
bool snapMoveSpaceSide(std::int64_t code);

// Which switch the armed Space move makes at the left (code 1) or right (2) side, given the
// display's desktops in order (id64 and spaceIndex) and the current one: kSwitch with
// hotKeyMoveSpace's arguments, kDisarm when there is no neighbour to go to, kKeepArmed at the first
// or last desktop without cycling.
struct SnapSpaceMove {
  enum Kind { kDisarm, kKeepArmed, kSwitch } kind = kDisarm;
  std::int32_t desktop = 0;
  bool left = false, right = false;
  bool operator==(const SnapSpaceMove&) const = default;
};
struct SnapDesktop {
  std::int64_t id64 = 0;
  std::int32_t spaceIndex = 0;
};
SnapSpaceMove snapSpaceMove(const std::vector<SnapDesktop>& desktops, std::int64_t current, int code, bool cycle);

}  // namespace WindowOperation

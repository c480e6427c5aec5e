// snap_tracking_rules.h: the numbers behind adjacent-window tracking, where windows tiled beside a
// window follow one of its sides while the user drags that side: the areas a drag works in, the
// position codes of the dragged window and of its neighbours, which neighbours may follow, the
// frame a neighbour takes for a given frame of the dragged window, and when a neighbour is caught by
// the moving side. Pure; any thread.
//
// All rectangles are top-left (origin at the top left of the primary display, y down).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace WindowOperation {

// No frame at all: a width or height of zero or less (a facing edge that passed the far edge).
bool trackingRectEmpty(const platform::Rect& r);

// The visible frame pulled in by 1 pt on the Dock's side (left, else right, else bottom when the
// display and its visible frame differ there by more than 10 pt).
platform::Rect trackingDockVisibleRect(const platform::Rect& screen, const platform::Rect& visible);
// The visible frame less the margin (when on) and the Stage Manager strip (`stageManager` > 0 at the
// left, < 0 at the right); `dock` stands in for it without a margin.
platform::Rect trackingMarginRect(const platform::Rect& visible, const platform::Rect& dock, bool marginOn,
                                  double margin, double stageManager);
// Padding in points: the setting when on, else 0.5 (neighbours then keep 1 pt apart).
inline double trackingPadding(bool paddingOn, double padding) { return paddingOn ? padding : 0.5; }

// The position code of the dragged window `w` in `area` for a drag of side `snapType` (2 top,
// 3 left, 4 bottom, 5 right): 1-9 grid cells, 11-19 the area's edges it keeps touching, 0 none.
int trackingDraggedCode(int snapType, const platform::Rect& w, const platform::Rect& area, double tolerance = 2.0);
// The position code of a neighbour (1-9, 31-39); `sameSide`: it lies on the dragged window's side
// of the dragged edge, and is classified as for the opposite side.
int trackingNeighbourCode(int snapType, const platform::Rect& w, const platform::Rect& area, bool sameSide,
                          double tolerance = 2.0);
// Whether tracking runs for a dragged window of code `code`.
bool trackingDraggedCodeAllowed(int snapType, int code);

// How a neighbour relates to the dragged side.
enum class TrackingRelation { InLine, InLineOtherSide, Adjacent, AdjacentOtherSide, Parallel, ParallelOtherSide };
// Whether a neighbour of code `code` (its twins 41-49 and 51-59 included) may follow in that
// relation to a dragged window of code `dragged`.
bool trackingCodeAccepted(int snapType, TrackingRelation relation, int dragged, int code);
// An in-line neighbour lying mostly beyond an end of the dragged window where the dragged window's
// code does not anchor it: it follows, but after the others.
bool trackingInvalidMark(int snapType, int dragged, const platform::Rect& w, const platform::Rect& b);
// A parallel neighbour on the other side whose code keeps it in place loses its other-side mark.
bool trackingParallelDropsOtherSide(int snapType, int code);

// The frame a neighbour of position code `type`, recorded at `t`, takes for the dragged window's
// frame `w`: facing `w` at twice the padding (not parallel), or sharing its dragged side (parallel)
// or both its sides on that axis (parallel on the other side); its other edges keep `t`'s or take
// the area's (`margin` for codes below 40, `dock` from 40). A code the case does not accept gives `t`.
platform::Rect trackingRect(int snapType, int type, const platform::Rect& t, bool parallel, bool otherSide,
                            const platform::Rect& w, const platform::Rect& dock, const platform::Rect& margin,
                            double padding);
// The size test: `r` when at least `minSize` of it lies inside `visible` across the drag, else an
// empty rectangle.
platform::Rect trackingRectSized(int snapType, const platform::Rect& r, const platform::Rect& visible, double minSize);

// ---- catching during the drag

// Tracking edge codes of a neighbour's panel: 1 left, 2 right, 3 top, 4 bottom; 5-8 two edges.
struct TrackingRoles {
  bool adjacent = false;
  bool parallel = false;
};
struct TrackingCatch {
  bool caught = false;
  TrackingRoles roles;  // what is left after the catch
  int edge = 0;         // the edge code to show from now on (0: unchanged)
};
// Whether the dragged side, at `pointer` (the coordinate across the side) with the dragged window
// now at `r` and at `start` when the drag began, has reached a neighbour recorded at `c`.
TrackingCatch trackingCatchTest(int snapType, const platform::Rect& r, double pointer, const platform::Rect& start,
                                const platform::Rect& c, TrackingRoles roles, double padding);
// The edge a neighbour with a two-edge mark keeps when another neighbour in its band was caught in
// `caughtAdjacent` (else parallel) role; 0 leaves it unchanged.
int trackingHandOverEdge(bool caughtAdjacent, int edge, int snapType);

// ---- finding the neighbours at the start of a drag

struct TrackingWindow {
  std::int32_t pid = 0;
  std::uint32_t number = 0;
  int layer = 0;
  platform::Rect frame;
  std::vector<std::uint32_t> group;  // the window and the windows attached to it (empty: itself)
  // Where the last operation laid it out, from its restore history (empty: none) and its type.
  platform::Rect historyArea;
  std::int64_t historyType = 0;
};

struct TrackingSetUpInput {
  int snapType = 0;
  platform::Rect screen, visible;  // the dragged window's display
  platform::Rect window;           // the dragged window at the press
  platform::Rect windowHistoryArea;
  bool marginOn = false;
  double margin = 12;
  double stageManager = 0;
  bool paddingOn = true;
  double padding = 6;
  bool adjacent = true;     // windows beside the dragged one may follow
  bool noParallel = false;  // windows beside it never follow as parallel
  bool marginExcludingOnlyMovement = false;
  bool option = false;  // Option held at the start: windows across the opposite side follow too
  // The windows behind the dragged one on its display, front to back, already filtered.
  std::vector<TrackingWindow> windows;
};

struct TrackingCandidate {
  std::size_t index = 0;  // into TrackingSetUpInput::windows
  int type = 0;           // position code
  double delta = 0;
  bool overlap = false;
  bool invalid = false;
  bool adjacent = false, parallel = false, otherSide = false;
  bool tracking = false;  // follows from the start
  int edge = 0;           // tracking edge code for its panel
  bool panelOtherSide = false;
};

struct TrackingSetUp {
  int draggedCode = 0;  // 0: tracking does not run for this drag
  platform::Rect dock, marginRect;
  // In order: the first is the primary tracked window.
  std::vector<TrackingCandidate> chosen;
};

// The neighbours that follow the dragged side, sorted and chosen; `usable` asks whether a window can
// be resized at all (a window it refuses is left out and the next one takes its place).
TrackingSetUp trackingSetUp(const TrackingSetUpInput& in,
                            const std::function<bool(const TrackingWindow&)>& usable = nullptr);

}  // namespace WindowOperation

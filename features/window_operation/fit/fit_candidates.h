// fit_candidates.h: which neighbouring window a half or quarter operation may be fitted to, and by
// how much. The fit driver asks for one candidate per visible neighbour; the fit search asks again
// while it settles the second edge of a quarter. Pure functions of the frames they are given; any
// thread. All rects are in the window server's top-left space (y grows downwards).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "features/window_operation/geometry/geometry_settings.h"
#include "platform/geometry.h"

namespace WindowOperation {

// The size a quarter's candidate has no value for; read back in single precision it is infinite.
inline constexpr double kFitNoSize = std::numeric_limits<double>::max();

// One neighbour the window could be fitted to. Halves carry one size ("width" for 4 and 6,
// "height" for 2 and 8; the other is 0); quarters both, kFitNoSize where the neighbour gives none.
struct FitCandidateRecord {
  bool diagonal = false;
  double width = 0;
  double height = 0;
  platform::Rect rect;  // the neighbour's bounds
  std::int64_t number = 0;
  int layer = 0;
  bool operator==(const FitCandidateRecord&) const = default;
};

// One accepted window of the driver's snapshot, front to back; quarters only.
struct FitWindowEntry {
  int pid = 0;
  std::int64_t number = 0;
  int layer = 0;
  platform::Rect rect;
  bool inParent = false;                  // its movement parent's bounds contain it
  std::vector<std::int64_t> windowIDSet;  // its own number and its associated windows'
  bool hasInSet(std::int64_t n) const;
};

// A window met earlier in a walk, in front of the ones that follow.
struct FitOccluderEntry {
  platform::Rect rect;
  int pid = 0;
  std::int64_t number = 0;
};

// True when the window at `area` (already cut to the working area) is covered by one of the
// windows in front of it: another application's window, or one of the same application that is
// not among its associated windows.
bool fitWindowIsCovered(const platform::Rect& area, int pid, const std::vector<std::int64_t>& windowIDSet,
                        const std::vector<FitOccluderEntry>& occluders);

// The working frames of one fit: the operation's rect without fit, the visible frame trimmed by
// one point at the Dock's side, the margin rect M and the geometry settings (padding p, thirds).
// `neighbourMarginRect` answers the working area a neighbour's own last operation used (its
// restore entry's "afterVisibleScreenMarginRect"), or nothing; it may be empty.
struct FitFrames {
  platform::Rect normalRect;
  platform::Rect dockTrimmedVisibleFrame;
  platform::Rect marginRect;
  OperationGeometrySettings settings;
  std::function<std::optional<platform::Rect>(std::int64_t number)> neighbourMarginRect;
  double padding() const { return settings.padding; }
};

// The visible frame less one point at the Dock's side (left, else right, else bottom), the side
// told by a difference of more than 10 points from the screen frame's edge.
platform::Rect fitDockTrimmedVisibleFrame(const platform::Rect& screenRect, const platform::Rect& visibleRect);

// The smallest height (2, 8) or width (4, 6) a fitted window may get; kFitNoSize for any other
// number. At least a fifth of the working area (or the smaller third setting), at most 300 pt of
// height or 480 pt of width.
double resizeRepositionWindowFitMinSize(int number, const platform::Rect& visibleScreenMarginRect,
                                        const OperationGeometrySettings& settings);

// One edge comparison: whether at least one of number's edges of `a` lies within `tolerance`
// (strictly) of the same edge of `b`.
bool subSubResizeRepositionWindowFitRect3(int number, const platform::Rect& a, const platform::Rect& b,
                                          double tolerance);

// The alignment test: whether the neighbour at `a` sits against the working area's edges that
// the base number (part 0), its column half (part 1) or its row half (part 2) lists.
bool subResizeRepositionWindowFitRect3(int base, unsigned part, const platform::Rect& a, const FitFrames& frames,
                                       std::int64_t number);

// The candidate step: the record for the neighbour at `a`, or nothing. `mask` is the fit mask (1
// width, 2 height, 3 both); a quarter computes only the sizes its mask asks for.
std::optional<FitCandidateRecord> subResizeRepositionWindowFitRect1(int base, int mask, const platform::Rect& a,
                                                                    const FitFrames& frames, std::int64_t number,
                                                                    int layer);

}  // namespace WindowOperation

// fit_search.h: the choice among the fit candidates. For a half the nearest neighbour decides;
// for a quarter two strategies (width first, height first) each settle one free edge and then look
// for the second, and the larger result wins. It also places the outline bars the fit tooltip
// shows on the neighbours that stopped an edge. A pure function of the frames it is given: it asks
// the window server nothing and keeps no state; any thread.
#pragma once

#include <cstdint>
#include <vector>

#include "features/window_operation/fit/fit_candidates.h"

namespace WindowOperation {

// What the search needs besides the frames: whether the tooltip is shown, its inset (5 pt, 8 pt
// from system 11) and the title-bar height (22 pt, 28 pt from system 11).
struct FitSearchOptions {
  bool showTooltip = true;
  double tooltipInset = 8.0;
  double titleBarHeight = 28.0;
};

// The search's outputs. On entry (and whenever the search writes nothing) the bars are the zero
// rect, the numbers 0 and the layers 10 and 9; `mask` starts as the dimensions to fit (1 width,
// 2 height, 3 both) and ends as those that were NOT fitted.
struct FitSearchResult {
  platform::Rect rect;
  int mask = 0;
  platform::Rect tooltipRect;
  platform::Rect tooltip2Rect;
  std::int64_t tooltipWindowNumber = 0;
  std::int64_t tooltip2WindowNumber = 0;
  int tooltipLayer = 10;
  int tooltip2Layer = 9;
};

// The fit search. `candidates` is sorted in place (the caller sees the last order). `windows` is
// the driver's window list for a quarter, null for a half. An empty candidate list fits nothing:
// the normal rect comes back with the mask untouched.
FitSearchResult subResizeRepositionWindowFitRect2(int mask, int base, std::vector<FitCandidateRecord>& candidates,
                                                  const std::vector<FitWindowEntry>* windows, const FitFrames& frames,
                                                  const FitSearchOptions& options);

// The outline bar on a neighbour `neighbour` facing the fitted window `fitted`, both already
// inset: vertical (on the neighbour's left or right side) or horizontal; `adjusted` bridges a
// short bar across the gap of a quarter.
platform::Rect fitOutlineEdgeStrip(int base, bool vertical, const platform::Rect& fitted,
                                   const platform::Rect& neighbour, bool adjusted);
// The L of outline bars on a lone diagonal neighbour's facing corner; both already inset.
platform::Rect fitOutlineCornerStrip(int base, bool vertical, const platform::Rect& fitted,
                                     const platform::Rect& neighbour);

}  // namespace WindowOperation

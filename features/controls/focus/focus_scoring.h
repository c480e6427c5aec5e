// focus_scoring.h: which window "the one to the left" (right, above, below) means. The search area
// is cut into the region beyond the focused window's edge in the asked direction (and, with
// wrap-around, the region beyond its opposite edge); each candidate is scored against a region and
// the scored candidates are ranked. Pure geometry in window-server coordinates (origin top left,
// y down); any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "platform/geometry.h"

namespace controls {

// Directions of the focus keys: 1 left, 2 right, 3 top, 4 bottom, 5 back.
enum FocusDirection : int { kFocusLeft = 1, kFocusRight = 2, kFocusTop = 3, kFocusBottom = 4, kFocusBack = 5 };

// The four regions of one action; the zero rectangle where a region does not exist.
struct FocusRegions {
  platform::Rect search, band, wrap, wrapBand;
  bool operator==(const FocusRegions&) const = default;
};

// F the focused window, V its visible part, A the search area. Back searches V itself; any other
// direction outside 1-5 has no region.
FocusRegions focusSearchRegions(int direction, const platform::Rect& F, const platform::Rect& V,
                                const platform::Rect& A, bool cycleLeftRight, bool cycleTopBottom);

// A window the scan has passed: its number and its visible part.
struct FocusOccluderEntry {
  std::uint32_t number = 0;
  platform::Rect rect;
};

struct FocusScore {
  bool primary = false;     // level with the focused window (meets the band)
  bool overlap = false;     // overlaps the focused window's visible part
  bool intersect = false;   // reaches across the focused window to its far side
  double distance = 0;      // the gap along the direction to the region's near edge
  double primaryScale = 0;  // the length of its overlap with the band, across the direction
  bool operator==(const FocusScore&) const = default;
};

// The score of a candidate with visible part K against region R and band B (directions 1-4), or
// nothing when its part in the region is empty or covered by an earlier window (other than its own
// associated windows).
std::optional<FocusScore> scoreFocusCandidate(int direction, bool wrap, const platform::Rect& V,
                                              const platform::Rect& K, const platform::Rect& R, const platform::Rect& B,
                                              const std::set<std::uint32_t>* associated,
                                              const std::vector<FocusOccluderEntry>& occluders);

// An accepted candidate of one region.
struct FocusCandidateRecord {
  FocusScore score;
  int pid = 0;
  std::uint32_t number = 0;
  int layer = 0;
  platform::Rect rect;        // its bounds
  platform::Rect screenRect;  // its display, the zero rectangle when unknown
  bool otherDisplay = false;  // only ranked in the search-region list
};

// Sorts a list in place, keeping the scan order among equals. The search list puts windows on the
// focused window's display first, then level ones, then those not overlapping it, not reaching
// across it, the nearest, the one covering more of the band; the wrap list ranks nearness before
// overlap.
void rankFocusCandidates(std::vector<FocusCandidateRecord>& records, bool wrapList);

// The intersection of two rectangles, the zero rectangle when they share no area.
platform::Rect focusIntersection(const platform::Rect& a, const platform::Rect& b);

// A centre rounded to whole points, halves away from zero (in single precision).
platform::Point focusRoundedCentre(const platform::Rect& r);

}  // namespace controls

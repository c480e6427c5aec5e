// opposite_choices.h: the places the split assist offers inside one free area (its opposite
// choices) and the rectangle of each: which area codes are offered in which order, which a free
// area's thirds flags or the windows already placed refuse, the engine's frame of the code and
// that frame fitted to the room that is really free (opposite_fitting.cpp), then the minimum
// sizes below which a choice is dropped.
//
// Area codes: 1-4 the halves (left, right, top, bottom), 5-8 the quarters (top-left, bottom-left,
// top-right, bottom-right), 17-21 the thirds and two-thirds columns (left, centre, right, left
// two-thirds, right two-thirds), 22-31 the thirds and two-thirds of the top (even) and bottom (odd)
// rows. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "features/split_assist/geometry/assist_areas.h"

namespace split_assist {

// One opposite choice: its area code and its rectangle for each pair of the free area's
// alternative-size toggles. "rect" is never empty; an empty alternative cannot be used.
struct AssistOppositeRecord {
  std::uint32_t edge = 0;
  Rect rect, altWidthRect, altHeightRect, altWidthHeightRect;
  bool operator==(const AssistOppositeRecord&) const = default;
  const Rect& rectFor(bool altWidth, bool altHeight) const {
    return altWidth ? (altHeight ? altWidthHeightRect : altWidthRect) : (altHeight ? altHeightRect : rect);
  }
};

// The codes to try for a free area, in the toolbar's order (the first is selected when it opens).
std::vector<int> assistOppositeChoiceSequence(int edge, int third1, const AssistSettings& settings);

// The target rectangle of area code `choice` in the free area with assist edge `assistEdge`, placed
// rectangle R, thirds flags and filled rectangles; the zero rectangle when the choice is refused.
struct OppositeRequest {
  int choice = 0;
  int assistEdge = 0;
  Rect placedRect;
  int third1 = 0, third2 = 0;
  Rect executedRect1, executedRect2;
};
Rect assistOppositeRect(const OppositeRequest& request, bool altWidth, bool altHeight, const AssistGeometry& geometry);

// The record of one choice, nothing when its plain rectangle is empty.
std::optional<AssistOppositeRecord> assistOppositeDict(const OppositeRequest& request, const AssistGeometry& geometry);

// Every choice of a free area that has a record, in the sequence's order (empty: none remains).
std::vector<AssistOppositeRecord> assistOppositeChoices(const AssistEdgeRecord& area, const AssistGeometry& geometry);

// Whether two area codes overlap (a placed choice refuses every code it conflicts with).
bool assistChoicesConflict(int placed, int choice);

// ---- opposite_fitting.cpp: steps 4 to 6 of the rectangle, the engine's frame `t` moved and
// resized against the placed rectangle, the filled rectangles and the windows placed so far.
Rect assistFitOpposite(const OppositeRequest& request, Rect t, bool altWidth, bool altHeight,
                       const AssistGeometry& geometry);

}  // namespace split_assist

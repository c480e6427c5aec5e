// assist_buttons.h: the buttons of the split assist's small panels and the outlines beside its
// preview, as numbers: the toolbar's toggles, separator and choice buttons with the operation each
// choice shows under the assist type; the icon panel's next-area buttons and the room its icon
// keeps from them; which further free areas the next-area buttons name; and which areas are
// outlined as still free once the selected window had gone to the chosen one. Frames of the views
// are flipped (origin top left, y down); the outlines' rectangles are top-left screen rectangles.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace split_assist {

using platform::Point;
using platform::Rect;
using platform::Size;

// ---- the toolbar

// The operation's menu tag that a choice of area code `edge` shows under `assistType` (move-only
// types 1 and 4, proportional types 2 and 5, every other type the plain form); 0 for codes
// outside 1-8 and 17-31.
std::int64_t assistToolbarOperationTag(int edge, int assistType);

struct AssistToolbarFrames {
  Rect altWidth, altHeight, separator;
  std::vector<Rect> choices;
  Size panel;  // the toolbar panel's size
};
// The toolbar of `count` choices beside a row (`layoutType` 0) or a column of thumbnails. Without
// choices there are no toggles, no separator and no buttons.
AssistToolbarFrames assistToolbarFrames(int layoutType, int count);

// ---- the icon panel

inline constexpr double kAssistNextButtonSize = 20;

// The next-area buttons' areas: the free areas after the selected one, wrapping round, at most
// three and never the selected one itself; 0 for a button that is not there.
std::array<int, 3> assistNextAreaEdges(const std::vector<int>& areaEdges, std::int64_t selection);

// The origins of the next-area buttons (as many as `edges` names, in order) in a panel of `panel`
// size with the icon inset `offset`: along the bottom for a column of thumbnails, down the right
// side for a row; halves are kept only at a scale factor of exactly 2.
std::vector<Point> assistNextButtonOrigins(int layoutType, int count, Size panel, double offset, double scaleFactor);

struct AssistIconFrame {
  Rect button;  // the icon button in the view
  Rect image;   // the icon inside the button
};
// The icon button: the view inset by `offset`, its icon `iconSize` square and centred, both kept
// clear of the first next-area button `next1` when there is one.
AssistIconFrame assistIconFrame(int layoutType, Size view, double offset, double iconSize, double iconBlank,
                                double scaleFactor, const std::optional<Rect>& next1);

// ---- the outlines of the other areas

struct AssistChoiceRect {
  int edge = 0;
  Rect rect;  // the choice's chosen rectangle (its alternative size applied), top-left coordinates
};
struct AssistOtherArea {
  int number = 0;  // the operation number of the area
  Rect rect;       // top-left coordinates
  bool operator==(const AssistOtherArea&) const = default;
};
// The areas left free beside `chosen` (area code `chosenEdge`, rectangle `chosenRect`) of a free
// area on side `areaEdge`, among the area's choices: in order of preference, none overlapping the
// chosen rectangle or one another.
std::vector<AssistOtherArea> assistOtherAreas(int areaEdge, int chosenEdge, const Rect& chosenRect,
                                              const std::vector<AssistChoiceRect>& choices);

}  // namespace split_assist

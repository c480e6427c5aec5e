// focus_display_choice.h: the displays the focus-another-display keys offer, best first. Pure, on
// display frames in window-server coordinates (origin top left, y down), in the screen list's order.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry.h"

namespace controls {

// The display keys: 6 left, 7 right, 8 top, 9 bottom, 10 the primary display.
enum FocusDisplayNumber : int {
  kFocusDisplayLeft = 6,
  kFocusDisplayRight = 7,
  kFocusDisplayTop = 8,
  kFocusDisplayBottom = 9,
  kFocusDisplayPrimary = 10
};

struct FocusDisplayChoiceInput {
  int number = 0;
  std::vector<platform::Rect> displays;  // flipped frames, the screen list's order (primary first)
  std::size_t current = 0;               // the focused window's display
  bool currentIsFallback = false;        // no focused window: the main screen stands in
  bool cycleLeftRight = false, cycleTopBottom = false;
  // Each display's place in the user's display order (lower first); empty: the screen list's order.
  std::vector<std::size_t> orderRank;
};

// The displays to search, best first: the direct neighbours on the asked side (nearest first, then
// the larger shared edge, then the user's display order), then the wrap-around walk from the
// other side (nearest the current display first). The primary key offers the primary display
// only. With the main-screen fallback the current display comes first.
std::vector<std::size_t> focusDisplayCandidates(const FocusDisplayChoiceInput& in);

}  // namespace controls

// space_stepping.h: which space a scroll on the switch-space corner goes to. A step goes one space
// left or right along the corner display's spaces (from the remembered position while the last
// switch is still under way); at the first or last space a fresh scroll wraps to the other end when
// wrapping is on; a jump goes several spaces at once or to the first or last. The controller offers
// the planned records in order to the switch until one is handled. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/spaces/spaces.h"

namespace hot_corners {

// The positions a step remembers between scrolls (-1: none) and the last request's direction.
struct SpaceStepState {
  std::int64_t spaceChangeSpaceIndex = -1;        // where the last step went
  std::int64_t beforeSpaceChangeSpaceIndex = -1;  // where it came from
  std::int64_t spaceChangeNextState = 0;          // 1 right, -1 left, 0 none since the reset
};

struct SpaceStepFacts {
  std::vector<MyMethod::ManagedSpaceRecord> records;
  bool separate = false;                 // displays have spaces of their own
  bool settled = true;                   // the settled-spaces test
  std::vector<std::int64_t> currentIds;  // the window server's current spaces, as the test read them
  std::int32_t pointerDisplayID = 0;     // the display under the pointer
  bool cycle = true;                     // FlagHotCornerSpaceChangeCycleDesktop
  std::int64_t jumpNumber = 4;           // TagHotCornerSpaceChangeJumpDesktopNumber
};

struct SpaceStepPlan {
  // Offered in order until one is handled.
  std::vector<MyMethod::ManagedSpaceRecord> offers;
  // Both positions are forgotten, whatever the offers do (a wrap, or the end of the list reached).
  bool forget = false;
  // When an offer moved: the positions to remember (before: none keeps its value).
  std::optional<std::int64_t> indexIfMoved;
  std::optional<std::int64_t> beforeIfMoved;
};

// How many desktops a held click's jump goes for TagHotCornerSpaceChangeJumpDesktopNumber: 0-3
// jump 2-5 desktops; nothing (any other value) jumps to the last desktop, or the first going left.
std::optional<std::int64_t> jumpDesktopCount(std::int64_t tag);

SpaceStepPlan planSpaceStep(const SpaceStepState& state, const SpaceStepFacts& facts, bool right, bool jump);

}  // namespace hot_corners

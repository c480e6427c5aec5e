// corner_geometry.h: where the hot corners are: the 4 x 4 pt square centred on each enabled screen
// corner that starts a corner visit, the 2 x 2 pt hit box inside each corner that fires it, the
// test that a corner touching another display is no corner, the direction a movement must have to
// fire a corner or push it further, and where the corner's own panel and its badges go. Screen
// coordinates throughout (origin bottom left of the primary display, y up). Pure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/keys.h"

namespace hot_corners {

// Corner codes, as stored in hotCornerCorner.
enum Corner : std::int32_t {
  kCornerNone = 0,
  kCornerLeftTop = 1,
  kCornerLeftBottom = 2,
  kCornerRightBottom = 3,
  kCornerRightTop = 4,
};

// The corner's action (hotCornerType): the setting's action codes, and 4 for the strip kept open.
enum CornerAction : std::int32_t {
  kActionNone = 0,
  kActionSwitchSpace = 1,
  kActionWindowList = 2,
  kActionCycleWindows = 3,
  kActionKeptCycleWindows = 4,
};

// The exact corner point of a screen frame.
platform::Point cornerPoint(const platform::Rect& frame, std::int32_t corner);

// The 4 x 4 pt square centred on the corner.
platform::Rect triggerSquare(const platform::Rect& frame, std::int32_t corner);

// The squares for every screen (in order) and every corner whose setting is above 0 (left-top,
// left-bottom, right-bottom, right-top), leaving out a square that overlaps another screen.
std::vector<platform::Rect> triggerSquares(const std::vector<platform::Rect>& screens,
                                           const std::array<std::int64_t, 4>& cornerSettings);

// The corner the pointer is in: its code, exact point and screen index.
struct CornerHit {
  std::int32_t corner = kCornerNone;
  platform::Point point;
  std::size_t screen = 0;
};
// The first screen that holds the point (edges included), else the first one whose frame grown by
// 1 pt does (its hit boxes grown with it); then its first hit box holding the point. No hit at all,
// or a corner with another screen 1 pt beyond it, gives none.
std::optional<CornerHit> cornerAt(platform::Point p, const std::vector<platform::Rect>& screens);

// A movement (dY positive downward) with a component toward the corner; with `both`, both
// components must point into it (the push).
bool movesTowardCorner(std::int32_t corner, double dX, double dY, bool both = false);

// A corner setting: below 0x100 the action itself; otherwise the low byte is the action and the
// bits under 0x1E0000 the modifier keys that must be held.
inline constexpr std::int64_t kCornerModifierMask = 0x1E0000;
struct CornerSetting {
  std::int32_t action = kActionNone;
  bool requiresModifiers = false;
  std::int64_t required = 0;
};
CornerSetting decodeCornerSetting(std::int64_t setting);
// Whether the held modifier keys let the corner fire: required keys match exactly (Caps Lock and
// Function ignored); without required keys, the disabling combination blocks when held exactly.
bool modifiersLetFire(std::int64_t setting, std::uint64_t disableFlags, platform::ModifierFlags held);
// Whether the setting's action is `type` (the same fired corner).
bool settingHasAction(std::int64_t setting, std::int32_t type);

// The corner background panel's frame: 4 x 4 pt overhanging the corner point by 1 pt outward; with
// `strip` the strip's corner section (50 pt) along the strip (tall with layout 2, else wide).
platform::Rect backgroundPanelFrame(platform::Point corner, std::int32_t code, bool strip, std::int64_t layout);
// Where the space-index badges stand in the corner: `gap` from both edges.
platform::Point badgeOrigin(const platform::Rect& screen, std::int32_t corner, platform::Size badge, double gap);

}  // namespace hot_corners

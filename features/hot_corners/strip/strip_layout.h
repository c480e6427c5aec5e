// strip_layout.h: the cycle-windows strip's geometry settings: what its items show, the thumbnails'
// aspect ratio from the corner display's frame and visible area, the screen sizes the item sizes
// come from, the spacing between items and when the order is inverted. Screen coordinates (origin
// bottom left). Pure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/geometry.h"

namespace hot_corners {

// The item views' show mask: 1 icon, 2 minimised-or-hidden badge, 4 other-display badge (with two
// displays or more), 8 focused-window badge, 32 title.
struct StripShowSettings {
  bool appIcon = true, minimizedHiddenIcon = true, otherDisplayIcon = true, activeWindowIcon = true, title = true;
};
std::uint32_t stripShowMask(const StripShowSettings& s, std::size_t displayCount);

// Width over height of the part of display `screen` the thumbnails stand for: without the menu bar
// and the Dock, either, or neither; clamped to [minimum, maximum].
double stripAspectRatio(const platform::Rect& screen, const platform::Rect& visible, bool excludeMenuBar,
                        bool excludeDock, double minimum, double maximum);

// The two screen sizes the item geometry is computed from.
struct StripScreenSizes {
  platform::Size valid, valid2;
};
StripScreenSizes stripScreenSizes(const platform::Rect& screen, double gap);

// The spacing between items: 0.8 of the image blank rounded (horizontal), the blank plus the title's
// offset when titles show (vertical).
double stripSpacing(bool vertical, double imageBlank, double textFieldHeight, double textFieldOffset);

// The order is inverted (with the setting on) at the corners at the far end of the reading direction.
bool stripOrderInverted(bool setting, std::int32_t corner, bool vertical);

}  // namespace hot_corners

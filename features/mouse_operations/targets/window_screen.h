// window_screen.h: the display a mouse gesture acts on for a window: the target (where the
// window's space is, else under the pointer, else the first that overlaps it) and the current one
// (the largest overlap, else the nearest). Accessibility coordinates (top-left origin). Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace mouse_operations {

struct DisplayFrames {
  std::int32_t id = 0;
  platform::Rect frame, visibleFrame;  // top-left coordinates
};

struct WindowScreen {
  std::int32_t targetID = -1;     // S
  platform::Rect targetFrame;     // A
  platform::Rect targetVisible;   // B
  std::int32_t currentID = -1;    // Sc
  platform::Rect currentFrame;    // C
  platform::Rect currentVisible;  // D
};

// `spaceDisplay`: the display that holds the window's space, when the desktop keeps spaces per
// display and it is known. Nothing when no display could be chosen (the gesture then does nothing).
std::optional<WindowScreen> windowScreen(const std::vector<DisplayFrames>& displays, const platform::Rect& window,
                                         platform::Point pointer, std::optional<std::int32_t> spaceDisplay);

}  // namespace mouse_operations

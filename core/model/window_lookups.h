// window_lookups.h: the choice of a window's display when its space does not name one, used by
// Model::frontmostFocusedWindowRect (window_lookups.cpp). Pure; any thread.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace core {

// The index of the display for a window frame (screen coordinates) among display frames in the
// system's order: the one holding the largest part of the window (the first on a tie); when none
// overlaps it, the one whose origin lies nearest the window's origin (squared distance in single
// precision, the first on a tie). -1 when there is no display.
int displayIndexForWindowFrame(const platform::Rect& window, const std::vector<platform::Rect>& displays);

}  // namespace core

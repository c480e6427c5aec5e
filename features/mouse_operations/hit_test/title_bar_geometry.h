// title_bar_geometry.h: where a window's title bar lies, from what the accessibility interface
// tells of the window (its frame, its toolbar, its close and zoom buttons) and the height the user
// set for the application. Accessibility coordinates (top-left origin). Pure, any thread.
#pragma once

#include <optional>

#include "platform/geometry.h"

namespace mouse_operations {

// How far below the top of the window's bounds a press can still be on the title bar.
inline constexpr double kTitleBarBand = 100.0;

// The pointer lies between the bounds' top and 100 points below it (both included).
bool inTitleBarBand(const platform::Rect& bounds, platform::Point pointer);

// The window's buttons: the close button's frame when it lies inside `frame`, widened to the zoom
// button's right edge when that also lies inside and starts to its right; empty without them.
platform::Rect buttonsSpan(const platform::Rect& frame, const std::optional<platform::Rect>& close,
                           const std::optional<platform::Rect>& zoom);

// The title bar: the frame's x, top and width, with the manual height when above 0; else down to
// a toolbar's bottom; else twice the distance to the buttons' vertical centre; else `fallback`.
platform::Rect titleBarRect(const platform::Rect& frame, double manualHeight,
                            const std::optional<platform::Rect>& toolbar, const platform::Rect& buttons,
                            double fallback);

}  // namespace mouse_operations

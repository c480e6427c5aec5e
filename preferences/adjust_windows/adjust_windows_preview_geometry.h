// adjust_windows_preview_geometry.h: the numbers of the Adjust Windows preview: where its strip
// lies beside the settings window, how much an automatically hidden Dock takes off the length, and
// the three limit bars with their caps and outlines. Pure; all rectangles in screen coordinates
// (origin bottom left, y up), the bars in the strip's own (origin bottom left).
#pragma once

#include <array>

#include "platform/dock.h"
#include "platform/geometry.h"

namespace preferences {

inline constexpr double kAutoResizeStripThickness = 77;
inline constexpr double kAutoResizeStripGap = 12;

// The strip beside the window `window` on a display whose visible area is `visible`: for the height
// preview a column right of the window, else left of it, else against the right edge; for the
// width preview a row below, else above, else at the bottom, its left edge moved in by a positive
// Stage Manager margin or its right edge by a negative one.
platform::Rect autoResizePanelFrame(bool heightLayout, const platform::Rect& visible, const platform::Rect& window,
                                    double stageManagerMargin);

// The Dock's thickness the bars leave out: with the allowance on and the Dock hiding automatically,
// its height when it lies along the bottom edge (height preview) or its width along the left or
// right edge (width preview); 0 otherwise. `dock` and `screen` are both in screen coordinates; the
// Dock's side tells along which edge it lies, since a Dock as wide as the display touches both
// side edges too.
double autoResizeDockThickness(bool heightLayout, bool allowance, bool dockHides, platform::DockOrientation side,
                               const platform::Rect& dock, const platform::Rect& screen);

// One bar: its shaft, the caps at its low and high ends, and the outlines behind them.
struct AutoResizeBar {
  platform::Rect bar, min, max, background, minBackground, maxBackground;
};
// The three bars (start edge, centre, end edge) in a strip of bounds `bounds`: each as long as
// `threshold` percent of the strip's length less `dockWidth`.
std::array<AutoResizeBar, 3> autoResizeBarLayout(bool heightLayout, const platform::Rect& bounds, double threshold,
                                                 double dockWidth);
// The bars' length: n((length - dockWidth) x threshold / 100), n rounding half away from zero in
// single precision.
double autoResizeBarLength(bool heightLayout, const platform::Rect& bounds, double threshold, double dockWidth);

}  // namespace preferences

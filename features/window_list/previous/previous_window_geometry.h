// previous_window_geometry.h: the sizing of the previous-window switcher's panels, which Zentile's
// switcher and the settings application's preview of it share: the thumbnail's largest area for
// the size setting and the screen, the count strip and the thumbnail panel centred at the bottom of
// the visible frame, the icon on the thumbnail, the title's font and strip, and the two icon panels
// beside the strip. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/geometry.h"

namespace window_list {

// ---- the thumbnail panel

struct PreviousWindowSizes {
  double base = 0;               // 900 × 2^scale, rounded up
  double width = 0, height = 0;  // the largest image area
  platform::Size captureLimit;   // the largest capture in pixels
};
// `screen`: the main screen's frame size; `highResolution`: some screen reports 144 dpi or more;
// `scaleFactor`: the panel view's.
PreviousWindowSizes previousWindowSizes(double sizeScale, platform::Size screen, bool highResolution,
                                        double scaleFactor);

// The count strip and the thumbnail panel in screen coordinates (origin bottom left), centred on
// the visible frame's middle at its bottom.
struct PreviousWindowFrames {
  platform::Rect strip, panel;
};
PreviousWindowFrames previousWindowFrames(const platform::Rect& visible, platform::Size area, double stripWidth,
                                          double gap, double margin, double titleHeight);
// The count strip's width for n candidates: 16 points a mark, at least one, plus 12.
double previousWindowStripWidth(std::size_t count);
// 5 points from macOS 11, 4 before.
double previousWindowGap(std::int32_t systemVersion);

// The icon on the thumbnail: its side for the icon fraction, the screen's proportions and the image
// height, never wider than the image area nor below 16 points.
double previousWindowIconSide(double fraction, platform::Size screen, double imageHeight, double areaWidth);

// The title's font size for an image height (11 to 18) and the title strip's height for it (0 for a
// size outside that range).
double previousWindowTitleFontSize(double imageHeight);
double previousWindowTitleHeight(double fontSize);

// The title shown: "Owner - (Untitled)" for an untitled or unreadable window of a named
// application, else the title.
std::string previousWindowTitle(const std::string& title, const std::string& owner);

// The two icon panels beside the strip: which candidates they show (none: nothing to show) and
// their x. `stripX`, `stripWidth`: the strip's frame; `width1`, `width2`: the panels' widths.
struct IconPanelPlaces {
  std::optional<std::size_t> icon1, icon2;
  double x1 = 0, x2 = 0;
};
IconPanelPlaces iconPanelPlaces(std::size_t selection, std::size_t count, double stripX, double stripWidth,
                                double width1, double width2, double gap);

}  // namespace window_list

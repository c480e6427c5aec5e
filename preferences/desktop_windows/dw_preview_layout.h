// dw_preview_layout.h: the desktop windows preview's geometry as a pure function: from the
// overlay's appearance settings, the settings window's display and the settings window's frame it
// works out, with the overlay's own sizing rule (features/desktop_windows/grid/grid_geometry.h),
// what the cells draw, the thumbnail aspect ratio, image, item, icon and font sizes, the number of
// thumbnails in the one row, the corner radius and the panel's frame; and the display-number label
// of each sample thumbnail. Screen coordinates with the origin bottom left, as the overlay's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"

namespace preferences {

// The settings the preview follows, with their registered defaults.
struct DWPreviewSettings {
  std::int64_t appearance = 1;  // "TagThumbnailListAppearance"
  bool excludeMenuBar = true;
  bool excludeDock = true;
  double aspectRatioMinimum = 0.1;
  double aspectRatioMaximum = 10.0;
  std::int64_t minimumColumns = 3;
  bool limitLength = false;
  std::int64_t limitLengthCount = 12;
  double thumbnailSizeScale = -2.8;
  std::int64_t verticalPosition = 3;  // 1 bottom ... 5 top
  bool showAppIcon = true;
  double appIconSize = 0.45;
  bool showMinimizedIcon = true;
  bool showOtherDisplayIcon = true;
  bool showDisplayNumber = true;
  bool showCloseButton = true;
  bool showTitle = true;
  bool showDarkBackground = false;
  double darkBackgroundAlpha = 0.2;
  bool showBlurBackground = true;
  double blurBackgroundRadius = 20;
};

struct DWPreviewGeometry {
  std::int32_t showMask = 0;  // the cells' decoration mask
  double aspectRatio = 1;     // after the limits
  platform::Size imageSize;
  double imageBlank = 0;
  platform::Size validScreenSize;
  double iconSize = 0;
  double fontSize = 0;
  double textFieldHeight = 0;  // label height and blank; 0 without titles and display numbers
  platform::Size itemSize;
  double spacing = 0;
  std::uint64_t columns = 0;
  double cornerRadius = 0;
  double margin = 0;
  double titleOffset = 0;
  platform::Size thumbnailSize;    // the sample window shrunk into the image box, never enlarged
  platform::Rect scrollViewFrame;  // in the panel (origin top left)
  platform::Rect panelFrame;       // on the screen
};

// `screen` and `visible`: the display's frame and visible frame; `sample`: the settings window's
// frame (only its size counts). A limit count of 0 gives no columns and an empty grid.
DWPreviewGeometry dwPreviewGeometry(const DWPreviewSettings& settings, const platform::Rect& screen,
                                    const platform::Rect& visible, const platform::Size& sample,
                                    std::int32_t systemVersion);

// The display-number label of sample `i` (from 0): a bullet for the even ones (this display), an
// arrow turning clockwise from up for the odd ones (other displays), then the number i + 1.
std::string dwPreviewDisplayNumber(std::size_t i);

}  // namespace preferences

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
#include "settings/preference_spec.h"

namespace preferences {

// The settings the preview follows, starting from their defaults in the settings' tables.
struct DWPreviewSettings {
  using K = settings::PreferenceKey;
  // "TagThumbnailListAppearance": no property of the settings object, so no fallback there; the
  // registered table's default.
  std::int64_t appearance = 1;
  bool excludeMenuBar = settings::preferenceFallbackFlag(K::FlagThumbnailSizeAspectRatioExcludeMenuBar);
  bool excludeDock = settings::preferenceFallbackFlag(K::FlagThumbnailSizeAspectRatioExcludeDock);
  double aspectRatioMinimum = settings::preferenceFallbackNumber(K::ThumbnailSizeAspectRatioMinimum);
  double aspectRatioMaximum = settings::preferenceFallbackNumber(K::ThumbnailSizeAspectRatioMaximum);
  std::int64_t minimumColumns = settings::preferenceFallbackInteger(K::HotKeyCycleWindowsMinimumColumns);
  bool limitLength = settings::preferenceFallbackFlag(K::FlagThumbnailListLimitLength);
  std::int64_t limitLengthCount = settings::preferenceFallbackInteger(K::ThumbnailListLimitLengthMaximumCount);
  double thumbnailSizeScale = settings::preferenceFallbackNumber(K::HotKeyCycleWindowsThumbnailSizeScale);
  std::int64_t verticalPosition =
      settings::preferenceFallbackInteger(K::HotKeyCycleWindowsVerticalPosition);  // 1 bottom ... 5 top
  bool showAppIcon = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowAppIcon);
  double appIconSize = settings::preferenceFallbackNumber(K::HotKeyCycleWindowsAppIconSize);
  bool showMinimizedIcon = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowMinimizedIcon);
  bool showOtherDisplayIcon = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowOtherDisplayIcon);
  bool showDisplayNumber = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowDisplayNumber);
  bool showCloseButton = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowCloseButton);
  bool showTitle = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowTitle);
  bool showDarkBackground = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowDarkBackground);
  double darkBackgroundAlpha = settings::preferenceFallbackNumber(K::HotKeyCycleWindowsShowDarkBackgroundAlpha);
  bool showBlurBackground = settings::preferenceFallbackFlag(K::FlagHotKeyCycleWindowsShowBlurBackground);
  double blurBackgroundRadius = settings::preferenceFallbackNumber(K::HotKeyCycleWindowsShowBlurBackgroundRadius);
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

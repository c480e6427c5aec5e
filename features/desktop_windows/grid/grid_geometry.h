// grid_geometry.h: the desktop-windows grid's geometry as pure functions: the sizing rule that
// turns the thumbnail-size setting, a display's frame, the aspect ratio and the minimum column
// count into the thumbnail size, its blank and the usable screen size; and the flow layout that
// places thumbnails and per-display section headers, as columns (scrolling vertically) or as one
// row (scrolling horizontally). The opener calls the sizing once per display at each opening; the
// grid view asks the layout for frames. The settings application's preview uses the same.
//
// Roundings work in single precision, halves away from zero (ui/thumbnail_metrics.h). Degenerate
// inputs never reach an integer as an infinity or NaN: an aspect ratio that is not a positive
// finite number counts as 1, a thumbnail is at least 1 point high and wide, a column count at
// least 1.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/system/system_version_codes.h"
#include "platform/geometry.h"

namespace desktop_windows {

// What the opener ordered by at the last opening; the grid's class-wide `orderMask`.
enum OrderMaskBits : std::int32_t {
  kOrderByDisplayNumber = 1,
  kOrderCurrentDisplayFirst = 2,
  kOrderSectionPerDisplay = 4,
};
std::int32_t orderMask();
void setOrderMask(std::int32_t mask);

struct ImageParameters {
  platform::Size imageSize;
  double imageBlank = 0;
  platform::Size validScreenSize;
  bool operator==(const ImageParameters&) const = default;
};

// The sizing rule. `scale` is "HotKeyCycleWindowsThumbnailSizeScale" (-2.8), `aspectRatio` width
// over height, `minimumCount` "HotKeyCycleWindowsMinimumColumns" (3; 0 never shrinks). Example: a
// 1440 x 900 display, -2.8, 1.6, 3 on macOS 11: thumbnail 208 x 130, blank 11, valid 1320 x 850.
ImageParameters imageParameters(double scale, const platform::Rect& screenRect, double aspectRatio,
                                std::uint64_t minimumCount, std::int32_t systemVersion);

// The grid's inter-item spacing for a blank.
double gridSpacingForBlank(double blank);

struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const EdgeInsets&) const = default;
};

// DWCollectionViewFlowLayout's inputs: the inherited ones the opener sets and its own fields.
struct DWFlowLayout {
  platform::Size itemSize;             // the thumbnail box, its blanks and the label area
  platform::Size headerReferenceSize;  // zero without sections
  double minimumInteritemSpacing = 0;
  double minimumLineSpacing = 0;
  EdgeInsets sectionInset;
  bool horizontal = false;  // the row layout; otherwise the column layout
  std::int64_t layoutColumn = 1;
  double textFieldHeight = 0;          // label height plus label blank, 0 without labels
  double firstHeaderDecreaseSize = 0;  // the first header is this much shorter (narrower)
  bool isSettingScrollView = false;    // while set, a bounds change keeps the layout
};

// Frames in the grid's coordinates (origin top left), by section item counts. Nothing for a
// section or item that does not exist; nothing for a header without extent in the scroll direction.
std::optional<platform::Rect> itemFrame(const DWFlowLayout& layout, const std::vector<std::int64_t>& sectionCounts,
                                        std::int64_t section, std::int64_t item);
std::optional<platform::Rect> headerFrame(const DWFlowLayout& layout, const std::vector<std::int64_t>& sectionCounts,
                                          std::int64_t section);
// Zero without sections.
platform::Size contentSize(const DWFlowLayout& layout, const std::vector<std::int64_t>& sectionCounts);

// Stacking: each thumbnail lies under the one before it; headers above every thumbnail.
inline std::int64_t itemZIndex(std::int64_t item) { return -item; }
inline constexpr std::int64_t kHeaderZIndex = 10;

// The geometry fields of one display's panel view (DWPanelView).
struct DWPanelGeometry {
  std::int32_t rowLayoutType = 0;  // 1 the row layout, anything else columns
  std::uint64_t maxRow = 1;        // the most rows shown without scrolling
  std::uint64_t maxColumn = 1;     // the most thumbnails per row
  std::uint64_t layoutColumn = 1;  // the column count the layout uses
  double cornerRadius = 0;
  platform::Size validScreenSize;
  platform::Rect screenRect;
  platform::Rect visibleScreenRect;
};

}  // namespace desktop_windows

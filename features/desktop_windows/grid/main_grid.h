// main_grid.h: the set-up of the main display's grid at an opening, after the windows are gathered:
// item size, spacing, column and row counts, the flow layout and its section headers, the panel's
// fields and corner radius, and how many thumbnails are captured at once. Pure: the header and badge
// sizes, which depend on fonts, come in as functions of the label font size.
#pragma once

#include <cstdint>
#include <functional>

#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/grid_geometry.h"

namespace desktop_windows {

struct MainGridInput {
  MainDisplay main;
  std::int32_t showMask = 0;
  std::int32_t orderMask = 0;
  std::int32_t rowLayout = 0;  // "TagHotKeyCycleWindowsRowLayout": 1 one row
  bool limitLength = false;    // "FlagThumbnailListLimitLength"
  std::int64_t limitLengthCount = 12;
  bool limitHeight = false;  // "FlagThumbnailListLimitHeight"
  std::int64_t limitHeightCount = 10;
  std::int32_t systemVersion = MyMethod::kSystemVersion10_13;
  // A section header's size for the label font size, by the header family of the layout.
  std::function<platform::Size(double fontSize, bool horizontal)> headerSizeForFontSize;
  // The display-number badge's height for the label font size.
  std::function<double(double fontSize)> badgePanelHeightForFontSize;
};

struct MainGridSetup {
  double fontSize = 0;
  double textFieldHeight = 0;  // label height plus label blank, 0 without labels
  double displayNumberPanelHeight = 0;
  platform::Size itemSize;
  double spacing = 0;
  std::uint64_t columns = 1;
  std::uint64_t rows = 1;
  double scaleFactor = 1;  // 2 on a 144 dpi display
  DWFlowLayout layout;
  DWPanelGeometry panel;
  std::uint64_t capturedAtOnce = 0;
};

MainGridSetup mainGridSetup(const MainGridInput& input);

// The panel's corner radius for a blank.
double panelCornerRadiusForBlank(double blank, std::int32_t systemVersion);

}  // namespace desktop_windows

// list_panel_geometry.h: where and how large the window list's panel is at an opening, as pure
// functions of the screens, the settings and the system-version code: the screen the panel opens
// on (with the displays' numbering), the panel's size and centred place, the rows' width beside a
// scroller, the point the pointer is moved to, and the frames of every control inside the panel.
// All frames are in screen coordinates or the panel's own (origin bottom left, y up).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/spaces/spaces.h"
#include "core/system/system_version_codes.h"
#include "platform/geometry.h"
#include "platform/screens.h"

namespace window_list {

// ---- the screen of an opening

struct ListScreenInputs {
  std::int64_t displayPosition = 1;           // TagWindowListDisplayPosition: 2 pointer, 3 primary, else main
  std::vector<platform::ScreenInfo> screens;  // the system's order, primary first
  std::optional<platform::ScreenInfo> mainScreen;
  platform::Point pointer;  // screen coordinates (origin bottom left)
  bool separateSpaces = false;
  std::int64_t multiDisplayOrder = 1;  // TagMultiDisplayOrder
};

struct ListScreen {
  bool found = false;
  platform::Rect frame, visibleFrame;  // zero when no screen
  std::int32_t screenID = -1;
  double resolution = 0;            // dots per inch; 0 when no screen
  double imageScaleFactor = 1;      // 2 exactly at 144 dpi
  bool imageHasResolution = false;  // the image view is given the resolution (two screens or more)
  // Display number ("%d") to its 1-based place in the multi-display order; only with two or more
  // screens that have separate spaces.
  std::optional<std::map<std::string, std::uint32_t>> displayNumbers;
};

ListScreen chooseListScreen(const ListScreenInputs& in);

// ---- the panel's size and place

// The list's fixed metrics for a system-version code (1100 and above take the newer ones).
struct ListPanelMetrics {
  double rowHeight = 34;
  double sectionGapHeight = 4;
  double controlSliderButtonSize = 19;
  double segmentMenuIndicatorWidth = 10;
  double expandOffPanelInset = 8;
};
ListPanelMetrics listPanelMetrics(std::int32_t systemVersion);
bool isNewListLook(std::int32_t systemVersion);

struct PanelGeometryInputs {
  platform::Rect screen, visible;
  double menuBarHeight = 24;
  double sizeScale = 0;  // WindowListSizeScale
  bool excludeMenuBar = true;
  bool excludeDock = true;
  double ratioMaximum = 10;
  double ratioMinimum = 0.1;
  // WindowListListWidth: its registered default from the 11 system on (360 before), which this layer
  // cannot read; the programs always pass the setting.
  double listWidth = 370;
  bool enableController = false;
};

struct PanelGeometry {
  double ratio = 1.6;  // the clamped screen shape
  double imageWidth = 0, imageHeight = 0;
  double controlHeight = 0, bottomHeight = 0;
  double listWidth = 0, listHeight = 0;
  double panelWidth = 0, panelHeight = 0;
  platform::Rect panelFrame;  // screen coordinates
};

// The screen's shape ratio for the exclusion flags, clamped; a degenerate visible frame falls
// back to the screen's own shape, and a degenerate screen to 16:10.
double listScreenRatio(const PanelGeometryInputs& in);
PanelGeometry panelGeometry(const PanelGeometryInputs& in);

// The rows' width: narrower by the scroller's when the content outgrows the list and the scroller
// takes room.
struct RowSizing {
  double itemWidth = 0;
  bool visibleScroller = false;
  platform::Size headerSize, footerSize;
};
RowSizing listRowSizing(const PanelGeometry& g, const ListPanelMetrics& m, std::size_t itemCount,
                        std::optional<std::size_t> sectionCount, double collectionViewOffsetY,
                        double firstHeaderOffsetY, bool overlayScrollers, double scrollerWidth);

// The point the pointer is moved to when the list opens: a little into the list's second row, on
// the panel that is shown (screen coordinates).
platform::Point listPointerTarget(const PanelGeometry& g, const ListPanelMetrics& m, double collectionViewOffsetY,
                                  double firstHeaderOffsetY);

// ---- the controls inside the panel

// The sizes the panel's views have before the layout (fitted to their texts); only those whose
// origin alone is set.
struct ListControlSizes {
  platform::Size nowSpaceIndex{36, 27};
  platform::Size orderPopUp{110, 25};
  platform::Size orderLabel{40, 14};
  platform::Size spaceLabel{40, 14}, appLabel{70, 14};
  platform::Size minimizedLabel{60, 14}, hiddenLabel{50, 14};
  platform::Size minimizedControl{58, 24}, hiddenControl{58, 24};
  platform::Size conditionControl{40, 24};
  platform::Size spaceControl{179, 24}, appControl{63, 24};
  platform::Size focusBar{4, 18};
  double controlButtonHeight = 24;
  double sliderHeight = 20;
  platform::Size expandOffPanel{40, 40};
};

struct ListLayoutInputs {
  std::int32_t systemVersion = MyMethod::kSystemVersion13;
  std::int32_t orderTag = 0;  // the order pop-up's selected tag; 5 the fixed order
  bool enableController = false;
  bool showMinimized = false;
  bool showHidden = false;
  ListControlSizes sizes;
};

// Every control's frame and visibility after the layout.
struct ListControlLayout {
  platform::Rect searchField, focusBar, orderUpButton, orderDownButton;
  bool orderButtonsShown = false;
  platform::Rect horizontalLine, verticalLine, scrollHorizontalLine;
  platform::Rect scrollView, imageView, titleField;
  platform::Rect closeButton, minimizeButton, expandButton;
  platform::Rect moveLeftSpaceButton, moveRightSpaceButton, moveSpacesButton;
  platform::Rect windowSpaceIndex, windowSpaceIcon, windowActiveSpace, windowAppIcon, windowAppName,
      windowMinimizedHidden;
  platform::Rect imageLine1, imageLine2;
  platform::Rect nowSpaceIndex, nowSpaceIcon, orderPopUp, orderLabel;
  double filterWidth = 0;  // the room the space and application controls share
  platform::Rect spaceControl, spaceLabel, appControl, appLabel;
  platform::Rect minimizedControl, minimizedLabel, hiddenControl, hiddenLabel;
  bool minimizedShown = false, hiddenShown = false;
  platform::Rect conditionControl, minHideIcon;
  bool minHideIconShown = false;
  std::array<platform::Rect, 3> controlButtons;
  platform::Rect sliderLeftButton, slider, sliderRightButton, controlLine;
  bool controlAreaShown = false;
  platform::Rect expandOffPanel;  // screen coordinates
};

// The control area's widths for an image view width: three buttons and the slider's share.
struct ControlAreaWidths {
  double buttonWidth = 0;
  double sliderWidth = 0;
};
ControlAreaWidths controlAreaWidths(double imageViewWidth, const ListPanelMetrics& m, bool newLook);

// Lays out the panel. `buildFilters` gets the room of the space and application controls and
// answers their widths (the filter controls are rebuilt for that room).
ListControlLayout layoutListControls(const PanelGeometry& g, const platform::Rect& screen, const ListLayoutInputs& in,
                                     const std::function<std::pair<double, double>(double room)>& buildFilters);

// What the current-space mark of the filter bar shows: the desktop's number, or the icon of the
// full-screen space's application(s) (pid 0: nothing).
struct NowSpaceMark {
  std::int32_t index = 0;  // > 0: shown as the number
  std::int32_t pid = 0, pid2 = 0;
};
NowSpaceMark nowSpaceMark(const std::vector<MyMethod::ManagedSpaceRecord>& spaces, std::int64_t nowSpaceID);

}  // namespace window_list

// wl_appearance_layout.h: the layout of the Window List appearance page's live preview, one pass of
// the list panel's own pure geometry (ui/list_panel_geometry.h) over the preview's screen, the page's
// settings and the sample rows. What the real list decides from its own state (its overlay
// scrollers, its rebuilt filter controls, its expand-off panel) is an input here, so the preview
// and the list can never lay out the same settings differently. Pure; main thread or any.
#pragma once

#include <cstdint>
#include <optional>

#include "core/system/system_version_codes.h"
#include "ui/list_panel_geometry.h"

namespace preferences {

struct WLAppearanceLayoutInputs {
  // The screen the preview is shown on and its visible frame (screen coordinates, origin bottom left).
  platform::Rect screen, visible;
  double menuBarHeight = 24;
  // The system-version code (from kSystemVersion11 the newer look).
  std::int32_t systemVersion = MyMethod::kSystemVersion13;
  // The settings the preview mirrors.
  double sizeScale = 0;  // WindowListSizeScale
  // WindowListListWidth, from the list's own geometry
  double listWidth = window_list::PanelGeometryInputs{}.listWidth;
  float ratioMinimum = 0.1f;      // WindowListSizeAspectRatioMinimum, read as a float
  float ratioMaximum = 10.0f;     // WindowListSizeAspectRatioMaximum, read as a float
  bool excludeMenuBar = true;     // FlagWindowListSizeAspectRatioExcludeMenuBar
  bool excludeDock = true;        // FlagWindowListSizeAspectRatioExcludeDock
  bool enableController = false;  // FlagWindowListEnableController
  bool showMinimized = false;     // FlagWindowListShowMinimizedWindow
  bool showHidden = false;        // FlagWindowListShowHiddenWindow
  std::int32_t orderTag = 0;      // the order pop-up's selected tag
  // The rows: the sample items and their sections (none when the list is not cut into sections).
  std::size_t itemCount = 0;
  std::optional<std::size_t> sectionCount;
  // The flow layout's offsets and the vertical scroller's width, as the preview's views report them.
  double collectionViewOffsetY = 0;
  double firstHeaderOffsetY = 0;
  double scrollerWidth = 15;
  // The views' own sizes before the layout (fitted to their texts).
  window_list::ListControlSizes sizes;
};

struct WLAppearanceLayout {
  window_list::PanelGeometry panel;  // panel.ratio is the page's aspect ratio; panelFrame in screen coordinates
  window_list::RowSizing rows;
  window_list::ListControlLayout controls;  // the panel's own coordinates, origin bottom left
  window_list::ListPanelMetrics metrics;
};

WLAppearanceLayout wlAppearanceLayout(const WLAppearanceLayoutInputs& in);

}  // namespace preferences

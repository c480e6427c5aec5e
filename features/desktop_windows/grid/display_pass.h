// display_pass.h: the desktop-windows opening's measure of the displays, as pure functions of the
// screens, their current Spaces and the settings: which displays take part, the thumbnail sizes on
// each, the overlay's main display, the full-screen windows, the display list in the user's
// multi-display order, the order and show masks, the direction table of the display badges, the
// capture size limit and the per-display sections. The controller gathers the inputs at each
// opening (the window server's Space types and values, the pointer) and keeps the result for the
// opening's duration.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/desktop_windows/desktop_windows_records.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "platform/geometry.h"

namespace desktop_windows {

// The show mask's bits: what the cells draw (the cell's class-wide `showMask`).
enum ShowMaskBits : std::int32_t {
  kShowAppIcon = 1,
  kShowMinimizedIcon = 2,
  kShowOtherDisplayIcon = 4,
  kShowTitle = 8,
  kShowDisplayNumber = 16,
  kShowCloseButton = 32,
  kShowOtherDisplays = 64,  // the other displays show a grid of their own
};
std::int32_t showMask();
void setShowMask(std::int32_t mask);

// One screen of the system's screen list with its current Space, as the controller read them.
struct DisplayPassScreen {
  std::int32_t screenID = 0;
  platform::Rect frame;               // bottom-left origin
  platform::Rect visibleFrame;        // bottom-left origin
  platform::Size resolution{72, 72};  // dots per inch
  bool isMainScreen = false;          // the system's main screen
  std::uint64_t spaceID = 0;          // its current Space (currentSpaceForDisplay)
  std::uint32_t spaceType = 0;        // the window server's type of that Space
  // Windows of that Space when it is full screen ("fs_wid") or tiled ("TileWindowID" of each tile).
  std::vector<std::int32_t> spaceWindows;
};

// The settings the pass reads once per opening; the registered defaults as initial values.
struct DisplayPassSettings {
  std::int32_t displayPosition = 1;  // 1 main screen, 2 under the pointer, 3 first of the list
  float thumbnailSizeScale = -2.8f;
  std::uint64_t minimumColumns = 3;
  double appIconSize = 0.4;  // fraction of the thumbnail's shorter side
  bool aspectRatioExcludeMenuBar = true;
  bool aspectRatioExcludeDock = true;
  double aspectRatioMaximum = 10.0;
  double aspectRatioMinimum = 0.1;
  bool orderDisplayNumber = true;
  bool orderDisplayNumberFirstCurrent = true;
  bool orderDisplayNumberSeparate = true;
  bool showAppIcon = true;
  bool showMinimizedIcon = true;
  bool showOtherDisplayIcon = true;
  bool showTitle = true;
  bool showDisplayNumber = true;
  bool showCloseButton = true;
  bool showOtherDisplays = false;
  std::int64_t multiDisplayOrder = 1;  // "TagMultiDisplayOrder"
};

struct DisplayPassInput {
  std::vector<DisplayPassScreen> screens;  // the system's screen list, primary first
  DisplayPassSettings settings;
  bool excludeWindowOnOtherDisplay = false;  // the opening's filter set
  platform::Point pointer;                   // bottom-left origin; read for display position 2
  std::int32_t systemVersion = MyMethod::kSystemVersion10_13;
  // The other windows the window server shows with a window; nothing when not known.
  std::function<std::vector<std::int32_t>(std::int32_t)> associatedWindows;
};

struct MainDisplay {
  std::int32_t screenID = -1;  // -1 while none
  platform::Rect frame;
  platform::Rect visibleFrame;
  platform::Size resolution;
  platform::Size imageSize;
  double imageBlank = 0;
  double iconSize = 0;
  platform::Size validScreenSize;
  double aspectRatio = 1;
};

struct DisplayPassResult {
  ScreenList screens;                        // accepted displays in the multi-display order
  std::vector<platform::Rect> displayRects;  // every screen's frame, top-left origin, list order
  MainDisplay main;
  bool highResolution = false;
  std::set<std::int32_t> fullScreenWindows;
  std::set<std::int32_t> associatedWindows;
  bool orderedByDisplay = false;
  std::int32_t orderMask = 0;
  std::int32_t showMask = 0;
  std::optional<DisplayDirectionTable> directionTable;
  platform::Size nominalSize;
};

// The current Space of a display: with separate Spaces the first current record of that display
// (0 when none), else the one current Space of all displays.
std::uint64_t currentSpaceForDisplay(std::int32_t displayID, bool separateSpaces,
                                     const std::vector<MyMethod::ManagedSpaceRecord>& spaces, std::uint64_t nowSpaceID);

// The thumbnail aspect ratio of a display, within the settings' bounds.
double thumbnailAspectRatio(const platform::Rect& frame, const platform::Rect& visibleFrame,
                            const DisplayPassSettings& settings);

// The arrow before B's number as seen from A: " • " for A itself, else one of eight directions.
std::string displayDirectionArrow(const platform::Rect& from, const platform::Rect& to);

DisplayPassResult displayPass(const DisplayPassInput& input);

// One section per display when the order mask has the section bit, in the display list's order
// (the main display's first when the first-current bit is set); nothing otherwise.
std::optional<std::vector<DesktopWindowsDisplaySection>> displaySections(const ScreenList& screens,
                                                                         std::int32_t mainScreenID,
                                                                         std::int32_t orderMask);

// The cells' dark and high-contrast flags from the main panel's effective appearance name, matched
// by family against dark, high-contrast light and high-contrast dark: "NSAppearanceNameDarkAqua" and
// "NSAppearanceNameVibrantDark" are dark, the "...AccessibilityHighContrast..." names high contrast
// (and dark when theirs is), the light names none. Before macOS 10.14 only high contrast, from the
// system's increase-contrast option, and `dark` is left as it was (`previousDark`).
struct AppearanceFlags {
  bool dark = false;
  bool highContrast = false;
  bool operator==(const AppearanceFlags&) const = default;
};
AppearanceFlags appearanceFlagsFor(std::int32_t systemVersion, const std::string& effectiveAppearance,
                                   bool increaseContrast, bool previousDark);

// The main panel's effective appearance name for the overlay's appearance setting: 3 vibrant dark,
// 2 vibrant light (each in its high-contrast form while the system has high contrast), anything else
// none of its own, so the system's (dark or light, with or without high contrast).
std::string mainPanelAppearanceName(std::int64_t appearanceType, bool systemDark, bool systemHighContrast);

}  // namespace desktop_windows

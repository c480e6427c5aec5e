// desktop_windows_records.h: what the desktop-windows overlay knows of one opening: one
// DesktopWindowItem per thumbnail, one DesktopWindowsScreenRecord per display taking part, the
// per-display sections, the open-delay timer's info, the controller's overlay state and the
// generation counters that let delayed work of an earlier opening drop itself. Plain structs: none
// of it leaves the process or outlives the next opening. The views read these and nothing above
// ui/, so the settings application can preview with them too.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace core {
class OwnWindow;
}

namespace desktop_windows {

// One display taking part in an opening (its current Space is a user, full-screen or tiled Space).
struct DesktopWindowsScreenRecord {
  std::int32_t screenID = 0;
  platform::Rect screenRect;         // bottom-left origin
  platform::Rect visibleScreenRect;  // bottom-left origin
  platform::Size screenResolutionSize;
  platform::Size validScreenSize;  // the usable grid area from the sizing rule
  platform::Size imageSize;        // thumbnail size on this display
  double imageBlank = 0;           // margin around each thumbnail
  double iconSize = 0;
  std::uint64_t spaceID = 0;
  std::uint32_t spaceType = 0;
  // The multi-display order's sort keys: left and top edge rounded to multiples of 10.
  double screenOriginX = 0;
  double screenOriginY = 0;
  bool operator==(const DesktopWindowsScreenRecord&) const = default;
};

using ScreenList = std::vector<DesktopWindowsScreenRecord>;

// An item's place in the grid.
struct DWIndexPath {
  std::int64_t section = 0;
  std::int64_t item = 0;
  bool operator==(const DWIndexPath&) const = default;
  auto operator<=>(const DWIndexPath&) const = default;
};

// What the capture gives one thumbnail on one grid.
struct DesktopWindowsThumbnail {
  QImage image;         // null when there is none
  platform::Size size;  // the thumbnail size
  QImage icon;          // null when the icon option is off
};

// One thumbnail of the grid. Rectangles marked top-left use the window server's origin.
struct DesktopWindowItem {
  // Written by the gathering.
  std::int32_t pid = 0;
  std::int32_t number = 0;                    // window number
  platform::Rect rect;                        // top-left; zero when the server reports empty bounds
  platform::Rect windowScreenRect;            // top-left; zero when no display matched
  platform::Rect windowVisibleScreenRect;     // top-left
  std::int32_t windowScreenID = -1;           // -1 when no display matched
  std::uint32_t windowScreenIndex = 0;        // 1-based place in the display list; 0 when none matched
  std::int32_t currentDisplay = 0;            // 1 when windowScreenID is hotKeyScreenID
  std::int32_t hotKeyScreenID = -1;           // the overlay's main display, the same in every item
  platform::Size hotKeyScreenResolutionSize;  // dots per inch (144 on a 2x display)
  platform::Size hotKeyImageSize;
  // Windows at least this wide or high get a separate capture at nominal resolution.
  platform::Size hotKeyNominalSize{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double hotKeyIconSize = 0;
  std::shared_ptr<const ScreenList> screenListArray;  // one list shared by every item of an opening
  bool isSeparateSpaces = false;
  bool child = false;      // the window has a movement parent
  std::int32_t layer = 0;  // on-screen: the window-list layer; off-screen: the window's level
  platform::AXElement element;
  double date = 0;         // when the item was made, seconds since 1970
  std::int64_t count = 0;  // ordering rank (front-to-back place; off-screen after every on-screen one)
  bool minimized = false;
  bool hidden = false;
  bool onCenterStage = true;
  bool fullscreen = false;
  std::string path;                                // the application's bundle path
  const core::OwnWindow* orvanWindow = nullptr;    // only for one of Zentile's own windows
  std::optional<std::string> title;                // only with the show-title option
  std::optional<double> countDate;                 // only while Stage Manager is on
  std::optional<std::string> displayNumberString;  // only with the display-number option
  // The display-number text as seen from each other display showing its own grid, by display id.
  std::map<std::int32_t, std::string> displayNumberStrings;
  std::optional<DWIndexPath> indexPath;

  // Merged from the capture on the main thread; absent until then.
  QImage image;
  std::optional<platform::Size> size;
  QImage preview;
  QImage icon;
  std::optional<bool> noImage;
  // The same for the grid of each other display showing its own grid, by display id.
  std::map<std::int32_t, DesktopWindowsThumbnail> otherDisplays;
};

// One display's section of the grid when each display has a section of its own.
struct DesktopWindowsDisplaySection {
  std::int32_t screenID = 0;
  std::int32_t currentDisplay = 0;  // 1 for the main display
  std::uint32_t index = 0;          // 1-based place in the display list
  std::int64_t count = 0;           // items assigned to this display
  std::int64_t item = 0;            // running counter while index paths are handed out
  bool operator==(const DesktopWindowsDisplaySection&) const = default;
};

// The arrow shown before display B's number as seen from display A: direction[A][B].
using DisplayDirectionTable = std::map<std::int32_t, std::map<std::int32_t, std::string>>;

// The open-delay timer's info.
struct DesktopWindowsOpenTimerInfo {
  double date = 0;       // when the opening began
  bool refresh = false;  // more items than were captured at once
  bool skip = false;     // a further press asked to skip the delay
};

// Process-wide counters, one per kind of delayed follow-up: a block scheduled for later takes the
// counter's value and does nothing when it has moved on by the time it runs. Main thread only.
struct DesktopWindowsGenerations {
  std::uint64_t open = 0;             // openings and closings; the hand-over of captured images
  std::uint64_t show = 0;             // delayed layout passes and panel refreshes
  std::uint64_t closeWindow = 0;      // closing a window from the overlay (its close button)
  std::uint64_t keyDown = 0;          // in-overlay key presses, input monitors, the preview's close
  std::uint64_t flagsChanged = 0;     // modifier-key changes
  std::uint64_t reorder = 0;          // reordering after an action
  std::uint64_t itemRefresh = 0;      // the delayed refresh of one item after an action
  std::uint64_t imageRefresh = 0;     // the live thumbnail refresh timer
  std::uint64_t magnify = 0;          // the end of a trackpad magnify gesture
  std::uint64_t rotate = 0;           // the end of a trackpad rotate gesture
  std::uint64_t preview = 0;          // showing and hiding the large preview after a selection change
  std::uint64_t previewKey = 0;       // the preview while a key or the mouse is held
  std::uint64_t previewModifier = 0;  // the preview after a modifier change
  std::uint64_t menuBarScroll = 0;    // scrolling over the menu bar
};

DesktopWindowsGenerations& generations();

// How the overlay was opened and what its input state is; every opening resets it.
struct DesktopWindowsOverlayState {
  std::int32_t hotKeyCycleWindowsType = 0;
  std::int32_t hotKeyCycleWindowsHotKeyAltType = 0;  // 0 main, 1 second, 2 third hot key
  bool runningPreShowHotKeyCycleWindows = false;
  std::optional<DisplayDirectionTable> hotKeyCycleWindowsDisplayPositionDict;
  std::optional<std::vector<DesktopWindowsDisplaySection>> hotKeyCycleWindowsDisplayCountArray;
  double hotKeyCycleWindowsDisplayNumberPanelHeight = 0;  // 0: no badges
  std::uint64_t hotKeyCycleWindowsHotKeyModifierFlags = 0;
  std::int32_t hotKeyCycleWindowsMinimizeDelayWindowID = 0;
  std::int32_t hotKeyCycleWindowsMoveDisplayDelayWindowID = 0;
  double hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = -1.0;  // -1: none
  double hotKeyCycleWindowsMouseGestureTimestamp = -1.0;
  double hotKeyCycleWindowsMagnifyMagnification = 0;
  double hotKeyCycleWindowsRotateRotation = 0;
  double scrollDelta1HotKeyCycleWindows = 0;
  double scrollDelta2HotKeyCycleWindows = 0;
  double beforeScrollDeltaHotKeyCycleWindows = 0;
  std::optional<DWIndexPath> hotKeyCycleWindowsMouseMovedChangeSelectionIndexPath;
  bool hotKeyCycleWindowsSendToFrontFlag = false;
  bool hotKeyCycleWindowsMinimizeCloseFlag = false;
  bool hotKeyCycleWindowsPreviewFrontFlag = false;
  bool hotKeyCycleWindowsPreviewFrontKeyDownFlag = false;
  bool hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
  bool hotKeyCycleWindowsPreviewFrontModifierKeysFlag = false;
  bool hotKeyCycleWindowsLeftMouseDownFlag = false;
  bool hotKeyCycleWindowsRightMouseDownFlag = false;
  bool hotKeyCycleWindowsMagnifyFlag = false;
  bool hotKeyCycleWindowsRotateFlag = false;
  bool hotKeyCycleWindowsCloseButtonFlag = false;
  bool hotKeyCycleWindowsCloseButtonMouseFlag = false;
  bool hotKeyCycleWindowsScrollWheelDisableFlag = false;
  bool scrollDelta1HotKeyCycleWindowsFlag = false;
  bool scrollDelta2HotKeyCycleWindowsFlag = false;
  bool runningHotKeyCycleWindowsScrollWheel = false;
};

// The modifier flags the overlay's key handling waits for (Control, Option, Command).
std::uint64_t hotKeyCycleWindowsModifierFlags(bool control, bool option, bool command);

}  // namespace desktop_windows

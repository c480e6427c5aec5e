// item_menu.h: the context menu of a thumbnail in the desktop-windows overlay (send to front,
// minimise or restore, close, move to another display, close the overlay): which entries are on
// for the selected window, the move-to-display submenu's entries, where a menu asked for by a
// gesture goes, and the Qt menu built from them. The rules are pure functions of the selection's
// facts; the overlay's controller gathers the facts, pops the menu up and runs what is chosen.
// Window titles never reach the menu. Main thread for the menu; the rules anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

class QMenu;
class QAction;

namespace desktop_windows {

// What the menu needs to know of the selected window.
struct ItemMenuSubject {
  bool selected = false;
  bool own = false;             // one of Zentile's windows (its pid is Zentile's)
  bool ownWindowKnown = false;  // an own window with its window object
  bool fullscreen = false;
  bool ownCanMiniaturize = false;
  bool ownClosable = false;  // closable style and no sheet attached
  bool appRunning = false;   // another application's window: its application runs
  bool hasElement = false;   // and its accessibility element is known
  bool appHidden = false;
  bool minimized = false;
  std::size_t displayCount = 0;  // displays of the opening
};

struct ItemMenuState {
  bool sendToFront = false, minimize = false, close = false;
  bool minimizeRestores = false;  // the minimise entry reads "restore"
  bool moveDisplaysEnabled = false, moveDisplaysHidden = true;
  bool operator==(const ItemMenuState&) const = default;
};

ItemMenuState itemMenuState(const ItemMenuSubject& subject);

// One display of the opening, as the submenu lists it.
struct ItemMenuDisplay {
  std::int32_t screenID = 0;
  std::uint32_t spaceType = 0;
};

struct MoveDisplayEntry {
  std::string title;
  bool marked = false;          // the display the menu is shown on
  std::optional<int> tag;       // 1000 + the display's place; none: shown disabled
  bool currentDisplay = false;  // the extra entry for the overlay's own display, above a separator
  bool operator==(const MoveDisplayEntry&) const = default;
};

struct MoveDisplayInput {
  std::vector<ItemMenuDisplay> displays;
  std::uint32_t windowScreenIndex = 0;  // 1-based display of the window
  std::int32_t hotKeyScreenID = -1;     // the overlay's main display
  std::int32_t menuScreenID = -2;       // the display the menu is on (-2: none)
  bool blocked = false;                 // full screen, a child window, or its application is gone
  bool accessoryApp = false;            // the window's application has the accessory policy
  std::string displayFormat;            // "Display %@"
  std::string currentDisplayText;       // "Current Display"
};

// The submenu's entries in order: the current-display entry first when there is one (a separator
// follows it), then one entry per display.
std::vector<MoveDisplayEntry> moveDisplayEntries(const MoveDisplayInput& input);

// Where a menu asked for by a gesture opens (its top-left corner, bottom-left coordinates): the
// pointer, kept inside the visible frame of the first display holding it (edges included, then
// within a point), with `screenIndex` that display's place or nothing.
struct ItemMenuScreen {
  platform::Rect frame, visibleFrame;
};
platform::Point itemMenuLocation(platform::Point pointer, double menuWidth, const std::vector<ItemMenuScreen>& screens,
                                 double marginLeft, double marginRight, double marginTop,
                                 std::optional<std::size_t>* screenIndex = nullptr);

// The Qt menu and its entries; the controller connects the actions.
struct DWItemMenu {
  QMenu* menu = nullptr;
  QAction* sendToFront = nullptr;
  QAction* minimize = nullptr;
  QAction* close = nullptr;
  QAction* moveDisplays = nullptr;
  QMenu* moveDisplaysMenu = nullptr;
  QAction* closeDesktopWindows = nullptr;
};
// Builds the menu with its texts (owned by the returned menu).
DWItemMenu makeItemMenu();
// Applies a state; the entries whose action is not available stay disabled.
void applyItemMenuState(const DWItemMenu& menu, const ItemMenuState& state, bool sendToFrontAvailable,
                        bool minimizeAvailable, bool closeAvailable, bool moveAvailable);
// Fills the submenu (emptied first) from its entries.
void fillMoveDisplaysMenu(const DWItemMenu& menu, const std::vector<MoveDisplayEntry>& entries,
                          const std::function<void(int tag)>& onChoose);

}  // namespace desktop_windows

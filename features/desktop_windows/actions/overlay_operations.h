// overlay_operations.h: what the overlay's window operations and display moves ask for. The
// operation number of an in-overlay key (its assignment, Shift turning placements into moves),
// of a gesture's number, a menu item's tag, a hot key or a preset request; which numbers the
// overlay places; the display-move code of a key, tag, hot key or number; and the display a move
// goes to in the opening's display list. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/window_operation/window_engine.h"
#include "platform/window_server.h"

namespace desktop_windows {

// The operation number of a key: the first of the eleven operation assignments (top-left, top,
// top-right, left, customise, right, bottom-left, bottom, bottom-right, maximise, restore) whose
// key code it is; with Shift the move forms (101-109, maximise becoming move-to-centre 25);
// 0 when none matches.
std::uint64_t overlayOperationNumberForKey(std::uint16_t keyCode, bool shift,
                                           const std::array<std::int32_t, 11>& assignments);

// The operation number of another sender: a menu item's tag or a hot key through the operation
// catalogue, a number as it is, a preset request (type 7) the preset number; 0 otherwise.
std::uint64_t overlayOperationNumber(const WindowOperation::OperationSender& sender);

// Whether the overlay places windows for the number: the cells, thirds and their proportional
// forms, customise, the maximise family, restore, zoom, the moves and the preset.
bool overlayPlacesOperation(std::uint64_t number);

// The display-move codes: 1/2/3 to the next, previous or the overlay's own display keeping the
// place, 4/5/6 maximising there, 14/15/16 centring there, 1000 + i to the display at list place i.
int overlayDisplayMoveCodeForKey(std::uint16_t keyCode, bool shift, const std::array<std::int32_t, 6>& assignments);
int overlayDisplayMoveCode(const WindowOperation::OperationSender& sender);

// What the choice of a display knows of each listed display.
struct OverlayMoveDisplay {
  std::int32_t screenID = 0;
  std::uint32_t spaceType = 0;  // 0 desktop; 1 and 4 full screen
};
// The list place of the display a move goes to: for next and previous the first display after
// (before) the window's own (`windowScreenIndex`, 1-based) going round the list, the window's own
// coming last; for the own-display codes the display `hotKeyScreenID`; for 1000 + i place i. A
// display showing a full-screen space takes only an accessory application's window. Nothing when
// no display takes it.
std::optional<std::size_t> overlayDisplayMoveTarget(const std::vector<OverlayMoveDisplay>& displays,
                                                    std::uint32_t windowScreenIndex, int code,
                                                    std::int32_t hotKeyScreenID, bool accessory);

// The engine's form of a code: 1 keep the place, 4 maximise, 14 centre.
int overlayEngineDisplayMoveCode(int code);

}  // namespace desktop_windows

namespace desktop_windows {

// A window of the server's on-screen list as the reorder after an action considers it.
struct ReorderConsideredWindow {
  std::int32_t number = 0;
  std::int32_t pid = 0;
  std::int32_t layer = 0;
  bool keptAbove = false;  // in front of the rest of its layer whatever is raised
};
// The on-screen list (front to back) without the windows of layers outside 0-9 and, on the newer
// systems (`systemVersion` 1300 on), Stage Manager's own windows.
std::vector<ReorderConsideredWindow> reorderConsideredWindows(const std::vector<platform::WindowInfo>& onScreen,
                                                              std::int32_t systemVersion);
// The number of considered windows in front of `number`; -1 when it is not among them.
std::int64_t reorderWindowIndex(const std::vector<ReorderConsideredWindow>& considered, std::int32_t number);

// What one tick of the reorder after an action watches for.
struct ReorderWatch {
  std::int32_t windowNumber = 0;
  std::int32_t appPID = 0;
  std::int32_t windowLayer = 0;
  bool sendToFront = false;
  std::int64_t windowCount = -1;  // the window's index before the action, or -1
};
// Whether the tick re-sorts the grid: the window (or a window of its application that owns it as
// a sheet or child, `associated` answering that window's associated windows) is the first of its
// layer but for the windows kept above the rest of it, whose place no raise takes; or, without a raise, the window is listed at another index than before the action.
// `foundLayer`, when given, receives the layer the window was listed on (later ticks compare with
// it).
bool reorderTickResorts(const std::vector<ReorderConsideredWindow>& considered, const ReorderWatch& watch,
                        const std::function<std::vector<std::int32_t>(std::int32_t)>& associated,
                        std::int32_t* foundLayer = nullptr);

}  // namespace desktop_windows

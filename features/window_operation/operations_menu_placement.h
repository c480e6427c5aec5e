// operations_menu_placement.h: where the operations menu and the preset menu pop up. Pure: every input is a number or
// a rectangle in screen coordinates (origin bottom left, y up), and the answer is the place of the
// menu's top-left corner in the same coordinates.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/geometry.h"

namespace WindowOperation {

// Who asked for the pop-up, as far as its place goes.
enum class OperationsMenuPopUpSender {
  HotKey,           // the operations-menu hot key
  None,             // no sender
  Number,           // a modifier double press
  TweakController,  // a mouse gesture of the tweak overlay
  PopUpRequest,     // a mouse operation naming the place
  MenuItem,         // an item of another menu: at the pointer
};

// A pop-up asked for at a place: the menu's top-left corner, the screen holding it and, for a menu
// centred over the place, the target window's frame.
struct OperationsMenuPopUpPlace {
  platform::Point location;
  platform::Rect screenRect, visibleScreenRect;  // empty when not given
  platform::Rect windowRect;                     // empty when not given
  bool locationShift = false;                    // centred over the location, within the window
};

// A window with its screen's frame and visible frame.
struct OperationsMenuWindowPlace {
  platform::Rect window, screen, visibleScreen;
};

// The platform's menu offsets and margins (see core/system/system_version.h).
struct OperationsMenuMargins {
  double offsetY = 5, left = 5, right = 7, top = 10, bottom = 0;
};

struct OperationsMenuPlacementInput {
  OperationsMenuPopUpSender sender = OperationsMenuPopUpSender::HotKey;
  // The preset menu keeps its bottom above the visible frame's for every sender but a mouse
  // operation's place; the operations menu only for a hot key, no sender or a window's place.
  bool presetMenu = false;
  platform::Size menuSize;
  std::optional<OperationsMenuPopUpPlace> request;  // the PopUpRequest sender's place
  // "TagWindowOperationContextMenuDisplayPosition": 0 at the pointer, 1 the window's centre, 2 its
  // top-left corner.
  std::int64_t displayPosition = 0;
  bool cycleStripRuns = false;
  bool tweakDesktopWindowsFlag = false;
  std::optional<OperationsMenuWindowPlace> window;  // the target window, when one is known
  platform::Point pointer;
  std::vector<std::pair<platform::Rect, platform::Rect>> screens;  // frame and visible frame, system order
  bool systemVersion11OrLater = true;
  OperationsMenuMargins margins;
};

platform::Point operationsMenuLocation(const OperationsMenuPlacementInput& in);

// The screen (frame and visible frame) of a mouse operation's pop-up request: the first screen, in
// system order, whose frame holds `pointer` (screen coordinates), edges included, else the first
// that holds it within one point; none (two empty rectangles) when neither does.
std::pair<platform::Rect, platform::Rect> operationsMenuRequestScreen(
    platform::Point pointer, const std::vector<std::pair<platform::Rect, platform::Rect>>& screens);

}  // namespace WindowOperation

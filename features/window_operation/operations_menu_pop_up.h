// operations_menu_pop_up.h: where the operations menu and the preset menu pop up, read from what
// opens them, the screens, the pointer, the window they act on and the platform's menu margins,
// then placed by operations_menu_placement (defined in operations_menu.cpp). Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "features/window_operation/engine/operation_window_record.h"
#include "features/window_operation/operations_menu_placement.h"
#include "platform/geometry.h"

class QMenu;

namespace core {
class Model;
}

namespace WindowOperation {

// One opening of either menu, as far as its place goes.
struct OperationsMenuPopUp {
  bool fromHotKey = false;    // a hot key opens it
  bool fromNumber = false;    // a modifier double press opens it
  bool fromMenuItem = false;  // an item of another menu opens it
  bool presetMenu = false;    // the preset menu, not the operations menu
  // A mouse operation's place; its screen, when it names none and requestScreenAtPointer is set,
  // is the pointer's.
  std::optional<OperationsMenuPopUpPlace> request;
  bool requestScreenAtPointer = false;
  std::int64_t displayPosition = 0;  // the menu's display-position setting
  bool cycleStripRuns = false;
  bool tweakDesktopWindowsFlag = false;
  const OperationWindowRecord* target = nullptr;  // the window the menu acts on; null: the front one's
  std::int32_t frontPid = 0;
  platform::Point pointerShift;  // added to the pointer's place (screen coordinates)
  // The pointer's place read before the key panel showed (screen coordinates): read after it, the
  // answer waits behind the server's work on the panel's map. Read at the placement when unset.
  std::optional<platform::Point> pointer;
};

// The place of the menu's top-left corner, in screen coordinates.
platform::Point operationsMenuPopUpLocation(const QMenu& menu, core::Model& model, const OperationsMenuPopUp& popUp);

}  // namespace WindowOperation

// operations_menu_hooks.h: what the operations menu asks of two features it does not own, the
// tweak overlay's panel and the desktop-windows cycle strip. The controller holds a non-owning
// pointer; null while those features are absent, and then the menu acts on the focused window.
#pragma once

#include <optional>

#include "features/window_operation/engine/operation_window_record.h"

namespace WindowOperation {

// The strip's first selected item, with the item keys the menu reads.
struct CycleStripMenuItem {
  platform::AXElement element;                               // null: the item has no element
  platform::Rect rect;                                       // the window's frame, accessibility coordinates
  platform::Rect windowScreenRect, windowVisibleScreenRect;  // accessibility coordinates
  std::int32_t windowScreenID = 0;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  bool child = false;
  bool fullscreen = false;
  bool isSeparateSpaces = false;
  std::vector<ScreenRecord> screenListArray;
};

class OperationsMenuHooks {
 public:
  virtual ~OperationsMenuHooks() = default;
  // The tweak overlay: whether its panel shows, the window it holds as the menu's record (none
  // when it holds no window element), and its desktop-windows flag.
  virtual bool tweakPanelVisible() const = 0;
  virtual std::optional<OperationWindowRecord> tweakPanelWindowRecord() const = 0;
  virtual bool tweakPanelDesktopWindowsFlag() const = 0;
  // The cycle strip (while Model's runningHotKeyCycleWindows is set): its first selected item and
  // whether its panel shows.
  virtual std::optional<CycleStripMenuItem> cycleStripFirstSelectedItem() const = 0;
  virtual bool cycleStripPanelVisible() const = 0;
};

}  // namespace WindowOperation

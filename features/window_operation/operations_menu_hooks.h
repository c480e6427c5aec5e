// operations_menu_hooks.h: what the operations menu asks of the desktop-windows cycle strip, which
// it does not own (the tweak overlay answers through its engine hooks). The controller holds a
// non-owning pointer; null while the strip is absent, and then the menu acts on the focused window.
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
  // The cycle strip (while Model's runningHotKeyCycleWindows is set): its first selected item and
  // whether its panel shows.
  virtual std::optional<CycleStripMenuItem> cycleStripFirstSelectedItem() const = 0;
  virtual bool cycleStripPanelVisible() const = 0;
  // A top-level operations menu closed while the strip is open.
  virtual void cycleStripMenuDidClose() {}
};

}  // namespace WindowOperation

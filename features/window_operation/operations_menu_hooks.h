// operations_menu_hooks.h: what the operations menus' delegate asks of the presets, which fill the
// "Preset" menus and keep a status item of their own. Not built yet: the controller holds a null
// pointer until they are, and a "Preset" menu then stays empty. A "Preset" menu is known by its
// title, the text of texts::kPresetMenuTitle. Main thread.
#pragma once

#include <cstdint>

class QMenu;

namespace WindowOperation {

class WindowOperationPresetMenuHooks {
 public:
  virtual ~WindowOperationPresetMenuHooks() = default;
  // Fills an empty "Preset" menu with the presets for the application `frontmostAppPID` (0: the
  // window the operations menu captured); sets the presets' own target record and flag.
  virtual void windowOperationPresetContextMenu(QMenu* menu, std::int32_t frontmostAppPID) = 0;
  // The menu of the presets' own status item, null while there is none.
  virtual QMenu* windowOperationPresetStatusItemMenu() const { return nullptr; }
};

}  // namespace WindowOperation

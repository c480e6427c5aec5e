// window_operation_hot_key_table.h: the engine's table of window-operation hot keys, one row per
// identifier "Zentile.hotkey.windowOperation<Name>": its stored record, its on/off switch and which
// of the controller's actions it calls. The rows are the catalogue's rows of "windowOperation"
// (settings/hot_key_catalogue.h): the tweak overlay's and the grid's identifiers have none (the
// overlay owns them); the operations menu's hot key has a row of its own, registered before the
// table. Pure data, built once.
#pragma once

#include <string>
#include <vector>

namespace WindowOperation {

enum class WindowOperationHotKeyAction {
  ResizeReposition,     // preResizeRepositionWindow: a numbered operation on the focused window
  ResizeReposition2,    // preResizeRepositionWindow2: the two-window operations
  MoveBetweenDisplays,  // preMoveWindowBetweenDisplays: next or previous display
  PresetContextMenu,    // showWindowOperationPresetContextMenu: the presets menu
  ContextMenu,          // showWindowOperationContextMenu: the operations menu
};

struct WindowOperationHotKeyRow {
  std::string identifier;   // "Zentile.hotkey.windowOperationMaximize"
  std::string defaultsKey;  // "windowOperationMaximizeHotKey"
  std::string enableKey;    // "FlagWindowOperationMaximizeShortCut"
  WindowOperationHotKeyAction action = WindowOperationHotKeyAction::ResizeReposition;
};

// The table's rows in their insertion order.
const std::vector<WindowOperationHotKeyRow>& windowOperationHotKeyListDict();
// The operations menu's hot key, which the registrar carries itself.
const WindowOperationHotKeyRow& windowOperationContextMenuHotKeyRow();
// The row of an identifier (the table's or the operations menu's), or null.
const WindowOperationHotKeyRow* windowOperationHotKeyRow(const std::string& identifier);

}  // namespace WindowOperation

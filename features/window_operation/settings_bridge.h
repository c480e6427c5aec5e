// settings_bridge.h: the requests the settings application may make of the window operation
// engine through "ZentilePreferences.performSelectorInWindowOperationController", checked before
// anything acts on them: one of five actions, and for the preset editor a display that exists now
// and rectangles that are finite and lie on it. Pure; the controller checks who sent it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/plist_value.h"
#include "platform/screens.h"

namespace WindowOperation {

enum class WindowOperationBridgeAction {
  InitializeUserDefaults,     // "initializeUserDefaults:": reload the presets
  EditWindowOperationPreset,  // "editWindowOperationPreset:": open the preset editor
  EnableAllHotKeys,           // "enableWindowOperationAllHotKey:"
  DisableAllHotKeys,          // "disableWindowOperationAllHotKey:"
  RestoreDefaultsAllHotKeys,  // "restoreDefaultsWindowOperationAllHotKey:"
};

struct WindowOperationBridgeRequest {
  WindowOperationBridgeAction action = WindowOperationBridgeAction::InitializeUserDefaults;
  // The payload handed on: the whole payload, except for the preset editor, whose payload holds
  // only its four checked values ("windowScreenRect", "windowVisibleScreenRect" in screen
  // coordinates, "windowScreenID", "windowRect" in accessibility coordinates).
  platform::PlistDictionary payload;
};

// The request a payload makes, or nothing: no or an unknown "selector", or a preset-editor request
// whose display is not among `screens` or whose rectangles are not finite, empty, off that
// display, or (the window's) larger than all displays together.
std::optional<WindowOperationBridgeRequest> checkedWindowOperationBridgeRequest(
    const platform::PlistDictionary& payload, const std::vector<platform::ScreenInfo>& screens);

}  // namespace WindowOperation

#include "settings/hot_key_routing.h"

#include <utility>

#include "settings/hot_key_names.h"

namespace settings {

namespace {
constexpr std::pair<std::string_view, HotKeyServer> kRoutes[] = {
    {"windowList", HotKeyServer::WindowList},
    {"windowListAlt1", HotKeyServer::WindowList},
    {"windowListAlt2", HotKeyServer::WindowList},
    {"favoriteWindow", HotKeyServer::WindowList},
    {"hotKeyPreviousWindow", HotKeyServer::WindowList},
    {"windowListPreviousWindow", HotKeyServer::WindowList},
    {"hotKeyCycleWindows", HotKeyServer::DesktopWindows},
    {"hotKeyCycleWindowsAlt1", HotKeyServer::DesktopWindows},
    {"hotKeyCycleWindowsAlt2", HotKeyServer::DesktopWindows},
    {"sendWindowToBack", HotKeyServer::MouseOperation},
    {"focusWindowLeft", HotKeyServer::FocusWindow},
    {"focusWindowRight", HotKeyServer::FocusWindow},
    {"focusWindowTop", HotKeyServer::FocusWindow},
    {"focusWindowBottom", HotKeyServer::FocusWindow},
    {"focusWindowBack", HotKeyServer::FocusWindow},
    {"focusWindowDisplayLeft", HotKeyServer::FocusWindow},
    {"focusWindowDisplayRight", HotKeyServer::FocusWindow},
    {"focusWindowDisplayTop", HotKeyServer::FocusWindow},
    {"focusWindowDisplayBottom", HotKeyServer::FocusWindow},
    {"focusWindowDisplayPrimary", HotKeyServer::FocusWindow},
    {"moveMouseCursor", HotKeyServer::ApplicationShell},
    {"hideMouseCursor", HotKeyServer::ApplicationShell},
    {"recentlyMinimizedWindow", HotKeyServer::ApplicationShell},
    {"recentlyMinimizedWindowMenu", HotKeyServer::ApplicationShell},
    {"warpMouseCursor", HotKeyServer::WarpMouseCursor},
    {"popupMenuBarContextMenu", HotKeyServer::MenuBar},
    {"quickTimePlayerBackward", HotKeyServer::QuickTimePlayer},
    {"quickTimePlayerForward", HotKeyServer::QuickTimePlayer},
    {"stageManagerSwitchStage", HotKeyServer::StageManager},
    {"stageManagerStageNumber1", HotKeyServer::StageManager},
    {"stageManagerStageNumber2", HotKeyServer::StageManager},
    {"stageManagerStageNumber3", HotKeyServer::StageManager},
    {"stageManagerStageNumber4", HotKeyServer::StageManager},
    {"stageManagerStageNumber5", HotKeyServer::StageManager},
    {"stageManagerStageNumber6", HotKeyServer::StageManager},
    {"stageManagerAddStageNumber1", HotKeyServer::StageManager},
    {"stageManagerAddStageNumber2", HotKeyServer::StageManager},
    {"stageManagerAddStageNumber3", HotKeyServer::StageManager},
    {"stageManagerAddStageNumber4", HotKeyServer::StageManager},
    {"stageManagerAddStageNumber5", HotKeyServer::StageManager},
    {"stageManagerAddStageNumber6", HotKeyServer::StageManager},
    {"stageManagerPreviousStage", HotKeyServer::StageManager},
    {"stageManagerPreviousStageAdd", HotKeyServer::StageManager},
    {"windowOperationAssist", HotKeyServer::WindowOperationAssist},
    {"windowOperationTweak", HotKeyServer::WindowOperationTweak},
    {"windowOperationGrid", HotKeyServer::WindowOperationTweak},
};
}  // namespace

HotKeyServer hotKeyServerForIdentifier(std::string_view identifier) {
  const std::string_view name = hotKeyNameOfIdentifier(identifier);
  if (name.empty()) return HotKeyServer::None;
  for (const auto& [routeName, server] : kRoutes)
    if (routeName == name) return server;
  // The operations menu and the rest of the window operations belong to the engine.
  if (name.starts_with("windowOperation")) return HotKeyServer::WindowOperation;
  return HotKeyServer::None;
}

}  // namespace settings

// status_menu_commands.cpp: the status menu's commands that the delegate carries out itself.
#include <string>

#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "platform/platform.h"
#include "platform/workspace.h"

namespace app {

void OrvanAppDelegate::addRemoveExclusionList(AppListKind kind, const std::optional<StatusMenuAppTarget>& target) {
  const char* key = appListSettingsKey(kind);
  auto& store = preferences_.store();
  // The list as stored; the rules treat anything but an array as an empty list.
  const auto list = toggledAppList(kind, store.object(key), target, platform::workspace().homeDirectory());
  if (!list) return;
  store.set(key, platform::PlistValue::array(*list));
  store.synchronize();
  // The settings application's list pane reloads from the store it has just been written to.
  const int pid = model_.orvanPreferencesPID.load();
  if (pid >= 1) platform::distributedCenter().post(appListReloadNotification(kind), std::to_string(pid), {}, true);
}

}  // namespace app

namespace app {

std::unique_ptr<StatusMenu> OrvanAppDelegate::makeStatusMenu() {
  StatusMenu::Hooks hooks;
  hooks.state = [this] {
    StatusMenuState s;
    s.launched = model_.orvanLaunched;
    s.runningOpenWindowList = model_.runningOpenWindowList;
    s.runningHotKeyCycleWindows = model_.runningHotKeyCycleWindows;
    s.runningWindowOperationAssist = model_.runningWindowOperationAssist;
    s.changingWindow = model_.changingWindow;
    if (auto* tweak = controllers_.windowOperationTweakController)
      s.tweakPanelVisible = tweak->windowOperationTweakPanel() && tweak->windowOperationTweakPanel()->isVisible();
    if (auto* warp = controllers_.warpMouseCursorController)
      s.warpPanelVisible = warp->warpMouseCursorPanel() && warp->warpMouseCursorPanel()->isVisible();
    return s;
  };
  hooks.willOpen = [this] {
    if (model_.orvanLaunched) isStatusMenuOpen_ = true;
  };
  hooks.didClose = [this] {
    if (model_.orvanLaunched) isStatusMenuOpen_ = false;
  };
  hooks.choose = [this](StatusMenuItem item) {
    // The other commands go to their feature controllers as those join the shell.
    if (item == StatusMenuItem::Preferences) openPreferences();
    if (item == StatusMenuItem::Quit && env_.terminate) env_.terminate();
  };
  return std::make_unique<StatusMenu>(std::move(hooks));
}

}  // namespace app

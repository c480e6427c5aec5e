// status_menu_commands.cpp: the status menu's commands that the delegate carries out itself.
#include <string>

#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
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

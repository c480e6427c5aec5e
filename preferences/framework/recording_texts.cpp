#include "preferences/framework/recording_texts.h"

#include <string>

#include "preferences/window_manager/window_operation_hot_key_list.h"
#include "settings/hot_key_display_names.h"

namespace preferences::texts {

std::vector<TextKey> recordingTextKeys() {
  std::vector<TextKey> keys = {
      kNone,
      kOKButton,
      kCancel,
      kSpaceKey,
      kUnregisterAboveButton,
      kControlKeyName,
      kOptionKeyName,
      kShiftKeyName,
      kCommandKeyName,
      kKeyAssignTooltip,
      kKeyAssignCaution,
      kKeyAssignClear,
      kAnyOneOnAlertMessage,
      kKeyAssignAlertMessage1,
      kKeyAssignAlertMessage2,
      kKeyAssignAlertInformative1,
      kKeyAssignAlertInformative2,
      kKeyAssignReenter,
      kKeyAssignUnassignAbove,
      kKeyAssignRestoreDefaultsMessage,
      kRestoreDefaults,
      kAddApplication,
      kAppListNameColumn,
      kAppListPathColumn,
      kAddRunningApp,
      kSelectWindowTitle,
      kSelectWindowDescription,
      kSelectWindowInfo,
      kSelectWindowInfoAlert,
      kSelectWindowChoose,
      kContextMenuHotKey,
      kShortCutListButton,
      kMenuItemListButton,
      kContextMenuShowInMenuBar,
      kContextMenuNumberShortCut,
      kFitSwitch,
      kFitWindowSnap,
      kFitWindowSnapNever,
      kFitWindowSnapAtStart,
      kFitWindowSnapToggled,
      kFitWindowSnapDescription,
      kShortCutListDescription,
      kDone,
      kAllShortCutLabel,
      kEnableAllShortCut,
      kDisableAllShortCut,
      kShortCutListRestoreMessage,
      kFavoriteDescription,
      kFavoriteHotKey,
      kFavoriteSelect,
      kFavoriteClear,
      kFavoriteAlertMessage,
      kFavoriteAlertInformative,
  };
  // The names of the list's rows, as the settings object names the hot keys.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& group : windowOperationHotKeyListGroups())
      for (std::string_view name : group)
        all.push_back("Zentile.hotkey.windowOperation" + std::string(name) +
                      std::string(settings::kHotKeyNameLocalizationSuffix));
    return all;
  }();
  for (const auto& name : names) keys.push_back(TextKey{name, 0});
  return keys;
}

}  // namespace preferences::texts

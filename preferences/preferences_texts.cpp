#include "preferences/preferences_texts.h"

#include <set>
#include <string>

#include "core/system/system_version_codes.h"
#include "preferences/settings_sections.h"

namespace preferences::texts {

std::vector<TextKey> preferencesTextKeys() {
  std::vector<TextKey> keys = {
      kAboutZentile,
      kQuitZentile,
      kQuitPreferences,
      kGoBack,
      kApplicationMenu,
      kNavigateMenu,
      kGoBackPlace,
      kStandIn,
      kHiddenIsMinimizedNote,
      kNoTrackpadGestures,
      kNoTrackpadScrolling,
      kZentileUnreachable,
      kCommandLineDescription,
      kZentileUnreachableInformative,
      kSettingsNotSaved,
      kSettingsNotSavedInformativeFormat,
      kSettingsNotSavedAtQuit,
      kSettingsNotSavedAtQuitInformativeFormat,
      kTryAgain,
      kQuitWithoutSaving,
      kEnable,
      kOK,
      kWindowManagerSection,
      kStageManagerSection,
      kRestoreDefault,
      kSetFormat,
      kSetRecordedValue,
      kRecordCurrentValue,
      kClearRecordedValue,
      kSeconds,
      kPoints,
      kAddAppTooltip,
      kRemoveAppTooltip,
      kAddItemTooltip,
      kRemoveItemTooltip,
      kItemUpTooltip,
      kItemDownTooltip,
      kMainDisplayTooltip1300,
      kMainDisplayTooltip,
      kPrimaryDisplayTooltip1300,
      kPrimaryDisplayTooltip1200,
      kPrimaryDisplayTooltip,
      kOpenSettingTooltip,
      kMarginDescription,
      kMarginSwitch,
      kMarginValue,
      kMarginExcludingMaximize,
      kThumbnailCaption,
      kThumbnailAspectRatioNow,
      kThumbnailCaption1,
      kThumbnailCaption2,
      kMinimumColumns,
      kMinimumColumns1,
      kMinimumColumns2,
      kMinimumColumnsDescription,
      kMinimumColumnsDescription1,
      kMinimumColumnsDescription2,
      kAspectRatioMinimum,
      kAspectRatioMaximum,
      kLimitLength,
      kLimitHeight,
      kThumbnailsUnit,
      kRowsUnit,
  };
  // The names of every section and page, as the window looks them up.
  static const std::set<std::string> names = [] {
    std::set<std::string> all;
    for (const auto& section : settingsSections(MyMethod::kSystemVersion13)) {
      all.insert(section.nameKey);
      for (const auto& page : section.subPages) all.insert(page.nameKey);
    }
    return all;
  }();
  for (const auto& name : names) keys.push_back(TextKey{name, 0});
  return keys;
}

}  // namespace preferences::texts

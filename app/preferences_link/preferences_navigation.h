// preferences_navigation.h: what opening the settings application on a page carries: the names of
// the section and sub-page to show (sent with the message while it runs) and the selection keys
// written into its domain before it is launched.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/plist_value.h"

namespace app {

struct PreferencesNavigationRequest {
  std::string mainName;  // a section's pane controller; empty keeps the current section
  std::string subName;   // a sub-page's pane controller; empty keeps the current sub-page
  std::vector<std::pair<std::string, int>> preLaunchKeys;  // e.g. {"SelectedIndex", 12}

  // The message's user information: only the names given.
  platform::PlistDictionary userInfo() const {
    platform::PlistDictionary info;
    if (!mainName.empty()) info.emplace("mainName", platform::PlistValue::string(mainName));
    if (!subName.empty()) info.emplace("subName", platform::PlistValue::string(subName));
    return info;
  }

  // The modifier-key-twice section, and the window list's exclusion page.
  static PreferencesNavigationRequest modifierFlagDoublePress() {
    return {"PModifierFlagDoublePressViewController", "", {{"SelectedIndex", 12}}};
  }
  static PreferencesNavigationRequest windowListExclusion() {
    return {"PWindowListViewController",
            "PWLExclusionViewController",
            {{"SelectedIndex", 1}, {"WindowListSelectedIndex", 4}}};
  }
};

}  // namespace app

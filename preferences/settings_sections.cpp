#include "preferences/settings_sections.h"

#include <algorithm>
#include <cctype>

#include "core/system/system_version_codes.h"

namespace preferences {

namespace {

// "subSubAppearanceString" -> level 2 and "Appearance"; "maximizeSlimString_windowOperationTitle" ->
// level 0 and "MaximizeSlim".
std::string subPageStem(std::string key, int* level) {
  if (const auto underscore = key.find('_'); underscore != std::string::npos) key.resize(underscore);
  if (key.size() > 6 && key.compare(key.size() - 6, 6, "String") == 0) key.resize(key.size() - 6);
  *level = 0;
  // Each "sub" raises the level, the inner ones capitalised: "subSubAppearance" is two levels down.
  while (key.size() > 3 && (key.compare(0, 3, "sub") == 0 || (*level > 0 && key.compare(0, 3, "Sub") == 0)) &&
         std::isupper(static_cast<unsigned char>(key[3]))) {
    key.erase(0, 3);
    ++*level;
  }
  if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key;
}

}  // namespace

std::vector<SubPageSpec> subPagesFor(const std::string& prefix, const std::vector<std::string>& nameKeys) {
  std::vector<SubPageSpec> pages;
  std::vector<std::string> parents;  // the stems of the pages above, by level
  for (const auto& key : nameKeys) {
    int level = 0;
    const std::string stem = subPageStem(key, &level);
    parents.resize(static_cast<std::size_t>(level));
    std::string joined;
    for (const auto& p : parents) joined += p;
    pages.push_back({key, "P" + prefix + joined + stem + "ViewController", level});
    parents.push_back(stem);
  }
  return pages;
}

std::vector<SectionSpec> settingsSections(std::int32_t systemVersion, bool stageManager, bool dock) {
  std::vector<SectionSpec> s = {
      {"generalString", "GearIconTemplate", "PGeneralViewController", "", {}},
      {"windowListString", "WindowListIconTemplate", "PWindowListViewController", "WindowListSelectedIndex",
       subPagesFor("WL", {"basicString", "appearanceString", "listConditionsString", "searchFieldString",
                          "exclusionString", "controllerString", "mouseGestureString", "trackpadGestureString"})},
      {"desktopWindowsString", "DesktopWindowsIconTemplate", "PDesktopWindowsViewController",
       "DesktopWindowsSelectedIndex",
       subPagesFor("DW", {"basicString", "appearanceString", "exclusionString", "mouseGestureString",
                          "trackpadGestureString"})},
      {"windowManagerString", "WindowManagerIconTemplate", "PWindowOperationViewController",
       "WindowOperationSelectedIndex",
       subPagesFor(
           "WO", {"basicString", "snapString", "splitAssistString", "subAppearanceString", "subExclusionString",
                  "maximizeSlimString_windowOperationTitle", "customizeString_windowOperationTitle",
                  "presetString_windowOperationTitle", "tweakGridString", "subMouseGestureString", "advancedString"})},
      {"hotCornerString", "HotCornerIconTemplate", "PHotCornerViewController", "HotCornerSelectedIndex",
       subPagesFor(
           "HC", {"basicString", "switchSpaceString", "subAppearanceString", "windowListString", "subAppearanceString",
                  "desktopWindowsString", "subAppearanceString", "subExclusionString", "disableString"})},
      {"mouseTriggerString", "MouseTriggerIconTemplate", "PMouseOperationViewController", "MouseOperationSelectedIndex",
       subPagesFor("MO",
                   {"titleBarString", "subHeightString", "controlButtonString", "tabBarString", "menuBarString"})},
      {"switchWindowString", "SwitchWindowIconTemplate", "PSwitchWindowViewController", "SwitchWindowSelectedIndex",
       subPagesFor("SW",
                   {"previousWindowString", "subThumbnailString", "subSubAppearanceString", "favoriteWindowString",
                    "deminimizeWindowString", "sendWindowBackwardString", "focusWindowString", "subDisplayString"})},
      {"mouseCursorString", "MouseCursorIconTemplate", "PMouseCursorViewController", "MouseCursorSelectedIndex",
       subPagesFor("MC", {"moveMouseCursorString", "hideMouseCursorString", "warpMouseCursorString"})},
      {"appMenuBarString", "AppMenuBarIconTemplate", "PAppMenuBarViewController", "", {}},
      {"switchActiveAppString", "SwitchActiveAppIconTemplate", "PSwitchActiveAppViewController", "", {}},
      {"hideShowDockString", "HideShowDockIconTemplate", "PHideShowDockViewController", "", {}},
      {"adjustWindowsString", "AdjustWindowsIconTemplate", "PAdjustWindowsViewController", "", {}},
      {"modifierKeyTwiceString", "ModifierKeyTwiceIconTemplate", "PModifierFlagDoublePressViewController", "", {}},
      {"quickTimePlayerString", "QuickTimePlayerIconTemplate", "PQuickTimePlayerViewController", "", {}},
  };
  if (!dock)
    s.erase(std::remove_if(s.begin(), s.end(),
                           [](const SectionSpec& section) { return section.nameKey == "hideShowDockString"; }),
            s.end());
  if (systemVersion >= MyMethod::kSystemVersion13 && stageManager)
    s.push_back({"stageManagerString", "StageManagerIconTemplate", "PStageManagerViewController",
                 "StageManagerSelectedIndex",
                 subPagesFor("SM", {"switchStageString", "sideStageString", "previousStageString"})});
  s.push_back({"advancedString", "GearIconTemplate", "PAdvancedViewController", "AdvancedSelectedIndex",
               subPagesFor("AD", {"adjustScrollingString", "othersString"})});
  return s;
}

}  // namespace preferences

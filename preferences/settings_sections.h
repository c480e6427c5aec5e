// settings_sections.h: the sections of the settings window in sidebar order, with the sub-pages of
// the nine sections that have them, as data: name keys, icons, the class names navigation requests
// use, and the own-domain key that remembers each section's page. Read by the settings window
// (settings_window.cpp) and the string-table test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace preferences {

struct SubPageSpec {
  std::string nameKey;    // "appearanceString"
  std::string className;  // "PWLAppearanceViewController"
  int level = 0;          // 1 for a page that belongs to the page above it ("sub..."), 2 for "subSub..."
};

struct SectionSpec {
  std::string nameKey;           // "windowListString"
  std::string iconName;          // "WindowListIconTemplate"
  std::string className;         // "PWindowListViewController"
  std::string selectedIndexKey;  // "WindowListSelectedIndex"; empty for a single pane
  std::vector<SubPageSpec> subPages;
};

// The sections for a system-version code: the Stage Manager section only from macOS 13 on and where
// the desktop has Stage Manager (row 14, Advanced after it); Hide and Show Dock only where the desktop
// has a Dock.
std::vector<SectionSpec> settingsSections(std::int32_t systemVersion, bool stageManager = true, bool dock = true);

// Whether a navigation request for `mainName` and `subName` (empty: the section's current page)
// lands on a page that is built, not on a stand-in; false for names the sidebar does not have.
// Defined with the pages (settings_window.cpp).
bool settingsPageBuilt(const std::string& mainName, const std::string& subName);

// The class name of a section's sub-page: "P", the section's prefix, the page name's stem after the
// stems of the pages it belongs to, "ViewController": "PHCWindowListAppearanceViewController".
std::vector<SubPageSpec> subPagesFor(const std::string& prefix, const std::vector<std::string>& nameKeys);

}  // namespace preferences

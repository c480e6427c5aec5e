// The sidebar's section table: a sub-page's address names the pages above it ("subSub..." two
// levels down), and every page of the Switch Window, Mouse Cursor and Stage Manager sections is
// built (no stand-in), the Stage Manager section listed only where the desktop has Stage Manager.
#include <gtest/gtest.h>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "preferences/settings_sections.h"

namespace {

using preferences::SectionSpec;

const SectionSpec* sectionNamed(const std::vector<SectionSpec>& sections, const std::string& className) {
  for (const SectionSpec& s : sections)
    if (s.className == className) return &s;
  return nullptr;
}

TEST(SettingsSections, SubPagesNameThePagesAboveThem) {
  const auto pages = preferences::subPagesFor(
      "SW", {"previousWindowString", "subThumbnailString", "subSubAppearanceString", "favoriteWindowString"});
  ASSERT_EQ(pages.size(), 4U);
  struct Expected {
    const char* className;
    int level;
  };
  const Expected expected[] = {{"PSWPreviousWindowViewController", 0},
                               {"PSWPreviousWindowThumbnailViewController", 1},
                               {"PSWPreviousWindowThumbnailAppearanceViewController", 2},
                               {"PSWFavoriteWindowViewController", 0}};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].className, expected[i].className);
    EXPECT_EQ(pages[i].level, expected[i].level) << expected[i].className;
  }
}

TEST(SettingsSections, SwitchWindowMouseCursorAndStageManagerPagesAreAllBuilt) {
  MyMethod::setSystemVersion(MyMethod::kSystemVersion13);
  const auto sections = preferences::settingsSections(MyMethod::kSystemVersion13, true, true);
  for (const char* name :
       {"PSwitchWindowViewController", "PMouseCursorViewController", "PStageManagerViewController"}) {
    const SectionSpec* section = sectionNamed(sections, name);
    ASSERT_NE(section, nullptr) << name;
    for (const auto& page : section->subPages)
      EXPECT_TRUE(preferences::settingsPageBuilt(name, page.className)) << page.className;
  }
  EXPECT_EQ(sectionNamed(preferences::settingsSections(MyMethod::kSystemVersion13, false, true),
                         "PStageManagerViewController"),
            nullptr)
      << "no Stage Manager on the desktop (X11): no section";
  MyMethod::resetSystemVersionAndMetrics();
}

}  // namespace

// The hot-corner values as the settings pages read them: the action a value is drawn as, the corner a
// preview of one action stands at, the page a corner's options button opens and the glyph order.
#include "preferences/hot_corners/hc_corner_settings.h"

#include <gtest/gtest.h>

namespace {

namespace hc = preferences::hot_corner;

TEST(HotCornerSettingsTest, AValueIsDrawnAsItsActionWithOrWithoutModifierKeys) {
  const struct {
    std::int64_t value;
    int type;
  } cases[] = {{0, 0},        {1, 1},        {2, 2},
               {3, 3},        {4, 0},        {255, 0},
               {0x100001, 1}, {1048578, 2},  {3 | 0x80000 | 0x20000, 3},
               {0x100000, 0}, {0x100004, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(hc::cornerTypeForTag(c.value), c.type) << c.value;
}

TEST(HotCornerSettingsTest, APreviewStandsAtTheFirstCornerOfItsActionModifiersIgnored) {
  // Top-left the window list with Command, bottom-right switch space with Option.
  const std::array<std::int64_t, 4> values = {0x100002, 0, 0x80001, 0};
  EXPECT_EQ(hc::previewCorner(values, 1, 1), 3);
  EXPECT_EQ(hc::previewCorner(values, 2, 2), 1);
  EXPECT_EQ(hc::previewCorner(values, 3, 3), 3) << "none: the fallback";
  const std::array<std::int64_t, 4> both = {0, 2, 0, 0x100002};
  EXPECT_EQ(hc::previewCorner(both, 2, 2), 2) << "bottom-left comes before top-right";
}

TEST(HotCornerSettingsTest, TheOptionsButtonOpensTheActionsPageAndGlyphsKeepTheirOrder) {
  EXPECT_EQ(hc::openSettingSubName(1), "PHCSwitchSpaceViewController");
  EXPECT_EQ(hc::openSettingSubName(0x100002), "PHCWindowListViewController");
  EXPECT_EQ(hc::openSettingSubName(3), "PHCDesktopWindowsViewController");
  EXPECT_EQ(hc::openSettingSubName(0), "");
  EXPECT_EQ(hc::modifierGlyphs(0x1E0000), "⌃⌥⇧⌘");
  EXPECT_EQ(hc::modifierGlyphs(0x180000), "⌥⌘");
  EXPECT_EQ(hc::modifierGlyphs(0), "");
}

}  // namespace

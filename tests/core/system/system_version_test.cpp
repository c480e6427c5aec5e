#include "core/system/system_version.h"

#include <gtest/gtest.h>

#include "core/system/appearance.h"

namespace {

using namespace MyMethod;

class SystemVersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetSystemVersionAndMetrics();
    resetSystemAppearance();
  }
  void TearDown() override { SetUp(); }

  // Start-up, counting how often the option to increase contrast is read.
  void startUp(platform::SystemVersion version, bool increaseContrast = false) {
    startUpSystemVersionAndMetrics(version, [this, increaseContrast] {
      ++contrastReads;
      return increaseContrast;
    });
  }
  int contrastReads = 0;
};

TEST_F(SystemVersionTest, VersionCodes) {
  struct Case {
    platform::SystemVersion version;
    std::int32_t code;
  } cases[] = {
      {{10, 11, 6}, 13},  {{10, 13, 0}, 13},  {{10, 14, 6}, 14},  {{10, 15, 7}, 15},  {{11, 0, 1}, 1100},
      {{11, 7, 0}, 1100}, {{12, 6, 0}, 1200}, {{13, 0, 0}, 1300}, {{14, 2, 1}, 1300}, {{26, 0, 0}, 1300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(systemVersionCodeFor(c.version), c.code) << c.version.major << "." << c.version.minor;
  }
}

TEST_F(SystemVersionTest, ValuesBeforeStartUp) {
  EXPECT_EQ(systemVersion(), 0);
  EXPECT_EQ(roundedCornerRadius(), 5.0);
  EXPECT_EQ(windowMinSize(), 24.0);
  EXPECT_FALSE(increaseContrastEnabled());
  EXPECT_FALSE(systemDarkModeFlag());
  EXPECT_FALSE(systemHighContrastFlag());
  EXPECT_FALSE(windowBackgroundColorRef().isValid());
}

TEST_F(SystemVersionTest, MacOS1015KeepsTheInitialMetricsAndSkipsTheContrastOption) {
  startUp({10, 15, 7}, true);
  EXPECT_EQ(systemVersion(), 15);
  EXPECT_EQ(roundedCornerRadius(), 5.0);
  EXPECT_EQ(roundedCornerSubRadius(), 5.0);
  EXPECT_EQ(roundedCornerSmallRadius(), 2.0);
  EXPECT_EQ(panelRoundedCornerRadius(), 5.0);
  EXPECT_EQ(popUpMenuLocationMarginLeft(), 5.0);
  EXPECT_EQ(popUpMenuLocationMarginRight(), 7.0);
  EXPECT_EQ(popUpMenuLocationMarginTop(), 10.0);
  EXPECT_EQ(popUpMenuLocationMarginBottom(), 0.0);
  EXPECT_EQ(popUpMenuLocationOffsetY(), 5.0);
  EXPECT_EQ(windowTitleBarHeight(), 22.0);
  EXPECT_EQ(menuBarHeight(), 22.0);
  EXPECT_EQ(windowMinSize(), 24.0);
  EXPECT_EQ(contrastReads, 0);
  EXPECT_FALSE(increaseContrastEnabled());
}

TEST_F(SystemVersionTest, MacOS14GetsTheMacOS11Metrics) {
  startUp({14, 0, 0}, true);
  EXPECT_EQ(systemVersion(), 1300);
  EXPECT_EQ(roundedCornerRadius(), 10.0);
  EXPECT_EQ(roundedCornerSubRadius(), 7.5);
  EXPECT_EQ(roundedCornerSmallRadius(), 3.0);
  EXPECT_EQ(panelRoundedCornerRadius(), 6.0);
  EXPECT_EQ(popUpMenuLocationMarginLeft(), 5.0);
  EXPECT_EQ(popUpMenuLocationMarginRight(), 7.0);
  EXPECT_EQ(popUpMenuLocationMarginTop(), 11.0);
  EXPECT_EQ(popUpMenuLocationMarginBottom(), 1.0);
  EXPECT_EQ(popUpMenuLocationOffsetY(), 6.0);
  EXPECT_EQ(windowTitleBarHeight(), 28.0);
  EXPECT_EQ(menuBarHeight(), 24.0);
  EXPECT_EQ(windowMinSize(), 28.0);
  EXPECT_EQ(contrastReads, 0);
}

TEST_F(SystemVersionTest, MacOS1013FollowsTheContrastOptionInEveryAppearance) {
  startUp({10, 13, 6}, true);
  EXPECT_EQ(contrastReads, 1);
  EXPECT_TRUE(increaseContrastEnabled());
  EXPECT_EQ(windowMinSize(), 24.0);

  for (const platform::Appearance& a : {platform::Appearance{false, false}, platform::Appearance{true, false}}) {
    updateSystemAppearance(a);
    EXPECT_TRUE(systemHighContrastFlag());
    EXPECT_FALSE(systemDarkModeFlag());
    EXPECT_TRUE(windowBackgroundColorRef().isValid());
  }
  followIncreaseContrastOption(false);
  updateSystemAppearance(platform::Appearance{false, true});
  EXPECT_FALSE(systemHighContrastFlag());
}

TEST_F(SystemVersionTest, ContrastOptionIsFollowedOnlyOnMacOS1013) {
  startUp({10, 14, 0});
  followIncreaseContrastOption(true);
  EXPECT_FALSE(increaseContrastEnabled());
}

TEST_F(SystemVersionTest, AppearanceFlagsFollowTheBestMatch) {
  startUp({13, 4, 0});
  struct Case {
    platform::Appearance appearance;
    bool dark, highContrast;
  } cases[] = {
      {{true, false}, true, false},    // dark aqua
      {{false, true}, false, true},    // high-contrast aqua
      {{true, true}, true, true},      // high-contrast dark aqua
      {{false, false}, false, false},  // light
  };
  for (const Case& c : cases) {
    updateSystemAppearance(c.appearance);
    EXPECT_EQ(systemDarkModeFlag(), c.dark);
    EXPECT_EQ(systemHighContrastFlag(), c.highContrast);
  }
  updateSystemAppearance({true, false});
  const QColor dark = windowBackgroundColorRef();
  updateSystemAppearance({false, false});
  EXPECT_NE(windowBackgroundColorRef(), dark);
  EXPECT_GT(windowBackgroundColorRef().lightness(), dark.lightness());
}

}  // namespace

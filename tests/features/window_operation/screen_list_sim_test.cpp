#include "features/window_operation/engine/screen_list.h"

#include <gtest/gtest.h>

#include "core/displays/display_order.h"
#include "core/model/model.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using WindowOperation::screenListArray;
using WindowOperation::ScreenRecord;

class ScreenListTest : public TwoDisplaysDockBottom {
 protected:
  std::vector<ScreenRecord> build(std::int64_t orderCode) {
    return screenListArray(platform::backend().screens->screens(),
                           platform::backend().screens->screensHaveSeparateSpaces(), *model,
                           MyMethod::multiDisplayOrderSortDescArray(orderCode));
  }
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    model = std::make_unique<core::Model>();
  }
  void TearDown() override {
    model.reset();
    TwoDisplaysDockBottom::TearDown();
  }
  std::unique_ptr<core::Model> model;
};

TEST_F(ScreenListTest, OneRecordPerDisplayInTheSystemsOrderByDefault) {
  const auto screens = platform::backend().screens->screens();
  const std::vector<ScreenRecord> list = build(0);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (ScreenRecord{static_cast<std::int32_t>(screens[0].displayId), screens[0].frame,
                                   screens[0].visibleFrame, desk().currentSpace(0), 0, 0, 900}));
  EXPECT_EQ(list[1], (ScreenRecord{static_cast<std::int32_t>(screens[1].displayId), screens[1].frame,
                                   screens[1].visibleFrame, desk().currentSpace(1), 0, 1440, 1080}));
  EXPECT_NE(list[0].spaceID, list[1].spaceID);
  // Upper display first, then left to right: the taller second display leads.
  const std::vector<ScreenRecord> byTop = build(5);
  EXPECT_EQ(byTop[0].screenID, list[1].screenID);
  EXPECT_EQ(build(1)[0].screenID, list[0].screenID);
  EXPECT_EQ(build(3)[0].screenID, list[1].screenID);
}

TEST_F(ScreenListTest, DisplaysShowingOtherSpaceKindsAreLeftOut) {
  desk().addSpace(1, platform::kCGSSpaceTypeSystem);
  ASSERT_TRUE(desk().switchToSpace(1, 1));
  rt.drain();
  std::vector<ScreenRecord> list = build(1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].screenOriginX, 0);

  desk().addSpace(1, platform::kCGSSpaceTypeFullscreen);
  ASSERT_TRUE(desk().switchToSpace(1, 2));
  rt.drain();
  list = build(1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].spaceType, 1u);
}

class SharedSpacesScreenListTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    model = std::make_unique<core::Model>();
  }
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  std::unique_ptr<core::Model> model;
};

TEST_F(SharedSpacesScreenListTest, EveryDisplayCarriesTheCurrentSpace) {
  scene().primary(1440, 900).left(1915, 1080).separateSpaces(false);
  rt.drain();
  const std::vector<ScreenRecord> list = screenListArray(platform::backend().screens->screens(), false, *model,
                                                         MyMethod::multiDisplayOrderSortDescArray(1));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(model->nowSpaceID.load(), 0u);
  EXPECT_EQ(list[0].spaceID, model->nowSpaceID.load());
  EXPECT_EQ(list[1].spaceID, model->nowSpaceID.load());
  // The left display at x = -1915 rounds to -1920 and sorts first.
  EXPECT_EQ(list[0].screenOriginX, -1920);
  EXPECT_EQ(list[0].screenOriginY, 1080);
  EXPECT_EQ(list[1].screenOriginX, 0);
}

TEST(ScreenListSortTest, EqualRoundedEdgesFallBackToTheSecondKey) {
  ScreenRecord upper, lower;
  upper.screenID = 1;
  upper.screenOriginX = 1920;  // 1918 and 1922 both round to 1920
  upper.screenOriginY = 2160;
  lower.screenID = 2;
  lower.screenOriginX = 1920;
  lower.screenOriginY = 1080;
  std::vector<ScreenRecord> list = {lower, upper};
  WindowOperation::sortScreenRecords(list, *MyMethod::multiDisplayOrderSortDescArray(1));
  EXPECT_EQ(list[0].screenID, 1);
  WindowOperation::sortScreenRecords(list, *MyMethod::multiDisplayOrderSortDescArray(2));
  EXPECT_EQ(list[0].screenID, 2);
}

}  // namespace

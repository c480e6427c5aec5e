// Spaces: per-display sets, switching by posted symbolic hot keys, and the switch in progress
// that the window server reports as one more current space.
#include <gmock/gmock.h>

#include "platform/keys.h"
#include "platform/window_server.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

class SpacesTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    first = desk().currentSpace(0);
    second = desk().addSpace(0);
    third = desk().addSpace(0);
    other = desk().currentSpace(1);
    // Alpha's front window is on the primary, so the primary is the main display.
  }
  SpaceId first = 0, second = 0, third = 0, other = 0;
};

TEST_F(SpacesTest, PostedSymbolicHotKeysSwitchTheMainDisplaysSpace) {
  struct Step {
    int hotKey;
    bool acts;
    SpaceId after;
  } steps[] = {
      {kSymbolicHotKeySpaceLeft, false, first},  // nothing left of the first space
      {kSymbolicHotKeySpaceRight, true, second},   {kSymbolicHotKeySpaceRight, true, third},
      {kSymbolicHotKeySpaceRight, false, third},    // nothing right of the last
      {kSymbolicHotKeyDesktop1 + 1, false, third},  // desktop shortcuts are off by default
  };
  for (const auto& s : steps) {
    EXPECT_EQ(desk().postSymbolicHotKey(s.hotKey), s.acts) << s.hotKey;
    rt.advance(1);
    EXPECT_EQ(desk().currentSpace(0), s.after) << s.hotKey;
  }
  EXPECT_EQ(desk().currentSpace(1), other);  // separate spaces: the second display stays

  WindowServer& ws = windowServer();
  ASSERT_EQ(ws.setSymbolicHotKeyEnabled(kSymbolicHotKeyDesktop1 + 1, true), CGError::Success);
  EXPECT_TRUE(desk().postSymbolicHotKey(kSymbolicHotKeyDesktop1 + 1));
  rt.advance(1);
  EXPECT_EQ(desk().currentSpace(0), second);
}

TEST_F(SpacesTest, TheBoundKeyActsAndARebindingMovesIt) {
  // Control-Right arrow (the arrow keys carry the function bit) is space right by default.
  EXPECT_FALSE(desk().postKey(kVK_RightArrow, kModifierOption));
  EXPECT_TRUE(desk().postKey(kVK_RightArrow, kModifierControl | kModifierFunction | kModifierDeviceLeftControl));
  rt.advance(1);
  EXPECT_EQ(desk().currentSpace(0), second);

  WindowServer& ws = windowServer();
  ASSERT_EQ(ws.setSymbolicHotKeyValue(kSymbolicHotKeySpaceLeft, {65535, kVK_F13, kModifierShift}), CGError::Success);
  SymbolicHotKeyValue v;
  ASSERT_EQ(ws.getSymbolicHotKeyValue(kSymbolicHotKeySpaceLeft, v), CGError::Success);
  EXPECT_EQ(v.keyCode, kVK_F13);
  EXPECT_FALSE(desk().postKey(kVK_LeftArrow, kModifierControl | kModifierFunction));
  EXPECT_TRUE(desk().postKey(kVK_F13, kModifierShift));
  rt.advance(1);
  EXPECT_EQ(desk().currentSpace(0), first);
}

TEST_F(SpacesTest, ASwitchInProgressReportsOneMoreCurrentSpace) {
  WindowServer& ws = windowServer();
  EXPECT_THAT(ws.copySpaces(kCGSSpaceCurrent), ElementsAre(first, other));
  desk().setSpaceSwitchDuration(0.3);
  ASSERT_TRUE(desk().postSymbolicHotKey(kSymbolicHotKeySpaceRight));
  EXPECT_TRUE(desk().spaceSwitchInProgress());
  EXPECT_THAT(ws.copySpaces(kCGSSpaceCurrent), UnorderedElementsAre(second, other, first));
  rt.advance(0.29);
  EXPECT_EQ(ws.copySpaces(kCGSSpaceCurrent).size(), 3u);
  rt.advance(0.02);
  EXPECT_FALSE(desk().spaceSwitchInProgress());
  EXPECT_THAT(ws.copySpaces(kCGSSpaceCurrent), ElementsAre(second, other));
}

TEST_F(SpacesTest, WindowsBelongToTheirSpaces) {
  WindowServer& ws = windowServer();
  const WindowNumber a1 = windows[0][0], g1 = windows[2][0];
  EXPECT_THAT(ws.copySpacesForWindows(kCGSSpaceAll, {a1}), ElementsAre(first));
  EXPECT_THAT(ws.copySpacesForWindows(kCGSSpaceAll, {g1}), ElementsAre(other));
  ws.addWindowsToSpaces({a1}, {third});
  ws.removeWindowsFromSpaces({a1}, {first});
  EXPECT_THAT(ws.copySpacesForWindows(kCGSSpaceAll, {a1}), ElementsAre(third));
  EXPECT_TRUE(ws.copySpacesForWindows(kCGSSpaceCurrent, {a1}).empty());
  // Off the current space it is not on screen.
  for (const auto& info : ws.windowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0)) EXPECT_NE(info.number, a1);
}

TEST_F(SpacesTest, MovingAWindowToAManagedSpaceTakesItOffTheOthers) {
  WindowServer& ws = windowServer();
  const WindowNumber a1 = windows[0][0];
  ws.addWindowsToSpaces({a1}, {second});  // on two spaces before the move
  EXPECT_EQ(ws.moveWindowsToManagedSpace({a1}, third), CGError::Success);
  EXPECT_THAT(ws.copySpacesForWindows(kCGSSpaceAll, {a1}), ElementsAre(third));
  EXPECT_EQ(ws.moveWindowsToManagedSpace({a1}, 999), CGError::IllegalArgument) << "no such space";
  EXPECT_THAT(ws.copySpacesForWindows(kCGSSpaceAll, {a1}), ElementsAre(third));
}

TEST_F(SpacesTest, ManagedDisplaySpacesDescribeEachDisplay) {
  desk().editWindow(windows[1][0], [](sim::Window& w) { w.fullScreen = true; });
  const SpaceId fs = desk().addSpace(1, kCGSSpaceTypeFullscreen);
  const PlistArray displays = windowServer().copyManagedDisplaySpaces();
  ASSERT_EQ(displays.size(), 2u);
  const auto screens = desk().screenInfos();
  EXPECT_EQ(displays[0]["Display Identifier"].toString(), screens[0].uuid);
  EXPECT_EQ(displays[0]["Current Space"]["id64"].toInt(), static_cast<std::int64_t>(first));
  EXPECT_EQ(displays[0]["Spaces"].toArray().size(), 3u);
  EXPECT_EQ(displays[1]["Spaces"].toArray()[1]["id64"].toInt(), static_cast<std::int64_t>(fs));
  EXPECT_EQ(displays[1]["Spaces"].toArray()[1]["type"].toInt(), kCGSSpaceTypeFullscreen);
  std::uint32_t id = 0;
  ASSERT_EQ(windowServer().getDisplayForUUID(screens[1].uuid, id), CGError::Success);
  EXPECT_EQ(windowServer().getDisplayBounds(id), Rect(1440, -180, 1920, 1080));
  EXPECT_EQ(windowServer().getDisplayBounds(999), Rect());
}

TEST_F(SimDesktopTest, SharedSpacesMakeOneSetForAllDisplays) {
  scene().primary(1440, 900).right(1280, 800).separateSpaces(false);
  const PlistArray displays = windowServer().copyManagedDisplaySpaces();
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays[0]["Display Identifier"].toString(), "Main");
  EXPECT_EQ(windowServer().copySpaces(kCGSSpaceCurrent).size(), 1u);
}

}  // namespace

namespace {

TEST_F(SpacesTest, AManagedDisplaysSpaceIsSetWithoutAKey) {
  WindowServer& ws = windowServer();
  std::string primary, secondary;
  for (const PlistValue& d : ws.copyManagedDisplaySpaces()) {
    const std::string id = d["Display Identifier"].toString();
    (primary.empty() ? primary : secondary) = id;
  }
  ASSERT_FALSE(secondary.empty());
  ASSERT_EQ(ws.managedDisplaySetCurrentSpace(primary, third), CGError::Success);
  EXPECT_EQ(desk().currentSpace(0), third);
  EXPECT_EQ(desk().currentSpace(1), other) << "the other display keeps its space";
  // The switch is under way until it has animated.
  EXPECT_EQ(ws.copySpaces(kCGSSpaceCurrent).size(), 3u);
  rt.advance(1);
  EXPECT_EQ(ws.copySpaces(kCGSSpaceCurrent).size(), 2u);
  // A space of another display, or an unknown one, is refused.
  EXPECT_EQ(ws.managedDisplaySetCurrentSpace(secondary, first), CGError::IllegalArgument);
  EXPECT_EQ(ws.managedDisplaySetCurrentSpace(primary, 9999), CGError::IllegalArgument);
  EXPECT_EQ(desk().currentSpace(0), third);
}

}  // namespace

// Spaces and Mission Control on the simulated desktop: the space records of every display, the
// space switch through the system shortcuts with the user's binding put back, Mission Control
// detection, a window's display and attached windows, and closing another application's pop-up menu.
#include <gmock/gmock.h>

#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using MyMethod::ManagedSpaceRecord;
using ::testing::ElementsAre;

namespace {

class SpacesTest : public SimDesktopTest {
 protected:
  void TearDown() override {
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
  Rect displayTL(int i) const { return desk_->toTopLeft(desk_->displays()[i].frame); }
};

TEST_F(SpacesTest, RecordsNumberDesktopsAcrossDisplaysAndCountEverySpace) {
  scene().primary(1440, 900).right(1920, 1080);
  desk().addSpace(0);                           // B
  desk().addSpace(0, kCGSSpaceTypeFullscreen);  // F
  desk().addSpace(0, kCGSSpaceTypeOther);       // no record, but counted
  const auto displays = desk().displays();

  const std::vector<ManagedSpaceRecord> r = MyMethod::managedDisplaySpacesArray();
  ASSERT_EQ(r.size(), 4u);  // A, B, F on the primary, C on the second display
  const std::int32_t spaceIndex[] = {1, 2, 0, 3}, index[] = {0, 1, 2, 4};
  const std::int64_t type[] = {0, 0, 1, 0};
  const bool current[] = {true, false, false, true};
  for (std::size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].spaceIndex, spaceIndex[i]);
    EXPECT_EQ(r[i].index, index[i]);
    EXPECT_EQ(r[i].type, type[i]);
    EXPECT_EQ(r[i].currentSpace, current[i]);
    const int d = i < 3 ? 0 : 1;
    EXPECT_EQ(r[i].displayIdentifier, displays[d].uuid);
    EXPECT_EQ(r[i].displayID, static_cast<std::int32_t>(displays[d].displayId));
    EXPECT_EQ(r[i].displayRect, displayTL(d));
  }
  EXPECT_TRUE(MyMethod::isSeparateSpaces());
}

TEST_F(SpacesTest, SharedSpacesHaveNoDisplay) {
  scene().primary(1440, 900).right(1920, 1080).separateSpaces(false);
  desk().addSpace(0);
  const auto r = MyMethod::managedDisplaySpacesArray();
  ASSERT_EQ(r.size(), 2u);
  for (const auto& rec : r) {
    EXPECT_EQ(rec.displayIdentifier, "Main");
    EXPECT_EQ(rec.displayID, 0);
    EXPECT_EQ(rec.displayRect, Rect());
  }
  EXPECT_FALSE(MyMethod::isSeparateSpaces());
}

TEST_F(SpacesTest, TiledAndSystemSpacesGetRecordsWithoutADesktopNumber) {
  scene().primary(1440, 900);
  desk().addSpace(0, kCGSSpaceTypeTiled);
  desk().addSpace(0, kCGSSpaceTypeSystem);
  desk().addSpace(0);
  const auto r = MyMethod::managedDisplaySpacesArray();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].type, 4);
  EXPECT_EQ(r[1].spaceIndex, 0);
  EXPECT_EQ(r[2].type, 2);
  EXPECT_EQ(r[2].spaceIndex, 0);
  EXPECT_EQ(r[3].spaceIndex, 2);
}

// The user's binding of "switch to desktop 3" (hot key 120) as the desktop starts.
TEST_F(SpacesTest, SwitchToDesktopBindsASpareKeyForAMomentAndPutsTheUsersBindingBack) {
  scene().primary(1440, 900);
  desk().addSpace(0);
  desk().addSpace(0);
  const auto before = desk().symbolicHotKeys().at(120);
  ASSERT_FALSE(before.enabled);

  EXPECT_TRUE(MyMethod::hotKeyMoveSpace(3, false, false));
  const SymbolicHotKeyValue spare{65535, 203, 0};
  EXPECT_EQ(desk().symbolicHotKeys().at(120).value, spare);
  EXPECT_TRUE(desk().symbolicHotKeys().at(120).enabled);

  // A second switch within the 50 ms finds the spare binding; both restores give back the user's.
  rt.advance(0.03);
  EXPECT_TRUE(MyMethod::hotKeyMoveSpace(3, false, false));
  rt.advance(0.03);
  EXPECT_EQ(desk().symbolicHotKeys().at(120).value, before.value);
  EXPECT_FALSE(desk().symbolicHotKeys().at(120).enabled);
  rt.advance(0.03);
  EXPECT_EQ(desk().symbolicHotKeys().at(120).value, before.value);
  EXPECT_FALSE(desk().symbolicHotKeys().at(120).enabled);

  rt.advance(1);
  EXPECT_EQ(desk().currentSpace(0), desk().spaces()[0].spaces[2].id);
}

TEST_F(SpacesTest, SwitchChoosesItsShortcut) {
  scene().primary(1440, 900);
  struct Case {
    std::int32_t n;
    bool left, right;
    bool result;
    int hotKey;
    std::uint16_t spareKey;
  };
  const Case cases[] = {{0, true, true, true, 79, 199},  // left wins
                        {5, false, true, true, 81, 200},
                        {16, false, false, true, 133, 216},
                        {0, false, false, false, 0, 0},
                        {17, false, false, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const auto keys = desk().symbolicHotKeys();
    EXPECT_EQ(MyMethod::hotKeyMoveSpace(c.n, c.left, c.right), c.result);
    if (!c.result) {
      for (const auto& [number, k] : desk().symbolicHotKeys()) {
        EXPECT_EQ(k.value, keys.at(number).value) << "nothing may change";
        EXPECT_EQ(k.enabled, keys.at(number).enabled);
      }
      continue;
    }
    EXPECT_EQ(desk().symbolicHotKeys().at(c.hotKey).value.keyCode, c.spareKey);
    rt.advance(0.1);
    EXPECT_EQ(desk().symbolicHotKeys().at(c.hotKey).value, keys.at(c.hotKey).value);
    EXPECT_EQ(desk().symbolicHotKeys().at(c.hotKey).enabled, keys.at(c.hotKey).enabled);
  }
}

TEST_F(SpacesTest, MissionControlFromTheDockWindows) {
  scene().primary(1440, 900);
  EXPECT_FALSE(MyMethod::isMissionControl());
  EXPECT_FALSE(MyMethod::isMissionControlDesktop());

  // Layer 18 alone is not enough: the Dock must show two or more children.
  sim::WindowSpec spec{"", Rect(0, 0, 1440, 900), false, 18, 18, true};
  desk().addWindow(sim::SimDesktop::kDockPid, spec);
  EXPECT_TRUE(MyMethod::isMissionControlDesktop());
  EXPECT_FALSE(MyMethod::isMissionControl());
  desk().addWindow(sim::SimDesktop::kDockPid, spec);
  EXPECT_TRUE(MyMethod::isMissionControl());

  // A Dock that does not answer within 0.1 s counts as showing it.
  sim::Behaviour slow;
  slow.noAnswer = true;
  desk().setBehaviour(sim::SimDesktop::kDockPid, slow);
  EXPECT_TRUE(MyMethod::isMissionControl());
}

TEST_F(SpacesTest, MissionControlAtLayer27) {
  scene().primary(1440, 900);
  desk().addWindow(sim::SimDesktop::kDockPid, sim::WindowSpec{"", Rect(0, 0, 1440, 900), false, 27, 27, false});
  EXPECT_TRUE(MyMethod::isMissionControl());
}

TEST_F(SpacesTest, WindowScreenIntersectionTakesTheLargerShareAndTheFirstOnATie) {
  scene().primary(1440, 900).right(1440, 900).separateSpaces(false);
  EXPECT_EQ(MyMethod::windowScreenIntersectionRect(Rect(1300, 100, 400, 300), 0), Rect(1440, 100, 260, 300));
  EXPECT_EQ(MyMethod::windowScreenIntersectionRect(Rect(1240, 100, 400, 300), 0), Rect(1240, 100, 200, 300));
  EXPECT_EQ(MyMethod::windowScreenIntersectionRect(Rect(5000, 100, 400, 300), 0), Rect());
}

TEST_F(SpacesTest, WindowScreenIntersectionFollowsTheWindowsSpaceWithSeparateSpaces) {
  scene().primary(1440, 900).right(1440, 900).app("Doc", {{"Doc", Rect(1500, 100, 400, 300)}});
  const WindowNumber w = desk().windowsOf(desk().appByName("Doc")->pid).front();
  // Mostly on the primary by area, but its space is the second display's.
  EXPECT_EQ(MyMethod::windowScreenIntersectionRect(Rect(1000, 100, 600, 300), static_cast<std::int32_t>(w)),
            Rect(1440, 100, 160, 300));
}

TEST_F(SpacesTest, WindowUnionCoversAttachedWindowsWhichMoveWithTheirOwner) {
  scene().primary(1440, 900).app("Doc", {{"Doc", Rect(100, 100, 400, 300)}});
  const WindowNumber w = desk().windowsOf(desk().appByName("Doc")->pid).front();
  const Rect alone = MyMethod::windowUnionRect(Rect(100, 100, 400, 300), static_cast<std::int32_t>(w));
  EXPECT_EQ(alone, Rect(100, 100, 400, 300));
  const WindowNumber child = desk().addChildWindow(w, sim::WindowSpec{"Palette", Rect(450, 80, 200, 100)});
  EXPECT_EQ(MyMethod::windowUnionRect(Rect(100, 100, 400, 300), static_cast<std::int32_t>(w)), Rect(100, 80, 550, 320));
  // The attached window moves with its owner; the owner with nothing, nor a number the server lacks.
  EXPECT_EQ(MyMethod::windowMovementParent(child), w);
  EXPECT_EQ(MyMethod::windowMovementParent(w), 0u);
  EXPECT_EQ(MyMethod::windowMovementParent(999999), 0u);
}

TEST_F(SpacesTest, PopupMenuClearCancelsAMenuBesideThePoint) {
  scene().primary(1440, 900).app("Doc", {{"Doc", Rect(100, 100, 1200, 700)}});
  const WindowNumber w = desk().windowsOf(desk().appByName("Doc")->pid).front();
  // A menu at window-relative (600, 100) 200 x 200: screen x 700-900, y 200-400.
  desk().addElement(desk().windowElement(w), "AXMenu", Rect(600, 100, 200, 200), {}, {"AXCancel"});
  log().clear();

  // Left half of the screen, menu only to the left of the point: not probed.
  MyMethod::popupMenuClear(Point{710, 250});  // 710 + 8 is inside the menu
  EXPECT_THAT(log().texts({sim::LogKind::Action}), ElementsAre("AXCancel"));

  log().clear();
  MyMethod::popupMenuClear(Point{200, 250});  // nothing to either side
  EXPECT_THAT(log().texts({sim::LogKind::Action}), ElementsAre());

  log().clear();
  MyMethod::popupMenuClear(Point{905, 250});  // right half: the left probe finds it at 897
  EXPECT_THAT(log().texts({sim::LogKind::Action}), ElementsAre("AXCancel"));
}

}  // namespace

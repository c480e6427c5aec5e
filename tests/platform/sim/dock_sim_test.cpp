// The simulated Dock: auto-hide answers at once but reaches the visible frames only after the
// delay, the Dock notifications, and the Mission Control and Stage Manager states.
#include <gmock/gmock.h>

#include <vector>

#include "platform/dock.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class DockTest : public TwoDisplaysDockBottom {
 protected:
  sim::SimDock& sd() { return sim::simDock(desk()); }
  Rect primaryVisible() { return screens().screens().at(0).visibleFrame; }
};

TEST_F(DockTest, AutoHideReachesTheVisibleFramesAfterTheDelay) {
  sd().setAutoHideDelay(0.5);
  int dockChanges = 0, screenChanges = 0;
  dock().addObserver(DockNotification::DockDidChange, [&] { ++dockChanges; });
  screens().addScreensChangedObserver([&] { ++screenChanges; });
  const Rect before = primaryVisible();
  EXPECT_EQ(before, Rect(0, 70, 1440, 805));  // 900 - 25 menu bar - 70 Dock
  EXPECT_EQ(dock().dockRect(), Rect(0, 830, 1440, 70));
  // The frames alone are the displays' whole frames, in the same order.
  std::vector<Rect> frames;
  for (const ScreenInfo& s : screens().screens()) frames.push_back(s.frame);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(screens().screenFrames(), frames);

  ASSERT_TRUE(dock().setAutoHideEnabled(true));
  EXPECT_TRUE(dock().autoHideEnabled()) << "the preference answers at once";
  rt.advance(0.49);
  EXPECT_EQ(primaryVisible(), before);
  EXPECT_EQ(screenChanges, 0);
  rt.advance(0.01);
  EXPECT_EQ(primaryVisible(), Rect(0, 4, 1440, 871));
  EXPECT_EQ(dock().dockRect(), Rect()) << "hidden";
  EXPECT_EQ(dock().shownDockRect(), Rect(0, 830, 1440, 70)) << "the size it comes out with";
  EXPECT_EQ(dockChanges, 1);
  EXPECT_EQ(screenChanges, 1);
}

TEST_F(DockTest, QuickSuccessiveChangesEndAtTheLastOne) {
  dock().setAutoHideEnabled(true);
  rt.advance(0.2);
  dock().setAutoHideEnabled(false);
  EXPECT_FALSE(dock().autoHideEnabled());
  rt.advance(2);
  EXPECT_FALSE(desk().dockAutoHide());
  EXPECT_EQ(primaryVisible(), Rect(0, 70, 1440, 805));
}

TEST_F(DockTest, WithoutADockNothingChanges) {
  sd().setPresent(false);
  EXPECT_FALSE(dock().setAutoHideEnabled(true));
  EXPECT_FALSE(dock().setExposeCornerAction(ScreenCorner::TopLeft, {DockCornerAction::MissionControl, 0}));
  EXPECT_FALSE(dock().sendNotification("com.apple.expose.awake"));
  EXPECT_EQ(dock().dockRect(), Rect());
  EXPECT_EQ(dock().shownDockRect(), Rect());
  rt.advance(2);
  EXPECT_FALSE(desk().dockAutoHide());
}

TEST_F(DockTest, NotificationsAndFeatureStates) {
  std::vector<std::string> heard;
  dock().addObserver(DockNotification::MissionControlDidChange, [&] { heard.push_back("mission control"); });
  dock().addObserver(DockNotification::StageManagerDidChange, [&] { heard.push_back("stage manager"); });

  struct Case {
    const char* name;
    bool sent;
  } cases[] = {{"com.apple.expose.awake", true},
               {"com.apple.expose.awake", true},
               {"com.apple.showdesktop.awake", true},
               {"com.apple.dashboard.awake", false},  // gone on this system
               {"com.example.unknown", false}};
  for (const auto& c : cases) EXPECT_EQ(dock().sendNotification(c.name), c.sent) << c.name;
  EXPECT_FALSE(dock().missionControlActive()) << "shown, then dismissed";

  EXPECT_TRUE(dock().missionControlAvailable());
  EXPECT_TRUE(dock().stageManagerAvailable());
  desk().setSystemVersion({12, 6, 0});
  EXPECT_FALSE(dock().stageManagerAvailable()) << "Stage Manager came with 13";
  desk().setSystemVersion({13, 0, 0});
  sd().setFeaturesAvailable(false, false);
  EXPECT_FALSE(dock().missionControlAvailable());
  EXPECT_FALSE(dock().stageManagerAvailable()) << "a system without them, as X11";
  sd().setFeaturesAvailable(true, true);

  sd().setStageManager(true, true);
  EXPECT_TRUE(dock().stageManagerEnabled());
  EXPECT_TRUE(dock().stageManagerStripHidden());
  rt.drain();
  EXPECT_THAT(heard, ElementsAre("mission control", "mission control", "stage manager"));

  const DockCornerSetting corner{DockCornerAction::Desktop, kModifierCommand};
  EXPECT_TRUE(dock().setExposeCornerAction(ScreenCorner::BottomRight, corner));
  EXPECT_EQ(dock().exposeCornerAction(ScreenCorner::BottomRight), corner);
  EXPECT_EQ(dock().exposeCornerAction(ScreenCorner::TopLeft).action, DockCornerAction::None);
}

}  // namespace

// The hit test: the deepest element at a point, front window first, skipping what is not on screen.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class HitTest : public TwoDisplaysDockBottom {
 protected:
  // "<app> <role>[/<subrole>]" of the element at p, or the error's name.
  std::string at(Point p, AXElement root = {}) {
    Accessibility& ax = accessibility();
    if (!root) root = ax.createSystemWide();
    AXElement e;
    const AXError err = ax.copyElementAtPosition(root, p, e);
    if (err != AXError::Success) return axErrorName(err);
    std::string role, subrole;
    axCopyString(ax, e, "AXRole", role);
    axCopyString(ax, e, "AXSubrole", subrole);
    const auto app = desk().app(e.pid());
    return (app ? app->name : "?") + " " + role + (subrole.empty() ? "" : "/" + subrole);
  }
};

TEST_F(HitTest, FindsTheDeepestElementOfTheFrontWindow) {
  desk().setMenuBar(alpha, {{"File", {{"Open", "o", -1, 0, 0, "", true, false, {}}}}});
  struct Case {
    Point p;
    const char* expected;
  } cases[] = {
      {{110, 110}, "Alpha AXButton/AXCloseButton"},  // Alpha 1's close button at (107, 106)
      {{130, 110}, "Alpha AXButton/AXMinimizeButton"},
      {{150, 110}, "Alpha AXButton/AXZoomButton"},
      {{400, 300}, "Alpha AXWindow/AXStandardWindow"},   // content of Alpha 1
      {{880, 680}, "Alpha AXWindow/AXStandardWindow"},   // only Alpha 2 (150, 150) 700 x 500 reaches here
      {{1600, 200}, "Beta AXWindow/AXStandardWindow"},   // second display, Beta 1 in front of Gamma 1
      {{2300, 850}, "Gamma AXWindow/AXStandardWindow"},  // Gamma 1 alone
      {{50, 10}, "Alpha AXMenuBarItem"},                 // the frontmost application's menu bar
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.p), c.expected) << c.p;
}

TEST_F(HitTest, SkipsMinimisedHiddenAndOtherSpaceWindows) {
  const Point p{400, 400};  // inside Alpha 1, Alpha 2, Beta 2 and Gamma 2
  EXPECT_EQ(at(p), "Alpha AXWindow/AXStandardWindow");
  // Stack below Alpha: Gamma's windows (opened last), then Beta's.
  desk().setAppHidden(alpha, true);
  EXPECT_EQ(at(p), "Gamma AXWindow/AXStandardWindow");
  desk().setMinimized(windows[2][1], true);
  EXPECT_EQ(at(p), "Beta AXWindow/AXStandardWindow");
  const SpaceId other = desk().addSpace(0);
  desk().moveWindowToSpace(windows[1][1], other);
  // Only the Finder's desktop is left there; it has no element of its own.
  EXPECT_EQ(at(p), "Finder AXApplication");
}

TEST_F(HitTest, AnApplicationRootSeesOnlyItsOwnWindows) {
  const Point p{400, 400};
  EXPECT_EQ(at(p, accessibility().createApplication(gamma)), "Gamma AXWindow/AXStandardWindow");
  EXPECT_EQ(at(Point{2300, 850}, accessibility().createApplication(beta)), "no value");
}

TEST_F(HitTest, PressingTheHitButtonActs) {
  Accessibility& ax = accessibility();
  AXElement e;
  ASSERT_EQ(ax.copyElementAtPosition(ax.createSystemWide(), Point{130, 110}, e), AXError::Success);
  EXPECT_EQ(ax.performAction(e, "AXPress"), AXError::Success);
  EXPECT_TRUE(desk().window(windows[0][0])->minimized);
  ASSERT_EQ(ax.copyElementAtPosition(ax.createSystemWide(), Point{160, 160}, e), AXError::Success);
  EXPECT_EQ(ax.performAction(e, "AXPress"), AXError::Success);  // Alpha 2's close button
  EXPECT_FALSE(desk().window(windows[0][1]));
  EXPECT_EQ(ax.performAction(e, "AXPress"), AXError::InvalidUIElement);
}

}  // namespace

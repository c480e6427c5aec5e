// Other applications' in-window elements on the simulated desktop: a window's tab group found by the
// hit test, its tabs' press selecting one (the group's value and the tabs' values follow), and the
// window buttons, which the application draws there, never the window manager's.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class InWindowElements : public TwoDisplaysDockBottom {};

TEST_F(InWindowElements, ATabsPressSelectsItAndTheGroupsValueFollows) {
  Accessibility& ax = accessibility();
  const AXElement group = desk().addTabGroup(windows[0][0], {"One", "Two", "Three"});
  ASSERT_TRUE(group);
  std::vector<AXElement> tabs;
  ASSERT_EQ(axCopyElements(ax, group, "AXTabs", tabs), AXError::Success);
  ASSERT_EQ(tabs.size(), 3u);
  Rect third;
  ASSERT_EQ(axCopyRect(ax, tabs[2], "AXFrame", third), AXError::Success);
  AXElement hit;
  ASSERT_EQ(ax.copyElementAtPosition(ax.createSystemWide(), Point{third.midX(), third.midY()}, hit), AXError::Success);
  EXPECT_EQ(hit, tabs[2]);

  auto selected = [&] {
    AXElement e;
    axCopyElement(ax, group, "AXValue", e);
    return e;
  };
  EXPECT_EQ(selected(), tabs[0]);
  ASSERT_EQ(ax.performAction(tabs[2], "AXPress"), AXError::Success);
  EXPECT_EQ(selected(), tabs[2]);
  for (std::size_t i = 0; i < 3; ++i) {
    double on = -1;
    ASSERT_EQ(axCopyNumber(ax, tabs[i], "AXValue", on), AXError::Success);
    EXPECT_EQ(on, i == 2 ? 1 : 0) << i;
  }
}

TEST_F(InWindowElements, TheWindowButtonsAreTheApplicationsOwn) {
  Accessibility& ax = accessibility();
  const AXElement window = desk().windowElement(windows[0][0]);
  for (const char* attribute : {"AXCloseButton", "AXMinimizeButton", "AXZoomButton"}) {
    AXElement button;
    ASSERT_EQ(axCopyElement(ax, window, attribute, button), AXError::Success) << attribute;
    EXPECT_FALSE(ax.ownedByWindowManager(button)) << attribute;
  }
}

}  // namespace

// Applications that quit in the middle of an operation: every later call on their elements
// answers InvalidUIElement and nothing crashes.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "platform/window_server.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class DyingAppTest : public TwoDisplaysDockBottom {};

TEST_F(DyingAppTest, DiesAfterItsFirstWrite) {
  sim::Behaviour b;
  b.dieAfterWrites = 1;
  desk().setBehaviour(alpha, b);
  Accessibility& ax = accessibility();
  const AXElement w = desk().windowElement(windows[0][0]);
  const AXElement button = desk().window(windows[0][0])->closeButton;

  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(Point{526, 55})), AXError::Success);
  EXPECT_EQ(ax.setAttributeValue(w, "AXSize", AXValue(Size{500, 340})), AXError::InvalidUIElement);

  // Every kind of call on any of its elements says the same.
  AXValue v;
  bool settable;
  long count;
  int pid;
  std::uint32_t number;
  AXElement hit;
  EXPECT_EQ(ax.copyAttributeValue(w, "AXSize", v), AXError::InvalidUIElement);
  EXPECT_EQ(ax.copyAttributeValue(ax.createApplication(alpha), "AXWindows", v), AXError::InvalidUIElement);
  EXPECT_EQ(ax.isAttributeSettable(w, "AXSize", settable), AXError::InvalidUIElement);
  EXPECT_EQ(ax.getAttributeValueCount(ax.createApplication(alpha), "AXWindows", count), AXError::InvalidUIElement);
  EXPECT_EQ(ax.performAction(w, "AXRaise"), AXError::InvalidUIElement);
  EXPECT_EQ(ax.performAction(button, "AXPress"), AXError::InvalidUIElement);
  EXPECT_EQ(ax.getPid(w, pid), AXError::InvalidUIElement);
  EXPECT_EQ(ax.getWindow(w, number), AXError::InvalidUIElement);
  EXPECT_EQ(ax.copyElementAtPosition(ax.createApplication(alpha), Point{400, 400}, hit), AXError::InvalidUIElement);
  EXPECT_EQ(ax.setMessagingTimeout(w, 0.1), AXError::InvalidUIElement);

  // Its windows are gone from the server; another application now answers at the same place.
  CGError err;
  Rect bounds;
  err = windowServer().getWindowBounds(windows[0][0], bounds);
  EXPECT_EQ(err, CGError::IllegalArgument);
  ASSERT_EQ(ax.copyElementAtPosition(ax.createSystemWide(), Point{400, 400}, hit), AXError::Success);
  EXPECT_EQ(hit.pid(), gamma);

  EXPECT_THAT(log().texts({sim::LogKind::Write, sim::LogKind::Launch}),
              ElementsAre("AXPosition (526, 55)", "terminate Alpha", "AXSize (500, 340) -> invalid element"));
}

TEST_F(DyingAppTest, QuitsWhileAnotherCallerHoldsItsElements) {
  // The application quits between two steps of an operation (a log listener kills it at the write).
  Accessibility& ax = accessibility();
  const AXElement w = desk().windowElement(windows[1][0]);
  log().setAppendListener([this](const sim::LogEntry& e) {
    if (e.kind == sim::LogKind::Write && e.pid == beta) desk().terminateApp(beta);
  });
  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(Point{1600, 100})), AXError::InvalidUIElement);
  log().setAppendListener(nullptr);
  Point p;
  EXPECT_EQ(axCopyPoint(ax, w, "AXPosition", p), AXError::InvalidUIElement);
  rt.drain();
  EXPECT_TRUE(desk().app(beta)->terminated);
  EXPECT_TRUE(desk().windowsOf(beta).empty());
}

}  // namespace

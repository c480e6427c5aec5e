// The ordered log: writes, reads and the runtime's sleeps in the order they happened, each at its
// virtual time.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "platform/runtime.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class SimLogTest : public TwoDisplaysDockBottom {};

TEST_F(SimLogTest, WritesReadsAndSleepsInOrderWithTheirTimes) {
  Accessibility& ax = accessibility();
  const AXElement w = desk().windowElement(windows[0][0]);
  const double t0 = rt.uptime();

  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(Point{526, 55})), AXError::Success);
  runtime().sleep(0.02);
  EXPECT_EQ(ax.setAttributeValue(w, "AXSize", AXValue(Size{500, 340})), AXError::Success);
  Size s;
  EXPECT_EQ(axCopySize(ax, w, "AXSize", s), AXError::Success);
  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(Point{830, 55})), AXError::Success);
  runtime().sleep(0.02);

  EXPECT_THAT(log().texts({sim::LogKind::Write, sim::LogKind::Read, sim::LogKind::Wait}),
              ElementsAre("AXPosition (526, 55)", "wait 0.02 s", "AXSize (500, 340)", "read AXSize",
                          "AXPosition (830, 55)", "wait 0.02 s"));
  // Each entry carries the virtual time at which it happened.
  const auto entries = log().entries();
  std::vector<double> writeTimes;
  for (const auto& e : entries)
    if (e.kind == sim::LogKind::Write) writeTimes.push_back(e.time - t0);
  ASSERT_EQ(writeTimes.size(), 3u);
  EXPECT_DOUBLE_EQ(writeTimes[0], 0);
  EXPECT_NEAR(writeTimes[1], 0.02, 1e-9);
  EXPECT_NEAR(writeTimes[2], 0.02, 1e-9);
  // Notifications caused by a write follow it.
  EXPECT_TRUE(
      sim::containsInOrder(log().texts(), {"AXPosition (526, 55)", "AXMoved", "AXSize (500, 340)", "AXResized"}));
}

TEST_F(SimLogTest, FailedWritesCarryTheirStatusAndFormatReadably) {
  Accessibility& ax = accessibility();
  sim::Behaviour b;
  b.refuseSize = true;
  desk().setBehaviour(beta, b);
  const AXElement w = desk().windowElement(windows[1][0]);
  EXPECT_EQ(ax.setAttributeValue(w, "AXSize", AXValue(Size{500, 340})), AXError::CannotComplete);
  EXPECT_THAT(log().texts({sim::LogKind::Write}), ElementsAre("AXSize (500, 340) -> cannot complete"));
  // Actions too: a scripted answer, and an action the element does not have.
  desk().setActionHandler(w, "AXAddToStage", [] { return AXError::CannotComplete; });
  EXPECT_EQ(ax.performAction(w, "AXAddToStage"), AXError::CannotComplete);
  EXPECT_EQ(ax.performAction(w, "AXPick"), AXError::ActionUnsupported);
  EXPECT_THAT(log().texts({sim::LogKind::Action}),
              ElementsAre("AXAddToStage -> cannot complete", "AXPick -> action unsupported"));
  EXPECT_THAT(log().format({sim::LogKind::Write}),
              ::testing::HasSubstr("write  Beta window " + std::to_string(windows[1][0]) + " \"Beta 1\": AXSize"));
}

}  // namespace

// Behaviour profiles: how a simulated application answers frame writes.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

struct ProfileCase {
  const char* name;
  sim::Behaviour behaviour;
  double timeout;   // messaging time-out set on the window element (0: none)
  bool enhancedUI;  // the application's "AXEnhancedUserInterface" before the writes
  AXError positionStatus, sizeStatus;
  Rect frameAfter;  // the window started at (100, 100) 800 x 600
};

sim::Behaviour with(void (*edit)(sim::Behaviour&)) {
  sim::Behaviour b;
  edit(b);
  return b;
}

const ProfileCase kCases[] = {
    {"Exact", {}, 0, false, AXError::Success, AXError::Success, Rect(526, 55, 500, 340)},
    {"RoundsFractions", {}, 0, false, AXError::Success, AXError::Success, Rect(526, 55, 500, 340)},
    {"ClampsToMinimum", with([](sim::Behaviour& b) {
       b.minSize = {640, 400};
     }),
     0, false, AXError::Success, AXError::Success, Rect(526, 55, 640, 400)},
    {"ClampsToMaximum", with([](sim::Behaviour& b) {
       b.maxSize = {450, 300};
     }),
     0, false, AXError::Success, AXError::Success, Rect(526, 55, 450, 300)},
    {"SnapsToCells", with([](sim::Behaviour& b) {
       b.sizeIncrement = {7, 14};
     }),
     0, false, AXError::Success, AXError::Success, Rect(526, 55, 497, 336)},
    {"RefusesPosition", with([](sim::Behaviour& b) { b.refusePosition = true; }), 0, false, AXError::CannotComplete,
     AXError::Success, Rect(100, 100, 500, 340)},
    {"RefusesSizeWithItsOwnError", with([](sim::Behaviour& b) {
       b.refuseSize = true;
       b.refusalError = AXError::AttributeUnsupported;
     }),
     0, false, AXError::Success, AXError::AttributeUnsupported, Rect(526, 55, 800, 600)},
    {"NotResizable", with([](sim::Behaviour& b) { b.resizable = false; }), 0, false, AXError::Success, AXError::Success,
     Rect(526, 55, 800, 600)},
    {"SlowButWithinTimeOut", with([](sim::Behaviour& b) { b.answerDelay = 0.05; }), 0.1, false, AXError::Success,
     AXError::Success, Rect(526, 55, 500, 340)},
    {"SlowerThanTimeOut", with([](sim::Behaviour& b) { b.answerDelay = 0.5; }), 0.1, false, AXError::CannotComplete,
     AXError::CannotComplete, Rect(100, 100, 800, 600)},
    {"NoAnswer", with([](sim::Behaviour& b) { b.noAnswer = true; }), 0, false, AXError::CannotComplete,
     AXError::CannotComplete, Rect(100, 100, 800, 600)},
    {"LosesWritesWithEnhancedUI", with([](sim::Behaviour& b) { b.ignoreWritesWhileEnhancedUI = true; }), 0, true,
     AXError::Success, AXError::Success, Rect(100, 100, 800, 600)},
    {"KeepsWritesWithEnhancedUIOff", with([](sim::Behaviour& b) { b.ignoreWritesWhileEnhancedUI = true; }), 0, false,
     AXError::Success, AXError::Success, Rect(526, 55, 500, 340)},
};

TEST_F(TwoDisplaysDockBottom, SimulatedApplicationsAnswerForThemselvesSoReadsMayWaitOnThem) {
  // A hung application (noAnswer) holds its reads up: callers must not read it where a wait hurts.
  EXPECT_FALSE(accessibility().answersWithoutApplications());
}

class BehaviourProfileTest : public TwoDisplaysDockBottom, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(BehaviourProfileTest, FrameWritesFollowTheProfile) {
  const ProfileCase& c = GetParam();
  Accessibility& ax = accessibility();
  const AXElement app = ax.createApplication(alpha);
  const AXElement w = desk().windowElement(windows[0][0]);
  ASSERT_EQ(ax.setAttributeValue(app, "AXEnhancedUserInterface", AXValue(c.enhancedUI)), AXError::Success);
  desk().setBehaviour(alpha, c.behaviour);
  if (c.timeout > 0) {
    ASSERT_EQ(ax.setMessagingTimeout(w, c.timeout), AXError::Success);
  }

  const bool fractional = std::string(c.name) == "RoundsFractions";
  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(fractional ? Point{525.6, 54.8} : Point{526, 55})),
            c.positionStatus);
  EXPECT_EQ(ax.setAttributeValue(w, "AXSize", AXValue(fractional ? Size{499.7, 340.4} : Size{500, 340})), c.sizeStatus);
  EXPECT_EQ(desk().window(windows[0][0])->frame, c.frameAfter);

  // What the application reports agrees with the server, whenever it answers at all.
  Point p;
  Size s;
  if (axCopyPoint(ax, w, "AXPosition", p) == AXError::Success && axCopySize(ax, w, "AXSize", s) == AXError::Success) {
    EXPECT_EQ(Rect(p, s), c.frameAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, BehaviourProfileTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoDisplaysDockBottom, SettableQueryReflectsResizability) {
  Accessibility& ax = accessibility();
  sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(beta, fixed);
  bool settable = false;
  EXPECT_EQ(ax.isAttributeSettable(desk().windowElement(windows[0][0]), "AXSize", settable), AXError::Success);
  EXPECT_TRUE(settable);
  EXPECT_EQ(ax.isAttributeSettable(desk().windowElement(windows[1][0]), "AXSize", settable), AXError::Success);
  EXPECT_FALSE(settable);
}

TEST_F(TwoDisplaysDockBottom, TitleBarStaysBelowTheMenuBar) {
  // The system will not put a window's top edge under the menu bar of the display it lands on.
  Accessibility& ax = accessibility();
  const AXElement w = desk().windowElement(windows[0][0]);
  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(Point{200, 10})), AXError::Success);
  EXPECT_EQ(desk().window(windows[0][0])->frame.origin, (Point{200, 25}));
  // The second display's menu bar (separate spaces) starts at its own top, y = -180.
  EXPECT_EQ(ax.setAttributeValue(w, "AXPosition", AXValue(Point{1500, -170})), AXError::Success);
  EXPECT_EQ(desk().window(windows[0][0])->frame.origin, (Point{1500, -155}));
}

}  // namespace

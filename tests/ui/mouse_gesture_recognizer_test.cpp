// The right-button gestures as a table of strokes: lengths, the 10/17 ratio, repeated directions,
// the 5-s time-out on virtual time, the alternative gesture and scrolling while the button is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/mouse_gesture_recognizer.h"

namespace {

using ui::GestureScrollEvent;
using ui::GestureScrollOutcome;
using ui::MouseGestureRecognizer;
using ui::MouseGestureState;

struct RecordingGestureDelegate : ui::MouseGestureDelegate {
  std::vector<std::string> calls;
  bool scrollAnswer = true;
  void appendedMouseGesture(const QString& g, MouseGestureState s) override {
    calls.push_back("state " + std::to_string(static_cast<unsigned>(s)) + " " + g.toStdString());
  }
  void performMouseGesture(const QString& g, double) override { calls.push_back("perform " + g.toStdString()); }
  void performMouseGesture2(const QString& g) override { calls.push_back("perform2 " + g.toStdString()); }
  bool scrollWheelMouseGesture(bool rightAlone) override {
    calls.push_back(std::string("scroll ") + (rightAlone ? "YES" : "NO"));
    return scrollAnswer;
  }
};

class MouseGestureRecognizerTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    g.setDelegate(&d);
    g.enableMouseGesture = true;
  }
  // Presses the right button at (100, 100), drags through `points` and returns the gesture.
  QString stroke(const std::vector<QPointF>& points) {
    g.rightMouseDown({100, 100}, true, true);
    for (const QPointF& p : points) g.rightMouseDragged(p, clock += 0.1, true);
    return g.gesture();
  }
  double clock = 1;  // event time of the last drag
  RecordingGestureDelegate d;
  MouseGestureRecognizer g;
};

TEST_F(MouseGestureRecognizerTest, StrokesBecomeLetters) {
  struct Case {
    const char* name;
    std::vector<QPointF> points;
    const char* gesture;
  };
  // clang-format off
  const Case cases[] = {
    {"right",                    {{106, 100}, {115, 100}}, "R"},
    {"10 points: not yet",       {{106, 100}, {110, 100}}, ""},
    {"left",                     {{94, 100}, {80, 100}}, "L"},
    {"down (y down)",            {{100, 106}, {100, 120}}, "D"},
    {"up",                       {{100, 94}, {100, 80}}, "U"},
    {"just under 10/17",         {{106, 100}, {117, 109.9}}, "R"},
    {"too diagonal",             {{106, 100}, {117, 110}}, ""},
    {"right twice: one letter",  {{106, 100}, {115, 100}, {130, 100}}, "R"},
    {"right, down, right",       {{106, 100}, {115, 100}, {115, 115}, {130, 115}}, "RDR"},
    {"short steps add up",       {{106, 100}, {108, 100}, {109, 100}, {111, 100}}, "R"},
    {"under 5: still a click",   {{104, 100}}, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    g.reset();
    EXPECT_EQ(stroke(c.points).toStdString(), c.gesture) << c.name;
  }
  g.reset();
  stroke({{104, 100}});
  EXPECT_TRUE(g.rightMouseDownFlag());
  EXPECT_FALSE(g.runningMouseGesture());
  // With gestures off, movement adds nothing.
  g.reset();
  g.enableMouseGesture = false;
  EXPECT_EQ(stroke({{106, 100}, {130, 100}}), QString());
}

TEST_F(MouseGestureRecognizerTest, ReleaseWithinFiveSecondsPerformsAndHoldingStillTimesOut) {
  stroke({{106, 100}, {120, 100}});
  EXPECT_FALSE(g.rightMouseUp({120, 100}, clock + 4.9, true, true));
  EXPECT_EQ(d.calls, (std::vector<std::string>{"state 1 R", "state 3 R", "perform R"}));
  EXPECT_EQ(g.gesture(), QString());
  // 5 s after the last stroke: expired, nothing performed; the time-out reported once.
  d.calls.clear();
  stroke({{106, 100}, {120, 100}});
  rt.advance(5.0);
  rt.advance(5.0);
  EXPECT_FALSE(g.rightMouseUp({120, 100}, clock + 5, true, true));
  EXPECT_EQ(d.calls, (std::vector<std::string>{"state 1 R", "state 2 R", "state 4 R"}));
  // A later stroke makes the earlier time-out stale.
  d.calls.clear();
  stroke({{106, 100}, {120, 100}});
  g.rightMouseDragged({120, 120}, clock += 1, true);
  rt.advance(5.0);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"state 1 R", "state 1 RD", "state 2 RD"}));
  // A right click: no stroke, released inside with no button left down.
  g.reset();
  g.rightMouseDown({10, 10}, true, true);
  EXPECT_TRUE(g.rightMouseUp({11, 11}, 1, true, true));
  g.rightMouseDown({10, 10}, true, true);
  EXPECT_FALSE(g.rightMouseUp({11, 11}, 1, true, false));
}

TEST_F(MouseGestureRecognizerTest, LeftPressDuringTheGesturePerformsTheAlternative) {
  stroke({{106, 100}, {120, 100}});
  d.calls.clear();
  g.leftMouseDown({120, 100}, ui::kLeftMouseButton | ui::kRightMouseButton);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"state 5 R", "perform2 R"}));
  EXPECT_EQ(g.gesture(), QString());
  d.calls.clear();
  g.leftMouseDown({120, 100}, ui::kLeftMouseButton);
  EXPECT_TRUE(d.calls.empty());
}

TEST_F(MouseGestureRecognizerTest, ScrollingWhileHoldingTheRightButton) {
  g.enableMouseGestureScroll = true;
  g.scrollThreshold = 3;
  const int right = ui::kRightMouseButton;
  auto wheel = [&](double dy, double t) {
    GestureScrollEvent e;
    e.deltaY = dy;
    e.timestamp = t;
    return g.scrollWheel(e, right, true, false);
  };
  g.rightMouseDown({10, 10}, true, true);
  EXPECT_EQ(wheel(1, 1), GestureScrollOutcome::Handled);
  EXPECT_EQ(wheel(1, 1.1), GestureScrollOutcome::Handled);
  EXPECT_TRUE(d.calls.empty());
  EXPECT_EQ(wheel(1, 1.2), GestureScrollOutcome::Handled);  // 3 reached
  EXPECT_EQ(d.calls, (std::vector<std::string>{"scroll YES", "state 6 "}));
  EXPECT_TRUE(g.runningMouseGesture());
  // Once running, every event is a step.
  d.calls.clear();
  wheel(0.1, 1.3);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"scroll YES", "state 6 "}));
  // A pause over 2 s starts afresh; one reversed event keeps the total, two in a row reset it.
  g.reset();
  d.calls.clear();
  g.rightMouseDown({10, 10}, true, true);
  wheel(2, 10);
  wheel(-0.5, 10.1);  // 1.5, tolerated
  wheel(1, 10.2);     // 2.5
  EXPECT_TRUE(d.calls.empty());
  wheel(0.5, 10.3);  // 3.0
  EXPECT_EQ(d.calls.size(), 2u);
  g.reset();
  d.calls.clear();
  g.rightMouseDown({10, 10}, true, true);
  wheel(2, 20);
  wheel(-0.5, 20.1);  // 1.5, flagged
  wheel(-0.5, 20.2);  // 1.0, second in a row: zeroed
  wheel(2, 20.3);     // 2
  EXPECT_TRUE(d.calls.empty());
  wheel(2, 23);  // after 2.7 s: 2 again, not 4
  EXPECT_TRUE(d.calls.empty());
  // The delegate's NO ends the handling: no gesture step.
  g.reset();
  d.calls.clear();
  d.scrollAnswer = false;
  g.rightMouseDown({10, 10}, true, true);
  wheel(5, 30);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"scroll YES"}));
  EXPECT_FALSE(g.runningMouseGesture());
  // Without the right button: ordinary scrolling, or the momentum stopped while the list is held.
  GestureScrollEvent e;
  e.deltaY = 1;
  EXPECT_EQ(g.scrollWheel(e, 0, true, false), GestureScrollOutcome::ScrollNormally);
  e.momentum = GestureScrollEvent::Momentum::Later;
  EXPECT_EQ(g.scrollWheel(e, 0, true, true), GestureScrollOutcome::StopMomentum);
  g.enableMouseGestureScroll = false;
  EXPECT_EQ(g.scrollWheel(e, 0, true, true), GestureScrollOutcome::StopMomentum);
  EXPECT_EQ(g.scrollWheel(e, 0, true, false), GestureScrollOutcome::ScrollNormally);
}

}  // namespace

// The overlay's background as the right-button gesture recogniser: plain clicks, direction strings,
// the steps that add nothing, the pause and the late release on virtual time, the left click and the
// wheel while the right button is held, and a background with gestures switched off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "features/desktop_windows/panels/background_view.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using desktop_windows::DWBackgroundView;

struct RecordingBackgroundDelegate : desktop_windows::DWBackgroundViewDelegate {
  void rightMouseDownInDWBackgroundView(DWBackgroundView&) override { ++downs; }
  void rightMouseUpInDWBackgroundView(DWBackgroundView&, double) override { ++clicks; }
  void appendedMouseGestureInDWBackgroundView(DWBackgroundView&, const std::string& g, std::uint64_t s) override {
    states.push_back(s);
    last = g;
  }
  void performMouseGestureInDWBackgroundView(DWBackgroundView&, const std::string& g, double) override {
    performed.push_back(g);
  }
  void performMouseGesture2InDWBackgroundView(DWBackgroundView&, const std::string& g) override {
    performed2.push_back(g);
  }
  bool scrollWheelInDWBackgroundView(DWBackgroundView&, bool gesture) override {
    scrolls.push_back(gesture);
    return acceptScroll;
  }
  int downs = 0, clicks = 0;
  std::vector<std::uint64_t> states;
  std::string last;
  std::vector<std::string> performed, performed2;
  std::vector<bool> scrolls;
  bool acceptScroll = true;
};

class DWBackgroundViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    view = std::make_unique<DWBackgroundView>(QRect(0, 0, 400, 300));
    view->delegate = &delegate;
    view->enableMouseGesture = true;
  }
  void TearDown() override {
    view.reset();
    VirtualRuntimeTest::TearDown();
  }
  // A drag through the points (view coordinates, y down) with the right button alone, 0.1 s apart.
  void drag(std::initializer_list<QPointF> points) {
    for (const QPointF& p : points) view->subRightMouseDragged(p, t += 0.1, 2);
  }
  std::unique_ptr<DWBackgroundView> view;
  RecordingBackgroundDelegate delegate;
  double t = 100;
};

TEST_F(DWBackgroundViewTest, PlainRightClickIsNoGesture) {
  view->subRightMouseDown({100, 100}, 2);
  EXPECT_TRUE(view->rightMouseDownFlag());
  drag({{103, 104}});
  view->subRightMouseUp({103, 104}, t, 0);
  EXPECT_EQ(delegate.downs, 1);
  EXPECT_EQ(delegate.clicks, 1);
  EXPECT_TRUE(delegate.states.empty());
}

TEST_F(DWBackgroundViewTest, DirectionStrings) {
  struct GestureCase {
    const char* name;
    std::vector<QPointF> points;
    std::string gesture;
  };
  const GestureCase cases[] = {
      {"right in one line", {{150, 100}, {200, 100}}, "R"},
      {"right then down", {{150, 100}, {150, 150}}, "RD"},
      {"right, down, right", {{150, 100}, {150, 150}, {200, 150}}, "RDR"},
      {"up and left", {{100, 50}, {40, 50}}, "UL"},
      // Ten points exactly, or 31 degrees off the axis, add nothing until the movement grows.
      {"ten points", {{110, 100}}, ""},
      {"off the axis, then on", {{120, 112.2}, {140, 112}}, "R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate = RecordingBackgroundDelegate{};
    view->subRightMouseDown({100, 100}, 2);
    for (const QPointF& p : c.points) view->subRightMouseDragged(p, t += 0.1, 2);
    EXPECT_EQ(view->mouseGestureString(), c.gesture);
    view->subRightMouseUp({0, 0}, t + 0.5, 0);
    if (c.gesture.empty()) {
      // A running gesture with an empty string ends silently.
      EXPECT_TRUE(delegate.performed.empty());
    } else {
      ASSERT_EQ(delegate.performed.size(), 1u);
      EXPECT_EQ(delegate.performed[0], c.gesture);
      EXPECT_EQ(delegate.states.back(), desktop_windows::kGesturePerform);
    }
    EXPECT_TRUE(view->mouseGestureString().empty());
    EXPECT_FALSE(view->runningMouseGesture());
  }
}

TEST_F(DWBackgroundViewTest, PauseAndLateRelease) {
  view->subRightMouseDown({100, 100}, 2);
  drag({{150, 100}});
  rt.advance(4.9);
  EXPECT_EQ(delegate.states, (std::vector<std::uint64_t>{1}));
  rt.advance(0.2);
  EXPECT_EQ(delegate.states, (std::vector<std::uint64_t>{1, 2}));
  view->subRightMouseUp({150, 100}, t + 5.0, 0);
  EXPECT_EQ(delegate.states.back(), desktop_windows::kGestureTooLate);
  EXPECT_TRUE(delegate.performed.empty());
  // A step after the first voids the first step's pause check.
  view->subRightMouseDown({100, 100}, 2);
  drag({{150, 100}});
  rt.advance(3);
  drag({{150, 150}});
  rt.advance(2.5);
  EXPECT_EQ(delegate.states.back(), desktop_windows::kGestureStep);
}

TEST_F(DWBackgroundViewTest, OtherButtonsAndOutside) {
  // With the left button held as well, the drag never starts a gesture.
  view->subRightMouseDown({100, 100}, 3);
  view->subRightMouseDragged({200, 100}, t += 0.1, 3);
  EXPECT_FALSE(view->runningMouseGesture());
  EXPECT_TRUE(view->mouseGestureString().empty());
  // A press outside the view arms nothing.
  view->subRightMouseDown({500, 100}, 2);
  EXPECT_EQ(view->rightMouseDownPoint(), QPointF());
  EXPECT_FALSE(view->rightMouseDownFlag());

  // A left click while the right button is held reports the string so far and starts afresh.
  view->subRightMouseDown({100, 100}, 2);
  drag({{150, 100}});
  view->subMouseDown({150, 100}, 3);
  EXPECT_EQ(delegate.performed2, (std::vector<std::string>{"R"}));
  EXPECT_EQ(delegate.states.back(), desktop_windows::kGestureLeftClick);
  EXPECT_TRUE(view->mouseGestureString().empty());
  drag({{150, 160}});
  EXPECT_EQ(view->mouseGestureString(), "D");
}

TEST_F(DWBackgroundViewTest, WheelWithAndWithoutGestures) {
  view->enableMouseGestureScroll = true;
  view->subRightMouseDown({100, 100}, 2);
  view->scrollWheel({100, 100}, 2);
  EXPECT_EQ(delegate.scrolls, (std::vector<bool>{true}));
  EXPECT_EQ(delegate.states.back(), desktop_windows::kGestureScroll);
  EXPECT_TRUE(view->runningMouseGesture());  // armed, so moving on records a gesture
  delegate.acceptScroll = false;
  const auto before = delegate.states.size();
  view->scrollWheel({100, 100}, 2);
  EXPECT_EQ(delegate.states.size(), before);

  // Gestures off: clicks do nothing, the wheel goes to the delegate as no gesture.
  view->enableMouseGesture = false;
  view->enableMouseGestureScroll = false;
  delegate = RecordingBackgroundDelegate{};
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view.get(), &press);
  EXPECT_EQ(delegate.downs, 0);
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_EQ(delegate.scrolls, (std::vector<bool>{false}));
}

}  // namespace

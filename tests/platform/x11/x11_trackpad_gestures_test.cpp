// A touchpad's pinch and rotation in one of this program's windows reach its local monitors as
// Magnify and Rotate events with their amounts (the rotation anticlockwise), in that window; other
// gestures the toolkit reports pass untouched.
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWindow>

#include "platform/events.h"
#include "tests/platform/x11/x11_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using zentile_test::X11Test;

class X11TrackpadGestures : public X11Test {};

TEST_F(X11TrackpadGestures, PinchAndRotationInOwnWindowsReachTheLocalMonitors) {
  QWindow window;
  window.setGeometry(100, 100, 200, 150);
  window.show();
  ASSERT_TRUE(waitFor([&] { return window.isExposed(); }));
  std::vector<Event> seen;
  const int monitor = platform::events().addLocalMonitor(
      platform::eventMaskBit(EventType::Magnify) | platform::eventMaskBit(EventType::Rotate),
      [&](const Event& e) -> std::optional<Event> {
        seen.push_back(e);
        return std::nullopt;
      });
  const auto send = [&](Qt::NativeGestureType type, double value) {
    QNativeGestureEvent g(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(20, 30), QPointF(20, 30),
                          window.mapToGlobal(QPointF(20, 30)), value, QPointF(), 0);
    QCoreApplication::sendEvent(&window, &g);
  };
  send(Qt::ZoomNativeGesture, 0.25);
  send(Qt::RotateNativeGesture, 12);
  send(Qt::SmartZoomNativeGesture, 1);
  platform::events().removeMonitor(monitor);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, EventType::Magnify);
  EXPECT_DOUBLE_EQ(seen[0].magnification, 0.25);
  EXPECT_EQ(seen[1].type, EventType::Rotate);
  EXPECT_DOUBLE_EQ(seen[1].rotation, -12) << "anticlockwise is positive";
  EXPECT_EQ(seen[0].windowNumber, static_cast<std::uint32_t>(window.winId()));
  EXPECT_TRUE(seen[0].ownWindow);
  EXPECT_DOUBLE_EQ(seen[0].locationInWindow.x, 20);
  EXPECT_DOUBLE_EQ(seen[0].locationInWindow.y, 150 - 30) << "from the window's bottom";
}

}  // namespace

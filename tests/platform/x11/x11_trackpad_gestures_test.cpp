// A touchpad's pinch and rotation in one of this program's windows reach its local monitors as
// Magnify and Rotate events with their amounts (the rotation anticlockwise), in that window; other
// gestures the toolkit reports pass untouched. Its three-finger swipes, read from the XInput 2.4
// gesture events the toolkit's connection receives (built here byte for byte as the server sends
// them, then laid out as xcb hands them over), become one Swipe event a gesture.
#include <xcb/xinput.h>

#include <QAbstractEventDispatcher>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWindow>
#include <cstring>
#include <vector>

#include "platform/events.h"
#include "tests/platform/x11/x11_fixture.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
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

// One XInput 2.4 gesture event: its 92 bytes on the wire, then with the four bytes of the full
// sequence number xcb puts after the first 32 (where the native event filters get it).
struct GestureEvent {
  std::uint16_t type;  // 27-29 pinch begin, update, end; 30-32 swipe begin, update, end
  std::uint32_t fingers;
  double dx = 0, dy = 0;
  bool cancelled = false;
};
std::vector<std::uint32_t> gestureEventAsXcbHandsIt(const GestureEvent& g, std::uint8_t opcode, std::uint32_t window,
                                                    Point root, Point local) {
  std::uint8_t wire[92] = {};
  const auto put16 = [&wire](int at, std::uint16_t v) { std::memcpy(wire + at, &v, 2); };
  const auto put32 = [&wire](int at, std::uint32_t v) { std::memcpy(wire + at, &v, 4); };
  const auto fixed = [&put32](int at, double v) { put32(at, static_cast<std::uint32_t>(std::lround(v * 65536))); };
  wire[0] = 35;  // GenericEvent
  wire[1] = opcode;
  put16(2, 7);              // sequence
  put32(4, (92 - 32) / 4);  // length past the first 32 bytes, in words
  put16(8, g.type);         // event type
  put16(10, 2);             // the master pointer
  put32(12, 123456);        // time
  put32(16, g.fingers);     // detail: the touches
  put32(20, 0);             // root window (unread)
  put32(24, window);        // event window
  fixed(32, root.x);        // root x, y
  fixed(36, root.y);
  fixed(40, local.x);  // event x, y
  fixed(44, local.y);
  fixed(48, g.dx);  // delta x, y
  fixed(52, g.dy);
  fixed(56, g.dx);  // unaccelerated
  fixed(60, g.dy);
  put16(64, 11);                   // source device
  put32(80, 0);                    // effective modifiers
  put32(88, g.cancelled ? 1 : 0);  // flags
  std::vector<std::uint32_t> out(96 / 4, 0);
  auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
  std::memcpy(bytes, wire, 32);
  std::memcpy(bytes + 36, wire + 32, 60);
  return out;
}

TEST_F(X11TrackpadGestures, ThreeFingerSwipesInOwnWindowsReachTheLocalMonitorsOnceAGesture) {
  ASSERT_TRUE(platform::events().reportsTrackpadGestures()) << "Xvfb offers XInput 2.4";
  QWindow window;
  window.setGeometry(100, 100, 200, 150);
  window.show();
  ASSERT_TRUE(waitFor([&] { return window.isExposed(); }));
  std::vector<Event> seen;
  const int monitor = platform::events().addLocalMonitor(platform::eventMaskBit(EventType::Swipe),
                                                         [&](const Event& e) -> std::optional<Event> {
                                                           seen.push_back(e);
                                                           return e;
                                                         });
  const auto opcode = static_cast<std::uint8_t>(x().connection.xiOpcode());
  const auto feed = [&](const std::vector<GestureEvent>& gesture, std::uint32_t target) {
    seen.clear();
    for (const GestureEvent& g : gesture) {
      auto bytes = gestureEventAsXcbHandsIt(g, opcode, target, Point{120, 130}, Point{20, 30});
      qintptr result = 0;
      QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", bytes.data(), &result);
    }
  };
  const auto own = static_cast<std::uint32_t>(window.winId());
  const auto swipe = [](double dx, double dy, std::uint32_t fingers = 3) {
    return std::vector<GestureEvent>{
        {30, fingers}, {31, fingers, dx / 2, dy / 2}, {31, fingers, dx / 2, dy / 2}, {32, fingers}};
  };
  struct Case {
    const char* what;
    std::vector<GestureEvent> gesture;
    int deltaX, deltaY;  // of the one Swipe; both 0: none
  };
  const Case cases[] = {
      {"fingers to the left", swipe(-80, 10), 1, 0},
      {"to the right", swipe(80, -20), -1, 0},
      {"up (the server's y grows down)", swipe(5, -70), 0, 1},
      {"down", swipe(-30, 90), 0, -1},
      {"too short a way", swipe(-30, 20), 0, 0},
      {"four fingers", swipe(-80, 0, 4), 0, 0},
      {"the rest of the way cancelled at the end", {{30, 3}, {31, 3, -30, 0}, {32, 3, -60, 0, true}}, 0, 0},
      {"a pinch's motion", {{27, 3}, {28, 3, -80, 0}, {29, 3}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    feed(c.gesture, own);
    if (c.deltaX == 0 && c.deltaY == 0) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, EventType::Swipe);
    EXPECT_EQ(seen[0].deltaX, c.deltaX);
    EXPECT_EQ(seen[0].deltaY, c.deltaY);
  }

  // Further motion of a gesture that told its swipe tells no second one; the next gesture does.
  feed({{30, 3}, {31, 3, -60, 0}, {31, 3, 0, -90}, {31, 3, 150, 0}, {32, 3}, {30, 3}, {31, 3, 0, 60}, {32, 3}}, own);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].deltaX, 1);
  EXPECT_EQ(seen[1].deltaY, -1);
  // Where, in which window, and when.
  EXPECT_EQ(seen[0].windowNumber, own);
  EXPECT_TRUE(seen[0].ownWindow);
  EXPECT_DOUBLE_EQ(seen[0].locationInWindow.x, 20);
  EXPECT_DOUBLE_EQ(seen[0].locationInWindow.y, 150 - 30) << "from the window's bottom";
  EXPECT_DOUBLE_EQ(seen[0].location.x, 120);
  EXPECT_DOUBLE_EQ(seen[0].location.y, 130);
  EXPECT_GT(seen[0].timestamp, 0);

  // A window that is not one of ours (the toolkit selects gestures only on its own) tells nothing.
  feed(swipe(-80, 0), own + 0x100000);
  EXPECT_TRUE(seen.empty());
  platform::events().removeMonitor(monitor);
}

}  // namespace

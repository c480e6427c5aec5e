// x11_gestures.cpp: a touchpad's swipes in this program's own windows, read from the XInput 2.4
// gesture events the toolkit's connection receives (it selects them on its windows where the
// server offers them) before the toolkit handles them. Each three-finger swipe becomes one Swipe
// event for the local monitors, as soon as the fingers have moved far enough one way.
#include <xcb/xinput.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/x11/x11_events.h"

namespace platform::x11 {

namespace {

double fromFixed1616(xcb_input_fp1616_t value) { return value / 65536.0; }

// The created top-level window of this program that holds X window `id`; none for another's.
QWindow* ownTopLevel(std::uint32_t id) {
  for (QWindow* w : QGuiApplication::allWindows()) {
    // winId() would create a window that has none yet.
    if (!w->handle() || static_cast<std::uint32_t>(w->winId()) != id) continue;
    while (w->parent()) w = w->parent();
    return w;
  }
  return nullptr;
}

}  // namespace

std::optional<SwipeDirection> SwipeRecognizer::feed(SwipePhase phase, std::uint32_t fingers, double dx, double dy,
                                                    bool cancelled) {
  switch (phase) {
    case SwipePhase::Begin:
      *this = {};
      active_ = fingers == kSwipeFingers;
      break;
    case SwipePhase::Update: break;
    case SwipePhase::End:
      // A cancelled gesture's last motion counts for nothing.
      if (cancelled) dx = dy = 0;
      break;
  }
  if (!active_ || told_) {
    if (phase == SwipePhase::End) active_ = false;
    return std::nullopt;
  }
  x_ += dx;
  y_ += dy;
  if (phase == SwipePhase::End) active_ = false;
  if (std::max(std::fabs(x_), std::fabs(y_)) < kSwipeDistance) return std::nullopt;
  told_ = true;
  // The way the fingers went furthest; the server's y grows downwards.
  if (std::fabs(x_) >= std::fabs(y_)) return x_ < 0 ? SwipeDirection::Left : SwipeDirection::Right;
  return y_ < 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

bool GestureFilter::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type == "xcb_generic_event_t" && message)
    events_.onGestureEvent(*static_cast<const xcb_generic_event_t*>(message));
  // The toolkit still gets the event: it keeps its own count of the gesture.
  return false;
}

void X11Events::installGestureFilter() {
  if (gestureFilter_ || !QCoreApplication::instance() || !x_.connection.hasXInputGestures()) return;
  gestureFilter_ = std::make_unique<GestureFilter>(*this);
  QCoreApplication::instance()->installNativeEventFilter(gestureFilter_.get());
}

void X11Events::onGestureEvent(const xcb_generic_event_t& event) {
  if ((event.response_type & 0x7f) != XCB_GE_GENERIC || !x_.connection.hasXInput2()) return;
  const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
  if (ge.extension != x_.connection.xiOpcode()) return;
  SwipePhase phase;
  switch (ge.event_type) {
    case XCB_INPUT_GESTURE_SWIPE_BEGIN: phase = SwipePhase::Begin; break;
    case XCB_INPUT_GESTURE_SWIPE_UPDATE: phase = SwipePhase::Update; break;
    case XCB_INPUT_GESTURE_SWIPE_END: phase = SwipePhase::End; break;
    default: return;
  }
  // A short event (the length counts the words past the first 32 bytes) is not read past its end.
  if (ge.length * 4 + 32 < sizeof(xcb_input_gesture_swipe_begin_event_t) - sizeof(std::uint32_t)) return;
  const auto& g = reinterpret_cast<const xcb_input_gesture_swipe_begin_event_t&>(event);
  const auto direction = swipe_.feed(phase, g.detail, fromFixed1616(g.delta_x), fromFixed1616(g.delta_y),
                                     (g.flags & XCB_INPUT_GESTURE_SWIPE_EVENT_FLAGS_GESTURE_SWIPE_CANCELLED) != 0);
  if (!direction) return;
  QWindow* window = ownTopLevel(g.event);
  if (!window) return;
  Event e;
  e.type = EventType::Swipe;
  switch (*direction) {
    case SwipeDirection::Left: e.deltaX = 1; break;
    case SwipeDirection::Right: e.deltaX = -1; break;
    case SwipeDirection::Up: e.deltaY = 1; break;
    case SwipeDirection::Down: e.deltaY = -1; break;
  }
  const Point root{fromFixed1616(g.root_x), fromFixed1616(g.root_y)};
  const CoordinateSpace space = x_.screens.coordinates();
  e.location = space.toAccessibility(root);
  e.screenLocation = space.pointToScreen(root);
  QPointF local(fromFixed1616(g.event_x), fromFixed1616(g.event_y));
  if (static_cast<std::uint32_t>(window->winId()) != g.event) local = window->mapFromGlobal(QPointF(root.x, root.y));
  e.windowNumber = static_cast<std::uint32_t>(window->winId());
  e.locationInWindow = Point{local.x(), window->height() - local.y()};
  e.ownWindow = true;
  e.modifierFlags = flagsFromXState(static_cast<std::uint16_t>(g.mods.effective), x_.keyboard.modifierMap());
  e.timestamp = eventTime(g.time);
  runLocalMonitors(e);
}

}  // namespace platform::x11

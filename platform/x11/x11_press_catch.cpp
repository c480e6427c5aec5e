// Presses caught in the place of one of our windows hidden for a while, on X11: an input-only
// window of ours, unmanaged, stacked just above the hidden window (an unmapped window keeps its
// place in the stacking) or, where that one is no child of the root, in front. It selects the
// pointer's buttons itself, so the server sends their events to us and to nothing beneath it (a
// client, the manager's bindings on the root); each press, release and wheel step runs the local
// monitors as an event in the hidden window. The raw stream still tells the taps.
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/runtime.h"
#include "platform/x11/x11_events.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_screens.h"

namespace platform::x11 {

int X11Events::catchPresses(std::uint32_t windowNumber, const Rect& screenRect) {
  xcb_connection_t* c = x_.connection.xcb();
  const Rect root = x_.screens.coordinates().fromScreen(screenRect);
  const auto left = static_cast<std::int16_t>(std::lround(root.origin.x));
  const auto top = static_cast<std::int16_t>(std::lround(root.origin.y));
  const auto width = static_cast<std::uint16_t>(std::max(1L, std::lround(screenRect.size.width)));
  const auto height = static_cast<std::uint16_t>(std::max(1L, std::lround(screenRect.size.height)));
  const xcb_window_t w = xcb_generate_id(c);
  const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
  xcb_create_window(c, 0, w, x_.connection.root(), left, top, width, height, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  x_.screens.noteOwnWindow(w);  // its presses stay selected
  // Just above the hidden window; where the manager framed it (no sibling of ours) the refusal is
  // let go unread, and the new window stays where it was made, in front of all.
  const std::uint32_t aboveHidden[] = {windowNumber, XCB_STACK_MODE_ABOVE};
  xcb_discard_reply(
      c, xcb_configure_window_checked(c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, aboveHidden)
             .sequence);
  xcb_map_window(c, w);
  x_.connection.flush();
  if (!pressCatchToken_)
    pressCatchToken_ = x_.connection.addListener([this](const xcb_generic_event_t& e) { onCaughtPress(e); });
  const int token = nextToken_++;
  pressCatches_[token] = PressCatch{w, windowNumber, height};
  qCDebug(lcX11) << "presses are caught for the hidden window" << windowNumber << "at" << left << top << width << "x"
                 << height;
  return token;
}

void X11Events::releasePresses(int token) {
  const auto it = pressCatches_.find(token);
  if (it == pressCatches_.end()) return;
  xcb_destroy_window(x_.connection.xcb(), it->second.window);
  x_.connection.flush();
  pressCatches_.erase(it);
  if (pressCatches_.empty() && pressCatchToken_) {
    x_.connection.removeListener(pressCatchToken_);
    pressCatchToken_ = 0;
  }
}

void X11Events::onCaughtPress(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7f;
  if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE) return;
  const auto& b = reinterpret_cast<const xcb_button_press_event_t&>(event);
  const auto caught = std::find_if(pressCatches_.begin(), pressCatches_.end(),
                                   [&b](const auto& entry) { return entry.second.window == b.event; });
  if (caught == pressCatches_.end()) return;
  const bool down = type == XCB_BUTTON_PRESS;
  Event e;
  e.timestamp = eventTime(b.time);
  if (b.detail >= 4 && b.detail <= 7) {
    if (!down) return;  // a wheel step is one press and release
    e.type = EventType::ScrollWheel;
    if (b.detail == 4) e.deltaY = e.scrollingDeltaY = 1;
    if (b.detail == 5) e.deltaY = e.scrollingDeltaY = -1;
    if (b.detail == 6) e.deltaX = e.scrollingDeltaX = 1;
    if (b.detail == 7) e.deltaX = e.scrollingDeltaX = -1;
  } else if (b.detail == 1) {
    e.type = down ? EventType::LeftMouseDown : EventType::LeftMouseUp;
    e.buttonNumber = kMouseButtonLeft;
  } else if (b.detail == 3) {
    e.type = down ? EventType::RightMouseDown : EventType::RightMouseUp;
    e.buttonNumber = kMouseButtonRight;
  } else {
    e.type = down ? EventType::OtherMouseDown : EventType::OtherMouseUp;
    e.buttonNumber = b.detail == 2 ? kMouseButtonCenter : int(b.detail) - 5;
  }
  if (e.isMouseButtonEvent()) e.clickCount = 1;
  fillPointerAt(e, b.root_x, b.root_y);
  e.modifierFlags = flagsFromXState(b.state, x_.keyboard.modifierMap());
  e.windowNumber = caught->second.standsFor;
  e.ownWindow = true;
  e.locationInWindow = Point{double(b.event_x), double(caught->second.height - b.event_y)};
  // As for the program's own windows, the monitors run from the event loop, not inside the pump.
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([this, alive, e] {
    if (!alive.expired() && *alive.lock()) runLocalMonitors(e);
  });
}

}  // namespace platform::x11

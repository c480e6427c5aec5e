// x11_key_appearance.cpp: the key look of one of Zentile's own windows. The window manager draws
// it on the window it names active, so the look is asked of the manager as the window's own
// application would, and the input focus is set as well for managers that leave focus to clients.
#include <cstring>

#include "platform/x11/x11_log.h"
#include "platform/x11/x11_services.h"

namespace platform::x11 {

namespace {

// The source indication of an activation asked for by the window's own application.
constexpr std::uint32_t kSourceApplication = 1;

xcb_window_t focusedWindow(Connection& c) {
  Reply<xcb_get_input_focus_reply_t> focus{xcb_get_input_focus_reply(c.xcb(), xcb_get_input_focus(c.xcb()), nullptr)};
  return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

bool X11UiServices::ownWindowHasKeyAppearance(std::uint32_t windowNumber) {
  if (windowNumber == 0) return false;
  const std::vector<xcb_window_t> active = c_.windows(c_.root(), c_.ewmh()->_NET_ACTIVE_WINDOW);
  if (!active.empty() && active[0] != XCB_WINDOW_NONE) return active[0] == windowNumber;
  return focusedWindow(c_) == windowNumber;
}

bool X11UiServices::acquireOwnWindowKeyAppearance(std::uint32_t windowNumber) {
  if (windowNumber == 0) return false;
  Reply<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(c_.xcb(), xcb_get_window_attributes(c_.xcb(), windowNumber), nullptr)};
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
    qCDebug(lcX11) << "no key appearance for window" << windowNumber << "(not shown)";
    return false;
  }
  const std::vector<xcb_window_t> active = c_.windows(c_.root(), c_.ewmh()->_NET_ACTIVE_WINDOW);
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = windowNumber;
  ev.type = c_.ewmh()->_NET_ACTIVE_WINDOW;
  ev.data.data32[0] = kSourceApplication;
  ev.data.data32[1] = c_.lastTimestamp();
  ev.data.data32[2] = active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active[0];
  xcb_send_event(c_.xcb(), 0, c_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  xcb_set_input_focus(c_.xcb(), XCB_INPUT_FOCUS_PARENT, windowNumber, XCB_CURRENT_TIME);
  c_.flush();
  return true;
}

}  // namespace platform::x11

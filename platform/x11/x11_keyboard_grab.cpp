// x11_keyboard_grab.cpp: the whole keyboard taken for a panel and given back (X11Events), asked
// for with or without waiting for the server's answer; the keys it brings are read in
// x11_events.cpp.
#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "platform/x11/x11_events.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

bool X11Events::grabTaken(xcb_grab_keyboard_reply_t* reply) {
  if (!reply || reply->status != XCB_GRAB_STATUS_SUCCESS) {
    // Said once for a run of refusals: a panel may ask again until the other client lets go.
    if (!grabRefusalTold_)
      qCWarning(lcX11) << "the keyboard could not be taken: another client holds it (status"
                       << (reply ? int(reply->status) : -1) << ")";
    grabRefusalTold_ = true;
    return false;
  }
  grabRefusalTold_ = false;
  return true;
}

bool X11Events::grabKeyboard() {
  settlePendingGrab();
  if (grabToken_) return true;
  Connection& c = x_.connection;
  Reply<xcb_grab_keyboard_reply_t> r{xcb_grab_keyboard_reply(
      c.xcb(), xcb_grab_keyboard(c.xcb(), 0, c.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr)};
  if (!grabTaken(r.get())) return false;
  hotKeyCodesDown_.clear();
  grabToken_ = c.addListener([this](const xcb_generic_event_t& e) { onGrabbedKey(e); });
  return true;
}

void X11Events::grabKeyboardAhead() {
  if (grabToken_) return;
  Connection& c = x_.connection;
  pendingGrab_ = xcb_grab_keyboard(c.xcb(), 0, c.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  c.flush();
  // Listened for at once: the keys typed once the server has given it come before its answer is read.
  hotKeyCodesDown_.clear();
  grabToken_ = c.addListener([this](const xcb_generic_event_t& e) { onGrabbedKey(e); });
}

void X11Events::settlePendingGrab() {
  if (!pendingGrab_) return;
  const xcb_grab_keyboard_cookie_t cookie = *pendingGrab_;
  pendingGrab_.reset();
  Reply<xcb_grab_keyboard_reply_t> r{xcb_grab_keyboard_reply(x_.connection.xcb(), cookie, nullptr)};
  if (grabTaken(r.get())) return;
  x_.connection.removeListener(grabToken_);
  grabToken_ = 0;
}

bool X11Events::keyboardGrabbed() {
  settlePendingGrab();
  return grabToken_ != 0;
}

void X11Events::ungrabKeyboard() {
  if (pendingGrab_) {
    xcb_discard_reply(x_.connection.xcb(), pendingGrab_->sequence);
    pendingGrab_.reset();
  }
  if (!grabToken_) return;
  x_.connection.removeListener(grabToken_);
  grabToken_ = 0;
  xcb_ungrab_keyboard(x_.connection.xcb(), XCB_CURRENT_TIME);
  x_.connection.flush();
}

void X11Events::ungrabKeyboardTyping(const std::vector<Event>& keys) {
  settlePendingGrab();
  Connection& c = x_.connection;
  xcb_grab_server(c.xcb());
  std::vector<Event> typed = keys;
  if (grabToken_) {
    xcb_ungrab_keyboard(c.xcb(), XCB_CURRENT_TIME);
    // Every key the server sent under the grab is read now; none comes after.
    c.sync();
    c.pump();
    c.removeListener(grabToken_);
    grabToken_ = 0;
    for (const GrabbedKey& k : grabbedKeys_)
      if (k.event.type == EventType::KeyDown) typed.push_back(k.event);
    grabbedKeys_.clear();
  }
  // A key still held down would not go down again (the server takes a second press for a repeat):
  // it is let go first, and its release later finds it up.
  Reply<xcb_query_keymap_reply_t> keymap{xcb_query_keymap_reply(c.xcb(), xcb_query_keymap(c.xcb()), nullptr)};
  for (const Event& e : typed) {
    const xcb_keycode_t code = x_.keyboard.keycodeForVirtualKey(e.keyCode);
    if (keymap && code && (keymap->keys[code / 8] & (1u << (code % 8)))) {
      x_.input.key(code, false);
      keymap->keys[code / 8] &= static_cast<std::uint8_t>(~(1u << (code % 8)));
    }
    injectKey(e.keyCode, true, e.modifierFlags);
    injectKey(e.keyCode, false, e.modifierFlags);
  }
  xcb_ungrab_server(c.xcb());
  c.flush();
}

}  // namespace platform::x11

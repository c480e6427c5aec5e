// x11_keyboard_grab.cpp: the whole keyboard taken for a panel and given back (X11Events), asked
// for with or without waiting for the server's answer, given back at once or once the window a
// panel switched to has the focus; the keys it brings are read in x11_events.cpp.
#include <xcb/xcb.h>

#include <optional>
#include <vector>

#include "platform/runtime.h"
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
  endFocusRelease();
  if (grabToken_) return true;
  Connection& c = x_.connection;
  Reply<xcb_grab_keyboard_reply_t> r{xcb_grab_keyboard_reply(
      c.xcb(), xcb_grab_keyboard(c.xcb(), 0, c.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr)};
  if (!grabTaken(r.get())) return false;
  hotKeyCodesDown_.clear();
  grabToken_ = c.addListener([this](const xcb_generic_event_t& e) { onGrabbedKey(e); });
  qCDebug(lcX11) << "the keyboard is taken";
  return true;
}

void X11Events::grabKeyboardAhead() {
  endFocusRelease();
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
  return grabToken_ != 0 && !focusRelease_;
}

void X11Events::ungrabKeyboard() {
  // The keys kept for a window switched to are its still.
  if (focusRelease_) {
    endFocusRelease();
    return;
  }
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
  if (focusRelease_) {
    c.removeListener(focusRelease_->token);
    focusRelease_.reset();
  }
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
    qCDebug(lcX11) << "the keyboard is given back," << typed.size() << "keys typed again";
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

void X11Events::ungrabKeyboardOnceFocused(std::uint32_t windowNumber) {
  settlePendingGrab();
  endFocusRelease();
  if (!grabToken_) return;
  const auto window = static_cast<xcb_window_t>(windowNumber);
  if (window == XCB_WINDOW_NONE || focusIsOn(window)) {
    ungrabKeyboardTyping({});
    return;
  }
  Connection& c = x_.connection;
  const std::uint64_t turn = ++focusReleaseTurns_;
  std::weak_ptr<bool> alive = alive_;
  const xcb_atom_t activeWindow = c.ewmh()->_NET_ACTIVE_WINDOW;
  const int token = c.addListener([this, alive, turn, activeWindow](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.window != x_.connection.root() || p.atom != activeWindow) return;
    // Looked at on the main queue, not while the connection is being read.
    platform::runtime().async([this, alive, turn] {
      if (const auto live = alive.lock(); live && *live) checkFocusRelease(turn, false);
    });
  });
  focusRelease_ = FocusRelease{window, platform::runtime().uptime() + kKeyboardFocusWaitLimit, turn, token};
  qCDebug(lcX11) << "the keyboard is given back once window" << window << "has the focus";
  // Looked at besides the _NET_ACTIVE_WINDOW changes: a manager may set the property before it
  // moves the focus.
  platform::runtime().after(kKeyboardFocusWaitPoll, [this, alive, turn] {
    if (const auto live = alive.lock(); live && *live) checkFocusRelease(turn, true);
  });
}

void X11Events::checkFocusRelease(std::uint64_t turn, bool poll) {
  if (!focusRelease_ || focusRelease_->turn != turn) return;
  const bool focused = focusIsOn(focusRelease_->window);
  if (!focused && platform::runtime().uptime() < focusRelease_->deadline) {
    if (!poll) return;
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().after(kKeyboardFocusWaitPoll, [this, alive, turn] {
      if (const auto live = alive.lock(); live && *live) checkFocusRelease(turn, true);
    });
    return;
  }
  if (focused) qCDebug(lcX11) << "window" << focusRelease_->window << "has the focus: the keyboard is given back";
  else
    qCDebug(lcX11) << "window" << focusRelease_->window << "took no focus within" << kKeyboardFocusWaitLimit
                   << "s: the keyboard is given back to the focus as it is";
  endFocusRelease();
}

void X11Events::endFocusRelease() {
  if (focusRelease_) ungrabKeyboardTyping({});
}

bool X11Events::focusIsOn(xcb_window_t window) {
  xcb_connection_t* x = x_.connection.xcb();
  const xcb_window_t root = x_.connection.root();
  Reply<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)};
  if (!f || f->focus == XCB_WINDOW_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT || f->focus == root) return false;
  const auto parentOf = [x](xcb_window_t w) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, xcb_query_tree(x, w), nullptr)};
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
  };
  // A client may focus a window inside its own; a manager may focus its frame around the client.
  constexpr int kLevels = 8;
  xcb_window_t w = f->focus;
  for (int level = 0; level < kLevels && w != XCB_WINDOW_NONE && w != root; ++level, w = parentOf(w))
    if (w == window) return true;
  w = parentOf(window);
  for (int level = 0; level < kLevels && w != XCB_WINDOW_NONE && w != root; ++level, w = parentOf(w))
    if (w == f->focus) return true;
  return false;
}

}  // namespace platform::x11

// x11_key_appearance.cpp: the key look of one of Zentile's own windows. The window manager draws
// it on the window it names active, so the look is asked of the manager as the window's own
// application would, and the input focus is set as well for managers that leave focus to clients.
// Also the keyboard given back when one of our windows shown past the manager goes.
#include <algorithm>
#include <cstring>

#include "platform/runtime.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_services.h"
#include "platform/x11/x11_window_protocol.h"

namespace platform::x11 {

namespace {

// The source indication of an activation asked for by the window's own application (a pager's,
// on the person's behalf, is kSourcePager).
constexpr std::uint32_t kSourceApplication = 1;

// How long after the hide the keyboard is looked at: a switch asked for as the window went reaches
// the manager first.
constexpr double kKeyboardHandBackDelay = 0.05;

xcb_window_t focusedWindow(Connection& c) {
  Reply<xcb_get_input_focus_reply_t> focus{xcb_get_input_focus_reply(c.xcb(), xcb_get_input_focus(c.xcb()), nullptr)};
  return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
}

// Asks the manager to activate `window` (`source` says who asks; `current` is the active window the
// asker knows) and gives it the keyboard meanwhile, as the activation's own focus comes later.
void activateWithKeyboard(Connection& c, xcb_window_t window, std::uint32_t source, xcb_window_t current) {
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = window;
  ev.type = c.ewmh()->_NET_ACTIVE_WINDOW;
  ev.data.data32[0] = source;
  ev.data.data32[1] = c.lastTimestamp();
  ev.data.data32[2] = current;
  xcb_send_event(c.xcb(), 0, c.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  xcb_set_input_focus(c.xcb(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  c.flush();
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
  activateWithKeyboard(c_, windowNumber, kSourceApplication,
                       active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active[0]);
  return true;
}

bool X11UiServices::ownWindowShown(std::uint32_t windowNumber) {
  xcb_connection_t* c = c_.xcb();
  if (!c || windowNumber == 0) return false;
  const auto attributesAsked = xcb_get_window_attributes(c, windowNumber);
  const auto geometryAsked = xcb_get_geometry(c, windowNumber);
  Reply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(c, attributesAsked, nullptr)};
  Reply<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, geometryAsked, nullptr)};
  return attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry->width > 1 &&
         geometry->height > 1;
}

void X11UiServices::ownWindowLeftKeyboard(std::uint32_t windowNumber) {
  if (!c_.xcb() || windowNumber == 0) return;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kKeyboardHandBackDelay, [this, alive, windowNumber] {
    if (alive.lock()) handBackKeyboard(windowNumber);
  });
}

xcb_window_t X11UiServices::frontmostPersonsWindow() {
  if (!x_) return XCB_WINDOW_NONE;
  const std::vector<xcb_window_t> stacking = c_.windows(c_.root(), c_.ewmh()->_NET_CLIENT_LIST_STACKING);
  const std::uint32_t desktop = x_->windows.currentDesktop();
  for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
    if (x_->screens.ownWindow(*it)) continue;
    const std::optional<WindowFacts> f = x_->windows.facts(*it);
    if (!f || !f->viewable || f->hidden || !f->isNormal || f->isDock || f->isDesktop) continue;
    if (f->desktop != desktop && f->desktop != kAllDesktops) continue;
    if (x_->windows.acceptsFocus(*it)) return *it;
  }
  return XCB_WINDOW_NONE;
}

void X11UiServices::handBackKeyboard(std::uint32_t windowNumber) {
  xcb_connection_t* c = c_.xcb();
  const std::vector<xcb_window_t> active = c_.windows(c_.root(), c_.ewmh()->_NET_ACTIVE_WINDOW);
  xcb_window_t to = active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active[0];
  if (to == XCB_WINDOW_NONE) return;
  if (to == windowNumber || (x_ && x_->screens.ownWindow(to))) {
    // The manager still names one of ours that is gone: one that fell back from it to a window of
    // ours it could not focus (a notice that takes no focus, mapped meanwhile) left the keyboard
    // nowhere. The person's frontmost window gets it, asked of the manager as a task bar would.
    Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, to), nullptr)};
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return;
    to = frontmostPersonsWindow();
    if (to == XCB_WINDOW_NONE) return;
    qCDebug(lcX11) << "window" << windowNumber << "left the keyboard with the manager naming a window of ours gone;"
                   << "it goes to the person's frontmost window" << to;
    activateWithKeyboard(c_, to, kSourcePager, XCB_WINDOW_NONE);
    return;
  }
  const xcb_window_t focus = focusedWindow(c_);
  if (focus == to) return;
  if (focus != XCB_WINDOW_NONE && focus != XCB_INPUT_FOCUS_POINTER_ROOT && focus != c_.root()) {
    // The window on the root that holds the focus: a managed window's frame or a client may have
    // been given it on purpose; the manager's own focus holder, or a window gone, may not.
    xcb_window_t top = focus;
    for (int depth = 0; depth < 16; ++depth) {
      Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr)};
      if (!tree) return;  // gone meanwhile: a change under way
      if (tree->parent == c_.root() || tree->parent == XCB_WINDOW_NONE) break;
      top = tree->parent;
    }
    const std::vector<xcb_window_t> clients = c_.windows(c_.root(), c_.ewmh()->_NET_CLIENT_LIST);
    if (std::find(clients.begin(), clients.end(), top) != clients.end()) return;
    if (x_ &&
        (x_->screens.ownOrOwnFrame(top) || x_->windows.knownFrames().count(top) || x_->windows.frameWindow(to) == top))
      return;
  }
  qCDebug(lcX11) << "window" << windowNumber << "left the keyboard to no window; it goes back to the active window"
                 << to;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, to, XCB_CURRENT_TIME);
  c_.flush();
}

}  // namespace platform::x11

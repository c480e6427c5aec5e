// x11_window_requests.cpp: the window reader's requests to the manager and the clients: activation,
// stacking, closing, minimising, state and desktop changes, our hiding mark and the forced end.
#include "platform/x11/x11_windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_log.h"
#include "platform/x11/x11_window_protocol.h"

namespace platform::x11 {

namespace {

constexpr std::uint32_t kIconicState = 3;

}  // namespace

void Windows::killClient(xcb_window_t window) {
  xcb_kill_client(c_.xcb(), window);
  c_.flush();
}

void Windows::setHiddenMark(xcb_window_t client, bool hidden) {
  const xcb_atom_t hiddenMark = c_.atom("_ZENTILE_HIDDEN");
  xcb_void_cookie_t cookie{};
  if (hidden) {
    const std::uint32_t one = 1;
    cookie = xcb_change_property(c_.xcb(), XCB_PROP_MODE_REPLACE, client, hiddenMark, XCB_ATOM_CARDINAL, 32, 1, &one);
  } else {
    cookie = xcb_delete_property(c_.xcb(), client, hiddenMark);
  }
  touched(client, cookie.sequence);
  c_.flush();
}

std::uint32_t Windows::sendClientMessage(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                                         std::uint32_t d2, std::uint32_t d3, std::uint32_t d4) {
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = window;
  ev.type = type;
  ev.data.data32[0] = d0;
  ev.data.data32[1] = d1;
  ev.data.data32[2] = d2;
  ev.data.data32[3] = d3;
  ev.data.data32[4] = d4;
  const auto cookie =
      xcb_send_event(c_.xcb(), 0, c_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&ev));
  if (window != c_.root()) touched(window, cookie.sequence);
  c_.flush();
  return cookie.sequence;
}

void Windows::activate(xcb_window_t client) {
  // In the log a focus taken back shows apart from an activation the manager did not carry out.
  qCDebug(lcX11) << "asks the manager to activate window" << client;
  sendClientMessage(client, c_.ewmh()->_NET_ACTIVE_WINDOW, kSourcePager, c_.lastTimestamp(), XCB_WINDOW_NONE);
}

void Windows::raise(xcb_window_t client, xcb_window_t sibling) {
  sendClientMessage(client, c_.ewmh()->_NET_RESTACK_WINDOW, kSourcePager, sibling, XCB_STACK_MODE_ABOVE);
}

void Windows::restackBelow(xcb_window_t client, xcb_window_t sibling) {
  sendClientMessage(client, c_.ewmh()->_NET_RESTACK_WINDOW, kSourcePager, sibling, XCB_STACK_MODE_BELOW);
}

void Windows::lower(xcb_window_t client, xcb_window_t sibling) {
  const auto supported = c_.atoms(c_.root(), c_.ewmh()->_NET_SUPPORTED);
  if (std::find(supported.begin(), supported.end(), c_.ewmh()->_NET_RESTACK_WINDOW) != supported.end()) {
    sendClientMessage(client, c_.ewmh()->_NET_RESTACK_WINDOW, kSourcePager, sibling, XCB_STACK_MODE_BELOW);
    return;
  }
  xcb_configure_request_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CONFIGURE_REQUEST;
  ev.stack_mode = XCB_STACK_MODE_BELOW;
  ev.parent = c_.root();
  ev.window = client;
  ev.sibling = sibling;
  ev.value_mask = XCB_CONFIG_WINDOW_STACK_MODE;
  if (sibling != XCB_WINDOW_NONE) ev.value_mask |= XCB_CONFIG_WINDOW_SIBLING;
  const auto cookie =
      xcb_send_event(c_.xcb(), 0, c_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&ev));
  touched(client, cookie.sequence);
  c_.flush();
}

void Windows::close(xcb_window_t client) {
  xcb_connection_t* x = c_.xcb();
  const xcb_atom_t closeWindow = c_.ewmh()->_NET_CLOSE_WINDOW;
  const auto supportedCookie = xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_SUPPORTED, XCB_ATOM_ATOM, 0, 1024);
  Reply<xcb_get_property_reply_t> supported{xcb_get_property_reply(x, supportedCookie, nullptr)};
  const auto atoms = cardinalsOf(supported.get(), XCB_ATOM_ATOM);
  if (std::find(atoms.begin(), atoms.end(), closeWindow) != atoms.end()) {
    sendClientMessage(client, closeWindow, c_.lastTimestamp(), kSourcePager);
    return;
  }
  // No manager that closes windows: ask the client itself, when it takes WM_DELETE_WINDOW.
  const xcb_atom_t protocols = c_.atom("WM_PROTOCOLS"), deleteWindow = c_.atom("WM_DELETE_WINDOW");
  const auto protocolsCookie = xcb_get_property(x, 0, client, protocols, XCB_ATOM_ATOM, 0, 64);
  Reply<xcb_get_property_reply_t> taken{xcb_get_property_reply(x, protocolsCookie, nullptr)};
  const auto listed = cardinalsOf(taken.get(), XCB_ATOM_ATOM);
  if (std::find(listed.begin(), listed.end(), deleteWindow) == listed.end()) return;
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = client;
  ev.type = protocols;
  ev.data.data32[0] = deleteWindow;
  ev.data.data32[1] = c_.lastTimestamp();
  const auto cookie = xcb_send_event(x, 0, client, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  touched(client, cookie.sequence);
  c_.flush();
}

void Windows::minimize(xcb_window_t client) { sendClientMessage(client, c_.atom("WM_CHANGE_STATE"), kIconicState); }

void Windows::unminimize(xcb_window_t client) {
  // ICCCM: mapping an iconic window asks the manager to make it normal again.
  touched(client, xcb_map_window(c_.xcb(), client).sequence);
  c_.flush();
}

void Windows::changeState(xcb_window_t client, std::uint32_t action, xcb_atom_t first, xcb_atom_t second) {
  sendClientMessage(client, c_.ewmh()->_NET_WM_STATE, action, first, second, kSourcePager);
}

void Windows::setCurrentDesktop(std::uint32_t desktop) {
  sendClientMessage(c_.root(), c_.ewmh()->_NET_CURRENT_DESKTOP, desktop, c_.lastTimestamp());
}

void Windows::moveToDesktop(xcb_window_t client, std::uint32_t desktop) {
  sendClientMessage(client, c_.ewmh()->_NET_WM_DESKTOP, desktop, kSourcePager);
}

bool isWithdrawn(Connection& c, xcb_window_t window) { return answerWithdrawn(c, askWithdrawn(c, window)); }

WithdrawnQuestion askWithdrawn(Connection& c, xcb_window_t window) {
  const xcb_atom_t wmState = c.atom("WM_STATE");
  return {xcb_get_property(c.xcb(), 0, window, wmState, wmState, 0, 1), xcb_query_tree(c.xcb(), window)};
}

bool answerWithdrawn(Connection& c, const WithdrawnQuestion& question) {
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(c.xcb(), question.state, nullptr)};
  Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c.xcb(), question.tree, nullptr)};
  // Still in a manager's frame, it is not withdrawn yet, WM_STATE or not (openbox gives a window
  // born on a desktop not shown none).
  if (tree && tree->parent != tree->root) return false;
  return !r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4 ||
         *static_cast<const std::uint32_t*>(xcb_get_property_value(r.get())) == 0;  // WithdrawnState
}

bool Windows::placeUnmappedOnDesktop(xcb_window_t window, std::uint32_t desktop) {
  xcb_connection_t* x = c_.xcb();
  Reply<xcb_get_window_attributes_reply_t> a{
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr)};
  if (!a || a->map_state != XCB_MAP_STATE_UNMAPPED || !isWithdrawn(c_, window)) return false;
  // EWMH: before it maps, the window says its desktop itself; a manager owns the property after.
  xcb_generic_error_t* error =
      xcb_request_check(x, xcb_change_property_checked(x, XCB_PROP_MODE_REPLACE, window, c_.ewmh()->_NET_WM_DESKTOP,
                                                       XCB_ATOM_CARDINAL, 32, 1, &desktop));
  if (error)
    qCWarning(lcX11) << "window" << window << "was not given desktop" << desktop << ": error" << error->error_code;
  std::free(error);
  return true;
}

}  // namespace platform::x11

// The tray's coming and going on X11: a tray owns the screen's _NET_SYSTEM_TRAY_S<n> selection, and
// XFixes tells every change of its owner (a new tray, one that ends or crashes), so a program
// waiting for a tray sleeps until one starts instead of asking the server again and again.
#include <xcb/xfixes.h>

#include "platform/runtime.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_services.h"

namespace platform::x11 {

int X11UiServices::addStatusItemPlaceObserver(std::function<void()> handler) {
  const int token = ++nextTrayObserver_;
  trayObservers_[token] = std::move(handler);
  if (watchingTray_) return token;
  watchingTray_ = true;
  xcb_connection_t* x = c_.xcb();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x, &xcb_xfixes_id);
  if (!ext || !ext->present) {
    qCWarning(lcX11) << "the server has no XFixes: a tray that starts later is not heard of";
    return token;
  }
  std::free(xcb_xfixes_query_version_reply(x, xcb_xfixes_query_version(x, 4, 0), nullptr));
  const std::uint8_t notice = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
  const xcb_atom_t selection = c_.atom("_NET_SYSTEM_TRAY_S" + std::to_string(c_.screenNumber()));
  c_.addListener([this, notice, selection, alive = std::weak_ptr<bool>(alive_)](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) != notice) return;
    if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(e).selection != selection) return;
    qCDebug(lcX11) << "the tray selection has a new owner or lost its owner";
    for (const auto& entry : trayObservers_) {
      runtime().async([this, alive, token = entry.first] {
        if (alive.expired()) return;
        const auto it = trayObservers_.find(token);
        if (it != trayObservers_.end() && it->second) it->second();
      });
    }
  });
  xcb_xfixes_select_selection_input(x, c_.root(), selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  // The server has the selection before this returns: an owner the caller finds missing after it
  // comes as a notice.
  c_.sync();
  return token;
}

void X11UiServices::removeStatusItemPlaceObserver(int token) { trayObservers_.erase(token); }

}  // namespace platform::x11

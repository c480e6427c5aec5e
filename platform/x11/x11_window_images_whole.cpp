// Whether window images hold covered parts: a compositing manager's redirection of the windows,
// followed from its selection's owner notices, or our own automatic redirection where none runs.
#include <xcb/composite.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_log.h"
#include "platform/x11/x11_window_server.h"

namespace platform::x11 {

bool X11WindowServer::windowImagesKeptWhole() {
  // Our own redirection keeps them where no compositing manager does.
  return redirecting_.load() || compositingManagerRuns();
}

bool X11WindowServer::compositingManagerRuns() {
  // A compositing manager owns the screen's "_NET_WM_CM_S<n>" selection (and redirects the windows).
  if (!x_.connection.hasComposite()) return false;
  const xcb_atom_t selection = compositorSelection();
  bool watched = false;
  std::call_once(compositorWatch_, [&] { watched = watchCompositorSelection(selection); });
  x_.connection.collect();  // an owner's notice already sent reaches the hook
  if (const int known = compositorOwned_.load(); known >= 0) return known == 1;
  xcb_connection_t* c = x_.connection.xcb();
  ++compositorReads_;
  xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool owned = r && r->owner != XCB_NONE;
  std::free(r);
  // Read after the notices were selected: every later change comes as one (and one that came in
  // meanwhile is no older than this answer).
  if (watched) {
    int unknown = -1;
    compositorOwned_.compare_exchange_strong(unknown, owned ? 1 : 0);
  }
  return owned;
}

int X11WindowServer::addCompositorObserver(std::function<void()> handler) {
  if (!handler || !x_.connection.hasComposite()) return 0;
  compositingManagerRuns();  // follows the manager's selection from now on
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x_.connection.xcb(), &xcb_xfixes_id);
  if (!ext || !ext->present) return 0;
  const std::uint8_t notice = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
  const xcb_atom_t selection = compositorSelection();
  // After the arrival hook has taken the notice's news, so the handler reads the new state.
  return x_.connection.addListener([notice, selection, handler = std::move(handler)](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) != notice) return;
    if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(e).selection == selection) handler();
  });
}

void X11WindowServer::removeCompositorObserver(int token) {
  if (token) x_.connection.removeListener(token);
}

xcb_atom_t X11WindowServer::compositorSelection() {
  return x_.connection.atom("_NET_WM_CM_S" + std::to_string(x_.connection.screenNumber()));
}

void X11WindowServer::keepWindowImagesWhole() {
  if (keepingWhole_ || !x_.connection.hasComposite()) return;
  keepingWhole_ = true;
  compositingManagerRuns();  // follows the manager's selection from now on
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x_.connection.xcb(), &xcb_xfixes_id);
  if (ext && ext->present) {
    const std::uint8_t notice = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
    const xcb_atom_t selection = compositorSelection();
    // After the arrival hook has taken the notice's news.
    redirectionListener_ = x_.connection.addListener([this, notice, selection](const xcb_generic_event_t& e) {
      if ((e.response_type & 0x7f) != notice) return;
      if (reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(e).selection == selection) followCompositor();
    });
  }
  followCompositor();
}

void X11WindowServer::followCompositor() {
  // Automatic redirection: the server keeps each top-level window's pixels in a pixmap of its own
  // and still draws the screen from them itself. The root's children are the managers' frames (or
  // the clients where nothing reparents), and every child mapped later is redirected as it comes.
  // A compositing manager's manual redirection could stand beside ours, but ours would then keep
  // windows redirected that it lets go (a full-screen game it unredirects): ours goes while it runs.
  const bool manager = compositingManagerRuns();
  if (manager == !redirecting_.load()) return;
  xcb_connection_t* c = x_.connection.xcb();
  if (manager) {
    redirecting_ = false;
    xcb_discard_reply(
        c, xcb_composite_unredirect_subwindows_checked(c, x_.connection.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC)
               .sequence);
    qCInfo(lcX11) << "a compositing manager keeps the window images: the windows' redirection is let go";
  } else {
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_composite_redirect_subwindows_checked(c, x_.connection.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC));
    if (error) {
      qCWarning(lcX11) << "the windows could not be redirected (X error" << error->error_code
                       << "): covered windows are pictured as the screen shows them";
      std::free(error);
      return;
    }
    redirecting_ = true;
    qCInfo(lcX11) << "window images kept whole: the top-level windows are redirected";
  }
  xcb_flush(c);
}

bool X11WindowServer::watchCompositorSelection(xcb_atom_t selection) {
  xcb_connection_t* c = x_.connection.xcb();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
  if (!ext || !ext->present) return false;
  Reply<xcb_xfixes_query_version_reply_t> version{
      xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr)};
  if (!version) return false;
  const std::uint8_t notice = ext->first_event + XCB_XFIXES_SELECTION_NOTIFY;
  x_.connection.addArrivalHook([this, notice, selection](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) != notice) return;
    const auto& n = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(e);
    if (n.selection != selection) return;
    compositorOwned_ = n.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && n.owner != XCB_NONE ? 1 : 0;
  });
  xcb_xfixes_select_selection_input(c, x_.connection.root(), selection,
                                    XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                        XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
  return true;
}

void X11WindowServer::stopKeepingWindowImagesWhole() {
  if (redirectionListener_) x_.connection.removeListener(redirectionListener_);
  redirectionListener_ = 0;
  // The server lets go of a client's redirection as it leaves; a backend that ends before its
  // connection does so itself.
  if (redirecting_.exchange(false)) {
    xcb_connection_t* c = x_.connection.xcb();
    xcb_composite_unredirect_subwindows(c, x_.connection.root(), XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(c);
  }
}

}  // namespace platform::x11

#include "platform/x11/x11_screens.h"

#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <QGuiApplication>

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/runtime.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

namespace {

std::vector<std::uint32_t> cardinalsOf(xcb_get_property_reply_t* r) {
  if (!r || r->format != 32 || r->type != XCB_ATOM_CARDINAL) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
  return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(r) / 4);
}

Rect rootRect(Connection& c) {
  Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c.xcb(), xcb_get_geometry(c.xcb(), c.root()), nullptr)};
  if (!g) return Rect(0, 0, c.screen()->width_in_pixels, c.screen()->height_in_pixels);
  return Rect(0, 0, g->width, g->height);
}

double refreshRateOf(Connection& c, xcb_randr_output_t output) {
  xcb_connection_t* x = c.xcb();
  Reply<xcb_randr_get_output_info_reply_t> info{
      xcb_randr_get_output_info_reply(x, xcb_randr_get_output_info(x, output, XCB_CURRENT_TIME), nullptr)};
  if (!info || !info->crtc) return 0;
  Reply<xcb_randr_get_crtc_info_reply_t> crtc{
      xcb_randr_get_crtc_info_reply(x, xcb_randr_get_crtc_info(x, info->crtc, XCB_CURRENT_TIME), nullptr)};
  if (!crtc || !crtc->mode) return 0;
  Reply<xcb_randr_get_screen_resources_current_reply_t> res{
      xcb_randr_get_screen_resources_current_reply(x, xcb_randr_get_screen_resources_current(x, c.root()), nullptr)};
  if (!res) return 0;
  const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(res.get());
  const int n = xcb_randr_get_screen_resources_current_modes_length(res.get());
  for (int i = 0; i < n; ++i) {
    if (modes[i].id != crtc->mode) continue;
    if (!modes[i].htotal || !modes[i].vtotal) return 0;
    return double(modes[i].dot_clock) / (double(modes[i].htotal) * modes[i].vtotal);
  }
  return 0;
}

}  // namespace

Rect visibleRootFrame(const Rect& monitor, const std::vector<Strut>& struts) {
  double x0 = monitor.minX(), x1 = monitor.maxX(), y0 = monitor.minY(), y1 = monitor.maxY();
  for (const Strut& s : struts) {
    if (!rectIntersectsRect(s.rect, monitor)) continue;
    switch (s.edge) {
      case StrutEdge::Left: x0 = std::max(x0, s.rect.maxX()); break;
      case StrutEdge::Right: x1 = std::min(x1, s.rect.minX()); break;
      case StrutEdge::Top: y0 = std::max(y0, s.rect.maxY()); break;
      case StrutEdge::Bottom: y1 = std::min(y1, s.rect.minY()); break;
    }
  }
  // A strip wider than the monitor leaves nothing, never a negative size.
  return Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

Rect visibleRootFrame(const Rect& monitor, const ReservedAreas& reserved) {
  Rect v = visibleRootFrame(monitor, reserved.struts);
  if (!reserved.workArea) return v;
  // The manager's work area is one rectangle for the whole root. An edge of it that lies inside
  // the monitor and that no strut explains (a panel without one, as fluxbox's toolbar) narrows the
  // monitor on that side; edges the struts explain are left to them, which say which monitor they
  // reserve on.
  const Rect& wa = *reserved.workArea;
  const Rect& root = reserved.root;
  auto explained = [&](StrutEdge edge, double depth) {
    return std::any_of(reserved.struts.begin(), reserved.struts.end(), [&](const Strut& s) {
      if (s.edge != edge) return false;
      const bool horizontal = edge == StrutEdge::Top || edge == StrutEdge::Bottom;
      return (horizontal ? s.rect.size.height : s.rect.size.width) >= depth;
    });
  };
  double x0 = v.minX(), x1 = v.maxX(), y0 = v.minY(), y1 = v.maxY();
  const double top = wa.minY() - root.minY(), bottom = root.maxY() - wa.maxY();
  const double left = wa.minX() - root.minX(), right = root.maxX() - wa.maxX();
  if (top > 0 && !explained(StrutEdge::Top, top) && wa.minY() > monitor.minY() && wa.minY() < monitor.maxY())
    y0 = std::max(y0, wa.minY());
  if (bottom > 0 && !explained(StrutEdge::Bottom, bottom) && wa.maxY() > monitor.minY() && wa.maxY() < monitor.maxY())
    y1 = std::min(y1, wa.maxY());
  if (left > 0 && !explained(StrutEdge::Left, left) && wa.minX() > monitor.minX() && wa.minX() < monitor.maxX())
    x0 = std::max(x0, wa.minX());
  if (right > 0 && !explained(StrutEdge::Right, right) && wa.maxX() > monitor.minX() && wa.maxX() < monitor.maxX())
    x1 = std::min(x1, wa.maxX());
  return Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
}

namespace {

// Reads windows' struts, noting each shown window's with the window and the root's child it hangs
// under. With `watch`, every window looked at is asked for the notices that announce a later strut.
class StrutReader {
 public:
  StrutReader(Connection& c, bool watch) : c_(c), watch_(watch) {}

  // The clients of the manager's list, which reserve while mapped (even on a desktop not shown).
  void readClients(const std::vector<xcb_window_t>& clients) {
    std::vector<Cookies> cookies;
    cookies.reserve(clients.size());
    for (xcb_window_t w : clients) cookies.push_back(ask(w, false));
    for (std::size_t i = 0; i < clients.size(); ++i) take(cookies[i], true, clients[i], clients[i]);
  }

  // Each window of `walk` with the root's child it hangs under, then their shown children, three
  // levels down. A window `isClient` answers for ends the search of what hangs under its root
  // child: a manager's frame holding a client has only decorations besides it. With `topsMapped`,
  // the windows of `walk` count while mapped, as clients do.
  void walkDown(std::vector<std::pair<xcb_window_t, xcb_window_t>> walk,
                const std::function<bool(xcb_window_t)>& isClient, bool topsMapped = false) {
    xcb_connection_t* x = c_.xcb();
    for (int depth = 0; depth < 3 && !walk.empty(); ++depth) {
      std::unordered_set<xcb_window_t> framing;
      for (const auto& entry : walk) {
        if (isClient(entry.first)) framing.insert(entry.second);
      }
      std::vector<std::pair<xcb_window_t, xcb_window_t>> searched;
      searched.reserve(walk.size());
      for (const auto& entry : walk) {
        if (!framing.count(entry.second)) searched.push_back(entry);
      }
      const bool descend = depth < 2;
      std::vector<Cookies> cookies;
      cookies.reserve(searched.size());
      for (const auto& entry : searched) cookies.push_back(ask(entry.first, descend));
      std::vector<std::pair<xcb_window_t, xcb_window_t>> next;
      for (std::size_t i = 0; i < searched.size(); ++i) {
        // A hidden window's children are hidden too.
        const bool shown = take(cookies[i], depth == 0 && topsMapped, searched[i].first, searched[i].second);
        if (!descend) continue;
        Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, cookies[i].tree, nullptr)};
        if (!tree || !shown) continue;
        const xcb_window_t* kids = xcb_query_tree_children(tree.get());
        for (int k = 0; k < xcb_query_tree_children_length(tree.get()); ++k)
          next.emplace_back(kids[k], searched[i].second);
      }
      walk = std::move(next);
    }
  }

  std::vector<std::vector<std::uint32_t>> found;  // twelve cardinals each, as _NET_WM_STRUT_PARTIAL
  std::vector<xcb_window_t> holders;
  std::vector<xcb_window_t> hiddenHolders;  // clients with a strut, not shown when read

 private:
  struct Cookies {
    xcb_get_property_cookie_t partial, plain;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_query_tree_cookie_t tree;
  };
  Cookies ask(xcb_window_t w, bool descend) {
    xcb_connection_t* x = c_.xcb();
    auto* ewmh = c_.ewmh();
    // The same notices the window tracking asks of clients (one mask per window and connection).
    if (watch_) xcb_change_window_attributes(x, w, XCB_CW_EVENT_MASK, &kClientEventMask);
    return Cookies{xcb_get_property(x, 0, w, ewmh->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 0, 12),
                   xcb_get_property(x, 0, w, ewmh->_NET_WM_STRUT, XCB_ATOM_CARDINAL, 0, 4),
                   xcb_get_window_attributes(x, w), descend ? xcb_query_tree(x, w) : xcb_query_tree_cookie_t{0}};
  }
  // A strut of a window, when it is shown: a client's while mapped, below the root the viewable
  // ones. False when the window is not shown (or gone).
  bool take(const Cookies& k, bool client, xcb_window_t window, xcb_window_t top) {
    xcb_connection_t* x = c_.xcb();
    Reply<xcb_get_property_reply_t> partial{xcb_get_property_reply(x, k.partial, nullptr)};
    Reply<xcb_get_property_reply_t> plain{xcb_get_property_reply(x, k.plain, nullptr)};
    Reply<xcb_get_window_attributes_reply_t> attrs{xcb_get_window_attributes_reply(x, k.attributes, nullptr)};
    if (!attrs) return false;
    const bool shown = client ? attrs->map_state != XCB_MAP_STATE_UNMAPPED : attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    std::vector<std::uint32_t> s = cardinalsOf(partial.get());
    if (s.size() < 12) {
      const auto p = cardinalsOf(plain.get());
      if (p.size() >= 4) s = {p[0], p[1], p[2], p[3], 0, 0, 0, 0, 0, 0, 0, 0};
    }
    if (!shown) {
      if (client && s.size() >= 12) hiddenHolders.push_back(window);
      return false;
    }
    if (s.size() >= 12) {
      found.push_back(std::move(s));
      holders.push_back(window);
      if (top != window) holders.push_back(top);
    }
    return true;
  }

  Connection& c_;
  const bool watch_;
};

// The strips of `found` (twelve cardinals each, as _NET_WM_STRUT_PARTIAL) on `out`'s root.
void addStruts(ReservedAreas& out, const std::vector<std::vector<std::uint32_t>>& found) {
  const double rootW = out.root.size.width, rootH = out.root.size.height;
  for (const std::vector<std::uint32_t>& s : found) {
    // A span of 0..0 (or an inverted one) means the whole edge.
    auto span = [](std::uint32_t a, std::uint32_t b, double full) {
      if (b < a || (a == 0 && b == 0)) return std::pair<double, double>(0, full);
      return std::pair<double, double>(a, double(b) - a + 1);
    };
    if (s[0]) {
      auto [y, h] = span(s[4], s[5], rootH);
      out.struts.push_back({Rect(0, y, s[0], h), StrutEdge::Left});
    }
    if (s[1]) {
      auto [y, h] = span(s[6], s[7], rootH);
      out.struts.push_back({Rect(rootW - s[1], y, s[1], h), StrutEdge::Right});
    }
    if (s[2]) {
      auto [x0, w] = span(s[8], s[9], rootW);
      out.struts.push_back({Rect(x0, 0, w, s[2]), StrutEdge::Top});
    }
    if (s[3]) {
      auto [x0, w] = span(s[10], s[11], rootW);
      out.struts.push_back({Rect(x0, rootH - s[3], w, s[3]), StrutEdge::Bottom});
    }
  }
}

}  // namespace

ReservedAreas readReserved(Connection& c, const std::unordered_set<xcb_window_t>& clientFrames, bool watch,
                           const std::function<bool(xcb_window_t)>& own) {
  xcb_connection_t* x = c.xcb();
  auto* ewmh = c.ewmh();
  // The root's size, the managed clients, the root's children and the work area in one round trip.
  const auto geometryCookie = xcb_get_geometry(x, c.root());
  const auto listCookie = xcb_get_property(x, 0, c.root(), ewmh->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16);
  const auto treeCookie = xcb_query_tree(x, c.root());
  const auto areaCookie = xcb_get_property(x, 0, c.root(), ewmh->_NET_WORKAREA, XCB_ATOM_CARDINAL, 0, 4 * 64);
  const auto desktopCookie = xcb_get_property(x, 0, c.root(), ewmh->_NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 0, 1);
  ReservedAreas out;
  out.root = Rect(0, 0, c.screen()->width_in_pixels, c.screen()->height_in_pixels);
  if (Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, geometryCookie, nullptr)})
    out.root = Rect(0, 0, g->width, g->height);
  {
    Reply<xcb_get_property_reply_t> areas{xcb_get_property_reply(x, areaCookie, nullptr)};
    Reply<xcb_get_property_reply_t> desktop{xcb_get_property_reply(x, desktopCookie, nullptr)};
    const auto a = cardinalsOf(areas.get());
    const auto d = cardinalsOf(desktop.get());
    const std::size_t i = 4 * (d.empty() ? 0 : d[0]);
    if (a.size() >= i + 4 && a[i + 2] > 0 && a[i + 3] > 0) {
      const Rect area(a[i], a[i + 1], a[i + 2], a[i + 3]);
      // A work area that is not inside the root is not one to trust.
      if (rectContainsRect(out.root, area)) out.workArea = area;
    }
  }

  // Panels may be managed clients, unmanaged top-level windows or windows further down under an
  // unmanaged parent (IceWM's task bar): the clients, then every shown window three levels down
  // from the root, past the insides of the clients.
  std::vector<xcb_window_t> clients;
  if (Reply<xcb_get_property_reply_t> list{xcb_get_property_reply(x, listCookie, nullptr)};
      list && list->format == 32 && list->type == XCB_ATOM_WINDOW) {
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    clients.assign(ids, ids + xcb_get_property_value_length(list.get()) / 4);
  }
  std::sort(clients.begin(), clients.end());
  for (xcb_window_t w : clients)
    if (!(own && own(w))) out.clients.push_back(w);
  std::vector<xcb_window_t> level;
  if (Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, treeCookie, nullptr)}) {
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    level.assign(kids, kids + xcb_query_tree_children_length(tree.get()));
  }
  StrutReader reader(c, watch);
  reader.readClients(clients);
  // Each window with the root's child it hangs under; the frames known from the stacking are not
  // searched (their clients were read above).
  std::vector<std::pair<xcb_window_t, xcb_window_t>> walk;
  walk.reserve(level.size());
  for (xcb_window_t w : level) {
    if (!clientFrames.count(w) && !(own && own(w))) walk.emplace_back(w, w);
  }
  reader.walkDown(std::move(walk),
                  [&](xcb_window_t w) { return std::binary_search(clients.begin(), clients.end(), w); });
  out.holders = std::move(reader.holders);
  out.hiddenHolders = std::move(reader.hiddenHolders);

  addStruts(out, reader.found);
  return out;
}

StrutQuestion askStrut(Connection& c, xcb_window_t client) {
  xcb_connection_t* x = c.xcb();
  StrutQuestion q;
  q.window = client;
  q.partial = xcb_get_property(x, 0, client, c.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 0, 12);
  q.plain = xcb_get_property(x, 0, client, c.ewmh()->_NET_WM_STRUT, XCB_ATOM_CARDINAL, 0, 4);
  return q;
}

void askShown(Connection& c, StrutQuestion& q) { q.attributes = xcb_get_window_attributes(c.xcb(), q.window); }

std::optional<StrutAnswer> answeredStrut(Connection& c, const StrutQuestion& q) {
  xcb_connection_t* x = c.xcb();
  void* raw = nullptr;
  xcb_generic_error_t* error = nullptr;
  StrutAnswer out;
  if (q.attributes) {
    if (!xcb_poll_for_reply(x, q.attributes->sequence, &raw, &error)) return std::nullopt;
    std::free(error);
    Reply<xcb_get_window_attributes_reply_t> attrs{static_cast<xcb_get_window_attributes_reply_t*>(raw)};
    if (!attrs) return out;  // gone
    out.exists = true;
    // A client reserves while mapped, even on a desktop not shown.
    out.shown = attrs->map_state != XCB_MAP_STATE_UNMAPPED;
    out.strut = q.strut;
    return out;
  }
  // The plain strut asked last: its answer having come, the other has too.
  if (!xcb_poll_for_reply(x, q.plain.sequence, &raw, &error)) return std::nullopt;
  std::free(error);
  Reply<xcb_get_property_reply_t> plain{static_cast<xcb_get_property_reply_t*>(raw)};
  Reply<xcb_get_property_reply_t> partial{xcb_get_property_reply(x, q.partial, nullptr)};
  if (!plain) return out;  // gone
  out.exists = true;
  out.strut = cardinalsOf(partial.get());
  if (out.strut.size() < 12) {
    const auto p = cardinalsOf(plain.get());
    out.strut.clear();
    if (p.size() >= 4) out.strut = {p[0], p[1], p[2], p[3], 0, 0, 0, 0, 0, 0, 0, 0};
  }
  return out;
}

void discardStrut(Connection& c, const StrutQuestion& q) {
  if (q.attributes) return xcb_discard_reply(c.xcb(), q.attributes->sequence);
  for (std::uint32_t sequence : {q.partial.sequence, q.plain.sequence}) xcb_discard_reply(c.xcb(), sequence);
}

bool holdsShownStrut(Connection& c, const std::vector<xcb_window_t>& windows) {
  StrutReader reader(c, true);
  std::vector<std::pair<xcb_window_t, xcb_window_t>> walk;
  for (xcb_window_t w : windows) walk.emplace_back(w, w);
  // A client shown again may be on a desktop not shown: mapped is enough.
  reader.walkDown(
      std::move(walk), [](xcb_window_t) { return false; }, true);
  return !reader.found.empty();
}

std::vector<Monitor> readMonitors(Connection& c) {
  std::vector<Monitor> out;
  if (c.hasRandr()) {
    xcb_connection_t* x = c.xcb();
    Reply<xcb_randr_get_monitors_reply_t> r{
        xcb_randr_get_monitors_reply(x, xcb_randr_get_monitors(x, c.root(), 1), nullptr)};
    if (r) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        Monitor mon;
        mon.rootFrame = Rect(m->x, m->y, m->width, m->height);
        mon.primary = m->primary;
        mon.name = c.atomName(m->name);
        if (xcb_randr_monitor_info_outputs_length(m) > 0) {
          mon.outputId = xcb_randr_monitor_info_outputs(m)[0];
          mon.refreshRate = refreshRateOf(c, mon.outputId);
        }
        out.push_back(std::move(mon));
      }
    }
  }
  if (out.empty()) {
    Monitor whole;
    whole.rootFrame = rootRect(c);
    whole.primary = true;
    whole.name = "screen";
    out.push_back(whole);
  }
  // The primary first; without one, the monitor at the root's origin (as a menu bar would be), then
  // left to right, top to bottom.
  std::stable_sort(out.begin(), out.end(), [](const Monitor& a, const Monitor& b) {
    if (a.primary != b.primary) return a.primary;
    if (a.rootFrame.origin.x != b.rootFrame.origin.x) return a.rootFrame.origin.x < b.rootFrame.origin.x;
    return a.rootFrame.origin.y < b.rootFrame.origin.y;
  });
  return out;
}

X11Screens::X11Screens(Connection& connection, Windows& windows) : c_(connection), windows_(windows) {
  listener_ = c_.addListener([this](const xcb_generic_event_t& e) { onEvent(e); });
  idMask_ = xcb_get_setup(c_.xcb())->resource_id_mask;
  // This program's own windows come from its toolkit's connection: their maps move no strip.
  if (auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
    if (xcb_connection_t* own = app->connection()) ownIdBase_ = xcb_get_setup(own)->resource_id_base;
}

bool X11Screens::ownWindow(xcb_window_t window) const { return ownIdBase_ != 0 && (window & ~idMask_) == ownIdBase_; }

bool X11Screens::ownOrOwnFrame(xcb_window_t window) const {
  if (ownWindow(window)) return true;
  std::lock_guard lock(ownFramesMutex_);
  return ownFrames_.count(window) > 0;
}

void X11Screens::noteOwnWindow(xcb_window_t window) {
  std::lock_guard lock(ownFramesMutex_);
  ownFrames_.insert(window);
}

void X11Screens::clientListChanged() const {
  xcb_connection_t* x = c_.xcb();
  std::vector<xcb_window_t> kept;
  {
    std::lock_guard lock(reservedMutex_);
    if (!reserved_) return;
    if (!listAsked_) {
      if (!clientListStale_) return;
      // Asked now, compared once answered: one round trip however many changes came, and the use
      // that asks waits for nothing.
      clientListStale_ = false;
      listAsked_ = xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16);
      ++clientListReads_;
      xcb_flush(x);
      return;
    }
    void* raw = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(x, listAsked_->sequence, &raw, &error)) return;
    std::free(error);
    listAsked_.reset();
    Reply<xcb_get_property_reply_t> list{static_cast<xcb_get_property_reply_t*>(raw)};
    std::vector<xcb_window_t> now;
    if (list && list->format == 32 && list->type == XCB_ATOM_WINDOW) {
      const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
      for (int i = 0; i < xcb_get_property_value_length(list.get()) / 4; ++i)
        if (!ownWindow(ids[i])) now.push_back(ids[i]);
    }
    std::sort(now.begin(), now.end());
    kept = reserved_->clients;
    if (now == kept) return;
    std::vector<xcb_window_t> added, gone;
    std::set_difference(now.begin(), now.end(), kept.begin(), kept.end(), std::back_inserter(added));
    std::set_difference(kept.begin(), kept.end(), now.begin(), now.end(), std::back_inserter(gone));
    const auto& holders = reserved_->holders;
    if (std::any_of(gone.begin(), gone.end(),
                    [&](xcb_window_t w) { return std::find(holders.begin(), holders.end(), w) != holders.end(); }))
      return forgetReservedLocked();
    if (strutQuestions_.size() + newClients_.size() + added.size() > kShownChecksMax) return forgetReservedLocked();
    // A client noted as the manager took it in and not listed yet is kept among the clients.
    const auto keep = [&](xcb_window_t w) {
      if (!std::binary_search(now.begin(), now.end(), w)) now.insert(std::lower_bound(now.begin(), now.end(), w), w);
    };
    for (const StrutQuestion& q : strutQuestions_) keep(q.window);
    for (xcb_window_t w : newClients_) keep(w);
    reserved_->clients = std::move(now);
    for (xcb_window_t w : added) noteNewClientLocked(w);
  }
  askNewClients();
}

void X11Screens::noteNewClientLocked(xcb_window_t client) const {
  auto& clients = reserved_->clients;
  const auto at = std::lower_bound(clients.begin(), clients.end(), client);
  if (at == clients.end() || *at != client) clients.insert(at, client);
  newClients_.push_back(client);
  onNextTurn(askPending_, [this] { askNewClients(); });
}

void X11Screens::askNewClients() const {
  askPending_ = false;
  {
    std::lock_guard lock(reservedMutex_);
    if (newClients_.empty()) return;
    for (xcb_window_t w : newClients_) {
      // The window tracking selects the same notices on each client it takes in, on this same
      // connection and before this turn: asked again only of one it does not watch.
      windows_.watch(w);
      strutQuestions_.push_back(askStrut(c_, w));
    }
    strutsAsked_ += newClients_.size();
    newClients_.clear();
  }
  xcb_flush(c_.xcb());
}

void X11Screens::takeAskedStruts() const {
  bool added = false, shownLater = false, asked = false;
  {
    std::lock_guard lock(reservedMutex_);
    std::vector<StrutQuestion> holders;
    while (!strutQuestions_.empty()) {
      const std::optional<StrutAnswer> answer = answeredStrut(c_, strutQuestions_.front());
      if (!answer) break;
      StrutQuestion q = std::move(strutQuestions_.front());
      strutQuestions_.pop_front();
      if (!reserved_ || !answer->exists || answer->strut.size() < 12) continue;
      if (!answer->shown) {
        // One found with a strip: asked whether it is shown (a panel's, rare in a burst).
        q.strut = answer->strut;
        askShown(c_, q);
        holders.push_back(std::move(q));
        continue;
      }
      if (!*answer->shown) {
        // Shown since, its own notice may already have gone by while it was being asked: looked at
        // again on the event loop's next turn.
        reserved_->hiddenHolders.push_back(q.window);
        if (std::find(shownSinceRead_.begin(), shownSinceRead_.end(), q.window) == shownSinceRead_.end())
          shownSinceRead_.push_back(q.window);
        shownLater = true;
        continue;
      }
      addStruts(*reserved_, {answer->strut});
      reserved_->holders.push_back(q.window);
      added = true;
    }
    asked = !holders.empty();
    for (StrutQuestion& q : holders) strutQuestions_.push_back(std::move(q));
  }
  if (asked) c_.flushSoon();
  if (shownLater) scheduleShownCheck();
  if (added) notifyChanged();
}

void X11Screens::forgetReserved() {
  bool kept = false;
  {
    std::lock_guard lock(reservedMutex_);
    kept = reserved_.has_value();
    forgetReservedLocked();
  }
  // Read again on the event loop's next turn rather than by the next use: that use is often a hot
  // key's placing, and in a burst of new windows (each shown while nothing is kept only forgets
  // again) it would read every window's strut behind a busy server as the key waits.
  if (!kept) return;
  onNextTurn(rereadPending_, [this] {
    {
      std::lock_guard lock(reservedMutex_);
      if (reserved_) return;
    }
    currentReserved();
  });
}

void X11Screens::forgetReservedLocked() const {
  reserved_.reset();
  clientListStale_ = false;
  shownSinceRead_.clear();
  // The questions on the way are answered by the whole read that follows.
  for (const StrutQuestion& q : strutQuestions_) discardStrut(c_, q);
  strutQuestions_.clear();
  newClients_.clear();
  if (listAsked_) xcb_discard_reply(c_.xcb(), listAsked_->sequence);
  listAsked_.reset();
  ++reservedEpoch_;
}

void X11Screens::windowShown(xcb_window_t window, bool managed) {
  std::lock_guard lock(reservedMutex_);
  // Without kept strips the next read looks at every window; one under way may have missed it.
  if (!reserved_) return forgetReservedLocked();
  // A client the manager has just taken in is asked as it takes it in (or with the client list,
  // after this notice); one read before without a strut has none now (a strut set since is
  // announced, the client watched): only one read hidden with its strut is looked at here. A
  // manager takes in a new client before it maps it, so in a burst of new windows this is each of
  // them.
  const auto& kept = *reserved_;
  const auto asked = [&] {
    return std::any_of(strutQuestions_.begin(), strutQuestions_.end(),
                       [&](const StrutQuestion& q) { return q.window == window; }) ||
           std::find(newClients_.begin(), newClients_.end(), window) != newClients_.end();
  };
  if (managed && (!std::binary_search(kept.clients.begin(), kept.clients.end(), window) || asked() ||
                  std::find(kept.hiddenHolders.begin(), kept.hiddenHolders.end(), window) == kept.hiddenHolders.end()))
    return;
  if (std::find(shownSinceRead_.begin(), shownSinceRead_.end(), window) != shownSinceRead_.end()) return;
  // A flood of them (a burst of new windows) is cheaper read whole.
  if (shownSinceRead_.size() >= kShownChecksMax) return forgetReservedLocked();
  shownSinceRead_.push_back(window);
  // Looked at on the next turn rather than by the next use: that use is often a hot key's placing,
  // which would wait for the look's round trips behind a busy server (openbox shows the frames of
  // clients that ended as it took them in, each with its decorations to walk).
  scheduleShownCheck();
}

void X11Screens::scheduleShownCheck() const {
  onNextTurn(shownCheckPending_, [this] {
    {
      std::lock_guard lock(reservedMutex_);
      if (!reserved_ || shownSinceRead_.empty()) return;
    }
    currentReserved();
  });
}

void X11Screens::noLongerShown(xcb_window_t window) {
  // Hidden or gone again before the next use (a menu closed, a window that went as the manager
  // framed it): it reserves nothing, so that use does not look at it.
  std::lock_guard lock(reservedMutex_);
  std::erase(shownSinceRead_, window);
}

X11Screens::~X11Screens() {
  *alive_ = false;
  c_.removeListener(listener_);
  std::lock_guard lock(reservedMutex_);
  forgetReservedLocked();
}

std::vector<Monitor> X11Screens::monitors() const {
  // Drain first: a RandR notice already received must not leave a stale answer (one that came in
  // the last half millisecond may: each window's frame converts through here).
  c_.drainRecent();
  std::lock_guard lock(monitorsMutex_);
  if (!monitors_) monitors_ = readMonitors(c_);
  return *monitors_;
}

ReservedAreas X11Screens::currentReserved() const {
  // A panel's change already received ends the reuse (one in the last half millisecond may not:
  // a hot key's placing converts through here many times in a row, and each look costs a read).
  if (c_.onDispatchThread()) c_.drainRecent();
  // The new clients' struts and the client list are taken as far as they have been answered: a
  // use in a burst of new windows waits for none of them (one still on the way is a window that
  // came a moment after this answer; its strip, if it holds one, is added and told once it comes).
  askNewClients();
  takeAskedStruts();
  clientListChanged();
  std::uint64_t epoch = 0;
  // Windows of other programs shown on the root since the read (menus, tooltips, switchers) are
  // looked at alone: only one that reserves an edge makes every window's strut be read again.
  for (int round = 0; round < 3; ++round) {
    std::vector<xcb_window_t> shown;
    {
      std::lock_guard lock(reservedMutex_);
      if (!reserved_) break;
      if (shownSinceRead_.empty()) return *reserved_;
      shown = shownSinceRead_;
      epoch = reservedEpoch_;
    }
    shownChecks_ += shown.size();
    const bool reserves = holdsShownStrut(c_, shown);
    std::lock_guard lock(reservedMutex_);
    if (epoch != reservedEpoch_) continue;  // forgotten meanwhile: read whole below
    if (reserves) {
      forgetReservedLocked();
      break;
    }
    std::erase_if(shownSinceRead_,
                  [&](xcb_window_t w) { return std::find(shown.begin(), shown.end(), w) != shown.end(); });
    if (shownSinceRead_.empty()) return *reserved_;
  }
  {
    std::lock_guard lock(reservedMutex_);
    if (reserved_ && shownSinceRead_.empty()) return *reserved_;
    // Windows kept being shown while the others were looked at: all are read.
    if (reserved_) forgetReservedLocked();
    epoch = reservedEpoch_;
  }
  ReservedAreas read =
      readReserved(c_, windows_.knownFrames(), true, [this](xcb_window_t w) { return ownOrOwnFrame(w); });
  ++reservedReads_;
  std::lock_guard lock(reservedMutex_);
  if (epoch == reservedEpoch_) reserved_ = read;
  return read;
}

CoordinateSpace X11Screens::coordinates() const { return CoordinateSpace{monitors().front().rootFrame}; }

std::vector<ScreenInfo> X11Screens::screens() const {
  const std::vector<Monitor> mons = monitors();
  const ReservedAreas reserved = currentReserved();
  const CoordinateSpace space{mons.front().rootFrame};
  std::vector<ScreenInfo> out;
  for (std::size_t i = 0; i < mons.size(); ++i) {
    const Monitor& m = mons[i];
    ScreenInfo s;
    s.frame = space.toScreen(m.rootFrame);
    s.visibleFrame = space.toScreen(visibleRootFrame(m.rootFrame, reserved));
    s.backingScaleFactor = 1;
    // Display ids must be non-zero and stable while the monitor exists.
    s.displayId = m.outputId ? m.outputId : static_cast<std::uint32_t>(i + 1);
    s.uuid = "x11-monitor-" + (m.name.empty() ? std::to_string(i + 1) : m.name);
    s.refreshRate = m.refreshRate;
    s.localizedName = m.name;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<Rect> X11Screens::screenFrames() const {
  const std::vector<Monitor> mons = monitors();
  const CoordinateSpace space{mons.front().rootFrame};
  std::vector<Rect> out;
  for (const Monitor& m : mons) out.push_back(space.toScreen(m.rootFrame));
  return out;
}

std::optional<ScreenInfo> X11Screens::mainScreen() const {
  const std::vector<Monitor> mons = monitors();
  const std::vector<ScreenInfo> all = screens();
  if (all.empty()) return std::nullopt;
  // The monitor holding the active window's centre, else the pointer.
  std::optional<Point> probe;
  if (xcb_window_t active = windows_.activeWindow()) {
    if (auto f = windows_.facts(active)) probe = Point{f->frame.midX(), f->frame.midY()};
  }
  if (!probe) {
    Reply<xcb_query_pointer_reply_t> p{
        xcb_query_pointer_reply(c_.xcb(), xcb_query_pointer(c_.xcb(), c_.root()), nullptr)};
    if (p) probe = Point{double(p->root_x), double(p->root_y)};
  }
  if (probe) {
    for (std::size_t i = 0; i < mons.size() && i < all.size(); ++i) {
      if (rectContainsPoint(mons[i].rootFrame, *probe)) return all[i];
    }
  }
  return all.front();
}

Point X11Screens::primaryOriginInWidgetCoordinates() const {
  const std::vector<Monitor> mons = monitors();
  return mons.empty() ? Point{} : mons.front().rootFrame.origin;
}

int X11Screens::addScreensChangedObserver(std::function<void()> handler) {
  const int token = nextToken_++;
  observers_[token] = std::make_shared<std::function<void()>>(std::move(handler));
  return token;
}

void X11Screens::removeScreensChangedObserver(int token) { observers_.erase(token); }

void X11Screens::onEvent(const xcb_generic_event_t& e) {
  const int type = e.response_type & 0x7f;
  takeAskedStruts();  // the new clients' struts as they are answered
  if (c_.hasRandr() && (type == c_.randrFirstEvent() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                        type == c_.randrFirstEvent() + XCB_RANDR_NOTIFY)) {
    {
      std::lock_guard lock(monitorsMutex_);
      monitors_.reset();
    }
    forgetReserved();
    notifyChanged();
    return;
  }
  if (type == XCB_CONFIGURE_NOTIFY && reinterpret_cast<const xcb_configure_notify_event_t&>(e).window == c_.root()) {
    {
      std::lock_guard lock(monitorsMutex_);
      monitors_.reset();
    }
    forgetReserved();
    notifyChanged();
    return;
  }
  auto* ewmh = c_.ewmh();
  const auto holds = [this](xcb_window_t w) {
    std::lock_guard lock(reservedMutex_);
    return reserved_ && std::find(reserved_->holders.begin(), reserved_->holders.end(), w) != reserved_->holders.end();
  };
  switch (type) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (p.atom == ewmh->_NET_WM_STRUT || p.atom == ewmh->_NET_WM_STRUT_PARTIAL) forgetReserved();
      if (p.window != c_.root()) break;
      if (p.atom == ewmh->_NET_CURRENT_DESKTOP) forgetReserved();
      if (p.atom == ewmh->_NET_CLIENT_LIST) {
        // Read at the next use of the kept strips, once however many changes came meanwhile (a
        // burst of new windows changes the list at each).
        std::lock_guard lock(reservedMutex_);
        if (reserved_) clientListStale_ = true;
      }
      // The work area moves when a panel comes, goes or changes its strut.
      if (p.atom == ewmh->_NET_WORKAREA) {
        forgetReserved();
        notifyChanged();
      }
      break;
    }
    case XCB_MAP_NOTIFY: {
      // A window of another program on the root may be a panel the manager does not manage; the
      // manager's own frames hold clients, whose strips come with the client list (and one whose
      // client left it holds none: openbox may show the frame of a client that went meanwhile).
      const auto& m = reinterpret_cast<const xcb_map_notify_event_t&>(e);
      // A watched window shown again (its own notice) may reserve again; this program's own never
      // reserve (a panel's opening would otherwise read every window's strut again).
      if (ownOrOwnFrame(m.window)) break;
      if (m.event == m.window) windowShown(m.window, windows_.inKnownFrame(m.window));
      else if (m.event == c_.root() && !windows_.knownFrames().count(m.window) && !windows_.leftFrame(m.window))
        windowShown(m.window, false);
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const xcb_window_t hidden = reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window;
      if (holds(hidden)) forgetReserved();
      else noLongerShown(hidden);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window;
      {
        std::lock_guard lock(ownFramesMutex_);
        ownFrames_.erase(gone);
      }
      if (holds(gone)) forgetReserved();
      else noLongerShown(gone);
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      if (ownWindow(r.window) && r.parent != c_.root()) {
        std::lock_guard lock(ownFramesMutex_);
        ownFrames_.insert(r.parent);
      }
      if (holds(r.window) || (r.parent == c_.root() && !ownWindow(r.window))) {
        forgetReserved();
      } else if (r.event == c_.root() && !ownWindow(r.window)) {
        // A client the manager takes from the root into a frame: its strut asked soon, so that the
        // next use has it (or soon will) without reading it then.
        std::lock_guard lock(reservedMutex_);
        if (!reserved_) break;
        if (strutQuestions_.size() + newClients_.size() >= kShownChecksMax) {
          forgetReservedLocked();
          break;
        }
        noteNewClientLocked(r.window);
      }
      break;
    }
    default: break;
  }
}

void X11Screens::notifyChanged() const {
  // One notice for a burst of changes (a monitor change comes with several events).
  onNextTurn(notifyPending_, [this] {
    auto current = observers_;
    for (auto& [token, handler] : current) {
      if (observers_.count(token)) (*handler)();
    }
    qCDebug(lcX11) << "the screens' change was told to" << current.size() << "observers";
  });
}

void X11Screens::onNextTurn(std::atomic<bool>& pending, std::function<void()> work) const {
  if (pending.exchange(true)) return;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([alive, &pending, work = std::move(work)] {
    if (alive.expired() || !*alive.lock()) return;
    pending = false;
    work();
  });
}

}  // namespace platform::x11

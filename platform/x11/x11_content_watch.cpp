#include "platform/x11/x11_content_watch.h"

#include <utility>

namespace platform::x11 {

X11WindowContentWatch::X11WindowContentWatch(Context& context, std::weak_ptr<int> backendAlive,
                                             const std::vector<WindowNumber>& windows)
    : x_(context), alive_(std::move(backendAlive)) {
  Connection& c = x_.connection;
  if (c.hasDamage()) damageEvent_ = c.damageFirstEvent() + XCB_DAMAGE_NOTIFY;
  // Our windows' numbers: those the connection they are made on hands out.
  const xcb_setup_t* own = xcb_get_setup(ownWindowsConnection(c));
  ownIdBase_ = own->resource_id_base;
  ownIdMask_ = own->resource_id_mask;
  for (WindowNumber w : windows) watched_.emplace(w, Watched{});
  if (damageEvent_ < 0) return;
  listener_ = c.addListener([this](const xcb_generic_event_t& e) { onEvent(e); });
  std::vector<WindowNumber> clients;
  for (const auto& entry : watched_) {
    clients.push_back(entry.first);
    // Its title's and its own structure's notices (the tracker selects them too).
    x_.windows.watch(entry.first);
  }
  watchFrames(clients);
  xcb_flush(c.xcb());
}

X11WindowContentWatch::~X11WindowContentWatch() {
  if (alive_.expired()) return;
  Connection& c = x_.connection;
  if (listener_) c.removeListener(listener_);
  // A frame destroyed meanwhile took its damage with it; the error for it is dropped.
  for (auto& entry : watched_) unwatch(entry.second);
  xcb_flush(c.xcb());
}

void X11WindowContentWatch::unwatch(Watched& watched) {
  if (watched.damage != XCB_NONE) {
    xcb_damage_destroy(x_.connection.xcb(), watched.damage);
    byDamage_.erase(watched.damage);
  }
  if (watched.frame != XCB_WINDOW_NONE) byFrame_.erase(watched.frame);
  watched = Watched{};
}

void X11WindowContentWatch::watchFrames(const std::vector<WindowNumber>& clients) {
  xcb_connection_t* conn = x_.connection.xcb();
  // Each client climbs to the root's child that holds it, all of them a level at a time.
  std::vector<std::pair<WindowNumber, xcb_window_t>> climbing;
  for (WindowNumber w : clients) climbing.emplace_back(w, static_cast<xcb_window_t>(w));
  for (int depth = 0; depth < 16 && !climbing.empty(); ++depth) {
    std::vector<xcb_query_tree_cookie_t> asked;
    asked.reserve(climbing.size());
    for (const auto& [client, at] : climbing) asked.push_back(xcb_query_tree(conn, at));
    std::vector<std::pair<WindowNumber, xcb_window_t>> next;
    for (std::size_t i = 0; i < climbing.size(); ++i) {
      const auto [client, at] = climbing[i];
      Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(conn, asked[i], nullptr)};
      if (!tree) {
        changed_.insert(client);  // gone: told once
        continue;
      }
      if (tree->parent != tree->root && tree->parent != XCB_WINDOW_NONE) {
        next.emplace_back(client, tree->parent);
        continue;
      }
      Watched& watched = watched_[client];
      watched.frame = at;
      watched.damage = xcb_generate_id(conn);
      // Non-empty: one notice when drawing first lands, none more until the damage is emptied.
      // The server counts the whole window damaged as the record is made: emptied at once, and its
      // notice (which bears the making's number) is not a change.
      watched.made = xcb_damage_create(conn, watched.damage, at, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY).sequence;
      xcb_damage_subtract(conn, watched.damage, XCB_NONE, XCB_NONE);
      byDamage_[watched.damage] = client;
      byFrame_[at] = client;
    }
    climbing = std::move(next);
  }
}

void X11WindowContentWatch::onEvent(const xcb_generic_event_t& e) {
  const int type = e.response_type & 0x7f;
  if (type == damageEvent_) {
    const auto& d = reinterpret_cast<const xcb_damage_notify_event_t&>(e);
    const auto it = byDamage_.find(d.damage);
    if (it == byDamage_.end()) return;
    if (const auto w = watched_.find(it->second);
        w != watched_.end() && w->second.made && d.sequence == static_cast<std::uint16_t>(w->second.made)) {
      w->second.made = 0;
      return;
    }
    if (uncovering_) {
      // The server drew again what our window leaving or moving away uncovered (the windows are
      // redirected: their own pixels stayed as they were). Emptied at once, so that the
      // window's next drawing tells; one landing before this reaches the server is not seen.
      xcb_damage_subtract(x_.connection.xcb(), d.damage, XCB_NONE, XCB_NONE);
      xcb_flush(x_.connection.xcb());
      return;
    }
    changed_.insert(it->second);
    told_.push_back(d.damage);
    return;
  }
  // The notices of one of our top-level windows unmapping, moving or ending come right before the
  // damage it causes below, all in the one request; any other notice ends that run. Only ours: a
  // program whose dialog goes may draw its window anew at once, before the emptying.
  uncovering_ = false;
  if (type == XCB_UNMAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY || type == XCB_DESTROY_NOTIFY) {
    // Each of the three notices starts with its event window and the window it is about.
    const auto& n = reinterpret_cast<const xcb_unmap_notify_event_t&>(e);
    uncovering_ = n.event == x_.connection.root() && (n.window & ~ownIdMask_) == ownIdBase_;
  }
  // The window (client or frame) a structure or property notice is about.
  xcb_window_t window = XCB_WINDOW_NONE;
  switch (type) {
    case XCB_CONFIGURE_NOTIFY: window = reinterpret_cast<const xcb_configure_notify_event_t&>(e).window; break;
    case XCB_MAP_NOTIFY: window = reinterpret_cast<const xcb_map_notify_event_t&>(e).window; break;
    case XCB_UNMAP_NOTIFY: window = reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window; break;
    case XCB_DESTROY_NOTIFY: window = reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window; break;
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      if (watched_.count(r.window)) {
        changed_.insert(r.window);
        reparented_.insert(r.window);
      }
      return;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (p.atom == x_.connection.ewmh()->_NET_WM_NAME || p.atom == XCB_ATOM_WM_NAME) window = p.window;
      break;
    }
    default: return;
  }
  if (window == XCB_WINDOW_NONE) return;
  if (watched_.count(window)) changed_.insert(window);
  else if (const auto it = byFrame_.find(window); it != byFrame_.end()) changed_.insert(it->second);
}

std::vector<WindowNumber> X11WindowContentWatch::takeChangedWindows() {
  std::vector<WindowNumber> out;
  if (damageEvent_ < 0) {
    for (const auto& entry : watched_) out.push_back(entry.first);
    return out;
  }
  if (alive_.expired()) return out;
  Connection& c = x_.connection;
  // What the server has told already counts.
  if (c.onDispatchThread()) c.drain();
  bool sent = false;
  if (!reparented_.empty()) {
    std::vector<WindowNumber> clients(reparented_.begin(), reparented_.end());
    reparented_.clear();
    for (WindowNumber w : clients) unwatch(watched_[w]);
    watchFrames(clients);
    sent = true;
  }
  // Emptied, each damage tells of the next drawing again; a picture read after this sees all the
  // drawing told so far.
  for (xcb_damage_damage_t d : told_) xcb_damage_subtract(c.xcb(), d, XCB_NONE, XCB_NONE);
  sent = sent || !told_.empty();
  told_.clear();
  if (sent) xcb_flush(c.xcb());
  out.assign(changed_.begin(), changed_.end());
  changed_.clear();
  return out;
}

}  // namespace platform::x11

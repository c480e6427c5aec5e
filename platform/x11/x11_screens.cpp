#include "platform/x11/x11_screens.h"

#include <xcb/randr.h>

#include <algorithm>

#include "platform/runtime.h"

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

std::vector<Strut> readStruts(Connection& c) {
  xcb_connection_t* x = c.xcb();
  // The root's size and both lists of candidates in one round trip.
  const auto geometryCookie = xcb_get_geometry(x, c.root());
  const auto listCookie = xcb_get_property(x, 0, c.root(), c.ewmh()->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16);
  const auto treeCookie = xcb_query_tree(x, c.root());
  Rect root(0, 0, c.screen()->width_in_pixels, c.screen()->height_in_pixels);
  if (Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, geometryCookie, nullptr)})
    root = Rect(0, 0, g->width, g->height);
  const double rootW = root.size.width, rootH = root.size.height;

  // Panels may be managed clients or unmanaged top-level windows: look at both.
  std::vector<xcb_window_t> candidates;
  if (Reply<xcb_get_property_reply_t> list{xcb_get_property_reply(x, listCookie, nullptr)};
      list && list->format == 32 && list->type == XCB_ATOM_WINDOW) {
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    candidates.assign(ids, ids + xcb_get_property_value_length(list.get()) / 4);
  }
  if (Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, treeCookie, nullptr)}) {
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    candidates.insert(candidates.end(), kids, kids + xcb_query_tree_children_length(tree.get()));
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

  struct Cookies {
    xcb_get_property_cookie_t partial, plain;
    xcb_get_window_attributes_cookie_t attributes;
  };
  std::vector<Cookies> cookies;
  cookies.reserve(candidates.size());
  for (xcb_window_t w : candidates) {
    cookies.push_back({xcb_get_property(x, 0, w, c.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 0, 12),
                       xcb_get_property(x, 0, w, c.ewmh()->_NET_WM_STRUT, XCB_ATOM_CARDINAL, 0, 4),
                       xcb_get_window_attributes(x, w)});
  }
  std::vector<Strut> out;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    Reply<xcb_get_property_reply_t> partial{xcb_get_property_reply(x, cookies[i].partial, nullptr)};
    Reply<xcb_get_property_reply_t> plain{xcb_get_property_reply(x, cookies[i].plain, nullptr)};
    Reply<xcb_get_window_attributes_reply_t> attrs{xcb_get_window_attributes_reply(x, cookies[i].attributes, nullptr)};
    // A panel reserves space only while it is shown.
    if (!attrs || attrs->map_state == XCB_MAP_STATE_UNMAPPED) continue;
    std::vector<std::uint32_t> s = cardinalsOf(partial.get());
    if (s.size() < 12) {
      const auto p = cardinalsOf(plain.get());
      if (p.size() < 4) continue;
      s = {p[0], p[1], p[2], p[3], 0, 0, 0, 0, 0, 0, 0, 0};
    }
    // A span of 0..0 (or an inverted one) means the whole edge.
    auto span = [](std::uint32_t a, std::uint32_t b, double full) {
      if (b < a || (a == 0 && b == 0)) return std::pair<double, double>(0, full);
      return std::pair<double, double>(a, double(b) - a + 1);
    };
    if (s[0]) {
      auto [y, h] = span(s[4], s[5], rootH);
      out.push_back({Rect(0, y, s[0], h), StrutEdge::Left});
    }
    if (s[1]) {
      auto [y, h] = span(s[6], s[7], rootH);
      out.push_back({Rect(rootW - s[1], y, s[1], h), StrutEdge::Right});
    }
    if (s[2]) {
      auto [x0, w] = span(s[8], s[9], rootW);
      out.push_back({Rect(x0, 0, w, s[2]), StrutEdge::Top});
    }
    if (s[3]) {
      auto [x0, w] = span(s[10], s[11], rootW);
      out.push_back({Rect(x0, rootH - s[3], w, s[3]), StrutEdge::Bottom});
    }
  }
  return out;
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
}

X11Screens::~X11Screens() {
  *alive_ = false;
  c_.removeListener(listener_);
}

std::vector<Monitor> X11Screens::monitors() const {
  // Drain first: a RandR notice already received must not leave a stale answer.
  c_.drain();
  std::lock_guard lock(monitorsMutex_);
  if (!monitors_) monitors_ = readMonitors(c_);
  return *monitors_;
}

std::vector<Strut> X11Screens::currentStruts() const {
  if (!c_.onDispatchThread()) return readStruts(c_);
  c_.drain();  // a panel's change already notified ends the reuse
  if (recentStruts_ && recentStruts_->first == c_.generation()) return recentStruts_->second;
  const std::uint64_t generation = c_.generation();
  std::vector<Strut> read = readStruts(c_);
  recentStruts_.emplace(generation, read);
  return read;
}

CoordinateSpace X11Screens::coordinates() const { return CoordinateSpace{monitors().front().rootFrame}; }

std::vector<ScreenInfo> X11Screens::screens() const {
  const std::vector<Monitor> mons = monitors();
  const std::vector<Strut> reserved = currentStruts();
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

int X11Screens::addScreensChangedObserver(std::function<void()> handler) {
  const int token = nextToken_++;
  observers_[token] = std::make_shared<std::function<void()>>(std::move(handler));
  return token;
}

void X11Screens::removeScreensChangedObserver(int token) { observers_.erase(token); }

void X11Screens::onEvent(const xcb_generic_event_t& e) {
  const int type = e.response_type & 0x7f;
  if (c_.hasRandr() && (type == c_.randrFirstEvent() + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                        type == c_.randrFirstEvent() + XCB_RANDR_NOTIFY)) {
    {
      std::lock_guard lock(monitorsMutex_);
      monitors_.reset();
    }
    notifyChanged();
    return;
  }
  if (type == XCB_CONFIGURE_NOTIFY && reinterpret_cast<const xcb_configure_notify_event_t&>(e).window == c_.root()) {
    {
      std::lock_guard lock(monitorsMutex_);
      monitors_.reset();
    }
    notifyChanged();
    return;
  }
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    // The work area moves when a panel comes, goes or changes its strut.
    if (p.window == c_.root() && p.atom == c_.ewmh()->_NET_WORKAREA) notifyChanged();
  }
}

void X11Screens::notifyChanged() {
  // One notice for a burst of changes (a monitor change comes with several events).
  if (notifyPending_) return;
  notifyPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    notifyPending_ = false;
    auto current = observers_;
    for (auto& [token, handler] : current) {
      if (observers_.count(token)) (*handler)();
    }
  });
}

}  // namespace platform::x11

#include "platform/x11/x11_windows.h"

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_set>

#include "platform/x11/x11_context.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

namespace {

// Source indication of requests from a pager or tool acting for the user: managers obey these
// without focus-stealing prevention.
constexpr std::uint32_t kSourcePager = 2;
constexpr std::uint32_t kIconicState = 3;

std::vector<std::uint32_t> cardinalsOf(xcb_get_property_reply_t* r, xcb_atom_t type) {
  if (!r || r->format != 32 || r->type != type) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
  return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(r) / 4);
}

// A coordinate as the X protocol carries it: positions are 16-bit signed, sizes 16-bit and at
// least 1 (the server refuses 0, and a size above 32767 wraps in some managers). Whatever a caller
// computed (huge, negative, not finite), what goes out fits; NaN goes out as `low`.
std::int32_t protocolCoordinate(double v, std::int32_t low = -32768, std::int32_t high = 32767) {
  if (!(v >= low)) return low;
  if (v >= high) return high;
  return static_cast<std::int32_t>(std::lround(v));
}

// Sequence numbers as xcb widens them; `a` came before `b`.
bool sequenceBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

std::optional<std::string> textOf(xcb_get_property_reply_t* r, xcb_atom_t type) {
  if (!r || r->format != 8 || r->type != type) return std::nullopt;
  return std::string(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
}

}  // namespace

Size constrainToSizeHints(Size requested, const SizeHints& h) {
  auto axis = [](double want, int min, int max, int base, int inc) {
    double v = std::max(want, 1.0);
    if (min > 0) v = std::max(v, double(min));
    if (max > 0) v = std::min(v, double(max));
    if (inc > 1) {
      // Whole increments above the base (the minimum when no base is given), never below the minimum.
      const int b = base > 0 ? base : std::max(min, 0);
      const double steps = std::floor((v - b) / inc);
      v = b + std::max(steps, 0.0) * inc;
      if (min > 0 && v < min) v += inc;
    }
    return std::round(v);
  };
  return Size{axis(requested.width, h.minWidth, h.maxWidth, h.baseWidth, h.widthInc),
              axis(requested.height, h.minHeight, h.maxHeight, h.baseHeight, h.heightInc)};
}

Windows::Windows(Connection& connection) : c_(connection), hiddenMark_(connection.atom("_ZENTILE_HIDDEN")) {
  c_.setArrivalHook([this](const xcb_generic_event_t& e) { noteArrival(e); });
  // A manager that starts, stops or changes what it supports says so on the root.
  c_.addListener([this](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.window == c_.root() && (p.atom == c_.ewmh()->_NET_SUPPORTED || p.atom == c_.ewmh()->_NET_SUPPORTING_WM_CHECK))
      moveResizeSupport_.reset();
  });
}

std::shared_ptr<const Windows::HeldReads> Windows::heldReads() {
  c_.collectRecent();  // a change already told ends the hold (noteArrival)
  std::lock_guard lock(heldMutex_);
  std::shared_ptr<const HeldReads> held = held_.lock();
  return held && held->generation == c_.generation() ? held : nullptr;
}

std::shared_ptr<const void> Windows::holdReads() {
  if (auto held = heldReads()) return held;
  auto held = std::make_shared<HeldReads>();
  held->facts = snapshot();
  held->generation = c_.generation();  // after the read, whose look at the events may move it
  for (std::size_t i = 0; i < held->facts.size(); ++i) held->index.emplace(held->facts[i].id, i);
  std::lock_guard lock(heldMutex_);
  held_ = held;
  return held;
}

std::vector<xcb_window_t> Windows::transientsOf(xcb_window_t window) {
  std::vector<xcb_window_t> out;
  auto collect = [&](const std::vector<WindowFacts>& all) {
    for (const WindowFacts& f : all)
      if (f.transientFor == window && f.id != window) out.push_back(f.id);
  };
  if (auto held = heldReads()) collect(held->facts);
  else collect(snapshot(kNeedState));
  return out;
}

std::vector<xcb_window_t> Windows::clientsFrontToBack() {
  if (auto held = heldReads()) {
    std::vector<xcb_window_t> out;
    out.reserve(held->facts.size());
    for (const WindowFacts& f : held->facts) out.push_back(f.id);
    return out;
  }
  // The list as read last holds until the manager's lists change or the root's children do.
  c_.collectRecent();
  {
    std::lock_guard lock(cacheMutex_);
    if (clientList_) return *clientList_;
  }
  const std::vector<xcb_window_t> out = readClientsFrontToBack();
  return out;
}

std::vector<xcb_window_t> Windows::readClientsFrontToBack() {
  xcb_connection_t* x = c_.xcb();
  auto* e = c_.ewmh();
  // The manager's list and the server's stacking in one round trip.
  auto stackingCookie = xcb_get_property(x, 0, c_.root(), e->_NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, 0, 1 << 16);
  const std::uint32_t sequence = stackingCookie.sequence;
  auto listCookie = xcb_get_property(x, 0, c_.root(), e->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16);
  auto treeCookie = xcb_query_tree(x, c_.root());
  Reply<xcb_get_property_reply_t> stackingReply{xcb_get_property_reply(x, stackingCookie, nullptr)};
  Reply<xcb_get_property_reply_t> listReply{xcb_get_property_reply(x, listCookie, nullptr)};
  Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(x, treeCookie, nullptr)};
  std::vector<xcb_window_t> managerOrder = cardinalsOf(stackingReply.get(), XCB_ATOM_WINDOW);
  if (managerOrder.empty()) managerOrder = cardinalsOf(listReply.get(), XCB_ATOM_WINDOW);
  std::reverse(managerOrder.begin(), managerOrder.end());  // front to back
  if (!tree) return managerOrder;

  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int childCount = xcb_query_tree_children_length(tree.get());
  std::unordered_map<xcb_window_t, int> depthOfChild;  // 0 = the top of the stack
  for (int i = 0; i < childCount; ++i) depthOfChild[children[i]] = childCount - 1 - i;

  // Each client's frame: the root's child above it. Known frames are kept while they stay children
  // of the root; the others are found by walking up, one batched round trip per level (without the
  // lock: events arriving meanwhile take it).
  std::unordered_map<xcb_window_t, xcb_window_t> frameOf;
  std::vector<xcb_window_t> pending;
  {
    std::lock_guard lock(cacheMutex_);
    for (xcb_window_t w : managerOrder) {
      auto it = frames_.find(w);
      if (it == frames_.end() || !depthOfChild.count(it->second)) pending.push_back(w);
      else frameOf[w] = it->second;
    }
  }
  std::unordered_map<xcb_window_t, xcb_window_t> cursor;  // client -> window reached so far
  std::unordered_map<xcb_window_t, xcb_window_t> found;
  for (xcb_window_t w : pending) cursor[w] = w;
  for (int level = 0; level < 8 && !pending.empty(); ++level) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(pending.size());
    for (xcb_window_t w : pending) cookies.push_back(xcb_query_tree(x, cursor[w]));
    std::vector<xcb_window_t> next;
    for (std::size_t i = 0; i < pending.size(); ++i) {
      Reply<xcb_query_tree_reply_t> up{xcb_query_tree_reply(x, cookies[i], nullptr)};
      if (!up) continue;  // gone meanwhile
      const xcb_window_t client = pending[i];
      if (up->parent == c_.root() || up->parent == XCB_WINDOW_NONE) {
        found[client] = cursor[client];
      } else {
        cursor[client] = up->parent;
        next.push_back(client);
      }
    }
    pending = std::move(next);
  }
  if (!found.empty()) {
    std::lock_guard lock(cacheMutex_);
    for (const auto& entry : found) {
      frames_[entry.first] = entry.second;
      frameOf[entry.first] = entry.second;
    }
  }

  // Front to back by the frame's place in the server's stack; clients sharing a frame, or without
  // one among the root's children, keep the manager's relative order (the sort is stable).
  std::vector<xcb_window_t> out = managerOrder;
  auto depth = [&](xcb_window_t client) {
    auto f = frameOf.find(client);
    if (f == frameOf.end()) return childCount;
    auto d = depthOfChild.find(f->second);
    return d == depthOfChild.end() ? childCount : d->second;
  };
  std::vector<std::pair<int, xcb_window_t>> keyed;
  keyed.reserve(out.size());
  for (xcb_window_t w : out) keyed.emplace_back(depth(w), w);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
  c_.collectQueued();  // the changes that came in with the replies
  std::lock_guard lock(cacheMutex_);
  if (sequenceBefore(clientListChange_, sequence)) clientList_ = out;
  return out;
}

std::vector<WindowFacts> Windows::snapshot(unsigned needs) {
  if (auto held = heldReads()) return held->facts;
  // The reuse below is the main thread's: other threads read afresh.
  if (!c_.onDispatchThread()) return fetch(clientsFrontToBack(), needs);
  settlePendingMove();
  c_.drain();  // an event already here means a change: it ends the reuse below
  if (recentSnapshot_ && recentSnapshot_->generation == c_.generation() && (recentSnapshot_->needs & needs) == needs)
    return recentSnapshot_->facts;
  const std::vector<xcb_window_t> listed = clientsFrontToBack();
  std::vector<WindowFacts> all = fetch(listed, needs);
  recentSnapshot_ = RecentSnapshot{c_.generation(), needs, all};
  return all;
}

namespace {

// The facts of the given groups, copied over.
void copyGroups(WindowFacts& to, const WindowFacts& from, unsigned groups) {
  if (groups & kNeedGeometry) {
    to.frame = from.frame;
    to.clientRect = from.clientRect;
    to.extents = from.extents;
  }
  if (groups & kNeedTitle) to.title = from.title;
  if (groups & kNeedOwner) {
    to.pid = from.pid;
    to.instance = from.instance;
    to.windowClass = from.windowClass;
  }
  if (groups & kNeedState) {
    to.desktop = from.desktop;
    to.hidden = from.hidden;
    to.fullscreen = from.fullscreen;
    to.maximizedVert = from.maximizedVert;
    to.maximizedHorz = from.maximizedHorz;
    to.skipTaskbar = from.skipTaskbar;
    to.above = from.above;
    to.viewable = from.viewable;
    to.isDock = from.isDock;
    to.isDesktop = from.isDesktop;
    to.isNormal = from.isNormal;
    to.isDialog = from.isDialog;
    to.transientFor = from.transientFor;
    to.hiddenByUs = from.hiddenByUs;
  }
}

}  // namespace

unsigned Windows::groupOfProperty(xcb_atom_t property) const {
  // The properties fetch reads, by the group they make; the others change no fact.
  auto* e = c_.ewmh();
  if (property == e->_NET_WM_NAME || property == XCB_ATOM_WM_NAME) return kNeedTitle;
  if (property == e->_NET_WM_PID || property == XCB_ATOM_WM_CLASS) return kNeedOwner;
  if (property == e->_NET_FRAME_EXTENTS) return kNeedGeometry;
  if (property == e->_NET_WM_STATE || property == e->_NET_WM_DESKTOP || property == e->_NET_WM_WINDOW_TYPE ||
      property == XCB_ATOM_WM_TRANSIENT_FOR || property == hiddenMark_)
    return kNeedState;
  return 0;
}

void Windows::noteArrival(const xcb_generic_event_t& e) {
  // Every event numbers the last of our requests the server had processed when it was made: a read
  // sent after that number saw the change, one sent up to it may not have.
  const std::uint32_t seq = e.full_sequence;
  const std::uint8_t type = e.response_type & 0x7f;
  switch (type) {
    case XCB_PROPERTY_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_CREATE_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
    case XCB_GRAVITY_NOTIFY: {
      // Held reads last only while nothing changes.
      std::lock_guard lock(heldMutex_);
      held_.reset();
      break;
    }
    default: break;
  }
  auto later = [seq](std::uint32_t& last) {
    if (sequenceBefore(last, seq)) last = seq;
  };
  if (type == XCB_PROPERTY_NOTIFY) {
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.window == c_.root()) {
      auto* ewmh = c_.ewmh();
      std::lock_guard lock(cacheMutex_);
      if (p.atom == ewmh->_NET_ACTIVE_WINDOW || p.atom == ewmh->_NET_CURRENT_DESKTOP) {
        rootValues_.reset();
        later(rootValuesChange_);
      } else if (p.atom == ewmh->_NET_CLIENT_LIST || p.atom == ewmh->_NET_CLIENT_LIST_STACKING) {
        clientList_.reset();
        later(clientListChange_);
      }
      return;
    }
  }
  // The structure events lay out alike: the window told (`event`: the root for its children), then
  // the window changed.
  xcb_window_t window = XCB_WINDOW_NONE, told = XCB_WINDOW_NONE;
  unsigned groups = 0;
  switch (type) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      window = p.window;
      groups = groupOfProperty(p.atom);
      if (p.atom == c_.ewmh()->_NET_WM_ICON || p.atom == XCB_ATOM_WM_HINTS)
        iconChanges_.fetch_add(1, std::memory_order_release);
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(e);
      window = c.window;
      told = c.event;
      groups = kNeedGeometry;
      break;
    }
    case XCB_MAP_NOTIFY: {
      const auto& m = reinterpret_cast<const xcb_map_notify_event_t&>(e);
      window = m.window;
      told = m.event;
      groups = kNeedState;
      break;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& u = reinterpret_cast<const xcb_unmap_notify_event_t&>(e);
      window = u.window;
      told = u.event;
      groups = kNeedState;
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& r = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      window = r.window;
      told = r.event;
      groups = kNeedAll;
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& d = reinterpret_cast<const xcb_destroy_notify_event_t&>(e);
      window = d.window;
      told = d.event;
      groups = kNeedAll;
      break;
    }
    case XCB_CREATE_NOTIFY: told = reinterpret_cast<const xcb_create_notify_event_t&>(e).parent; break;
    case XCB_CIRCULATE_NOTIFY: told = reinterpret_cast<const xcb_circulate_notify_event_t&>(e).event; break;
    case XCB_GRAVITY_NOTIFY: told = reinterpret_cast<const xcb_gravity_notify_event_t&>(e).event; break;
    default: return;
  }
  std::lock_guard lock(cacheMutex_);
  // A change among the root's children may restack, add or take away a frame.
  if (told == c_.root()) {
    clientList_.reset();
    later(clientListChange_);
  }
  if (window == XCB_WINDOW_NONE || window == c_.root() || !groups) return;
  const bool destroyed = type == XCB_DESTROY_NOTIFY;
  auto changed = [&](xcb_window_t client) {
    later(lastChange_[client]);
    auto it = factCache_.find(client);
    if (it == factCache_.end()) return;
    it->second.valid &= ~groups;
    if (!it->second.valid) factCache_.erase(it);
  };
  changed(window);
  // A frame's change is its clients' (a reparented client is no longer where its frame said).
  const bool reparented = type == XCB_REPARENT_NOTIFY;
  for (auto it = frames_.begin(); it != frames_.end();) {
    if (it->second == window && it->first != window) changed(it->first);
    if ((reparented || destroyed) && (it->first == window || it->second == window)) it = frames_.erase(it);
    else ++it;
  }
  if (destroyed) {
    // Its number may come back for another client's window: nothing about it is kept, and the
    // events we selected went with it.
    factCache_.erase(window);
    watched_.erase(window);
    owners_.erase(window);
    lastChange_.erase(window);  // a read of the next window of that number comes after this
  }
}

void Windows::touched(xcb_window_t window, std::uint32_t sequence) {
  // A read after our own change asks the server again, and one sent before it is not kept.
  std::lock_guard lock(cacheMutex_);
  factCache_.erase(window);
  auto& last = lastChange_[window];
  if (sequenceBefore(last, sequence)) last = sequence;
}

std::vector<WindowFacts> Windows::fetch(const std::vector<xcb_window_t>& ids, unsigned needs) {
  settlePendingMove();
  c_.collectRecent();  // the changes already told end what they touch in the kept facts
  xcb_connection_t* x = c_.xcb();
  auto* e = c_.ewmh();
  const xcb_atom_t hiddenMark = hiddenMark_;
  struct Cookies {
    unsigned asked = 0;  // the groups requested; 0: all from the kept facts
    bool frameKnown = false;
    std::uint32_t sequence = 0;
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t origin{};
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_property_cookie_t extents{}, name{}, legacyName{}, pid{}, cls{}, state{}, desktop{}, type{}, transient{},
        mark{};
  };
  auto get = [&](xcb_window_t w, xcb_atom_t p, xcb_atom_t t, std::uint32_t len) {
    return xcb_get_property(x, 0, w, p, t, 0, len);
  };
  // The kept facts answer for what no event changed since they were read; the rest is asked, all
  // requests first, then all replies: one round trip for the whole list. A window is watched
  // before its first read, so that every change after that read comes as an event.
  std::vector<Cookies> cookies(ids.size());
  std::vector<WindowFacts> kept(ids.size());
  std::vector<xcb_window_t> unwatched;
  {
    std::lock_guard lock(cacheMutex_);
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const xcb_window_t w = ids[i];
      unsigned have = 0;
      if (auto it = factCache_.find(w); it != factCache_.end()) {
        have = it->second.valid & needs;
        kept[i] = it->second.facts;
      }
      const unsigned missing = needs & ~have;
      // The geometry is always asked with the rest, as the proof that the window still exists.
      cookies[i].asked = missing ? missing | kNeedGeometry : 0;
      cookies[i].frameKnown = frames_.count(w) > 0;
      if (missing && watched_.emplace(w, 0).second) unwatched.push_back(w);
    }
  }
  const std::uint32_t watchMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  // Checked: a number whose window is gone may be handed to another client's window right after,
  // which our selection then never reached (found once the replies are in, at no extra round trip).
  std::vector<xcb_void_cookie_t> watchCookies;
  watchCookies.reserve(unwatched.size());
  for (xcb_window_t w : unwatched)
    watchCookies.push_back(xcb_change_window_attributes_checked(x, w, XCB_CW_EVENT_MASK, &watchMask));
  if (!unwatched.empty()) {
    std::lock_guard lock(cacheMutex_);
    for (std::size_t i = 0; i < unwatched.size(); ++i) watched_[unwatched[i]] = watchCookies[i].sequence;
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const xcb_window_t w = ids[i];
    Cookies& k = cookies[i];
    if (!k.asked) continue;
    k.geometry = xcb_get_geometry(x, w);
    k.sequence = k.geometry.sequence;
    if (k.asked & kNeedGeometry) {
      k.origin = xcb_translate_coordinates(x, w, c_.root(), 0, 0);
      k.extents = get(w, e->_NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4);
    }
    if (k.asked & kNeedTitle) {
      k.name = get(w, e->_NET_WM_NAME, e->UTF8_STRING, 4096);
      k.legacyName = get(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 4096);
    }
    if (k.asked & kNeedOwner) {
      k.pid = get(w, e->_NET_WM_PID, XCB_ATOM_CARDINAL, 1);
      k.cls = get(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024);
    }
    if (k.asked & kNeedState) {
      k.attributes = xcb_get_window_attributes(x, w);
      k.state = get(w, e->_NET_WM_STATE, XCB_ATOM_ATOM, 64);
      k.desktop = get(w, e->_NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1);
      k.type = get(w, e->_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 64);
      k.transient = get(w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
      k.mark = get(w, hiddenMark, XCB_ATOM_CARDINAL, 1);
    }
  }
  std::vector<WindowFacts> out;
  out.reserve(ids.size());
  std::vector<std::size_t> readIndex;  // for each of `out`, its place in `ids`
  readIndex.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Cookies& k = cookies[i];
    if (!k.asked) {
      out.push_back(kept[i]);
      readIndex.push_back(i);
      continue;
    }
    auto property = [&](unsigned group, xcb_get_property_cookie_t cookie) {
      return Reply<xcb_get_property_reply_t>{(k.asked & group) ? xcb_get_property_reply(x, cookie, nullptr) : nullptr};
    };
    const bool geometryNeeded = k.asked & kNeedGeometry, stateNeeded = k.asked & kNeedState;
    Reply<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(x, k.geometry, nullptr)};
    Reply<xcb_translate_coordinates_reply_t> origin{
        geometryNeeded ? xcb_translate_coordinates_reply(x, k.origin, nullptr) : nullptr};
    Reply<xcb_get_window_attributes_reply_t> attrs{
        stateNeeded ? xcb_get_window_attributes_reply(x, k.attributes, nullptr) : nullptr};
    auto extents = property(kNeedGeometry, k.extents);
    auto name = property(kNeedTitle, k.name);
    auto legacyName = property(kNeedTitle, k.legacyName);
    auto pid = property(kNeedOwner, k.pid);
    auto cls = property(kNeedOwner, k.cls);
    auto state = property(kNeedState, k.state);
    auto desktop = property(kNeedState, k.desktop);
    auto type = property(kNeedState, k.type);
    auto transient = property(kNeedState, k.transient);
    auto mark = property(kNeedState, k.mark);
    // A window destroyed since the list was read has no geometry: leave it out.
    if (!geometry || (geometryNeeded && !origin)) {
      std::lock_guard lock(cacheMutex_);
      factCache_.erase(ids[i]);
      watched_.erase(ids[i]);
      continue;
    }

    WindowFacts f = kept[i];
    f.id = ids[i];
    if (geometryNeeded) {
      f.extents = FrameExtents{};
      f.clientRect = Rect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
      const auto ext = cardinalsOf(extents.get(), XCB_ATOM_CARDINAL);
      if (ext.size() >= 4) f.extents = FrameExtents{ext[0], ext[1], ext[2], ext[3]};
      f.frame = Rect(f.clientRect.origin.x - f.extents.left, f.clientRect.origin.y - f.extents.top,
                     f.clientRect.size.width + f.extents.left + f.extents.right,
                     f.clientRect.size.height + f.extents.top + f.extents.bottom);
    }
    if (k.asked & kNeedTitle) {
      f.title.clear();
      if (auto t = textOf(name.get(), e->UTF8_STRING)) f.title = *t;
      else if (auto t2 = textOf(legacyName.get(), XCB_ATOM_STRING)) f.title = *t2;
    }
    if (k.asked & kNeedOwner) {
      f.pid = 0;
      f.instance.clear();
      f.windowClass.clear();
      const auto p = cardinalsOf(pid.get(), XCB_ATOM_CARDINAL);
      if (!p.empty()) f.pid = static_cast<int>(p[0]);
      if (auto raw = textOf(cls.get(), XCB_ATOM_STRING)) {
        const std::string& s = *raw;
        const std::size_t cut = s.find('\0');
        f.instance = s.substr(0, cut);
        if (cut != std::string::npos) f.windowClass = std::string(s.c_str() + cut + 1);
        else f.windowClass = f.instance;
      }
    }
    if (stateNeeded) {
      WindowFacts blank;
      copyGroups(f, blank, kNeedState);
      for (xcb_atom_t a : cardinalsOf(state.get(), XCB_ATOM_ATOM)) {
        if (a == e->_NET_WM_STATE_HIDDEN) f.hidden = true;
        else if (a == e->_NET_WM_STATE_FULLSCREEN) f.fullscreen = true;
        else if (a == e->_NET_WM_STATE_MAXIMIZED_VERT) f.maximizedVert = true;
        else if (a == e->_NET_WM_STATE_MAXIMIZED_HORZ) f.maximizedHorz = true;
        else if (a == e->_NET_WM_STATE_SKIP_TASKBAR) f.skipTaskbar = true;
        else if (a == e->_NET_WM_STATE_ABOVE) f.above = true;
      }
      const auto d = cardinalsOf(desktop.get(), XCB_ATOM_CARDINAL);
      if (!d.empty()) f.desktop = d[0];
      const auto types = cardinalsOf(type.get(), XCB_ATOM_ATOM);
      if (!types.empty()) {
        const xcb_atom_t t = types[0];
        f.isDock = t == e->_NET_WM_WINDOW_TYPE_DOCK;
        f.isDesktop = t == e->_NET_WM_WINDOW_TYPE_DESKTOP;
        f.isDialog = t == e->_NET_WM_WINDOW_TYPE_DIALOG;
        f.isNormal = t == e->_NET_WM_WINDOW_TYPE_NORMAL || f.isDialog;
      }
      const auto tr = cardinalsOf(transient.get(), XCB_ATOM_WINDOW);
      if (!tr.empty()) f.transientFor = tr[0];
      const auto m = cardinalsOf(mark.get(), XCB_ATOM_CARDINAL);
      f.hiddenByUs = !m.empty() && m[0] != 0;
      f.viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    out.push_back(std::move(f));
    readIndex.push_back(i);
  }
  // Owners of windows without _NET_WM_PID (the X-Resource extension), for the windows read now.
  if (needs & kNeedOwner) resolveOwners(out);

  // A selection that failed leaves its window unwatched, to be asked afresh each time until one holds.
  std::vector<xcb_window_t> unselected;
  for (std::size_t i = 0; i < unwatched.size(); ++i)
    if (Reply<xcb_generic_error_t> error{xcb_request_check(x, watchCookies[i])}) unselected.push_back(unwatched[i]);

  // Keep what was read, unless an event since says it changed. The events that came in with the
  // replies are taken first.
  c_.collectQueued();
  std::lock_guard lock(cacheMutex_);
  for (xcb_window_t w : unselected) {
    watched_.erase(w);
    factCache_.erase(w);
  }
  for (std::size_t j = 0; j < out.size(); ++j) {
    const Cookies& k = cookies[readIndex[j]];
    if (!k.asked) continue;
    const xcb_window_t w = out[j].id;
    if (auto change = lastChange_.find(w); change != lastChange_.end() && !sequenceBefore(change->second, k.sequence))
      continue;
    // Watched by a request the server took before the read (another thread's may still be underway).
    if (auto watch = watched_.find(w);
        watch == watched_.end() || watch->second == 0 || !sequenceBefore(watch->second, k.sequence))
      continue;
    // A window's place and mapping change through its frame too: kept only once the frame is known
    // (its events then end them).
    unsigned keep = k.asked;
    if (!k.frameKnown) keep &= ~(kNeedGeometry | kNeedState);
    if (!keep) continue;
    CachedFacts& entry = factCache_[w];
    if (entry.valid) copyGroups(entry.facts, out[j], keep);
    else entry.facts = out[j];
    entry.valid |= keep;
  }
  return out;
}

void Windows::resolveOwners(std::vector<WindowFacts>& facts) {
  std::vector<WindowFacts*> unknown;
  {
    std::lock_guard lock(cacheMutex_);
    for (WindowFacts& f : facts) {
      if (f.pid) continue;
      if (auto it = owners_.find(f.id); it != owners_.end()) f.pid = it->second;
      else unknown.push_back(&f);
    }
  }
  if (unknown.empty()) return;
  xcb_connection_t* x = c_.xcb();
  const std::uint32_t idMask = xcb_get_setup(x)->resource_id_mask;
  auto clientBase = [&](xcb_window_t w) { return w & ~idMask; };
  std::unordered_map<std::uint32_t, int> pidOfClient;
  if (c_.hasXRes()) {
    std::vector<xcb_res_client_id_spec_t> specs;
    for (const WindowFacts* f : unknown) specs.push_back({f->id, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID});
    Reply<xcb_res_query_client_ids_reply_t> r{xcb_res_query_client_ids_reply(
        x, xcb_res_query_client_ids(x, std::uint32_t(specs.size()), specs.data()), nullptr)};
    if (r) {
      for (auto it = xcb_res_query_client_ids_ids_iterator(r.get()); it.rem; xcb_res_client_id_value_next(&it)) {
        const xcb_res_client_id_value_t* v = it.data;
        if (!(v->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) || xcb_res_client_id_value_value_length(v) < 1)
          continue;
        pidOfClient[clientBase(v->spec.client)] = int(xcb_res_client_id_value_value(v)[0]);
      }
    }
  }
  // The low bits of an id number the resource, the others the client that made it.
  const int shift = std::popcount(idMask);
  std::lock_guard lock(cacheMutex_);
  for (WindowFacts* f : unknown) {
    auto it = pidOfClient.find(clientBase(f->id));
    f->pid = it != pidOfClient.end() && it->second > 0 ? it->second : kClientKeyBase | int(clientBase(f->id) >> shift);
    owners_[f->id] = f->pid;
  }
}

std::optional<WindowFacts> Windows::facts(xcb_window_t window, unsigned needs) {
  if (window == XCB_WINDOW_NONE) return std::nullopt;
  if (auto held = heldReads()) {
    if (auto it = held->index.find(window); it != held->index.end()) return held->facts[it->second];
  }
  if (!c_.onDispatchThread()) {
    auto one = fetch({window}, needs);
    return one.empty() ? std::nullopt : std::optional<WindowFacts>(std::move(one.front()));
  }
  settlePendingMove();
  c_.drain();  // an event already here means a change: it ends the reuse below
  if (recent_ && recent_->facts.id == window && recent_->generation == c_.generation() &&
      (recent_->needs & needs) == needs)
    return recent_->facts;
  // A list of every window read since holds it too.
  if (recentSnapshot_ && recentSnapshot_->generation == c_.generation() && (recentSnapshot_->needs & needs) == needs) {
    for (const WindowFacts& f : recentSnapshot_->facts)
      if (f.id == window) return f;
  }
  // The everyday facts come together in the same round trip, so that the next reads of this window
  // cost nothing; the owner only when asked (it may need the X-Resource extension).
  const unsigned asked = needs | kNeedGeometry | kNeedTitle | kNeedState;
  const std::uint64_t generation = c_.generation();
  auto one = fetch({window}, asked);
  if (one.empty()) {
    recent_.reset();
    return std::nullopt;
  }
  recent_ = Recent{generation, asked, one.front()};
  return one.front();
}

std::vector<WindowFacts> Windows::windowsOf(int pid, unsigned needs) {
  needs |= kNeedOwner;
  std::vector<WindowFacts> out;
  if (auto held = heldReads()) {
    for (const WindowFacts& f : held->facts)
      if (f.pid == pid) out.push_back(f);
    return out;
  }
  if (c_.onDispatchThread()) {
    // A list of every window read in this turn answers without a request.
    settlePendingMove();
    c_.drain();
    if (recentSnapshot_ && recentSnapshot_->generation == c_.generation() &&
        (recentSnapshot_->needs & needs) == needs) {
      for (const WindowFacts& f : recentSnapshot_->facts)
        if (f.pid == pid) out.push_back(f);
      return out;
    }
  }
  // The owners of the listed windows are kept (only a new window's is asked), then only this
  // owner's windows are read: asked for each of many applications starting at once, a read of
  // every changed window each time would grow with the square of their number.
  std::vector<xcb_window_t> mine;
  for (const WindowFacts& f : fetch(clientsFrontToBack(), kNeedOwner))
    if (f.pid == pid) mine.push_back(f.id);
  if (mine.empty()) return out;
  for (WindowFacts& f : fetch(mine, needs))
    if (f.pid == pid) out.push_back(std::move(f));
  return out;
}

bool Windows::ownerExists(int pid) {
  if (pid <= 0) return false;
  if (!isClientKey(pid)) return processExists(pid);
  for (const WindowFacts& f : fetch(clientsFrontToBack(), kNeedOwner)) {
    if (f.pid == pid) return true;
  }
  return false;
}

void Windows::killClient(xcb_window_t window) {
  xcb_kill_client(c_.xcb(), window);
  c_.flush();
}

bool Windows::acceptsFocus(xcb_window_t client) {
  xcb_connection_t* x = c_.xcb();
  auto hintsCookie = xcb_icccm_get_wm_hints(x, client);
  auto protocolsCookie = xcb_icccm_get_wm_protocols(x, client, c_.atom("WM_PROTOCOLS"));
  xcb_icccm_wm_hints_t hints{};
  const bool haveHints = xcb_icccm_get_wm_hints_reply(x, hintsCookie, &hints, nullptr);
  xcb_icccm_get_wm_protocols_reply_t protocols{};
  bool takeFocus = false;
  if (xcb_icccm_get_wm_protocols_reply(x, protocolsCookie, &protocols, nullptr)) {
    const xcb_atom_t wanted = c_.atom("WM_TAKE_FOCUS");
    for (std::uint32_t i = 0; i < protocols.atoms_len; ++i) takeFocus = takeFocus || protocols.atoms[i] == wanted;
    xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
  }
  // Without the hint a client is passive and takes the focus it is given.
  const bool inputHint = !haveHints || !(hints.flags & XCB_ICCCM_WM_HINT_INPUT) || hints.input;
  return inputHint || takeFocus;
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

std::uint32_t Windows::readActiveAndDesktop(std::uint32_t& active, std::uint32_t& desktop) {
  // Both in one round trip: whoever asks for one asks for the other soon after.
  xcb_connection_t* x = c_.xcb();
  const auto activeCookie = xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 0, 1);
  const auto desktopCookie =
      xcb_get_property(x, 0, c_.root(), c_.ewmh()->_NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 0, 1);
  auto first = [x](xcb_get_property_cookie_t cookie, xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(x, cookie, nullptr)};
    if (!r || r->format != 32 || r->type != type || xcb_get_property_value_length(r.get()) < 4) return std::uint32_t{0};
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
  };
  active = first(activeCookie, XCB_ATOM_WINDOW);
  desktop = first(desktopCookie, XCB_ATOM_CARDINAL);
  return activeCookie.sequence;
}

std::uint32_t Windows::rootValue(bool wantActive) {
  // Kept until the root says either changed.
  c_.collectRecent();
  {
    std::lock_guard lock(cacheMutex_);
    if (rootValues_) return wantActive ? rootValues_->active : rootValues_->desktop;
  }
  RootValues read;
  const std::uint32_t sequence = readActiveAndDesktop(read.active, read.desktop);
  c_.collectQueued();
  std::lock_guard lock(cacheMutex_);
  if (sequenceBefore(rootValuesChange_, sequence)) rootValues_ = read;
  return wantActive ? read.active : read.desktop;
}

xcb_window_t Windows::activeWindow() { return rootValue(true); }

std::uint32_t Windows::currentDesktop() { return rootValue(false); }

std::uint32_t Windows::numberOfDesktops() {
  const auto d = c_.cardinals(c_.root(), c_.ewmh()->_NET_NUMBER_OF_DESKTOPS);
  return d.empty() ? 1 : std::max<std::uint32_t>(d[0], 1);
}

std::vector<std::string> Windows::desktopNames() {
  std::vector<std::string> names;
  if (auto raw = c_.text(c_.root(), c_.ewmh()->_NET_DESKTOP_NAMES, c_.ewmh()->UTF8_STRING)) {
    std::size_t start = 0;
    while (start < raw->size()) {
      const std::size_t end = raw->find('\0', start);
      names.push_back(raw->substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return names;
}

std::optional<Rect> Windows::workArea() {
  const auto areas = c_.cardinals(c_.root(), c_.ewmh()->_NET_WORKAREA);
  const std::size_t i = 4 * currentDesktop();
  if (areas.size() < i + 4) return std::nullopt;
  return Rect(areas[i], areas[i + 1], areas[i + 2], areas[i + 3]);
}

xcb_window_t Windows::frameWindow(xcb_window_t client) {
  // Whoever asks for the frame (a capture of the window, say) reads its place next.
  settlePendingMove();
  xcb_window_t w = client;
  for (int depth = 0; depth < 16; ++depth) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_.xcb(), xcb_query_tree(c_.xcb(), w), nullptr)};
    if (!tree) return XCB_WINDOW_NONE;
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return w;
    w = tree->parent;
  }
  return w;
}

SizeHints Windows::sizeHints(xcb_window_t client) {
  SizeHints out;
  xcb_size_hints_t h{};
  if (!xcb_icccm_get_wm_normal_hints_reply(c_.xcb(), xcb_icccm_get_wm_normal_hints(c_.xcb(), client), &h, nullptr))
    return out;
  if (h.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE) {
    out.minWidth = h.min_width;
    out.minHeight = h.min_height;
  }
  if (h.flags & XCB_ICCCM_SIZE_HINT_P_MAX_SIZE) {
    out.maxWidth = h.max_width;
    out.maxHeight = h.max_height;
  }
  if (h.flags & XCB_ICCCM_SIZE_HINT_BASE_SIZE) {
    out.baseWidth = h.base_width;
    out.baseHeight = h.base_height;
  }
  if (h.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC) {
    out.widthInc = std::max(1, int(h.width_inc));
    out.heightInc = std::max(1, int(h.height_inc));
  }
  return out;
}

bool Windows::resizable(xcb_window_t client) {
  xcb_connection_t* x = c_.xcb();
  const auto hintsCookie = xcb_icccm_get_wm_normal_hints(x, client);
  const auto actionsCookie = xcb_get_property(x, 0, client, c_.ewmh()->_NET_WM_ALLOWED_ACTIONS, XCB_ATOM_ATOM, 0, 64);
  const auto stateCookie = xcb_get_property(x, 0, client, c_.ewmh()->_NET_WM_STATE, XCB_ATOM_ATOM, 0, 64);
  xcb_size_hints_t h{};
  const bool haveHints = xcb_icccm_get_wm_normal_hints_reply(x, hintsCookie, &h, nullptr);
  Reply<xcb_get_property_reply_t> actions{xcb_get_property_reply(x, actionsCookie, nullptr)};
  Reply<xcb_get_property_reply_t> state{xcb_get_property_reply(x, stateCookie, nullptr)};
  const std::uint32_t bounds = XCB_ICCCM_SIZE_HINT_P_MIN_SIZE | XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
  if (haveHints && (h.flags & bounds) == bounds && h.min_width > 0 && h.min_height > 0 && h.min_width == h.max_width &&
      h.min_height == h.max_height)
    return false;
  // A manager that publishes no allowed actions leaves the size to the hints alone; so does one
  // that takes resizing away only while the window is maximised or full screen (a write ends those).
  const auto states = cardinalsOf(state.get(), XCB_ATOM_ATOM);
  const bool managerSized = std::any_of(states.begin(), states.end(), [&](xcb_atom_t a) {
    return a == c_.ewmh()->_NET_WM_STATE_FULLSCREEN || a == c_.ewmh()->_NET_WM_STATE_MAXIMIZED_VERT ||
           a == c_.ewmh()->_NET_WM_STATE_MAXIMIZED_HORZ;
  });
  if (!managerSized && actions && actions->type == XCB_ATOM_ATOM && actions->format == 32) {
    const auto allowed = cardinalsOf(actions.get(), XCB_ATOM_ATOM);
    if (std::find(allowed.begin(), allowed.end(), c_.ewmh()->_NET_WM_ACTION_RESIZE) == allowed.end()) return false;
  }
  return true;
}

bool Windows::windowExists(xcb_window_t window) {
  // Facts or an answer read in this turn prove the window is there; a destroy notice would have
  // ended them. Several checks of one element come in a row.
  if (auto held = heldReads(); held && held->index.count(window)) return true;
  const bool reuse = window != XCB_WINDOW_NONE && c_.onDispatchThread();
  if (reuse) {
    c_.drain();
    if (recent_ && recent_->facts.id == window && recent_->generation == c_.generation()) return true;
    if (recentExisting_ && recentExisting_->window == window && recentExisting_->generation == c_.generation())
      return true;
  }
  // Kept facts prove it too: the window's destruction would have ended them.
  c_.collectRecent();
  {
    std::lock_guard lock(cacheMutex_);
    if (factCache_.count(window)) return true;
  }
  const std::uint64_t generation = c_.generation();
  Reply<xcb_get_window_attributes_reply_t> r{
      xcb_get_window_attributes_reply(c_.xcb(), xcb_get_window_attributes(c_.xcb(), window), nullptr)};
  if (reuse && r) recentExisting_ = RecentExisting{generation, window};
  return r != nullptr;
}

void Windows::sendClientMessage(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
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
}

bool Windows::moveResize(xcb_window_t client, std::optional<Point> origin, std::optional<Size> frameSize) {
  // A second write to the same window before anything read it follows the first, which the manager
  // may not have applied yet: what a read gave now could be stale, so nothing is read (the frame's
  // extents and the client's hints are the first write's) and the write is never skipped as a no-op.
  // Each thread keeps its own write pending: a background job's position and size go to the
  // manager one after the other as the main thread's do, and its next read waits for both.
  const bool dispatchThread = c_.onDispatchThread();
  std::optional<PendingMove>& mine = pendingMoveHere();
  std::optional<PendingMove> chained;
  if (mine && mine->client == client) chained.swap(mine);
  std::optional<WindowFacts> before;
  if (!chained) {
    before = facts(client, kNeedGeometry | kNeedState);
    if (!before) return false;
    const Rect target{origin ? *origin : before->frame.origin, frameSize ? *frameSize : before->frame.size};
    const bool managerHeld = before->maximizedVert || before->maximizedHorz || before->fullscreen;
    if (managerHeld && target == before->frame) return true;
    if (!managerHeld) {
      if (const auto back = returnToMaximized(client, target)) {
        if (*back) return true;
        before = facts(client, kNeedGeometry | kNeedState);
        if (!before) return false;
      }
    }
    // A maximised or full-screen window keeps its frame against any write: it leaves those states
    // first, as a user moving it expects. Callers write only what differs from the frame they
    // read, so the rest of that frame is written too (the manager would bring back another).
    if (before->maximizedVert || before->maximizedHorz || before->fullscreen) {
      const Rect held = before->frame;
      leaveManagerStates(*before);
      before = facts(client, kNeedGeometry | kNeedState);
      if (!before) return false;
      if (!origin) origin = held.origin;
      if (!frameSize) frameSize = held.size;
    }
  }
  if (chained) {
    // The frame the writes in a row end at: a restore may write the place and the size apart.
    const Point at = origin ? *origin : chained->origin ? *chained->origin : chained->before.origin;
    const Size size = frameSize ? *frameSize : chained->frameSize ? *chained->frameSize : chained->before.size;
    if (leftMaximizedAt(client, Rect{at, size})) {
      settleMove(*chained);
      if (returnToMaximized(client, Rect{at, size}).value_or(false)) return true;
      chained.reset();
      before = facts(client, kNeedGeometry | kNeedState);
      if (!before) return false;
    }
  }
  PendingMove pending =
      chained ? *chained
              : PendingMove{client, before->frame, before->clientRect.size, before->extents, {}, {}, {}, {}, 0};
  const FrameExtents ext = pending.extents;
  auto hints = [&]() -> const SizeHints& {
    if (!pending.hints) pending.hints = sizeHints(client);
    return *pending.hints;
  };
  // A size written after a position the manager moved elsewhere (it kept the window, still too
  // large for the place, on the screen) carries that position again: it fits now.
  if (dispatchThread && !origin && frameSize && !chained && refusedOrigin_ && refusedOrigin_->client == client &&
      before->frame.origin == refusedOrigin_->landed &&
      std::chrono::steady_clock::now() - refusedOrigin_->at < std::chrono::seconds(1))
    origin = refusedOrigin_->asked;
  if (dispatchThread && refusedOrigin_ && refusedOrigin_->client == client) refusedOrigin_.reset();
  std::uint32_t flags = 1;  // NorthWest gravity: x, y name the outer frame's top left
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  if (origin) {
    flags |= (1u << 8) | (1u << 9);
    x = protocolCoordinate(origin->x);
    y = protocolCoordinate(origin->y);
  }
  if (frameSize) {
    flags |= (1u << 10) | (1u << 11);
    w = protocolCoordinate(frameSize->width - double(ext.left + ext.right), 1);
    h = protocolCoordinate(frameSize->height - double(ext.top + ext.bottom), 1);
  }
  flags |= kSourcePager << 12;
  if (!chained) {
    const bool sameOrigin = !origin || (before->frame.origin.x == x && before->frame.origin.y == y);
    // A size the client's increments round to the one it has changes nothing either: no change
    // would come to wait for.
    const bool sameSize = !frameSize || (before->clientRect.size.width == w && before->clientRect.size.height == h) ||
                          constrainToSizeHints(Size{double(w), double(h)}, hints()) == before->clientRect.size;
    if (sameOrigin && sameSize) return true;
  }
  if (moveResizeSupported()) {
    // A move carries the size the window has (or was last asked to take) in the same message: a
    // position alone lets some managers (fluxbox) grow the window by its title bar; and a resize
    // chained to a move carries that move, so the manager judges the whole frame at once.
    std::uint32_t sent = flags;
    std::int32_t sw = w, sh = h;
    if (!frameSize) {
      const Size present = pending.clientSize ? *pending.clientSize
                           : chained          ? pending.beforeClient
                                              : before->clientRect.size;
      sent |= (1u << 10) | (1u << 11);
      sw = std::int32_t(present.width);
      sh = std::int32_t(present.height);
    }
    std::int32_t sx = x, sy = y;
    if (!origin && pending.origin) {
      sent |= (1u << 8) | (1u << 9);
      sx = std::int32_t(pending.origin->x);
      sy = std::int32_t(pending.origin->y);
    }
    sendClientMessage(client, c_.ewmh()->_NET_MOVERESIZE_WINDOW, sent, std::uint32_t(sx), std::uint32_t(sy),
                      std::uint32_t(sw), std::uint32_t(sh));
  } else {
    // Without the request the manager understands (or without a manager) the client is configured
    // directly; its size hints are applied here, as a manager would.
    std::uint16_t mask = 0;
    std::vector<std::uint32_t> values;
    if (origin) {
      mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
      values.push_back(std::uint32_t(x + std::int32_t(ext.left)));
      values.push_back(std::uint32_t(y + std::int32_t(ext.top)));
    }
    if (frameSize) {
      const Size constrained = constrainToSizeHints(Size{double(w), double(h)}, hints());
      mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
      values.push_back(std::uint32_t(constrained.width));
      values.push_back(std::uint32_t(constrained.height));
    }
    touched(client, xcb_configure_window(c_.xcb(), client, mask, values.data()).sequence);
    c_.flush();
  }
  // The manager applies it while the caller goes on (writing the size after the position, or
  // waiting for the window to settle as callers do after a move); the next read waits for it.
  ++pending.writes;
  if (origin) pending.origin = Point{double(x), double(y)};
  if (frameSize) {
    pending.clientSize = constrainToSizeHints(Size{double(w), double(h)}, hints());
    pending.frameSize = *frameSize;
  }
  pendingMoveHere() = pending;
  return true;
}

bool Windows::setFrameDuringMove(xcb_window_t client, const Rect& frame, Point pointer) {
  if (!windowExists(client)) return false;
  constexpr std::uint32_t kMove = 8, kCancel = 11, kFirstButton = 1, kSourceApplication = 1;
  auto* e = c_.ewmh();
  sendClientMessage(client, e->_NET_WM_MOVERESIZE, 0, 0, kCancel, 0, kSourceApplication);
  if (!moveResize(client, frame.origin, frame.size)) return false;
  sendClientMessage(client, e->_NET_WM_MOVERESIZE, std::uint32_t(protocolCoordinate(pointer.x)),
                    std::uint32_t(protocolCoordinate(pointer.y)), kMove, kFirstButton, kSourceApplication);
  return true;
}

bool Windows::moveResizeSupported() {
  if (!c_.onDispatchThread()) {
    const auto supported = c_.atoms(c_.root(), c_.ewmh()->_NET_SUPPORTED);
    return std::find(supported.begin(), supported.end(), c_.ewmh()->_NET_MOVERESIZE_WINDOW) != supported.end();
  }
  if (!moveResizeSupport_) {
    const auto supported = c_.atoms(c_.root(), c_.ewmh()->_NET_SUPPORTED);
    moveResizeSupport_ =
        std::find(supported.begin(), supported.end(), c_.ewmh()->_NET_MOVERESIZE_WINDOW) != supported.end();
  }
  return *moveResizeSupport_;
}

std::optional<Windows::PendingMove>& Windows::pendingMoveHere() {
  if (c_.onDispatchThread()) return pendingMove_;
  // Another thread's, by the tracker it wrote through.
  thread_local std::map<const Windows*, std::optional<PendingMove>> others;
  return others[this];
}

void Windows::settlePendingMove() {
  std::optional<PendingMove>& mine = pendingMoveHere();
  if (!mine) return;
  const PendingMove pending = *mine;
  mine.reset();
  settleMove(pending);
}

void Windows::settleMove(const PendingMove& pending) {
  // Until the frame's top left is where the last move asked and the client has the size asked (or,
  // rounded differently by the manager, a new one); the manager may refuse, so bounded. A window
  // that died meanwhile is found gone by the read that follows. Writes in a row are applied in
  // order, so an earlier one's place is not taken for the end.
  Rect last = pending.before;
  bool gone = false;
  const bool arrived = c_.waitUntil(
      [&] {
        auto now = facts(pending.client, kNeedGeometry);
        if (!now) return gone = true;
        last = now->frame;
        const Size client = now->clientRect.size;
        // A single move may be put elsewhere by the manager (kept on the screen): any new place ends it.
        const bool placed = !pending.origin || now->frame.origin == *pending.origin ||
                            (pending.writes == 1 && !(now->frame.origin == pending.before.origin));
        const bool sized = !pending.clientSize || client == *pending.clientSize || !(client == pending.beforeClient);
        return placed && sized;
      },
      0.25);
  if (!arrived || gone) return;
  // Some managers answer in steps (fluxbox: the requested size first, the client's increments
  // next): the frame is final once it is the one asked for, or once it has held still a moment
  // with a size the client's hints allow.
  const std::optional<SizeHints> hints = pending.clientSize ? pending.hints : std::nullopt;
  auto heldSince = std::chrono::steady_clock::now();
  Rect placed = last;
  c_.waitUntil(
      [&] {
        auto now = facts(pending.client, kNeedGeometry);
        if (!now) return true;
        placed = now->frame;
        const Size got = now->clientRect.size;
        const bool asked = (!pending.origin || now->frame.origin == *pending.origin) &&
                           (!pending.clientSize || got == *pending.clientSize);
        if (asked) return true;
        const auto t = std::chrono::steady_clock::now();
        if (!(now->frame == last)) {
          last = now->frame;
          heldSince = t;
          return false;
        }
        if (t - heldSince < std::chrono::milliseconds(40)) return false;
        return !hints || constrainToSizeHints(got, *hints) == got;
      },
      0.25);
  // A position the manager moved elsewhere is asked again by the size write that may follow.
  if (c_.onDispatchThread() && pending.origin && !(placed.origin == *pending.origin))
    refusedOrigin_ = RefusedOrigin{pending.client, *pending.origin, placed.origin, std::chrono::steady_clock::now()};
}

void Windows::leaveManagerStates(const WindowFacts& f) {
  auto* e = c_.ewmh();
  if (f.maximizedVert || f.maximizedHorz)
    changeState(f.id, 0, e->_NET_WM_STATE_MAXIMIZED_VERT, e->_NET_WM_STATE_MAXIMIZED_HORZ);
  if (f.fullscreen) changeState(f.id, 0, e->_NET_WM_STATE_FULLSCREEN);
  // Until the manager says the states are gone and has given the window its frame back (bounded: a
  // manager may keep them).
  std::optional<WindowFacts> left;
  c_.waitUntil(
      [&] {
        left = facts(f.id, kNeedGeometry | kNeedState);
        return !left ||
               (!left->maximizedVert && !left->maximizedHorz && !left->fullscreen && !(left->frame == f.frame));
      },
      0.5);
  std::lock_guard lock(leftMaximizedMutex_);
  if ((f.maximizedVert || f.maximizedHorz) && !f.fullscreen && left && !left->maximizedVert && !left->maximizedHorz)
    leftMaximized_[f.id] = LeftMaximized{f.frame, f.maximizedVert, f.maximizedHorz, left->frame};
  else leftMaximized_.erase(f.id);
}

bool Windows::leftMaximizedAt(xcb_window_t client, const Rect& target) {
  std::lock_guard lock(leftMaximizedMutex_);
  const auto it = leftMaximized_.find(client);
  return it != leftMaximized_.end() && it->second.maximized == target;
}

std::optional<bool> Windows::returnToMaximized(xcb_window_t client, const Rect& target) {
  LeftMaximized left;
  {
    std::lock_guard lock(leftMaximizedMutex_);
    const auto it = leftMaximized_.find(client);
    if (it == leftMaximized_.end() || !(it->second.maximized == target)) return std::nullopt;
    left = it->second;
    leftMaximized_.erase(it);
  }
  auto* e = c_.ewmh();
  const std::optional<WindowFacts> now = facts(client, kNeedGeometry);
  if (!now) return false;
  if (moveResizeSupported() && !(now->frame == left.restored)) {
    const Size client0 = now->clientRect.size;
    sendClientMessage(
        client, e->_NET_MOVERESIZE_WINDOW, 1u | (0xfu << 8) | (kSourcePager << 12),
        std::uint32_t(protocolCoordinate(left.restored.origin.x)),
        std::uint32_t(protocolCoordinate(left.restored.origin.y)),
        std::uint32_t(protocolCoordinate(client0.width + left.restored.size.width - now->frame.size.width, 1)),
        std::uint32_t(protocolCoordinate(client0.height + left.restored.size.height - now->frame.size.height, 1)));
    // The manager keeps the frame it has when maximising as the one to give back: it has to be there.
    c_.waitUntil(
        [&] {
          auto f = facts(client, kNeedGeometry);
          return !f || f->frame == left.restored;
        },
        0.25);
  }
  changeState(client, 1, left.vert ? e->_NET_WM_STATE_MAXIMIZED_VERT : e->_NET_WM_STATE_MAXIMIZED_HORZ,
              left.vert && left.horz ? e->_NET_WM_STATE_MAXIMIZED_HORZ : xcb_atom_t{XCB_ATOM_NONE});
  // Until the manager has maximised it again and placed it (bounded: a manager may refuse, and the
  // frame is then written by hand as asked).
  std::optional<WindowFacts> f;
  const auto states = [&] { return f && f->maximizedVert == left.vert && f->maximizedHorz == left.horz; };
  c_.waitUntil(
      [&] {
        f = facts(client, kNeedGeometry | kNeedState);
        return !f || (states() && f->frame == left.maximized);
      },
      0.5);
  return !f || states();
}

void Windows::activate(xcb_window_t client) {
  // In the log a focus taken back shows apart from an activation the manager did not carry out.
  qCDebug(lcX11) << "asks the manager to activate window" << client;
  sendClientMessage(client, c_.ewmh()->_NET_ACTIVE_WINDOW, kSourcePager, c_.lastTimestamp(), XCB_WINDOW_NONE);
}

void Windows::raise(xcb_window_t client) {
  sendClientMessage(client, c_.ewmh()->_NET_RESTACK_WINDOW, kSourcePager, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE);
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

void Windows::watch(xcb_window_t client) {
  // The reads select the window's events themselves (and keep facts only once that held); this
  // makes sure of the notices of a window not read through fetch.
  {
    std::lock_guard lock(cacheMutex_);
    if (watched_.count(client)) return;
  }
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_.xcb(), client, XCB_CW_EVENT_MASK, &mask);
}

void Windows::forget(xcb_window_t client) {
  std::lock_guard lock(cacheMutex_);
  watched_.erase(client);
  owners_.erase(client);
  frames_.erase(client);
  {
    std::lock_guard leftLock(leftMaximizedMutex_);
    leftMaximized_.erase(client);
  }
  factCache_.erase(client);
  lastChange_.erase(client);
}

}  // namespace platform::x11

// x11_window_reads.cpp: the window reader's questions: one batch of facts for many windows (from the
// kept facts where they hold), owners, the root's active window and desktops, frames, size hints,
// the focus a client takes and whether a window still exists.
#include "platform/x11/x11_windows.h"

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "platform/x11/x11_context.h"
#include "platform/x11/x11_window_protocol.h"

namespace platform::x11 {

namespace {

std::optional<std::string> textOf(xcb_get_property_reply_t* r, xcb_atom_t type) {
  if (!r || r->format != 8 || r->type != type) return std::nullopt;
  return std::string(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
}

// The first of a window's types that is one of the standard ones, none when it lists none.
std::optional<xcb_atom_t> firstKnownWindowType(const xcb_ewmh_connection_t& e, const std::vector<xcb_atom_t>& types) {
  const xcb_atom_t known[] = {
      e._NET_WM_WINDOW_TYPE_DESKTOP, e._NET_WM_WINDOW_TYPE_DOCK,          e._NET_WM_WINDOW_TYPE_TOOLBAR,
      e._NET_WM_WINDOW_TYPE_MENU,    e._NET_WM_WINDOW_TYPE_UTILITY,       e._NET_WM_WINDOW_TYPE_SPLASH,
      e._NET_WM_WINDOW_TYPE_DIALOG,  e._NET_WM_WINDOW_TYPE_DROPDOWN_MENU, e._NET_WM_WINDOW_TYPE_POPUP_MENU,
      e._NET_WM_WINDOW_TYPE_TOOLTIP, e._NET_WM_WINDOW_TYPE_NOTIFICATION,  e._NET_WM_WINDOW_TYPE_COMBO,
      e._NET_WM_WINDOW_TYPE_DND,     e._NET_WM_WINDOW_TYPE_NORMAL};
  for (xcb_atom_t t : types)
    if (std::find(std::begin(known), std::end(known), t) != std::end(known)) return t;
  return std::nullopt;
}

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

// The key of the client that made `window`: the low bits of an id number the resource, the others
// the client.
int clientKeyOf(xcb_window_t window, std::uint32_t idMask) {
  return kClientKeyBase | int((window & ~idMask) >> std::popcount(idMask));
}

// Each process the X-Resource extension names, with the window (of its client) it was asked for.
template <typename Visit>
void forEachClientPid(const xcb_res_query_client_ids_reply_t* reply, Visit visit) {
  if (!reply) return;
  for (auto it = xcb_res_query_client_ids_ids_iterator(reply); it.rem; xcb_res_client_id_value_next(&it)) {
    const xcb_res_client_id_value_t* v = it.data;
    if (!(v->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) || xcb_res_client_id_value_value_length(v) < 1)
      continue;
    visit(v->spec.client, int(xcb_res_client_id_value_value(v)[0]));
  }
}

}  // namespace

std::vector<WindowFacts> Windows::fetch(const std::vector<xcb_window_t>& ids, unsigned needs) {
  stepAsideForMove();
  settlePendingMove();
  c_.collectRecent();  // the changes already told end what they touch in the kept facts
  {
    // The answers asked ahead (a newcomer's) are waited for only where the kept facts lack some.
    std::vector<xcb_window_t> lacking;
    {
      std::lock_guard lock(cacheMutex_);
      for (xcb_window_t w : ids) {
        const auto it = factCache_.find(w);
        if (it == factCache_.end() || (it->second.valid & needs) != needs) lacking.push_back(w);
      }
    }
    takeAskedOwners(&lacking);
  }
  xcb_connection_t* x = c_.xcb();
  struct Cookies {
    unsigned asked = 0;  // the groups requested; 0: all from the kept facts
    bool frameKnown = false;
    FactQuestion question;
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
  // Checked: a number whose window is gone may be handed to another client's window right after,
  // which our selection then never reached (found once the replies are in, at no extra round trip).
  std::vector<xcb_void_cookie_t> watchCookies;
  watchCookies.reserve(unwatched.size());
  for (xcb_window_t w : unwatched)
    watchCookies.push_back(xcb_change_window_attributes_checked(x, w, XCB_CW_EVENT_MASK, &kClientEventMask));
  if (!unwatched.empty()) {
    std::lock_guard lock(cacheMutex_);
    for (std::size_t i = 0; i < unwatched.size(); ++i) {
      watched_[unwatched[i]] = watchCookies[i].sequence;
      askResizableOfActiveWatched(unwatched[i]);
    }
  }
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Cookies& k = cookies[i];
    if (!k.asked) continue;
    factReads_.fetch_add(1, std::memory_order_relaxed);
    if (k.asked & kNeedOwner) ownerReads_.fetch_add(1, std::memory_order_relaxed);
    k.question = askFacts(ids[i], k.asked);
  }
  std::vector<WindowFacts> out;
  out.reserve(ids.size());
  std::vector<std::size_t> readIndex;  // for each of `out`, its place in `ids`
  readIndex.reserve(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Cookies& k = cookies[i];
    WindowFacts f = kept[i];
    f.id = ids[i];
    // A window destroyed since the list was read has no geometry: leave it out.
    if (k.asked && !answerFacts(k.question, f)) {
      std::lock_guard lock(cacheMutex_);
      factCache_.erase(ids[i]);
      watched_.erase(ids[i]);
      // Nor is it in a frame: a list that still names it looks for it again, and finds it gone.
      dropFrameOf(ids[i]);
      continue;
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
    if (k.asked) keepRead(out[j], k.asked, k.question.sequence, k.frameKnown);
  }
  return out;
}

Windows::FactQuestion Windows::askFacts(xcb_window_t w, unsigned groups) {
  xcb_connection_t* x = c_.xcb();
  auto* e = c_.ewmh();
  auto get = [&](xcb_atom_t p, xcb_atom_t t, std::uint32_t len) { return xcb_get_property(x, 0, w, p, t, 0, len); };
  FactQuestion q;
  q.asked = groups;
  if (groups & kNeedGeometry) {
    q.geometry = xcb_get_geometry(x, w);
    q.origin = xcb_translate_coordinates(x, w, c_.root(), 0, 0);
    q.extents = get(e->_NET_FRAME_EXTENTS, XCB_ATOM_CARDINAL, 4);
    q.sequence = q.geometry.sequence;
    q.last = q.extents.sequence;
  }
  if (groups & kNeedTitle) {
    q.name = get(e->_NET_WM_NAME, e->UTF8_STRING, 4096);
    q.legacyName = get(XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 4096);
    if (!(groups & kNeedGeometry)) q.sequence = q.name.sequence;
    q.last = q.legacyName.sequence;
  }
  if (groups & kNeedState) {
    q.attributes = xcb_get_window_attributes(x, w);
    q.state = get(e->_NET_WM_STATE, XCB_ATOM_ATOM, 64);
    q.desktop = get(e->_NET_WM_DESKTOP, XCB_ATOM_CARDINAL, 1);
    q.type = get(e->_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 64);
    q.transient = get(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1);
    q.mark = get(hiddenMark_, XCB_ATOM_CARDINAL, 1);
    if (!(groups & (kNeedGeometry | kNeedTitle))) q.sequence = q.attributes.sequence;
    q.last = q.mark.sequence;
  }
  // The owner's last: its answer having come tells that every one before it has.
  if (groups & kNeedOwner) {
    q.pid = get(e->_NET_WM_PID, XCB_ATOM_CARDINAL, 1);
    q.cls = get(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024);
    if (!(groups & ~unsigned(kNeedOwner))) q.sequence = q.pid.sequence;
    q.last = q.cls.sequence;
  }
  return q;
}

bool Windows::answerFacts(FactQuestion& q, WindowFacts& f, bool lastTaken, void* taken) {
  xcb_connection_t* x = c_.xcb();
  auto* e = c_.ewmh();
  // Each answer, the one already taken off the connection in its place.
  const auto answer = [&](auto cookie, auto read) {
    using Answer = std::remove_pointer_t<decltype(read(x, cookie, nullptr))>;
    if (lastTaken && cookie.sequence == q.last)
      return Reply<Answer>{static_cast<Answer*>(std::exchange(taken, nullptr))};
    return Reply<Answer>{read(x, cookie, nullptr)};
  };
  const auto property = [&](unsigned group, xcb_get_property_cookie_t cookie) {
    return (q.asked & group) ? answer(cookie, xcb_get_property_reply) : Reply<xcb_get_property_reply_t>{};
  };
  const bool geometryNeeded = q.asked & kNeedGeometry, stateNeeded = q.asked & kNeedState;
  Reply<xcb_get_geometry_reply_t> geometry;
  Reply<xcb_translate_coordinates_reply_t> origin;
  if (geometryNeeded) {
    geometry = answer(q.geometry, xcb_get_geometry_reply);
    origin = answer(q.origin, xcb_translate_coordinates_reply);
  }
  auto extents = property(kNeedGeometry, q.extents);
  auto name = property(kNeedTitle, q.name);
  auto legacyName = property(kNeedTitle, q.legacyName);
  Reply<xcb_get_window_attributes_reply_t> attrs;
  if (stateNeeded) attrs = answer(q.attributes, xcb_get_window_attributes_reply);
  auto state = property(kNeedState, q.state);
  auto desktop = property(kNeedState, q.desktop);
  auto type = property(kNeedState, q.type);
  auto transient = property(kNeedState, q.transient);
  auto mark = property(kNeedState, q.mark);
  auto pid = property(kNeedOwner, q.pid);
  auto cls = property(kNeedOwner, q.cls);
  // A window gone has no geometry, and no properties.
  if (geometryNeeded ? !geometry || !origin : (q.asked & kNeedOwner) && (!pid || !cls)) return false;
  if (geometryNeeded) {
    f.extents = FrameExtents{};
    f.clientRect = Rect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const auto ext = cardinalsOf(extents.get(), XCB_ATOM_CARDINAL);
    if (ext.size() >= 4) f.extents = FrameExtents{ext[0], ext[1], ext[2], ext[3]};
    f.frame = Rect(f.clientRect.origin.x - f.extents.left, f.clientRect.origin.y - f.extents.top,
                   f.clientRect.size.width + f.extents.left + f.extents.right,
                   f.clientRect.size.height + f.extents.top + f.extents.bottom);
  }
  if (q.asked & kNeedTitle) {
    f.title.clear();
    if (auto t = textOf(name.get(), e->UTF8_STRING)) f.title = *t;
    else if (auto t2 = c_.legacyText(legacyName.get())) f.title = *t2;
  }
  if (q.asked & kNeedOwner) {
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
    // A client lists its types in the order it prefers them, extensions (KDE's override) first:
    // the first one we know decides; none known leaves it a normal window.
    if (const auto t = firstKnownWindowType(*e, cardinalsOf(type.get(), XCB_ATOM_ATOM))) {
      f.isDock = *t == e->_NET_WM_WINDOW_TYPE_DOCK;
      f.isDesktop = *t == e->_NET_WM_WINDOW_TYPE_DESKTOP;
      f.isDialog = *t == e->_NET_WM_WINDOW_TYPE_DIALOG;
      f.isNormal = *t == e->_NET_WM_WINDOW_TYPE_NORMAL || f.isDialog;
    }
    const auto tr = cardinalsOf(transient.get(), XCB_ATOM_WINDOW);
    if (!tr.empty()) f.transientFor = tr[0];
    const auto m = cardinalsOf(mark.get(), XCB_ATOM_CARDINAL);
    f.hiddenByUs = !m.empty() && m[0] != 0;
    f.viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
  }
  return true;
}

void Windows::keepRead(const WindowFacts& read, unsigned asked, std::uint32_t sequence, bool frameKnown) {
  // Under cacheMutex_.
  const xcb_window_t w = read.id;
  unsigned keep = asked;
  // A change since the read ends what was read; the owner only a change of the owner (the
  // manager maps a new client and sets its state right after taking it in).
  if (auto change = lastChange_.find(w); change != lastChange_.end() && !sequenceBefore(change->second, sequence)) {
    const auto owner = ownerChange_.find(w);
    keep &= owner == ownerChange_.end() || sequenceBefore(owner->second, sequence) ? unsigned(kNeedOwner) : 0u;
  }
  // Watched by a request the server took before the read (another thread's may still be underway).
  if (auto watch = watched_.find(w);
      watch == watched_.end() || watch->second == 0 || !sequenceBefore(watch->second, sequence))
    return;
  // A window's place and mapping change through its frame too: kept only once the frame is known
  // (its events then end them).
  if (!frameKnown) keep &= ~(kNeedGeometry | kNeedState);
  if (!keep) return;
  CachedFacts& entry = factCache_[w];
  if (entry.valid) copyGroups(entry.facts, read, keep);
  else entry.facts = read;
  entry.valid |= keep;
}

void Windows::askOwnerAhead(xcb_window_t client, unsigned groups) {
  bool fresh = false, frameKnown = false;
  {
    // Each request waits in our queue ahead of a hot key's: what is on the way is not asked again.
    std::lock_guard lock(askedMutex_);
    for (const OwnerAsked& a : ownersAsked_)
      if (a.window == client) groups &= ~a.facts.asked;
  }
  {
    std::lock_guard lock(cacheMutex_);
    if (auto it = factCache_.find(client); it != factCache_.end()) groups &= ~it->second.valid;
    if (!groups) return;
    fresh = watched_.emplace(client, 0).second;
    frameKnown = frames_.count(client) > 0;
  }
  xcb_connection_t* x = c_.xcb();
  OwnerAsked asked;
  asked.window = client;
  asked.frameKnown = frameKnown;
  if (fresh) {
    asked.watch = xcb_change_window_attributes_checked(x, client, XCB_CW_EVENT_MASK, &kClientEventMask);
    std::lock_guard lock(cacheMutex_);
    watched_[client] = asked.watch.sequence;
    askResizableOfActiveWatched(client);
  }
  asked.facts = askFacts(client, groups);
  if ((groups & kNeedOwner) && c_.hasXRes()) {
    const xcb_res_client_id_spec_t spec{client, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    asked.clientIds = xcb_res_query_client_ids(x, 1, &spec);
  }
  c_.flushSoon();
  std::lock_guard lock(askedMutex_);
  ownersAsked_.push_back(asked);
}

void Windows::askFactsAhead(const std::vector<xcb_window_t>& windows) {
  for (xcb_window_t w : windows) askOwnerAhead(w, kNeedAll);
}

void Windows::takeAnswersAhead() {
  const std::vector<xcb_window_t> none;
  takeAskedOwners(&none);
  takeListAhead();
}

std::unordered_set<xcb_window_t> Windows::ownersInFlight() {
  std::lock_guard lock(askedMutex_);
  std::unordered_set<xcb_window_t> out;
  for (const OwnerAsked& a : ownersAsked_) out.insert(a.window);
  return out;
}

void Windows::takeAskedOwners(const std::vector<xcb_window_t>* needed) {
  xcb_connection_t* x = c_.xcb();
  std::vector<OwnerAsked> asked;
  {
    std::lock_guard lock(askedMutex_);
    if (ownersAsked_.empty()) return;
    // The answers come in the order asked: the latest needed one brings every one before it.
    std::size_t through = needed ? 0 : ownersAsked_.size();
    if (needed && !needed->empty()) {
      const std::unordered_set<xcb_window_t> wanted(needed->begin(), needed->end());
      for (std::size_t i = ownersAsked_.size(); i-- > 0;) {
        if (wanted.count(ownersAsked_[i].window)) {
          through = i + 1;
          break;
        }
      }
    }
    // Then those whose last answer has come, without waiting.
    for (; through < ownersAsked_.size(); ++through) {
      OwnerAsked& a = ownersAsked_[through];
      const std::uint32_t last = a.clientIds ? a.clientIds->sequence : a.facts.last;
      if (!a.lastCame) {
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(x, last, &a.last, &error)) break;
        std::free(error);
        a.lastCame = true;
      }
    }
    if (through == 0) return;
    asked.assign(ownersAsked_.begin(), ownersAsked_.begin() + static_cast<std::ptrdiff_t>(through));
    ownersAsked_.erase(ownersAsked_.begin(), ownersAsked_.begin() + static_cast<std::ptrdiff_t>(through));
  }
  const std::uint32_t idMask = xcb_get_setup(x)->resource_id_mask;
  struct Read {
    bool watched, exists, pidProperty;
    WindowFacts facts;
  };
  std::vector<Read> reads;
  reads.reserve(asked.size());
  for (OwnerAsked& a : asked) {
    Read r{true, false, false, {}};
    r.facts.id = a.window;
    if (a.watch.sequence) r.watched = !Reply<xcb_generic_error_t>{xcb_request_check(x, a.watch)};
    // The last answer, if it was seen to have come, is already off the connection.
    r.exists = answerFacts(a.facts, r.facts, a.lastCame && !a.clientIds, a.last);
    Reply<xcb_res_query_client_ids_reply_t> ids{a.lastCame && a.clientIds
                                                    ? static_cast<xcb_res_query_client_ids_reply_t*>(a.last)
                                                : a.clientIds ? xcb_res_query_client_ids_reply(x, *a.clientIds, nullptr)
                                                              : nullptr};
    r.pidProperty = r.facts.pid != 0;
    if ((a.facts.asked & kNeedOwner) && !r.facts.pid) {
      // As resolveOwners: the process the X-Resource extension names, else the client's key.
      r.facts.pid = clientKeyOf(a.window, idMask);
      forEachClientPid(ids.get(), [&](std::uint32_t, int pid) {
        if (pid > 0) r.facts.pid = pid;
      });
    }
    reads.push_back(std::move(r));
  }
  c_.collectQueued();  // the changes that came in with the replies
  std::lock_guard lock(cacheMutex_);
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const Read& r = reads[i];
    const xcb_window_t w = r.facts.id;
    if (!r.watched) {
      watched_.erase(w);
      continue;
    }
    if (!r.exists) continue;
    // An owner read stays good through the manager's map and state changes, not a change of it.
    unsigned groups = asked[i].facts.asked;
    if (auto change = ownerChange_.find(w);
        change != ownerChange_.end() && !sequenceBefore(change->second, asked[i].facts.sequence))
      groups &= ~unsigned(kNeedOwner);
    if (!groups) continue;
    if ((groups & kNeedOwner) && !r.pidProperty) owners_[w] = r.facts.pid;
    keepRead(r.facts, groups, asked[i].facts.sequence, asked[i].frameKnown);
  }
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
    forEachClientPid(r.get(), [&](std::uint32_t client, int pid) { pidOfClient[clientBase(client)] = pid; });
  }
  std::lock_guard lock(cacheMutex_);
  for (WindowFacts* f : unknown) {
    auto it = pidOfClient.find(clientBase(f->id));
    f->pid = it != pidOfClient.end() && it->second > 0 ? it->second : clientKeyOf(f->id, idMask);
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
  // every changed window each time would grow with the square of their number. While the notices
  // since the last list leave this owner's windows where they were, that list answers.
  std::vector<xcb_window_t> mine;
  if (auto told = ownerWindowsFromNotices(pid)) {
    mine = std::move(*told);
  } else {
    for (const WindowFacts& f : fetch(clientsFrontToBack(), kNeedOwner))
      if (f.pid == pid) mine.push_back(f.id);
  }
  if (mine.empty()) return out;
  for (WindowFacts& f : fetch(mine, needs))
    if (f.pid == pid) out.push_back(std::move(f));
  return out;
}

std::optional<std::vector<xcb_window_t>> Windows::ownerWindowsFromNotices(int pid) {
  c_.collectRecent();
  const std::vector<xcb_window_t> none;
  takeAskedOwners(&none);
  const std::unordered_set<xcb_window_t> inFlight = ownersInFlight();
  const std::uint32_t idMask = xcb_get_setup(c_.xcb())->resource_id_mask;
  std::vector<xcb_window_t> order, unknown;
  std::uint32_t listSequence = 0;
  std::unordered_map<xcb_window_t, int> owner;
  // The owner of a window as kept, if it is.
  const auto kept = [&](xcb_window_t w) -> std::optional<int> {
    const auto it = factCache_.find(w);
    if (it != factCache_.end() && (it->second.valid & kNeedOwner)) return it->second.facts.pid;
    return std::nullopt;
  };
  {
    std::lock_guard lock(cacheMutex_);
    if (!lastListSequence_ || (noticesDroppedThrough_ && !sequenceBefore(*noticesDroppedThrough_, *lastListSequence_)))
      return std::nullopt;
    listSequence = *lastListSequence_;
    order = lastList_;
    const std::unordered_set<xcb_window_t> listed(order.begin(), order.end());
    // The windows the manager may have listed since: those it put in frames and those shown on
    // the root outside one.
    std::vector<xcb_window_t> newcomers;
    for (const auto& [client, frame] : frames_)
      if (frame != client && !listed.count(client)) newcomers.push_back(client);
    for (const auto& shown : unframedShown_)
      if (!listed.count(shown.first)) newcomers.push_back(shown.first);
    for (const std::vector<xcb_window_t>* windows : {&order, &newcomers}) {
      for (xcb_window_t w : *windows) {
        if (auto pidOf = kept(w)) owner[w] = *pidOf;
        else unknown.push_back(w);
      }
    }
    for (xcb_window_t w : newcomers)
      if (owner.count(w) && owner[w] == pid) return std::nullopt;  // its place among the others is not told
  }
  // With the owner's windows known, a newcomer of another X client whose owner is still on the
  // way is not waited for: the answer is the one given a moment before it came (a process rarely
  // has windows on two connections). One of the owner's own clients is waited for.
  std::unordered_set<std::uint32_t> ownClients;
  for (xcb_window_t w : order)
    if (const auto it = owner.find(w); it != owner.end() && it->second == pid) ownClients.insert(w & ~idMask);
  if (!ownClients.empty())
    std::erase_if(unknown, [&](xcb_window_t w) { return inFlight.count(w) && !ownClients.count(w & ~idMask); });
  // The owners not kept yet (the newcomers', mostly) in one batch; a window gone meanwhile has none.
  if (!unknown.empty()) {
    for (const WindowFacts& f : fetch(unknown, kNeedOwner)) owner[f.id] = f.pid;
  }
  std::lock_guard lock(cacheMutex_);
  // Read again meanwhile, or notices let go: the next one asks.
  if (lastListSequence_ != listSequence ||
      (noticesDroppedThrough_ && !sequenceBefore(*noticesDroppedThrough_, listSequence)))
    return std::nullopt;
  // Noticed since the list was read: the windows that may have left, and those only configured
  // (moved, resized or restacked).
  std::unordered_set<xcb_window_t> told, configured;
  for (const ListNotice& n : listNotices_) {
    if (n.wholeListOnly || sequenceBefore(n.sequence, listSequence)) continue;
    (n.configured ? configured : told).insert(n.window);
  }
  const std::unordered_set<xcb_window_t> listed(order.begin(), order.end());
  std::vector<xcb_window_t> mine;
  std::unordered_set<xcb_window_t> framesOfMine;
  std::unordered_set<xcb_window_t> gone;
  for (xcb_window_t w : unknown) {
    const auto it = owner.find(w);
    if (it == owner.end()) gone.insert(w);
    else if (it->second == pid && !listed.count(w)) return std::nullopt;
  }
  // A window found gone is left out from now on: the list read last holds it until the next read.
  if (!gone.empty()) {
    std::erase_if(lastList_, [&](xcb_window_t w) { return gone.count(w) > 0; });
    for (xcb_window_t w : gone) {
      unframedShown_.erase(w);
      dropFrameOf(w);
    }
  }
  bool restacked = false;
  for (xcb_window_t w : order) {
    const auto it = owner.find(w);
    if (it == owner.end() || it->second != pid) continue;
    // Still where the list put it: nothing noticed about it or its own frame since (a withdrawn
    // client is put back on the root, a gone one takes its frame along), and the frame its alone
    // (the manager's list orders clients that share one).
    const auto frame = frames_.find(w);
    if (told.count(w) || frame == frames_.end() || frame->second == w || told.count(frame->second) ||
        !framesOfMine.insert(frame->second).second)
      return std::nullopt;
    restacked = restacked || configured.count(w) || configured.count(frame->second);
    mine.push_back(w);
  }
  // A frame moved or restacked since may stand elsewhere among the owner's others; a lone window
  // is in order however it moved.
  if (restacked && mine.size() > 1) return std::nullopt;
  return mine;
}

bool Windows::ownerExists(int pid) {
  if (pid <= 0) return false;
  if (!isClientKey(pid)) return processExists(pid);
  for (const WindowFacts& f : fetch(clientsFrontToBack(), kNeedOwner)) {
    if (f.pid == pid) return true;
  }
  return false;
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

std::uint32_t Windows::readRootValues(RootValues& values) {
  // All in one round trip: whoever asks for one asks for another soon after.
  xcb_connection_t* x = c_.xcb();
  auto* ewmh = c_.ewmh();
  const auto activeCookie = xcb_get_property(x, 0, c_.root(), ewmh->_NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW, 0, 1);
  const auto desktopCookie = xcb_get_property(x, 0, c_.root(), ewmh->_NET_CURRENT_DESKTOP, XCB_ATOM_CARDINAL, 0, 1);
  const auto countCookie = xcb_get_property(x, 0, c_.root(), ewmh->_NET_NUMBER_OF_DESKTOPS, XCB_ATOM_CARDINAL, 0, 1);
  auto first = [x](xcb_get_property_cookie_t cookie, xcb_atom_t type) -> std::optional<std::uint32_t> {
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(x, cookie, nullptr)};
    if (!r || r->format != 32 || r->type != type || xcb_get_property_value_length(r.get()) < 4) return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
  };
  values.active = first(activeCookie, XCB_ATOM_WINDOW).value_or(0);
  values.desktop = first(desktopCookie, XCB_ATOM_CARDINAL).value_or(0);
  values.desktops = std::max<std::uint32_t>(first(countCookie, XCB_ATOM_CARDINAL).value_or(1), 1);
  return activeCookie.sequence;
}

Windows::RootValues Windows::rootValues(const RootValuesHook& underLock) {
  // Kept until the root says one changed.
  c_.collectRecent();
  {
    std::lock_guard lock(cacheMutex_);
    if (rootValues_) {
      if (underLock) underLock(*rootValues_, std::nullopt);
      return *rootValues_;
    }
  }
  RootValues read;
  const std::uint32_t sequence = readRootValues(read);
  c_.collectQueued();  // every event before the answer is queued by now
  {
    std::lock_guard lock(cacheMutex_);
    if (sequenceBefore(rootValuesChange_, sequence)) rootValues_ = read;
    if (underLock) underLock(read, sequence);
  }
  askResizableOfActive(read.active);
  return read;
}

xcb_window_t Windows::activeWindow() { return rootValues().active; }

std::uint32_t Windows::currentDesktop() { return rootValues().desktop; }

std::uint32_t Windows::numberOfDesktops() { return rootValues().desktops; }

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
  // A change already here ends the kept answer.
  c_.collectRecent();
  c_.collectQueued();
  {
    std::lock_guard lock(cacheMutex_);
    if (auto it = keptHints_.find(client); it != keptHints_.end()) return it->second;
  }
  factReads_.fetch_add(1, std::memory_order_relaxed);
  const auto cookie = xcb_icccm_get_wm_normal_hints(c_.xcb(), client);
  Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(c_.xcb(), cookie, nullptr)};
  if (!reply) return {};  // gone
  // No hints (or none readable) is an answer too: the client gave none.
  xcb_size_hints_t h{};
  const SizeHints hints = xcb_icccm_get_wm_size_hints_from_reply(&h, reply.get()) ? sizeHintsOf(h) : SizeHints{};
  c_.collectQueued();  // a change that came in with the reply
  std::lock_guard lock(cacheMutex_);
  // Kept only while the window's notices reach us (selected before the read) and none came since.
  const auto watched = watched_.find(client);
  const auto change = hintsChange_.find(client);
  if (watched != watched_.end() && watched->second != 0 && sequenceBefore(watched->second, cookie.sequence) &&
      (change == hintsChange_.end() || sequenceBefore(change->second, cookie.sequence)))
    keptHints_[client] = hints;
  return hints;
}

SizeHints sizeHintsOf(const xcb_size_hints_t& h) {
  SizeHints out;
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
  // Kept until the window's hints, allowed actions or state change: a hot key asks it twice, and
  // while many windows appear each question waits behind their requests. A change is asked about
  // again as it is told (askResizableAhead), and that answer taken here.
  c_.collectRecent();
  std::optional<ResizableQuestion> ahead;
  {
    std::lock_guard lock(cacheMutex_);
    if (auto it = resizable_.find(client); it != resizable_.end()) return it->second;
    resizableAsked_.insert(client);
    if (auto it = resizableAhead_.find(client); it != resizableAhead_.end()) {
      // Only when it was asked after the latest change that reached us, and the window's notices
      // still do (a selection that failed: the window went, its number may be another's now).
      const auto change = resizableChange_.find(client);
      const bool stillWatched = watched_.count(client) > 0;
      if (stillWatched &&
          (change == resizableChange_.end() || sequenceBefore(change->second, it->second.hints.sequence)))
        ahead = it->second;
      else discard(it->second);
      resizableAhead_.erase(it);
    }
  }
  if (!ahead) ++resizableReads_;
  const auto [answer, sequence] = answerResizable(ahead ? *ahead : askResizable(client));
  c_.collectQueued();  // a change that came in with the replies
  std::lock_guard lock(cacheMutex_);
  // Kept only while the window's notices reach us (selected before the read) and none came since.
  const auto watched = watched_.find(client);
  const auto change = resizableChange_.find(client);
  if (watched != watched_.end() && watched->second != 0 && sequenceBefore(watched->second, sequence) &&
      (change == resizableChange_.end() || sequenceBefore(change->second, sequence)))
    resizable_[client] = answer;
  return answer;
}

void Windows::askResizableAhead(const xcb_generic_event_t& e) {
  const std::uint8_t type = e.response_type & 0x7f;
  if (type != XCB_PROPERTY_NOTIFY && type != XCB_DESTROY_NOTIFY) return;
  xcb_window_t window = XCB_WINDOW_NONE;
  if (type == XCB_DESTROY_NOTIFY) {
    window = reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window;
  } else {
    const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
    if (p.atom != XCB_ATOM_WM_NORMAL_HINTS && p.atom != c_.ewmh()->_NET_WM_ALLOWED_ACTIONS &&
        p.atom != c_.ewmh()->_NET_WM_STATE)
      return;
    window = p.window;
  }
  std::lock_guard lock(cacheMutex_);
  if (!resizableAsked_.count(window)) return;
  if (auto it = resizableAhead_.find(window); it != resizableAhead_.end()) {
    discard(it->second);
    resizableAhead_.erase(it);
  }
  if (type == XCB_DESTROY_NOTIFY || !watched_.count(window)) {
    resizableAsked_.erase(window);
    return;
  }
  // A terminal rewrites its hints and the manager its allowed actions at each resize: asked now,
  // the answer is in before the next question.
  resizableAhead_.emplace(window, askResizable(window));
  ++resizableAskedAhead_;
  c_.noteChange();
  c_.flushSoon();
}

void Windows::askResizableOfActive(xcb_window_t window) {
  if (window == XCB_WINDOW_NONE) return;
  {
    std::lock_guard lock(cacheMutex_);
    if (!askResizableOfWatched(window)) return;
  }
  c_.flushSoon();
}

bool Windows::askResizableOfWatched(xcb_window_t window) {
  if (resizable_.count(window) || resizableAhead_.count(window)) return false;
  // Kept only for a window whose changes are told (askResizableAhead asks again at each).
  const auto watched = watched_.find(window);
  if (watched == watched_.end() || watched->second == 0) return false;
  resizableAsked_.insert(window);
  resizableAhead_.emplace(window, askResizable(window));
  ++resizableAskedAhead_;
  return true;
}

void Windows::askResizableOfActiveWatched(xcb_window_t window) {
  // The active window is often found before its notices reach us (a reader's start), and stays
  // active until the key: nothing would ask again before it.
  if (rootValues_ && rootValues_->active == window) askResizableOfWatched(window);
}

Windows::ResizableQuestion Windows::askResizable(xcb_window_t client) {
  xcb_connection_t* x = c_.xcb();
  return ResizableQuestion{
      xcb_icccm_get_wm_normal_hints(x, client),
      xcb_get_property(x, 0, client, c_.ewmh()->_NET_WM_ALLOWED_ACTIONS, XCB_ATOM_ATOM, 0, 64),
      xcb_get_property(x, 0, client, c_.ewmh()->_NET_WM_STATE, XCB_ATOM_ATOM, 0, 64),
  };
}

void Windows::discard(const ResizableQuestion& question) {
  for (const xcb_get_property_cookie_t& cookie : {question.hints, question.actions, question.state})
    xcb_discard_reply(c_.xcb(), cookie.sequence);
}

std::pair<bool, std::uint32_t> Windows::answerResizable(const ResizableQuestion& question) {
  xcb_connection_t* x = c_.xcb();
  const auto hintsCookie = question.hints;
  xcb_size_hints_t h{};
  const bool haveHints = xcb_icccm_get_wm_normal_hints_reply(x, hintsCookie, &h, nullptr);
  Reply<xcb_get_property_reply_t> actions{xcb_get_property_reply(x, question.actions, nullptr)};
  Reply<xcb_get_property_reply_t> state{xcb_get_property_reply(x, question.state, nullptr)};
  const std::uint32_t bounds = XCB_ICCCM_SIZE_HINT_P_MIN_SIZE | XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
  if (haveHints && (h.flags & bounds) == bounds && h.min_width > 0 && h.min_height > 0 && h.min_width == h.max_width &&
      h.min_height == h.max_height)
    return {false, hintsCookie.sequence};
  // A manager that publishes no allowed actions leaves the size to the hints alone; so does one
  // that takes resizing away only while the window is maximised or full screen (a write ends those).
  const auto states = cardinalsOf(state.get(), XCB_ATOM_ATOM);
  const bool managerSized = std::any_of(states.begin(), states.end(), [&](xcb_atom_t a) {
    return a == c_.ewmh()->_NET_WM_STATE_FULLSCREEN || a == c_.ewmh()->_NET_WM_STATE_MAXIMIZED_VERT ||
           a == c_.ewmh()->_NET_WM_STATE_MAXIMIZED_HORZ;
  });
  if (!managerSized && actions && actions->type == XCB_ATOM_ATOM && actions->format == 32) {
    const auto allowed = cardinalsOf(actions.get(), XCB_ATOM_ATOM);
    if (std::find(allowed.begin(), allowed.end(), c_.ewmh()->_NET_WM_ACTION_RESIZE) == allowed.end())
      return {false, hintsCookie.sequence};
  }
  return {true, hintsCookie.sequence};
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

}  // namespace platform::x11

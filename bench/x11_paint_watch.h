// x11_paint_watch.h: a benchmark's own X connection that times a panel from a key press to its
// first paint as the X server reports it: the watched window's map notice and the first damage
// (DAMAGE extension, spoken directly) after the map whose rectangles cover the whole window; or,
// following the root, the first window that maps on it from then on (a menu made anew at each
// showing), told apart by what its notices said, not by questions asked while it is timed. XTest
// keys besides.
#pragma once

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"
#include "platform/bundle_identity.h"
#include "platform/plist_value.h"
#include "platform/settings_store/plist_json.h"

namespace x11_bench {

using PaintClock = std::chrono::steady_clock;

inline double paintMsSince(PaintClock::time_point start) {
  return std::chrono::duration<double, std::milli>(PaintClock::now() - start).count();
}

// The DAMAGE extension spoken directly (its protocol is three small requests and one event).
inline xcb_extension_t damageExtension = {"DAMAGE", 0};

// Asks for DAMAGE 1.1 (a client must before its other requests); false when the server refuses.
inline bool queryDamageVersion(xcb_connection_t* c) {
  struct {
    std::uint8_t major, minor;
    std::uint16_t length;
    std::uint32_t clientMajor, clientMinor;
  } query{0, 0, 0, 1, 1};
  iovec parts[4] = {{}, {}, {&query, sizeof query}, {nullptr, 0}};
  const xcb_protocol_request_t request = {2, &damageExtension, 0, 0};
  const unsigned sequence = xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &request);
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(c, sequence, &error);
  const bool answered = reply && !error;
  std::free(reply);
  std::free(error);
  return answered;
}

// A damage record on `drawable` that reports every drawn rectangle; its id.
inline std::uint32_t createRawDamage(xcb_connection_t* c, xcb_drawable_t drawable) {
  struct {
    std::uint8_t major, minor;
    std::uint16_t length;
    std::uint32_t damage, drawable;
    std::uint8_t level, pad[3];
  } create{0, 1, 0, xcb_generate_id(c), drawable, 0 /* raw rectangles */, {}};
  iovec parts[4] = {{}, {}, {&create, sizeof create}, {nullptr, 0}};
  const xcb_protocol_request_t request = {2, &damageExtension, 1, 1};
  xcb_send_request(c, 0, parts + 2, &request);
  return create.damage;
}

// Drops the damage record `damage`: nothing more of it is reported.
inline void destroyDamage(xcb_connection_t* c, std::uint32_t damage) {
  struct {
    std::uint8_t major, minor;
    std::uint16_t length;
    std::uint32_t damage;
  } destroy{0, 2, 0, damage};
  iovec parts[4] = {{}, {}, {&destroy, sizeof destroy}, {nullptr, 0}};
  const xcb_protocol_request_t request = {2, &damageExtension, 2, 1};
  xcb_send_request(c, 0, parts + 2, &request);
}

struct DamageNotify {
  std::uint8_t responseType, level;
  std::uint16_t sequence;
  std::uint32_t drawable, damage, timestamp;
  xcb_rectangle_t area, geometry;
};
static_assert(sizeof(DamageNotify) == 32);

// The server fills a see-through window it redirects itself with what lies beneath as it maps it,
// damage no one sees as a change. A question sent on the window's map notice (its answer dropped,
// so nothing waits for it) marks where that ends: damage reported after the server answered it is
// the client's own drawing.
inline std::uint16_t askPastMapFill(xcb_connection_t* c) {
  const xcb_get_input_focus_cookie_t asked = xcb_get_input_focus(c);
  xcb_discard_reply(c, asked.sequence);
  xcb_flush(c);
  return static_cast<std::uint16_t>(asked.sequence);
}
// Whether an event of `sequence` came after the server answered the question sent as `asked`.
inline bool reportedAfter(std::uint16_t sequence, std::uint16_t asked) {
  return static_cast<std::int16_t>(sequence - asked) >= 0;
}

// The union of damage rectangles (window coordinates, already cut to it) since a map.
struct PaintCover {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  // Adds one; whether they now cover the whole `width` × `height`.
  bool add(int l, int t, int r, int b, int width, int height) {
    if (l < r && t < b) {
      left = any ? std::min(left, l) : l;
      top = any ? std::min(top, t) : t;
      right = any ? std::max(right, r) : r;
      bottom = any ? std::max(bottom, b) : b;
      any = true;
    }
    return any && left <= 0 && top <= 0 && right >= width && bottom >= height;
  }
};

// Whether the selection `name` has an owner (a compositing manager's _NET_WM_CM_S0).
inline bool selectionOwned(xcb_connection_t* c, const char* name) {
  const xcb_atom_t selection = internAtom(c, name);
  auto* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool owned = r && r->owner != XCB_WINDOW_NONE;
  std::free(r);
  return owned;
}

// A connection of the benchmark's own on one display: XTest keys, map notices and damage of one
// watched top-level window.
class PaintWatch : public WatchingConnection {
 public:
  PaintWatch() {
    if (!connected()) return;
    const auto* ext = xcb_get_extension_data(c_, &damageExtension);
    if (!ext || !ext->present) return;
    damageEvent_ = ext->first_event;
    damage_ = queryDamageVersion(c_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    rootDepth_ = screen->root_depth;
    compositing_ = selectionOwned(c_, "_NET_WM_CM_S0");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  bool ready() const { return connected() && damage_; }
  xcb_connection_t* connection() const { return c_; }
  xcb_keycode_t key(std::uint32_t keysym) { return keycode(keysym); }
  // Whether a compositing manager ran when the connection was made.
  bool compositing() const { return compositing_; }
  void fake(std::uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
  }
  void flush() { xcb_flush(c_); }

  // Follows `window` from now on: its map notices and its damage, rectangle by rectangle.
  void follow(xcb_window_t window) {
    window_ = window;
    const std::uint32_t mask = window == root_ ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
    followedDamage_ = createRawDamage(c_, window);
    xcb_flush(c_);
  }
  // The followed window's damage no longer reported (its map notices still are) until
  // resumeDamage: the server writes a notice per rectangle drawn, and on the root that is every
  // window's drawing, a cost of the watch's own once what is timed is known.
  void pauseDamage() {
    if (followedDamage_ == 0) return;
    destroyDamage(c_, followedDamage_);
    followedDamage_ = 0;
    xcb_flush(c_);
  }
  // Its damage reported again, from the server's answer on (asked and waited for: drawing the
  // server did before then is not reported).
  void resumeDamage() {
    if (followedDamage_ != 0 || (window_ == XCB_WINDOW_NONE && !followRoot_)) return;
    followedDamage_ = createRawDamage(c_, followRoot_ ? root_ : window_);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }

  // Waits for a window that maps on the root and satisfies `wanted` (given its id); its id, or
  // none after 10 s.
  std::optional<xcb_window_t> waitForMappedOnRoot(const std::function<bool(xcb_window_t)>& wanted) {
    const auto deadline = PaintClock::now() + std::chrono::seconds(10);
    while (PaintClock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      note(e);
      const bool map = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const xcb_window_t w = map ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
      std::free(e);
      if (map && wanted(w)) return w;
    }
    return std::nullopt;
  }

  struct Opening {
    double mappedMs = -1, paintedMs = -1;
    // Filled by waitForSettled: the last damage of the first burst, and how many of the burst's
    // rectangles each covered the whole window (whole redraws).
    double settledMs = -1;
    int fullDamages = 0;
    // With `clientFrame`: the first whole cover by the client's own drawing. The server draws into
    // a window it redirects itself (one of another depth than its parent, as a see-through panel
    // where no compositing manager runs) when it maps it, filled from what lies beneath: damage
    // that no one sees as a change. Into any other window it draws only what the client gave it
    // (a background picture) at the map, which is the client's frame.
    double frameMs = -1;
  };
  // Times from `start` to the watched window's map notice and to the first damage after it that,
  // with the rectangles before it since the map, covers the whole window; gives up after 5 s.
  // Following the root (`followRoot`), the watched window is the first window that maps on the
  // root from now on (a menu made anew at each showing, the clients standing still), and the
  // damage is the root's, within that window.
  // With `clientFrame`, on to frameMs: for a window the server redirects itself, damage the server
  // reports before it answers the question this connection asks on the map notice is taken for its
  // own drawing at the map (the client has only then heard of its exposure), and only the damage
  // after it is the client's.
  Opening waitForPaint(PaintClock::time_point start, bool clientFrame = false) {
    Opening o;
    PaintCover all, drawn;
    std::uint16_t askedAtMap = 0;
    bool serverFills = false;
    // The question asked at the map is not waited for: the damage read meanwhile keeps the time it
    // came at and is taken once the answer has come.
    std::optional<unsigned> asking;
    std::vector<std::pair<DamageNotify, double>> held;
    const auto take = [&](const DamageNotify& d, double ms) {
      const int l = std::max(d.area.x - originX_, 0), t = std::max(d.area.y - originY_, 0),
                r = std::min(d.area.x + d.area.width - originX_, width_),
                b = std::min(d.area.y + d.area.height - originY_, height_);
      if (l <= 0 && t <= 0 && r >= width_ && b >= height_) ++o.fullDamages;
      if (l < r && t < b) o.settledMs = ms;
      if (all.add(l, t, r, b, width_, height_) && o.paintedMs < 0) o.paintedMs = ms;
      const bool afterAsked = !serverFills || reportedAfter(d.sequence, askedAtMap);
      if (clientFrame && afterAsked && drawn.add(l, t, r, b, width_, height_) && o.frameMs < 0) o.frameMs = ms;
    };
    const auto deadline = PaintClock::now() + std::chrono::seconds(5);
    while (PaintClock::now() < deadline && (o.paintedMs < 0 || (clientFrame && o.frameMs < 0))) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      void* reply = nullptr;
      xcb_generic_error_t* error = nullptr;
      if (asking && xcb_poll_for_reply(c_, *asking, &reply, &error)) {
        asking.reset();
        if (auto* g = static_cast<xcb_get_geometry_reply_t*>(reply)) {
          serverFills = g->depth != rootDepth_ && !compositing_;
          watchArea({g->x, g->y, g->width, g->height});
        }
        std::free(reply);
        std::free(error);
        for (const auto& [d, ms] : held) take(d, ms);
        held.clear();
      }
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      const int type = e->response_type & 0x7f;
      note(e);
      if (type == XCB_MAP_NOTIFY && o.mappedMs < 0) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (followRoot_ ? m->event == root_ && (!rootWanted_ || rootWanted_(m->window)) : m->window == window_) {
          o.mappedMs = paintMsSince(start);
          if (followRoot_) window_ = m->window;
          // A window on the root stands where its notices put it. The client's frame needs a
          // question's place in the stream, and any other window its geometry: asked here, and the
          // damage read before the answer keeps the time it came at.
          const auto known = rootChildren_.find(m->window);
          if (followRoot_ && !clientFrame && known != rootChildren_.end() && known->second.width > 0) {
            watchArea(known->second);
          } else {
            const xcb_get_geometry_cookie_t asked = xcb_get_geometry(c_, m->window);
            xcb_flush(c_);
            askedAtMap = static_cast<std::uint16_t>(asked.sequence);
            asking = asked.sequence;
          }
        }
      } else if (type == damageEvent_ && o.mappedMs >= 0) {
        const auto* d = reinterpret_cast<const DamageNotify*>(e);
        if (d->drawable == (followRoot_ ? root_ : window_)) {
          if (asking) held.emplace_back(*d, paintMsSince(start));
          else take(*d, paintMsSince(start));
        }
      }
      std::free(e);
    }
    if (o.paintedMs < 0) o.settledMs = -1;
    return o;
  }
  // After waitForPaint: follows the watched window's damage until none has come for `quietMs`
  // (the end of the first burst of drawing), giving `o` the time of its last damage since `start`
  // and the count of whole-window rectangles; gives up after 2 s.
  void waitForSettled(Opening& o, PaintClock::time_point start, double quietMs = 50) {
    if (o.paintedMs < 0) return;
    const auto deadline = PaintClock::now() + std::chrono::seconds(2);
    const xcb_window_t drawable = followRoot_ ? root_ : window_;
    while (PaintClock::now() < deadline && paintMsSince(start) - o.settledMs < quietMs) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      note(e);
      if ((e->response_type & 0x7f) == damageEvent_) {
        const auto* d = reinterpret_cast<const DamageNotify*>(e);
        const int l = d->area.x - originX_, t = d->area.y - originY_;
        const int r = l + d->area.width, b = t + d->area.height;
        if (d->drawable == drawable && l < width_ && t < height_ && r > 0 && b > 0) {
          o.settledMs = paintMsSince(start);
          if (l <= 0 && t <= 0 && r >= width_ && b >= height_) ++o.fullDamages;
        }
      }
      std::free(e);
    }
  }
  // `wanted` (given a window's id) picks the window among those that map; none takes the first.
  void followRoot(std::function<bool(xcb_window_t)> wanted = {}) {
    rootWanted_ = std::move(wanted);
    followRoot_ = true;
    follow(root_);
    window_ = XCB_WINDOW_NONE;
    learnRootChildren();
  }
  // A window's place on the root, as its notices gave it.
  struct RootBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool mapped = false;
  };
  // Following the root, the watched window is one of process `pid` that maps there and whose box
  // `fits`. The first is found by asking the server (its window's process, the tree below a frame:
  // for the untimed opening); the next ones by their notices alone: a window made by the same X
  // client as the first (the resource base of its id), standing as its create and configure
  // notices put it. No question to the server while a map is timed, whether the panel is kept
  // between showings or made anew.
  void followRootOwned(std::uint32_t pid, std::function<bool(const RootBox&)> fits) {
    ownerBase_ = 0;
    followRoot([this, pid, fits = std::move(fits)](xcb_window_t w) {
      if (ownerBase_ != 0) {
        const auto known = rootChildren_.find(w);
        return ownedByKnownClient(w) && known != rootChildren_.end() && fits(known->second);
      }
      const bool found = findOwnedWhere(w, pid, [&](const xcb_get_geometry_reply_t& g) {
                           return fits({g.x, g.y, g.width, g.height, true});
                         }) == w;
      if (found) ownerBase_ = w & ~resourceMask();
      return found;
    });
  }
  // As followRootOwned, for a program that names no process on its windows: the first window is
  // found by its WM_CLASS instance name `instance`.
  void followRootClassed(std::string instance, std::function<bool(const RootBox&)> fits) {
    ownerBase_ = 0;
    followRoot([this, instance = std::move(instance), fits = std::move(fits)](xcb_window_t w) {
      const auto known = rootChildren_.find(w);
      if (known == rootChildren_.end() || !fits(known->second)) return false;
      if (ownerBase_ != 0) return ownedByKnownClient(w);
      auto* p =
          xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
      const bool found =
          p && std::string(static_cast<const char*>(xcb_get_property_value(p)),
                           strnlen(static_cast<const char*>(xcb_get_property_value(p)),
                                   static_cast<std::size_t>(xcb_get_property_value_length(p)))) == instance;
      std::free(p);
      if (found) ownerBase_ = w & ~resourceMask();
      return found;
    });
  }
  // Whether `w` was made by the X client of the window followRootOwned found first.
  bool ownedByKnownClient(xcb_window_t w) const { return ownerBase_ != 0 && (w & ~resourceMask()) == ownerBase_; }
  // Reads notices until a window on the root that ownedByKnownClient and whose box `fits` is
  // mapped; the milliseconds since `start`, or none after `timeoutMs`.
  std::optional<double> waitForOwnedRootBox(PaintClock::time_point start,
                                            const std::function<bool(const RootBox&)>& fits, double timeoutMs) {
    const auto shown = [&] {
      return std::any_of(rootChildren_.begin(), rootChildren_.end(), [&](const auto& child) {
        return child.second.mapped && ownedByKnownClient(child.first) && fits(child.second);
      });
    };
    while (!shown()) {
      if (paintMsSince(start) > timeoutMs) return std::nullopt;
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      note(e);
      std::free(e);
    }
    return paintMsSince(start);
  }
  // Following the root, the watched window is the one that holds `client` there: the frame a
  // manager put it in (learnt from the client's reparent notices as they come), or the client
  // itself. No question to the server while the map is timed: under load its answers come tens of
  // milliseconds late, and the map would be counted then. For a window kept between showings.
  void followRootHolderOf(xcb_window_t client) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, client, XCB_CW_EVENT_MASK, &mask);
    client_ = clientFrame_ = client;
    followRoot([this](xcb_window_t w) { return w == clientFrame_; });
  }
  // Waits for the watched window's unmap notice; false after 5 s.
  bool waitForUnmap() {
    const auto deadline = PaintClock::now() + std::chrono::seconds(5);
    while (PaintClock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      note(e);
      const bool unmap = (e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
                         reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == window_;
      std::free(e);
      if (unmap) return true;
    }
    return false;
  }
  void drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      note(e);
      std::free(e);
    }
  }

  // The window under `top` (itself included) owned by process `pid` and at least 600 wide.
  xcb_window_t findOwnedBy(xcb_window_t top, std::uint32_t pid) {
    return findOwnedWhere(top, pid, [](const xcb_get_geometry_reply_t& g) { return g.width >= 600; });
  }
  // The window under `top` (itself included) owned by process `pid` whose geometry `fits`: a
  // window that maps on the root may be a manager's frame around the one sought.
  xcb_window_t findOwnedWhere(xcb_window_t top, std::uint32_t pid,
                              const std::function<bool(const xcb_get_geometry_reply_t&)>& fits) {
    const xcb_atom_t netPid = internAtom(c_, "_NET_WM_PID");
    std::vector<xcb_window_t> pending{top};
    while (!pending.empty()) {
      const xcb_window_t w = pending.back();
      pending.pop_back();
      auto* p = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      const bool owned =
          p && xcb_get_property_value_length(p) == 4 && *static_cast<std::uint32_t*>(xcb_get_property_value(p)) == pid;
      std::free(p);
      auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
      const bool fitting = g && fits(*g);
      std::free(g);
      if (owned && fitting) return w;
      if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        pending.insert(pending.end(), children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
      }
    }
    return XCB_WINDOW_NONE;
  }

 private:
  std::uint32_t resourceMask() const { return xcb_get_setup(c_)->resource_id_mask; }
  // The root's children and their boxes now, asked once (not timed); their notices keep them.
  void learnRootChildren() {
    rootChildren_.clear();
    auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    std::vector<xcb_get_geometry_cookie_t> boxes;
    std::vector<xcb_get_window_attributes_cookie_t> states;
    for (int i = 0; i < count; ++i) {
      boxes.push_back(xcb_get_geometry(c_, children[i]));
      states.push_back(xcb_get_window_attributes(c_, children[i]));
    }
    for (int i = 0; i < count; ++i) {
      auto* g = xcb_get_geometry_reply(c_, boxes[std::size_t(i)], nullptr);
      auto* a = xcb_get_window_attributes_reply(c_, states[std::size_t(i)], nullptr);
      if (g && a)
        rootChildren_[children[i]] = {g->x, g->y, g->width, g->height, a->map_state != XCB_MAP_STATE_UNMAPPED};
      std::free(g);
      std::free(a);
    }
    std::free(tree);
  }
  // Keeps what the notices tell: the followed client's frame, the root's children and their boxes.
  void note(const xcb_generic_event_t* e) {
    switch (e->response_type & 0x7f) {
      case XCB_REPARENT_NOTIFY: {
        const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
        if (client_ != XCB_WINDOW_NONE && r->window == client_) clientFrame_ = r->parent == root_ ? client_ : r->parent;
        if (r->event != root_) break;
        if (r->parent == root_) rootChildren_[r->window] = {r->x, r->y, 0, 0, false};
        else rootChildren_.erase(r->window);
        break;
      }
      case XCB_CREATE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(e);
        if (c->parent == root_) rootChildren_[c->window] = {c->x, c->y, c->width, c->height, false};
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        const auto known = rootChildren_.find(c->window);
        if (c->event == root_ && known != rootChildren_.end())
          known->second = {c->x, c->y, c->width, c->height, known->second.mapped};
        break;
      }
      case XCB_MAP_NOTIFY:
      case XCB_UNMAP_NOTIFY: {
        const auto* m = reinterpret_cast<const xcb_map_notify_event_t*>(e);  // the same layout
        const auto known = rootChildren_.find(m->window);
        if (m->event == root_ && known != rootChildren_.end())
          known->second.mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
        if (d->event == root_) rootChildren_.erase(d->window);
        break;
      }
      default: break;
    }
  }
  // The damage watched from a map: the window's own, or, following the root, the root's within
  // the window's box and the screen (the root's damage covers only what lies on the screen: a
  // window reaching past its edges, a strip against a corner, is watched within them).
  void watchArea(const RootBox& box) {
    originX_ = followRoot_ ? box.x : 0;
    originY_ = followRoot_ ? box.y : 0;
    width_ = box.width;
    height_ = box.height;
    if (!followRoot_) return;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const int right = std::min(originX_ + width_, int(s->width_in_pixels)),
              bottom = std::min(originY_ + height_, int(s->height_in_pixels));
    originX_ = std::max(originX_, 0);
    originY_ = std::max(originY_, 0);
    width_ = std::max(right - originX_, 0);
    height_ = std::max(bottom - originY_, 0);
  }

  int damageEvent_ = -1;
  int originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
  bool damage_ = false, followRoot_ = false, compositing_ = false;
  std::uint8_t rootDepth_ = 24;
  xcb_window_t client_ = XCB_WINDOW_NONE, clientFrame_ = XCB_WINDOW_NONE;
  std::uint32_t ownerBase_ = 0, followedDamage_ = 0;
  std::unordered_map<xcb_window_t, RootBox> rootChildren_;
  std::function<bool(xcb_window_t)> rootWanted_;
};

// The middle of `values` (0 for none).
inline double paintMedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of every thread of process `pid` so far, in milliseconds (the scheduler's own
// nanosecond account, not the 10 ms ticks of /proc/<pid>/stat).
inline double processSchedCpuMs(pid_t pid) {
  double ns = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks.filePath(task) + "/schedstat");
    if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
  }
  return ns / 1e6;
}

// Minor page faults of process `pid` so far, its threads' together (/proc/<pid>/stat's tenth
// field): memory a program touches for the first time since it was handed back shows here.
inline double processMinorFaults(pid_t pid) {
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray stat = f.readAll();
  // The fields after the command's closing parenthesis: state is the third, minflt the tenth.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 7 ? fields[7].toDouble() : 0;
}

// The X server of this display when the session that started it names it (scripts/lib/xsession.sh
// exports ZENTILE_X_SERVER_PID), else -1. Its processor time tells what a program leaves the
// server to do: a picture scaled or blended there costs that program nothing of its own.
inline pid_t xServerPid() {
  const char* text = std::getenv("ZENTILE_X_SERVER_PID");
  if (!text || !*text) return -1;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 && QDir(QStringLiteral("/proc/%1").arg(pid)).exists() ? static_cast<pid_t>(pid) : -1;
}

// Zentile's settings file holding `settings`, in the settings folder `configHome` (the
// XDG_CONFIG_HOME the benchmark starts Zentile with).
inline bool writeZentileSettings(const QString& configHome, const platform::PlistDictionary& settings) {
  QDir(configHome).mkpath("Zentile");
  QFile f(QDir(configHome).filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
  return true;
}

// The process's first opening of a panel, not timed (it loads fonts and makes the windows): false
// when it did not map and paint.
inline bool untimedPaintedOpening(PaintWatch& watch, const std::function<void()>& open,
                                  const std::function<void()>& close, const std::function<void()>& between) {
  watch.drain();
  open();
  if (watch.waitForPaint(PaintClock::now()).paintedMs < 0) return false;
  close();
  watch.waitForUnmap();
  between();
  return true;
}

// The timed openings of a panel that `watch` follows: each `open` (the key) to its window mapped
// and painted whole (and, with `settle`, to the end of its first burst of drawing), the CPU process
// `pid` spends to 100 ms after the paint, then `close` and `between` (not timed). Medians in the
// state's counters mapped_ms, painted_ms (settled_ms) and cpu_ms; `what` names the panel in errors.
inline void timePaintedOpenings(benchmark::State& state, PaintWatch& watch, pid_t pid, bool settle,
                                const std::function<void()>& open, const std::function<void()>& close,
                                const std::function<void()>& between, const std::string& what) {
  std::vector<double> mapped, painted, settled, cpu;
  for (auto _ : state) {
    watch.drain();
    const double cpuStart = processSchedCpuMs(pid);
    const auto start = PaintClock::now();
    open();
    PaintWatch::Opening o = watch.waitForPaint(start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      state.SkipWithError((what + " did not map and paint").c_str());
      break;
    }
    if (settle) watch.waitForSettled(o, start);
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    settled.push_back(o.settledMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cpu.push_back(processSchedCpuMs(pid) - cpuStart);
    close();
    const bool closed = watch.waitForUnmap();
    between();
    state.ResumeTiming();
    if (!closed) {
      state.SkipWithError((what + " did not close").c_str());
      break;
    }
  }
  state.counters["mapped_ms"] = paintMedianOf(mapped);
  state.counters["painted_ms"] = paintMedianOf(painted);
  if (settle) state.counters["settled_ms"] = paintMedianOf(settled);
  state.counters["cpu_ms"] = paintMedianOf(cpu);
}

}  // namespace x11_bench

#include "platform/x11/x11_tracker.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/runtime.h"

namespace platform::x11 {

Tracker::Tracker(Connection& connection, Windows& windows) : c_(connection), windows_(windows) {
  listener_ = c_.addListener([this](const xcb_generic_event_t& e) { onEvent(e); });
}

Tracker::~Tracker() {
  *alive_ = false;
  c_.removeListener(listener_);
}

int Tracker::addListener(std::function<void(const TrackerEvent&)> listener, int pid) {
  if (!primed_) refresh();  // the first picture is the baseline, reported to nobody
  auto shared = std::make_shared<std::function<void(const TrackerEvent&)>>(std::move(listener));
  std::lock_guard lock(listenersMutex_);
  const int token = nextToken_++;
  listeners_[token] = Listener{pid, std::move(shared)};
  tokensOfPid_.emplace(pid, token);
  return token;
}

void Tracker::removeListener(int token) {
  std::lock_guard lock(listenersMutex_);
  auto it = listeners_.find(token);
  if (it == listeners_.end()) return;
  auto [from, to] = tokensOfPid_.equal_range(it->second.pid);
  for (auto t = from; t != to; ++t) {
    if (t->second == token) {
      tokensOfPid_.erase(t);
      break;
    }
  }
  listeners_.erase(it);
}

double Tracker::firstSeen(int pid) const {
  auto it = firstSeen_.find(pid);
  return it == firstSeen_.end() ? 0 : it->second;
}

void Tracker::send(const TrackerEvent& event) {
  // Called without the lock held: a listener may add or remove listeners. Those of every
  // application and those of this one, in the order they were added.
  std::vector<std::pair<int, std::shared_ptr<std::function<void(const TrackerEvent&)>>>> current;
  {
    std::lock_guard lock(listenersMutex_);
    for (auto& [pid, token] : std::as_const(tokensOfPid_)) {
      if (pid) break;  // the global ones are keyed 0, first
      current.emplace_back(token, listeners_.at(token).call);
    }
    if (event.pid) {
      auto [from, to] = tokensOfPid_.equal_range(event.pid);
      for (auto t = from; t != to; ++t) current.emplace_back(t->second, listeners_.at(t->second).call);
    }
  }
  std::sort(current.begin(), current.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [token, listener] : current) {
    bool still = false;
    {
      std::lock_guard lock(listenersMutex_);
      still = listeners_.count(token) > 0;
    }
    if (still) (*listener)(event);
  }
}

void Tracker::onEvent(const xcb_generic_event_t& e) {
  const int type = e.response_type & 0x7f;
  auto* ewmh = c_.ewmh();
  switch (type) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (p.window == c_.root()) {
        if (p.atom == ewmh->_NET_CLIENT_LIST || p.atom == ewmh->_NET_CLIENT_LIST_STACKING ||
            p.atom == ewmh->_NET_ACTIVE_WINDOW || p.atom == ewmh->_NET_CURRENT_DESKTOP) {
          dirty_ = true;
          scheduleRefresh();
        }
      } else if (known_.count(p.window) &&
                 (p.atom == ewmh->_NET_WM_STATE || p.atom == ewmh->_NET_WM_NAME || p.atom == XCB_ATOM_WM_NAME ||
                  p.atom == ewmh->_NET_FRAME_EXTENTS || p.atom == ewmh->_NET_WM_DESKTOP)) {
        dirty_ = true;
        scheduleRefresh();
      }
      break;
    }
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
      dirty_ = true;
      if (primed_) scheduleRefresh();
      break;
    default: break;
  }
}

void Tracker::scheduleRefresh() {
  if (pending_ || !primed_) return;
  pending_ = true;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([this, alive] {
    if (alive.expired() || !*alive.lock()) return;
    pending_ = false;
    turn(true);
  });
}

void Tracker::refresh() { turn(false); }

bool Tracker::makeWayForPress(std::uint64_t pressesBefore) {
  c_.collectQueued();  // a press that came in with the replies just read counts too
  if (c_.pressesArrived() == pressesBefore) return false;
  // Delivering the press sends its hot key ahead of the queue; this turn goes on behind it.
  c_.drain();
  scheduleRefresh();
  return true;
}

void Tracker::turn(bool yieldToPresses) {
  // A key pressed while a burst is being read (the reads take many round trips of a busy server)
  // waits for no more of this turn: what it found stays owed, in order, for the next turn.
  const std::uint64_t presses = c_.pressesArrived();
  if (yieldToPresses && primed_) {
    c_.drain();
    if (makeWayForPress(presses)) return;
  }
  // What a catch-up read earlier goes first: the order of the changes is kept.
  std::vector<TrackerEvent> events = std::move(owed_);
  owed_.clear();
  // Read only when an event said something changed since the last read and what the last read
  // found is told: while notices are owed, each turn of the event loop only tells a few of them,
  // so that it stays short (a hot key waits for the turn under way).
  const bool read = (dirty_ && events.empty()) || !primed_;
  const std::vector<TrackerEvent> fresh = read ? readChanges() : std::vector<TrackerEvent>();
  events.insert(events.end(), fresh.begin(), fresh.end());
  if (yieldToPresses && makeWayForPress(presses)) {
    owed_.insert(owed_.begin(), events.begin(), events.end());
    return;
  }
  // Many at once (a burst of new windows) are told a few per turn of the event loop, so that what
  // the user asks meanwhile (a hot key, sent ahead of the queue) runs between them; the rest stays
  // owed, in order, ahead of anything read later.
  constexpr std::size_t kNoticesPerTurn = 4;
  const std::size_t now = std::min(events.size(), kNoticesPerTurn);
  owed_.assign(events.begin() + static_cast<std::ptrdiff_t>(now), events.end());
  if (!owed_.empty() || dirty_) scheduleRefresh();
  for (std::size_t i = 0; i < now; ++i) {
    // A listener's own reads may take in a press: the notices not yet told go first next turn.
    if (yieldToPresses && i > 0 && makeWayForPress(presses)) {
      owed_.insert(owed_.begin(), events.begin() + static_cast<std::ptrdiff_t>(i),
                   events.begin() + static_cast<std::ptrdiff_t>(now));
      return;
    }
    send(events[i]);
  }
}

void Tracker::catchUp() {
  if (!c_.onDispatchThread()) return;
  if (primed_ && !c_.dispatching()) {
    // The round trip brings the events of every change made before it: without one, the picture is
    // current and reading every window again would find nothing (many applications starting at
    // once each make an observer).
    c_.sync();
    c_.drain();
    if (!dirty_) return;
  }
  const std::vector<TrackerEvent> fresh = readChanges();
  if (fresh.empty()) return;
  owed_.insert(owed_.end(), fresh.begin(), fresh.end());
  scheduleRefresh();
}

std::vector<TrackerEvent> Tracker::readChanges() {
  std::vector<TrackerEvent> out;
  const bool report = primed_;
  primed_ = true;
  dirty_ = false;  // an event delivered from here on is a change after this read
  // Taken before the reads: a turn of the focus heard after them is the next read's.
  const Windows::FocusTurns turns = windows_.takeFocusTurns();
  const std::vector<WindowFacts> now = windows_.snapshot();
  const xcb_window_t active = windows_.activeWindow();
  const std::uint32_t desktop = windows_.currentDesktop();

  std::map<xcb_window_t, Known> next;
  for (const WindowFacts& f : now) {
    if (f.isDock || f.isDesktop) continue;
    windows_.watch(f.id);
    // A window iconified to hide its application is not minimised: hiding tells of itself.
    next[f.id] = Known{f.pid, f.hidden && !f.hiddenByUs, f.title, f.frame, f.desktop};
  }
  auto pidsOf = [](const std::map<xcb_window_t, Known>& m) {
    std::set<int> s;
    for (auto& [w, k] : m) {
      if (k.pid) s.insert(k.pid);
    }
    return s;
  };
  const std::set<int> before = pidsOf(known_), after = pidsOf(next);
  const auto previous = std::move(known_);
  known_ = next;
  const xcb_window_t oldActive = active_;
  active_ = active;
  const std::uint32_t oldDesktop = desktop_;
  desktop_ = desktop;
  const double nowSeconds = platform::runtime().wallClock();
  for (int pid : after) {
    if (!before.count(pid)) {
      appOrder_.push_back(pid);
      firstSeen_[pid] = nowSeconds;
    }
  }
  for (int pid : before) {
    if (!after.count(pid)) {
      appOrder_.erase(std::remove(appOrder_.begin(), appOrder_.end(), pid), appOrder_.end());
      firstSeen_.erase(pid);
    }
  }
  for (auto& [w, k] : previous) {
    if (!next.count(w)) windows_.forget(w);
  }
  if (!report) {
    if (auto it = next.find(active); it != next.end()) activePid_ = it->second.pid;
    return out;
  }

  using K = TrackerEvent::Kind;
  // Launches before their windows, windows before focus, terminations last: observers of a new
  // application can then subscribe before its window's notices.
  for (int pid : after) {
    if (!before.count(pid)) out.push_back({K::ApplicationLaunched, XCB_WINDOW_NONE, XCB_WINDOW_NONE, pid, 0});
  }
  for (auto& [w, k] : next) {
    auto old = previous.find(w);
    if (old == previous.end()) {
      out.push_back({K::WindowCreated, w, XCB_WINDOW_NONE, k.pid, 0});
      continue;
    }
    if (k.hidden != old->second.hidden)
      out.push_back({k.hidden ? K::WindowMiniaturized : K::WindowDeminiaturized, w, XCB_WINDOW_NONE, k.pid, 0});
    if (!(k.frame.origin == old->second.frame.origin)) out.push_back({K::WindowMoved, w, XCB_WINDOW_NONE, k.pid, 0});
    if (!(k.frame.size == old->second.frame.size)) out.push_back({K::WindowResized, w, XCB_WINDOW_NONE, k.pid, 0});
    if (k.title != old->second.title) out.push_back({K::TitleChanged, w, XCB_WINDOW_NONE, k.pid, 0});
  }
  for (auto& [w, k] : previous) {
    if (!next.count(w)) out.push_back({K::WindowDestroyed, w, XCB_WINDOW_NONE, k.pid, 0});
  }
  // The manager may announce the active window before it lists it: its application is activated
  // once it is listed (after its launch), on a later refresh.
  const auto tellActive = [&](xcb_window_t w, xcb_window_t from) {
    const auto it = next.find(w);
    if (w != from) out.push_back({K::ActiveWindowChanged, w, from, it == next.end() ? 0 : it->second.pid, activePid_});
    if (w && it == next.end()) return;
    const int newPid = w ? it->second.pid : 0;
    const int oldPid = std::exchange(activePid_, newPid);
    if (oldPid == newPid) return;
    if (oldPid && after.count(oldPid)) out.push_back({K::ApplicationDeactivated, from, XCB_WINDOW_NONE, oldPid, 0});
    if (newPid) out.push_back({K::ApplicationActivated, w, XCB_WINDOW_NONE, newPid, oldPid});
  };
  // Changed more than once since the last read (our loop was busy): the clients the focus went to
  // meanwhile were used in turn, one for each change before the last at most.
  std::vector<xcb_window_t> between;
  if (turns.activeChanges > 1) {
    for (const xcb_window_t w : turns.focused) {
      if (!next.count(w) || w == (between.empty() ? oldActive : between.back())) continue;
      between.push_back(w);
    }
    while (!between.empty() && between.back() == active) between.pop_back();
    const std::size_t most = turns.activeChanges - 1;
    if (between.size() > most) between.erase(between.begin(), between.end() - static_cast<std::ptrdiff_t>(most));
  }
  xcb_window_t from = oldActive;
  for (const xcb_window_t w : between) {
    tellActive(w, from);
    from = w;
  }
  tellActive(active, from);
  if (desktop != oldDesktop) out.push_back({K::DesktopChanged, XCB_WINDOW_NONE, XCB_WINDOW_NONE, 0, 0});
  for (int pid : before) {
    if (!after.count(pid)) out.push_back({K::ApplicationTerminated, XCB_WINDOW_NONE, XCB_WINDOW_NONE, pid, 0});
  }
  return out;
}

}  // namespace platform::x11

#include "platform/x11/x11_tracker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/runtime.h"

namespace platform::x11 {

// The tracking's reads, over a connection of their own on a thread of their own: its notices say
// when the picture may be stale, and a read is made when one is due and the main thread has told
// the previous answer's notices (a burst is read as fast as it is told, not faster). Its answers wait
// in order for the main thread, which a task on the main queue tells of each.
class Tracker::Reader {
 public:
  Reader(const std::string& display, std::function<void()> answered) : answered_(std::move(answered)) {
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) return;
    thread_ = std::thread([this, display] { run(display); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
  }
  ~Reader() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    if (wake_ >= 0) ::close(wake_);
  }
  bool open() {
    std::lock_guard lock(mutex_);
    return open_;
  }
  // A read once a notice says one is due.
  void want() {
    {
      std::lock_guard lock(mutex_);
      if (wanted_) return;
      wanted_ = true;
    }
    wake();
  }
  // A read now (with `catchUp`, only when a round trip brings a notice of a change), waited for.
  void readNow(bool catchUp) {
    std::unique_lock lock(mutex_);
    if (!open_) return;
    const std::uint64_t mine = ++asked_;
    catchUpAsked_ = catchUpAsked_ || catchUp;
    lock.unlock();
    wake();
    lock.lock();
    changed_.wait(lock, [&] { return !open_ || served_ >= mine; });
  }
  std::deque<Answer> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(outbox_, {});
  }
  void setBeforeRead(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    beforeRead_ = std::move(hook);
  }

 private:
  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
  }
  void run(const std::string& display) {
    c_ = Connection::open(display.empty() ? nullptr : display.c_str());
    if (c_) {
      c_->setLossLoggedElsewhere();
      windows_ = std::make_unique<Windows>(*c_);
      windows_->gatherFocusTurns();  // its reads take them
      c_->addListener([this](const xcb_generic_event_t& e) {
        if (changesPicture(*c_, picture_, e)) dirty_ = true;
      });
    }
    {
      std::lock_guard lock(mutex_);
      started_ = true;
      open_ = c_ != nullptr;
    }
    changed_.notify_all();
    if (!c_) return;
    for (;;) {
      c_->pump();
      std::optional<std::uint64_t> asked;
      bool catchUp = false, due = false;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        if (c_->broken()) {
          // The server is gone: nothing more is read, and no caller waits for a read.
          open_ = false;
          changed_.notify_all();
          break;
        }
        if (served_ != asked_) {
          asked = asked_;
          catchUp = std::exchange(catchUpAsked_, false);
        } else if (wanted_ && dirty_ && picture_.primed) {
          due = true;
          wanted_ = false;
        }
      }
      if (asked) {
        if (catchUp && picture_.primed) {
          // The round trip brings the notices of every change made before it: without one, the
          // picture is current (many applications starting at once each make an observer).
          c_->sync();
          c_->pump();
        }
        if (dirty_ || !picture_.primed) read();
        {
          std::lock_guard lock(mutex_);
          served_ = *asked;
        }
        changed_.notify_all();
        continue;
      }
      if (due) {
        read();
        answered_();
        continue;
      }
      xcb_flush(c_->xcb());
      pollfd fds[2] = {{xcb_get_file_descriptor(c_->xcb()), POLLIN, 0}, {wake_, POLLIN, 0}};
      ::poll(fds, 2, -1);
      if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto taken = ::read(wake_, &count, sizeof count);
      }
    }
    windows_.reset();
    c_.reset();
  }
  void read() {
    std::function<void()> hook;
    {
      std::lock_guard lock(mutex_);
      hook = beforeRead_;
    }
    if (hook) hook();
    dirty_ = false;  // a notice delivered from here on is a change after this read
    Answer answer = readChanges(*windows_, picture_);
    std::lock_guard lock(mutex_);
    outbox_.push_back(std::move(answer));
  }

  std::function<void()> answered_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false, open_ = false, stop_ = false, wanted_ = false, catchUpAsked_ = false;
  std::uint64_t asked_ = 0, served_ = 0;
  std::deque<Answer> outbox_;
  std::function<void()> beforeRead_;
  int wake_ = -1;
  // The thread's own.
  std::unique_ptr<Connection> c_;
  std::unique_ptr<Windows> windows_;
  Picture picture_;
  bool dirty_ = true;
  std::thread thread_;
};

Tracker::Tracker(Connection& connection, Windows& windows) : c_(connection), windows_(windows) {
  // Made here, on the main thread, if not yet: the reader's clock and answers go through it, and a
  // runtime first asked for on the reader's thread would have its main queue there.
  platform::runtime();
  std::weak_ptr<bool> alive = alive_;
  reader_ = std::make_unique<Reader>(c_.displayName(), [this, alive] {
    platform::runtime().async([this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      turn(true);
    });
  });
  if (!reader_->open()) {
    reader_.reset();
    windows_.gatherFocusTurns();  // read here, on ours
    listener_ = c_.addListener([this](const xcb_generic_event_t& e) { onEvent(e); });
  }
}

Tracker::~Tracker() {
  *alive_ = false;
  reader_.reset();
  if (listener_) c_.removeListener(listener_);
}

void Tracker::setBeforeRead(std::function<void()> hook) {
  if (reader_) reader_->setBeforeRead(std::move(hook));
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

const std::vector<WindowFacts>* Tracker::windowsOf(int pid) const {
  const auto it = shownWindowsOfPid_.find(pid);
  return it == shownWindowsOfPid_.end() ? nullptr : &it->second;
}

double Tracker::firstSeen(int pid) const {
  auto it = shown_.firstSeen.find(pid);
  return it == shown_.firstSeen.end() ? 0 : it->second;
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

bool Tracker::changesPicture(Connection& c, const Picture& picture, const xcb_generic_event_t& e) {
  const int type = e.response_type & 0x7f;
  auto* ewmh = c.ewmh();
  switch (type) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (p.window == c.root())
        return p.atom == ewmh->_NET_CLIENT_LIST || p.atom == ewmh->_NET_CLIENT_LIST_STACKING ||
               p.atom == ewmh->_NET_ACTIVE_WINDOW || p.atom == ewmh->_NET_CURRENT_DESKTOP;
      return picture.known.count(p.window) &&
             (p.atom == ewmh->_NET_WM_STATE || p.atom == ewmh->_NET_WM_NAME || p.atom == XCB_ATOM_WM_NAME ||
              p.atom == ewmh->_NET_FRAME_EXTENTS || p.atom == ewmh->_NET_WM_DESKTOP);
    }
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY: return true;
    default: return false;
  }
}

void Tracker::onEvent(const xcb_generic_event_t& e) {
  if (!changesPicture(c_, picture_, e)) return;
  dirty_ = true;
  scheduleRefresh();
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

void Tracker::refresh() {
  if (reader_) reader_->readNow(false);
  turn(false);
}

bool Tracker::makeWayForPress(std::uint64_t pressesBefore) {
  c_.collectQueued();  // a press that came in with the replies just read counts too
  if (c_.pressesArrived() == pressesBefore) return false;
  // Delivering the press sends its hot key ahead of the queue; this turn goes on behind it.
  c_.drain();
  scheduleRefresh();
  return true;
}

void Tracker::takeIn(Answer& answer, std::vector<TrackerEvent>& events) {
  events.insert(events.end(), answer.events.begin(), answer.events.end());
  if (reader_) {
    // Our own connection hears of the windows the reader found, as its own does, and asks again,
    // without waiting, the list and the facts a change ended: our own reads (a hot key's look at
    // every window) then find them kept, as when the tracking read through it.
    for (xcb_window_t w : answer.added) windows_.watch(w);
    for (xcb_window_t w : answer.left) windows_.forget(w);
    if (!answer.events.empty()) {
      std::vector<xcb_window_t> listed;
      listed.reserve(answer.picture.known.size());
      for (const auto& entry : answer.picture.known) listed.push_back(entry.first);
      windows_.askFactsAhead(listed);  // watched as they are asked
      windows_.askListAhead();
    }
  }
  shown_ = std::move(answer.picture);
  shownWindowsOfPid_ = std::move(answer.windowsOfPid);
  primed_ = true;
}

void Tracker::takeAnswers(std::vector<TrackerEvent>& events) {
  for (Answer& answer : reader_->take()) takeIn(answer, events);
}

void Tracker::turn(bool yieldToPresses) {
  // A key pressed while a burst is being told waits for no more of this turn: what it found stays
  // owed, in order, for the next turn.
  const std::uint64_t presses = c_.pressesArrived();
  if (yieldToPresses && primed_) {
    c_.drain();
    if (makeWayForPress(presses)) return;
  }
  // What a catch-up read earlier goes first: the order of the changes is kept.
  std::vector<TrackerEvent> events = std::move(owed_);
  owed_.clear();
  if (reader_) {
    windows_.takeAnswersAhead();
    takeAnswers(events);
  } else if ((dirty_ && events.empty()) || !picture_.primed) {
    // Read only when an event said something changed since the last read and what the last read
    // found is told: while notices are owed, each turn of the event loop only tells a few of them,
    // so that it stays short (a hot key waits for the turn under way).
    dirty_ = false;  // an event delivered from here on is a change after this read
    Answer answer = readChanges(windows_, picture_);
    takeIn(answer, events);
  }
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
  if (!owed_.empty() || (!reader_ && dirty_)) scheduleRefresh();
  // The reader reads on while these are told.
  else if (reader_) reader_->want();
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
  std::vector<TrackerEvent> fresh;
  if (reader_) {
    reader_->readNow(true);
    takeAnswers(fresh);
  } else {
    if (picture_.primed && !c_.dispatching()) {
      // The round trip brings the events of every change made before it: without one, the picture
      // is current and reading every window again would find nothing (many applications starting
      // at once each make an observer).
      c_.sync();
      c_.drain();
      if (!dirty_) return;
    }
    dirty_ = false;
    Answer answer = readChanges(windows_, picture_);
    takeIn(answer, fresh);
  }
  if (fresh.empty()) return;
  owed_.insert(owed_.end(), fresh.begin(), fresh.end());
  scheduleRefresh();
}

namespace {

template <typename KnownMap>
std::set<int> pidsOf(const KnownMap& windows) {
  std::set<int> pids;
  for (const auto& [w, k] : windows) {
    if (k.pid) pids.insert(k.pid);
  }
  return pids;
}

}  // namespace

Tracker::Answer Tracker::readChanges(Windows& windows, Picture& picture) {
  Answer answer;
  std::vector<TrackerEvent>& out = answer.events;
  const bool report = picture.primed;
  picture.primed = true;
  // The active window with the turns that led to it, before the windows: a window the focus went
  // to is then listed.
  const Windows::ActiveAndTurns read = windows.activeWithItsTurns();
  const Windows::FocusTurns& turns = read.turns;
  const xcb_window_t active = read.active;
  const std::uint32_t desktop = read.desktop;
  const std::vector<WindowFacts> now = windows.snapshot();

  std::map<xcb_window_t, Known> next;
  for (const WindowFacts& f : now) {
    if (f.isDock || f.isDesktop) continue;
    windows.watch(f.id);
    // A window iconified to hide its application is not minimised: hiding tells of itself.
    next[f.id] = Known{f.pid, f.hidden && !f.hiddenByUs, f.title, f.frame, f.desktop};
    if (f.pid) answer.windowsOfPid[f.pid].push_back(f);
  }
  const std::set<int> before = pidsOf(picture.known), after = pidsOf(next);
  const auto previous = std::move(picture.known);
  picture.known = next;
  const xcb_window_t oldActive = picture.active;
  picture.active = active;
  const std::uint32_t oldDesktop = picture.desktop;
  picture.desktop = desktop;
  const double nowSeconds = platform::runtime().wallClock();
  for (int pid : after) {
    if (!before.count(pid)) {
      picture.appOrder.push_back(pid);
      picture.firstSeen[pid] = nowSeconds;
    }
  }
  for (int pid : before) {
    if (!after.count(pid)) {
      picture.appOrder.erase(std::remove(picture.appOrder.begin(), picture.appOrder.end(), pid),
                             picture.appOrder.end());
      picture.firstSeen.erase(pid);
    }
  }
  for (auto& [w, k] : next) {
    if (!previous.count(w)) answer.added.push_back(w);
  }
  for (auto& [w, k] : previous) {
    if (!next.count(w)) {
      windows.forget(w);
      answer.left.push_back(w);
    }
  }
  if (!report) {
    if (auto it = next.find(active); it != next.end()) picture.activePid = it->second.pid;
    answer.picture = picture;
    return answer;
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
    if (w != from)
      out.push_back({K::ActiveWindowChanged, w, from, it == next.end() ? 0 : it->second.pid, picture.activePid});
    if (w && it == next.end()) return;
    const int newPid = w ? it->second.pid : 0;
    const int oldPid = std::exchange(picture.activePid, newPid);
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
  answer.picture = picture;
  return answer;
}

}  // namespace platform::x11

// x11_connection.h: the X11 backend's own connection to the X server (Qt's connection is for our own
// windows). Owns the xcb connection, the EWMH atoms and the extension facts, reads properties, and
// hands every X event to the backend's listeners on the main thread, from the Qt event loop or from a
// bounded wait.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class QSocketNotifier;
class QObject;

namespace platform::x11 {

// Frees an xcb reply when it goes out of scope.
struct FreeDeleter {
  void operator()(void* p) const;
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// What we hear of each client window: one mask per window and connection, so every place that
// selects a client's events selects these. The focus's arrivals keep the order in which clients were
// used even when the active window is read only after several changes.
inline constexpr std::uint32_t kClientEventMask =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;

class Connection {
 public:
  // Opens `displayName` (nullptr: $DISPLAY). Returns nullptr when no server answers.
  static std::unique_ptr<Connection> open(const char* displayName = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  xcb_connection_t* xcb() const { return conn_; }
  xcb_ewmh_connection_t* ewmh() { return &ewmh_; }
  xcb_screen_t* screen() const { return screen_; }
  xcb_window_t root() const { return screen_->root; }
  int screenNumber() const { return screenNumber_; }
  // The display it was opened on, as given (empty: $DISPLAY's).
  const std::string& displayName() const { return displayName_; }

  // Interns `name` once and caches it.
  xcb_atom_t atom(const std::string& name);
  std::string atomName(xcb_atom_t atom);

  // Extensions (present or not) and their event bases.
  bool hasRandr() const { return randrFirstEvent_ >= 0; }
  int randrFirstEvent() const { return randrFirstEvent_; }
  bool hasXInput2() const { return xiOpcode_ >= 0; }
  int xiOpcode() const { return xiOpcode_; }
  // XInput 2.4: a touchpad's gestures (pinches and swipes) reach the windows that ask for them.
  bool hasXInputGestures() const { return xiOpcode_ >= 0 && xiMinor_ >= 4; }
  bool hasXTest() const { return hasXTest_; }
  bool hasComposite() const { return hasComposite_; }
  // X-Resource 1.2: which local process owns a client.
  bool hasXRes() const { return hasXRes_; }
  // DAMAGE 1.1: notices of drawing in a window; its DamageNotify's event number (-1 without it).
  bool hasDamage() const { return damageFirstEvent_ >= 0; }
  int damageFirstEvent() const { return damageFirstEvent_; }

  // Event listeners, called on the thread that pumps (the main thread). A listener may add or remove
  // listeners and make requests while it runs.
  using Listener = std::function<void(const xcb_generic_event_t& event)>;
  int addListener(Listener listener);
  void removeListener(int token);

  // Called for every event as it is taken off the socket, on whichever thread takes it and before any
  // listener sees it (under the connection's event lock: it must not make requests nor wait). The
  // window reader forgets the facts an event changes here, so that a read on any thread sees it.
  using ArrivalHook = std::function<void(const xcb_generic_event_t& event)>;
  void setArrivalHook(ArrivalHook hook) { arrivalHook_ = std::move(hook); }
  // Another such hook, for one kind of notice a reader follows (kept for the connection's life).
  void addArrivalHook(ArrivalHook hook);
  // Takes every event xcb has received or can read without blocking off the connection, runs the
  // arrival hook on each and keeps them, in order, for the main thread's delivery (which a call from
  // another thread wakes). Any thread.
  void collect();
  // The same unless some thread read the socket in the last half millisecond: the reads of many
  // windows in a row (or on many threads) share one look, and a change that reached us earlier than
  // that is always seen.
  void collectRecent();
  // Only what xcb already holds (the events that came in with replies just read): no system call.
  void collectQueued() { collect(false); }

  // Dispatches every event already received or readable without blocking. Only the thread that
  // opened the connection (the main thread) dispatches; elsewhere the events wait for it, so that
  // listeners never run on a background job that asked the server something.
  void pump();
  // The same from inside a read: only the events themselves count as changes (see generation).
  void drain();
  // drain, unless some thread read the socket in the last half millisecond and nothing waits for
  // delivery (what came in with replies read since counts): reads that convert many windows'
  // coordinates in a row share one look at the socket, as collectRecent does off the main thread.
  void drainRecent();
  // Changes each time an event other than input is dispatched, a request that changes something is
  // made through us (noteChange) or someone outside a read pumps: facts read at the same generation
  // still hold.
  std::uint64_t generation() const { return generation_; }
  void noteChange() { ++generation_; }
  // Counts the key and button presses taken off the connection so far (delivered or not): work
  // that many events queue (a burst of new windows) compares it before and after a step to make way
  // for what the user waits on.
  std::uint64_t pressesArrived() const { return pressesArrived_.load(std::memory_order_relaxed); }
  // Whether an event is being delivered now (events behind it wait until it returns).
  bool dispatching() const { return pumping_; }
  // Whether the caller is the thread that opened the connection and dispatches its events.
  bool onDispatchThread() const { return std::this_thread::get_id() == dispatchThread_; }
  // Flushes, then waits up to `timeoutSeconds` of real time until `done` holds, pumping events as
  // they arrive. Returns whether `done` held. Used after requests the window manager answers
  // asynchronously.
  bool waitUntil(const std::function<bool()>& done, double timeoutSeconds);
  void flush();
  // flush, but while events are delivered on the dispatch thread, once all are: the questions a
  // burst's notices ask ahead leave in one write rather than one each (a server held by another
  // client stops reading, and a write per question would soon fill the socket).
  void flushSoon();
  // A round trip: every request sent before has been processed by the server.
  void sync();

  // Dispatches from the Qt event loop of the calling (main) thread from now on.
  void attachToEventLoop();

  // Property readers. Missing properties give empty results.
  std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type = XCB_ATOM_CARDINAL,
                                       std::uint32_t maxLength = 4096);
  std::vector<xcb_window_t> windows(xcb_window_t window, xcb_atom_t property);
  std::vector<xcb_atom_t> atoms(xcb_window_t window, xcb_atom_t property);
  std::optional<std::string> text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
  // _NET_WM_NAME, else WM_NAME.
  std::string windowTitle(xcb_window_t window);
  // A text property read with any type (WM_NAME) in UTF-8: STRING is Latin-1, COMPOUND_TEXT switches
  // character sets, UTF8_STRING stands; nullopt for none of them.
  std::optional<std::string> legacyText(xcb_get_property_reply_t* reply);
  // WM_CLASS as (instance, class).
  std::pair<std::string, std::string> windowClass(xcb_window_t window);

  // Whether the connection to the server is gone (the server quit or the socket broke). Found by
  // every pump and bounded wait; the first time, a warning goes to the log, event delivery stops
  // (a broken socket reads as ready forever) and the handler runs, once.
  bool broken() const { return broken_; }
  void setConnectionLostHandler(std::function<void()> handler) { lostHandler_ = std::move(handler); }
  // For a second connection of ours to the same server: its loss goes unlogged (the first one's
  // warning tells of it).
  void setLossLoggedElsewhere() { lossLogged_ = false; }

  // The server time of the latest event seen (CurrentTime before any).
  xcb_timestamp_t lastTimestamp() const { return lastTimestamp_; }
  // The uptime at which the server stamped an event: an event read late (a busy moment) keeps the
  // time it was made, so a double click is judged by the presses' own gap. Learned from the least
  // delay seen between a stamp and its reading; before any stamp is seen, the uptime now.
  double uptimeAt(xcb_timestamp_t time) const;

 private:
  // A stamp just read.
  void noteServerTime(xcb_timestamp_t time);
  // The server time an event carries: keys, buttons, property changes and the input extension's
  // events; CurrentTime for others.
  xcb_timestamp_t stampOf(const xcb_generic_event_t& e) const;
  Connection() = default;
  void dispatch(xcb_generic_event_t* event);
  void collect(bool readSocket);
  bool checkBroken();

  xcb_connection_t* conn_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  int screenNumber_ = 0;
  std::string displayName_;
  xcb_ewmh_connection_t ewmh_{};
  bool ewmhReady_ = false;
  int randrFirstEvent_ = -1;
  int xiOpcode_ = -1;
  int xiMinor_ = 0;
  bool hasXTest_ = false;
  bool hasComposite_ = false;
  bool hasXRes_ = false;
  int damageFirstEvent_ = -1;
  std::thread::id dispatchThread_ = std::this_thread::get_id();
  std::mutex atomsMutex_;  // interning happens on background jobs too
  std::unordered_map<std::string, xcb_atom_t> atoms_;
  std::map<int, std::shared_ptr<Listener>> listeners_;
  int nextToken_ = 1;
  xcb_timestamp_t lastTimestamp_ = XCB_CURRENT_TIME;
  // The server's clock against ours: the 32-bit stamps unwrapped, and uptime minus stamp. Noted
  // as events are read from the socket, which a background read does too.
  mutable std::mutex timeMutex_;
  std::optional<std::int64_t> serverMs_;
  xcb_timestamp_t serverStamp_ = 0;
  double serverOffset_ = 0;
  double offsetNotedAt_ = 0;
  bool pumping_ = false;
  bool flushDue_ = false;  // flushSoon was called during delivery
  bool broken_ = false;
  bool lossLogged_ = true;
  std::atomic<std::uint64_t> generation_ = 0;
  std::atomic<std::uint64_t> pressesArrived_ = 0;
  std::function<void()> lostHandler_;
  ArrivalHook arrivalHook_;
  std::vector<ArrivalHook> moreArrivalHooks_;  // under eventsMutex_
  std::mutex eventsMutex_;
  std::deque<xcb_generic_event_t*> arrived_;  // collected, not yet delivered
  std::atomic<bool> wakePosted_ = false;
  std::atomic<std::int64_t> lastSocketRead_ = 0;  // steady clock, nanoseconds
  QSocketNotifier* notifier_ = nullptr;
  std::atomic<QObject*> context_ = nullptr;
};

// The connection our windows are made and mapped on: the toolkit's, else (tests' bare windows)
// `own`. Requests sent on it reach the server before a map of ours sent after them.
xcb_connection_t* ownWindowsConnection(Connection& own);

}  // namespace platform::x11

// x11_tracker.h: turns X events into the platform's window and application notices. It keeps the
// last picture of the managed windows (owner, iconic state, title, frame), the active window and the
// current desktop; a burst of X events schedules one re-read, and the differences become events:
// window created or destroyed, minimised or restored, moved, resized, retitled, focus moved,
// application launched (its first window appeared) or terminated (its last one went), desktop
// switched. The re-reads go over a connection of their own on a thread of their own, their answers
// handed to the main thread in order: a hot key pressed while one is out is served at once, and its
// requests never queue behind the tracking's on the server.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/x11/x11_windows.h"

namespace platform::x11 {

struct TrackerEvent {
  enum class Kind {
    WindowCreated,
    WindowDestroyed,
    WindowMiniaturized,
    WindowDeminiaturized,
    WindowMoved,
    WindowResized,
    TitleChanged,
    ActiveWindowChanged,  // window: the new active one (0 when none), previousWindow: the old
    ApplicationLaunched,
    ApplicationTerminated,
    ApplicationActivated,
    ApplicationDeactivated,
    DesktopChanged,
  };
  Kind kind;
  xcb_window_t window = XCB_WINDOW_NONE;
  xcb_window_t previousWindow = XCB_WINDOW_NONE;
  int pid = 0;
  int previousPid = 0;
};

class Tracker {
 public:
  Tracker(Connection& connection, Windows& windows);
  ~Tracker();

  // Listeners are called on the main thread; they may be added and removed on any thread (an
  // accessibility observer is often made or dropped on a background job).
  // With `pid`, the listener hears only the notices about that application (an observer of one
  // application then costs nothing for the notices of the others).
  int addListener(std::function<void(const TrackerEvent&)> listener, int pid = 0);
  void removeListener(int token);

  // Re-reads now and reports the differences (tests and bounded waits call it; events call it too).
  void refresh();
  // Re-reads now but reports the differences later, from the main queue: called before a request
  // through us changes a window and when an observer is made, so that the change is measured
  // against a picture that already holds the window (one that appeared since the last read would
  // otherwise first be seen in its changed state, and the change never reported). Main thread only;
  // elsewhere it does nothing.
  void catchUp();

  struct Known {
    int pid = 0;
    bool hidden = false;
    std::string title;
    Rect frame;
    std::uint32_t desktop = 0;
  };
  // The picture as the main thread last took it in (main thread).
  const std::map<xcb_window_t, Known>& windows() const { return shown_.known; }
  // Pids with windows, in the order their first window appeared.
  const std::vector<int>& applications() const { return shown_.appOrder; }
  // Seconds since 1970 when we first saw the application (0 when unknown).
  double firstSeen(int pid) const;
  xcb_window_t activeWindow() const { return shown_.active; }
  // Whether notices read are still to be told (a burst is told a few per turn; tests wait for it).
  bool owesNotices() const { return !owed_.empty(); }
  // The windows of `pid` as the read behind the picture found them (main thread; nullptr when it
  // found none): a notice about an application is told with them, where asking the server again
  // would wait behind a busy one (each of many applications starting at once tells a launch).
  const std::vector<WindowFacts>* windowsOf(int pid) const;

  // Whether the re-reads go over a connection of their own (else on the main thread, over ours).
  bool readsAside() const { return reader_ != nullptr; }
  // Runs on the reading thread just before each read of every window (tests hold a read back with
  // it, to act while it is out).
  void setBeforeRead(std::function<void()> hook);

 private:
  struct Picture {
    bool primed = false;
    std::map<xcb_window_t, Known> known;
    std::vector<int> appOrder;
    std::map<int, double> firstSeen;
    xcb_window_t active = XCB_WINDOW_NONE;
    int activePid = 0;
    std::uint32_t desktop = 0;
  };
  // One read's differences and the picture after it, with the windows new to it and those that left
  // it (the main connection watches and forgets them as the reader's own does).
  struct Answer {
    std::vector<TrackerEvent> events;
    Picture picture;
    std::vector<xcb_window_t> added, left;
    std::map<int, std::vector<WindowFacts>> windowsOfPid;
  };
  class Reader;

  void onEvent(const xcb_generic_event_t& event);
  void scheduleRefresh();
  // One turn of taking in and telling; a scheduled one (`yieldToPresses`) stops where a key or
  // button press has come in since it began, and goes on after the press's work.
  void turn(bool yieldToPresses);
  // Whether a press came in since `pressesBefore`: then it is delivered and the next turn scheduled.
  bool makeWayForPress(std::uint64_t pressesBefore);
  void send(const TrackerEvent& event);
  // The reader's answers so far, in order: their notices after `events`, their picture shown.
  void takeAnswers(std::vector<TrackerEvent>& events);
  void takeIn(Answer& answer, std::vector<TrackerEvent>& events);
  // Whether an event tells of a change `picture` may not hold yet.
  static bool changesPicture(Connection& c, const Picture& picture, const xcb_generic_event_t& e);
  // Reads every window through `windows`, updates `picture` and returns its differences.
  static Answer readChanges(Windows& windows, Picture& picture);

  Connection& c_;
  Windows& windows_;
  int listener_ = 0;
  std::atomic<bool> primed_ = false;  // the first picture was taken in
  bool pending_ = false;
  std::vector<TrackerEvent> owed_;  // read, not yet reported
  Picture shown_;
  std::map<int, std::vector<WindowFacts>> shownWindowsOfPid_;
  // Without a reader (no second connection), the main thread reads itself:
  Picture picture_;
  bool dirty_ = true;  // an event told of a change the picture does not hold yet
  std::unique_ptr<Reader> reader_;
  std::mutex listenersMutex_;
  struct Listener {
    int pid = 0;
    std::shared_ptr<std::function<void(const TrackerEvent&)>> call;
  };
  std::map<int, Listener> listeners_;    // by token
  std::multimap<int, int> tokensOfPid_;  // pid (0: every application's) -> token
  int nextToken_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::x11

// sim_events.h: the events area of the simulated desktop. Input comes from tests (inject*) or from
// the program's own posts and takes the path real input takes: the state (pointer, buttons,
// modifiers) changes at once; the system acts at once (global hot keys and symbolic hot keys take
// their keys, a click on a button presses it); this program's listen-only taps and monitors see the
// event later on the main queue, local monitors only for events sent to this program. Posted events
// are logged as kind Event ("post key down 124 flags 262144"), test input as kind Other ("input ...").
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/window_server.h"

namespace platform::sim {

class SimDesktop;

class SimEvents final : public Events, public std::enable_shared_from_this<SimEvents> {
 public:
  explicit SimEvents(SimDesktop& desktop) : d_(desktop) {}

  int addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) override;
  int addLocalMonitor(EventMask mask, std::function<std::optional<Event>(const Event&)> handler) override;
  void removeMonitor(int token) override;
  int addPointerEntryArea(const Rect& screenRect, std::function<void()> entered) override;
  void removePointerEntryArea(int token) override;
  // A wheel step over no window inside a caught rectangle goes to the global monitors and taps
  // only: no other process receives it.
  int catchDesktopWheel(const Rect& screenRect) override;
  void releaseDesktopWheel(int token) override;
  // A button or wheel event at a caught place (the latest catch first, above every other
  // program's window) goes to this program alone, in the caught window; logged as kind Event
  // ("catch presses for 7 at (0, 0, 1440, 900)", "release caught presses for 7").
  int catchPresses(std::uint32_t windowNumber, const Rect& screenRect) override;
  void releasePresses(int token) override;
  int createListenOnlyTap(EventMask mask, std::function<void(const Event&)> callback) override;
  void enableTap(int token, bool enabled) override;
  bool isTapEnabled(int token) override;
  void removeTap(int token) override;
  Point pointerLocation() override;
  Point mouseLocation() override;
  std::uint32_t pressedMouseButtons() override;
  ModifierFlags currentModifierFlags() override;
  double doubleClickInterval() override;
  double keyRepeatDelay() override;
  double keyRepeatInterval() override;
  bool naturalScrolling() override;
  bool reportsTrackpadGestures() override { return gestures_.load(); }
  bool reportsPreciseScrolling() override { return preciseScrolling_.load(); }
  void post(const Event& event, EventTapLocation tap = EventTapLocation::HID,
            EventSourceState source = EventSourceState::CombinedSession) override;
  void postToPid(int pid, const Event& event, EventSourceState source = EventSourceState::Private) override;
  void warpPointer(Point location) override;
  void associateMouseAndCursor(bool connected) override;
  // While a pick runs, the button events and keys of the devices and of posts go to it alone (as
  // a grab takes them): the left release and Escape end it; the pick's start and end are logged
  // ("window pick began", "window pick ended").
  bool beginWindowPick(std::function<void(const Event&)> done) override;
  void endWindowPick() override;
  // Another program holds the pointer: picks are refused.
  void setPointerGrabbedElsewhere(bool grabbed);
  bool windowPickRuns() const;
  bool grabKeyboard() override;
  // As grabKeyboard (the simulator answers at once).
  void grabKeyboardAhead() override { grabKeyboard(); }
  void ungrabKeyboard() override;
  // The keys go as posts, each down and up ("post key down 53 ...").
  void ungrabKeyboardTyping(const std::vector<Event>& keys) override;
  // The focus is the frontmost application's focused window; looked at on the main queue every
  // 15 ms of virtual time ("ungrab keyboard once window 7 has the focus", then "ungrab keyboard").
  void ungrabKeyboardOnceFocused(std::uint32_t windowNumber) override;
  bool keyboardGrabbed() override;

  // ---- input from the user's devices, for tests
  // The event as a device sends it (timestamp, window, click count and held modifiers are filled
  // in); it goes to `event.targetPid`, else to the frontmost application (keys) or the owner of the
  // window under it (mouse), and keys to this program while it holds the keyboard.
  void inject(Event event);
  void injectKey(std::uint16_t keyCode, bool down, ModifierFlags flags = 0);
  // Presses or releases modifier keys: the flags-changed event with the left/right bits.
  void injectFlags(ModifierFlags flags);
  void injectMove(Point location);
  void injectClick(Point location, int button = kMouseButtonLeft);
  // Holds a key for `seconds` of virtual time: the press, repeats after the key-repeat delay and then
  // every interval, and the release.
  void holdKey(std::uint16_t keyCode, double seconds, ModifierFlags flags = 0);

  // The system disables every enabled tap (as when callbacks were too slow); each gets the notice.
  void timeOutTaps();
  // A tap whose callback takes longer than this (virtual seconds) is disabled with the notice.
  void setTapTimeout(double seconds);

  void setDoubleClickInterval(double seconds);
  void setKeyRepeat(double delay, double interval);
  void setNaturalScrolling(bool natural);
  // The simulated desktop reports both unless told otherwise (then it stands for an X server without
  // touchpad gestures, and delivers none, or for X11's wheel-step scrolling).
  void setReportsTrackpadGestures(bool reports) { gestures_ = reports; }
  void setReportsPreciseScrolling(bool reports) { preciseScrolling_ = reports; }
  // Another program holds the whole keyboard: this program's grab is refused while it does.
  void setKeyboardGrabbedElsewhere(bool held);

  // For the desktop's own processes that follow the pointer (the Stage Manager strip's edge): called
  // on the moving thread, outside this area's lock, with the new location (top-left) after every
  // event that moves the pointer, from a device or posted. A warp is not a movement and calls none.
  int onPointerMoved(std::function<void(Point location)> handler);
  void removeOnPointerMoved(int token);

  // Events that reached this program's own handling (after its local monitors), and those that
  // reached other processes, in order.
  std::vector<Event> deliveredToOwnApplication() const;
  std::vector<Event> deliveredToOthers() const;

 private:
  struct Monitor {
    bool local = false;
    EventMask mask = 0;
    std::function<void(const Event&)> global;
    std::function<std::optional<Event>(const Event&)> localHandler;
  };
  struct Tap {
    EventMask mask = 0;
    std::function<void(const Event&)> callback;
    bool enabled = true;
  };
  struct EntryArea {
    Rect rect;
    bool inside = false;
    std::shared_ptr<std::function<void()>> entered;
  };
  enum class Route { Input, Posted, PostedAfterTaps, ToPid };
  // Tells the areas the pointer came into (screen coordinates).
  void noteEntryAreas(Point screenPointer);

  // Fills in what the system adds to an event and moves the state it changes.
  void complete(Event& e, bool fromDevice, bool sessionState);
  void route(Event e, Route how);
  void toTaps(const Event& e);
  void runTap(int token, Event e);
  void toOwnApplication(const Event& e);
  // Runs the local monitors on an event of this program's and keeps what they let through.
  void toLocalMonitors(const Event& e);
  // A key the grab took: its turn at the local monitors comes on the main queue, oldest first.
  void toGrab(const Event& e);
  void scheduleGrabbedKeyTurn();
  bool focusedOn(WindowNumber window) const;
  void checkFocusRelease(std::uint64_t turn);
  void toGlobalMonitors(const Event& e);
  // Whether the event is over no window but the desktop's own.
  bool overBareDesktop(const Event& e);
  // The target process acts on the event: a click on one of its buttons presses it.
  void act(const Event& e);
  WindowNumber windowAt(Point p, int* ownerPid);
  AXElement elementAt(Point p);
  void disableTap(int token, EventType notice);
  std::string describe(const Event& e) const;

  // True when a running pick took the event.
  bool toWindowPick(const Event& e);

  SimDesktop& d_;
  mutable std::mutex m_;
  std::shared_ptr<std::function<void(const Event&)>> pick_;
  bool pointerGrabbedElsewhere_ = false;
  std::map<int, Monitor> monitors_;
  std::map<int, Tap> taps_;
  std::map<int, EntryArea> entryAreas_;
  std::map<int, Rect> wheelCatches_;  // screen coordinates
  struct PressCatch {
    std::uint32_t window = 0;
    Rect rect;  // screen coordinates
  };
  std::map<int, PressCatch> pressCatches_;
  std::map<int, std::shared_ptr<std::function<void(Point)>>> pointerFollowers_;
  int next_ = 1;
  Point pointer_{0, 0};
  bool associated_ = true;
  std::uint32_t buttons_ = 0;
  ModifierFlags modifiers_ = 0;
  double doubleClick_ = 0.5;
  double repeatDelay_ = 0.5;
  double repeatInterval_ = 0.083;
  bool natural_ = true;
  std::atomic<bool> gestures_{true}, preciseScrolling_{true};
  bool grabbed_ = false, keyboardGrabbedElsewhere_ = false;
  // The grabbed keys whose turn has not come, and the wait for a window's focus that keeps them.
  std::deque<Event> grabbedKeys_;
  struct FocusRelease {
    WindowNumber window = 0;
    double deadline = 0;
    std::uint64_t turn = 0;
  };
  std::optional<FocusRelease> focusRelease_;
  std::uint64_t focusReleaseTurns_ = 0;
  // Whether a grabbed key's turn runs now, and how many turns came inside it and wait for its end.
  bool handlingGrabbedKey_ = false;
  int deferredKeyTurns_ = 0;
  double tapTimeout_ = 1.0;
  // The last press, for click counts.
  double lastDownTime_ = -1;
  Point lastDownPoint_;
  int lastDownButton_ = -1;
  int lastClickCount_ = 0;
  AXElement pressedElement_;  // the element under the left button's press
  std::vector<Event> own_, others_;
};

}  // namespace platform::sim

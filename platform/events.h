// events.h: input events: global and local monitors by event mask, the listen-only event tap,
// the state of the pointer and the modifier keys, the user's input settings, and posting keyboard,
// mouse and scroll events (globally or to one process) and warping the pointer. Event types and
// masks carry the platform's numbers; key codes and modifier flags are those of keys.h. Event
// locations are given in both coordinate systems: `location` top left/y down as the event tap sees
// it, `screenLocation` bottom left/y up as the application framework's events give it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/keys.h"

namespace platform {

// Event types (the platform's numbers).
enum class EventType : std::uint32_t {
  Null = 0,
  LeftMouseDown = 1,
  LeftMouseUp = 2,
  RightMouseDown = 3,
  RightMouseUp = 4,
  MouseMoved = 5,
  LeftMouseDragged = 6,
  RightMouseDragged = 7,
  MouseEntered = 8,
  MouseExited = 9,
  KeyDown = 10,
  KeyUp = 11,
  FlagsChanged = 12,
  AppKitDefined = 13,
  SystemDefined = 14,
  ApplicationDefined = 15,
  Periodic = 16,
  CursorUpdate = 17,
  Rotate = 18,
  BeginGesture = 19,
  EndGesture = 20,
  ScrollWheel = 22,
  TabletPointer = 23,
  TabletProximity = 24,
  OtherMouseDown = 25,
  OtherMouseUp = 26,
  OtherMouseDragged = 27,
  Gesture = 29,
  Magnify = 30,
  Swipe = 31,
  SmartMagnify = 32,
  Pressure = 34,
  // Sent to a tap's callback when the system disabled the tap.
  TapDisabledByTimeout = 0xFFFFFFFE,
  TapDisabledByUserInput = 0xFFFFFFFF,
};

using EventMask = std::uint64_t;
constexpr EventMask eventMaskBit(EventType t) {
  return static_cast<std::uint32_t>(t) < 64 ? EventMask{1} << static_cast<std::uint32_t>(t) : 0;
}
inline constexpr EventMask kEventMaskAny = ~EventMask{0};

// Scroll and gesture phases (bits, the platform's numbers).
enum EventPhase : std::uint32_t {
  kEventPhaseNone = 0,
  kEventPhaseBegan = 1 << 0,
  kEventPhaseStationary = 1 << 1,
  kEventPhaseChanged = 1 << 2,
  kEventPhaseEnded = 1 << 3,
  kEventPhaseCancelled = 1 << 4,
  kEventPhaseMayBegin = 1 << 5,
};

// Mouse buttons: 0 left, 1 right, 2 and up other buttons.
// How long a keyboard given back once a window has the focus waits for that focus at most: a
// manager focuses the window it was asked to activate within a few frames even when loaded; past
// this the keys go to whoever has the focus rather than wait on a manager that will not. And how
// often the backends look at the focus meanwhile.
inline constexpr double kKeyboardFocusWaitLimit = 0.5;
inline constexpr double kKeyboardFocusWaitPoll = 0.015;

inline constexpr int kMouseButtonLeft = 0;
inline constexpr int kMouseButtonRight = 1;
inline constexpr int kMouseButtonCenter = 2;

struct Event {
  EventType type = EventType::Null;
  Point location;                  // accessibility coordinates (top left, y down)
  Point screenLocation;            // screen coordinates (bottom left, y up)
  std::uint32_t windowNumber = 0;  // the window under the event, 0 when none
  // Where in that window (origin its bottom left, y up); the screen location when no window.
  Point locationInWindow;
  // Whether that window is one of this program's own (the application framework then hands the
  // window object with the event).
  bool ownWindow = false;
  double timestamp = 0;  // seconds on the uptime clock, when the input was made (not when it was read)
  ModifierFlags modifierFlags = 0;
  std::uint16_t keyCode = 0;
  std::string characters;
  std::string charactersIgnoringModifiers;
  bool isARepeat = false;
  int clickCount = 0;
  int buttonNumber = 0;
  double deltaX = 0, deltaY = 0;  // pointer deltas (or coarse scroll lines)
  double scrollingDeltaX = 0, scrollingDeltaY = 0;
  bool hasPreciseScrollingDeltas = false;
  std::uint32_t phase = kEventPhaseNone;
  std::uint32_t momentumPhase = kEventPhaseNone;
  bool isDirectionInvertedFromDevice = false;
  // A trackpad's pinch (Magnify: the change of scale, positive opening) and rotation (Rotate:
  // degrees, positive anticlockwise); a swipe's direction is in deltaX/deltaY, one of them 1 or -1:
  // deltaX 1 to the left, -1 to the right, deltaY 1 up, -1 down (one Swipe event a gesture).
  double magnification = 0, rotation = 0;
  int targetPid = 0;                // the process that receives it (0 when unknown)
  std::int64_t sourceUserData = 0;  // set by a poster to recognise its own events

  bool isMouseButtonEvent() const;
  static Event keyboard(std::uint16_t keyCode, bool keyDown, ModifierFlags flags = 0);
  // A mouse event at `location` (top left); the button follows from the type unless given.
  static Event mouse(EventType type, Point location, int button = -1);
  // A scroll by lines (or pixels when `pixels`).
  static Event scroll(double deltaY, double deltaX = 0, bool pixels = false);
};

inline bool Event::isMouseButtonEvent() const {
  switch (type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp: return true;
    default: return false;
  }
}
inline Event Event::keyboard(std::uint16_t keyCode, bool keyDown, ModifierFlags flags) {
  Event e;
  e.type = keyDown ? EventType::KeyDown : EventType::KeyUp;
  e.keyCode = keyCode;
  e.modifierFlags = flags;
  return e;
}
inline Event Event::mouse(EventType type, Point location, int button) {
  Event e;
  e.type = type;
  e.location = location;
  if (button >= 0) {
    e.buttonNumber = button;
  } else if (type == EventType::RightMouseDown || type == EventType::RightMouseUp ||
             type == EventType::RightMouseDragged) {
    e.buttonNumber = kMouseButtonRight;
  } else if (type == EventType::OtherMouseDown || type == EventType::OtherMouseUp ||
             type == EventType::OtherMouseDragged) {
    e.buttonNumber = kMouseButtonCenter;
  }
  if (e.isMouseButtonEvent()) e.clickCount = 1;
  return e;
}
inline Event Event::scroll(double deltaY, double deltaX, bool pixels) {
  Event e;
  e.type = EventType::ScrollWheel;
  e.deltaY = deltaY;
  e.deltaX = deltaX;
  e.scrollingDeltaY = deltaY;
  e.scrollingDeltaX = deltaX;
  e.hasPreciseScrollingDeltas = pixels;
  return e;
}

// Where a posted event enters: the HID level (as from a device), the session, or after annotation.
enum class EventTapLocation { HID = 0, Session = 1, AnnotatedSession = 2 };
// The modifier state a posted event combines with: the private state of the posting process (the
// real keys held do not leak into it), the session's combined state or the hardware state.
enum class EventSourceState { Private = -1, CombinedSession = 0, HIDSystem = 1 };

class Events {
 public:
  virtual ~Events() = default;

  // ---- monitors (handlers run on the main queue); the token removes them
  // Global monitors see events sent to other applications; they cannot change them.
  virtual int addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) = 0;
  // Local monitors see events sent to this application before it handles them: the handler returns
  // the event to deliver (changed or not) or nothing to swallow it.
  virtual int addLocalMonitor(EventMask mask, std::function<std::optional<Event>(const Event&)> handler) = 0;
  virtual void removeMonitor(int token) = 0;

  // ---- pointer entry areas: `entered` hears, on the main queue, each time the pointer moved by a
  // device or a posted event comes into the rectangle (screen coordinates, edges included) from
  // outside it. Nothing is put on screen for it, so nothing at the spot loses a click and no panel,
  // dock or grab there hides it. The token removes the area.
  virtual int addPointerEntryArea(const Rect& screenRect, std::function<void()> entered) = 0;
  virtual void removePointerEntryArea(int token) = 0;

  // ---- the bare desktop's wheel in a rectangle (screen coordinates, edges included): while the
  // token lives, a wheel step with the pointer over the desktop itself there reaches this program's
  // global monitors and taps and nothing else, so the desktop's own wheel bindings (a window
  // manager's desktop switch) do not act on it a second time. Any window there (a dock, a panel, an
  // application's) keeps its wheel, and every other button goes where it went. The token ends it.
  virtual int catchDesktopWheel(const Rect& screenRect) = 0;
  virtual void releaseDesktopWheel(int token) = 0;

  // ---- a hidden window's place kept for the pointer: while the token lives, a window of this
  // program over `screenRect` (screen coordinates) that draws nothing, stacked where our window
  // `windowNumber` stands (hidden meanwhile), takes the presses, releases and wheel steps there.
  // They reach this program's local monitors as events in `windowNumber`, and no other program nor
  // a global monitor hears of them. The token ends it.
  virtual int catchPresses(std::uint32_t windowNumber, const Rect& screenRect) = 0;
  virtual void releasePresses(int token) = 0;

  // ---- the listen-only event tap: sees the events of `mask` session-wide and never alters them.
  // When the system disables it the callback receives an event of type TapDisabledByTimeout (or
  // ByUserInput); the owner re-enables it with enableTap. Returns a token, 0 when refused.
  virtual int createListenOnlyTap(EventMask mask, std::function<void(const Event&)> callback) = 0;
  virtual void enableTap(int token, bool enabled) = 0;
  virtual bool isTapEnabled(int token) = 0;
  virtual void removeTap(int token) = 0;

  // ---- state
  virtual Point pointerLocation() = 0;               // top left, y down
  virtual Point mouseLocation() = 0;                 // bottom left, y up
  virtual std::uint32_t pressedMouseButtons() = 0;   // bit n: button n held
  virtual ModifierFlags currentModifierFlags() = 0;  // with the left/right bits
  virtual double doubleClickInterval() = 0;
  virtual double keyRepeatDelay() = 0;
  virtual double keyRepeatInterval() = 0;
  // True when scrolling follows the fingers ("natural" direction).
  virtual bool naturalScrolling() = 0;
  // Whether the desktop reports a trackpad's gestures over this program's own windows: pinches
  // (Magnify), rotations (Rotate) and swipes (Swipe).
  virtual bool reportsTrackpadGestures() = 0;
  // Whether it reports a trackpad's precise (pixel) scrolling with momentum, not wheel steps.
  virtual bool reportsPreciseScrolling() = 0;

  // ---- posting; events are logged and acted on as real input (a posted symbolic hot key's key
  // switches the space, a click on a button presses it).
  virtual void post(const Event& event, EventTapLocation tap = EventTapLocation::HID,
                    EventSourceState source = EventSourceState::CombinedSession) = 0;
  virtual void postToPid(int pid, const Event& event, EventSourceState source = EventSourceState::Private) = 0;
  // Moves the pointer (top left coordinates) without generating a mouse-moved event.
  virtual void warpPointer(Point location) = 0;
  // Whether the pointer follows the mouse; false freezes it (used around warps).
  virtual void associateMouseAndCursor(bool connected) = 0;

  // ---- pointing at a window: the pointer (as a crosshair) and the keyboard are taken from every
  // other application until the pick ends, so the click that picks reaches no one. `done` hears on
  // the main queue, once: the left-button release (type LeftMouseUp, carrying the application
  // window under the pointer in `windowNumber`, 0 over none, and `ownWindow`), or Escape (a KeyDown
  // of key 53). False when the pointer cannot be taken (another program holds it) or a pick runs.
  virtual bool beginWindowPick(std::function<void(const Event&)> done) = 0;
  // Gives the pointer and the keyboard back; `done` is not called. Nothing when no pick runs.
  virtual void endWindowPick() = 0;
  // ---- the whole keyboard, for a panel that must hear every key from the moment it is asked for,
  // before any window of it has the keyboard focus (a switcher held open by its modifiers). While
  // taken, no other program and no window manager binding sees a key: every key press, key release
  // and modifier change that is no registered hot key goes to this program as key events (local
  // monitors first, then its focused window), registered hot keys still fire. False when another
  // program holds the keyboard. Taking it twice is harmless; giving it back when not taken too.
  virtual bool grabKeyboard() = 0;
  // The same asked without waiting for the answer, for a caller whose next requests must not wait
  // behind it (a window's move after a hot key): keyboardGrabbed and the next grabKeyboard wait for
  // it and tell whether it was given (a refusal logged as grabKeyboard's). Nothing when taken.
  virtual void grabKeyboardAhead() = 0;
  virtual void ungrabKeyboard() = 0;
  // Gives the keyboard back once window `windowNumber` has the input focus, for a panel that has
  // switched to it: the window manager focuses it late, and keys given back sooner would reach the
  // window left. Until then (at most half a second, then to whoever has the focus) the keys stay
  // taken: the presses that reached the grab but no local monitor yet, and those typed meanwhile, go
  // to no monitor and are typed again in order at the end, before any key typed afterwards, as
  // ungrabKeyboardTyping types them. Window 0: at once. While it waits the keyboard counts as given
  // back (keyboardGrabbed is false) and registered hot keys still fire; taking the keyboard again or
  // giving it back ends the wait first. Not taken: nothing.
  virtual void ungrabKeyboardOnceFocused(std::uint32_t windowNumber) = 0;
  virtual bool keyboardGrabbed() = 0;
  // Gives the keyboard back and types `keys` (key downs, each pressed and released), then the
  // presses that reached the grab but no local monitor yet, to whoever has the keyboard then: all
  // of them before any key typed afterwards. Not taken: `keys` are typed all the same.
  virtual void ungrabKeyboardTyping(const std::vector<Event>& keys) = 0;
};

}  // namespace platform

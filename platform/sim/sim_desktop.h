// sim_desktop.h: the simulated desktop, a deterministic in-process stand-in for the window server,
// the accessibility interface and the displays, on the virtual runtime. Tests build a scene
// (displays, Dock, applications with windows and element trees, behaviour profiles, spaces), install
// backend() and drive the real code against it; every change lands in log() with its virtual time.
//
// Coordinates: display frames are given in screen coordinates (bottom left, y up) as ScreenInfo has
// them; window frames and element frames in accessibility coordinates (top left, y down).
//
// The other areas (workspace, events, hot keys, Dock facilities beyond its geometry, user-interface
// services, scripts, permissions) live in their own files of this folder, hold a SimDesktop& and
// are attached in attachAreas() (sim_areas.cpp). They reach the process model through apps(),
// app(pid), the mutators below and onChange().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessibility.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/sim/sim_log.h"
#include "platform/system_info.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace platform {
class VirtualRuntime;
}

namespace platform::sim {

// How an application answers accessibility calls.
struct Behaviour {
  // Sizes are clamped into [minSize, maxSize] (a zero component: no limit).
  Size minSize{0, 0};
  Size maxSize{0, 0};
  // Sizes snap down to base + k * increment (terminal cells); zero: no snapping.
  Size sizeIncrement{0, 0};
  // Writes of "AXPosition" / "AXSize" answer `refusalError` and change nothing.
  bool refusePosition = false;
  bool refuseSize = false;
  AXError refusalError = AXError::CannotComplete;
  // "AXSize" is not settable; writes succeed and change nothing (as such applications answer).
  bool resizable = true;
  // Seconds the application takes to answer; a call whose element's messaging time-out is shorter
  // answers CannotComplete without effect. noAnswer: never answers.
  double answerDelay = 0;
  bool noAnswer = false;
  // The application quits right after its n-th successful write or action (counting from 1);
  // 0: never. Later calls on its elements answer InvalidUIElement.
  int dieAfterWrites = 0;
  // While the application's "AXEnhancedUserInterface" is true, frame writes succeed but are lost.
  bool ignoreWritesWhileEnhancedUI = false;
  // Observer adds of these notifications fail with CannotComplete (each add on its own).
  std::set<std::string> failingNotifications;
  // Activation requests are refused.
  bool refuseActivation = false;
  bool operator==(const Behaviour&) const = default;
};

struct Display {
  std::uint32_t displayId = 0;
  std::string uuid;
  Rect frame;  // screen coordinates
  double backingScale = 1;
  double refreshRate = 60;
  std::string name;
};

struct Space {
  SpaceId id = 0;
  int type = kCGSSpaceTypeUser;
  std::string uuid;
  // Full-screen (type 1) and tiled (type 4) spaces: their windows and owners.
  std::vector<WindowNumber> fullScreenWindows;
  std::vector<int> fullScreenPids;
};

// The spaces of one display (or of all displays when they share spaces: displayUuid "Main").
struct DisplaySpaces {
  std::string displayUuid;
  std::vector<Space> spaces;
  std::size_t current = 0;
};

struct Window {
  WindowNumber number = 0;
  int pid = 0;
  std::string title;
  Rect frame;                        // accessibility coordinates
  std::optional<Rect> serverBounds;  // what the server reports when it differs from the list
  std::optional<Rect> screenRect;    // the on-screen rectangle when it differs (Stage Manager strip)
  int layer = 0;
  int level = 0;
  // Kept in front of the other windows of its layer, as a person keeps a window on top: its layer
  // and level stay those of its kind.
  bool keptAbove = false;
  double alpha = 1;
  bool minimized = false;
  bool fullScreen = false;
  bool desktopElement = false;  // excluded by kCGWindowListExcludeDesktopElements
  bool onAllSpaces = false;
  bool hasAXElement = true;  // false: a window the application does not expose
  // false: the window never becomes main or focused (a clock or a panel that asks for no keys): a
  // raise puts it in front and the focus stays where it was; "AXMain" and "AXFocused" are not
  // settable on it.
  bool takesFocus = true;
  WindowNumber movementParent = 0;
  std::vector<WindowNumber> attached;  // sheets, drawers, child windows
  std::set<SpaceId> spaces;
  std::optional<QSize> imagePixelSize;  // the synthetic image's size; default frame x backing scale
  std::uint64_t drawings = 0;           // times the application drew in it (its picture's colour moves on)
  // Images taken of it: captures, composites it is part of, held screen areas whose pixels were taken.
  std::uint64_t imageReads = 0;
  int blurRadius = 0;
  AXElement element;  // the window's accessibility element
  AXElement closeButton, minimizeButton, zoomButton, fullScreenButton, titleElement;
};

struct App {
  int pid = 0;
  std::string name;
  std::string bundleIdentifier;
  std::string bundlePath;
  std::string executablePath;
  ActivationPolicy activationPolicy = ActivationPolicy::Regular;
  bool hidden = false;
  bool terminated = false;
  double launchDate = 0;
  Behaviour behaviour;
  AXElement element;
  AXElement menuBar;
  bool enhancedUserInterface = false;
  std::vector<WindowNumber> windows;  // the application's window order, front first
  AXElement focusedWindow;
  int writes = 0;  // successful writes and actions so far
};

// A node of an application's element tree.
struct Element {
  AXElement handle;
  std::string role, subrole;
  AXElement parent;
  std::vector<AXElement> children;
  WindowNumber window = 0;  // the window it belongs to (the window element itself included)
  bool isWindow = false;
  // For elements inside a window: relative to the window's origin (they move with it); for others
  // (menu-bar items, Dock items): accessibility coordinates.
  Rect frame;
  std::map<std::string, AXValue> attributes;  // static attributes ("AXTitle", ...)
  std::set<std::string> settable;
  std::vector<std::string> actions;
  bool valid = true;
  std::function<AXError()> onPress;  // what "AXPress" / "AXPick" do; nullptr: nothing
  // Handlers of further actions ("AXAddToStage", "AXShowMenu", ...), answered in place of success.
  std::map<std::string, std::function<AXError()>> actionHandlers;
};

struct WindowSpec {
  std::string title;
  Rect frame;  // accessibility coordinates
  bool minimized = false;
  int layer = 0;
  int level = 0;
  bool hasAXElement = true;
  bool takesFocus = true;
  bool keptAbove = false;
};

struct AppSpec {
  std::string name;
  std::string bundleIdentifier;  // default "com.example." + name
  std::string bundlePath;        // default "/Applications/" + name + ".app"
  ActivationPolicy activationPolicy = ActivationPolicy::Regular;
  Behaviour behaviour;
  std::vector<WindowSpec> windows;  // front first
};

// A menu item of a simulated menu bar.
struct MenuItemSpec {
  std::string title;
  std::string cmdChar;  // key equivalent character ("" none)
  int cmdVirtualKey = -1;
  int cmdModifiers = 0;  // the menu item's modifier code (0: Command only)
  int cmdGlyph = 0;
  std::string markChar;  // "✓" when checked
  bool enabled = true;
  bool alternate = false;  // an alternate of the previous item
  std::vector<MenuItemSpec> submenu;
};
struct MenuSpec {
  std::string title;
  std::vector<MenuItemSpec> items;
};

enum class ChangeKind {
  AppLaunched,
  AppTerminated,
  AppActivated,
  AppDeactivated,
  AppHidden,
  AppUnhidden,
  SpaceChanged,
  ScreensChanged,
  WindowCreated,
  WindowClosed,
  WindowRaised,  // a window came to the front of the stack (raiseWindow)
};

class SimAccessibility;
class SimWindowServer;
class SimScreens;
class SimSystemInfo;

class SimDesktop {
 public:
  // Well-known processes present from the start.
  static constexpr int kOwnPid = 100;  // this program (Zentile)
  static constexpr int kFinderPid = 101;
  static constexpr int kDockPid = 102;
  static constexpr int kWindowManagerPid = 103;  // the system window manager (Stage Manager)
  static constexpr int kFirstAppPid = 501;

  SimDesktop();
  ~SimDesktop();
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // The areas to install with platform::installBackend.
  Backend backend() const;
  SimLog& log() { return log_; }
  // Routes the runtime's sleeps and waits into the log.
  void hookRuntime(VirtualRuntime& runtime) { log_.hook(runtime); }

  // ---- displays and Dock
  // Adds a display; the first is the primary. Frame in screen coordinates.
  std::uint32_t addDisplay(Rect frame, double backingScale = 1, std::string name = {});
  // Adds a display by its top-left frame (accessibility coordinates) relative to the primary.
  std::uint32_t addDisplayTopLeft(Rect frame, double backingScale = 1);
  void removeDisplay(std::uint32_t displayId);
  std::vector<Display> displays() const;
  void setSeparateSpaces(bool separate);
  bool separateSpaces() const;
  // Where the primary display's top left lies for our own widgets (zero unless a test moves it, as
  // an X root does when a taller monitor stands beside the primary).
  void setPrimaryWidgetOrigin(Point origin);
  Point primaryWidgetOrigin() const;
  // The Dock sits on the primary display; auto-hide keeps only a thin strip out of the visible frame.
  void setDockOrientation(DockOrientation side);
  DockOrientation dockOrientation() const;
  void setDockAutoHide(bool autoHide);  // changes visible frames at once (callers add their delay)
  bool dockAutoHide() const;
  void setDockThickness(double points);
  void setMenuBarHeight(double points);
  double menuBarHeight() const;
  // The Dock's rectangle in accessibility coordinates (zero when there is no display).
  // `shown`: the rectangle of the Dock showing, also while it hides automatically.
  Rect dockRect(bool shown = false) const;
  std::vector<ScreenInfo> screenInfos() const;
  // Screen-coordinate <-> accessibility-coordinate conversion against the primary display.
  Rect toTopLeft(const Rect& screenRect) const;
  Rect toScreen(const Rect& topLeftRect) const;
  // Index of the display holding most of a top-left rectangle (its centre when none), -1 none.
  int displayIndexFor(const Rect& topLeftRect) const;
  // Which display is the main screen (key window's); -1: the display of the frontmost window.
  void setMainDisplayIndex(int index);

  // ---- applications and windows
  int addApp(const AppSpec& spec);
  WindowNumber addWindow(int pid, const WindowSpec& spec);
  // A sheet attached to `parent` (an element child of the window and an associated window).
  WindowNumber addSheet(WindowNumber parent, Size size);
  // A child window moving with `parent` (movement parent, associated window).
  WindowNumber addChildWindow(WindowNumber parent, const WindowSpec& spec);
  // A tab group in the window's content with one radio button per title.
  AXElement addTabGroup(WindowNumber window, const std::vector<std::string>& titles);
  // A generic element under `parent` (frame in accessibility coordinates).
  AXElement addElement(const AXElement& parent, const std::string& role, Rect frame,
                       std::map<std::string, AXValue> attributes = {}, std::vector<std::string> actions = {});
  void setMenuBar(int pid, const std::vector<MenuSpec>& menus);
  // An open menu shows its item at `frame` (accessibility coordinates): the item answers its
  // position and is found by hit tests of the front application's menus until the menu bar is set
  // again. Call from an action handler to open a menu when it is picked. With `onScreen` false the
  // item only answers its position (a menu laid out that never comes on screen).
  void showMenuItem(const AXElement& item, Rect frame, bool onScreen = true);
  // Gives an element (window or other) an action and what performing it does; the handler runs
  // with the desktop locked and may call the desktop's mutators.
  void setActionHandler(const AXElement& element, const std::string& action, std::function<AXError()> handler);
  // The closed window's element becomes invalid; "AXUIElementDestroyed" is sent.
  void closeWindow(WindowNumber window);
  // The application quits: its elements become invalid, its windows go.
  void terminateApp(int pid);
  // An application none of whose windows takes the focus is not made frontmost (as an X11
  // application is frontmost only through its focused window).
  bool activateApp(int pid);
  void setAppHidden(int pid, bool hidden);
  // Focus within the application (its main and focused window), without activating it.
  void focusWindow(WindowNumber window);
  void raiseWindow(WindowNumber window);
  void setMinimized(WindowNumber window, bool minimized);
  // Moves the window directly (a user drag), without the behaviour profile or the write log.
  void setWindowFrame(WindowNumber window, const Rect& frame);
  // The application renames the window (its title and its title bar's text).
  void setWindowTitle(WindowNumber window, const std::string& title);
  // The application draws in the window: its picture changes.
  void drawInWindow(WindowNumber window);
  void setBehaviour(int pid, const Behaviour& behaviour);

  std::vector<App> apps() const;
  std::optional<App> app(int pid) const;
  std::optional<App> appByName(const std::string& name) const;
  int frontmostPid() const;
  std::optional<Window> window(WindowNumber number) const;
  // All windows front to back (the window server's stack).
  std::vector<Window> stack() const;
  // Windows of one application, front first.
  std::vector<WindowNumber> windowsOf(int pid) const;
  // Direct edits of a window's server-side facts.
  void editWindow(WindowNumber number, const std::function<void(Window&)>& edit);
  // Direct edit of an element (attributes, children, valid), for processes the tests model
  // themselves, such as the window manager's Stage Manager strip.
  void editElement(const AXElement& handle, const std::function<void(Element&)>& edit);
  std::optional<Element> element(const AXElement& handle) const;
  AXElement windowElement(WindowNumber number) const;
  AXElement appElement(int pid) const;

  // ---- spaces
  // Adds a space to a display (index in displays(); ignored with shared spaces) and returns its id.
  SpaceId addSpace(int displayIndex, int type = kCGSSpaceTypeUser);
  // Adds a full-screen space (type 1) holding `window`, which moves to it, and returns its id.
  SpaceId addFullScreenSpace(int displayIndex, WindowNumber window);
  std::vector<DisplaySpaces> spaces() const;
  SpaceId currentSpace(int displayIndex) const;
  // Starts a switch to the space at `spaceIndex` of the display; it is in progress (current spaces
  // report one more id) for switchDuration() seconds of virtual time.
  bool switchToSpace(int displayIndex, std::size_t spaceIndex);
  // The same for one set of spaces by its place in the server's list.
  bool switchSpaceSet(std::size_t set, std::size_t spaceIndex);
  bool spaceSwitchInProgress() const;
  void setSpaceSwitchDuration(double seconds);
  void moveWindowToSpace(WindowNumber window, SpaceId space);
  // Acts on a symbolic hot key as if its keys were typed: 79/81 one space left/right on the main
  // display, 118 + n - 1 desktop n. False when it is disabled or does nothing.
  bool postSymbolicHotKey(int hotKey);
  // A key press reaching the system: runs the symbolic hot key bound to it, if any; true if consumed.
  bool postKey(std::uint16_t keyCode, ModifierFlags flags);

  // Symbolic hot keys (the defaults: 79 and 81 on Control-Left/Right, enabled; 118-133 Control-1
  // to Control-0 and unbound, disabled).
  struct SymbolicHotKey {
    bool enabled = false;
    SymbolicHotKeyValue value;
  };
  std::map<int, SymbolicHotKey> symbolicHotKeys() const;

  // ---- facts
  void setSystemVersion(SystemVersion v);
  SystemVersion systemVersion() const;
  void setScreenRecordingAllowed(bool allowed);
  bool screenRecordingAllowed() const;
  // Whether window images hold covered parts too (as with a compositing manager; on by default).
  void setWindowImagesKeptWhole(bool whole);
  bool windowImagesKeptWhole() const;
  void setTrusted(bool trusted);
  bool trusted() const;
  void setIncreaseContrast(bool on);
  bool increaseContrast() const;

  // ---- changes
  // Called (on the calling thread, outside the desktop's lock) after each model change.
  int onChange(std::function<void(ChangeKind, int pid)> handler);
  void removeOnChange(int token);

  // Sends an accessibility notification to the observers registered for it on `element` or on its
  // application's element; delivered on the main queue and logged.
  void postAXNotification(const AXElement& element, const std::string& notification);

  // Runs before every accessibility call into the process answers (outside the desktop's lock),
  // so that a process modelled on virtual time can catch up with it first; nullptr removes it.
  void setAnswerHook(int pid, std::function<void()> hook);
  void runAnswerHook(int pid) const;

  // For the area implementations.
  std::recursive_mutex& mutex() const { return m_; }
  SimAccessibility& accessibilityArea() { return *ax_; }
  SimWindowServer& windowServerArea() { return *ws_; }
  // Keeps an area object alive as long as the desktop.
  template <typename T>
  T* keep(std::shared_ptr<T> area) {
    kept_.push_back(area);
    return area.get();
  }
  // Mutable access to the backend areas, for attachAreas().
  Backend& areas() { return areas_; }

 private:
  friend class SimAccessibility;
  friend class SimWindowServer;
  friend class SimScreens;
  friend class SimSystemInfo;

  // sim_areas.cpp: first the areas the desktop itself calls, then, once the system's processes are
  // there, the further ones.
  void attachCoreAreas();
  void attachAreas();
  void notifyChange(ChangeKind kind, int pid);
  AXElement newElement(int pid, Element e);
  void buildWindowElements(Window& w);
  void invalidateElementTree(const AXElement& root);
  std::string describe(const AXElement& e) const;
  std::string describeWindow(const Window& w) const;
  Window* findWindow(WindowNumber n);
  const Window* findWindow(WindowNumber n) const;
  App* findApp(int pid);
  const App* findApp(int pid) const;
  Element* findElement(const AXElement& e);
  const Element* findElement(const AXElement& e) const;
  bool windowVisible(const Window& w) const;
  bool onCurrentSpace(const Window& w) const;
  void placeOnCurrentSpace(Window& w);
  std::size_t spaceSetIndexForDisplay(int displayIndex) const;
  int mainDisplayIndexLocked() const;
  void addSystemProcesses();
  void addMenuItems(int pid, const AXElement& parent, const std::vector<MenuItemSpec>& items);
  std::uint32_t addDisplayLocked(Rect frame, double scale, std::string name);
  void ensureSpacesForDisplays();
  void screensChanged();

  mutable std::recursive_mutex m_;
  // A field read or written under the desktop's lock.
  template <class T>
  T lockedRead(const T& field) const {
    std::lock_guard<std::recursive_mutex> lock(m_);
    return field;
  }
  template <class T, class V>
  void lockedWrite(T& field, V&& value) {
    std::lock_guard<std::recursive_mutex> lock(m_);
    field = std::forward<V>(value);
  }
  SimLog log_;
  std::vector<Display> displays_;
  bool separateSpaces_ = true;
  Point primaryWidgetOrigin_{};
  DockOrientation dockSide_ = DockOrientation::Bottom;
  bool dockAutoHide_ = false;
  double dockThickness_ = 70;
  double menuBarHeight_ = 25;
  std::vector<AXElement> shownMenuItems_;
  int mainDisplayIndex_ = -1;
  std::map<int, App> apps_;
  std::vector<int> appOrder_;
  int nextPid_ = kFirstAppPid;
  int frontmostPid_ = 0;
  std::map<WindowNumber, Window> windows_;
  std::vector<WindowNumber> stack_;  // front to back
  WindowNumber nextWindow_ = 1001;
  std::map<std::uint64_t, Element> elements_;
  std::uint64_t nextElement_ = 1;
  AXElement systemWide_;
  std::vector<DisplaySpaces> spaces_;
  SpaceId nextSpace_ = 1;
  std::uint32_t nextDisplayId_ = 1;
  std::vector<SpaceId> switchingFrom_;  // the old ids while a switch is in progress
  int switchGeneration_ = 0;
  double switchDuration_ = 0.3;
  SystemVersion version_;
  bool screenRecording_ = true;
  bool windowImagesWhole_ = true;
  bool trusted_ = true;
  bool increaseContrast_ = false;
  bool cursorHidden_ = false;
  bool cursorObscured_ = false;  // hidden until the next movement of the mouse
  std::map<int, SymbolicHotKey> symbolic_;
  std::map<int, std::function<void(ChangeKind, int)>> changeHandlers_;
  std::map<int, std::function<void()>> answerHooks_;
  int nextToken_ = 1;

  // Made and kept alive by attachCoreAreas(), like the further areas.
  SimAccessibility* ax_ = nullptr;
  SimWindowServer* ws_ = nullptr;
  SimScreens* screens_ = nullptr;
  SimSystemInfo* systemInfo_ = nullptr;
  Backend areas_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace platform::sim

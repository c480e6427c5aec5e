// x11_services.h: the platform areas X11 has little or nothing of. There is no Dock, Stage Manager
// or Mission Control (the calls answer as with the feature off: failure, nothing changed), no
// AppleScript or workflows (they fail with "not available on this system"), accessibility is
// trusted and screen recording allowed. Child processes, login items (XDG autostart), the beep,
// the keyboard controls and the layouts are real. Modal alerts, notices, file panels and the status
// item are drawn by the user-interface layer, which lends them through UiPresenter; where the
// status item finds a place (a tray) is followed here.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/dock.h"
#include "platform/permissions.h"
#include "platform/scripts.h"
#include "platform/system_info.h"
#include "platform/ui_services.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

// The script error every AppleScript and workflow call answers here.
inline constexpr const char* kNotAvailableMessage = "not available on this system";

class X11Dock : public Dock {
 public:
  bool present() override { return false; }
  DockOrientation orientation() override { return DockOrientation::Bottom; }
  DockPinning pinning() override { return DockPinning::Middle; }
  bool autoHideEnabled() override { return false; }
  bool setAutoHideEnabled(bool) override { return false; }
  Rect dockRect() override { return Rect(); }
  Rect shownDockRect() override { return Rect(); }
  DockCornerSetting exposeCornerAction(ScreenCorner) override { return {}; }
  bool setExposeCornerAction(ScreenCorner, const DockCornerSetting&) override { return false; }
  bool sendNotification(const std::string&) override { return false; }
  bool missionControlAvailable() override { return false; }
  bool stageManagerAvailable() override { return false; }
  bool missionControlActive() override { return false; }
  bool stageManagerEnabled() override { return false; }
  bool stageManagerStripHidden() override { return false; }
  int addObserver(DockNotification, std::function<void()>) override { return ++nextToken_; }
  void removeObserver(int) override {}

 private:
  int nextToken_ = 0;
};

class X11Permissions : public Permissions {
 public:
  bool accessibilityTrusted(bool) override { return true; }
  bool screenRecordingPreflight() override { return true; }
  bool requestScreenRecording() override { return true; }
  bool probeScreenRecording() override { return true; }
  // No Apple events are ever sent, so none is refused; the scripts themselves report that they
  // cannot run.
  AppleEventsPermission appleEventsPermission(const std::string&, bool) override {
    return AppleEventsPermission::Granted;
  }
  bool openPrivacySettings(PrivacyPane) override { return false; }
};

class X11SystemInfo : public SystemInfo {
 public:
  SystemVersion systemVersion() const override { return SystemVersion{13, 0, 0}; }
  std::string bundleIdentifier() const override;
  std::string bundlePath() const override;
  std::string processName() const override;
  int processIdentifier() const override;
};

class X11Scripts : public Scripts {
 public:
  bool appleScriptAvailable() const override { return false; }
  ScriptResult compileAppleScript(const std::string& source) override;
  ScriptResult runAppleScript(const std::string& source) override;
  ScriptResult runAppleScriptFile(const std::string& path) override;
  // A workflow here is an executable file the user chose, named by an absolute path: it runs by
  // argument vector (never through a shell, never looked up in the search path) with the inputs as
  // its arguments; a non-zero exit status fails with its error output, and a path that is not
  // absolute or not an executable file fails with a message that says so. A workflow still running
  // when the program ends is left running: the program does not wait for it.
  void runWorkflow(const std::string& path, const std::vector<std::string>& inputFiles,
                   std::function<void(const WorkflowResult&)> completion) override;
  void runProcess(const std::vector<std::string>& arguments,
                  std::function<void(const ProcessResult&)> completion) override;
  std::vector<std::string> loginItems() override;
  bool addLoginItem(const std::string& path) override;
  bool removeLoginItem(const std::string& path) override;
};

// Runs a child to its end, collecting its output (blocking; the scripts area calls it on a global
// queue). A program named with a slash is started as that very file, a bare name is looked up in
// the search path. `started` is false when the program could not be started. When the program
// ends while the child runs, the wait stops (the child is left running) and the result says
// nothing about its end.
ProcessResult runChildProcess(const std::vector<std::string>& arguments);

// Starts the program file at the absolute path `program` apart from this process (it is not this
// process's child, so nobody waits for it), with `arguments`, in `workingDirectory` (empty: this
// process's), and with `inherited` (-1: none) open in it under the number the environment variable
// ZENTILE_PEER_LINK_FD names. Its process id once it runs the program; 0, with `error`, when the
// path is not absolute or the program could not be started.
int startDetachedProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, int inherited, std::string* error);

// What the user-interface layer lends for the services only it can draw. Unset members answer as a
// user who dismisses at once would: the default button, a cancelled panel, an item that shows nothing.
struct UiPresenter {
  std::function<AlertResponse(const AlertRequest&)> alert;
  std::function<std::optional<std::vector<std::string>>(const OpenPanelRequest&)> openPanel;
  std::function<std::optional<std::string>(const SavePanelRequest&)> savePanel;
  std::function<std::shared_ptr<StatusItem>()> statusItem;
  std::function<void(const AlertRequest&)> notice;
};

class X11UiServices : public UiServices {
 public:
  // With `x`, the keyboard left by one of our own windows finds the manager's active one.
  explicit X11UiServices(Connection& connection, const Context* x = nullptr) : c_(connection), x_(x) {}
  void setPresenter(UiPresenter presenter) { presenter_ = std::move(presenter); }
  // Where given, whether a compositing manager runs is the window server's answer, which follows the
  // manager's selection from its notices: asked at each opening of a panel, it costs no round trip
  // (which would wait behind whatever the server is still doing for us).
  void setCompositorSource(std::function<bool()> composited) { composited_ = std::move(composited); }
  // Where given, who tells of a compositing manager's start and end (the window server, from the
  // same notices); without one the translucency observers hear nothing.
  using CompositorWatch = std::function<int(std::function<void()>)>;
  void setCompositorWatch(CompositorWatch add, std::function<void(int)> remove) {
    addCompositorObserver_ = std::move(add);
    removeCompositorObserver_ = std::move(remove);
  }

  void beep() override;
  std::shared_ptr<Sound> loadSound(const std::string& path) override;
  AlertResponse runModalAlert(const AlertRequest& request) override;
  void showNotice(const AlertRequest& request) override;
  std::optional<std::vector<std::string>> runOpenPanel(const OpenPanelRequest& request) override;
  std::optional<std::string> runSavePanel(const SavePanelRequest& request) override;
  std::shared_ptr<StatusItem> createStatusItem() override;
  // Owner changes of the screen's tray selection (_NET_SYSTEM_TRAY_S<n>), heard through XFixes from
  // the first observer on (x11_tray_watch.cpp); nothing is told where the server lacks XFixes.
  int addStatusItemPlaceObserver(std::function<void()> handler) override;
  void removeStatusItemPlaceObserver(int token) override;
  // Owner changes of the drag and clipboard selections, counted through XFixes from the first call.
  long dragPasteboardChangeCount() override;
  Appearance appearance() override { return {}; }
  AccessibilityDisplayOptions accessibilityDisplayOptions() override { return {}; }
  int addAppearanceObserver(std::function<void()>) override { return ++nextToken_; }
  void removeAppearanceObserver(int) override {}
  // A compositing manager owns the screen's _NET_WM_CM_S<n> selection.
  bool translucentWindowsAvailable() override;
  int addTranslucencyObserver(std::function<void()> handler) override {
    return addCompositorObserver_ && handler ? addCompositorObserver_(std::move(handler)) : 0;
  }
  void removeTranslucencyObserver(int token) override {
    if (removeCompositorObserver_ && token) removeCompositorObserver_(token);
  }
  void prepareCutOutWindow(std::uint32_t windowNumber) override;
  // _NET_WM_WINDOW_TYPE_UTILITY or _NOTIFICATION first among the window's types, and the states
  // _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER: written on an unmapped window, asked of the manager
  // on a mapped one. A window written unmapped is looked at again once the manager has taken it:
  // states it dropped on a late withdrawal are asked for then.
  void markOwnPanelWindow(std::uint32_t windowNumber, bool notification) override;
  // The picture as the window's background pixmap, on the toolkit's connection (the backend's own
  // where none): the server paints it into the window as it maps, before the expose goes out
  // (x11_window_picture.cpp).
  void setOwnWindowPicture(std::uint32_t windowNumber, const QImage& picture) override;
  // Over a shared-memory segment attached on that connection, when its server makes pixmaps over
  // one: the picture's pixmap is then the segment itself.
  QImage ownWindowPictureCanvas(const QSize& size, QImage::Format format) override;
  // The kept copy is a plain pixmap the server copies the canvas's pixmap into.
  void setOwnWindowPictureKept(std::uint32_t windowNumber, const QImage& picture) override;
  // Detached on the connection that attached it, once no image of it is left.
  void releaseOwnWindowPictureCanvas() override;
  // Placed and mapped on the toolkit's connection (the backend's own where none), then waited for.
  void mapOwnWindowAhead(std::uint32_t windowNumber, const QRect& frame) override;
  void placeOwnWindowBelow(std::uint32_t windowNumber, std::uint32_t above) override;
  // The window's input shape (XFixes), on the toolkit's connection (the backend's own where none).
  void setOwnWindowInputRegion(std::uint32_t windowNumber, const std::vector<QRect>& region) override;
  void whenManagerHasWindow(std::uint32_t windowNumber, std::function<void()> handler) override;
  bool mouseKeysEnabled() override;
  bool stickyKeysEnabled() override;
  int functionKeyUsageType() override { return 0; }
  bool reportsFunctionKey() override { return false; }
  std::vector<InputSource> inputSources() override;
  InputSource currentInputSource() override;
  bool selectInputSource(const std::string& identifier) override;
  bool setKeyboardViewerVisible(bool) override { return false; }
  // The window manager draws the key look on the active window (_NET_ACTIVE_WINDOW); without a
  // manager that names one, the input focus decides (x11_key_appearance.cpp).
  bool ownWindowHasKeyAppearance(std::uint32_t windowNumber) override;
  bool acquireOwnWindowKeyAppearance(std::uint32_t windowNumber) override;
  void ownWindowLeftKeyboard(std::uint32_t windowNumber) override;
  // Its map state viewable (every ancestor mapped) and its size over 1 x 1.
  bool ownWindowShown(std::uint32_t windowNumber) override;

 private:
  void askSkipStates(std::uint32_t windowNumber);
  // Polls a panel written unmapped until the manager has taken it, then asks again for any skip
  // state it lacks; gives up after `triesLeft` looks.
  void followMarkedPanel(std::uint32_t windowNumber, int triesLeft);
  void followUntilManaged(std::uint32_t windowNumber, int triesLeft, std::function<void()> handler);
  // The window shown by the manager: a Normal WM_STATE on a viewable window (after any withdrawal
  // it still owed); nullopt when the window is gone or shown past the manager.
  std::optional<bool> managedWindowShown(std::uint32_t windowNumber);

  void handBackKeyboard(std::uint32_t windowNumber);
  // The topmost client of the current desktop that is not ours, shown, of the normal or dialog
  // type and taking the focus; none without the context.
  xcb_window_t frontmostPersonsWindow();

  void givePicture(std::uint32_t windowNumber, const QImage& picture, bool kept);

  Connection& c_;
  const Context* x_ = nullptr;
  std::function<bool()> composited_;
  CompositorWatch addCompositorObserver_;
  std::function<void(int)> removeCompositorObserver_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  UiPresenter presenter_;
  int nextToken_ = 0;
  bool watchingSelections_ = false;
  long selectionChanges_ = 0;
  bool watchingTray_ = false;
  std::map<int, std::function<void()>> trayObservers_;
  int nextTrayObserver_ = 0;
};

}  // namespace platform::x11

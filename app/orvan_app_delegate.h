// orvan_app_delegate.h: OrvanAppDelegate, Zentile's application delegate and hub. This part holds
// its start-up (from the end of launching to Model::orvanLaunched: process facts, the settings
// application's domain, the permissions, the status item, the wake-up of every feature controller,
// its tables, timers and hot keys, the accessibility observers, the workspace and settings-
// application observers, the mouse monitors and the event tap), the monitors' and the tap's
// handlers, and what it answers after start-up: activation, resignation, screen changes, reopening
// and termination. composition/main.cpp makes exactly one; the handlers run on the main thread.
// One class in parts: OrvanAppDelegate's members are defined in orvan_app_delegate.cpp and in the
// folders by concern beside it, which app/DEPENDS lists (each file's first line says which part it
// holds).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/behaviours/auto_resize_geometry.h"
#include "app/behaviours/behaviour_requests.h"
#include "app/controllers/feature_controllers.h"
#include "app/controllers/minimized_window_candidate.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/hot_keys/hot_key_route.h"
#include "app/hot_keys/modifier_double_press_history.h"
#include "app/panels/about_panel.h"
#include "app/preferences_link/preferences_navigation.h"
#include "app/services/arbitration.h"
#include "app/services/feature_callbacks.h"
#include "app/services/own_windows.h"
#include "app/services/preferences_link.h"
#include "app/services/script_runs.h"
#include "app/services/shell_services.h"
#include "app/status_menu/status_item_place.h"
#include "app/status_menu/status_menu.h"
#include "app/status_menu/status_menu_rules.h"
#include "app/window_tracking/window_tracking.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/notifications/peer_link.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"
#include "ui/unsaved_settings_alerts.h"

class QAction;
class QFont;
class QMenu;

namespace core {
class Model;
class OwnWindow;
}  // namespace core

class QObject;

namespace app {

class AccessibilityAlertWindow;
struct ReleaseInfo;
struct SettingsImportFile;

// One display as last seen: its number, frame and visible frame (screen coordinates).
struct ScreenSnapshotEntry {
  std::uint32_t screenID = 0;
  platform::Rect screenRect;
  platform::Rect visibleScreenRect;
  bool operator==(const ScreenSnapshotEntry&) const = default;
};

// What the program hands the delegate besides the objects it connects.
struct AppDelegateEnvironment {
  // The accessibility alert (shown only while trust is missing); null: none can be shown, and
  // start-up waits for trust without one.
  AccessibilityAlertWindow* accessibilityAlertWindow = nullptr;
  // The settings application's own domain; empty: the suite named by its bundle identifier.
  std::shared_ptr<platform::SettingsStore> preferencesDomain;
  // Asks the application to terminate (ends the main loop; termination then runs).
  std::function<void()> terminate;
  // Zentile's own windows, front to back; resolves the own window of a local mouse event.
  std::function<std::vector<core::OwnWindow*>()> ownWindows;
  // The process's bundle path; empty: the system facts' answer.
  std::string bundlePath;
  // The settings application's executable its messages must come from; empty: the copy inside
  // this program's bundle.
  std::string preferencesExecutable;
  // Where the settings application proves the key it signs its messages with (peer_link.h); the
  // program always has one. Null: its messages are taken without a proof.
  platform::PeerLinkServer* preferencesLink = nullptr;
  // The about panel; null: none is shown.
  AboutPanel* aboutPanel = nullptr;
  // A manual update check, as the settings application asks for it; null: noted in the log.
  std::function<void()> checkForUpdates;
  // The window operation engine's submenu of the status menu (null: none), and the status menu's
  // items whose features this program does not have yet (shown disabled).
  QMenu* windowOperationMenu = nullptr;
  std::set<StatusMenuItem> notBuiltStatusMenuItems;
};

// It is also the shell's services every feature is handed (shell_services.h).
class OrvanAppDelegate : public settings::PreferencesControllerDelegate,
                         public Arbitration,
                         public OwnWindowList,
                         public PreferencesLink,
                         public ScriptRuns,
                         public WindowListCallbacks,
                         public DesktopWindowsCallbacks,
                         public HotCornerCallbacks,
                         public MenuBarCallbacks,
                         public WindowOperationCallbacks,
                         public WorkflowInputCallbacks,
                         public ApplicationCallbacks {
 public:
  OrvanAppDelegate(core::Model& model, settings::PreferencesController& preferences, FeatureControllers controllers,
                   AppDelegateEnvironment environment);
  ~OrvanAppDelegate() override;
  OrvanAppDelegate(const OrvanAppDelegate&) = delete;
  OrvanAppDelegate& operator=(const OrvanAppDelegate&) = delete;

  // What every controller is handed before its wake-up (a test hands it to a controller it wakes
  // itself).
  const ShellServices& shellServices() const { return shellServices_; }
  // The process-wide delegate once start-up has woken the controllers; null before.
  static OrvanAppDelegate* sharedAppDelegate();

  // ---- the application's life cycle
  // The whole start-up; returns with Model::orvanLaunched set, or early when the user quit from the
  // accessibility alert (the application was then asked to terminate).
  void applicationDidFinishLaunching();
  void applicationDidBecomeActive();
  void applicationDidResignActive();
  void applicationDidChangeScreenParameters();
  // Opens the settings application once launched; answers false in every case.
  bool applicationShouldHandleReopen(bool hasVisibleWindows);
  void applicationWillTerminate();

  // ---- the accessibility alert
  void timerAccessibilityAlert(platform::Timer& timer);
  void openSystemPreferences();

  // ---- hot keys (app/hot_keys/hot_key_hub.cpp)
  // The delegate's own registrar for the pointer and recently-minimised-window hot keys.
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier);
  // Routes a registrar command to the owner of the identifier; nothing when none owns it.
  std::optional<platform::PlistDictionary> updateControllerHotkey(const std::string& command,
                                                                  const std::string& identifier);
  // The owner of an identifier among the controllers (null: the delegate itself or nobody).
  FeatureController* hotKeyOwner(const std::string& identifier) const;
  // The claims the route refused because another owner had made them (none in a sound program).
  const std::vector<std::string>& refusedHotKeyClaims() const { return hotKeyRoute_.refusedClaims(); }
  std::optional<settings::HotKeyRecord> unregisterHotKeyForIdentifier(const std::string& identifier) override;
  // Disables a hot key a panel has taken over until reEnableTemporarilyDisabledHotKeys().
  void temporarilyDisableHotKey(const platform::HotKeyEvent& hotKey) override;
  void reEnableTemporarilyDisabledHotKeys() override;
  // Once per start: logs the hot keys the library refused when they were registered and tells the
  // user in one message which keys they are and what they do, once the start's queued work (the
  // presets' keys) has run; `reportRefusedHotKeysNow` tells what was refused until now.
  void reportRefusedHotKeys();
  void reportRefusedHotKeysNow();
  const std::vector<std::string>& temporarilyDisabledHotKeyIdentifierArray() const {
    return temporarilyDisabledHotKeyIdentifierArray_;
  }

  // ---- arbitration before a feature acts (app/hot_keys/arbitration.cpp): the panels that take keys, then
  // go ahead (arbitration.h).
  bool beforeActing(const platform::HotKeyEvent* hotKey, const Asker& asker = {}) override;

  // ---- callbacks of the window list, the desktop-windows overlay and the hot corners
  // (app/own_windows/feature_callbacks.cpp); codes outside each list are ignored.
  void windowListControllerInOpen(std::uint32_t code) override;
  bool windowListControllerPreClose() const override { return deactivateAppEnabled_; }
  void desktopWindowsControllerMethod(std::uint32_t code) override;
  void desktopWindowsControllerTakeInNewWindows(const std::vector<platform::WindowInfo>& onScreen) override;
  bool desktopWindowsControllerPreClose() const override { return deactivateAppEnabled_; }

  // ---- the rest of the features' callbacks (app/own_windows/feature_callbacks.cpp, app/own_windows/own_panel_callbacks.cpp)
  // and Zentile's own windows and update alerts (app/own_windows/own_windows.cpp). The features' and panels'
  // requests to activate the next window's application go through this handler, which the
  // constructor sets to `preActivateNextWindowApp` (tests replace it to watch the requests).
  std::function<void(std::int32_t pid, bool destroyed, int retryCount)> activateNextWindowAppHandler;
  // Shows the held-key indicator with the image named `image` at `frame` (screen coordinates).
  std::function<void(const std::string& image, const platform::Rect& frame)> showHoldCommandKeyIndicator;
  void windowListControllerPostOpen(std::uint32_t code, const platform::Rect& windowRect,
                                    std::uint32_t windowID) override;
  // Code 3 takes the list's refresh request (null: nothing for code 3).
  void windowListControllerMethod(std::uint32_t code, WindowListRefreshRequest* request = nullptr) override;
  void windowListControllerPostClose(const std::optional<platform::RunningApplication>& chosen) override;
  void desktopWindowsControllerPostClose(const std::optional<platform::RunningApplication>& chosen) override;
  // The system colours changed: the features that draw in them redraw.
  void didChangeSystemColors();
  void hotCornerControllerMethod() override;
  // The window list's preview as the menu-bar tools place themselves by it: "rect" (and "screen"
  // while the preview shows) into `answer` when given; true while the preview is visible.
  using WindowListPreviewAnswer = app::WindowListPreviewAnswer;
  bool menuBarControllerWindowListPreviewIsVisible(WindowListPreviewAnswer* answer) override;
  int menuBarControllerInShow() override;
  void menuBarControllerMenuDidClose(int value) override;
  void menuBarControllerWindowWillClose(core::OwnWindow* window) override;
  void windowOperationControllerWindowWillClose(core::OwnWindow* window) override;
  void windowOperationControllerPreShow() override;
  void workflowInputControllerWindowWillClose(core::OwnWindow* window) override;
  void applicationControllerHideShowAll(std::uint32_t code) override;
  void applicationControllerQuitAll() override;
  void applicationControllerReboot(bool holdCommandKey) override;
  void applicationControllerWindowWillClose(core::OwnWindow* window) override;
  void applicationControllerWindowDidMiniaturize(core::OwnWindow* window) override;
  void applicationControllerWindowDidDeminiaturize(core::OwnWindow* window) override;
  bool applicationControllerValidateMenuItem() const override;
  // Zentile's own windows, front to back (none when the program gave no list).
  std::vector<core::OwnWindow*> ownWindows() const override {
    return env_.ownWindows ? env_.ownWindows() : std::vector<core::OwnWindow*>{};
  }
  // Window delegate of Zentile's own windows, and the record every feature's panel makes on
  // becoming key.
  void windowWillClose(core::OwnWindow* window);
  void windowDidBecomeMain(core::OwnWindow* window);
  void windowDidBecomeKey(core::OwnWindow* window);
  void windowDidMiniaturize(core::OwnWindow* window);
  void windowDidDeminiaturize(core::OwnWindow* window);
  void orvanWindowDidBecomeKey(core::OwnWindow* window) override;
  // The update alert was shown, or dismissed for good: focus goes back to the next window's
  // application.
  void updateAlertDidShow();
  void updateAlertWasDismissed();
  // Tells the user about a newer release (app/panels/update_alert.cpp), unless that version was skipped.
  void presentUpdateAlert(const ReleaseInfo& release, const std::string& currentVersion);

  // ---- script and workflow runs (app/script_runs/script_runs.cpp): run off the main thread; a failure is
  // reported in an alert on the main queue (type 1 script, 2 workflow).
  void menuBarControllerInExecuteAppleScript(const std::string& path) override;
  // With input: opens the workflow input panel (false when it is already up); without: runs it.
  bool menuBarControllerInExecuteAutomatorWorkflow(const std::string& path, bool workflowInput) override;
  void workflowInputControllerExecuteWorkflow(const std::string& path, const std::vector<std::string>& inputs) override;

  // ---- the event tap's handlers (the tap's callback sends them to sharedAppDelegate)
  void eventTapLeftMouseDown(const platform::Event& event);
  void eventTapRightMouseDown(const platform::Event& event);
  void eventTapRightMouseUp(const platform::Event& event);
  void eventTapScrollWheel(const platform::Event& event);

  // ---- modifier-key double press (modifier_double_press.cpp) and the pointer (pointer_actions.cpp)
  // Applies FlagModifierFlagDoublePress: installs or removes the four monitors and the history.
  void enableModifierFlagDoublePress();
  void setFlagModifierFlagDoublePress(bool on) { flagModifierFlagDoublePress_ = on; }
  void modifierFlagDoublePress(const platform::Event& event);
  void executeModifierFlagDoublePressAction(const ModifierPressRecord& record, std::uint16_t keyCode);
  // The failure report of a script (type 1) or workflow (type 2) run; also used by menu-bar runs.
  void subModifierFlagDoublePress(std::uint32_t type, const std::string& path,
                                  const std::optional<std::string>& errorMessage);
  void timerModifierFlagDoublePress(platform::Timer& timer);
  // The pointer commands: `hotKey` is the hot key's event, null when the double press calls.
  void moveMouseCursor(const platform::HotKeyEvent* hotKey);
  void hideMouseCursor(const platform::HotKeyEvent* hotKey);
  // The held-key indicator (shown by the restart-applications panel while Command is held).
  core::OwnWindow* holdOptionCommandKeyPanel = nullptr;
  // A click on one of the delegate's image views; `isIndicator`: it was the indicator's image.
  // Releases a held Command key and closes the indicator; false leaves the click to the view.
  bool mouseDownInMyImageView(bool isIndicator);
  // Feature entry points of the double press: the program routes them to the controllers that are
  // built; false (or no hook) when none took the action, which is noted in the log.
  std::function<bool(const DoublePressAction&)> doublePressFeatureAction;

  // ---- the opening of the settings application without naming a page (app/preferences_link/preferences_link.cpp)
  void openPreferences();

  // ---- window tracking: the shared window list and its events (window_tracking*.cpp)
  // The refresh gate: admits, drops or postpones a request, then runs the rebuild (main thread).
  void preAddRemoveMutableWindowList(WindowListRefreshRequest request);
  // The rebuild the gate runs, on the main thread or a background queue.
  void addRemoveMutableWindowList(const WindowListRefreshRequest& request);
  // The 600 s pruning and the hourly observer audit; `fromTimer` lets a busy moment defer them once.
  void scheduledRemoveMutableWindowList(bool fromTimer);
  void inspectAXObserverNotificationApp(bool fromTimer);
  // Workspace notifications (main thread); didActivateApp with nothing: the frontmost application.
  void handleWorkspaceEvent(platform::WorkspaceNotification n, const platform::WorkspaceEvent& e);
  void didActivateApp(std::optional<platform::RunningApplication> application, bool notified);
  void willLaunchApp(const platform::RunningApplication& application);
  void didLaunchApp(const platform::RunningApplication& application);
  void didTerminateApp(const platform::RunningApplication& application);
  void didSpaceChange();
  // Accessibility window events of one application (main thread); code 6 focus, 7 main window.
  void focusedWindowChanged(int pid, int code);
  void windowCreated(int pid, const platform::AXElement& element);
  void windowMiniaturized(int pid, const platform::AXElement& element);
  void windowDeminiaturized(int pid, const platform::AXElement& element);
  void preAppUIElementDestroyed(int pid, const platform::AXElement& element);
  // A destroyed window's resizability is forgotten, so a new window with its number is asked afresh.
  void forgetDestroyedWindow(const platform::AXElement& element);
  void createApplicationAXObserver(int pid);
  const std::vector<core::MinimizedWindowRecord>& minimizedWindowListArray() const;
  std::int32_t appUIElementDestroyedActiveAppPID() const { return appUIElementDestroyedActiveAppPID_; }
  bool appUIElementDestroyedActiveAppWindowFlag() const { return appUIElementDestroyedActiveAppWindowFlag_; }
  // ---- application behaviours (app/behaviours/, app/recently_minimised/recently_minimised.cpp; main thread unless said)
  void didDeactivateApp(const platform::RunningApplication& application);
  void didHideApp(const platform::RunningApplication& application);
  // The window server's current spaces add up to one per display (one in all without separate
  // spaces): no space change is under way. Any thread.
  static bool spacesSettled(std::size_t screenCount, bool separate);
  // Dock auto-hide per application (dock_auto_hide.cpp). The Dock's display: the screen holding
  // the centre of the Dock's rectangle, -1 without separate spaces or without a Dock.
  void enableDock();
  void hideShowDock(DockAutoHideRequest request);
  // Nothing: the Dock already was so; empty: Mission Control shows; else the visible frames before.
  std::optional<std::vector<platform::Rect>> onOffAutoHideDock(bool on);
  static std::int32_t dockDisplayID();
  std::int32_t beforeFullScreenAppPID() const { return beforeFullScreenAppPID_; }
  // Automatic resize and reposition (auto_resize.cpp); the run itself goes to a background queue.
  void enableAutoResizeReposition();
  void preWindowResizeReposition(AutoResizeRequest request);
  // Activating the next window's application (next_window_app.cpp); the choice runs off the main
  // thread. The close-panel wait starts after the window list or the overlay brought `pid` forward.
  void enableDeactivateApp();
  void preActivateNextWindowApp(int pid, bool destroyed, int retryCount);
  void startActivateNextWindowAppClosePanelWait(int pid);
  bool deactivateAppEnabled() const { return deactivateAppEnabled_; }
  // Recently minimised windows (recently_minimised.cpp). The menu's result: 0 no window at all, 1
  // none meets the conditions, 2 one does, 3 several do.
  int updateRecentlyMinimizedWindowMenu(QMenu& menu, int frontmostPid, bool showAll);
  void deminimizeRecentlyMinimizedWindow(const MinimizedWindowCandidate& candidate);
  // A menu item: beeps unless it is a window item.
  void deminimizeRecentlyMinimizedWindowItem(QAction* item);
  enum class RecentlyMinimizedSender { None, HotKey, DoublePress, StatusMenuItem };
  void recentlyMinimizedWindow(const platform::HotKeyEvent* hotKey, RecentlyMinimizedSender sender, int retryCount = 0);
  void showRecentlyMinimizedWindowMenu(const platform::HotKeyEvent* hotKey);
  // The status menu's submenu of recently minimised windows, when the status menu has one.
  QMenu* recentlyMinimizedWindowMenu_ = nullptr;
  // Pops the menu up at a point in screen coordinates and returns when it closed; null: the menu's
  // own event loop at that point.
  std::function<void(QMenu&, platform::Point)> popUpRecentlyMinimizedMenu;
  // ---- messages from the settings application, settings import, status menu commands
  // (app/preferences_link/preferences_link.cpp, app/status_menu/status_menu_commands.cpp)
  bool isMessageFromPreferences(const platform::DistributedNotification& n, std::string_view name) const override;
  // The settings application's executable (the copy inside this bundle), and whether a running
  // application is it: by its bundle folder, or by its executable where there is no bundle folder.
  std::string preferencesExecutable() const;
  bool isPreferencesApplication(const platform::RunningApplication& application) const;
  void preferencesPerformSelector(const platform::DistributedNotification& n);
  void preferencesShortcutRecorder(const platform::DistributedNotification& n);
  void preferencesImportSettings(const platform::DistributedNotification& n);
  // Tells the settings application process `pid` which hot keys are held now (settings/held_hot_keys.h);
  // `heldHotKeysChanged` does so for the running one once the turn's changes are in.
  void postHeldHotKeys(long pid);
  void heldHotKeysChanged();
  bool heldHotKeysPostPending_ = false;
  // The per-application list toggle behind the status menu's three per-application items.
  void addRemoveExclusionList(AppListKind kind, const std::optional<StatusMenuAppTarget>& target);
  std::unique_ptr<StatusMenu> makeStatusMenu();
  bool isStatusMenuOpen() const { return isStatusMenuOpen_; }
  StatusMenu* statusMenu() const { return statusMenu_.get(); }
  // The switches' setters: the binding calls them with each stored value; an equal value does
  // nothing, another one is kept and applied (status items, system shortcuts, behaviours).
  void setSettingsSwitch(const std::string& key, bool value);
  // The status menu's opening and closing, and its commands (sender: the chosen item).
  void statusMenuWillOpen();
  void statusMenuDidClose();
  void performStatusMenuCommand(StatusMenuItem sender, const std::optional<StatusMenuAppTarget>& target);
  void executeFavoriteWindow(StatusMenuItem sender);
  void screenshot(StatusMenuItem sender);
  // The frontmost application's focused window (or the desktop) to a screenshot file; beeps when
  // nothing could be captured.
  void screenshotWindow(bool withShadow);
  void executeSendWindowToBack();
  // Opens the settings application on a page: the request travels with the message when it runs,
  // the pre-launch keys are written into its domain before it is launched.
  void openPreferences(const PreferencesNavigationRequest& request) override;
  void openAboutPanel();
  platform::StatusItem* recentlyMinimizedWindowStatusItem() const { return recentlyMinimizedWindowStatusItem_.get(); }
  RecentlyMinimizedWindowStatusMenu* recentlyMinimizedWindowStatusMenu() const {
    return recentlyMinimizedWindowStatusMenu_.get();
  }

 private:
  void updateRecentlyMinimizedWindowStatusItem();
  void fillRecentlyMinimizedWindowMenu(QMenu& menu);
  StatusMenuState currentStatusMenuState() const;
  FavoriteItemView favoriteItemView(const QFont& font);
  // The settings import's steps between the confirmation and the new values.
  void closePanelsBeforeImport();
  void registerHotKeysAfterImport();
  // The import after the file was read off the main thread: nothing when it could not be used.
  void importSettingsFile(const std::string& path, const std::optional<SettingsImportFile>& file);
  void adoptAboutPanel();
  std::unique_ptr<RecentlyMinimizedWindowStatusMenu> recentlyMinimizedWindowStatusMenu_;

 public:
  // ---- state others read
  core::Model& model() const { return model_; }
  settings::PreferencesController& preferencesController() const { return preferences_; }
  const FeatureControllers& controllers() const { return controllers_; }
  bool accessibilityAPIEnabled() const { return accessibilityAPIEnabled_; }
  bool PreferencesIsRecordingHotKey() const { return preferencesIsRecordingHotKey_; }
  bool PreferencesIsMeasuringModifierKey() const { return preferencesIsMeasuringModifierKey_; }
  bool FlagMenuDoNotShowInMenuBar() const { return flagMenuDoNotShowInMenuBar_; }
  bool FlagDisableSystemKeyboardShortcut() const { return flagDisableSystemKeyboardShortcut_; }
  bool FlagDock() const { return flagDock_; }
  bool FlagAutoResizeReposition() const { return flagAutoResizeReposition_; }
  bool FlagDeactivateApp() const { return flagDeactivateApp_; }
  bool FlagModifierFlagDoublePress() const { return flagModifierFlagDoublePress_; }
  bool FlagRecentlyMinimizedWindowMenuShowInMenuBar() const { return flagRecentlyMinimizedWindowMenuShowInMenuBar_; }
  std::vector<ScreenSnapshotEntry> beforeScreenArray() const;
  const std::map<std::string, std::uint32_t>& axObserverNotificationAppDict() const {
    return axObserverNotificationAppDict_;
  }
  platform::StatusItem* statusItem() const { return statusItem_.get(); }
  double leftMouseUpTimestamp() const { return leftMouseUpTimestamp_; }
  bool executeHoldCommandKey() const { return executeHoldCommandKey_; }
  // Marks a Command key press held for the restart panel (released at termination).
  void setExecuteHoldCommandKey(bool held) { executeHoldCommandKey_ = held; }
  int eventTapToken() const { return eventTapToken_; }

 private:
  static void setSharedAppDelegate(OrvanAppDelegate* delegate);
  // Start-up, second half.
  void subApplicationDidFinishLaunching();
  bool runAccessibilityAlert();  // false: the user quit
  void askScreenRecording();
  void setupStatusItem();
  void wakeControllers();
  void resetParameters();
  void createAXObservers();
  void installWorkspaceObservers();
  void installPreferencesObservers();
  void installMouseMonitors();
  void createEventTap();
  // A settings mirror: the stored value (false when none) and, when one was found, a binding.
  // `changed` runs when the stored value changes.
  bool settingsMirror(const std::string& key, bool& field);
  void axObserverCallback(const platform::AXElement& element, const std::string& notification);

  // Mouse monitors.
  void globalLeftMouseDown(const platform::Event& event);
  void globalLeftMouseUp(const platform::Event& event);
  void globalLeftMouseDragged(const platform::Event& event);
  void localLeftMouseDown(const platform::Event& event);
  void localLeftMouseUp(const platform::Event& event);
  void localLeftMouseDragged(const platform::Event& event);
  void rightMouseDown(const platform::Event& event, bool global);
  void rightMouseUp(const platform::Event& event, bool global);
  void globalScrollWheel(const platform::Event& event);
  void localScrollWheel(const platform::Event& event);
  // Scrolls over the hot corners' or mouse operations' background panel; true when one took it.
  bool scrollOverBackgroundPanel(const platform::Event& event);
  // Whether the wheel step is in a fired hot corner's window-less area.
  bool scrollInHotCornerArea(const platform::Event& event) const;
  core::OwnWindow* ownWindowOf(const platform::Event& event) const;
  // The background-panel test of the tap handlers: nothing when the panel fails it, else whether
  // the window server is sliding it sideways, with the bounds it compared.
  struct PanelProbe {
    bool sliding = false;
    platform::Rect serverBounds, listedBounds;
  };
  std::optional<PanelProbe> probeBackgroundPanel(core::OwnWindow* panel, const platform::Event& event) const;

  // Modal loop of the accessibility alert.
  enum class ModalResponse { None, Stop, Abort };
  void runModal();
  void stopModal(ModalResponse response) { modalResponse_ = response; }

  // The panels that take keys, in the order the arbitration looks at them (their rank).
  std::vector<KeyTakingPanel*> keyTakingPanels_;
  // The panels' answer; nothing when no panel was up for the asker, else the answer (always false).
  std::optional<bool> arbitrate(const platform::HotKeyEvent* hotKey, const Asker& asker);
  bool refuseWhileChangingWindow();
  // Closes the hot corners' thumbnail strip, or resets the corner that kept it open.
  void closeHotCornerCycleWindowsPanel();
  HotKeyRegistrar& ownHotKeyRegistrar();
  void ownHotKeyAction(const platform::HotKeyEvent& event);
  std::unique_ptr<HotKeyRegistrar> ownHotKeyRegistrar_;
  // What every controller is handed before its wake-up: this delegate, as each interface.
  ShellServices shellServices_{*this, *this, *this, *this, *this, *this, *this, *this, *this, *this, *this};
  // Built by the constructor from the delegate's own hot keys and every controller's claims.
  HotKeyRoute hotKeyRoute_;

  // Own panels and windows: the delayed activation of the next window's application, the
  // exclusion of Zentile itself, and forgetting a closed window's element.
  void scheduleActivateNextWindowApp(double delay, std::int32_t pid);
  bool orvanExcludedFromDeactivation();
  bool orvanIsActive() const;
  void forgetWindowElement(const core::OwnWindow* window);
  bool releaseHeldCommandKey();
  void recordMinimizedOwnWindow(core::OwnWindow* window);
  void forgetMinimizedOwnWindow(const core::OwnWindow* window);
  // Whether one of Zentile's own windows still exists and is minimised.
  bool ownWindowStillMinimized(const core::OwnWindow* window) const;

  // Window tracking's own steps.
  std::uint64_t nextWindowListAppCount(int pid);
  void sendWindowListRefresh(WindowListRefreshRequest request, double delay);
  void refreshApplicationWindows(int code, int pid);
  bool recordRefreshedWindow(const platform::RunningApplication& application, const platform::AXElement& window,
                             std::uint32_t number, std::optional<double> now, double offset,
                             std::optional<bool> canBecomeMain);
  void enumerateLaunchedApplicationWindows(const platform::RunningApplication& application, int accounted);
  void buildWindowListAtStartUp();
  void buildApplicationRecords(const platform::RunningApplication& application, int frontmostPid);
  void recordOnScreenWindowsAtStartUp();
  void recordWindowByNumber(const platform::RunningApplication& application, std::uint32_t number,
                            tracking::ServerWindowFacts facts, std::optional<double> baseDate);
  void seedMinimizedWindowsAtStartUp();
  void sweepWindowListAfterSpaceChange(std::uint64_t count);
  // The application's last activation date, when one is recorded.
  std::optional<double> activationDate(int pid);
  void recordCreatedWindow(int pid, const platform::AXElement& element);
  void noteWindowOfActiveApp(int pid);
  bool isLaunchingApp(int pid) const;
  void unmarkLaunchingApp(int pid);
  void subDidActivateApp2(int pid, bool regular, bool retry);
  void subDidLaunchApp(int pid, double launched);
  void completeLaunch(int pid);
  // Application behaviours' own steps.
  // Runs a job on a global queue; the delegate's end waits (2 s at most) for the jobs still running.
  void runTrackedJob(platform::QoS qos, std::function<void()> job);
  std::shared_ptr<platform::Group> trackedJobs_;
  std::shared_ptr<std::atomic<int>> trackedJobCount_ = std::make_shared<std::atomic<int>>(0);
  void sendDockRequest(int pid, const std::string& sender, std::optional<AutoResizeRequest> resize, double delay);
  void sendResizeRequest(const AutoResizeRequest& request, double delay);
  // Sends the Dock request (carrying the resize request when both switches are on) or the resize
  // request alone, for an application that came to the front.
  void sendFrontmostBehaviourRequests(int pid, int name, bool background, const std::string& sender, double dockDelay,
                                      double resizeDelay);
  bool cycleStripsIdle() const;
  void windowResizeReposition(const AutoResizeRequest& request, const platform::RunningApplication& application,
                              const std::vector<platform::ScreenInfo>& screens, bool notResize, bool separate,
                              AutoResizeGeometryInput settings, std::uint32_t snapWindowID);
  void activateNextWindowApp(int pid, bool destroyed, bool orvan, bool stageManagerEnabled);
  void startNextWindowWatch(int pid, int nextPid, std::uint64_t spaceCount, std::size_t screenCount, bool separate,
                            bool stageManagerEnabled, std::optional<std::set<std::uint32_t>> windowIDSet);
  void appUIElementDestroyed(int pid, std::uint32_t count, bool stageManagerEnabled);
  void subDidActivateApp(int pid);
  // After an application's activation or its focused window's change (`sender`, the list's refresh
  // code), unless the list is open or a window changes: the window list refreshes in the background
  // and a hot corners' strip hears of the new frontmost window.
  void followFrontmostChange(int pid, int sender);
  void subDidSpaceChange(std::uint64_t count, bool retry);
  void subDidSpaceChange2(int frontmostPid, int menuBarOwningPid, std::uint64_t count);
  void closePanelsOfOldSpace();
  void tellFavoriteWindow(const core::WindowEntry& entry, const std::string& path);
  // Zentile became active: its key window (one of its panels) is stamped in the own-window list.
  void recordOwnKeyWindow(double now);
  std::vector<MinimizedWindowCandidate> gatherMinimizedWindows(int frontmostPid, bool showAll, bool menuFields);
  // `ownTitle`: an own panel's title, read on the main thread.
  void gatherMinimizedWindow(core::MinimizedWindowRecord& record, std::size_t i, MinimizedWindowCandidate candidate,
                             const std::string& path, const std::optional<std::string>& ownTitle, bool menuFields,
                             double limit, const QFont& font, std::mutex& mu,
                             std::vector<MinimizedWindowCandidate>& candidates, std::set<std::size_t>& removals);
  bool arbitrateRecentlyMinimized(const platform::HotKeyEvent* hotKey);
  void showRecentlyMinimizedMenuStep(QMenu& menu);
  void subShowRecentlyMinimizedWindowMenu(QMenu& menu);
  // Observers replaced by one that added the notifications they lacked.
  std::vector<std::shared_ptr<platform::AXObserver>> extraAXObservers_;
  // The guard of the delegate's own hot keys: false on a key-up or while the hot key is recorded.
  bool passOwnHotKeyGuard(const platform::HotKeyEvent& hotKey);
  // The move-pointer command while the window list is open: where the pointer goes (nothing: it
  // stays), the list switched to its selection when the setting says so.
  std::optional<platform::Point> windowListPointerTarget(WindowListController& list, platform::Point pointer);
  // After a switch to a window on another space: the pointer follows once the space shows.
  void followWindowOnAnotherSpace(const WindowListSwitch& switched, std::uint64_t spaceChanges,
                                  platform::Point pointer);
  void closeHotCornerBackgroundPanel();
  std::vector<std::shared_ptr<platform::Timer>> pointerMoveTimers_;
  void performDoublePressFileAction(std::uint16_t keyCode, const DoublePressKey& key);
  // Runs a workflow off the main thread under the runner activation timer; a failure is reported
  // with subModifierFlagDoublePress. Double presses, menu-bar favourites and the input panel share it.
  void startWorkflowRun(const std::string& path, const std::vector<std::string>& inputs);
  // Runs an AppleScript file off the main thread; a failure is reported the same way. Double presses
  // and menu-bar favourites share it.
  void startAppleScriptRun(const std::string& path);
  std::vector<int> modifierFlagDoublePressMonitors_;
  // The runner activation timer's information; read and written under its semaphore.
  struct RunnerTimerInfo {
    int count = 0;
    std::size_t appCount = 0;
  };
  RunnerTimerInfo modifierFlagDoublePressRunnerInfo_;

  core::Model& model_;
  settings::PreferencesController& preferences_;
  FeatureControllers controllers_;
  AppDelegateEnvironment env_;

  std::shared_ptr<platform::StatusItem> statusItem_, recentlyMinimizedWindowStatusItem_;
  std::unique_ptr<StatusItemPlaceWatch> statusItemPlaceWatch_;  // until a tray shows the icon
  bool runningWindowResizeReposition_ = false, runningActivateNextWindowApp_ = false;
  bool deactivateAppEnabled_ = false, executeHoldCommandKey_ = false, isStatusMenuOpen_ = false;
  bool accessibilityAPIEnabled_ = false, appUIElementDestroyedActiveAppWindowFlag_ = false;
  std::int32_t deactivateAppPID_ = 0, beforeFullScreenAppPID_ = 0;
  std::int32_t runningActivateNextWindowAppPID_ = 0, appUIElementDestroyedActiveAppPID_ = 0;
  double leftMouseUpTimestamp_ = 0;
  platform::Point beforeQuickTimePlayerMousePoint_;
  std::vector<ScreenSnapshotEntry> beforeScreenArray_;
  std::vector<core::MinimizedWindowRecord> minimizedWindowListArray_;
  std::vector<std::string> temporarilyDisabledHotKeyIdentifierArray_;
  std::map<std::string, std::uint32_t> appUIElementDestroyedCountDict_, addRemoveMutableWindowListAppCountDict_;
  std::map<std::string, std::shared_ptr<platform::Timer>> launchAppTimerDict_;
  std::map<std::string, std::uint32_t> axObserverNotificationAppDict_;
  std::map<int, std::shared_ptr<platform::AXObserver>> axObservers_;
  std::vector<int> runningLaunchAppPIDSet_, runningAddRemoveMutableWindowListAppPIDSet_;
  std::shared_ptr<platform::Timer> hideShowDockTimer_, modifierFlagDoublePressTimer_, activateNextWindowAppTimer_,
      activateNextWindowAppClosePanelTimer_, accessibilityAlertTimer_;
  std::shared_ptr<platform::Timer> removeMutableWindowListTimer_, inspectAXObserverTimer_;
  std::shared_ptr<platform::Semaphore> semaphore_appUIElementDestroyedCountDict_, semaphore_runningLaunchAppPIDSet_,
      semaphore_modifierFlagDoublePressTimer_, semaphore_beforeScreenArray_;

  bool preferencesIsRecordingHotKey_ = false, preferencesIsMeasuringModifierKey_ = false;
  bool flagMenuDoNotShowInMenuBar_ = false, flagDisableSystemKeyboardShortcut_ = false, flagDock_ = false,
       flagAutoResizeReposition_ = false, flagDeactivateApp_ = false, flagModifierFlagDoublePress_ = false,
       flagRecentlyMinimizedWindowMenuShowInMenuBar_ = false;
  std::uint64_t dockRequestCount_ = 0, statusMenuOpenCount_ = 0;

  ModalResponse modalResponse_ = ModalResponse::None;
  bool terminated_ = false;

  // Observations, monitors and the tap; they live as long as the delegate.
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  std::vector<int> workspaceObservers_, monitors_;
  int screensObserver_ = 0, reopenObserver_ = 0, eventTapToken_ = 0;
  std::vector<std::shared_ptr<platform::DistributedNotificationCenter::Observation>> distributedObservers_;
  std::unique_ptr<StatusMenu> statusMenu_;  // made with the first status item, kept for later ones
  // The system colours: the panels drawn in them redraw when they change.
  void watchSystemColors();
  std::shared_ptr<QObject> systemColorsWatch_;
  // The system's appearance, which the shared views draw in (light or dark, a blank picture in the
  // window background's colour), taken at the start and at each change.
  void followSystemAppearance();
  int appearanceObserver_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  // While the import confirmation is open, a further import request is refused (with a beep).
  bool importAlertOpen_ = false;
  // Tells the user when changed settings cannot be written (made at launch).
  std::unique_ptr<ui::UnsavedSettingsAlerts> unsavedSettingsAlerts_;
  // The last delivery refused by the settings application's peer check (logged once, though both
  // the sender check and the handler ask).
  mutable std::uint64_t lastRefusedReceipt_ = 0;
};

}  // namespace app

// model.h: Model, Zentile's one shared state object. The application creates exactly one before
// any controller wakes and before any setting is read; every controller, the application delegate
// and the settings object keep a non-owning pointer to it. It holds the facts of Zentile's and the
// settings application's processes, the features' running flags, the window caches that the window
// tracking fills (each with its own semaphore), the application lists several features test, the
// system's Stage Manager switches and a few services: window look-ups and the focused-window record
// (window_lookups.cpp, focused_window_record.cpp), the context-menu guard, key hand-over,
// bring-forward timer and pointer glide (runtime_services.cpp), the AppleScript runner
// (apple_script_runner.cpp) and the circular-gesture hint (gesture_tooltip.cpp).
//
// Threads: scalars are atomic and other values are swapped whole (Shared<T>, immutable list
// snapshots), so any thread may read them; a feature sets its own running flag and the others only
// read it. A cache may be touched from any thread, but only while holding its semaphore
// (SemaphoreLock); no operation of Model holds two cache semaphores at once. Bindings, panels, the
// context-menu guard and the gesture hint belong to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "core/model/model_records.h"
#include "core/model/own_window.h"
#include "core/model/view_animation.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/hot_keys.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"
#include "platform/workspace.h"

namespace platform {
class SettingsStore;
}

namespace MyMethod {
struct ManagedSpaceRecord;
}

namespace core {

// What the application hands Model at creation: the pieces that live in layers above the model.
struct ModelEnvironment {
  // Zentile's settings domain; empty: the standard store.
  std::shared_ptr<platform::SettingsStore> store;
  // The system window manager's domain ("GloballyEnabled", "AutoHide"); empty: the foreign domain.
  std::shared_ptr<platform::SettingsStore> windowManagerDomain;
  // Registers the default tables (general, hot keys, key assignments) in one registration.
  std::function<void(platform::SettingsStore&)> registerDefaults;
  // Makes the key panel (a MyPanel4) with the given content rectangle.
  std::function<std::unique_ptr<KeyPanel>(const platform::Rect&)> makeKeyPanel;
  // Makes the circular-gesture hint panel with the given frame.
  std::function<std::unique_ptr<GestureTooltipPanel>(const platform::Rect&)> makeGestureTooltipPanel;
  // Zentile's own windows, front to back, on the current space.
  std::function<std::vector<OwnWindow*>()> ownWindows;
  // Whether Zentile is the active application; empty: it is when it is the frontmost process.
  std::function<bool()> applicationIsActive;
};

// An entry of the editable working copies "NotQuitAllAppList" and "HiddenRebootAppList": the stored
// entry with "index", "name" and the expanded "path" added, and the application's icon.
struct AppListWorkingEntry {
  platform::PlistDictionary entry;
  QImage icon;
};

using AppList = std::shared_ptr<const platform::PlistArray>;

class Model {
 public:
  explicit Model(ModelEnvironment environment = {});
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // ---- own process and the settings application (filled by the application shell at start-up)
  std::atomic<bool> orvanLaunched{false};
  double orvanLaunchedDate() const { return orvanLaunchedDate_; }  // seconds since 1970
  std::atomic<std::int32_t> orvanPID{0};
  Shared<std::string> orvanString, orvanIdentifier, orvanPath;
  std::atomic<std::int32_t> orvanPreferencesPID{0};
  Shared<std::string> orvanPreferencesString, orvanPreferencesIdentifier, orvanPreferencesPath;
  Shared<std::shared_ptr<platform::SettingsStore>> orvanPreferencesUserDefaultsController;

  // ---- running flags: set by the feature named, tested by the others before they act
  std::atomic<bool> changingWindow{false};
  std::atomic<bool> cycleWindowsChangingWindow{false};
  std::atomic<bool> runningMouseMove{false};
  std::atomic<bool> runningDidSpaceChange{false};
  std::atomic<bool> runningOpenWindowList{false};
  std::atomic<bool> runningShowPopupContextMenu{false};
  std::atomic<bool> runningHotKeyCycleWindows{false};
  std::atomic<bool> runningWindowOperationAssist{false};
  std::atomic<bool> runningStageManagerSwitchStage{false};

  // ---- codes, counters and positions
  std::atomic<std::int32_t> wlSenderName{-1};
  std::atomic<std::int32_t> changingWindowSpaces{-1};
  std::atomic<std::int32_t> finderPID{0};
  std::atomic<std::int32_t> nowSpaceType{0};
  std::atomic<std::uint64_t> nowSpaceID{0};
  std::atomic<std::uint64_t> spaceChangeCount{0};
  std::atomic<std::uint64_t> windowListArrayAddIndex{0};
  std::atomic<std::uint64_t> leftMouseDownPboardChangeCount{0};
  // Generation of pointer moves; changed only under semaphore_mouseMove.
  std::atomic<std::uint64_t> mouseMoveCount{0};
  platform::Point mouseMoveMousePoint() const { return mouseMoveMousePoint_.get(); }
  std::atomic<double> windowMaxSizeDelta{2.0};
  Shared<std::optional<platform::RunningApplication>> activeApp;

  // ---- timestamps (seconds on the input events' clock) and the thumbnail strip's date
  std::atomic<double> mouseDownUpTimestamp{0};
  std::atomic<double> mouseOperationLeftMouseDoubleClickTimestamp{0};
  std::atomic<double> quickTimePlayerLeftMouseDoubleClickTimestamp{0};
  std::atomic<double> rightMouseDoubleClickTimestamp{0};
  std::atomic<double> cycleWindowsDate{0};  // seconds since 1970

  // ---- window caches: use only while holding the cache's semaphore
  std::vector<WindowEntry>& mutableWindowListArray() { return mutableWindowListArray_; }
  std::map<std::string, WindowElementEntry>& windowElementDict() { return windowElementDict_; }
  platform::PlistDictionary& windowRectListDict() { return windowRectListDict_; }
  FrontmostFocusedWindowRecord& frontmostFocusedWindowDict() { return frontmostFocusedWindowDict_; }
  std::map<std::string, bool>& windowIsResizableDict() { return windowIsResizableDict_; }
  std::map<std::string, double>& windowsTitlebarManualHeightDict() { return windowsTitlebarManualHeightDict_; }
  std::map<std::string, double>& appActivateDateDict() { return appActivateDateDict_; }
  std::vector<std::string>& notTabScrollAppPathArray() { return notTabScrollAppPathArray_; }
  platform::Semaphore& semaphore_appActivateDateDict() const { return *semaphore_appActivateDateDict_; }
  platform::Semaphore& semaphore_mouseMove() const { return *semaphore_mouseMove_; }
  platform::Semaphore& semaphore_mutableWindowListArray() const { return *semaphore_mutableWindowListArray_; }
  platform::Semaphore& semaphore_windowElementDict() const { return *semaphore_windowElementDict_; }
  platform::Semaphore& semaphore_windowRectListDict() const { return *semaphore_windowRectListDict_; }
  platform::Semaphore& semaphore_frontmostFocusedWindowDict() const { return *semaphore_frontmostFocusedWindowDict_; }
  platform::Semaphore& semaphore_windowIsResizableDict() const { return *semaphore_windowIsResizableDict_; }
  platform::Semaphore& semaphore_windowsTitlebarManualHeightDict() const {
    return *semaphore_windowsTitlebarManualHeightDict_;
  }
  platform::Semaphore& semaphore_notTabScrollAppPathArray() const { return *semaphore_notTabScrollAppPathArray_; }

  // Caches without a semaphore: the application shell and the features use them on the main thread.
  std::vector<OwnWindowEntry>& orvanWindowListArray() { return orvanWindowListArray_; }
  platform::PlistDictionary& moveDisplayWindowRectListDict() { return moveDisplayWindowRectListDict_; }
  platform::PlistDictionary& windowOperationPresetDict() { return windowOperationPresetDict_; }
  std::map<std::string, platform::KeyCombo>& windowOperationPresetHotKeyList() { return windowOperationPresetHotKeyList_; }
  Shared<std::shared_ptr<platform::HotKey>> quickTimePlayerBackwardHotKey, quickTimePlayerForwardHotKey;
  std::optional<platform::PlistArray>& modifierFlagDoublePressArray() { return modifierFlagDoublePressArray_; }
  // The virtual key codes of F1 to F20.
  const std::set<std::uint16_t>& functionKeyCodeSet() const { return functionKeyCodeSet_; }

  // ---- application lists, each the array stored under the key of the same name
  AppList NotTerminateAppList() const;    // always empty
  AppList AllowTerminateAppList() const;  // always empty
  void setNotTerminateAppList(const platform::PlistArray& list);
  void setAllowTerminateAppList(const platform::PlistArray& list);
  // Lazy: the first call reads the store and asks for the binding; any thread.
  AppList AutoHideDockAppList();
  AppList NotResizeRepositionAppList();
  AppList NotDeactivateAppList();
  AppList NotWindowListAppTitleList();
  AppList NotWindowListControllerAppList();
  AppList NotHotCornerAppList();
  AppList WindowOperationCustomizeAppList();
  double MoveMouseCursorVelocity();
  // Setters the bindings call (main thread); they store the value and do nothing else.
  void setLazyList(const std::string& key, const platform::PlistValue& value);
  void setMoveMouseCursorVelocity(double velocity);
  // Read and bound at creation; their setters rebuild the derived tables.
  AppList WindowsTitlebarManualHeightAppList() const;
  AppList NotTabScrollAppList() const;
  void setWindowsTitlebarManualHeightAppList(const platform::PlistArray& list);
  void setNotTabScrollAppList(const platform::PlistArray& list);
  // Rebuild a derived table; the caller holds the table's semaphore.
  void updateWindowsTitlebarManualHeightDict();
  void updateNotTabScrollAppPathArray();

  // The working copies the settings object's application-list tables edit (main thread).
  std::vector<AppListWorkingEntry>& notQuitAllAppList() { return notQuitAllAppList_; }
  std::vector<AppListWorkingEntry>& hiddenRebootAppList() { return hiddenRebootAppList_; }
  // Writes one of the two working copies (recognised by identity) back to the store; any other
  // list is ignored.
  void listSetUserDefaults(const std::vector<AppListWorkingEntry>& list);
  // True when an entry's "path", with "~" expanded, equals `path` exactly.
  bool appListContainPath(const platform::PlistArray* list, const std::string& path) const;
  bool appListContainPath(const AppList& list, const std::string& path) const {
    return appListContainPath(list.get(), path);
  }

  // Binds the property named by the key to the settings store (made later on the main queue).
  void bindProperty(const std::string& key);

  // ---- Stage Manager switches of the system window manager
  bool WindowManagerGloballyEnabled() const { return windowManagerGloballyEnabled_.load(); }
  bool WindowManagerAutoHide() const { return windowManagerAutoHide_.load(); }

  // ---- interface resources
  const QFont& monospacedDigitSystemRegularFont() const { return monospacedDigitSystemRegularFont_; }
  const std::string& addAppTooltipString() const { return tooltipStrings_[0]; }
  const std::string& removeAppTooltipString() const { return tooltipStrings_[1]; }
  const std::string& addItemTooltipString() const { return tooltipStrings_[2]; }
  const std::string& removeItemTooltipString() const { return tooltipStrings_[3]; }
  const std::string& itemUpTooltipString() const { return tooltipStrings_[4]; }
  const std::string& itemDownTooltipString() const { return tooltipStrings_[5]; }
  KeyPanel* orvanKeyPanel() const { return orvanKeyPanel_.get(); }

  // ---- current space
  // Checks that the window server is not mid-switch and records the current space of a display
  // (below 1: the main screen) in nowSpaceID and nowSpaceType. False, fields untouched, otherwise.
  bool isValidNowSpace(const std::vector<MyMethod::ManagedSpaceRecord>* spaces, std::int32_t screenID);

  // ---- window look-ups and the focused-window record (any thread)
  // The accessibility element of a window, cached in windowElementDict; null when not found.
  platform::AXElement windowElementWithWindowID(std::int32_t windowID, std::int32_t pid);
  // Whether the window's size can be set, cached in windowIsResizableDict.
  bool isResizable(const platform::AXElement& element, std::int32_t windowID);
  void updateFrontmostFocusedWindowDict(std::int32_t pid, std::uint32_t windowID, bool desktop);
  // The frame of the application's focused window (screen coordinates) and, in the out-rectangles
  // (passed in as zero), the frame and visible frame of its display.
  platform::Rect frontmostFocusedWindowRect(std::int32_t pid, platform::Rect& screenRect,
                                            platform::Rect& visibleScreenRect);

  // ---- runtime services
  // Context-menu guard: call before tracking a menu (with what cancels its tracking) and after.
  void popupContextMenuWillOpen(std::function<void()> cancelTracking);
  void popupContextMenuDidClose();
  // Lets the key panel take key status instead of another of Zentile's windows.
  bool makeKeyOrvanPanelInsteadOfKeyWindow(const OwnWindow* window);
  // The bring-forward wait: the tick of its 0.01 s timer, and the start the features make.
  struct CycleWindowsTimerInfo {
    std::int32_t count = 0;
    std::int32_t pid = 0;
  };
  void timerCycleWindowsChangeWindow(platform::Timer& timer, CycleWindowsTimerInfo& info);
  void startCycleWindowsChangeWindow(std::int32_t pid);
  std::shared_ptr<platform::Timer> cycleWindowsChangeWindowTimer() const { return cycleWindowsChangeWindowTimer_.get(); }
  // Jumps or glides the pointer to `point` (top-left coordinates); any thread.
  void executeMouseMove(platform::Point point);
  // Runs AppleScript source in this process, one script at a time. See apple_script_runner.h.
  std::optional<std::string> appleScript(const std::string& source, std::int32_t timeout, bool* error,
                                         const std::string* identifier);

  // ---- the circular mouse-gesture hint (main thread)
  void showCircularMouseGestureTooltip(std::int32_t turn, std::int32_t direction, platform::Point centerPoint);
  void closeCircularMouseGestureTooltip(std::int32_t mode);
  void closeCircularMouseGestureTooltipWithMove();
  void updateCircularMouseGestureTooltip(platform::Point point);
  void updateLayoutCircularMouseGestureTooltip();
  // The hint panel's close callback (also a click into the hint).
  void windowWillClose(const OwnWindow* window);
  // For tests and callers that must know: the panel, if made, and the pending state.
  GestureTooltipPanel* circularMouseGestureTooltipPanel() const { return circularMouseGestureTooltipPanel_.get(); }
  bool circularMouseGestureTooltipAnimationFlag() const { return circularMouseGestureTooltipAnimationFlag_; }
  const ViewAnimation* circularMouseGestureTooltipMoveAnimation() const { return tooltipMoveAnimation_.get(); }
  const ViewAnimation* circularMouseGestureTooltipCloseAnimation() const { return tooltipCloseAnimation_.get(); }
  static std::uint64_t circularMouseGestureTooltipGeneration();

 private:
  struct LazyList;
  LazyList& lazy(const std::string& key);
  AppList lazyGet(const std::string& key);
  void glide(platform::Point target, float velocity, std::uint64_t generation, bool warp);
  void pointerMoveTo(platform::Point p, bool warp);
  void initStageManagerSwitches();
  void fillWorkingCopy(const char* key, std::vector<AppListWorkingEntry>& out);
  void tooltipGlideStep(std::uint64_t captured);
  void tooltipFadeStep(std::uint64_t captured, bool afterGlide);
  void tooltipAnimationDidEnd(ViewAnimation* animation);
  void stopTooltipAnimations();
  bool tooltipVisible() const;
  // A weak token delayed main-queue steps check, so none runs after the model is gone.
  std::weak_ptr<int> alive() const { return alive_; }

  ModelEnvironment env_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::shared_ptr<platform::SettingsStore> windowManagerDomain_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  double orvanLaunchedDate_ = 0;
  Shared<platform::Point> mouseMoveMousePoint_;

  std::vector<WindowEntry> mutableWindowListArray_;
  std::vector<OwnWindowEntry> orvanWindowListArray_;
  std::map<std::string, WindowElementEntry> windowElementDict_;
  platform::PlistDictionary windowRectListDict_;
  FrontmostFocusedWindowRecord frontmostFocusedWindowDict_;
  std::map<std::string, bool> windowIsResizableDict_;
  std::map<std::string, double> windowsTitlebarManualHeightDict_;
  platform::PlistDictionary moveDisplayWindowRectListDict_;
  std::map<std::string, double> appActivateDateDict_;
  std::vector<std::string> notTabScrollAppPathArray_;
  platform::PlistDictionary windowOperationPresetDict_;
  std::map<std::string, platform::KeyCombo> windowOperationPresetHotKeyList_;
  std::optional<platform::PlistArray> modifierFlagDoublePressArray_;
  std::set<std::uint16_t> functionKeyCodeSet_;

  std::shared_ptr<platform::Semaphore> semaphore_appActivateDateDict_, semaphore_mouseMove_,
      semaphore_mutableWindowListArray_, semaphore_windowElementDict_, semaphore_windowRectListDict_,
      semaphore_frontmostFocusedWindowDict_, semaphore_windowIsResizableDict_,
      semaphore_windowsTitlebarManualHeightDict_, semaphore_notTabScrollAppPathArray_;

  Shared<AppList> notTerminateAppList_, allowTerminateAppList_;
  Shared<AppList> windowsTitlebarManualHeightAppList_, notTabScrollAppList_;
  std::map<std::string, std::unique_ptr<LazyList>> lazyLists_;  // fixed after construction
  std::mutex velocityMutex_;
  bool velocityLoaded_ = false;
  std::atomic<double> moveMouseCursorVelocity_{0.2};
  std::vector<AppListWorkingEntry> notQuitAllAppList_, hiddenRebootAppList_;
  std::mutex bindingsMutex_;
  std::vector<std::shared_ptr<void>> bindings_;

  std::atomic<bool> windowManagerGloballyEnabled_{false}, windowManagerAutoHide_{false};

  QFont monospacedDigitSystemRegularFont_;
  std::string tooltipStrings_[6];
  std::unique_ptr<KeyPanel> orvanKeyPanel_;

  // Context-menu guard (main thread).
  std::optional<int> popupContextMenuGlobalEventMoinitor_;
  std::uint64_t popupContextMenuGeneration_ = 0;

  Shared<std::shared_ptr<platform::Timer>> cycleWindowsChangeWindowTimer_;

  // AppleScript runner.
  std::vector<std::string> appleScriptIdentifierArray_;
  std::shared_ptr<platform::Semaphore> semaphore_appleScript_, semaphore_appleScriptIdentifier_;

  // Gesture hint (main thread).
  std::unique_ptr<GestureTooltipPanel> circularMouseGestureTooltipPanel_;
  std::unique_ptr<ViewAnimation> tooltipCloseAnimation_, tooltipMoveAnimation_;
  bool circularMouseGestureTooltipAnimationFlag_ = false;
};

}  // namespace core

// model.h: Model, Zentile's one shared state object. The application creates exactly one before
// any controller wakes and before any setting is read; every controller, the application delegate
// and the settings object keep a non-owning pointer to it. Its state is the sum of the parts below,
// each in its own header whose first comment gives its thread rule: process facts
// (model_processes.h), running flags (model_running_flags.h), shared codes and counters
// (model_feature_state.h), the current space (model_space_state.h), the pointer (model_pointer.h),
// the semaphore-guarded window caches (model_window_caches.h), the main-thread caches
// (model_main_thread_caches.h), the application lists (model_app_lists.h), the panels' shared
// resources (model_interface_resources.h) and the gesture hint (model_gesture_hint.h). A feature
// that needs new shared state adds it to the part it belongs to, or a new part.
//
// Model itself adds the services: window look-ups and the focused-window record
// (window_lookups.cpp, focused_window_record.cpp), the context-menu guard, key hand-over,
// bring-forward timer and pointer glide (runtime_services.cpp), the AppleScript runner
// (apple_script_runner.cpp) and the circular-gesture hint (gesture_tooltip.cpp). Bindings, panels,
// the context-menu guard and the gesture hint belong to the main thread.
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

#include "core/model/model_app_lists.h"
#include "core/model/model_feature_state.h"
#include "core/model/model_gesture_hint.h"
#include "core/model/model_interface_resources.h"
#include "core/model/model_main_thread_caches.h"
#include "core/model/model_pointer.h"
#include "core/model/model_processes.h"
#include "core/model/model_records.h"
#include "core/model/model_running_flags.h"
#include "core/model/model_space_state.h"
#include "core/model/model_window_caches.h"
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

class Model : public ModelProcesses,
              public ModelRunningFlags,
              public ModelFeatureState,
              public ModelSpaceState,
              public ModelPointer,
              public ModelWindowCaches,
              public ModelMainThreadCaches,
              public ModelAppLists,
              public ModelInterfaceResources,
              public ModelGestureHint {
 public:
  explicit Model(ModelEnvironment environment = {});
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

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

  // ---- current space
  // Checks that the window server is not mid-switch and records the current space of a display
  // (below 1: the main screen) in nowSpaceID and nowSpaceType. False, fields untouched, otherwise.
  bool isValidNowSpace(const std::vector<MyMethod::ManagedSpaceRecord>* spaces, std::int32_t screenID);

  // ---- window look-ups and the focused-window record (any thread)
  // The accessibility element of a window, cached in windowElementDict; null when not found.
  platform::AXElement windowElementWithWindowID(std::int32_t windowID, std::int32_t pid);
  // The cached element of a window, probed with a 0.01 s "AXRole" read; a dead one is dropped from
  // the cache and the window looked up again (windowElementWithWindowID). Null when not found.
  platform::AXElement cachedWindowElement(std::int32_t windowID, std::int32_t pid);
  // Whether the window's size can be set, cached in windowIsResizableDict.
  bool isResizable(const platform::AXElement& element, std::int32_t windowID);
  void updateFrontmostFocusedWindowDict(std::int32_t pid, std::uint32_t windowID, bool desktop);
  // The window becomes the focused one and the most recently used (a sheet's parent with it).
  void markWindowUsed(std::int32_t pid, std::int32_t number, bool child);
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
  std::shared_ptr<platform::Timer> cycleWindowsChangeWindowTimer() const {
    return cycleWindowsChangeWindowTimer_.get();
  }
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
  static std::uint64_t circularMouseGestureTooltipGeneration();

 private:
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

  std::mutex bindingsMutex_;
  std::vector<std::shared_ptr<void>> bindings_;

  // Context-menu guard (main thread).
  std::optional<int> popupContextMenuGlobalEventMoinitor_;
  std::uint64_t popupContextMenuGeneration_ = 0;

  Shared<std::shared_ptr<platform::Timer>> cycleWindowsChangeWindowTimer_;

  // AppleScript runner.
  std::vector<std::string> appleScriptIdentifierArray_;
  std::shared_ptr<platform::Semaphore> semaphore_appleScript_, semaphore_appleScriptIdentifier_;
};

}  // namespace core

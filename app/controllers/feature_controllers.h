// feature_controllers.h: the set of feature controllers the application shell holds (non-owning),
// and the do-nothing controllers that stand in for features this program does not have yet. The
// program makes one of each in its feature set (composition/feature_set.h); tests derive from
// the do-nothing ones to record calls.
#pragma once

#include <memory>
#include <vector>

#include "app/controllers/application.h"
#include "app/controllers/desktop_windows.h"
#include "app/controllers/focus_window.h"
#include "app/controllers/hot_corner.h"
#include "app/controllers/menu_bar.h"
#include "app/controllers/mouse_operation.h"
#include "app/controllers/quick_time_player.h"
#include "app/controllers/stage_manager_control.h"
#include "app/controllers/warp_mouse_cursor.h"
#include "app/controllers/window_list.h"
#include "app/controllers/window_operation.h"
#include "app/controllers/workflow_input.h"

namespace app {

struct FeatureControllers {
  MouseOperationController* mouseOperationController = nullptr;
  HotCornerController* hotCornerController = nullptr;
  WindowListController* windowListController = nullptr;
  MenuBarController* menuBarController = nullptr;
  WindowOperationController* windowOperationController = nullptr;
  WindowOperationAssistController* windowOperationAssistController = nullptr;
  WindowOperationTweakController* windowOperationTweakController = nullptr;
  DesktopWindowsController* desktopWindowsController = nullptr;
  FocusWindowController* focusWindowController = nullptr;
  StageManagerController* stageManagerController = nullptr;
  WarpMouseCursorController* warpMouseCursorController = nullptr;
  QuickTimePlayerController* quickTimePlayerController = nullptr;
  ApplicationController* applicationController = nullptr;
  WorkflowInputController* workflowInputController = nullptr;
  // Controllers no other code calls by an interface of their own: the shell wakes them (after the
  // members above) and routes their hot keys' commands to them, and needs nothing more of them. A
  // feature that acts only on its own hot keys and settings is one line in composition/feature_set.cpp here.
  std::vector<FeatureController*> others{};

  // Every member, null ones included, then the others, in no order that matters. The binding names
  // every member: a member added above and not here does not compile.
  std::vector<FeatureController*> all() const {
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, rest] = *this;
    std::vector<FeatureController*> every = {a, b, c, d, e, f, g, h, i, j, k, l, m, n};
    every.insert(every.end(), rest.begin(), rest.end());
    return every;
  }
};

// The common part of every do-nothing controller: it keeps its delegate and serves no hot key.
template <class Interface>
class NullFeature : public Interface {
 public:
  void setDelegate(OrvanAppDelegate* delegate) override { delegate_ = delegate; }
  void awakeFromOrvan() override {}
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  HotKeyClaims hotKeyClaims() override { return {}; }
  OrvanAppDelegate* delegate() const { return delegate_; }

 private:
  OrvanAppDelegate* delegate_ = nullptr;
};

class NullMouseOperationController : public NullFeature<MouseOperationController> {
 public:
  void mouseOperationLeftMouseDown(std::int32_t, double, platform::Point, std::int32_t, std::uint32_t, double,
                                   platform::Point, core::OwnWindow*) override {}
  void mouseOperationLeftMouseUp(std::int32_t, double) override {}
  void mouseOperationLeftMouseDragged() override {}
  void mouseOperationRightMouseDown(std::int32_t, double, platform::Point, std::uint32_t, platform::Point,
                                    core::OwnWindow*) override {}
  void mouseOperationRightMouseUp(std::int32_t, double) override {}
  void mouseOperationScrollWheel(const platform::Event&, bool) override {}
  void scrollWheelInMOBackgroundView(const platform::Event&) override {}
  std::int32_t mouseOperationBackgroundSubType() const override { return 0; }
  core::OwnWindow* mouseOperationBackgroundPanel() const override { return nullptr; }
  std::uint32_t mouseOperationSwitchSpaceEventPhase() const override { return 0; }
  std::uint32_t mouseOperationSwitchSpaceEventMomentumPhase() const override { return 0; }
};

class NullHotCornerController : public NullFeature<HotCornerController> {
 public:
  std::int32_t hotCornerType() const override { return 0; }
  void setHotCornerType(std::int32_t) override {}
  std::int32_t hotCornerSubType() const override { return 0; }
  core::OwnWindow* hotCornerBackgroundPanel() const override { return nullptr; }
  bool hotCornerEventTapRightMouseDownFlag() const override { return false; }
  std::uint32_t hotCornerSpaceChangeEventPhase() const override { return 0; }
  std::uint32_t hotCornerSpaceChangeEventMomentumPhase() const override { return 0; }
  void mouseDownInMyView(const platform::Event&) override {}
  void scrollWheelInMyView(const platform::Event&) override {}
  void hotCornerEventTapRightMouseDown(const platform::Event&) override {}
  void hotCornerEventTapRightMouseUp(const platform::Event&) override {}
  void updateHotCornerTriggerPanel() override {}
  void windowWillClose(core::OwnWindow*, CloseReason) override {}
};

class NullWindowListController : public NullFeature<WindowListController> {
 public:
  core::OwnWindow* windowListPanel() const override { return nullptr; }
  core::OwnWindow* windowListPreviousWindowPanel() const override { return nullptr; }
  void updateUserDefaults() override {}
  void initializeUserDefaults(platform::SettingsStore&) override {}
  std::uint64_t initializeWindowListArrayAddIndexList() override { return 0; }
  void windowWillClose(core::OwnWindow*, CloseReason) override {}
};

class NullMenuBarController : public NullFeature<MenuBarController> {
 public:
  void initializeUserDefaults(platform::SettingsStore&) override {}
};

class NullWindowOperationController : public NullFeature<WindowOperationController> {
 public:
  void windowOperationWindowSnapLeftMouseDown(std::int64_t, std::int32_t, platform::Point, platform::Point,
                                              core::OwnWindow*, bool) override {}
  void windowOperationWindowSnapLeftMouseUp(std::int64_t, const platform::Event&) override {}
  void windowOperationWindowSnapLeftMouseDragged(std::int64_t, const platform::Event&) override {}
  bool windowOperationPresetPreviewIsOn() const override { return false; }
  void setWindowOperationPresetPreviewOff() override {}
  void closeWindowOperationPresetPreviewPanel() override {}
  void initializeUserDefaults(platform::SettingsStore&) override {}
};

class NullWindowOperationAssistController : public NullFeature<WindowOperationAssistController> {
 public:
  core::OwnWindow* windowOperationAssistPanel() const override { return nullptr; }
};

class NullWindowOperationTweakController : public NullFeature<WindowOperationTweakController> {
 public:
  core::OwnWindow* windowOperationTweakPanel() const override { return nullptr; }
  bool windowOperationTweakDesktopWindowsFlag() const override { return false; }
  void windowOperationTweakDidChangeScreen(const std::vector<platform::ScreenInfo>&) override {}
};

class NullDesktopWindowsController : public NullFeature<DesktopWindowsController> {
 public:
  core::OwnWindow* hotKeyCycleWindowsPanel() const override { return nullptr; }
  void windowWillClose(core::OwnWindow*, CloseReason) override {}
};

class NullFocusWindowController : public NullFeature<FocusWindowController> {};

class NullStageManagerController : public NullFeature<StageManagerController> {
 public:
  core::OwnWindow* switchStagePanel() const override { return nullptr; }
  void windowWillClose(core::OwnWindow*, CloseReason) override {}
};

class NullWarpMouseCursorController : public NullFeature<WarpMouseCursorController> {
 public:
  core::OwnWindow* warpMouseCursorPanel() const override { return nullptr; }
  std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const override {
    return std::nullopt;
  }
};

class NullQuickTimePlayerController : public NullFeature<QuickTimePlayerController> {
 public:
  bool FlagQuickTimePlayer() const override { return false; }
  void quickTimePlayerFullscreen(platform::Point) override {}
  void quickTimePlayerPlayPause(platform::Point, std::int32_t) override {}
};

class NullApplicationController : public NullFeature<ApplicationController> {
 public:
  bool runningRebootApp() const override { return false; }
  void initializeUserDefaults(platform::SettingsStore&) override {}
};

class NullWorkflowInputController : public NullFeature<WorkflowInputController> {
 public:
  core::OwnWindow* workflowInputPanel() const override { return nullptr; }
};

// One do-nothing controller per feature; a feature that exists replaces its entry in set().
struct NullFeatureControllers {
  NullMouseOperationController mouseOperation;
  NullHotCornerController hotCorner;
  NullWindowListController windowList;
  NullMenuBarController menuBar;
  NullWindowOperationController windowOperation;
  NullWindowOperationAssistController windowOperationAssist;
  NullWindowOperationTweakController windowOperationTweak;
  NullDesktopWindowsController desktopWindows;
  NullFocusWindowController focusWindow;
  NullStageManagerController stageManager;
  NullWarpMouseCursorController warpMouseCursor;
  NullQuickTimePlayerController quickTimePlayer;
  NullApplicationController application;
  NullWorkflowInputController workflowInput;

  FeatureControllers set() {
    return FeatureControllers{
        &mouseOperation,       &hotCorner,      &windowList,  &menuBar,      &windowOperation, &windowOperationAssist,
        &windowOperationTweak, &desktopWindows, &focusWindow, &stageManager, &warpMouseCursor, &quickTimePlayer,
        &application,          &workflowInput};
  }
};

}  // namespace app

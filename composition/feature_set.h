// feature_set.h: every feature controller of Zentile, made and wired to one another as the program
// runs them. composition/main.cpp makes one and hands its set to the delegate; the hot-key hub's wiring test
// makes the same, so the program's wiring is the one tested. Each feature group is wired by a
// function of its own (feature_set.cpp), every reach by a setter of the reaching controller.
#pragma once

#include <functional>
#include <vector>

#include "app/controllers/feature_controllers.h"
#include "app/hot_keys/modifier_double_press_history.h"
#include "features/app_tools/app_tools_list_controls.h"
#include "features/app_tools/application_controller.h"
#include "features/app_tools/workflow/workflow_input_controller.h"
#include "features/controls/focus/focus_window_controller.h"
#include "features/controls/quicktime/quick_time_player_controller.h"
#include "features/controls/stage/stage_manager_controller.h"
#include "features/controls/warp_mouse_cursor_controller.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/hot_corners/hot_corner_controller.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_list_controls.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_list/controls/video_player_hooks.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_operation/window_operation_controller.h"

namespace core {
class Model;
class OwnWindow;
}  // namespace core

namespace settings {
class PreferencesController;
}

namespace app {

class FeatureSet {
 public:
  // `listPanels`: the window list's panels (the program's, which show before the list takes its
  // hot keys; a test's stand-in).
  FeatureSet(core::Model& model, settings::PreferencesController& preferences,
             window_list::WindowListPanels* listPanels);
  FeatureSet(const FeatureSet&) = delete;
  FeatureSet& operator=(const FeatureSet&) = delete;

  // The delegate's set: every member a real controller.
  FeatureControllers set();
  // Zentile's own windows of the features that exist at the moment.
  std::vector<core::OwnWindow*> ownWindows() const;
  // The features that ask which of Zentile's windows exist (all of them, with the shell's own).
  void setOwnWindows(const std::function<std::vector<core::OwnWindow*>()>& ownWindows);
  // A modifier double press that names a feature's action; false when no built feature takes it.
  bool performDoublePressAction(const DoublePressAction& action);

  features::WarpMouseCursorController warpMouseCursor;
  hot_corners::HotCornerController hotCorners;
  controls::FocusWindowController focusWindow;
  controls::QuickTimePlayerController videoPlayer;
  controls::StageManagerController stageManager;
  WindowOperation::WindowOperationController windowOperation;
  split_assist::WindowOperationAssistController windowOperationAssist;
  app_tools::ApplicationController applicationTools;
  app_tools::ApplicationToolsListControls applicationToolsControls;
  menu_bar::MenuBarController menuBar;
  menu_bar::MenuBarListControls menuBarControls;
  app_tools::WorkflowInputController workflowInput;
  window_list::VideoPlayerControlHooks videoPlayerHooks;
  window_list::WindowListController windowList;
  desktop_windows::DesktopWindowsController desktopWindows;
  mouse_operations::MouseOperationController mouseOperation;
  tweak::WindowOperationTweakController windowOperationTweak;

 private:
  // In this order: a group finds the groups before it wired.
  void wireControls();
  void wireWindowOperation();
  void wireWindowList();
  void wireDesktopWindows();
  void wireMouseOperations();
  void wireTweak();
};

}  // namespace app

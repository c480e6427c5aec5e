#include "composition/feature_set.h"

#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "features/window_list/controls/control_app_lookup.h"
#include "settings/preferences_controller.h"

namespace app {

FeatureSet::FeatureSet(core::Model& model, settings::PreferencesController& preferences,
                       window_list::WindowListPanels* listPanels)
    : warpMouseCursor(model, preferences),
      hotCorners(model, preferences),
      focusWindow(model, preferences),
      videoPlayer(model, preferences),
      stageManager(model, preferences),
      windowOperation(model, preferences),
      windowOperationAssist(model, preferences),
      applicationTools(model, preferences),
      applicationToolsControls(applicationTools),
      menuBar(model, preferences),
      menuBarControls(menuBar),
      workflowInput(model, preferences),
      videoPlayerHooks(preferences),
      windowList(model, preferences, listPanels),
      desktopWindows(model, preferences),
      mouseOperation(model, preferences),
      windowOperationTweak(model, preferences) {
  windowList.setApplicationControlsLookup(
      window_list::makeApplicationControlsLookup(window_list::modelControlScriptRunner(model)));
  wireControls();
  wireWindowOperation();
  wireWindowList();
  wireDesktopWindows();
  wireMouseOperations();
  wireTweak();
}

// Stage Manager's stages by panel, number and recency (silent where the platform has none, X11)
// warp the pointer with the pointer-warp control.
void FeatureSet::wireControls() { stageManager.setPointerWarp(&warpMouseCursor); }

// The engine, and the split assist it offers the rest of the screen after a placing and wakes.
void FeatureSet::wireWindowOperation() {
  windowOperation.setPointerWarp(&warpMouseCursor);
  windowOperationAssist.setEngine(&windowOperation);
  windowOperationAssist.setPointerWarp(&warpMouseCursor);
  windowOperation.setSplitAssist(&windowOperationAssist);
}

// What the list stands back for or asks of the features beside it, and what they ask of it; the
// control row's video player buttons take the seek times set for the video player control.
void FeatureSet::wireWindowList() {
  windowList.setPointerWarp(&warpMouseCursor);
  windowList.setOpeningCorner(&hotCorners);
  windowList.setFavoriteEditorWindow(&menuBar);
  windowList.setApplicationHiding(&applicationTools);
  hotCorners.setWindowList(&windowList);
  menuBar.setWindowList(&windowList);
  window_list::WindowListControlHooks hooks = windowList.controlHooks();
  hooks.quickTimePlayer = &videoPlayerHooks;
  hooks.applicationTools = &applicationToolsControls;
  hooks.menuBar = &menuBarControls;
  hooks.menuBarPopup = &menuBarControls;
  windowList.setControlHooks(hooks);
}

// While the overlay is open the engine's operations and display moves act on its selection, which
// the overlay places with the engine's own computation; the operations menu reads its strip.
void FeatureSet::wireDesktopWindows() {
  windowOperation.setDesktopWindows(&desktopWindows, &desktopWindows);
  desktopWindows.setWindowOperationEngine(&windowOperation);
  desktopWindows.setPointerWarp(&warpMouseCursor);
}

// Gestures on other applications' title bars: maximise and restore go through the engine and its
// restore history; the panels the gestures stand back for, and the features the control buttons and
// the menu bar open.
void FeatureSet::wireMouseOperations() {
  mouseOperation.setWindowOperationEngine(&windowOperation);
  mouseOperation.setPointerWarp(&warpMouseCursor);
  mouseOperation.setSplitAssist(&windowOperationAssist);
  mouseOperation.setMenuBarPopup(&menuBar);
  mouseOperation.setCycleWindowsGesture(&desktopWindows);
  mouseOperation.setWindowList(&windowList);
}

// The tweak overlay: the engine wakes it (after the split assist, inside its own wake-up) and acts on
// its window while it is open; it takes the desktop-windows overlay's selection when opened from
// there and hands it back as it closes. The list, the mouse operations and the corners stand back
// while its panel shows.
void FeatureSet::wireTweak() {
  windowOperationTweak.setEngine(&windowOperation);
  windowOperationTweak.setPointerWarp(&warpMouseCursor);
  windowOperationTweak.setDesktopWindows(&desktopWindows);
  windowOperation.setTweakOverlay(&windowOperationTweak, &windowOperationTweak);
  windowOperation.setWokenAfterEngine({&windowOperationAssist, &windowOperationTweak});
  windowList.setTweakOverlay(&windowOperationTweak);
  mouseOperation.setTweakOverlay(&windowOperationTweak);
  hotCorners.setTweakOverlay(&windowOperationTweak);
}

FeatureControllers FeatureSet::set() {
  FeatureControllers c;
  c.mouseOperationController = &mouseOperation;
  c.hotCornerController = &hotCorners;
  c.windowListController = &windowList;
  c.menuBarController = &menuBar;
  c.windowOperationController = &windowOperation;
  c.windowOperationAssistController = &windowOperationAssist;
  c.windowOperationTweakController = &windowOperationTweak;
  c.desktopWindowsController = &desktopWindows;
  c.focusWindowController = &focusWindow;
  c.stageManagerController = &stageManager;
  c.warpMouseCursorController = &warpMouseCursor;
  c.quickTimePlayerController = &videoPlayer;
  c.applicationController = &applicationTools;
  c.workflowInputController = &workflowInput;
  // c.others: the controllers no other code calls by an interface of their own (none yet).
  return c;
}

std::vector<core::OwnWindow*> FeatureSet::ownWindows() const {
  std::vector<core::OwnWindow*> own = hotCorners.ownWindows();
  for (core::OwnWindow* w :
       {windowOperation.editWindowOperationPresetItemPanel(), desktopWindows.hotKeyCycleWindowsPanel(),
        windowOperationTweak.windowOperationTweakPanel(), windowOperationAssist.windowOperationAssistPanel()})
    if (w) own.push_back(w);
  for (core::OwnWindow* w : applicationTools.ownWindows()) own.push_back(w);
  if (core::OwnWindow* w = workflowInput.workflowInputPanel()) own.push_back(w);
  if (core::OwnWindow* w = menuBar.editFavoriteMenuBarItemPanel()) own.push_back(w);
  return own;
}

void FeatureSet::setOwnWindows(const std::function<std::vector<core::OwnWindow*>()>& ownWindows) {
  focusWindow.setOwnWindows(ownWindows);
  mouseOperation.setOwnWindows(ownWindows);
}

bool FeatureSet::performDoublePressAction(const DoublePressAction& action) {
  if (action.receiver == DoublePressAction::Receiver::MenuBar) {
    menuBar.showPopupMenuBarContextMenuNumber(action.argument);
    return true;
  }
  // The tweak overlay's two actions: the number says grid mode or not.
  if (action.receiver == DoublePressAction::Receiver::WindowOperationTweak) {
    windowOperationTweak.showWindowOperationTweakView(action.argument != 0);
    return true;
  }
  if (action.receiver == DoublePressAction::Receiver::MouseOperation) {
    if (action.entry == "sendWindowToBack") mouseOperation.sendWindowToBack(nullptr);
    else if (action.entry == "sendWindowToBackmost") mouseOperation.sendWindowToBackmost(nullptr);
    else return false;
    return true;
  }
  return windowOperation.performDoublePressAction(action);
}

}  // namespace app

// The monitors that close the open overlay on a click elsewhere, and the close: the overlay torn
// down, the keyboard given back, the result entered into the window's restore history, the window
// handed back to the desktop-windows overlay and the application's enhanced interface restored.
#include "app/services/own_windows.h"
#include "app/services/shell_services.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "features/tweak/commit/tweak_commit.h"
#include "features/tweak/tweak_log.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_operation/window_engine.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "settings/preferences_controller.h"
#include "ui/gesture_tooltip_panel.h"

namespace tweak {

using platform::eventMaskBit;
using platform::EventType;

void WindowOperationTweakController::installMonitors() {
  platform::Events& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  if (!globalMonitor_) {
    // A press in another application's window closes the overlay; the press still reaches it.
    globalMonitor_ =
        events.addGlobalMonitor(eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown),
                                [this, alive](const platform::Event&) {
                                  if (!alive.expired()) closeFromMonitor();
                                });
  }
  if (!localMonitor_) {
    platform::EventMask mask = 0;
    for (EventType t :
         {EventType::LeftMouseDown, EventType::LeftMouseUp, EventType::RightMouseDown, EventType::RightMouseUp,
          EventType::LeftMouseDragged, EventType::RightMouseDragged, EventType::ScrollWheel, EventType::OtherMouseDown,
          EventType::OtherMouseUp, EventType::OtherMouseDragged})
      mask |= eventMaskBit(t);
    localMonitor_ =
        events.addLocalMonitor(mask, [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
          if (alive.expired()) return e;
          return sortOwnWindowEvent(e);
        });
  }
  if (!keyMonitor_) {
    keyMonitor_ =
        events.addLocalMonitor(eventMaskBit(EventType::KeyDown) | eventMaskBit(EventType::FlagsChanged),
                               [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                 if (alive.expired() || !panel_->isVisible()) return e;
                                 if (model_.runningShowPopupContextMenu.load()) return e;
                                 if (e.type == EventType::FlagsChanged) {
                                   panel_->view().setModifierFlags(target_.localModifierFlags(e.modifierFlags));
                                   return e;
                                 }
                                 return keyDownInWOTweakPanel(e) ? std::nullopt : std::optional<platform::Event>(e);
                               });
  }
}

std::optional<platform::Event> WindowOperationTweakController::sortOwnWindowEvent(const platform::Event& e) {
  constexpr int kMenuLevel = 100;
  const std::uint32_t number = e.windowNumber;
  const ui::Panel* window = nullptr;
  for (const ui::Panel* p : ui::Panel::orderedPanels())
    if (number != 0 && p->windowNumber() == number) window = p;
  // An open context menu takes what falls on its own windows (above the menu level); the rest waits.
  if (model_.runningShowPopupContextMenu.load()) {
    if (!window || window->level() > kMenuLevel) return e;
    return std::nullopt;
  }
  auto is = [number](const core::OwnWindow* w) { return w && number != 0 && w->windowNumber() == number; };
  if (warp_ && is(warp_->warpMouseCursorPanel())) return e;
  if (window && window->level() == kMenuLevel) return e;
  if (is(panel_.get())) return e;
  if (number != 0 && gridCountPanel_->panel().windowNumber() == number) return e;
  // Its buttons, boxes and steppers act on the open overlay.
  if (number != 0 && controlPanel_ && controlPanel_->panel().windowNumber() == number) return e;
  for (const auto& bg : backgroundPanels_)
    if (number != 0 && bg->windowNumber() == number) return e;
  // Opened on the desktop-windows selection: that overlay's panels, transparent meanwhile on every
  // display, stay out of it.
  if (target_.desktopWindowsFlag && desktopWindows_ && desktopWindows_->hasPanelForTweak(number)) return std::nullopt;
  const bool press = e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown;
  if (!press) return e;
  // The engine keeps the overlay open for the preset editor's own windows while it edits an item.
  const core::OwnWindow* own = nullptr;
  if (shell_ && number != 0)
    for (core::OwnWindow* w : shell_->ownWindows.ownWindows())
      if (w && w->windowNumber() == number) own = w;
  if (!engine_ || engine_->windowOperationTweakControllerInLocalEventMonitor(own)) closeFromMonitor();
  return e;
}

void WindowOperationTweakController::removeMonitors() {
  platform::Events& events = platform::events();
  for (int* token : {&globalMonitor_, &localMonitor_, &keyMonitor_}) {
    if (*token) events.removeMonitor(*token);
    *token = 0;
  }
}

void WindowOperationTweakController::closeFromMonitor() {
  if (panel_->isVisible()) {
    if (target_.desktopWindowsFlag && model_.runningHotKeyCycleWindows.load())
      model_.runningHotKeyCycleWindows.store(false);
    panel_->close();
  } else {
    // A monitor that outlived the overlay goes at the next press.
    removeMonitors();
  }
}

void WindowOperationTweakController::windowWillClose() {
  if (!model_.orvanLaunched.load()) {
    // Nothing is committed before start-up has ended, but the keyboard never stays taken.
    removeMonitors();
    if (keyboardGrabbed_) platform::events().ungrabKeyboard();
    keyboardGrabbed_ = false;
    return;
  }
  const TweakTargetState state = target_;

  // Tear-down, then the keyboard back, whatever else happens.
  if (controlPanel_->panel().isVisible()) controlPanel_->panel().orderOut();
  gestureTooltip_->reset();
  if (gestureTooltip_->isVisible()) gestureTooltip_->orderOut();
  target_.windowElement = platform::AXElement();
  windowObserver_.reset();
  target_.screenListArray.clear();
  target_.updateUndoDict(true);
  WOTweakPanelView& view = panel_->view();
  view.leftRectArray = view.rightRectArray = view.topRectArray = view.bottomRectArray = std::nullopt;
  view.verticalCenterRectArray = view.horizontalCenterRectArray = std::nullopt;
  view.gridWidthArray = view.gridHeightArray = std::nullopt;
  view.trackingFlag = false;
  // The display's picture under an opaque grid holds a shared-memory segment of a display's size:
  // the next opening takes it anew.
  view.screenPicture = QImage();
  gridScreenPictures_.clear();
  closeOtherDisplaysPanels();
  if (gridCountPanel_->panel().isVisible()) gridCountPanel_->panel().orderOut();
  if (engine_) engine_->windowOperationTweakControllerInWindowWillClose();
  removeMonitors();
  if (keyboardGrabbed_) platform::events().ungrabKeyboard();
  keyboardGrabbed_ = false;

  // The result into the restore history.
  TweakCloseState close;
  close.pid = state.pid;
  close.resizeRepositionType = state.resizeRepositionType;
  close.manual = state.manualFlag;
  close.visibleScreenMarginRect = state.visibleScreenMarginRect;
  close.windowRect = state.windowRect;
  close.beforeWindowRect = state.beforeWindowRect;
  close.screenID = state.screenID;
  close.beforeScreenID = state.beforeScreenID;
  close.visibleScreenRect = state.visibleScreenRect;
  close.beforeScreenRect = state.beforeScreenRect;
  close.beforeVisibleScreenRect = state.beforeVisibleScreenRect;
  close.margin = view.margin;
  close.stageManagerMargin = view.stageManagerMargin;
  close.dockOrientation = view.dockOrientation;
  close.resetSetting = prefs_.FlagWindowOperationTweakReset();
  if (tweakResultChanged(close)) {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    commitTweakResult(model_.windowRectListDict(), model_.moveDisplayWindowRectListDict(),
                      std::to_string(static_cast<std::int32_t>(state.windowID)), close);
  }

  // The window back to the desktop-windows overlay, and the hot keys the open overlay took.
  const bool desktopShows = desktopWindows_ && desktopWindows_->panelVisibleForTweak();
  if ((!state.desktopWindowsFlag || !desktopShows) && engine_) engine_->reEnableTemporarilyDisabledHotKeys();
  if (state.desktopWindowsFlag) {
    if (desktopWindows_)
      desktopWindows_->takeBackFromTweak(state.windowID, state.windowRect,
                                         state.screenID != state.beforeScreenID ? state.screenID : -1);
    target_.desktopWindowsFlag = false;
  }

  if (state.appEnhancedUserInterfaceEnabledState == 1)
    MyMethod::enableEnhancedUserInterface(platform::accessibility().createApplication(state.pid));
  target_.appEnhancedUserInterfaceEnabledState = -1;
  qCDebug(lcTweak) << "closed on window" << state.windowID;
}

}  // namespace tweak

// feature_callbacks.cpp: what the delegate does when the window list, the desktop-windows overlay
// and the hot corners call back while they open, act and close: clearing the panels other features
// show in the background, and handing the overlay's requests to the tweak overlay and the engine.
#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/model/window_list_sender_code.h"
#include "platform/runtime.h"

namespace app {

namespace {

void closeIfVisible(core::OwnWindow* panel) {
  if (panel && panel->isVisible()) panel->close();
}

// The corner type of a thumbnail strip kept open from a corner.
constexpr std::int32_t kHotCornerTypeKeptCycleWindows = 4;

}  // namespace

void HotCornerController::closeCycleWindowsStrip() {
  core::OwnWindow* strip = hotCornerCycleWindowsPanel();
  if (!strip || !strip->isVisible()) return;
  if (hotCornerType() == kHotCornerTypeKeptCycleWindows) {
    // The corner kept it open: the corner resets its own state as if the strip had closed.
    setHotCornerType(0);
    windowWillClose(hotCornerBackgroundPanel(), CloseReason::HCOffCornerCycleWindow);
  } else {
    strip->close();
  }
}

void HotCornerController::closeBackgroundPanels() {
  closeIfVisible(hotCornerBackgroundPanel());
  closeCycleWindowsStrip();
}

void MouseOperationController::closeBackgroundPanels() { closeIfVisible(mouseOperationBackgroundPanel()); }

void OrvanAppDelegate::closeHotCornerCycleWindowsPanel() {
  if (HotCornerController* corners = controllers_.hotCornerController) corners->closeCycleWindowsStrip();
}

void OrvanAppDelegate::windowListControllerInOpen(std::uint32_t code) {
  if (code == 2) {
    // Have the active application's windows refreshed.
    const auto active = model_.activeApp.get();
    const int pid = active ? active->pid : 0;
    WindowListRefreshRequest request;
    request.sender = 2;
    request.pid = pid;
    request.appCount = nextWindowListAppCount(pid);
    preAddRemoveMutableWindowList(request);
    return;
  }
  if (code != 1) return;
  using Sender = core::WindowListSenderCode;
  const Sender sender = core::windowListSenderCode(model_.wlSenderName);
  HotCornerController* corners = controllers_.hotCornerController;
  switch (sender) {
    case Sender::HotCornerPreviousWindow:
    case Sender::PreviousWindowHotKey:
    case Sender::PreviousWindowHotKeyRepeat: break;
    case Sender::Controller:
    case Sender::MenuItem:
    case Sender::HotKeyReleaseSwitches:
    case Sender::KeepMode:
    case Sender::DoublePress:
    case Sender::HotCorner2:
    case Sender::PreviousWindowPanel:
    case Sender::PreviousWindowPanelHotKey:
    case Sender::PreviousWindowPanelKeep:
    case Sender::PreviousWindowPanelDoublePress:
      if (corners) closeIfVisible(corners->hotCornerBackgroundPanel());
      break;
    default:  // opened from a hot corner
      if (corners) closeIfVisible(corners->hotCornerPreviousWindowPanel());
      break;
  }
  if (sender != Sender::PreviousWindowHotKey && sender != Sender::PreviousWindowHotKeyRepeat)
    closeHotCornerCycleWindowsPanel();
  if (controllers_.mouseOperationController)
    closeIfVisible(controllers_.mouseOperationController->mouseOperationBackgroundPanel());
}

void OrvanAppDelegate::desktopWindowsControllerMethod(std::uint32_t code) {
  switch (code) {
    case 1: didActivateApp(std::nullopt, false); break;
    case 2:
    case 3:
      if (controllers_.windowOperationTweakController)
        controllers_.windowOperationTweakController->showWindowOperationTweakView(code == 3);
      break;
    case 4:
      if (controllers_.windowOperationController)
        controllers_.windowOperationController->setWindowOperationWindowFlag(false);
      break;
    default: break;
  }
}

void OrvanAppDelegate::windowListControllerPostOpen(std::uint32_t code, const platform::Rect& windowRect,
                                                    std::uint32_t windowID) {
  HotCornerController* corners = controllers_.hotCornerController;
  if (!corners) return;
  if (code == 1) {
    corners->setHotCornerWindowListWindowRect(windowRect);
    corners->setHotCornerWindowListWindowID(windowID);
  } else if (code == 2) {
    corners->hotCornerWindowListControllerPostOpen(windowRect, windowID);
  }
}

void OrvanAppDelegate::windowListControllerMethod(std::uint32_t code, WindowListRefreshRequest* request) {
  switch (code) {
    case 1: didActivateApp(std::nullopt, false); break;
    case 2: {
      std::weak_ptr<int> alive = alive_;
      platform::runtime().async([this, alive] {
        if (alive.expired()) return;
        if (activateNextWindowAppHandler) activateNextWindowAppHandler(0, false, 0);
        else qCDebug(lcApp) << "no handler activates the next window's application";
      });
      break;
    }
    case 3:
      if (!request) break;
      if (request->pid.value_or(0) > 0) request->appCount = nextWindowListAppCount(*request->pid);
      preAddRemoveMutableWindowList(*request);
      break;
    default: break;
  }
}

void OrvanAppDelegate::hotCornerControllerMethod() { didActivateApp(std::nullopt, false); }

}  // namespace app

// Scrolling over a window's close, minimise or zoom button runs the action the user chose for that
// button and direction: the application's menu-bar copy (all of it or its favourites) at the
// window's corner by the buttons, or the window operations or presets menu for that window.
#include "app/controllers/menu_bar.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/mouse_operations/control_buttons/control_buttons.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "features/window_operation/window_engine.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::Point;
using platform::Rect;

namespace {
constexpr double kButtonMenuDelay = 0.01;
constexpr double kButtonAfterMenuInterval = 0.1;
}  // namespace

std::int32_t MouseOperationController::controlButtonScrollAction(std::int32_t gesture, int index) const {
  if (gesture == kGestureScrollUp) {
    switch (index) {
      case 0: return prefs_.TagMouseOperationControlButtonRedButtonScrollWheelUp();
      case 1: return prefs_.TagMouseOperationControlButtonYellowButtonScrollWheelUp();
      case 2: return prefs_.TagMouseOperationControlButtonGreenButtonScrollWheelUp();
      default: return 0;
    }
  }
  if (gesture == kGestureScrollDown) {
    switch (index) {
      case 0: return prefs_.TagMouseOperationControlButtonRedButtonScrollWheelDown();
      case 1: return prefs_.TagMouseOperationControlButtonYellowButtonScrollWheelDown();
      case 2: return prefs_.TagMouseOperationControlButtonGreenButtonScrollWheelDown();
      default: return 0;
    }
  }
  return 0;
}

void MouseOperationController::mouseOperationControlButtonScrollWheel(std::int32_t gesture, std::int32_t windowNumber,
                                                                      bool precise, Point pointer, int index,
                                                                      const platform::AXElement& window,
                                                                      std::int32_t pid, Rect bounds) {
  const std::int32_t value = controlButtonScrollAction(gesture, index);
  if ((value == 11 || value == 12) && model_.runningWindowOperationAssist.load()) {
    platform::uiServices().beep();
    return;
  }
  // A trackpad's run is ended for the application under the pointer, whatever the action.
  if (precise) platform::events().post(platform::Event::scroll(0, 0, true), platform::EventTapLocation::HID);
  if (value <= 0) return;
  const bool zoomButton = index == 2 && MyMethod::systemVersion() >= MyMethod::kSystemVersion10_15;
  if (value == 1 || value == 2) {
    const Point at = MyMethod::convertPointFlipped(pointer);
    std::optional<platform::ScreenInfo> display;
    for (int grow = 0; grow <= 1 && !display; ++grow) {
      for (const platform::ScreenInfo& s : platform::screens().screens()) {
        const Rect& f = s.frame;
        if (at.x >= f.minX() - grow && at.x <= f.maxX() + grow && at.y >= f.minY() - grow && at.y <= f.maxY() + grow) {
          display = s;
          break;
        }
      }
    }
    app::MenuBarPopupRequest request;
    request.pid = pid;
    request.onlyFavorite = value == 2;
    const Point corner = MyMethod::convertPointFlipped(controlButtonMenuAnchor(bounds, pointer));
    request.location = Point{corner.x, corner.y - MyMethod::popUpMenuLocationOffsetY()};
    if (display) {
      request.screenRect = display->frame;
      request.visibleScreenRect = display->visibleFrame;
    }
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().after(kButtonMenuDelay, [this, alive, request, window, zoomButton] {
      if (!alive.lock()) return;
      if (zoomButton) subMouseOperationControlButtonScrollWheel(window);
      if (menuBarPopup_) menuBarPopup_->showPopupMenuBarContextMenuRequest(request);
    });
  } else if (value == 11 || value == 12) {
    std::optional<platform::ScreenInfo> display;
    for (int grow = 0; grow <= 1 && !display; ++grow) {
      for (const platform::ScreenInfo& s : platform::screens().screens()) {
        const Rect f = MyMethod::convertRectFlipped(s.frame);
        const Rect g(f.minX() - grow, f.minY() - grow, f.size.width + 2 * grow, f.size.height + 2 * grow);
        if (pointer.x >= g.minX() && pointer.x <= g.maxX() && pointer.y >= g.minY() && pointer.y <= g.maxY()) {
          display = s;
          break;
        }
      }
    }
    if (display && engine_) {
      WindowOperation::MouseOperationMenuRequest r;
      r.pointer = pointer;
      r.windowRect = bounds;
      r.windowScreenRect = MyMethod::convertRectFlipped(display->frame);
      r.windowVisibleScreenRect = MyMethod::convertRectFlipped(display->visibleFrame);
      r.windowScreenID = static_cast<std::int32_t>(display->displayId);
      r.windowID = windowNumber;
      r.pid = pid;
      r.resizable = model_.isResizable(window, windowNumber);
      platform::PlistValue parent;
      r.child = platform::windowServer().copyWindowProperty(windowNumber, "kCGSMovementParent", parent) ==
                    platform::CGError::Success &&
                parent.toInt() != 0;
      r.element = window;
      r.atWindowCorner = true;
      r.clickThrough = false;
      std::weak_ptr<bool> alive = alive_;
      platform::runtime().after(kButtonMenuDelay, [this, alive, r, zoomButton, value] {
        if (!alive.lock()) return;
        if (zoomButton) subMouseOperationControlButtonScrollWheel(r.element);
        if (!engine_) return;
        if (value == 11) engine_->windowOperationMouseOperation(r);
        else engine_->windowOperationPresetMouseOperation(r);
      });
    }
  }
  scroll_.mouseOperationScrollWheelTimeInterval = kButtonAfterMenuInterval;
}

void MouseOperationController::subMouseOperationControlButtonScrollWheel(const platform::AXElement& window) {
  // The menu the system shows under a hovered zoom button would cover the pop-up. What lies below
  // the button is asked of the application there, which may not answer: off the main thread, the
  // pop-up opening meanwhile.
  platform::runtime().askOther([window] {
    auto& ax = platform::accessibility();
    platform::AXElement zoom;
    if (platform::axCopyElement(ax, window, "AXZoomButton", zoom) != platform::AXError::Success || !zoom) return;
    const Rect frame = MyMethod::getWindowRefRect(zoom);
    if (platform::rectIsEmpty(frame)) return;
    const Point below{static_cast<double>(static_cast<float>(frame.midX())),
                      static_cast<double>(static_cast<float>(frame.maxY() + 4))};
    platform::AXElement menu;
    std::string role;
    if (ax.copyElementAtPosition(ax.createSystemWide(), below, menu) == platform::AXError::Success &&
        platform::axCopyString(ax, menu, "AXRole", role) == platform::AXError::Success && role == "AXMenu")
      ax.performAction(menu, "AXCancel");
  });
}

}  // namespace mouse_operations

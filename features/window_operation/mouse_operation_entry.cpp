// mouse_operation_entry.cpp: the mouse operations' way into the operations menu. They found the
// window under the pointer themselves, so the menu's record is made from what they found; the
// optional click-through chooses the item under the pointer once the menu is open.
#include <cmath>

#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"

namespace WindowOperation {

OperationWindowRecord WindowOperationController::mouseOperationWindowRecord(const MouseOperationMenuRequest& r) {
  OperationWindowRecord record;
  record.element = r.element;
  record.windowScreenRect = r.windowScreenRect;
  record.windowVisibleScreenRect = r.windowVisibleScreenRect;
  record.windowScreenID = r.windowScreenID;
  record.windowRect = r.windowRect;
  record.child = r.child;
  record.pid = r.pid;
  record.windowID = r.windowID;
  record.isSeparateSpaces = MyMethod::isSeparateSpaces();
  record.isResizable = r.resizable;
  record.screenListArray = screenListArray(platform::screens().screens(), record.isSeparateSpaces, model_,
                                           windowContext.currentDisplayOrder());
  return record;
}

void WindowOperationController::windowOperationMouseOperation(const MouseOperationMenuRequest& r) {
  windowOperationWindowFlag_ = true;
  windowOperationWindowDict_.reset();
  // A child window that cannot be resized gets no record: the menu opens with nothing to act on.
  if (!(r.child && !r.resizable)) windowOperationWindowDict_ = mouseOperationWindowRecord(r);
  if (r.clickThrough) {
    const platform::Point pointer = r.pointer;
    if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
    platform::runtime().scheduleTimer({0.01, false, 0, platform::RunLoopMode::Common},
                                      [this, pointer, alive = std::weak_ptr<SetUpParts>(setUp_)](platform::Timer&) {
                                        if (alive.lock()) subWindowOperationMouseOperation(pointer);
                                      });
  }
  const platform::Point at =
      r.atWindowCorner
          ? platform::Point{r.windowRect.minX(), r.windowRect.minY() + MyMethod::popUpMenuLocationOffsetY()}
          : r.pointer;
  std::optional<platform::Rect> within;
  if (!r.atWindowCorner) within = r.windowRect;
  // The desktop-windows strip acts on its own selection; a request from the pointer does not fit it.
  if (model_.runningHotKeyCycleWindows.load()) platform::uiServices().beep();
  else popUpWindowOperationContextMenu(NumberSender{0}, at, within);
  windowOperationWindowFlag_ = false;
}

void WindowOperationController::subWindowOperationMouseOperation(platform::Point pointer) {
  auto& events = platform::events();
  const platform::Point now = events.pointerLocation();
  if (!model_.runningShowPopupContextMenu.load()) return;
  if (std::fabs(pointer.x - now.x) > 4 || std::fabs(pointer.y - now.y) > 4) return;
  if (events.pressedMouseButtons() != 0) return;
  const platform::Point at{static_cast<double>(static_cast<float>(now.x)),
                           static_cast<double>(static_cast<float>(now.y))};
  // What lies under the pointer may be another application's, which may not answer: asked off the
  // main thread, the click made on it once the answer is in and the menu still open.
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  platform::runtime().askOther([this, at, alive = std::weak_ptr<SetUpParts>(setUp_)] {
    auto& ax = platform::accessibility();
    platform::AXElement element;
    if (ax.copyElementAtPosition(ax.createSystemWide(), at, element) != platform::AXError::Success) return;
    platform::AXValue role;
    if (ax.copyAttributeValue(element, "AXRole", role) != platform::AXError::Success ||
        role.string().value_or("") != "AXMenuItem")
      return;
    platform::runtime().async([this, at, alive] {
      if (!alive.lock() || !model_.runningShowPopupContextMenu.load()) return;
      // A whole click: a press alone would leave the button held down once the menu has closed.
      platform::events().post(platform::Event::mouse(platform::EventType::LeftMouseDown, at, 0));
      platform::events().post(platform::Event::mouse(platform::EventType::LeftMouseUp, at, 0));
    });
  });
}

}  // namespace WindowOperation

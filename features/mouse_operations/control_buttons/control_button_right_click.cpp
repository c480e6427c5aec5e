// A right click on a window's close, minimise or zoom button (one the application draws itself)
// runs the action the user chose for that button: hide or quit the application, maximise or restore
// the window in one of its ways, the application's custom frame, or the zoom button's own zoom. The
// press is found by the hit test off the main thread and recorded; the release on the same button
// runs the action, and the menu the application opened for the press is closed off the main thread.
#include <algorithm>
#include <cmath>

#include "app/controllers/window_operation.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/spaces.h"
#include "features/mouse_operations/control_buttons/control_buttons.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "features/window_operation/engine/restore_history.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::AXElement;
using platform::AXError;
using platform::Point;
using platform::Rect;

namespace {

// Left and top edges in, right and bottom out.
bool onButton(const Rect& r, Point p) { return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY(); }

}  // namespace

void MouseOperationController::controlButtonRightPress(std::int32_t windowNumber, double timestamp, Point pointer,
                                                       std::uint32_t pressedButtons) {
  if (!flagTitlebar_ || (pressedButtons & 1u) || !prefs_.FlagMouseOperationControlButtonRightMouseClick()) return;
  rightClick_.reset();
  if (windowNumber <= 0) return;
  Rect bounds;
  if (platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(windowNumber), bounds) !=
          platform::CGError::Success ||
      platform::rectIsEmpty(bounds) || !inControlButtonBox(bounds, pointer))
    return;
  MouseOperationClickRecord pending;
  pending.timestamp = timestamp;
  pending.number = windowNumber;
  if (!(platform::events().pressedMouseButtons() & 2u)) pending.point = pointer;  // already released
  rightDowns_.push_back(pending);
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().askOther([this, alive, windowNumber, timestamp, pointer] {
    if (!alive.lock()) return;
    // No button there: the press's record goes, so that it takes no later release.
    auto forget = [this, alive, timestamp] {
      platform::runtime().async([this, alive, timestamp] {
        if (!alive.lock()) return;
        const auto it =
            std::find_if(rightDowns_.begin(), rightDowns_.end(),
                         [timestamp](const MouseOperationClickRecord& r) { return r.timestamp == timestamp; });
        if (it != rightDowns_.end()) rightDowns_.erase(it);
      });
    };
    auto& ax = platform::accessibility();
    AXElement hit;
    if (ax.copyElementAtPosition(ax.createSystemWide(), pointer, hit) != AXError::Success || !hit ||
        ax.ownedByWindowManager(hit))
      return forget();
    const int index = controlButtonIndex(ax, hit);
    const Rect frame = index >= 0 ? MyMethod::getWindowRefRect(hit) : Rect();
    int pid = 0;
    if (platform::rectIsEmpty(frame) || ax.getPid(hit, pid) != AXError::Success || pid <= 0) return forget();
    const AXElement window = model_.windowElementWithWindowID(windowNumber, pid);
    bool full = false;
    if (!window || (platform::axCopyBool(ax, window, "AXFullScreen", full) == AXError::Success && full))
      return forget();
    platform::runtime().syncMain([&] {
      mouseOperationControlButtonRightMouseDown(windowNumber, timestamp, pointer, index, frame, window, pid);
    });
  });
}

void MouseOperationController::controlButtonRightRelease(std::int32_t windowNumber, double timestamp) {
  if (rightClick_ && rightClick_->number == windowNumber)
    qCDebug(lcMouseOperations) << "control-button right release on window" << windowNumber;
  for (MouseOperationClickRecord& r : rightDowns_) {
    if (r.timestamp <= timestamp && r.number == windowNumber && !r.point) {
      r.point = platform::events().pointerLocation();
      return;
    }
  }
  if (!rightClick_) return;
  const ControlButtonClickRecord record = *rightClick_;
  rightClick_.reset();
  if (record.number == windowNumber && flagTitlebar_ && prefs_.FlagMouseOperationControlButtonRightMouseClick())
    mouseOperationControlButtonRightMouseUp(record, platform::events().pointerLocation());
}

void MouseOperationController::mouseOperationControlButtonRightMouseDown(std::int32_t windowNumber, double timestamp,
                                                                         Point pointer, int index, Rect frame,
                                                                         const AXElement& window, std::int32_t pid) {
  std::optional<Point> released;
  const auto it = std::find_if(rightDowns_.begin(), rightDowns_.end(),
                               [timestamp](const MouseOperationClickRecord& r) { return r.timestamp == timestamp; });
  if (it != rightDowns_.end()) {
    released = it->point;
    rightDowns_.erase(it);
  }
  const ControlButtonClickRecord record{index, window, pid, windowNumber, frame, pointer};
  qCDebug(lcMouseOperations) << "control-button right press on button" << index << "of window" << windowNumber
                             << (released ? "(released already)" : "");
  if (released) {
    mouseOperationControlButtonRightMouseUp(record, *released);
    return;
  }
  rightClick_ = record;
}

std::int32_t MouseOperationController::controlButtonRightClickAction(int index) const {
  switch (index) {
    case 0: return prefs_.TagMouseOperationControlButtonRedButtonRightMouseClick();
    case 1: return prefs_.TagMouseOperationControlButtonYellowButtonRightMouseClick();
    case 2: return prefs_.TagMouseOperationControlButtonGreenButtonRightMouseClick();
    default: return 0;
  }
}

void MouseOperationController::mouseOperationControlButtonRightMouseUp(const ControlButtonClickRecord& record,
                                                                       Point mousePoint) {
  if (!onButton(record.rect, mousePoint)) return;
  const std::int32_t code = controlButtonRightClickAction(record.type);
  if ((code == 21 || (code >= 11 && code <= 19)) && model_.runningWindowOperationAssist.load()) {
    platform::uiServices().beep();
    return;
  }
  // The menu the application may have opened for the press is looked for by asking it, which may
  // not answer: off the main thread, the action going ahead meanwhile.
  if (code > 0) platform::runtime().askOther([point = record.point] { MyMethod::popupMenuClear(point); });
  qCDebug(lcMouseOperations) << "control-button right click" << code << "on window" << record.number;
  auto& ws = platform::workspace();
  switch (code) {
    case 1: {
      const auto app = ws.runningApplication(record.pid);
      if (app && app->activationPolicy == platform::ActivationPolicy::Regular) ws.hide(record.pid);
      return;
    }
    case 2: {
      const auto app = ws.runningApplication(record.pid);
      const std::string own = model_.orvanIdentifier.get();
      if (app && app->bundleIdentifier != "com.apple.finder" && app->bundleIdentifier != "com.apple.loginwindow" &&
          app->bundleIdentifier != own)
        ws.terminate(record.pid);
      return;
    }
    case 12: {
      auto& ax = platform::accessibility();
      AXElement zoom;
      if (record.element && platform::axCopyElement(ax, record.element, "AXZoomButton", zoom) == AXError::Success &&
          zoom)
        ax.performAction(zoom, "AXZoomWindow");
      return;
    }
    case 11:
    case 17:
    case 18:
    case 19:
    case 15: {
      if (record.number <= 0 || !record.element) return;
      const Rect frame = MyMethod::getWindowRefRect(record.element);
      if (platform::rectIsEmpty(frame)) return;
      TitleBarHit hit;
      hit.windowNumber = record.number;
      hit.pointer = record.point;
      hit.window = record.element;
      hit.pid = record.pid;
      hit.windowFrame = frame;
      if (code == 15) {
        titleBarOperation(hit, customFrameApplied(record.number, frame) ? MyMethod::kOperationRestore
                                                                        : MyMethod::kOperationCustomize);
        return;
      }
      const std::int32_t op = code == 11   ? MyMethod::kOperationMaximize
                              : code == 17 ? MyMethod::kOperationMaximizeVertical
                              : code == 18 ? MyMethod::kOperationMaximizeHorizontal
                                           : MyMethod::kOperationMaximizeSlim;
      titleBarMaximizeOrRestore(hit, op);
      return;
    }
    case 16: controlButtonSizeOnlyCustomFrame(record); return;
    case 13:
    case 14:
    case 21: openOnNamedWindow(record, code); return;
    default: return;
  }
}

void MouseOperationController::controlButtonSizeOnlyCustomFrame(const ControlButtonClickRecord& record) {
  if (record.number <= 0 || !record.element) return;
  const Rect frame = MyMethod::getWindowRefRect(record.element);
  if (platform::rectIsEmpty(frame)) return;
  const auto app = platform::workspace().runningApplication(record.pid);
  if (!app) return;
  const std::optional<WindowScreen> screen = windowScreen(displays(), frame, record.point, std::nullopt);
  if (!screen || platform::rectIsEmpty(screen->targetVisible)) return;
  TitleBarHit hit;
  hit.windowNumber = record.number;
  hit.pointer = record.point;
  hit.window = record.element;
  hit.pid = record.pid;
  hit.bundlePath = app->bundlePath;
  hit.windowFrame = frame;
  // A window that has the custom size already goes back to the size it had before.
  bool hasCustomSize = false;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    const auto& list = model_.windowRectListDict();
    if (const auto it = list.find(std::to_string(record.number)); it != list.end()) {
      const platform::PlistDictionary entry = it->second.toDictionary();
      const auto type = entry.find("type");
      if (type != entry.end() && entry.count("afterRect")) {
        const std::int64_t t = type->second.toInt();
        const Rect after = WindowOperation::recordRect(entry, "afterRect");
        hasCustomSize = (t == 5 || t == 45 || t >= 1000) && std::fabs(after.size.width - frame.size.width) < 1 &&
                        std::fabs(after.size.height - frame.size.height) < 1;
      }
    }
  }
  if (hasCustomSize) titleBarSizeOnlyRestore(hit, *screen, false, true);
  else titleBarSizeOnlyCustomFrame(hit, *screen, false, true);
}

void MouseOperationController::openOnNamedWindow(const ControlButtonClickRecord& record, std::int32_t code) {
  if (record.number <= 0 || !record.element) return;
  app::NamedWindowRequest r;
  platform::PlistValue parent;
  r.child = platform::windowServer().copyWindowProperty(record.number, "kCGSMovementParent", parent) ==
                platform::CGError::Success &&
            parent.toInt() != 0;
  // The split assist asks about resizing only for a child window; the overlay always does.
  if (code != 21 || r.child) r.isResizable = model_.isResizable(record.element, record.number);
  if (r.child && !r.isResizable) return;
  r.windowRect = MyMethod::getWindowRefRect(record.element);
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const Rect f = MyMethod::convertRectFlipped(s.frame);
    if (record.point.x >= f.minX() && record.point.x <= f.maxX() && record.point.y >= f.minY() &&
        record.point.y <= f.maxY()) {
      r.windowScreenRect = f;
      r.windowVisibleScreenRect = MyMethod::convertRectFlipped(s.visibleFrame);
      r.windowScreenID = static_cast<std::int32_t>(s.displayId);
      break;
    }
  }
  if (platform::rectIsEmpty(r.windowRect) || platform::rectIsEmpty(r.windowScreenRect)) return;
  r.element = record.element;
  r.pid = record.pid;
  r.windowID = record.number;
  r.gridMode = code == 14;
  r.isSeparateSpaces = MyMethod::isSeparateSpaces();
  if (code == 21) {
    if (assist_) assist_->windowOperationAssistForWindow(r);
  } else if (tweak_) {
    tweak_->showWindowOperationTweakViewForWindow(r);
  }
}

bool MouseOperationController::customFrameApplied(std::int32_t windowNumber, const Rect& frame) {
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  const auto& list = model_.windowRectListDict();
  const auto it = list.find(std::to_string(windowNumber));
  if (it == list.end()) return false;
  const platform::PlistDictionary record = it->second.toDictionary();
  const auto type = record.find("type");
  if (type == record.end() || !record.count("afterRect")) return false;
  const std::int64_t t = type->second.toInt();
  if (t != 5 && t != 45 && t < 1000) return false;
  return MyMethod::rectsNearlyEqual(WindowOperation::recordRect(record, "afterRect"), frame, 1, 1);
}

}  // namespace mouse_operations

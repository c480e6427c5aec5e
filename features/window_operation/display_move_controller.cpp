// The engine's moves between displays: which window, which display, which frame, and what is
// remembered afterwards. Main thread, like the engine.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/spaces.h"
#include "features/window_operation/display_move_tweak_overlay.h"
#include "features/window_operation/engine/display_move.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/target_rect.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_engine_parts.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The writes of one move: made, nothing to write (already in place), or refused by the application.
enum class DisplayMoveWrite { Made, NothingToDo, Refused };

// The application's enhanced interface is off for the writes of one move; afterwards it goes back
// on at once, or, with the tweak overlay open, when the overlay closes.
class DisplayMoveEnhancedUiOff {
 public:
  DisplayMoveEnhancedUiOff(std::int32_t pid, DisplayMoveTweakOverlay* overlay)
      : app_(platform::accessibility().createApplication(pid)),
        wasOn_(MyMethod::disableEnhancedUserInterface(app_)),
        overlay_(overlay) {}
  ~DisplayMoveEnhancedUiOff() {
    if (!wasOn_) return;
    if (overlay_) {
      overlay_->setAppEnhancedUserInterfaceEnabledState(1);
    } else {
      MyMethod::enableEnhancedUserInterface(app_);
    }
  }
  DisplayMoveEnhancedUiOff(const DisplayMoveEnhancedUiOff&) = delete;
  DisplayMoveEnhancedUiOff& operator=(const DisplayMoveEnhancedUiOff&) = delete;

 private:
  platform::AXElement app_;
  bool wasOn_;
  DisplayMoveTweakOverlay* overlay_;
};

bool displayMoveSizeChanges(const Rect& a, const Rect& b) {
  return std::abs(a.size.width - b.size.width) >= 1 || std::abs(a.size.height - b.size.height) >= 1;
}

}  // namespace

void WindowOperationController::preMoveWindowBetweenDisplays(const OperationSender& sender) {
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender); hotKey && !hotKey->heldDown) return;
  if (windowOperationControllerPre && !windowOperationControllerPre(sender)) return;
  if (windowOperationAssistPanelVisible && windowOperationAssistPanelVisible()) {
    if (model_.runningWindowOperationAssist.load()) {
      platform::uiServices().beep();
      return;
    }
    if (closeWindowOperationAssistPanel) closeWindowOperationAssistPanel();
    platform::runtime().runFor(0.01);
  }
  if (platform::backend().screens->screens().size() < 2 || !moveWindowBetweenDisplays(sender)) {
    platform::uiServices().beep();
  }
}

bool WindowOperationController::moveWindowBetweenDisplays(const OperationSender& sender) {
  // The bars of an earlier fit would stay behind on the display the window leaves.
  closeWindowOperationFitTooltip();
  DisplayMoveTweakOverlay* const overlay =
      displayMoveTweakOverlay && displayMoveTweakOverlay->displayMovePanelVisible() ? displayMoveTweakOverlay : nullptr;
  if (model_.runningHotKeyCycleWindows.load() && !overlay) {
    return desktopWindows ? desktopWindows->moveWindowBetweenDisplays(sender) : false;
  }

  // The window: the overlay's, the one the menu was opened for, or the frontmost focused one.
  std::optional<OperationWindowRecord> record;
  int code = 0;
  if (const auto* item = std::get_if<MenuItemSender>(&sender)) {
    code = displayMoveCodeForMenuTag(item->tag);
    if (!overlay) record = windowOperationWindowDict_;
  } else if (std::holds_alternative<HotKeySender>(sender) || std::holds_alternative<NumberSender>(sender)) {
    if (const auto* hotKey = std::get_if<HotKeySender>(&sender)) {
      code = displayMoveCodeForIdentifier(hotKey->identifier);
    } else {
      const std::uint64_t value = std::get<NumberSender>(sender).value;
      code = isDisplayMoveCode(static_cast<std::int64_t>(value)) ? static_cast<int>(value) : 0;
    }
    if (!overlay) {
      std::int32_t frontPid = 0;
      if (const auto front = platform::workspace().frontmostApplication()) frontPid = front->pid;
      windowOperationWindowDict_ = windowOperationFrontmostFocusedWindowDict(frontPid, windowContext);
      record = windowOperationWindowDict_;
    }
  } else {
    return false;
  }
  if (overlay) record = overlay->displayMoveWindow();
  if (!record || record->element.isNull() || code == 0) return false;

  const platform::AXElement& element = record->element;
  const std::int32_t pid = record->pid;
  const std::int32_t windowID = record->windowID;
  const Rect w = MyMethod::getWindowRefRect(element);
  platform::AXValue fullScreen;
  const bool isFullScreen =
      platform::accessibility().copyAttributeValue(element, "AXFullScreen", fullScreen) == platform::AXError::Success &&
      fullScreen.boolean().value_or(false);
  const auto app = platform::workspace().runningApplication(pid);
  if (isFullScreen || platform::rectIsEmpty(w) || !app || windowID == 0 || record->child) return false;

  bool separateSpaces = record->isSeparateSpaces;
  std::vector<ScreenRecord> screens = record->screenListArray;
  if (screens.empty()) {
    separateSpaces = MyMethod::isSeparateSpaces();
    screens = screenListArray(platform::backend().screens->screens(), separateSpaces, model_,
                              windowContext.currentDisplayOrder());
  }
  const auto here = std::find_if(screens.begin(), screens.end(),
                                 [&](const ScreenRecord& s) { return s.screenID == record->windowScreenID; });
  if (here == screens.end()) return false;
  const bool accessory = app->activationPolicy == platform::ActivationPolicy::Accessory;
  const std::optional<std::size_t> targetIndex =
      displayMoveTargetIndex(screens, static_cast<std::size_t>(here - screens.begin()), code, accessory);
  if (!targetIndex) return false;
  record->screenListArray = screens;
  record->isSeparateSpaces = separateSpaces;
  const NamedDisplayMove moved = moveWindowToDisplay(*record, screens[*targetIndex], code, overlay);
  return moved.result != NamedDisplayMove::Result::Refused;
}

NamedDisplayMove WindowOperationController::moveWindowToDisplay(const OperationWindowRecord& record,
                                                                const ScreenRecord& target, int code) {
  return moveWindowToDisplay(record, target, code, nullptr);
}

NamedDisplayMove WindowOperationController::moveWindowToDisplay(const OperationWindowRecord& record,
                                                                const ScreenRecord& target, int code,
                                                                DisplayMoveTweakOverlay* overlay) {
  NamedDisplayMove out;
  const platform::AXElement& element = record.element;
  const std::int32_t pid = record.pid;
  const std::int32_t windowID = record.windowID;
  const Rect w = MyMethod::getWindowRefRect(element);
  const bool resizable = model_.isResizable(element, windowID);
  if (platform::rectIsEmpty(w) || windowID == 0) return out;
  const bool separateSpaces = record.isSeparateSpaces;

  // The target area.
  const Rect t = MyMethod::convertRectFlipped(target.screenRect);
  const Rect v = MyMethod::convertRectFlipped(target.visibleScreenRect);
  const Rect& s = record.windowScreenRect;
  const Rect& sv = record.windowVisibleScreenRect;
  // A display without room for a window cannot take it.
  if (!isUsableArea(v)) return out;
  const bool maximize = code == kDisplayMoveNextMaximize || code == kDisplayMovePreviousMaximize;
  const bool centre = code == kDisplayMoveNextCenter || code == kDisplayMovePreviousCenter;
  bool inset = false;
  if (preferences_.FlagWindowOperationMargin()) {
    inset = (maximize && !preferences_.FlagWindowOperationMarginExcludingMaximize()) ||
            (centre && !preferences_.FlagWindowOperationMarginExcludingOnlyMovement());
  }
  const MarginRect margin =
      marginRect(t, v, inset, static_cast<float>(preferences_.WindowOperationMargin()),
                 preferences_.stageManagerMargin(t), preferences_.FlagWindowOperationStageManagerMarginFixCenter());
  const Rect& m = margin.rect;
  if (!isUsableArea(m)) return out;

  MyMethod::WindowFrameArgumentRecord frameArgs;
  frameArgs.windowRect = w;
  frameArgs.windowScreenRect = t;
  frameArgs.windowVisibleScreenRect = v;
  // Writes `frame` whole when its size changes, else only its origin when that moves.
  auto writeFrameOrPosition = [&](const Rect& frame) {
    if (!displayMoveSizeChanges(frame, w) && !originMovedByOnePoint(frame.origin, w.origin)) {
      return DisplayMoveWrite::NothingToDo;
    }
    DisplayMoveEnhancedUiOff eui(pid, overlay);
    bool ok = false;
    if (displayMoveSizeChanges(frame, w)) {
      frameArgs.newWindowRect = frame;
      ok = MyMethod::setWindowRefRect(element, frameArgs);
    } else {
      ok = MyMethod::setWindowRefPosition(element, frame.origin);
    }
    return ok ? DisplayMoveWrite::Made : DisplayMoveWrite::Refused;
  };

  DisplayMoveWrite write = DisplayMoveWrite::NothingToDo;
  std::int64_t newType = 0;
  bool newManual = false;
  if (code == 1 || code == 2) {
    PlainDisplayMoveInput in;
    const auto& memories = model_.moveDisplayWindowRectListDict();
    const auto memory = memories.find(std::to_string(windowID));
    if (memory != memories.end()) in.memory = &memory->second.toDictionary();
    {
      core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
      const auto& list = model_.windowRectListDict();
      const auto h = list.find(std::to_string(windowID));
      if (h != list.end()) {
        const auto& d = h->second.toDictionary();
        const auto type = d.find("type");
        in.historyType = type == d.end() ? 0 : type->second.toInt();
      }
    }
    in.window = w;
    in.visibleScreenRect = sv;
    in.targetScreenRect = t;
    in.targetVisibleScreenRect = v;
    in.marginRect = m;
    in.targetScreenID = target.screenID;
    in.resizable = resizable;
    const std::optional<PlainDisplayMovePlacement> placement = plainDisplayMovePlacement(in);
    if (!placement) return out;
    newType = placement->type;
    newManual = placement->manual;
    if (placement->remembered && displayMoveSizeChanges(placement->frame, w)) {
      DisplayMoveEnhancedUiOff eui(pid, overlay);
      frameArgs.newWindowRect = placement->frame;
      frameArgs.nowWindowScreenRect = s;
      frameArgs.nowWindowVisibleScreenRect = sv;
      write = MyMethod::restoreWindowRef(element, frameArgs) ? DisplayMoveWrite::Made : DisplayMoveWrite::Refused;
    } else {
      write = writeFrameOrPosition(placement->frame);
    }
  } else if (maximize) {
    newType = MyMethod::kOperationMaximize;
    if (!resizable) {
      const Point p = displayMoveCentredOrigin(w.size, m, v, margin.delta, margin.stageManagerDelta);
      write = writeFrameOrPosition(Rect(p, w.size));
    } else if (!MyMethod::rectsNearlyEqual(m, w, 1.0, 1.0)) {
      DisplayMoveEnhancedUiOff eui(pid, overlay);
      frameArgs.newWindowRect = m;
      frameArgs.maximize = true;
      const bool ok = MyMethod::setWindowRefRect(element, frameArgs);
      write = ok ? DisplayMoveWrite::Made : DisplayMoveWrite::Refused;
      std::optional<Size> taken = ok && displayMoveSizeChanges(m, w) ? readWindowSize(element) : std::nullopt;
      const double delta = model_.windowMaxSizeDelta.load();
      if (taken &&
          (std::abs(taken->width - m.size.width) >= delta || std::abs(taken->height - m.size.height) >= delta)) {
        // The application kept a size of its own: ask once more, then centre what it kept.
        if (MyMethod::setWindowRefSize(element, m.size)) {
          if (const auto again = readWindowSize(element)) taken = again;
        }
        const Point p = displayMoveCentredOrigin(*taken, m, v, margin.delta, margin.stageManagerDelta);
        if (originMovedByOnePoint(p, m.origin)) MyMethod::setWindowRefPosition(element, p);
      }
    }
  } else if (centre) {
    newType = MyMethod::kOperationMoveCenter;
    write = writeFrameOrPosition(displayMoveCentreFrame(w, m, v, margin.delta, margin.stageManagerDelta, resizable));
  } else {
    const std::optional<Rect> frame = displayMoveRelativeFrame(w, sv, v, resizable);
    if (!frame) return out;
    write = writeFrameOrPosition(*frame);
  }
  // A window that stays where it was on the old display has not been placed on the new one.
  if (write == DisplayMoveWrite::Refused) return out;
  out.result = NamedDisplayMove::Result::NothingToDo;
  out.marginRect = m;
  if (write == DisplayMoveWrite::NothingToDo) return out;
  out.result = NamedDisplayMove::Result::Moved;

  // Onto the target display's current space, and off every other.
  if (separateSpaces) MyMethod::moveWindowIntoSpace(windowID, target.spaceID);

  const std::optional<Rect> after = MyMethod::readWindowRefRect(element);
  if (!after || platform::rectIsEmpty(*after)) return out;
  out.after = *after;
  if (overlay) {
    overlay->displayMoveDidMoveWindow({newType, m, newManual, t, v, target.screenID, *after});
    return out;
  }
  HistoryStep step;
  step.pid = pid;
  step.before = w;
  step.beforeScreenID = record.windowScreenID;
  step.beforeScreenRect = s;
  step.beforeVisibleScreenRect = sv;
  step.after = *after;
  step.afterScreenID = target.screenID;
  step.marginRect = m;
  step.type = newType;
  step.manual = newManual;
  step.movedDisplay = true;
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  recordHistoryStep(model_.windowRectListDict(), model_.moveDisplayWindowRectListDict(), std::to_string(windowID),
                    step);
  return out;
}

}  // namespace WindowOperation

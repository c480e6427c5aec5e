#include "features/window_operation/window_operation_controller.h"

#include <algorithm>
#include <cmath>

#include <QApplication>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_catalogue.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/operation_target.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/geometry/target_rect.h"
#include "features/window_operation/snap/window_snap_factory.h"
#include "features/window_operation/window_operation_engine_parts.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::AXElement;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

using Phase = WindowOperationController::Phase;

bool framesMatch(const Rect& a, const Rect& b) { return MyMethod::rectsNearlyEqual(a, b, 1.0, 1.0); }
bool numberIn(std::uint64_t n, std::uint64_t lo, std::uint64_t hi) { return n >= lo && n <= hi; }

// The numbers laid out by the catalogue's cells, and their optional forms for resizable windows.
bool isCellNumber(std::uint64_t n) {
  return isResizePlaceNumber(n) || isProportionalNumber(n) ||
         isCellOf(n, MyMethod::kOperationAdjacentCellsWithoutMarginBase);
}
bool isMaximizeWhole(std::uint64_t n) {
  return n == MyMethod::kOperationMaximize || n == MyMethod::kOperationMaximizeProportionally;
}
bool isMaximizeOneWay(std::uint64_t n) {
  return n == MyMethod::kOperationMaximizeVertical || n == MyMethod::kOperationMaximizeHorizontal;
}
bool isMaximizeSlim(std::uint64_t n) {
  return n == MyMethod::kOperationMaximizeSlim || n == MyMethod::kOperationMaximizeSlimProportionally;
}
bool isMaximizeFamily(std::uint64_t n) { return isMaximizeWhole(n) || isMaximizeOneWay(n) || isMaximizeSlim(n); }
bool isCustomFrameOrPreset(std::uint64_t n) {
  return n == MyMethod::kOperationCustomize || n == MyMethod::kOperationPresetRequest;
}
Phase::Outcome outcomeOf(bool written) { return written ? Phase::Outcome::Placed : Phase::Outcome::Failed; }

// The operation number a hot key, menu item or number stands for; 0 for anything else.
std::uint64_t operationNumberOf(const OperationSender& sender) {
  if (const auto* item = std::get_if<MenuItemSender>(&sender)) {
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, MyMethod::windowOperationResizeRepositionNumberForTag(item->tag)));
  }
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender)) {
    return static_cast<std::uint64_t>(
        std::max(0, MyMethod::windowOperationResizeRepositionNumberForIdentifier(hotKey->identifier)));
  }
  if (const auto* number = std::get_if<NumberSender>(&sender)) return number->value;
  return 0;
}

}  // namespace

WindowOperationController::WindowOperationController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences) {
  windowContext.model = &model_;
  windowContext.displayOrder = [this] { return multiDisplayOrderSortDescArray(); };
  snap_ = makeWindowSnap(*this);
  windowSnap = windowSnapHooks(*snap_);
}

void WindowOperationController::preResizeRepositionWindow(const OperationSender& sender) {
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender); hotKey && !hotKey->heldDown) return;
  // Typed before the assist of the last operation showed: it goes to that assist once it shows.
  if (splitAssist && !std::holds_alternative<ResizeRepositionRequest*>(sender) &&
      splitAssist->deferUntilShown([this, sender] { preResizeRepositionWindow(sender); }))
    return;
  if (windowOperationControllerPre && !windowOperationControllerPre(sender)) return;
  if (splitAssist && splitAssist->windowOperationAssistPanelIsVisible()) {
    if (model_.runningWindowOperationAssist.load()) {
      // The open assist takes the operation as a choice among its places.
      const std::uint64_t n = operationNumberOf(sender);
      if (n == 0 || !splitAssist->windowOperationAssistPreResizeRepositionWindow(n)) platform::uiServices().beep();
      return;
    }
    splitAssist->closeWindowOperationAssistPanel();
    platform::runtime().runFor(0.01);
  }
  if (fit) fit->closeWindowOperationFitTooltip();
  if (!resizeRepositionWindow(sender)) platform::uiServices().beep();
}

bool WindowOperationController::takeTweakOverlayWindow(Context& c) {
  const TweakPanelTarget t = tweakOverlay->windowOperationTweakPanelTarget();
  if (t.windowElement.isNull()) return false;
  c.element = t.windowElement;
  c.pid = t.pid;
  c.windowID = t.windowID;
  c.isSeparateSpaces = t.isSeparateSpaces;
  c.screens = t.screenListArray;
  c.screenRect = t.screenRect;
  c.visibleScreenRect = t.visibleScreenRect;
  c.screenID = t.screenID;
  c.child = t.childWindow;
  c.tweakRestoreRect = t.beforeWindowRect;
  c.tweakRestoreScreenID = t.beforeScreenID;
  c.tweakMode = true;
  c.tweakPanel = tweakOverlay;
  return true;
}

bool WindowOperationController::resizeRepositionWindow(const OperationSender& sender) {
  const bool tweakShown = tweakOverlay && tweakOverlay->windowOperationTweakPanelIsVisible();
  // The open desktop-windows overlay acts on its selected item instead.
  if (model_.runningHotKeyCycleWindows.load() && !tweakShown) {
    return desktopWindows ? desktopWindows->resizeRepositionWindow(sender) : false;
  }
  // Up to the first write (which ends it), the windows' facts come from one read: the fit's look at
  // every other window and the split assist's list ask the server nothing anew. That read waits for
  // the first of them: the front window alone is answered from what is known, so that while many
  // windows appear (each changing the list) a key that needs no other window reads none.
  const std::shared_ptr<const void> heldReads = platform::windowServer().holdWindowReadsFromFirstList();
  Context c;
  ResizeRepositionRequest* request = nullptr;
  if (auto* const* r = std::get_if<ResizeRepositionRequest*>(&sender)) {
    request = *r;
    if (!request) return false;
    const std::int64_t type = request->type;
    if (type < 1 || type > 7) return false;
    c.requestType = type;
    if (type == 6) {
      // The tweak overlay's undo: its own window, back to the frame of the record.
      if (!tweakShown || !takeTweakOverlayWindow(c)) return false;
      c.number = MyMethod::kOperationRestoreInitial;
      c.tweakRestoreRect = request->windowRect;
      c.tweakRestoreScreenID = request->screenID;
      c.handedType = request->resizeRepositionType;
      c.handedManual = request->manual;
      return run(c, request);
    }
    c.element = request->element;
    c.pid = request->pid;
    c.windowID = type == 7 ? request->windowID : request->number;
    c.number = type == 7 ? std::uint64_t{MyMethod::kOperationPresetRequest} : request->resizeRepositionNumber;
    c.screenRect = request->windowScreenRect;
    c.visibleScreenRect = request->windowVisibleScreenRect;
    c.screenID = request->windowScreenID;
    if (type != 3) c.screens = request->screenListArray;
    if (type >= 4) {
      c.isSeparateSpaces = request->isSeparateSpaces;
      c.child = request->child;
    } else {
      PlistValue parent;
      c.child =
          platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(c.windowID),
                                                      "kCGSMovementParent", parent) == platform::CGError::Success &&
          parent.toInt() != 0;  // 0: no parent window
    }
    if (numberIn(type, 2, 5)) c.target = request->resizeRepositionRect;
    if (type == 3) c.snapType = request->snapType;
    if (type == 4) c.adjacentEdge = request->adjacentEdge;
    if (type == 1 || type == 2 || type == 7) c.preset = request->presetDict;
    if (type == 7 && tweakShown) {
      c.tweakMode = true;
      c.tweakPanel = tweakOverlay;
    }
  } else if (tweakShown) {
    // The overlay's window, for the numbers that make sense on it.
    if (!takeTweakOverlayWindow(c)) return false;
    c.number = operationNumberOf(sender);
    if (!tweakOverlayAcceptsNumber(c.number)) return false;
  } else {
    std::optional<OperationWindowRecord> record;
    c.number = operationNumberOf(sender);
    if (std::holds_alternative<MenuItemSender>(sender)) {
      record = windowOperationWindowDict_;
    } else {
      // Only the owner's pid is asked: the key's first write waits for this.
      const std::int32_t frontPid = platform::workspace().frontmostApplicationPid();
      std::optional<OperationWindowRecord> front = windowOperationFrontmostFocusedWindowDict(frontPid, windowContext);
      // Just after one of Zentile's menus, its key panel still holds the focus until it closes (and
      // the focus goes back): the window in front is still the one the menu was about, which the
      // hot key acts on, as it does where that panel never takes the front.
      const core::KeyPanel* keyPanel = model_.orvanKeyPanel();
      // The key panel itself, still the focused window while the server has it, is no window to act on.
      if (front && keyPanel && front->pid == model_.orvanPID.load() && front->windowID != 0 &&
          static_cast<std::uint32_t>(front->windowID) == keyPanel->windowNumber())
        front.reset();
      if (!front && (frontPid == 0 || frontPid == model_.orvanPID.load())) {
        // Once that panel has gone, until the manager has given the focus back, no window of
        // Zentile's own is active either: the menu's window is still the one in front.
        const QWidget* active = QApplication::activeWindow();
        if (model_.runningShowPopupContextMenu.load() || (keyPanel && keyPanel->isVisible()))
          front = windowOperationWindowDict_;
        else if (!active || !active->isVisible()) front = menuWindow_;
      } else if (front) {
        menuWindow_.reset();
      }
      windowOperationWindowDict_ = front;
      record = windowOperationWindowDict_;
    }
    if (!record) return false;
    c.element = record->element;
    c.pid = record->pid;
    c.windowID = record->windowID;
    c.child = record->child;
    c.screenRect = record->windowScreenRect;
    c.visibleScreenRect = record->windowVisibleScreenRect;
    c.screenID = record->windowScreenID;
    c.isSeparateSpaces = record->isSeparateSpaces;
    c.screens = record->screenListArray;
  }
  return run(c, request);
}

bool WindowOperationController::run(Context& c, ResizeRepositionRequest* request) {
  // Refusals: nothing has touched the window yet.
  if (c.element.isNull() || c.number == 0) return false;
  c.window = MyMethod::getWindowRefRect(c.element);
  c.resizable = model_.isResizable(c.element, c.windowID);
  platform::AXValue fullScreen;
  const bool isFullScreen = platform::accessibility().copyAttributeValue(c.element, "AXFullScreen", fullScreen) ==
                                platform::AXError::Success &&
                            fullScreen.boolean().value_or(false);
  if (platform::rectIsEmpty(c.window) || c.pid <= 0 || c.windowID == 0 || isFullScreen) return false;
  if (c.child && !c.resizable) return false;

  // Fit: a quick repeat of the same fitted press on the untouched window runs unfitted.
  const bool fitting = !c.named && c.requestType == 0 && isFitOperationNumber(c.number) &&
                       preferences_.FlagWindowOperationFit() &&
                       !isRepeatedFitPress(resizeRepositionFitWindowDict_, c.number, c.windowID, c.window,
                                           platform::runtime().wallClock());
  if (!c.screens && (c.number == MyMethod::kOperationRestore || fitting)) {
    c.isSeparateSpaces = MyMethod::isSeparateSpaces();
    c.screens = screenListArray(platform::backend().screens->screens(), c.isSeparateSpaces, model_,
                                windowContext.currentDisplayOrder());
  }
  // A visible frame without area gives no place to lay a window out in.
  if (!isUsableArea(c.visibleScreenRect)) return false;
  if (fitting && fit) {
    FitDriverArguments a{c.number,
                         c.windowID,
                         c.screenID,
                         c.screenRect,
                         c.visibleScreenRect,
                         c.isSeparateSpaces,
                         c.screens ? *c.screens : std::vector<ScreenRecord>{}};
    const Rect fitted = fit->resizeRepositionWindowFitRect(a);
    if (!platform::rectIsEmpty(fitted)) {
      c.target = fitted;
      c.fitted = true;
    }
  }
  if (c.requestType == 2 && !platform::rectIsEmpty(c.target)) c.fitted = true;
  if (!c.named) startHotKeyAssist(c);

  Phase p;
  const std::uint64_t n = c.number;
  const bool gridOrMoveNumber = isCellNumber(n) || (isAdjacentEdgesNumber(n) && c.resizable) || isMoveNumber(n);
  // The other families' frames are not known here: the assist's pictures are held before them whole.
  if (!gridOrMoveNumber) holdAssistPictures(c, platform::rectNull());
  if (gridOrMoveNumber) {
    p = gridOrMove(c);
  } else if (isMaximizeFamily(n)) {
    p = maximizeFamily(c);
  } else if (n == MyMethod::kOperationRestore || n == MyMethod::kOperationRestoreInitial) {
    p = restore(c);
  } else if (n == MyMethod::kOperationZoom) {
    p = zoom(c);
  } else if (isCustomFrameOrPreset(n)) {
    p = customFrameOrPreset(c);
  }
  c.appliedAt = platform::runtime().wallClock();
  // Where no write went out (refused, or the window stood there already): all of them now.
  holdAssistPictures(c, platform::rectNull());

  const Rect after = MyMethod::getWindowRefRect(c.element);
  if (!c.tweakMode) recordHistory(c, p, after);
  if (c.named) {
    if (namedOut_) {
      namedOut_->refused = false;
      namedOut_->before = c.window;
      namedOut_->after = after;
      namedOut_->placed = p.outcome == Phase::Outcome::Placed;
      namedOut_->movedDisplay = p.movedDisplay;
      namedOut_->targetScreenID = p.targetScreenID;
    }
  } else {
    followUps(c, p, request, after);
  }
  // The keys typed since the operation's key go back to the user when no assist took them.
  if (c.keysHeld && splitAssist) splitAssist->releaseHeldKeys();
  return p.outcome != Phase::Outcome::Failed;
}

NamedWindowPlacement WindowOperationController::placeNamedWindow(const NamedWindowTarget& target, std::uint64_t number,
                                                                 const std::optional<PlistDictionary>& preset) {
  Context c;
  c.named = true;
  c.element = target.element;
  c.pid = target.pid;
  c.windowID = target.windowID;
  c.child = target.child;
  c.isSeparateSpaces = target.isSeparateSpaces;
  c.screens = target.screens;
  c.screenRect = target.screenRect;
  c.visibleScreenRect = target.visibleScreenRect;
  c.screenID = target.screenID;
  c.number = number;
  if (number == MyMethod::kOperationPresetRequest) {
    c.requestType = 7;
    c.preset = preset;
  }
  NamedWindowPlacement out;  // stays refused when the run stops before touching the window
  namedOut_ = &out;
  run(c, nullptr);
  namedOut_ = nullptr;
  return out;
}

void WindowOperationController::recordHistory(Context& c, const Phase& p, const Rect& after) {
  if (platform::rectIsEmpty(after)) return;
  HistoryStep step;
  step.pid = c.pid;
  step.before = c.window;
  step.beforeScreenID = c.screenID;
  step.beforeScreenRect = c.screenRect;
  step.beforeVisibleScreenRect = c.visibleScreenRect;
  step.movedDisplay = p.movedDisplay;
  if (c.requestType == 1 || c.requestType == 2) {
    // A window the snap placed: the step begins where the drag began, and it is recorded even when
    // the placing was refused, for the drag itself moved the window.
    const PlistDictionary& drag = windowOperationWindowSnapDict;
    step.before = recordRect(drag, "rect");
    if (platform::rectIsEmpty(step.before)) return;
    step.beforeScreenID =
        static_cast<std::int32_t>(drag.count("windowScreenID") ? drag.at("windowScreenID").toInt() : 0);
    step.windowSnap = true;
    const std::int64_t dragDisplay =
        drag.count("beforeWindowScreenID") ? drag.at("beforeWindowScreenID").toInt() : step.beforeScreenID;
    step.movedDisplay = p.movedDisplay && isCustomFrameOrPreset(c.number) && dragDisplay == c.screenID;
    if (step.movedDisplay) step.displayMemoryBefore = recordRect(drag, "beforeRect");
  } else if (p.outcome != Phase::Outcome::Placed) {
    return;  // the history follows only a placement that happened
  }
  step.after = after;
  step.afterScreenID = p.targetScreenID ? p.targetScreenID : c.screenID;
  step.marginRect = p.marginRect;
  step.type = p.historyType;
  step.manual = p.manual || c.requestType == 3;
  qCDebug(lcWindowOperation) << "history of window" << c.windowID << "operation" << step.type << "from"
                             << step.before.origin.x << step.before.origin.y << step.before.size.width
                             << step.before.size.height << "to" << after.origin.x << after.origin.y << after.size.width
                             << after.size.height;
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  recordHistoryStep(model_.windowRectListDict(), model_.moveDisplayWindowRectListDict(), std::to_string(c.windowID),
                    step);
}

OperationTargetInput WindowOperationController::targetInput(const Context& c) const {
  OperationTargetInput in;
  in.number = c.number;
  in.window = c.window;
  in.screenRect = c.screenRect;
  in.visibleScreenRect = c.visibleScreenRect;
  in.stageManagerMargin = preferences_.stageManagerMargin(c.screenRect);
  in.given = c.target;
  in.resizable = c.resizable;
  in.adjacentEdge = c.adjacentEdge;
  if (c.requestType == 1 || c.requestType == 2) {
    in.slimBaseOrigin = snapDragBaseOrigin(windowOperationWindowSnapDict, c.screenID, c.visibleScreenRect);
  }
  return in;
}

WindowOperationController::Phase WindowOperationController::gridOrMove(Context& c) {
  Phase p;
  const std::uint64_t n = c.number;
  p.historyType = static_cast<std::int64_t>(n);
  std::vector<AssistPlacedWindow> placedByAssist;
  const SplitAssistState assist = c.named ? SplitAssistState{} : splitAssistState(placedByAssist);
  const OperationTargetSettings settings = operationTargetSettings(preferences_);
  const OperationTarget placed = gridOrMoveTarget(targetInput(c), settings, assist);
  const MarginRect& margin = placed.margin;
  p.marginRect = margin.rect;
  p.marginDelta = margin.delta;
  p.stageManagerDelta = margin.stageManagerDelta;
  if (!placed.frame) {
    p.outcome = Phase::Outcome::Failed;
    return p;
  }
  if (placed.moveOnly) {
    if (!originMovedByOnePoint(placed.frame->origin, c.window.origin)) {
      p.outcome = Phase::Outcome::Placed;
      return p;
    }
    EnhancedUiOff eui(c);
    holdAssistPictures(c, Rect(placed.frame->origin, c.window.size));
    p.outcome = outcomeOf(MyMethod::setWindowRefPosition(c.element, placed.frame->origin));
    return p;
  }
  MovePositionInput input{n,           c.window,       c.target,     c.visibleScreenRect,
                          margin.rect, c.adjacentEdge, margin.delta, margin.stageManagerDelta};
  if (isProportionalNumber(n)) {
    c.target = placed.place;  // the place stands for a given rect from here on
    input.target = placed.place;
  }
  const Rect target = *placed.frame;
  if (framesMatch(target, c.window)) {
    p.outcome = Phase::Outcome::Placed;
    return p;
  }

  EnhancedUiOff eui(c);
  holdAssistPictures(c, target);
  MyMethod::WindowFrameArgumentRecord args;
  args.newWindowRect = target;
  args.windowRect = c.window;
  args.windowScreenRect = c.screenRect;
  args.windowVisibleScreenRect = c.visibleScreenRect;
  const bool written = MyMethod::setWindowRefRect(c.element, args);
  p.outcome = outcomeOf(written);
  const bool sizeChanges = std::abs(target.size.width - c.window.size.width) >= 1 ||
                           std::abs(target.size.height - c.window.size.height) >= 1;
  if (!written || !sizeChanges) return p;
  std::optional<Size> taken = readWindowSize(c.element);
  if (!taken || (std::abs(taken->width - target.size.width) < 1 && std::abs(taken->height - target.size.height) < 1)) {
    return p;
  }
  // The application chose its own size: ask once more, then place the size it kept.
  if (MyMethod::setWindowRefSize(c.element, target.size)) {
    if (const auto again = readWindowSize(c.element)) taken = again;
  }
  std::optional<Point> pos =
      resizeRepositionWindowAfterPosition(input, target, *taken, static_cast<int>(c.snapType), assist);
  if (!pos) return p;
  const Rect& v = c.visibleScreenRect;
  if (pos->x + taken->width > v.origin.x + v.size.width) pos->x = v.origin.x + v.size.width - taken->width;
  if (pos->x < v.origin.x) pos->x = v.origin.x;
  if (pos->y + taken->height > v.origin.y + v.size.height) pos->y = v.origin.y + v.size.height - taken->height;
  if (pos->y < v.origin.y) pos->y = v.origin.y;
  if (originMovedByOnePoint(*pos, target.origin)) MyMethod::setWindowRefPosition(c.element, *pos);
  return p;
}

WindowOperationController::Phase WindowOperationController::maximizeFamily(Context& c) {
  Phase p;
  const std::uint64_t number = c.number;
  std::vector<AssistPlacedWindow> placedByAssist;
  const SplitAssistState assist = c.named ? SplitAssistState{} : splitAssistState(placedByAssist);
  const OperationTargetSettings settings = operationTargetSettings(preferences_);
  OperationTargetInput in = targetInput(c);
  in.given = Rect();
  const OperationTarget placed = maximizeFamilyTarget(in, settings, assist);
  const MarginRect& margin = placed.margin;
  const Rect& m = margin.rect;
  const Rect& v = c.visibleScreenRect;
  const Rect& w = c.window;
  const double dx = margin.delta.x, dy = margin.delta.y, cc = margin.stageManagerDelta;
  p.marginRect = m;
  p.marginDelta = margin.delta;
  p.stageManagerDelta = cc;
  if (!isUsableArea(m)) {
    p.outcome = Phase::Outcome::Failed;
    return p;
  }
  const std::uint64_t n = placed.placeNumber;
  const Rect& base = placed.base;
  p.historyType = static_cast<std::int64_t>(n);
  if (!placed.frame) {
    p.outcome = Phase::Outcome::Failed;
    return p;
  }
  if (placed.moveOnly) {
    if (!originMovedByOnePoint(placed.frame->origin, w.origin)) {
      p.outcome = Phase::Outcome::Placed;
      return p;
    }
    EnhancedUiOff eui(c);
    holdAssistPictures(c, Rect(placed.frame->origin, c.window.size));
    p.outcome = outcomeOf(MyMethod::setWindowRefPosition(c.element, placed.frame->origin));
    return p;
  }
  const Rect t = *placed.frame;
  if (framesMatch(t, w)) {
    p.outcome = Phase::Outcome::Placed;  // already there: maximize never toggles
    return p;
  }
  EnhancedUiOff eui(c);
  MyMethod::WindowFrameArgumentRecord args;
  args.newWindowRect = t;
  args.windowRect = w;
  args.windowScreenRect = c.screenRect;
  args.windowVisibleScreenRect = v;
  args.maximize = true;
  const bool written = MyMethod::setWindowRefRect(c.element, args);
  p.outcome = outcomeOf(written);
  const bool sizeChanges = std::abs(t.size.width - w.size.width) >= 1 || std::abs(t.size.height - w.size.height) >= 1;
  if (!written || !sizeChanges) return p;
  std::optional<Size> taken = readWindowSize(c.element);
  const double delta = model_.windowMaxSizeDelta.load();
  if (!taken || (std::abs(taken->width - t.size.width) < delta && std::abs(taken->height - t.size.height) < delta)) {
    return p;
  }
  if (MyMethod::setWindowRefSize(c.element, t.size)) {
    if (const auto again = readWindowSize(c.element)) taken = again;
  }
  // The application kept a size of its own: place that size as the operation would.
  std::optional<Point> pos;
  if (number == MyMethod::kOperationMaximize || number == MyMethod::kOperationMaximizeProportionally) {
    double x = floorSingle(m.origin.x + m.size.width / 2 + dx + cc - taken->width / 2);
    double y = floorSingle(m.origin.y + m.size.height / 2 + dy - taken->height / 2);
    x = std::max(v.origin.x, std::max(m.origin.x, std::min(x, m.origin.x + m.size.width - taken->width)));
    pos = Point{x, std::max(v.origin.y, y)};
  } else {
    const bool oneWay =
        number == MyMethod::kOperationMaximizeVertical || number == MyMethod::kOperationMaximizeHorizontal;
    const Rect actual(t.origin, *taken);
    const MovePositionInput mi{oneWay ? number : n, actual, oneWay ? w : base, v, m, false, margin.delta, cc};
    pos = resizeRepositionWindowPosition(mi, operationGeometrySettings(preferences_), assist);
  }
  if (pos && originMovedByOnePoint(*pos, t.origin)) MyMethod::setWindowRefPosition(c.element, *pos);
  return p;
}

WindowOperationController::Phase WindowOperationController::restore(Context& c) {
  Phase p;
  p.historyType = static_cast<std::int64_t>(c.number);
  if (c.number == MyMethod::kOperationRestoreInitial && c.tweakMode) {
    // The overlay's initial frame (or its undo step); the history is the overlay's own business.
    if (platform::rectIsEmpty(c.tweakRestoreRect)) return p;
    p = applyRestore(c, c.tweakRestoreRect, c.tweakRestoreScreenID);
    p.historyType = MyMethod::kOperationRestoreInitial;
    p.marginRect = c.visibleScreenRect;
    return p;
  }
  const std::string key = std::to_string(c.windowID);
  PlistDictionary original, updated;
  std::optional<RestoreTarget> target;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    auto& list = model_.windowRectListDict();
    const auto it = list.find(key);
    if (it != list.end()) {
      original = it->second.toDictionary();
      updated = original;
      target = chooseRestoreTarget(updated, c.window, c.screenID, c.visibleScreenRect);
    }
  }
  qCDebug(lcWindowOperation) << "restore of window" << c.windowID << "at" << c.window.origin.x << c.window.origin.y
                             << c.window.size.width << c.window.size.height << "to"
                             << (target ? target->frame.origin.x : -1) << (target ? target->frame.origin.y : -1)
                             << (target ? target->frame.size.width : -1) << (target ? target->frame.size.height : -1);
  if (!target || platform::rectIsEmpty(target->frame)) return p;  // nothing to go back to
  p = applyRestore(c, target->frame, target->screenID);
  p.historyType = static_cast<std::int64_t>(c.number);
  p.marginRect = c.visibleScreenRect;
  if (p.outcome != Phase::Outcome::Placed) return p;
  // The history follows only a restore that happened, and only when no other writer changed the
  // record meanwhile.
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  auto& list = model_.windowRectListDict();
  const auto it = list.find(key);
  if (it != list.end() && it->second.toDictionary() == original) list[key] = PlistValue::dictionary(std::move(updated));
  return p;
}

WindowOperationController::Phase WindowOperationController::applyRestore(Context& c, Rect frame,
                                                                         std::int32_t targetScreenID) {
  Phase p;
  p.outcome = Phase::Outcome::NothingToPlace;
  const std::vector<ScreenRecord> noScreens;
  const std::vector<ScreenRecord>& screens = c.screens ? *c.screens : noScreens;
  const ScreenRecord* targetScreen = nullptr;
  if (screens.size() >= 2) {
    for (const ScreenRecord& s : screens) {
      if (s.screenID == targetScreenID) targetScreen = &s;
    }
  }
  const bool otherDisplay = targetScreen && targetScreen->screenID != c.screenID;
  std::optional<std::uint64_t> targetSpace;
  if (c.isSeparateSpaces && targetScreen) targetSpace = targetScreen->spaceID;
  if (c.isSeparateSpaces && !targetScreen) {
    for (const ScreenRecord& s : screens) {
      if (s.screenID == c.screenID) targetSpace = s.spaceID;
    }
  }
  Rect s = c.screenRect, v = c.visibleScreenRect;
  if (otherDisplay) {
    s = MyMethod::convertRectFlipped(targetScreen->screenRect);
    v = MyMethod::convertRectFlipped(targetScreen->visibleScreenRect);
    if (c.isSeparateSpaces) {
      const auto app = platform::workspace().runningApplication(c.pid);
      const bool accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
      if (!app || !spaceAdmitsWindow(targetScreen->spaceType, accessory)) return p;
    }
    p.targetScreenID = targetScreen->screenID;
    p.movedDisplay = true;
  }
  if (platform::rectIsEmpty(s)) return p;
  if (!platform::rectIntersectsRect(frame, s)) frame.origin = v.origin;

  bool written = false;
  if (c.resizable) {
    if (framesMatch(frame, c.window)) return p;
    EnhancedUiOff eui(c);
    MyMethod::WindowFrameArgumentRecord args;
    args.newWindowRect = frame;
    args.windowRect = c.window;
    args.windowScreenRect = s;
    args.windowVisibleScreenRect = v;
    if (otherDisplay) {
      args.nowWindowScreenRect = c.screenRect;
      args.nowWindowVisibleScreenRect = c.visibleScreenRect;
    }
    written = MyMethod::restoreWindowRef(c.element, args);
  } else {
    if (!originMovedByOnePoint(frame.origin, c.window.origin)) return p;
    EnhancedUiOff eui(c);
    written = MyMethod::setWindowRefPosition(c.element, frame.origin);
  }
  p.outcome = outcomeOf(written);
  // Onto the target display's current space, and off every other.
  if (written && targetSpace) MyMethod::moveWindowIntoSpace(c.windowID, *targetSpace);
  return p;
}

WindowOperationController::Phase WindowOperationController::zoom(Context& c) {
  Phase p;
  p.historyType = MyMethod::kOperationZoom;
  p.marginRect = c.visibleScreenRect;
  auto& ax = platform::accessibility();
  platform::AXValue button, enabled;
  // Without a usable zoom button there is nothing to press; only a refused press is a failure.
  if (ax.copyAttributeValue(c.element, "AXZoomButton", button) != platform::AXError::Success || !button.element()) {
    return p;
  }
  if (ax.copyAttributeValue(*button.element(), "AXEnabled", enabled) != platform::AXError::Success ||
      !enabled.boolean().value_or(false)) {
    return p;
  }
  p.outcome = outcomeOf(ax.performAction(*button.element(), "AXZoomWindow") == platform::AXError::Success);
  return p;
}

}  // namespace WindowOperation

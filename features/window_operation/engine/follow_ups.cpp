// What the engine does around an operation for the features that asked for it or show the window:
// the split assist started by a hot key before the window moves, and after the move the tweak
// overlay's state, the two-window record, the frame written back into a request, the split assist
// after a placing, and the fit record with its tooltip.
#include <algorithm>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/spaces.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/operation_families.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_engine_parts.h"
#include "platform/runtime.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

using platform::PlistValue;
using platform::Rect;

namespace {

// Whether `id` is among the preset identifiers of a settings list.
bool presetListed(const platform::PlistArray& list, std::int64_t id) {
  return id != 0 && std::any_of(list.begin(), list.end(), [id](const PlistValue& v) { return v.toInt() == id; });
}

std::int64_t presetAllID(const std::optional<platform::PlistDictionary>& preset) {
  if (!preset) return 0;
  const auto it = preset->find("presetAllID");
  return it == preset->end() ? 0 : it->second.toInt();
}

}  // namespace

SplitAssistState WindowOperationController::splitAssistState(std::vector<AssistPlacedWindow>& storage) const {
  SplitAssistState state;
  state.running = model_.runningWindowOperationAssist.load();
  if (!splitAssist) return state;
  SplitAssistPanelState view = splitAssist->windowOperationAssistPanelViewState();
  storage = std::move(view.executedOppositeArray);
  state.assistEdge = view.assistEdge;
  state.padding = view.padding;
  state.assistVisibleScreenMarginRect = view.assistVisibleScreenMarginRect;
  state.executedOpposite = storage;
  return state;
}

void WindowOperationController::startHotKeyAssist(Context& c) {
  if (c.fitted || c.tweakMode || !splitAssist || !splitAssist->FlagWindowOperationHotKeyAssist()) return;
  bool start = false;
  if (c.requestType == 0) {
    const auto key = hotKeyAssistSwitch(c.number);
    start = key && preferences_.flag(*key);
  } else if (c.requestType == 7) {
    start = presetListed(preferences_.WindowOperationHotKeyAssistWithPresetItemList(), presetAllID(c.preset));
  }
  if (!start) return;
  c.isSeparateSpaces = MyMethod::isSeparateSpaces();
  splitAssist->resetParameters();
  splitAssist->setWindowSnapFlag(false);
  splitAssist->holdPicturesUntilMove();
  splitAssist->preShowWindowOperationAssist(c.windowID, c.screenRect, c.visibleScreenRect, c.screenID,
                                            c.isSeparateSpaces);
  c.keysHeld = splitAssist->holdKeysUntilShown();
  c.assistStarted = true;
}

void WindowOperationController::holdAssistPictures(const Context& c, const Rect& target) {
  if (c.assistStarted && splitAssist) splitAssist->holdAssistPicturesBeforeMove(target);
}

void WindowOperationController::followUps(Context& c, const Phase& p, ResizeRepositionRequest* request,
                                          const Rect& after) {
  const bool placed = p.outcome == Phase::Outcome::Placed && !platform::rectIsEmpty(after);
  const std::uint64_t n = c.number;
  const ScreenRecord* targetScreen = nullptr;
  if (p.movedDisplay && c.screens) {
    for (const ScreenRecord& s : *c.screens) {
      if (s.screenID == p.targetScreenID) targetScreen = &s;
    }
  }

  // The tweak overlay keeps its own history: it learns what the window became.
  if (c.tweakMode && placed && c.tweakPanel) {
    std::int64_t type = static_cast<std::int64_t>(n);
    bool manual = false;
    if (n == MyMethod::kOperationRestoreInitial) {
      type = std::max<std::int64_t>(0, c.handedType);
      manual = c.handedType >= 0 && c.handedManual;
    } else if (n == MyMethod::kOperationCustomize || n == MyMethod::kOperationPresetRequest) {
      type = p.historyType;
      manual = p.manual;
    } else if (n != MyMethod::kOperationRestore) {
      manual = !platform::rectIsEmpty(c.target) || (c.resizable && isProportionalNumber(n));
    }
    TweakOverlayHooks& tweak = *c.tweakPanel;
    tweak.updateUndoDict(false);
    tweak.setResizeRepositionType(type);
    tweak.setVisibleScreenMarginRect(p.marginRect);
    tweak.setManualFlag(manual);
    if (targetScreen) {
      tweak.setScreenRect(MyMethod::convertRectFlipped(targetScreen->screenRect));
      tweak.setVisibleScreenRect(MyMethod::convertRectFlipped(targetScreen->visibleScreenRect));
      tweak.setScreenID(targetScreen->screenID);
      tweak.changeWindowOperationTweakView(after, true, true);
    } else {
      tweak.changeWindowOperationTweakView(after, false, true);
    }
  }

  if (request) {
    if (request->type == 5 && request->window1 && placed) {
      resizeReposition2Window1Dict_ = {{"pid", PlistValue::integer(c.pid)},
                                       {"number", PlistValue::integer(c.windowID)},
                                       {"type", PlistValue::integer(static_cast<std::int64_t>(n))},
                                       {"rect", rectValue(after)}};
    }
    if (request->type == 4 || request->type == 1 || request->type == 2) request->afterWindowRect = after;
  }

  // The split assist after a window-snap placing, when the place's switch asks for it.
  if ((c.requestType == 1 || c.requestType == 2) && splitAssist && splitAssist->FlagWindowOperationWindowSnapAssist()) {
    bool wanted = false;
    if (n == MyMethod::kOperationPresetRequest && c.preset) {
      wanted = presetListed(preferences_.WindowOperationWindowSnapAssistWithPresetItemList(), presetAllID(c.preset));
    } else if (const auto key = windowSnapAssistSwitch(n)) {
      wanted = preferences_.flag(*key);
    }
    const Rect area = platform::rectIntersection(c.screenRect, after);
    if (wanted && !platform::rectIsEmpty(area)) {
      splitAssist->windowOperationAssistResizeRepositionWindow1(n, c.target, area, after, p.marginRect, p.marginDelta,
                                                                p.stageManagerDelta);
    }
  }

  // The split assist this operation started before the move.
  if (c.assistStarted && splitAssist) {
    const Rect area = platform::rectIntersection(c.screenRect, after);
    if (!platform::rectIsEmpty(area)) {
      splitAssist->windowOperationAssistResizeRepositionWindow1(n, c.target, area, after, p.marginRect, p.marginDelta,
                                                                p.stageManagerDelta);
      std::optional<double> date = c.appliedAt;
      if (MyMethod::rectsNearlyEqual(area, c.window, 1.0, 1.0)) date.reset();  // the window did not move
      if (n == MyMethod::kOperationPresetRequest && c.preset) {
        splitAssist->windowOperationAssistResizeRepositionWindow2(35, presetAllID(c.preset), c.pid, c.windowID, date);
      } else {
        splitAssist->windowOperationAssistResizeRepositionWindow2(n, 0, c.pid, c.windowID, date);
      }
    }
  }

  // The fit record: kept for a fitted operation, cleared by every other one.
  if (c.fitted && placed) {
    resizeRepositionFitWindowDict_ = FitWindowRecord{n, c.windowID, after, platform::runtime().wallClock()};
    if (fit) fit->showWindowOperationFitTooltip(c.visibleScreenRect);
  } else {
    resizeRepositionFitWindowDict_.reset();
  }
}

}  // namespace WindowOperation

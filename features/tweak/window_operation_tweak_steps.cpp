// The open overlay's keyboard, the step geometry, writing a step to the window and the re-fit
// around the frame it took, with its undo step.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/frames/window_rect_type.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "features/tweak/geometry/tweak_grid.h"
#include "features/tweak/input/tweak_key_table.h"
#include "features/tweak/panel/tweak_grid_count_panel.h"
#include "features/tweak/tweak_log.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_operation/window_engine.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"

namespace tweak {

using platform::Rect;

namespace {

// The count keys keep to the count panel's steppers, so the panel always shows the grid's count.
constexpr int kGridCountMinimum = WOTweakGridCountStepper::kMinimum;
constexpr int kGridCountMaximum = WOTweakGridCountStepper::kMaximum;
// A held key pauses this long where the window lies on an aligned edge.
constexpr double kStickyEdgeSeconds = 0.5;

double roundedCentre(double origin, double length, double visibleLength) {
  const float mid = static_cast<float>(origin + length * 0.5);
  return (static_cast<long>(visibleLength) % 2 == 1) ? std::floor(mid) : std::ceil(mid);
}

}  // namespace

// ---------------------------------------------------------------- keys

bool WindowOperationTweakController::keyDownInWOTweakPanel(const platform::Event& event) {
  if (!panel_->isVisible() || target_.windowElement.isNull()) return false;
  WOTweakPanelView& view = panel_->view();
  // From the first key on, the view shows the modifiers really held.
  if (target_.initialModifierFlags != 0) {
    target_.initialModifierFlags = 0;
    view.setModifierFlags(platform::events().currentModifierFlags() & platform::kModifierDeviceIndependentMask);
  }
  const auto request = tweakKeyRequest(event.keyCode, event.modifierFlags, target_.isResizable, gridButton_,
                                       target_.screenListArray.size());
  if (!request) return false;
  using A = TweakKeyAction;
  switch (request->action) {
    case A::Close: panel_->close(); return true;
    case A::GridToggle: toggleGrid(); return true;
    case A::Step: return applyStep(event, request->request, false, request->center, request->rightBottom);
    case A::GridFit:
      if (event.isARepeat) return true;
      return applyStep(event, request->request, false, true, false);
    case A::GridPick: {
      const bool rows = event.modifierFlags & platform::kModifierOption;
      const auto [columns, rowCount] = gridCounts();
      if (request->index >= (rows ? rowCount : columns)) return false;
      const StepRect cells = rows ? StepRect{0, double(request->index), double(columns), 1}
                                  : StepRect{double(request->index), 0, 1, double(rowCount)};
      return applyStep(event, cells, true, true, false);
    }
    case A::GridCount: changeGridCount(request->rows, request->index); return true;
    case A::DisplayMove: {
      if (!engine_) return false;
      windowOperationTweakNotUndoFlag = event.isARepeat;
      const bool moved = engine_->moveWindowBetweenDisplays(
          WindowOperation::NumberSender{static_cast<std::uint64_t>(request->displayMove)});
      windowOperationTweakNotUndoFlag = false;
      return moved;
    }
    case A::RestoreInitial:
      if (!engine_) return false;
      closeFitTooltip();
      return engine_->resizeRepositionWindow(WindowOperation::NumberSender{MyMethod::kOperationRestoreInitial});
  }
  return false;
}

bool WindowOperationTweakController::applyStep(const platform::Event& event, StepRect request, bool gridCount,
                                               bool center, bool rightBottom) {
  const bool repeated = event.isARepeat;
  bool repeatCopy = repeated;
  const bool jump =
      (event.modifierFlags & platform::kModifierCommand) && prefs_.FlagWindowOperationTweakAlignmentEdgeAssist();
  const Rect next = tweakWindowRect(request, &repeatCopy, jump, event.modifierFlags, gridCount, rightBottom);
  // A held key stops a moment where the window lies on an aligned edge.
  if (repeatCopy && std::fabs(event.timestamp - beforeWindowOperationTweakTimestamp) < kStickyEdgeSeconds &&
      subKeyDownInWOTweakPanel(next))
    return true;
  if (!(next == target_.windowRect)) {
    windowOperationTweakNotUndoFlag = repeated;
    executeWindowOperationTweak(next, target_.screenRect, target_.visibleScreenRect, target_.screenID, true, true,
                                center, rightBottom);
    windowOperationTweakNotUndoFlag = false;
  }
  beforeWindowOperationTweakTimestamp = repeated ? event.timestamp : -1.0;
  return true;
}

bool WindowOperationTweakController::subKeyDownInWOTweakPanel(const Rect& f) const {
  const WOTweakPanelView& v = panel_->view();
  const Rect& w = target_.windowRect;
  if (v.leftEdgeFlag && std::fabs(f.minX() - w.minX()) >= 1) return true;
  if (v.rightEdgeFlag && std::fabs(f.maxX() - w.maxX()) >= 1) return true;
  if (v.topEdgeFlag && std::fabs(f.minY() - w.minY()) >= 1) return true;
  if (v.bottomEdgeFlag && std::fabs(f.maxY() - w.maxY()) >= 1) return true;
  const Rect& vis = target_.visibleScreenRect;
  if (v.verticalCenterFlag && roundedCentre(f.origin.x, f.size.width, vis.size.width) !=
                                  roundedCentre(w.origin.x, w.size.width, vis.size.width))
    return true;
  if (v.horizontalCenterFlag && roundedCentre(f.origin.y, f.size.height, vis.size.height) !=
                                    roundedCentre(w.origin.y, w.size.height, vis.size.height))
    return true;
  return false;
}

void WindowOperationTweakController::toggleGrid() {
  WOTweakPanelView& view = panel_->view();
  // Space in the grid mode the overlay opened in only ends that opening state.
  if (view.gridMode) {
    view.gridMode = false;
    gridCountPanel_->view().setGridMode(false);
    for (WOTweakPanelView* bg : backgroundViews_) bg->gridMode = false;
    if (gridCountPanel_->panel().isVisible()) displayWindowOperationTweakGridCount(false);
    view.setNeedsDisplay();
    return;
  }
  gridButton_ = !gridButton_;
  changeWindowOperationTweakControlGrid();
}

void WindowOperationTweakController::changeGridCount(bool rows, int delta) {
  // Wide arithmetic: a settings file may hold any number.
  const auto [columns, rowCount] = gridCounts();
  const std::int64_t now = rows ? rowCount : columns;
  writeGridCount(rows, std::clamp<std::int64_t>(now + delta, kGridCountMinimum, kGridCountMaximum));
  subShowWindowOperationTweakView2(panel_->view());
  if (gridCountPanel_->panel().isVisible()) displayWindowOperationTweakGridCount(false);
  panel_->view().setNeedsDisplay();
}

// ---------------------------------------------------------------- geometry

Rect WindowOperationTweakController::tweakWindowRect(StepRect step, bool* repeat, bool jump,
                                                     platform::ModifierFlags modifiers, bool gridCount,
                                                     bool rightBottom) {
  const Rect visible = target_.visibleScreenRect;
  const bool resizable = target_.isResizable;
  if (gridButton_) {
    const bool otherSide = (modifiers & platform::kModifierOption) && step.isWholeMove();
    if (repeat) *repeat = false;
    return clampToVisible(tweakGridWindowRect(step, gridCount, otherSide, rightBottom), visible, resizable);
  }
  if (jump) {
    if (repeat) *repeat = false;
    const Rect d = tweakAlignmentEdgeWindowDeltaRect(step);
    const Rect& w = target_.windowRect;
    return clampToVisible(Rect(w.origin.x + d.origin.x, w.origin.y + d.origin.y, w.size.width + d.size.width,
                               w.size.height + d.size.height),
                          visible, resizable);
  }
  // A window that sizes by whole cells (a terminal) rounds a point's change away, or to a cell: its
  // edges step by the cell, so every edge key moves an edge by what the window takes.
  const platform::Size cell = target_.resizeIncrement;
  if (cell.width > 1 && step.width != 0) step.x *= cell.width, step.width *= cell.width;
  if (cell.height > 1 && step.height != 0) step.y *= cell.height, step.height *= cell.height;
  return plainStepFrame(target_.windowRect, visible, resizable, step, modifiers & platform::kModifierShift);
}

// ---------------------------------------------------------------- applying

void WindowOperationTweakController::executeWindowOperationTweak(const Rect& n, const Rect& s, const Rect& v,
                                                                 std::int32_t screenID, bool display, bool fix,
                                                                 bool center, bool rightBottom) {
  const platform::AXElement element = target_.windowElement;
  if (element.isNull()) return;
  const Rect c = MyMethod::getWindowRefRect(element);
  if (platform::rectIsEmpty(c)) return;
  Rect f = c;
  const double sm = prefs_.stageManagerMargin(s);
  const int dock = dockSide(s, v, true);
  const Rect trimmed = dockTrimmed(v, dock);
  const double m = workingMargin();
  const bool marginOn = m >= 0;
  auto marginFrame = [&] {
    Rect r(v.origin.x + m, v.origin.y + m, v.size.width - 2 * m, v.size.height - 2 * m);
    if (sm > m) {
      r.origin.x += sm - m;
      r.size.width -= sm - m;
    } else if (sm < -m) {
      r.size.width -= -sm - m;
    }
    return r;
  };
  auto withoutStrip = [&](Rect r) {
    if (sm > 0) {
      r.origin.x += sm;
      r.size.width -= sm;
    } else if (sm < 0) {
      r.size.width += sm;
    }
    return r;
  };
  if (!sameFrame(n, c)) {
    closeFitTooltip();
    if (target_.appEnhancedUserInterfaceEnabledState == -1) {
      const platform::AXElement app = platform::accessibility().createApplication(target_.pid);
      target_.appEnhancedUserInterfaceEnabledState = MyMethod::disableEnhancedUserInterface(app) ? 1 : 0;
    }
    MyMethod::WindowFrameArgumentRecord args;
    args.newWindowRect = n;
    args.windowRect = c;
    args.windowScreenRect = s;
    args.windowVisibleScreenRect = v;
    if (!MyMethod::setWindowRefRect(element, args)) {
      qCDebug(lcTweak) << "the window refused the step";
      return;
    }
    f = MyMethod::getWindowRefRect(element);
    if (fix && !platform::rectIsEmpty(f) &&
        (std::fabs(f.size.width - n.size.width) >= 1 || std::fabs(f.size.height - n.size.height) >= 1)) {
      Rect centring = marginOn ? marginFrame() : withoutStrip(trimmed);
      platform::Point offset{0, 0};
      if (!marginOn) offset = platform::Point{dock == 3 ? -0.5 : dock == 4 ? 0.5 : 0.0, dock == 2 ? 0.5 : 0.0};
      const platform::Point p = correctedOrigin(n, c, f, v, center, rightBottom, centring, offset);
      if ((std::fabs(p.x - f.origin.x) >= 1 || std::fabs(p.y - f.origin.y) >= 1) &&
          MyMethod::setWindowRefPosition(element, p))
        f = MyMethod::getWindowRefRect(element);
    }
  }
  if (platform::rectIsEmpty(f)) return;
  target_.updateUndoDict(false);
  if (gridButton_) {
    const Rect area = prefs_.FlagWindowOperationTweakGridIgnore() ? trimmed
                      : marginOn                                  ? marginFrame()
                                                                  : withoutStrip(trimmed);
    target_.resizeRepositionType = MyMethod::windowRectType(f, area, prefs_.FlagWindowOperationTweakGridIgnore());
    target_.visibleScreenMarginRect = area;
    target_.manualFlag = true;
  } else {
    target_.resizeRepositionType = 0;
    target_.visibleScreenMarginRect = Rect();
    target_.manualFlag = false;
  }
  bool moved = false;
  if (target_.screenID != screenID) {
    target_.screenRect = s;
    target_.visibleScreenRect = v;
    target_.screenID = screenID;
    moved = true;
  }
  changeWindowOperationTweakView(f, moved, display);
}

// ---------------------------------------------------------------- re-fit

void WindowOperationTweakController::changeWindowOperationTweakView(const Rect& frame, bool moveDisplay, bool display) {
  target_.windowRect = frame;
  if (!display) return;
  refitView(moveDisplay);
  registerUndoStep();
}

void WindowOperationTweakController::refitView(bool newDisplay) {
  WOTweakPanelView& view = panel_->view();
  const Rect s = target_.screenRect, v = target_.visibleScreenRect;
  view.windowRect = viewRect(target_.windowRect, s);
  view.moveRect = Rect();
  if (newDisplay) {
    view.dockOrientation = dockSide(s, v, true);
    view.visibleScreenRect = viewRect(v, s);
    const double sm = prefs_.stageManagerMargin(s);
    view.stageManagerMargin = sm;
    view.gridScreenRect = gridArea(view.visibleScreenRect, view.dockOrientation, workingMargin(), sm,
                                   prefs_.FlagWindowOperationTweakGridIgnore());
    subShowWindowOperationTweakView2(view);
    view.resetParameters();
    panel_->setPanelFrame(MyMethod::convertRectFlipped(s));
    if (!backgroundPanels_.empty()) makeBackgroundPanels();
    if (gridCountPanel_->panel().isVisible()) displayWindowOperationTweakGridCount(false);
  } else if (gridButton_) {
    // A step on the same display leaves no hovered cell on the other displays' grids either.
    for (std::size_t i = 0; i < backgroundViews_.size(); ++i) {
      WOTweakPanelView* bg = backgroundViews_[i];
      if (bg->noMoveFlag || !backgroundPanels_[i]->isVisible()) continue;
      bg->moveRect = Rect();
      bg->setNeedsDisplay();
    }
  }
  gatherAlignmentTargets();
  shapeForMode();
  view.setNeedsDisplay();
}

void WindowOperationTweakController::registerUndoStep() {
  if (windowOperationTweakNotUndoFlag || !target_.undoDict() || !target_.isUpdatedUndoDict()) return;
  const TweakUndoRecord record = *target_.undoDict();
  undoManager_.registerUndo("tweak", [this, record] {
    closeFitTooltip();
    WindowOperation::ResizeRepositionRequest request;
    request.type = 6;
    request.resizeRepositionType = record.resizeRepositionType;
    request.windowRect = record.windowRect;
    request.screenID = record.screenID;
    request.manual = record.manual;
    if (!engine_ || !engine_->resizeRepositionWindow(&request)) platform::uiServices().beep();
  });
}

}  // namespace tweak

// The right button over the overlay: the context menu, and the gestures drawn with it held, each
// bound to an engine operation, a move between displays, undo, redo or the grid.
#include <algorithm>
#include <cstdint>

#include <QHash>

#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"

namespace tweak {

using platform::Rect;

namespace {

enum class GestureAction { Operation, DisplayMove, Close, OperationsMenu, GridFit, Undo, Redo, GridToggle };
struct GestureBinding {
  GestureAction action;
  std::uint64_t number = 0;
};

// Drawn and released.
const QHash<QString, GestureBinding>& releaseGestures() {
  using A = GestureAction;
  static const QHash<QString, GestureBinding> table{
      {"U", {A::Operation, 10}},     {"D", {A::Close}},           {"L", {A::Operation, 4}},
      {"R", {A::Operation, 6}},      {"UD", {A::Operation, 5}},   {"UL", {A::Operation, 1}},
      {"UR", {A::Operation, 3}},     {"DU", {A::Operation, 11}},  {"DL", {A::Operation, 7}},
      {"DR", {A::Operation, 9}},     {"LU", {A::DisplayMove, 5}}, {"LD", {A::DisplayMove, 2}},
      {"LR", {A::OperationsMenu}},   {"RU", {A::DisplayMove, 4}}, {"RD", {A::DisplayMove, 1}},
      {"RL", {A::GridFit}},          {"UDU", {A::Operation, 2}},  {"DUD", {A::Operation, 8}},
      {"DUDU", {A::Operation, 111}}, {"DUDL", {A::Undo}},         {"DUDR", {A::Redo}},
  };
  return table;
}

// Drawn, then the left button pressed while the right one is still held.
const QHash<QString, GestureBinding>& clickGestures() {
  using A = GestureAction;
  static const QHash<QString, GestureBinding> table{
      {"", {A::GridToggle}},        {"U", {A::Operation, 25}},    {"L", {A::Operation, 104}},
      {"R", {A::Operation, 106}},   {"UD", {A::Operation, 20}},   {"UL", {A::Operation, 101}},
      {"UR", {A::Operation, 103}},  {"DL", {A::Operation, 107}},  {"DR", {A::Operation, 109}},
      {"LU", {A::DisplayMove, 15}}, {"RU", {A::DisplayMove, 14}}, {"UDU", {A::Operation, 102}},
      {"DUD", {A::Operation, 108}},
  };
  return table;
}

}  // namespace

void WindowOperationTweakController::showContextMenu(WOTweakPanelView& view, platform::Point p) {
  if (!engine_) return;
  const QPoint local(static_cast<int>(p.x), static_cast<int>(view.height() - p.y));
  engine_->windowOperationTweakControllerShowContextMenuInView(&view, view.mapToGlobal(local));
}

void WindowOperationTweakController::mouseUpInWOTweakPanelView() {
  if (target_.windowElement.isNull()) return;
  if (controlPanel_->panel().isVisible()) controlPanel_->panel().orderOut();
  else if (panel_->isVisible()) panel_->close();
}

void WindowOperationTweakController::controlMouseDownInWOTweakPanelView(WOTweakPanelView& view, platform::Point p) {
  if (target_.windowElement.isNull()) return;
  showContextMenu(view, p);
}

void WindowOperationTweakController::rightMouseDownInWOTweakPanelView(WOTweakPanelView& view, platform::Point p) {
  if (target_.windowElement.isNull()) return;
  if (!view.enableMouseGesture) showContextMenu(view, p);
}

void WindowOperationTweakController::rightMouseUpInWOTweakPanelView(WOTweakPanelView& view, platform::Point p) {
  if (target_.windowElement.isNull()) return;
  if (view.enableMouseGesture) showContextMenu(view, p);
}

void WindowOperationTweakController::subPerformMouseGesture(std::uint64_t number, bool moveDisplay) {
  if (moveDisplay) {
    // With one display there is nowhere to go, and nothing to complain about.
    if (target_.screenListArray.size() < 2) return;
    if (!engine_ || !engine_->moveWindowBetweenDisplays(WindowOperation::NumberSender{number}))
      platform::uiServices().beep();
    return;
  }
  closeFitTooltip();
  if (!engine_ || !engine_->resizeRepositionWindow(WindowOperation::NumberSender{number}))
    platform::uiServices().beep();
}

void WindowOperationTweakController::performMouseGestureInWOTweakPanelView(WOTweakPanelView&, const QString& gesture) {
  if (target_.windowElement.isNull()) return;
  const auto it = releaseGestures().constFind(gesture);
  if (it == releaseGestures().constEnd()) return;
  using A = GestureAction;
  switch (it->action) {
    case A::Operation: subPerformMouseGesture(it->number, false); break;
    case A::DisplayMove: subPerformMouseGesture(it->number, true); break;
    case A::Close:
      if (panel_->isVisible()) panel_->close();
      break;
    case A::OperationsMenu: {
      // After the view's release handling has returned: the menu runs its own loop.
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after(0, [this, alive] {
        if (alive.expired() || !engine_) return;
        engine_->showWindowOperationContextMenu(WindowOperation::NumberSender{0});
      });
      break;
    }
    case A::GridFit: gridFitByGesture(); break;
    case A::Undo:
      if (undoManager_.canUndo()) undoManager_.undo();
      else platform::uiServices().beep();
      break;
    case A::Redo:
      if (undoManager_.canRedo()) undoManager_.redo();
      else platform::uiServices().beep();
      break;
    case A::GridToggle: break;
  }
}

void WindowOperationTweakController::performMouseGesture2InWOTweakPanelView(WOTweakPanelView& view,
                                                                            const QString& gesture) {
  if (target_.windowElement.isNull()) return;
  const auto it = clickGestures().constFind(gesture);
  if (it == clickGestures().constEnd()) return;
  using A = GestureAction;
  switch (it->action) {
    case A::Operation: subPerformMouseGesture(it->number, false); break;
    case A::DisplayMove: subPerformMouseGesture(it->number, true); break;
    case A::GridToggle: gridToggleByClick(view); break;
    default: break;
  }
}

void WindowOperationTweakController::gridToggleByClick(WOTweakPanelView& clicked) {
  WOTweakPanelView& view = panel_->view();
  if (view.gridMode) {
    view.gridMode = false;
    gridCountPanel_->view().setGridMode(false);
    for (WOTweakPanelView* bg : backgroundViews_) bg->gridMode = false;
  }
  gridButton_ = !gridButton_;
  changeWindowOperationTweakControlGrid();
  if (backgroundViews_.empty()) return;
  // The other views forget a press they may hold; the clicked one is still handling its own.
  if (&view != &clicked) view.resetParameters();
  for (WOTweakPanelView* bg : backgroundViews_)
    if (bg != &clicked) bg->resetParameters();
}

void WindowOperationTweakController::gridFitByGesture() {
  if (!gridButton_) {
    platform::uiServices().beep();
    return;
  }
  const bool resizable = target_.isResizable;
  const StepRect request = resizable ? StepRect{0.5, 0.5, 0.5, 0.5} : StepRect{0.5, 0.5, 0, 0};
  Rect f = tweakGridWindowRect(request, false, false, true);
  const Rect& v = target_.visibleScreenRect;
  if (resizable) {
    f.size.width = std::min(f.size.width, v.size.width);
    f.size.height = std::min(f.size.height, v.size.height);
  }
  if (f.maxX() > v.maxX()) f.origin.x = v.maxX() - f.size.width;
  f.origin.x = std::max(f.origin.x, v.origin.x);
  if (f.maxY() > v.maxY()) f.origin.y = v.maxY() - f.size.height;
  f.origin.y = std::max(f.origin.y, v.origin.y);
  if (!(f == target_.windowRect))
    executeWindowOperationTweak(f, target_.screenRect, v, target_.screenID, true, true, true, true);
}

}  // namespace tweak

// The right button over the overlay: the context menu, and the gestures drawn with it held, each
// bound to an engine operation, a move between displays, undo, redo or the grid.
#include <algorithm>
#include <cstdint>

#include <QHash>

#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_operation/window_engine.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"
#include "ui/gesture_tooltip_panel.h"

namespace tweak {

using platform::Rect;

namespace {

enum class GestureAction { Operation, DisplayMove, Close, OperationsMenu, GridFit, Undo, Redo, GridToggle };
struct GestureBinding {
  GestureAction action;
  std::uint64_t number = 0;
  const char* key = "";  // the front part of its name's text key
};

// Drawn and released.
const QHash<QString, GestureBinding>& releaseGestures() {
  using A = GestureAction;
  static const QHash<QString, GestureBinding> table{
      {"U", {A::Operation, 10, "uGestureString"}},
      {"D", {A::Close, 0, "dGestureString1"}},
      {"L", {A::Operation, 4, "lGestureString"}},
      {"R", {A::Operation, 6, "rGestureString"}},
      {"UD", {A::Operation, 5, "udGestureString"}},
      {"UL", {A::Operation, 1, "ulGestureString"}},
      {"UR", {A::Operation, 3, "urGestureString"}},
      {"DU", {A::Operation, 11, "duGestureString"}},
      {"DL", {A::Operation, 7, "dlGestureString"}},
      {"DR", {A::Operation, 9, "drGestureString"}},
      {"LU", {A::DisplayMove, 5, "luGestureString"}},
      {"LD", {A::DisplayMove, 2, "ldGestureString"}},
      {"LR", {A::OperationsMenu, 0, "lrGestureString"}},
      {"RU", {A::DisplayMove, 4, "ruGestureString"}},
      {"RD", {A::DisplayMove, 1, "rdGestureString"}},
      {"RL", {A::GridFit, 0, "rlGestureString"}},
      {"UDU", {A::Operation, 2, "uduGestureString"}},
      {"DUD", {A::Operation, 8, "dudGestureString"}},
      {"DUDU", {A::Operation, 111, "restoreInitialString"}},
      {"DUDL", {A::Undo, 0, "undoString"}},
      {"DUDR", {A::Redo, 0, "redoString"}},
  };
  return table;
}

// Drawn, then the left button pressed while the right one is still held.
const QHash<QString, GestureBinding>& clickGestures() {
  using A = GestureAction;
  static const QHash<QString, GestureBinding> table{
      {"", {A::GridToggle, 0, "cGestureString1"}},       {"U", {A::Operation, 25, "ucGestureString"}},
      {"L", {A::Operation, 104, "lcGestureString"}},     {"R", {A::Operation, 106, "rcGestureString"}},
      {"UD", {A::Operation, 20, "udcGestureString"}},    {"UL", {A::Operation, 101, "ulcGestureString"}},
      {"UR", {A::Operation, 103, "urcGestureString"}},   {"DL", {A::Operation, 107, "dlcGestureString"}},
      {"DR", {A::Operation, 109, "drcGestureString"}},   {"LU", {A::DisplayMove, 15, "lucGestureString"}},
      {"RU", {A::DisplayMove, 14, "rucGestureString"}},  {"UDU", {A::Operation, 102, "uducGestureString"}},
      {"DUD", {A::Operation, 108, "dudcGestureString"}},
  };
  return table;
}

QString gestureText(std::string_view key) { return QString::fromStdString(core::localizedString(key)); }

// A name's full text key: the front part and the tooltip's suffix, except the three shared names.
std::string gestureNameKey(const char* front) {
  const std::string f(front);
  if (f == "restoreInitialString" || f == "undoString" || f == "redoString") return f;
  return f + "_appendedMouseGestureInWOTweakPanelView_WindowOperationTweakController";
}

}  // namespace

std::vector<core::TextKey> tweakGestureTextKeys() {
  static std::vector<std::string> keys;
  if (keys.empty()) {
    for (const auto* t : {&releaseGestures(), &clickGestures()})
      for (const GestureBinding& b : *t) keys.push_back(gestureNameKey(b.key));
    for (const char* k : {"dGestureString2", "cGestureString2"}) keys.push_back(gestureNameKey(k));
    for (const char* k : {"mouseGestureString", "unassignedGestureString", "leftBracketString", "rightBracketString",
                          "willTimeOutString", "performedString", "notPerformedString", "timedOutString"})
      keys.emplace_back(k);
  }
  std::vector<core::TextKey> out;
  for (const std::string& k : keys) out.push_back(core::TextKey{k});
  return out;
}

void WindowOperationTweakController::appendedMouseGestureInWOTweakPanelView(WOTweakPanelView& view,
                                                                            const QString& gesture,
                                                                            ui::MouseGestureState state) {
  using S = ui::MouseGestureState;
  if (target_.windowElement.isNull() || !prefs_.FlagWindowOperationTweakMouseGestureShowTooltip()) return;
  // ↓ closes the overlay: no last word from the tooltip.
  if (gesture == QLatin1String("D") && state == S::Performed) return;
  QString arrows = gesture;
  arrows.replace(u'U', QChar(0x2191))
      .replace(u'D', QChar(0x2193))
      .replace(u'L', QChar(0x2190))
      .replace(u'R', QChar(0x2192));
  const bool click = state == S::AlternativePerformed;
  if (click) arrows += QChar(0x25CF);
  QString text = gestureText("mouseGestureString");
  if (state == S::Expired) {
    text += gestureText("timedOutString");
  } else {
    const QHash<QString, GestureBinding>& table = click ? clickGestures() : releaseGestures();
    const auto it = table.constFind(gesture);
    const bool known = it != table.constEnd();
    QString name = gestureText("unassignedGestureString");
    if (known) {
      std::string front = it->key;
      if (front == "dGestureString1" && view.gridMode) front = "dGestureString2";
      if (front == "cGestureString1" && gridButton_) front = "cGestureString2";
      name = gestureText(gestureNameKey(front.c_str()));
    }
    text += QStringLiteral(": ") + arrows + gestureText("leftBracketString") + name + gestureText("rightBracketString");
    if (state == S::TimingOut) text += gestureText("willTimeOutString");
    if (state == S::Performed || click) text += gestureText(known ? "performedString" : "notPerformedString");
  }
  auto* host = dynamic_cast<ui::Panel*>(view.window());
  const Rect anchor = host ? host->frame() : MyMethod::convertRectFlipped(target_.screenRect);
  gestureTooltip_->setMouseGestureString(text, anchor, state == S::Performed || state == S::Expired || click);
}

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
  if (!view.enableMouseGesture) {
    showContextMenu(view, p);
    return;
  }
  // A new press ends whatever the tooltip was doing.
  if (gestureTooltip_->isVisible()) gestureTooltip_->orderOut();
  gestureTooltip_->reset();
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

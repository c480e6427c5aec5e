// The control panel: shown by a right-button hold on the overlay, its buttons step the window by
// a point (click) or ten points (right click), repeating while held, with a hold's steps undone as
// one and a pause where the window lies on an aligned edge.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "platform/runtime.h"
#include "settings/preferences_controller.h"

namespace tweak {

using platform::Rect;
using WindowOperation::ScreenRecord;
using B = TweakControlButton;

namespace {

// Repeats closer together than this belong to one hold.
constexpr double kControlRepeatSeconds = 0.5;

class TweakControlButtonDelegate : public ui::MyButtonDelegate {
 public:
  explicit TweakControlButtonDelegate(WindowOperationTweakController* c) : c_(c) {}
  void rightMouseClickInMyButton(ui::MyButton& b, const QMouseEvent&, bool periodic) override {
    c_->rightMouseClickInMyButton(b, periodic);
  }

 private:
  WindowOperationTweakController* c_;
};

bool isMoveButton(B b) { return b == B::Left || b == B::Right || b == B::Up || b == B::Down; }

}  // namespace

void WindowOperationTweakController::makeControlPanel() {
  controlPanel_ = std::make_unique<WOTweakControlPanel>(panel_->level() + 1);
  buttonDelegate_ = std::make_shared<TweakControlButtonDelegate>(this);
  for (int i = 0; i < kTweakControlButtonCount; ++i) {
    ui::MyButton& b = controlPanel_->button(static_cast<B>(i));
    b.setDelegate(buttonDelegate_);
    if (isMoveButton(static_cast<B>(i))) b.setRightMouseClickEnable(true);
  }
  controlPanel_->clicked = [this](B b, bool periodic) { controlWindowOperationTweakValue(b, periodic); };
  controlPanel_->widthStepper().changed = [this](int value) {
    writeGridCount(false, value);
    changeWindowOperationTweakGridCount();
  };
  controlPanel_->heightStepper().changed = [this](int value) {
    writeGridCount(true, value);
    changeWindowOperationTweakGridCount();
  };
}

void WindowOperationTweakController::resetControlPanel(bool opening) {
  WOTweakControlPanel& c = *controlPanel_;
  const bool resizable = target_.isResizable;
  for (int i = 0; i < kTweakControlButtonCount; ++i) {
    const B which = static_cast<B>(i);
    ui::MyButton& b = c.button(which);
    if (which == B::Grid) {
      b.setChecked(gridButton_);
      b.setRightMouseClickEnable(gridButton_);
    } else if (isMoveButton(which)) {
      b.setRightMouseClickEnable(!gridButton_);
    } else {
      if (opening) b.setEnabled(resizable);
      b.setRightMouseClickEnable(!gridButton_ && resizable);
    }
  }
  if (opening) {
    c.jump().setChecked(false);
    c.alternate().setChecked(false);
  }
  c.jump().setEnabled(!gridButton_ && prefs_.FlagWindowOperationTweakAlignmentEdgeAssist());
  const auto [columns, rows] = gridCounts();
  c.widthStepper().setValue(columns);
  c.heightStepper().setValue(rows);
}

void WindowOperationTweakController::rightMouseDownHoldInWOTweakPanelView(WOTweakPanelView& view, platform::Point p) {
  if (target_.windowElement.isNull()) return;
  auto* host = dynamic_cast<ui::Panel*>(view.window());
  if (!host) return;
  const Rect frame = host->frame();
  // The visible frame of the display under the view, in screen coordinates (y up).
  Rect visible = frame;
  if (&view == &panel_->view()) {
    visible = MyMethod::convertRectFlipped(target_.visibleScreenRect);
  } else {
    for (const ScreenRecord& s : target_.screenListArray)
      if (MyMethod::rectsNearlyEqual(MyMethod::convertRectFlipped(s.screenRect), frame, 10, 10))
        visible = MyMethod::convertRectFlipped(s.visibleScreenRect);
  }
  ui::MyPanel& cp = controlPanel_->panel();
  const Rect own = cp.frame();
  Rect placed(std::round(frame.origin.x + p.x - own.size.width / 2),
              std::round(frame.origin.y + p.y - own.size.height + 10), own.size.width, own.size.height);
  placed.origin.x = std::max(visible.minX(), std::min(placed.origin.x, visible.maxX() - placed.size.width));
  placed.origin.y = std::max(visible.minY(), std::min(placed.origin.y, visible.maxY() - placed.size.height));
  cp.setFrame(placed);
  if (!cp.isVisible()) cp.orderFront();
}

void WindowOperationTweakController::applyButtonStep(const TweakControlStep& step, platform::ModifierFlags modifiers,
                                                     bool jump, bool center, bool periodic) {
  const double now = platform::runtime().uptime();
  const bool inHold = std::fabs(now - beforeWindowOperationTweakTimestamp) < kControlRepeatSeconds;
  bool repeat = true;
  const Rect next = tweakWindowRect(step.step, &repeat, jump, modifiers, false, step.rightBottom);
  // A hold pauses where the window lies on an aligned edge.
  if (repeat && inHold && subKeyDownInWOTweakPanel(next)) return;
  if (!(next == target_.windowRect)) {
    windowOperationTweakNotUndoFlag = inHold;
    executeWindowOperationTweak(next, target_.screenRect, target_.visibleScreenRect, target_.screenID, true, true,
                                center, step.rightBottom);
    windowOperationTweakNotUndoFlag = false;
  }
  beforeWindowOperationTweakTimestamp = periodic ? now : -1.0;
}

void WindowOperationTweakController::controlWindowOperationTweakValue(TweakControlButton button, bool periodic) {
  if (target_.windowElement.isNull() || !panel_->isVisible()) return;
  if (button == B::Grid) {
    gridButton_ = !gridButton_;
    changeWindowOperationTweakControlGrid();
    return;
  }
  WOTweakControlPanel& c = *controlPanel_;
  const bool alternate = c.alternate().isChecked();
  const bool jump =
      prefs_.FlagWindowOperationTweakAlignmentEdgeAssist() && c.jump().isChecked() && c.jump().isEnabled();
  applyButtonStep(tweakControlStep(button, target_.isResizable, alternate),
                  alternate ? platform::kModifierOption : platform::ModifierFlags(0), jump, false, periodic);
}

void WindowOperationTweakController::rightMouseClickInMyButton(ui::MyButton& button, bool periodic) {
  const auto which = controlPanel_->which(button);
  if (!which || target_.windowElement.isNull()) return;
  const bool grid = *which == B::Grid;
  // The grid button acts in grid mode only, the others outside it.
  if (grid != gridButton_) {
    button.setRightMouseClickEnable(false);
    return;
  }
  applyButtonStep(tweakControlStep(*which, target_.isResizable, controlPanel_->alternate().isChecked()),
                  platform::kModifierShift, false, grid, periodic);
}

}  // namespace tweak

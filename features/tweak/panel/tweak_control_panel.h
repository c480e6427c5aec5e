// tweak_control_panel.h: the tweak overlay's control panel: four move buttons, eight edge
// buttons, the grid button, the Jump and Alternate boxes and the grid-count steppers. A click steps
// the window by a point (repeating while held), a right click by ten points (repeating while held),
// the grid button switches grid mode and, right-clicked in grid mode, fits the window to the grid.
// The panel only lays out and reports; the controller acts. Main thread.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QCheckBox>

#include "features/tweak/geometry/tweak_step.h"
#include "features/tweak/panel/tweak_grid_count_panel.h"
#include "ui/buttons.h"
#include "ui/panels.h"

namespace tweak {

enum class TweakControlButton {
  Left,
  Right,
  Up,
  Down,
  LeftWidthIncrease,
  LeftWidthDecrease,
  RightWidthIncrease,
  RightWidthDecrease,
  TopHeightIncrease,
  TopHeightDecrease,
  BottomHeightIncrease,
  BottomHeightDecrease,
  Grid,
};
inline constexpr int kTweakControlButtonCount = 13;

// A button's step in the step geometry's units (y down); edge buttons give the zero step on a
// window that cannot be resized, and with Alternate the opposite edge moves the other way.
struct TweakControlStep {
  StepRect step;
  bool rightBottom = false;
};
TweakControlStep tweakControlStep(TweakControlButton button, bool resizable, bool alternate);

class WOTweakControlPanel {
 public:
  explicit WOTweakControlPanel(int level);
  ui::MyPanel& panel() { return *panel_; }
  ui::MyButton& button(TweakControlButton b) { return *buttons_[static_cast<int>(b)]; }
  // The control a button is, if it is one of the panel's.
  std::optional<TweakControlButton> which(const ui::MyButton& b) const;
  QCheckBox& jump() { return *jump_; }
  QCheckBox& alternate() { return *alternate_; }
  WOTweakGridCountStepper& widthStepper() { return *widthStepper_; }
  WOTweakGridCountStepper& heightStepper() { return *heightStepper_; }
  // A left click, or a repetition while the button is held (`periodic`).
  std::function<void(TweakControlButton, bool periodic)> clicked;

 private:
  std::unique_ptr<ui::MyPanel> panel_;
  std::array<ui::MyButton*, kTweakControlButtonCount> buttons_{};
  QCheckBox* jump_ = nullptr;
  QCheckBox* alternate_ = nullptr;
  WOTweakGridCountStepper* widthStepper_ = nullptr;
  WOTweakGridCountStepper* heightStepper_ = nullptr;
};

}  // namespace tweak

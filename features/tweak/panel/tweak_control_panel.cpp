#include "features/tweak/panel/tweak_control_panel.h"

#include <QGridLayout>

#include "features/tweak/tweak_texts.h"

namespace tweak {

using B = TweakControlButton;

TweakControlStep tweakControlStep(TweakControlButton b, bool resizable, bool alternate) {
  const double two = alternate ? 2 : 1;
  const bool edge = b != B::Left && b != B::Right && b != B::Up && b != B::Down && b != B::Grid;
  if (edge && !resizable) return {};
  switch (b) {
    case B::Left: return {StepRect{-1, 0, 0, 0}, false};
    case B::Right: return {StepRect{1, 0, 0, 0}, false};
    case B::Up: return {StepRect{0, -1, 0, 0}, false};
    case B::Down: return {StepRect{0, 1, 0, 0}, false};
    case B::LeftWidthIncrease: return {StepRect{-1, 0, two, 0}, false};
    case B::LeftWidthDecrease: return {StepRect{1, 0, -two, 0}, false};
    case B::RightWidthIncrease: return {StepRect{alternate ? -1.0 : 0.0, 0, two, 0}, true};
    case B::RightWidthDecrease: return {StepRect{alternate ? 1.0 : 0.0, 0, -two, 0}, true};
    case B::TopHeightIncrease: return {StepRect{0, -1, 0, two}, false};
    case B::TopHeightDecrease: return {StepRect{0, 1, 0, -two}, false};
    case B::BottomHeightIncrease: return {StepRect{0, alternate ? -1.0 : 0.0, 0, two}, true};
    case B::BottomHeightDecrease: return {StepRect{0, alternate ? 1.0 : 0.0, 0, -two}, true};
    case B::Grid: return {StepRect{0.5, 0.5, resizable ? 0.5 : 0.0, resizable ? 0.5 : 0.0}, false};
  }
  return {};
}

WOTweakControlPanel::WOTweakControlPanel(int level)
    : panel_(std::make_unique<ui::MyPanel>(platform::Rect(0, 0, 236, 170),
                                           ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel)) {
  panel_->setLevel(level);
  panel_->setHidesOnDeactivate(false);
  panel_->setBackgroundColor(QColor(40, 40, 40, 230));
  auto* grid = new QGridLayout(panel_.get());
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setSpacing(2);
  using texts::tweakText;
  // Move buttons round the grid button; each edge's two buttons beside it (out, in).
  struct Place {
    B button;
    const core::TextKey* title;
    int row, column;
  };
  const Place places[] = {
      {B::Up, &texts::kControlUp, 1, 2},
      {B::Left, &texts::kControlLeft, 2, 1},
      {B::Grid, &texts::kControlGrid, 2, 2},
      {B::Right, &texts::kControlRight, 2, 3},
      {B::Down, &texts::kControlDown, 3, 2},
      {B::TopHeightIncrease, &texts::kTopOut, 0, 1},
      {B::TopHeightDecrease, &texts::kTopIn, 0, 3},
      {B::LeftWidthIncrease, &texts::kLeftOut, 1, 0},
      {B::LeftWidthDecrease, &texts::kLeftIn, 3, 0},
      {B::RightWidthIncrease, &texts::kRightOut, 1, 4},
      {B::RightWidthDecrease, &texts::kRightIn, 3, 4},
      {B::BottomHeightIncrease, &texts::kBottomOut, 4, 1},
      {B::BottomHeightDecrease, &texts::kBottomIn, 4, 3},
  };
  for (const Place& p : places) {
    auto* b = new ui::MyButton(panel_.get());
    b->setText(tweakText(*p.title));
    b->setFixedSize(40, 24);
    b->setFocusPolicy(Qt::NoFocus);
    const B which = p.button;
    if (which == B::Grid) {
      b->setCheckable(true);
    } else {
      b->setAutoRepeat(true);
      b->setPeriodicDelay(0.5, 0.1);
      b->setRightMouseClickContinuous(true);
    }
    // Qt keeps a repeating button down between its repetitions; after a hold the release's own
    // click would be one step too many.
    auto repeated = std::make_shared<bool>(false);
    QObject::connect(b, &QAbstractButton::clicked, panel_.get(), [this, b, which, repeated] {
      const bool periodic = b->autoRepeat() && b->isDown();
      if (!periodic && *repeated) {
        *repeated = false;
        return;
      }
      if (periodic) *repeated = true;
      if (clicked) clicked(which, periodic);
    });
    buttons_[static_cast<int>(which)] = b;
    grid->addWidget(b, p.row, p.column);
  }
  jump_ = new QCheckBox(tweakText(texts::kControlJump), panel_.get());
  alternate_ = new QCheckBox(tweakText(texts::kControlAlternate), panel_.get());
  for (QCheckBox* box : {jump_, alternate_}) {
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet("color: white;");
  }
  grid->addWidget(jump_, 5, 0, 1, 2);
  grid->addWidget(alternate_, 5, 2, 1, 3);
  widthStepper_ = new WOTweakGridCountStepper(panel_.get());
  heightStepper_ = new WOTweakGridCountStepper(panel_.get());
  grid->addWidget(widthStepper_, 4, 0);
  grid->addWidget(heightStepper_, 4, 4);
}

std::optional<TweakControlButton> WOTweakControlPanel::which(const ui::MyButton& b) const {
  for (int i = 0; i < kTweakControlButtonCount; ++i)
    if (buttons_[i] == &b) return static_cast<TweakControlButton>(i);
  return std::nullopt;
}

}  // namespace tweak

// model_gesture_hint.h: ModelGestureHint, the part of Model that holds the circular mouse-gesture
// hint: its panel (made on first use), the move and close animations and whether one is pending.
// Model's showCircularMouseGestureTooltip and its siblings (gesture_tooltip.cpp) drive it.
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "core/model/own_window.h"
#include "core/model/view_animation.h"

namespace core {

class ModelGestureHint {
 public:
  // For tests and callers that must know: the panel, if made, and the pending state.
  GestureTooltipPanel* circularMouseGestureTooltipPanel() const { return circularMouseGestureTooltipPanel_.get(); }
  bool circularMouseGestureTooltipAnimationFlag() const { return circularMouseGestureTooltipAnimationFlag_; }
  const ViewAnimation* circularMouseGestureTooltipMoveAnimation() const { return tooltipMoveAnimation_.get(); }
  const ViewAnimation* circularMouseGestureTooltipCloseAnimation() const { return tooltipCloseAnimation_.get(); }

 protected:
  std::unique_ptr<GestureTooltipPanel> circularMouseGestureTooltipPanel_;
  std::unique_ptr<ViewAnimation> tooltipCloseAnimation_, tooltipMoveAnimation_;
  bool circularMouseGestureTooltipAnimationFlag_ = false;
};

}  // namespace core

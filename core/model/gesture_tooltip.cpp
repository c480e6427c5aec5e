// The circular mouse-gesture hint: show, retarget, glide to the pointer and fade out. Every delayed
// step captures the process-wide generation and does nothing once a newer show or close moved it.
#include "core/model/gesture_tooltip.h"

#include <atomic>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "platform/events.h"
#include "platform/platform.h"

namespace core {

using platform::Point;
using platform::Rect;

namespace {

std::atomic<std::uint64_t> gGeneration{0};

double roundPoint(double v) { return static_cast<double>(std::round(static_cast<float>(v))); }

}  // namespace

CircularMouseGestureMark circularMouseGestureMark(std::int32_t turn, std::int32_t direction) {
  struct Row {
    std::int32_t turn, direction;
    CircularMouseGestureMark mark;
  };
  static const Row kRows[] = {
      {1, 3, {2, 6}}, {1, 6, {3, 7}}, {-1, 2, {4, 8}}, {-1, 5, {5, 9}},
      {2, 2, {6, 0}}, {2, 5, {7, 0}}, {-2, 3, {8, 0}}, {-2, 6, {9, 0}},
  };
  for (const Row& r : kRows)
    if (r.turn == turn && r.direction == direction) return r.mark;
  return {};
}

Point circularMouseGestureTooltipOrigin(Point center, double size) {
  return Point{roundPoint(center.x - size / 2), roundPoint(center.y - size / 2)};
}

std::uint64_t Model::circularMouseGestureTooltipGeneration() { return gGeneration.load(); }

bool Model::tooltipVisible() const {
  return circularMouseGestureTooltipPanel_ && circularMouseGestureTooltipPanel_->isVisible();
}

void Model::stopTooltipAnimations() {
  // Moved out first: stopping may run callbacks that look at the fields.
  auto fade = std::move(tooltipCloseAnimation_);
  auto move = std::move(tooltipMoveAnimation_);
  if (fade) fade->stopAnimation();
  if (move) move->stopAnimation();
}

void Model::showCircularMouseGestureTooltip(std::int32_t turn, std::int32_t direction, Point centerPoint) {
  circularMouseGestureTooltipAnimationFlag_ = false;
  ++gGeneration;
  stopTooltipAnimations();

  const Point origin = circularMouseGestureTooltipOrigin(centerPoint);
  const CircularMouseGestureMark mark = circularMouseGestureMark(turn, direction);
  if (GestureTooltipPanel* panel = circularMouseGestureTooltipPanel_.get()) {
    // A single turn right after the double turn it belongs to keeps the hint in place.
    const bool keep = (turn == 1 || turn == -1) && mark.code != 0 && panel->circularDirection() == mark.keepWhile;
    if (panel->alphaValue() < 1) panel->setAlphaValue(1);
    if (!keep) panel->setFrameOrigin(origin);
  } else {
    if (!env_.makeGestureTooltipPanel) return;
    circularMouseGestureTooltipPanel_ = env_.makeGestureTooltipPanel(
        Rect(origin.x, origin.y, kCircularMouseGestureTooltipSize, kCircularMouseGestureTooltipSize));
    if (!circularMouseGestureTooltipPanel_) return;
    GestureTooltipPanel* made = circularMouseGestureTooltipPanel_.get();
    std::weak_ptr<int> token = alive();
    made->setWillCloseHandler([this, token, made] {
      if (!token.expired()) windowWillClose(made);
    });
  }
  GestureTooltipPanel* panel = circularMouseGestureTooltipPanel_.get();
  panel->setCircularDirection(mark.code);
  if (!panel->isVisible()) panel->orderFrontRegardless();
}

void Model::closeCircularMouseGestureTooltip(std::int32_t mode) {
  if (!tooltipVisible()) return;
  GestureTooltipPanel* panel = circularMouseGestureTooltipPanel_.get();
  if (mode == 2) {
    panel->setCircularDirection(1);
    const std::uint64_t captured = ++gGeneration;
    circularMouseGestureTooltipAnimationFlag_ = true;
    std::weak_ptr<int> token = alive();
    platform::runtime().after(0.2, [this, token, captured] {
      if (!token.expired()) tooltipFadeStep(captured, false);
    });
  } else if (mode == 1) {
    if (circularMouseGestureTooltipAnimationFlag_ || (tooltipMoveAnimation_ && tooltipMoveAnimation_->isAnimating()) ||
        (tooltipCloseAnimation_ && tooltipCloseAnimation_->isAnimating()))
      return;
    panel->close();
  } else {
    circularMouseGestureTooltipAnimationFlag_ = false;
    ++gGeneration;
    stopTooltipAnimations();
    panel->close();
  }
}

void Model::closeCircularMouseGestureTooltipWithMove() {
  if (!tooltipVisible()) return;
  circularMouseGestureTooltipPanel_->setCircularDirection(1);
  const std::uint64_t captured = ++gGeneration;
  circularMouseGestureTooltipAnimationFlag_ = true;
  std::weak_ptr<int> token = alive();
  platform::runtime().after(0.1, [this, token, captured] {
    if (!token.expired()) tooltipGlideStep(captured);
  });
}

void Model::tooltipGlideStep(std::uint64_t captured) {
  if (!circularMouseGestureTooltipAnimationFlag_ || gGeneration.load() != captured || !tooltipVisible()) return;
  GestureTooltipPanel* panel = circularMouseGestureTooltipPanel_.get();
  if (auto fade = std::move(tooltipCloseAnimation_)) fade->stopAnimation();
  if (tooltipMoveAnimation_ && tooltipMoveAnimation_->isAnimating()) tooltipMoveAnimation_->stopAnimation();

  const Point pointer = MyMethod::convertPointFlipped(platform::events().pointerLocation());
  const Rect from = panel->frame();
  const Rect to(roundPoint(pointer.x - from.size.width / 2), roundPoint(pointer.y - from.size.height / 2),
                from.size.width, from.size.height);
  tooltipMoveAnimation_ =
      std::make_unique<ViewAnimation>(std::vector<ViewAnimation::Entry>{ViewAnimation::Entry{panel, from, to, false}});
  tooltipMoveAnimation_->setDuration(panel->animationResizeTime(to));
  tooltipMoveAnimation_->setAnimationCurve(AnimationCurve::EaseOut);
  tooltipMoveAnimation_->setDidEnd([this](ViewAnimation* a) { tooltipAnimationDidEnd(a); });
  tooltipMoveAnimation_->startAnimation();
  circularMouseGestureTooltipAnimationFlag_ = false;
}

void Model::tooltipFadeStep(std::uint64_t captured, bool afterGlide) {
  if (!circularMouseGestureTooltipAnimationFlag_ || gGeneration.load() != captured || !tooltipVisible()) return;
  GestureTooltipPanel* panel = circularMouseGestureTooltipPanel_.get();
  const bool fading = tooltipCloseAnimation_ && tooltipCloseAnimation_->isAnimating();
  const bool gliding = tooltipMoveAnimation_ && tooltipMoveAnimation_->isAnimating();
  if (fading || (afterGlide && gliding)) {
    circularMouseGestureTooltipAnimationFlag_ = false;
    return;
  }
  if (auto move = std::move(tooltipMoveAnimation_)) move->stopAnimation();

  const double alpha = panel->alphaValue();
  if (alpha < 0.1) {
    panel->close();
  } else {
    tooltipCloseAnimation_ = std::make_unique<ViewAnimation>(
        std::vector<ViewAnimation::Entry>{ViewAnimation::Entry{panel, std::nullopt, std::nullopt, true}});
    tooltipCloseAnimation_->setDuration(0.2);
    // A half-faded hint goes on from where it is instead of jumping back to opaque.
    tooltipCloseAnimation_->setCurrentProgress(MyMethod::animationProgressForValue(1 - alpha, AnimationCurve::EaseOut));
    tooltipCloseAnimation_->setAnimationCurve(AnimationCurve::EaseOut);
    tooltipCloseAnimation_->setDidEnd([this](ViewAnimation* a) { tooltipAnimationDidEnd(a); });
    tooltipCloseAnimation_->startAnimation();
  }
  circularMouseGestureTooltipAnimationFlag_ = false;
}

void Model::tooltipAnimationDidEnd(ViewAnimation* animation) {
  if (animation == tooltipMoveAnimation_.get()) {
    // Forgotten after the handler returns: it still runs inside the animation.
    std::unique_ptr<ViewAnimation> ended = std::move(tooltipMoveAnimation_);
    if (tooltipVisible()) {
      const std::uint64_t captured = ++gGeneration;
      circularMouseGestureTooltipAnimationFlag_ = true;
      std::weak_ptr<int> token = alive();
      platform::runtime().after(0.15, [this, token, captured] {
        if (!token.expired()) tooltipFadeStep(captured, true);
      });
    }
    platform::runtime().async([ended = std::shared_ptr<ViewAnimation>(std::move(ended))] {});
  } else if (animation == tooltipCloseAnimation_.get()) {
    std::unique_ptr<ViewAnimation> ended = std::move(tooltipCloseAnimation_);
    if (tooltipVisible()) circularMouseGestureTooltipPanel_->close();
    platform::runtime().async([ended = std::shared_ptr<ViewAnimation>(std::move(ended))] {});
  }
}

void Model::updateCircularMouseGestureTooltip(Point point) {
  ViewAnimation* glide = tooltipMoveAnimation_.get();
  if (!glide || !glide->isAnimating() || glide->currentProgress() >= 1) return;
  const auto& entries = glide->viewAnimations();
  if (entries.empty() || !entries.front().startFrame || platform::rectIsEmpty(*entries.front().startFrame)) return;
  const ViewAnimation::Entry first = entries.front();
  const Rect start = *first.startFrame;
  const Rect end(roundPoint(point.x - start.size.width / 2), roundPoint(point.y - start.size.height / 2),
                 start.size.width, start.size.height);
  glide->stopAnimation();
  glide->setViewAnimations({ViewAnimation::Entry{first.target, start, end, false}});
  glide->startAnimation();
}

void Model::updateLayoutCircularMouseGestureTooltip() {
  if (circularMouseGestureTooltipPanel_) circularMouseGestureTooltipPanel_->setNeedsLayout();
}

void Model::windowWillClose(const OwnWindow* window) {
  if (!orvanLaunched.load()) return;
  if (!window || window != circularMouseGestureTooltipPanel_.get()) return;
  circularMouseGestureTooltipAnimationFlag_ = false;
  ++gGeneration;
  stopTooltipAnimations();
}

}  // namespace core

// view_animation.h: a non-blocking animation of panels, as the gesture hint glides to the pointer
// and fades out: each entry moves a panel from a start frame to an end frame, or fades it out and
// orders it out at the end. It steps 60 times a second on a runtime timer in every run-loop mode,
// so it keeps running while a menu tracks and tests drive it on virtual time. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/drawing/window_images.h"
#include "platform/geometry.h"

namespace platform {
class Timer;
}

namespace core {

class GestureTooltipPanel;

using MyMethod::AnimationCurve;

class ViewAnimation {
 public:
  struct Entry {
    GestureTooltipPanel* target = nullptr;
    std::optional<platform::Rect> startFrame;  // absent: the panel's frame at the start
    std::optional<platform::Rect> endFrame;    // absent: the frame is not animated
    bool fadeOut = false;                      // alpha from 1 to 0, then ordered out
  };

  explicit ViewAnimation(std::vector<Entry> entries);
  ~ViewAnimation();
  ViewAnimation(const ViewAnimation&) = delete;
  ViewAnimation& operator=(const ViewAnimation&) = delete;

  void setDuration(double seconds) { duration_ = seconds; }
  double duration() const { return duration_; }
  void setAnimationCurve(AnimationCurve curve) { curve_ = curve; }
  // Where a start begins (0 to 1); read while running it gives the progress so far.
  void setCurrentProgress(double progress);
  double currentProgress() const { return progress_; }
  bool isAnimating() const { return timer_ != nullptr; }

  const std::vector<Entry>& viewAnimations() const { return entries_; }
  void setViewAnimations(std::vector<Entry> entries) { entries_ = std::move(entries); }

  // Called when the animation reaches its end (not when stopped).
  void setDidEnd(std::function<void(ViewAnimation*)> handler) { didEnd_ = std::move(handler); }

  void startAnimation();
  // Stops where it is; the panels keep their current frame and alpha.
  void stopAnimation();

 private:
  void step();
  void apply(double value);

  std::vector<Entry> entries_;
  std::vector<platform::Rect> resolvedStart_;
  double duration_ = 0.5;
  AnimationCurve curve_ = AnimationCurve::EaseInOut;
  double progress_ = 0;
  double startProgress_ = 0;
  double startTime_ = 0;
  std::shared_ptr<platform::Timer> timer_;
  std::function<void(ViewAnimation*)> didEnd_;
};

}  // namespace core

// strip_animations.h: the strip's animations on run-loop timers, one of each kind at a time: its
// scroll, its resize, a batch of items sliding to their places and the fade-out. Main thread only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "core/drawing/window_images.h"
#include "platform/platform.h"
#include "platform/runtime.h"

namespace hot_corners {

class StripAnimations {
 public:
  enum Kind : std::size_t { kScroll, kResize, kBatch, kFade, kKinds };

  StripAnimations() = default;
  ~StripAnimations() {
    *alive_ = false;
    for (auto& timer : timers_)
      if (timer) timer->invalidate();
  }
  StripAnimations(const StripAnimations&) = delete;
  StripAnimations& operator=(const StripAnimations&) = delete;

  // One animation of `kind` (the one of that kind before stops): `frame` gets the eased progress 60
  // times a second, in every run-loop mode (a menu's tracking does not stop it), from `fromProgress`
  // on for `duration` seconds; at the end it is let go and `done` runs.
  void run(Kind kind, double duration, double fromProgress, MyMethod::AnimationCurve curve,
           std::function<void(double)> frame, std::function<void()> done = {}) {
    if (timers_[kind]) timers_[kind]->invalidate();
    const double start = platform::runtime().uptime();
    platform::TimerOptions o;
    o.interval = 1.0 / 60;
    o.repeats = true;
    o.mode = platform::RunLoopMode::Common;
    std::weak_ptr<bool> alive = alive_;
    timers_[kind] =
        platform::runtime().scheduleTimer(o, [this, alive, kind, duration, fromProgress, curve, start,
                                              frame = std::move(frame), done = std::move(done)](platform::Timer& t) {
          if (const auto live = alive.lock(); !live || !*live) return;
          const double progress = std::min(1.0, fromProgress + (platform::runtime().uptime() - start) / duration);
          frame(MyMethod::animationCurveValue(curve, progress));
          if (progress < 1) return;
          t.invalidate();
          // Letting the timer go may end this callback's own storage: the ending is kept first.
          const std::function<void()> ending = done;
          timers_[kind].reset();
          if (ending) ending();
        });
  }
  // Stops the animation of `kind` where it is; its `done` does not run.
  void stop(Kind kind) {
    if (timers_[kind]) timers_[kind]->invalidate();
    timers_[kind].reset();
  }
  bool runs(Kind kind) const { return timers_[kind] != nullptr; }

 private:
  std::array<std::shared_ptr<platform::Timer>, kKinds> timers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hot_corners

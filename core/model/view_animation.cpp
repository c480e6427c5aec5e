#include "core/model/view_animation.h"

#include <algorithm>

#include "core/model/own_window.h"
#include "platform/runtime.h"

namespace core {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
}

ViewAnimation::ViewAnimation(std::vector<Entry> entries) : entries_(std::move(entries)) {}

ViewAnimation::~ViewAnimation() {
  if (timer_) timer_->invalidate();
}

void ViewAnimation::setCurrentProgress(double progress) { progress_ = std::clamp(progress, 0.0, 1.0); }

void ViewAnimation::startAnimation() {
  if (timer_) return;
  resolvedStart_.clear();
  for (const Entry& e : entries_)
    resolvedStart_.push_back(e.startFrame ? *e.startFrame : (e.target ? e.target->frame() : platform::Rect()));
  platform::Runtime& rt = platform::runtime();
  startProgress_ = progress_ >= 1 ? 0 : progress_;
  progress_ = startProgress_;
  startTime_ = rt.uptime();
  apply(MyMethod::animationCurveValue(curve_, progress_));
  platform::TimerOptions o;
  o.interval = kFrameInterval;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  timer_ = rt.scheduleTimer(o, [this](platform::Timer&) { step(); });
}

void ViewAnimation::stopAnimation() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

void ViewAnimation::step() {
  const double elapsed = platform::runtime().uptime() - startTime_;
  const double span = duration_ > 0 ? duration_ : 0;
  progress_ = span > 0 ? std::min(1.0, startProgress_ + elapsed / span) : 1.0;
  apply(MyMethod::animationCurveValue(curve_, progress_));
  if (progress_ < 1) return;
  stopAnimation();
  for (const Entry& e : entries_)
    if (e.fadeOut && e.target) e.target->orderOut();
  // The handler may destroy this animation; nothing touches members afterwards.
  if (didEnd_) {
    auto handler = didEnd_;
    handler(this);
  }
}

void ViewAnimation::apply(double value) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    if (!e.target) continue;
    if (e.endFrame && i < resolvedStart_.size()) {
      const platform::Rect& a = resolvedStart_[i];
      const platform::Rect& b = *e.endFrame;
      auto mix = [value](double x, double y) { return x + (y - x) * value; };
      e.target->setFrame(platform::Rect(mix(a.origin.x, b.origin.x), mix(a.origin.y, b.origin.y),
                                        mix(a.size.width, b.size.width), mix(a.size.height, b.size.height)));
    }
    if (e.fadeOut) e.target->setAlphaValue(1 - value);
  }
}

}  // namespace core

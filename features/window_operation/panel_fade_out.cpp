#include "features/window_operation/panel_fade_out.h"

#include <algorithm>

#include "platform/runtime.h"

namespace WindowOperation {

namespace {

constexpr double kPanelFadeOutStep = 1.0 / 60.0;

}  // namespace

PanelFadeOut::PanelFadeOut(std::vector<QPointer<ui::Panel>> panels) : panels_(std::move(panels)) {}

PanelFadeOut::~PanelFadeOut() { stopAnimation(); }

void PanelFadeOut::startAnimation() {
  stopAnimation();
  startTime_ = platform::runtime().uptime();
  platform::TimerOptions options;
  options.interval = kPanelFadeOutStep;
  options.repeats = true;
  options.mode = platform::RunLoopMode::Common;
  // The firing timer keeps itself alive while its callback runs, so the fade may end (and be
  // destroyed by its delegate) from inside it.
  timer_ = platform::runtime().scheduleTimer(options, [this](platform::Timer&) { step(); });
}

void PanelFadeOut::stopAnimation() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

double PanelFadeOut::currentProgress() const {
  if (!isAnimating()) return 0;
  if (duration_ <= 0) return 1;
  return std::clamp((platform::runtime().uptime() - startTime_) / duration_, 0.0, 1.0);
}

void PanelFadeOut::step() {
  const double t = duration_ > 0 ? std::min(1.0, (platform::runtime().uptime() - startTime_) / duration_) : 1.0;
  // Ease-out: quick at first, settling at the end.
  const double alpha = (1.0 - t) * (1.0 - t);
  for (const auto& panel : panels_)
    if (panel) panel->setAlphaValue(alpha);
  if (t < 1.0 - 1e-9) return;
  stopAnimation();
  if (didEnd_) {
    // A copy: the handler may destroy this fade and its handler with it.
    auto handler = didEnd_;
    handler(this);
  }
}

}  // namespace WindowOperation

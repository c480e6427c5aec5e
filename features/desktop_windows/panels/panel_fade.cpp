#include "features/desktop_windows/panels/panel_fade.h"

#include <algorithm>

#include "platform/runtime.h"

namespace desktop_windows {

DWPanelFade::DWPanelFade(std::vector<QPointer<ui::Panel>> panels, double duration, bool in)
    : panels_(std::move(panels)), duration_(duration), in_(in) {}

DWPanelFade::~DWPanelFade() { stop(); }

void DWPanelFade::start() {
  stop();
  from_.clear();
  for (const auto& panel : panels_) from_.push_back(panel ? panel->alphaValue() : 0.0);
  startTime_ = platform::runtime().uptime();
  platform::TimerOptions options;
  options.interval = 1.0 / 60.0;
  options.repeats = true;
  options.mode = platform::RunLoopMode::Common;
  timer_ = platform::runtime().scheduleTimer(options, [this](platform::Timer&) { step(); });
}

void DWPanelFade::stop() {
  if (!timer_) return;
  timer_->invalidate();
  timer_.reset();
}

void DWPanelFade::step() {
  const double t = duration_ > 0 ? std::min(1.0, (platform::runtime().uptime() - startTime_) / duration_) : 1.0;
  // Ease-out: quick at first, settling at the end.
  const double k = (1.0 - t) * (1.0 - t);
  for (std::size_t i = 0; i < panels_.size(); ++i)
    if (panels_[i]) panels_[i]->setAlphaValue(in_ ? 1.0 - (1.0 - from_[i]) * k : from_[i] * k);
  if (t < 1.0 - 1e-9) return;
  stop();
  if (didEnd_) {
    // A copy: the handler may destroy this fade and its handler with it.
    auto handler = didEnd_;
    handler();
  }
}

double DWPanelFade::remaining() const {
  if (!timer_) return 0;
  return std::max(0.0, startTime_ + duration_ - platform::runtime().uptime());
}

}  // namespace desktop_windows

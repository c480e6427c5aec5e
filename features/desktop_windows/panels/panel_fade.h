// panel_fade.h: the overlay's panels fading: out after a pick, each panel's alpha falling from where
// it is to 0, or in as the background shows, rising from where it is to 1; on an ease-out curve, stepped 60 times a second on a runtime timer in every run-loop
// mode (tests drive it on virtual time). A panel gone meanwhile is skipped; the handler told of the
// end closes what should close and may destroy the fade. Main thread.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "ui/panels.h"

namespace platform {
class Timer;
}

namespace desktop_windows {

class DWPanelFade {
 public:
  // `in`: towards 1 (the panels showing) instead of towards 0.
  DWPanelFade(std::vector<QPointer<ui::Panel>> panels, double duration, bool in = false);
  ~DWPanelFade();
  DWPanelFade(const DWPanelFade&) = delete;
  DWPanelFade& operator=(const DWPanelFade&) = delete;

  double duration() const { return duration_; }
  const std::vector<QPointer<ui::Panel>>& panels() const { return panels_; }
  // Called once the fade reaches its end (not when stopped).
  void setDidEnd(std::function<void()> handler) { didEnd_ = std::move(handler); }
  void start();
  void stop();
  bool isAnimating() const { return timer_ != nullptr; }
  // Seconds left until the fade ends; 0 when it is not running.
  double remaining() const;

 private:
  void step();

  std::vector<QPointer<ui::Panel>> panels_;
  std::vector<double> from_;
  double duration_;
  bool in_;
  double startTime_ = 0;
  std::shared_ptr<platform::Timer> timer_;
  std::function<void()> didEnd_;
};

}  // namespace desktop_windows

// panel_fade_out.h: fading panels out: their alpha falls from 1 to 0 on an ease-out curve, stepped
// 60 times a second on a runtime timer in every run-loop mode (so it runs while a menu tracks and
// tests drive it on virtual time). At the end the panels stay ordered in at alpha 0: the delegate
// told of the end closes what should close. A panel gone meanwhile is skipped. Main thread.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "ui/panels.h"

namespace platform {
class Timer;
}

namespace WindowOperation {

class PanelFadeOut {
 public:
  explicit PanelFadeOut(std::vector<QPointer<ui::Panel>> panels);
  ~PanelFadeOut();
  PanelFadeOut(const PanelFadeOut&) = delete;
  PanelFadeOut& operator=(const PanelFadeOut&) = delete;

  // Seconds; half a second unless set.
  void setDuration(double seconds) { duration_ = seconds; }
  double duration() const { return duration_; }
  const std::vector<QPointer<ui::Panel>>& panels() const { return panels_; }
  void setPanels(std::vector<QPointer<ui::Panel>> panels) { panels_ = std::move(panels); }

  // Called once the fade reaches its end (not when stopped); the handler may destroy the fade.
  void setDidEnd(std::function<void(PanelFadeOut*)> handler) { didEnd_ = std::move(handler); }

  void startAnimation();
  // Stops where it is; the panels keep their alpha.
  void stopAnimation();
  bool isAnimating() const { return timer_ != nullptr; }
  // How far the running fade has come, 0 to 1 (0 when it is not running).
  double currentProgress() const;

 private:
  void step();

  std::vector<QPointer<ui::Panel>> panels_;
  double duration_ = 0.5;
  double startTime_ = 0;
  std::shared_ptr<platform::Timer> timer_;
  std::function<void(PanelFadeOut*)> didEnd_;
};

}  // namespace WindowOperation

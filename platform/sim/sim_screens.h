// sim_screens.h: the screens and system-facts areas of the simulated desktop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/screens.h"
#include "platform/system_info.h"

namespace platform::sim {

class SimDesktop;

class SimScreens final : public Screens {
 public:
  explicit SimScreens(SimDesktop& desktop) : d_(desktop) {}
  ~SimScreens() override { *alive_ = false; }
  std::vector<ScreenInfo> screens() const override;
  std::optional<ScreenInfo> mainScreen() const override;
  bool screensHaveSeparateSpaces() const override;
  int addScreensChangedObserver(std::function<void()> handler) override;
  void removeScreensChangedObserver(int token) override;
  Point primaryOriginInWidgetCoordinates() const override;
  // Queues each observer on the main queue.
  void notify();

 private:
  SimDesktop& d_;
  mutable std::mutex m_;
  std::map<int, std::function<void()>> observers_;
  int next_ = 1;
  // Queued deliveries check it, so a desktop destroyed before the queue drains is never touched.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class SimSystemInfo final : public SystemInfo {
 public:
  explicit SimSystemInfo(SimDesktop& desktop) : d_(desktop) {}
  SystemVersion systemVersion() const override;
  std::string bundleIdentifier() const override;
  std::string bundlePath() const override;
  std::string processName() const override;
  int processIdentifier() const override;

 private:
  SimDesktop& d_;
};

}  // namespace platform::sim

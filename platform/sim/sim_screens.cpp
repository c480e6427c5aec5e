#include "platform/sim/sim_screens.h"

#include "platform/runtime.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {

std::vector<ScreenInfo> SimScreens::screens() const { return d_.screenInfos(); }

std::optional<ScreenInfo> SimScreens::mainScreen() const {
  const auto all = d_.screenInfos();
  if (all.empty()) return std::nullopt;
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const int i = d_.mainDisplayIndexLocked();
  return all[i >= 0 && i < static_cast<int>(all.size()) ? i : 0];
}

bool SimScreens::screensHaveSeparateSpaces() const { return d_.separateSpaces(); }

Point SimScreens::primaryOriginInWidgetCoordinates() const { return d_.primaryWidgetOrigin(); }

int SimScreens::addScreensChangedObserver(std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(m_);
  observers_[next_] = std::move(handler);
  return next_++;
}

void SimScreens::removeScreensChangedObserver(int token) {
  std::lock_guard<std::mutex> lock(m_);
  observers_.erase(token);
}

void SimScreens::notify() {
  std::lock_guard<std::mutex> lock(m_);
  for (const auto& [token, handler] : observers_) {
    (void)handler;
    const int t = token;
    runtime().async([this, t, alive = alive_] {
      if (!*alive) return;
      std::function<void()> h;
      {
        std::lock_guard<std::mutex> lock(m_);
        auto it = observers_.find(t);
        if (it == observers_.end()) return;
        h = it->second;
      }
      h();
    });
  }
}

SystemVersion SimSystemInfo::systemVersion() const { return d_.systemVersion(); }

std::string SimSystemInfo::bundleIdentifier() const {
  auto a = d_.app(SimDesktop::kOwnPid);
  return a ? a->bundleIdentifier : "";
}

std::string SimSystemInfo::bundlePath() const {
  auto a = d_.app(SimDesktop::kOwnPid);
  return a ? a->bundlePath : "";
}

std::string SimSystemInfo::processName() const {
  auto a = d_.app(SimDesktop::kOwnPid);
  return a ? a->name : "";
}

int SimSystemInfo::processIdentifier() const { return SimDesktop::kOwnPid; }

}  // namespace platform::sim

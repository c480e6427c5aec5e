// fake_platform.h: a backend with only screens and system facts, for the pure helpers that read the
// primary display's height or the running system. Installed for a test's lifetime; the backend that
// was installed before comes back afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/system_info.h"

namespace core_test {

class FakeScreens : public platform::Screens {
 public:
  std::vector<platform::ScreenInfo> list;

  std::vector<platform::ScreenInfo> screens() const override { return list; }
  std::optional<platform::ScreenInfo> mainScreen() const override {
    if (list.empty()) return std::nullopt;
    return list.front();
  }
  bool screensHaveSeparateSpaces() const override { return true; }
  int addScreensChangedObserver(std::function<void()>) override { return 0; }
  void removeScreensChangedObserver(int) override {}
  platform::Point primaryOriginInWidgetCoordinates() const override { return {}; }
};

class FakeSystemInfo : public platform::SystemInfo {
 public:
  platform::SystemVersion version{13, 0, 0};
  std::string path = "/nonexistent/Zentile.app";

  platform::SystemVersion systemVersion() const override { return version; }
  std::string bundleIdentifier() const override { return "org.zentile.Zentile"; }
  std::string bundlePath() const override { return path; }
  std::string processName() const override { return "Zentile"; }
  int processIdentifier() const override { return 4242; }
};

inline platform::ScreenInfo screenAt(double x, double y, double w, double h) {
  platform::ScreenInfo s;
  s.frame = platform::Rect(x, y, w, h);
  s.visibleFrame = s.frame;
  return s;
}

// Installs the fakes for the scope of a test.
class FakePlatform {
 public:
  FakeScreens screens;
  FakeSystemInfo systemInfo;

  FakePlatform() : previous_(platform::backend()) {
    platform::Backend b;
    b.screens = &screens;
    b.systemInfo = &systemInfo;
    platform::installBackend(b);
  }
  ~FakePlatform() { platform::installBackend(previous_); }
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

 private:
  platform::Backend previous_;
};

}  // namespace core_test

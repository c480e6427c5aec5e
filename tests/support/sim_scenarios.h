// sim_scenarios.h: fixtures and a scene builder for tests on the simulated desktop.
//
//   class MyTest : public SimDesktopTest {};         // an empty desktop on virtual time
//   class MyTest : public TwoDisplaysDockBottom {};  // two displays, three applications
//
// The fixture installs the virtual runtime and the desktop's backend, routes the runtime's sleeps
// into desk().log() and clears the log once the scene is built, so a test's log starts with its
// own action.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace sim_scenarios {

using platform::Rect;
using platform::sim::AppSpec;
using platform::sim::Behaviour;
using platform::sim::WindowSpec;

// Builds a scene step by step; each call returns the builder.
class SceneBuilder {
 public:
  explicit SceneBuilder(platform::sim::SimDesktop& desk) : desk_(desk) {}
  // The primary display (screen coordinates at the origin).
  SceneBuilder& primary(double width, double height, double scale = 1);
  // A display to the right of the last one, bottom edges aligned (y offset moves it up).
  SceneBuilder& right(double width, double height, double yOffset = 0, double scale = 1);
  SceneBuilder& left(double width, double height, double yOffset = 0, double scale = 1);
  // A display above or below the primary, left edges aligned.
  SceneBuilder& above(double width, double height, double xOffset = 0, double scale = 1);
  SceneBuilder& below(double width, double height, double xOffset = 0, double scale = 1);
  SceneBuilder& dock(platform::DockOrientation side, bool autoHide = false);
  SceneBuilder& separateSpaces(bool separate);
  // An application with windows given front first as (title, top-left frame).
  SceneBuilder& app(const std::string& name, std::vector<std::pair<std::string, Rect>> windows,
                    Behaviour behaviour = {});
  // Pids of the applications added, in order.
  const std::vector<int>& pids() const { return pids_; }

 private:
  platform::sim::SimDesktop& desk_;
  std::vector<int> pids_;
};

}  // namespace sim_scenarios

// An empty simulated desktop (no display) on virtual time, installed as the backend.
class SimDesktopTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  platform::sim::SimDesktop& desk() { return *desk_; }
  platform::sim::SimLog& log() { return desk_->log(); }
  sim_scenarios::SceneBuilder scene() { return sim_scenarios::SceneBuilder(*desk_); }

  std::unique_ptr<platform::sim::SimDesktop> desk_;
};

// Two displays side by side (a 1440 x 900 primary and a 1920 x 1080 display to its right, bottom
// edges aligned), the Dock at the bottom of the primary, separate spaces, and three applications
// with two windows each; "Alpha" is frontmost.
//   Alpha  "Alpha 1" (100, 100) 800 x 600     "Alpha 2" (150, 150) 700 x 500     primary
//   Beta   "Beta 1"  (1540, 100) 900 x 700    "Beta 2"  (200, 200) 600 x 400     second, primary
//   Gamma  "Gamma 1" (1600, 300) 800 x 600    "Gamma 2" (300, 250) 640 x 480     second, primary
// Top-left coordinates: the second display spans x 1440-3360, y -180-900.
class TwoDisplaysDockBottom : public SimDesktopTest {
 protected:
  void SetUp() override;
  int alpha = 0, beta = 0, gamma = 0;
  // windows[i][j]: window j (0 front) of application i (Alpha, Beta, Gamma).
  platform::WindowNumber windows[3][2] = {};
};
